#pragma once

#include "model/Archive.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QList>
#include <optional>

// A deterministic, heavy user's ten years of data for benchmarks: 200 projects, 50,000
// entries, 5,000 tasks, 2,000 notes, three pins, expenses and a filled archive. The same seed
// gives the same document, ids included.
namespace TenYear {

struct Document {
    QList<Project> projects;
    QList<Entry> entries; // newest first, the first one running
    std::optional<QUuid> draftProjectID;
    std::optional<double> draftDuration;
    QList<TodoTask> tasks;
    QList<Note> notes;
    QList<PinnedTask> pins;
    ArchiveBox archive;
    QList<Expense> expenses;
    std::optional<Moment> lockedBefore;
};

constexpr int kProjects = 200;
constexpr int kEntries = 50000;
constexpr int kTasks = 5000;
constexpr int kNotes = 2000;
constexpr int kExpenses = 1500;

// The ten years end at `end` (the running entry starts just before it).
Document document(quint64 seed = 1, Moment end = Moment(1767225600.0));

} // namespace TenYear
