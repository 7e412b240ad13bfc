#pragma once

#include "export/core/ExportPage.h"
#include "export/core/ExportReport.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <optional>

class ExportLogo;

namespace ExportPDF {

// The rows split into pages: 25 on the first, 30 on each further one; no rows give one empty
// page.
QList<QList<ExportRow>> pages(const QList<ExportRow>& rows);
// The logo a report's PDF shows: the stored one while the options ask for it.
QImage logoFor(const ExportReport& report, const ExportLogo& logo);
// The whole document, one page after another, as vector graphics with its text kept as text;
// absent when no PDF could be made.
std::optional<QByteArray> pdf(const ExportReport& report, const ExportLogo& logo);
// Page 1 alone, exactly as pdf() draws it (for the preview).
ExportPage firstPage(const ExportReport& report, const ExportLogo& logo);
// The same with the stored logo already read (null for none), for a preview that reads the
// file once for many pages.
ExportPage firstPage(const ExportReport& report, const QImage& storedLogo);

} // namespace ExportPDF
