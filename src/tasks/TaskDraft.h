#pragma once

#include "platform/Moment.h"

#include <QString>
#include <QUuid>
#include <optional>

class Store;

// The task being written in a new-task row: the typed title and the choices made beside it, kept
// until the task is added. The panel's tasks tab and the journal's task page both hold one.
struct TaskDraft {
    QString title;
    std::optional<Moment> due;
    std::optional<int> dueMinutes;
    int priority = 0;
    std::optional<QString> emoji;
    // Absent: no choice made (the row's fallback project applies); present but empty: none chosen.
    std::optional<std::optional<QUuid>> project;

    // Whether anything is typed or chosen: the row then keeps its options in view.
    bool isSet() const;
    // The project the task will get: the one chosen, else the fallback.
    std::optional<QUuid> projectOr(std::optional<QUuid> fallback) const;
    // Adds the typed line as a task with the draft's choices. Once something real was typed, the
    // due, priority and emoji go back to none for the next task; the project choice stays.
    void addTo(Store& store, const QString& typed, std::optional<QUuid> fallbackProject);
};
