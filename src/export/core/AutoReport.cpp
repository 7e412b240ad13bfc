/*
 * Writes the report of the previous full week or month into a folder from the settings, at most
 * once per period. run checks the extra, the store's data file, the folder and the period key
 * stored in the settings, in that order, before building anything. It then builds options from the
 * last export via optionsFor, writes a PDF or CSV, and records the key and file name only once the
 * file is committed. An empty report records the key without writing a file.
 */
#include "export/core/AutoReport.h"

#include "export/core/ExportLogo.h"
#include "export/core/ExportPDF.h"
#include "export/core/ExportReport.h"
#include "export/core/ExportStorage.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Cal::week or Cal::month gives the interval that contains the moment.
Interval unit(AutoReportPeriod period, Moment m)
{
    return period == AutoReportPeriod::week ? Cal::week(m) : Cal::month(m);
}

void logFailure(const QString& reason)
{
    tav::Log::line(QStringLiteral("не удалось сохранить отчёт: ") + reason);
}

// The options of the due period: the last export's, over all projects and the due days.
ExportOptions optionsFor(const Defaults& settings, const Interval& interval, bool pdf, Moment now)
{
    // With no saved options, it starts from the defaults built from now.
    ExportOptions o = ExportStorage::lastOptions(settings).value_or(ExportOptions(now));
    o.projectIDs.clear();
    o.includeNoProject = true;
    o.preset = ExportPreset::custom;
    o.customStart = interval.start;
    // The interval's end is pulled back by 1.0 so the custom end falls inside the due period
    // rather than on the first moment of the next.
    o.customEnd = interval.end - 1.0;
    o.format = pdf ? ExportFormat::pdf : ExportFormat::csv;
    return o;
}

} // namespace

AutoReport::Due AutoReport::due(AutoReportPeriod period, Moment now)
{
    // Steps 1.0 back from the start of the current unit, which lands in the previous unit, and
    // takes that whole unit. Midway through any month this gives the whole of the month before.
    const Interval previous = unit(period, unit(period, now).start - 1.0);
    const Cal::Fields first = Cal::fields(previous.start);
    // The year is padded to four digits, and the month and day to two with zeros, so the key
    // compares as plain text with the stored one.
    const QString key = QStringLiteral("%1-%2-%3-%4")
                            .arg(period.rawValue())
                            .arg(first.year, 4, 10, QLatin1Char('0'))
                            .arg(first.month, 2, 10, QLatin1Char('0'))
                            .arg(first.day, 2, 10, QLatin1Char('0'));
    return {key, previous};
}

AutoReportPeriod AutoReport::period(const Defaults& settings)
{
    return Settings::get(settings, Settings::autoReportPeriod) == QLatin1String("week")
               ? AutoReportPeriod::week
               : AutoReportPeriod::month;
}

std::optional<QString> AutoReport::folder(const Defaults& settings)
{
    const QString stored = Settings::get(settings, Settings::autoReportFolder);
    // Blank or relative text yields no folder, and run then stops early.
    if (stored.trimmed().isEmpty() || !QDir::isAbsolutePath(stored)) return std::nullopt;
    return stored;
}

QString AutoReport::fileName(const ExportReport& report, bool pdf)
{
    QString name = report.title() + u' ' + report.period();
    // These characters are replaced because a path separator, a colon or NUL in the title or
    // period would break the file name on common systems.
    for (const QChar c : {QChar(u'/'), QChar(u':'), QChar(u'\0')})
        name.replace(c, QLatin1Char('-'));
    return name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
}

std::optional<QString> AutoReport::run(Store& store, Moment now, const PdfMaker& makePdf)
{
    Defaults& settings = store.defaults();
    if (!Extra(Extra::autoReport).isOn(settings)) return std::nullopt;
    // Returns before the period key is touched, so the period stays due for a later run.
    if (store.damagedDataCopy() || store.heldDataFile()) return std::nullopt;
    const std::optional<QString> target = folder(settings);
    if (!target) return std::nullopt;
    const Due period = due(AutoReport::period(settings), now);
    // A period already marked as handled is skipped, so the hourly runs write each period once.
    if (Settings::get(settings, Settings::autoReportLast) == period.key) return std::nullopt;

    const bool pdf = Extra(Extra::clientReport).isOn(settings);
    const ExportReport report =
        ExportReport::build(store, optionsFor(settings, period.interval, pdf, now), now);
    if (report.rows().isEmpty()) {
        // An empty period counts as handled, so it is not rebuilt every hour.
        Settings::set(settings, Settings::autoReportLast, period.key);
        return std::nullopt;
    }

    const QString name = fileName(report, pdf);
    const QString path = QDir(*target).filePath(name);
    QString reason;
    // A folder made here is the user's alone, like the program's other folders.
    if (!tav::Files::makePrivateFolder(*target, &reason)) {
        logFailure(reason);
        return std::nullopt;
    }
    QByteArray bytes;
    if (pdf) {
        const std::optional<QByteArray> made =
            makePdf ? makePdf(report) : ExportPDF::pdf(report, ExportLogo(store.fileURL()));
        // Said in the log, as a failed write is: an hourly retry that nobody sees fail would
        // leave the user waiting for a report that never comes.
        if (!made) {
            logFailure(QStringLiteral("the PDF could not be made"));
            return std::nullopt;
        }
        bytes = *made;
    } else {
        bytes = report.csv().toUtf8();
    }
    tav::Files::AtomicFile file(path);
    file.append(bytes);
    if (!file.commit(&reason)) {
        logFailure(reason);
        return std::nullopt;
    }
    // The key and the file name are recorded only after a successful commit; every failure above
    // leaves them as they were.
    Settings::set(settings, Settings::autoReportLast, period.key);
    Settings::set(settings, Settings::autoReportLastFile, name);
    return path;
}
