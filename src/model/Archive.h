#pragma once

#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QList>
#include <QSet>
#include <QUuid>

// A deleted record kept in the archive.
template <typename T> struct ArchiveItem {
    T item;
    Moment deletedAt;
    const QUuid& id() const { return item.id; }
};

// A deleted project with the ids of what belonged to it at deletion.
struct DeletedProject {
    Project project;
    Moment deletedAt;
    QSet<QUuid> entryIDs;
    QSet<QUuid> taskIDs;
    QSet<QUuid> pinIDs;
    const QUuid& id() const { return project.id; }
};

// The whole archive; each list holds the newest deletion first.
struct ArchiveBox {
    QList<ArchiveItem<Entry>> entries;
    QList<ArchiveItem<TodoTask>> tasks;
    QList<ArchiveItem<Note>> notes;
    QList<DeletedProject> projects;
    QList<ArchiveItem<Expense>> expenses;
};
