#pragma once

#include "platform/Moment.h"
#include "platform/TextEnum.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class Defaults;
class ExportReport;
class Store;

// How often the automatic report is written: once a week or once a month.
class AutoReportPeriod : public TextEnum<AutoReportPeriod> {
public:
    enum Case { week, month };
    static constexpr TextCase<Case> cases[] = {{week, "week"}, {month, "month"}};
    constexpr AutoReportPeriod(Case c = month)
        : value(c)
    {
    }
    constexpr bool operator==(const AutoReportPeriod&) const = default;
    Case value;
};

// The automatic report: once per week or month, without anyone asking, the report of the
// previous full period is written into the folder the user chose, as a CSV file, or as a PDF
// while client reports are on. It starts from the last export options, always over all
// projects. The program runs it when launching has finished and every hour after the store's
// save; a period counts as handled once its file is written or it had nothing to report.
namespace AutoReport {

// The previous full period at a moment: its key ("month-2025-03-01", "week-2025-03-03": the
// kind and the first day in the program's calendar) and its interval.
struct Due {
    QString key;
    Interval interval;
    bool operator==(const Due&) const = default;
};
Due due(AutoReportPeriod period, Moment now);

// "week" when the setting says exactly that, else the month.
AutoReportPeriod period(const Defaults& settings);
// The folder the reports go to. None unless the setting holds an absolute path: an empty or
// blank text is no folder, and a relative path would name a folder that depends on where the
// program happened to be started.
std::optional<QString> folder(const Defaults& settings);

// The file name of a report: its title, a space and its period, with "/", ":" and NUL made
// "-", then ".pdf" or ".csv".
QString fileName(const ExportReport& report, bool pdf);

// Makes the PDF of a report; none when it cannot be made.
using PdfMaker = std::function<std::optional<QByteArray>(const ExportReport& report)>;

// Writes the due report when the extra is on, a folder is set and the due period is not yet
// handled, and gives the path written. Nothing is read or written while the store runs
// without its data file (one that was damaged, or is held untouched): the empty store it has
// then would mark the period as handled with nothing in it. A folder that cannot be made, a
// file that cannot be written or a PDF that cannot be made is logged and leaves the period due,
// so the next run tries again. `makePdf` is ExportPDF's own unless given (tests).
std::optional<QString> run(Store& store, Moment now, const PdfMaker& makePdf = {});

} // namespace AutoReport
