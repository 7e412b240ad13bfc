#pragma once

#include "model/Hashing.h"
#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QUuid>
#include <optional>

struct TodoTask {
    QUuid id = tav::Uuid::make(); // a record made without an id gets a fresh one
    QString title;
    std::optional<QUuid> projectID;
    bool done = false;
    Moment created;
    int priority = 0; // 0 none, 1 low, 2 medium, 3 high
    std::optional<QString> emoji;
    std::optional<Moment> due;     // start of the due day in Cal
    std::optional<int> dueMinutes; // due time, minutes after midnight
    std::optional<Moment> dueReminded;
    std::optional<double> rank; // manual order of open tasks, smaller first
    bool inProgress = false;

    bool operator==(const TodoTask&) const = default;
};

// Every member may be moved as raw bytes, so a long list of them grows without moving each one.
Q_DECLARE_TYPEINFO(TodoTask, Q_RELOCATABLE_TYPE);

inline size_t qHash(const TodoTask& t, size_t seed = 0)
{
    return RecordHash::combine(seed, t.id, t.title, t.projectID, t.done, t.created, t.priority,
                               t.emoji, t.due, t.dueMinutes, t.dueReminded, t.rank, t.inProgress);
}
