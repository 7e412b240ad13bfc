/*
 * Stateless rules for the export sheet, each taking its inputs by const reference and returning a
 * new value, so the widgets keep all state. The sheet first seeds its options with `seeded`, then
 * builds from the copy `working` returns. `columnSwitch` finds whether a column is switchable by
 * building the effective columns twice, once with the column picked and once with it dropped,
 * using `withColumn`. Template edits likewise return a whole new list for the caller to store.
 */
#include "export/core/ExportSheetRules.h"

#include "export/core/ExportPDF.h"
#include "export/core/ExportReport.h"
#include "model/Fmt.h"
#include "model/Project.h"
#include "platform/Language.h"
#include "platform/Uuid.h"

#include <algorithm>

ExportOptions ExportSheetRules::seeded(const std::optional<ExportOptions>& stored,
                                       const std::optional<QUuid>& projectID,
                                       const std::optional<Interval>& interval, Moment now)
{
    ExportOptions o = stored.value_or(ExportOptions(now));
    if (projectID) {
        // The set is replaced, not added to, so projects picked in the stored options are dropped.
        o.projectIDs = {*projectID};
        o.includeNoProject = false;
    }
    if (interval) {
        // Example: an interval from Monday 00:00 to Tuesday 00:00 gives customEnd Monday 23:59:59,
        // so the whole-day custom period covers Monday only and does not take in Tuesday.
        o.preset = ExportPreset::custom;
        o.customStart = interval->start;
        // The last second of the interval: the custom period takes its days whole.
        o.customEnd = interval->end - 1.0;
    }
    return o;
}

bool ExportSheetRules::isPDF(const ExportOptions& options, bool pdfOn)
{
    return pdfOn && options.format == ExportFormat::pdf;
}

ExportOptions ExportSheetRules::working(const ExportOptions& options, bool pdfOn)
{
    ExportOptions o = options;
    // Only the copy changes, so the caller's options keep their PDF format for when client reports
    // are on again.
    if (!pdfOn) o.format = ExportFormat::csv;
    return o;
}

ExportOptions ExportSheetRules::withColumn(const ExportOptions& options, ExportColumn column,
                                           bool on)
{
    ExportOptions o = options;
    if (on)
        o.columns.insert(column);
    else
        o.columns.remove(column);
    return o;
}

ExportSheetRules::ColumnSwitch ExportSheetRules::columnSwitch(const ExportOptions& options,
                                                              ExportColumn column, bool ratesOn)
{
    ColumnSwitch out;
    out.shown = options.effectiveColumns(ratesOn).contains(column);
    // Both early returns leave `enabled` false: time can never be switched, and the amount cannot
    // be switched without rates.
    if (column == ExportColumn::duration) return out;
    if (column == ExportColumn::amount && !ratesOn) return out;
    // If the effective columns are the same with the column picked and dropped, the switch would
    // change nothing, so it stays disabled.
    out.enabled = withColumn(options, column, true).effectiveColumns(ratesOn) !=
                  withColumn(options, column, false).effectiveColumns(ratesOn);
    return out;
}

QString ExportSheetRules::projectsSummary(const QSet<QUuid>& projectIDs,
                                          const QList<Project>& projects,
                                          const AppLanguage& language)
{
    QStringList names;
    // QSet order is unspecified, but only the count or a single name is used. Ids that name no
    // project are skipped, and for duplicate ids in `projects` the first match wins.
    for (const QUuid& id : projectIDs) {
        const auto found = std::find_if(projects.cbegin(), projects.cend(),
                                        [&](const Project& p) { return p.id == id; });
        if (found != projects.cend()) names << found->name;
    }
    if (names.isEmpty()) return language.translate("Все проекты");
    if (names.size() == 1) return names.first();
    return fillFormat(language.translate("Проектов: %@"), {QString::number(names.size())});
}

QString ExportSheetRules::total(const ExportReport& report)
{
    // A report without rows gets an empty text, not a zero total.
    if (report.rows().isEmpty()) return QString();
    return fillFormat(report.language().translate("Итого: %@"),
                      {report.time(report.totalSeconds())});
}

const QList<qint64>& ExportSheetRules::roundingSteps()
{
    // Built once on first call; the returned reference stays valid for the life of the program.
    static const QList<qint64> steps = {0, 5, 15, 30};
    return steps;
}

QString ExportSheetRules::roundingTitle(qint64 minutes, const AppLanguage& language)
{
    if (minutes <= 0) return language.translate("Без округления");
    // The minutes become seconds for the duration text, e.g. 15 gives 900.
    return fillFormat(language.translate("До %@"), {Fmt::short_(language, double(minutes) * 60)});
}

QString ExportSheetRules::proposedName(const ExportReport& report, bool pdf)
{
    QString name = report.title() + u' ' + report.period();
    // Only "/" and NUL are replaced; any other character of the title or period is kept.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QChar(u'\0'), QLatin1Char('-'));
    return name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
}

double ExportSheetRules::previewScale(const QSizeF& area)
{
    // The 40 is 20 points on each side. Example: an area of 635 x 1000 gives (635 - 40) / 595 =
    // 1.0 and 960 / 842 ≈ 1.14, so the scale is 1.0.
    const double s = std::min((area.width() - 40) / ExportPage::kSize.width(),
                              (area.height() - 40) / ExportPage::kSize.height());
    // An area smaller than 40 points in either direction would give a negative scale.
    return std::max(0.0, s);
}

std::optional<QList<ExportTemplate>>
ExportSheetRules::savingTemplate(const QList<ExportTemplate>& templates, const QString& name,
                                 const ExportOptions& options)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QList<ExportTemplate> out;
    // The comparison is exact and case-sensitive against the trimmed name. A replaced template
    // therefore moves to the end of the list with a new id.
    for (const ExportTemplate& t : templates)
        if (t.name != trimmed) out.append(t);
    ExportTemplate made;
    made.id = tav::Uuid::make();
    made.name = trimmed;
    made.options = options;
    out.append(made);
    return out;
}

QList<ExportTemplate> ExportSheetRules::deletingTemplate(const QList<ExportTemplate>& templates,
                                                         const QUuid& id)
{
    // Every template with that id goes; an unknown id returns an unchanged copy.
    QList<ExportTemplate> out;
    for (const ExportTemplate& t : templates)
        if (t.id != id) out.append(t);
    return out;
}
