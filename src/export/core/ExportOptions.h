#pragma once

#include "platform/Moment.h"
#include "platform/TextEnum.h"
#include "platform/Uuid.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class AppLanguage;

// The five small choices an export is made of. Each is stored as its raw text; the order of the
// cases is the order of every picker and of the written columns. `title()` is the Russian
// interface key of a case (translate it where it is shown).

// Which file an export writes.
class ExportFormat : public TextEnum<ExportFormat> {
public:
    enum Case { pdf, csv };
    static constexpr TextCase<Case> cases[] = {{pdf, "pdf"}, {csv, "csv"}};
    constexpr ExportFormat(Case c = pdf)
        : value(c)
    {
    }
    const char* title() const;
    constexpr bool operator==(const ExportFormat&) const = default;
    Case value;
};

// The period of an export, turned into dates by ExportOptions::interval().
class ExportPreset : public TextEnum<ExportPreset> {
public:
    enum Case { today, week, month, lastMonth, custom };
    static constexpr TextCase<Case> cases[] = {{today, "today"},
                                               {week, "week"},
                                               {month, "month"},
                                               {lastMonth, "lastMonth"},
                                               {custom, "custom"}};
    constexpr ExportPreset(Case c = month)
        : value(c)
    {
    }
    const char* title() const;
    constexpr bool operator==(const ExportPreset&) const = default;
    Case value;
};

// How entries are combined into the rows of a report.
class ExportGrouping : public TextEnum<ExportGrouping> {
public:
    enum Case { entry, day, task, project };
    static constexpr TextCase<Case> cases[] = {
        {entry, "entry"}, {day, "day"}, {task, "task"}, {project, "project"}};
    constexpr ExportGrouping(Case c = day)
        : value(c)
    {
    }
    const char* title() const;
    constexpr bool operator==(const ExportGrouping&) const = default;
    Case value;
};

// One column of a report. The title heads the PDF table and names the column's switch; the CSV
// file has headings of its own (ExportReport::csv).
class ExportColumn : public TextEnum<ExportColumn> {
public:
    enum Case { date, time, task, project, duration, amount, comment };
    static constexpr TextCase<Case> cases[] = {
        {date, "date"},         {time, "time"},     {task, "task"},      {project, "project"},
        {duration, "duration"}, {amount, "amount"}, {comment, "comment"}};
    constexpr ExportColumn(Case c = date)
        : value(c)
    {
    }
    const char* title() const;
    constexpr bool operator==(const ExportColumn&) const = default;
    Case value;
};

// How durations are written: the duration text ("1 ч 30 мин") or decimal hours ("1,50"). It
// has no title: the sheet labels each choice with 5400 seconds written in that style.
class ExportTimeStyle : public TextEnum<ExportTimeStyle> {
public:
    enum Case { text, decimal };
    static constexpr TextCase<Case> cases[] = {{text, "text"}, {decimal, "decimal"}};
    constexpr ExportTimeStyle(Case c = text)
        : value(c)
    {
    }
    constexpr bool operator==(const ExportTimeStyle&) const = default;
    Case value;
};

// Every choice of one export: a plain value that the sheet edits, the report builder reads and
// the automatic report starts from.
struct ExportOptions {
    ExportFormat format = ExportFormat::pdf;
    ExportPreset preset = ExportPreset::month;
    // The first and the last day of a custom period (any moment of each day, in either order).
    Moment customStart;
    Moment customEnd;
    // The projects whose entries are exported; empty means all projects.
    QSet<QUuid> projectIDs;
    bool includeNoProject = true;
    ExportGrouping grouping = ExportGrouping::day;
    // The columns switched on; effectiveColumns() gives those a report really has.
    QSet<ExportColumn> columns = defaultColumns();
    // The rounding step of each row's time in minutes; 0 (or less) means no rounding.
    qint64 roundMinutes = 0;
    ExportTimeStyle timeStyle = ExportTimeStyle::text;
    // Blank means the default title.
    QString title;
    // Printed in the PDF header when not blank.
    QString client;
    bool showLogo = true;
    // Whether expense rows are added while the amount column is shown; absent counts as true.
    std::optional<bool> includeExpenses;

    // The defaults, with both custom days at `now` (the moment of creation).
    explicit ExportOptions(Moment now = Moment())
        : customStart(now)
        , customEnd(now)
    {
    }

    // Date, task, project, duration and amount.
    static QSet<ExportColumn> defaultColumns();

    // The period as seen at `now`, in the program's calendar (Cal).
    Interval interval(Moment now) const;
    // The columns a report has, in the order of the cases; `ratesOn` is whether the extra
    // "rates" is switched on.
    QList<ExportColumn> effectiveColumns(bool ratesOn) const;
    // Whether expense rows belong in a report with these columns.
    bool wantsExpenses(const QList<ExportColumn>& columns) const;

    bool operator==(const ExportOptions&) const = default;
};

// A named, saved set of options.
struct ExportTemplate {
    QUuid id = tav::Uuid::make();
    QString name;
    ExportOptions options;

    bool operator==(const ExportTemplate&) const = default;
};
