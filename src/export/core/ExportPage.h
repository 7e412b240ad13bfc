#pragma once

#include "export/core/ExportReport.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>

class QPainter;

// One A4 page of a report's PDF. The PDF and the export sheet's preview draw it with the same
// paint(), so the preview shows exactly what the file holds. Painting needs fonts, so a
// QGuiApplication (the offscreen platform will do).
struct ExportPage {
    static constexpr QSizeF kSize{595, 842};
    static constexpr double kMargin = 48;
    // Rows per page: the first page leaves room for the header.
    static constexpr int kFirstPageRows = 25;
    static constexpr int kPageRows = 30;

    // A page of the report, the first and only one until told otherwise, without rows.
    explicit ExportPage(ExportReport report)
        : report(std::move(report))
    {
    }

    ExportReport report;
    // The rows printed on this page, in report order.
    QList<ExportRow> rows;
    // The first page carries the header, the last one the totals.
    bool isFirst = true;
    bool isLast = true;
    // Counted from 1.
    int number = 1;
    int count = 1;
    // The logo of the header; a null image for none.
    QImage logo;
    QColor ink = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    QColor muted = QColor::fromRgbF(0.45f, 0.45f, 0.45f);
    QColor line = QColor::fromRgbF(0.87f, 0.87f, 0.87f);

    // Draws the page with its top left corner at the painter's origin, one unit a point (scale
    // the painter to show it at another size). The page is white whatever the colour scheme.
    static void paint(QPainter& painter, const ExportPage& page);

    // Where each of the columns' cells lies across the page: its left edge and its width. The
    // flexible columns (task, comment) share what the fixed ones and the gaps leave.
    struct Cell {
        ExportColumn column;
        double x;
        double width;
    };
    static QList<Cell> cells(const QList<ExportColumn>& columns);
    // The font of the page at a size in points (the program's font, with a font for Chinese
    // behind it).
    static QFont font(int points, QFont::Weight weight = QFont::Normal);
};
