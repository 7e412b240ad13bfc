#pragma once

#include "journal/core/TaskLayout.h"
#include "model/Project.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class Store;

// Turns a Russian interface key into the text of the language in use.
using Translate = std::function<QString(const QString& russian)>;

// The coloured dot before a column's title, as a colour role the view maps onto its theme.
struct ColumnDot {
    enum class Role { accent, red, orange, yellow, green, project };
    Role role = Role::accent;
    ProjectColor color; // the project's colour, for Role::project only

    bool operator==(const ColumnDot&) const = default;
};

// One column of the task board.
struct TaskColumn {
    QString id;                   // stable within its layout
    QString title;                // translated; project names as they are
    std::optional<ColumnDot> dot; // none: no dot
    QList<TodoTask> tasks;        // in display order
    // Dropping the task with the id on the column; empty when the column takes no drop. A task
    // dropped on the column it already sits in is left as it is.
    std::function<void(Store&, const QUuid&)> drop;
    // Adding a typed title in the column; empty when the column has no add row.
    std::function<void(Store&, const QString&)> add;
    // While empty, the board shows the column in its short list of empty columns.
    bool hidesWhenEmpty = false;

    bool contains(const QUuid& taskID) const;
};

namespace TaskBoard {

// The columns of a layout, in display order, from the store's tasks and projects at `now`
// (which decides the due columns; days are those of `calendar`). The list layout has none.
// Reads only; the actions change the store they are handed when they run.
QList<TaskColumn> columns(TaskLayout layout, const Store& store, Moment now,
                          const icu::Calendar& calendar, const Translate& translate);

// The column of the list with the id, or null.
const TaskColumn* find(const QList<TaskColumn>& columns, const QString& id);

} // namespace TaskBoard
