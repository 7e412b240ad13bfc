#pragma once

#include "export/core/ExportOptions.h"
#include "platform/Moment.h"

#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>

class AppLanguage;
class ExportReport;
struct Project;

// The decisions of the export sheet and its form that need no widgets: how the sheet is seeded
// from where it was opened, what it builds, which column switches can be used, the texts of its
// buttons, the proposed file name, the preview's scale and the template list's edits.
namespace ExportSheetRules {

// The options a sheet opens with: the stored last options (the defaults, made at `now`, when
// none are stored), narrowed to exactly one project (and no entries without one) when opened
// from that project's entries, and to the whole days of `interval` when opened from a report.
ExportOptions seeded(const std::optional<ExportOptions>& stored,
                     const std::optional<QUuid>& projectID, const std::optional<Interval>& interval,
                     Moment now);

// Whether the sheet works in PDF: client reports are on and the options ask for PDF.
bool isPDF(const ExportOptions& options, bool pdfOn);
// The options the sheet builds its report from: CSV while client reports are off, whatever
// format the options keep.
ExportOptions working(const ExportOptions& options, bool pdfOn);

// A switch of the columns section: whether it shows on (the column is in the report) and
// whether it can be used. Time is always there; the amount needs rates; any other column
// cannot be switched while the grouping decides it whatever is picked.
struct ColumnSwitch {
    bool shown = false;
    bool enabled = false;
    bool operator==(const ColumnSwitch&) const = default;
};
ColumnSwitch columnSwitch(const ExportOptions& options, ExportColumn column, bool ratesOn);
// The options with the column picked or dropped.
ExportOptions withColumn(const ExportOptions& options, ExportColumn column, bool on);

// The projects button: "Все проекты" while no selected id names a project, the one name, or
// "Проектов: N" with the number of selected ids that name a project.
QString projectsSummary(const QSet<QUuid>& projectIDs, const QList<Project>& projects,
                        const AppLanguage& language);

// The footer's "Итого: …" in the report's time style; empty for a report without rows.
QString total(const ExportReport& report);
// The rounding picker's entries, in order: 0 (none), 5, 15 and 30 minutes.
const QList<qint64>& roundingSteps();
QString roundingTitle(qint64 minutes, const AppLanguage& language);

// The file name the save dialog proposes: the report's title, a space, its period and ".pdf" or
// ".csv". A "/" would make the dialog read a folder into the name (and NUL ends a path), so
// both become "-"; the report's title keeps them.
QString proposedName(const ExportReport& report, bool pdf);

// The scale of the first page in a preview area: the page (595 x 842) fits 20 points inside
// every edge. Never below 0.
double previewScale(const QSizeF& area);

// The list after saving the options under a name (trimmed of white space at both ends): any
// template of exactly that name goes, and a new one (with a new id) is appended. None for a
// name that is empty after trimming.
std::optional<QList<ExportTemplate>> savingTemplate(const QList<ExportTemplate>& templates,
                                                    const QString& name,
                                                    const ExportOptions& options);
// The list without the templates of that id.
QList<ExportTemplate> deletingTemplate(const QList<ExportTemplate>& templates, const QUuid& id);

} // namespace ExportSheetRules
