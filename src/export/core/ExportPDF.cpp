/*
 * Turns a report into a PDF. pages() splits the rows, and each slice becomes an ExportPage that
 * knows its place in the document. ExportPage::paint draws every page through one QPainter on a
 * QPdfWriter that writes to memory. The logo is read once per document and shared by every page.
 * firstPage() builds the same first page without a writer, for the preview.
 */
#include "export/core/ExportPDF.h"

#include "export/core/ExportLogo.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

ExportPage makePage(const ExportReport& report, const QList<ExportRow>& rows, int index, int count,
                    const QImage& logo)
{
    ExportPage page(report);
    page.rows = rows;
    // With one page, both isFirst and isLast are true, so that page gets the header and the
    // totals.
    page.isFirst = index == 0;
    page.isLast = index == count - 1;
    page.number = index + 1;
    page.count = count;
    page.logo = logo;
    return page;
}

} // namespace

QList<QList<ExportRow>> ExportPDF::pages(const QList<ExportRow>& rows)
{
    QList<QList<ExportRow>> out;
    qsizetype at = std::min<qsizetype>(rows.size(), ExportPage::kFirstPageRows);
    // The first slice is appended even when there are no rows, so the list is never empty and
    // firstPage() can take its first element. Example: 60 rows give 25, then 30 from row 25, then
    // 5 from row 55.
    out.append(rows.mid(0, at));
    while (at < rows.size()) {
        out.append(rows.mid(at, ExportPage::kPageRows));
        at += ExportPage::kPageRows;
    }
    return out;
}

QImage ExportPDF::logoFor(const ExportReport& report, const ExportLogo& logo)
{
    return report.options().showLogo ? logo.image() : QImage();
}

std::optional<QByteArray> ExportPDF::pdf(const ExportReport& report, const ExportLogo& logo)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        // One unit a point, on a page of exactly 595 by 842 points, without margins and without
        // document information.
        writer.setResolution(72);
        writer.setPageSize(
            QPageSize(ExportPage::kSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setTitle(QString());
        writer.setCreator(QString());

        QPainter painter;
        if (!painter.begin(&writer)) return std::nullopt;
        const QList<QList<ExportRow>> split = pages(report.rows());
        // Read once here, because ExportLogo::image() reads the file anew at each call.
        const QImage image = logoFor(report, logo);
        const int count = int(split.size());
        for (int i = 0; i < count; ++i) {
            // A new page is started only between pages, since the writer begins with one.
            if (i > 0 && !writer.newPage()) return std::nullopt;
            ExportPage::paint(painter, makePage(report, split[i], i, count, image));
        }
        if (!painter.end()) return std::nullopt;
    }
    return bytes;
}

ExportPage ExportPDF::firstPage(const ExportReport& report, const ExportLogo& logo)
{
    return firstPage(report, report.options().showLogo ? logo.image() : QImage());
}

ExportPage ExportPDF::firstPage(const ExportReport& report, const QImage& storedLogo)
{
    const QList<QList<ExportRow>> split = pages(report.rows());
    return makePage(report, split.first(), 0, int(split.size()),
                    report.options().showLogo ? storedLogo : QImage());
}
