#pragma once

#include <QList>
#include <QString>
#include <optional>

// How the tasks page shows the tasks: the list, or a board grouped by state, priority, project
// or due day. Kept under the setting "tasks.layout" as its raw value (the case name).
enum class TaskLayout { list, kanban, priority, project, due };

namespace TaskLayouts {

// Every layout, in the order the page offers them.
const QList<TaskLayout>& all();

QString rawValue(TaskLayout layout);
// The layout a stored text names; none for any other text.
std::optional<TaskLayout> parse(const QString& raw);
// The stored layout: the one the text names, else the list.
TaskLayout stored(const QString& raw);

// The icon name of the layout's segment, and its tooltip as a Russian interface key (the
// caller translates it).
QString icon(TaskLayout layout);
const char* tooltipKey(TaskLayout layout);

// The layout in effect: a stored due board counts as the list while due dates are off (the
// stored value stays, so switching them on brings the board back).
TaskLayout effective(TaskLayout stored, bool dueDatesOn);
// The layouts the page offers: all of them, the due board only while due dates are on.
QList<TaskLayout> choices(bool dueDatesOn);

} // namespace TaskLayouts
