/*
 * Gives the interface keys of the export choices and derives the values a report is built from:
 * the period seen at a moment, the columns a report really has, and whether expense rows join it.
 * interval() turns the preset into calendar intervals through Cal. effectiveColumns() starts from
 * the switched-on columns and adjusts them to the grouping and to rates. wantsExpenses() takes
 * that effective list as its input, so it is called with the result of effectiveColumns().
 */
#include "export/core/ExportOptions.h"

#include "model/Cal.h"

#include <algorithm>

const char* ExportFormat::title() const
{
    return value == pdf ? "PDF" : "CSV";
}

const char* ExportPreset::title() const
{
    switch (value) {
    case today:
        return "Сегодня";
    case week:
        return "Эта неделя";
    case month:
        return "Этот месяц";
    case lastMonth:
        return "Прошлый месяц";
    case custom:
        return "Выбрать даты";
    }
    // Reached only for a value outside the listed cases; it gives an empty key, as the other
    // titles do.
    return "";
}

const char* ExportGrouping::title() const
{
    switch (value) {
    case entry:
        return "Каждая запись";
    case day:
        return "По дням";
    case task:
        return "По задачам";
    case project:
        return "По проектам";
    }
    return "";
}

const char* ExportColumn::title() const
{
    switch (value) {
    case date:
        return "Дата";
    case time:
        return "Начало и конец";
    case task:
        return "Задача";
    case project:
        return "Проект";
    case duration:
        return "Время";
    case amount:
        return "Сумма";
    case comment:
        return "Комментарий";
    }
    return "";
}

QSet<ExportColumn> ExportOptions::defaultColumns()
{
    QSet<ExportColumn> out;
    // A set keeps no order; the order a report uses comes from effectiveColumns().
    for (const ExportColumn c : {ExportColumn::date, ExportColumn::task, ExportColumn::project,
                                 ExportColumn::duration, ExportColumn::amount})
        out.insert(c);
    return out;
}

Interval ExportOptions::interval(Moment now) const
{
    switch (preset.value) {
    case ExportPreset::today:
        return Cal::day(now);
    case ExportPreset::week:
        return Cal::week(now);
    case ExportPreset::month:
        return Cal::month(now);
    case ExportPreset::lastMonth:
        // A month back from any day of this month lands in the month before it (the 31st goes
        // to the last day of a shorter month), which is the month that holds the last second
        // before this one began.
        return Cal::month(Cal::month(now).start - 1.0);
    case ExportPreset::custom: {
        // Sorting the two days lets them be picked in either order. The interval runs from the
        // start of the earlier day to the end of the later one, so both days are whole.
        const Moment first = std::min(customStart, customEnd);
        const Moment last = std::max(customStart, customEnd);
        return Interval{Cal::startOfDay(first), Cal::day(last).end};
    }
    }
    // Only for a preset value outside the cases; it falls back to this month, the default preset.
    return Cal::month(now);
}

QList<ExportColumn> ExportOptions::effectiveColumns(bool ratesOn) const
{
    QSet<ExportColumn> on = columns;
    // Duration is in every report, whatever the switches say.
    on.insert(ExportColumn::duration);
    switch (grouping.value) {
    case ExportGrouping::entry:
        break;
    case ExportGrouping::day:
        on.insert(ExportColumn::date);
        on.remove(ExportColumn::time);
        break;
    case ExportGrouping::task:
        on.insert(ExportColumn::task);
        on.remove(ExportColumn::date);
        on.remove(ExportColumn::time);
        break;
    case ExportGrouping::project:
        on.insert(ExportColumn::project);
        on.remove(ExportColumn::date);
        on.remove(ExportColumn::time);
        on.remove(ExportColumn::task);
        break;
    }
    // Example: columns {date, task, amount}, grouping project, rates off. Duration and project are
    // added, date and task are removed, then amount goes, leaving project and duration in case
    // order.
    if (!ratesOn) on.remove(ExportColumn::amount);
    QList<ExportColumn> out;
    for (const ExportColumn c : ExportColumn::allCases())
        if (on.contains(c)) out.append(c);
    return out;
}

bool ExportOptions::wantsExpenses(const QList<ExportColumn>& effective) const
{
    return includeExpenses.value_or(true) && effective.contains(ExportColumn::amount);
}
