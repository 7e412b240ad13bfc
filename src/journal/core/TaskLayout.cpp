/*
 * Maps each TaskLayout to its stored raw text, icon name and tooltip key through one table, and
 * reads stored text back into a layout. effective and choices keep the due board out of sight
 * while due dates are off.
 */
#include "journal/core/TaskLayout.h"

namespace {

struct Row {
    TaskLayout layout;
    const char* raw;
    const char* icon;
    const char* tooltip;
};

const Row kRows[] = {
    {TaskLayout::list, "list", "list", "Список"},
    {TaskLayout::kanban, "kanban", "view-columns", "Канбан"},
    {TaskLayout::priority, "priority", "bars-arrow-down", "По приоритету"},
    {TaskLayout::project, "project", "folder", "По проектам"},
    {TaskLayout::due, "due", "calendar", "По срокам"},
};

const Row& row(TaskLayout layout)
{
    for (const Row& r : kRows)
        if (r.layout == layout) return r;
    // A layout missing from the table falls back to the first row, the list.
    return kRows[0];
}

} // namespace

const QList<TaskLayout>& TaskLayouts::all()
{
    static const QList<TaskLayout> list{TaskLayout::list, TaskLayout::kanban, TaskLayout::priority,
                                        TaskLayout::project, TaskLayout::due};
    return list;
}

QString TaskLayouts::rawValue(TaskLayout layout)
{
    return QString::fromLatin1(row(layout).raw);
}

std::optional<TaskLayout> TaskLayouts::parse(const QString& raw)
{
    for (const Row& r : kRows)
        if (raw == QLatin1String(r.raw)) return r.layout;
    return std::nullopt;
}

TaskLayout TaskLayouts::stored(const QString& raw)
{
    return parse(raw).value_or(TaskLayout::list);
}

QString TaskLayouts::icon(TaskLayout layout)
{
    return QString::fromLatin1(row(layout).icon);
}

const char* TaskLayouts::tooltipKey(TaskLayout layout)
{
    return row(layout).tooltip;
}

TaskLayout TaskLayouts::effective(TaskLayout stored, bool dueDatesOn)
{
    // Example: a stored due board with due dates off gives the list, with them on the due board;
    // any other stored layout passes through unchanged.
    return stored == TaskLayout::due && !dueDatesOn ? TaskLayout::list : stored;
}

QList<TaskLayout> TaskLayouts::choices(bool dueDatesOn)
{
    QList<TaskLayout> out;
    for (TaskLayout l : all())
        if (l != TaskLayout::due || dueDatesOn) out.append(l);
    return out;
}
