// The drawing of one page: header, table heading, rows, totals and footer, top to bottom inside
// a 48-point margin.

#include "export/core/ExportPage.h"

#include "platform/Language.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace {

constexpr double kGap = 10;         // between cells
constexpr double kRowHeight = 22;   // heading and data rows
constexpr double kHeaderSpace = 26; // below the header
constexpr double kTotalsSpace = 14; // above the totals
constexpr double kLogoWidth = 140;  // the most a logo takes
constexpr double kLogoHeight = 48;
constexpr double kHeaderGap = 16;       // between the header's texts and the logo
constexpr double kLineSpacing = 4;      // between the header's lines
constexpr double kTotalTime = 90;       // the totals' time cell
constexpr double kTotalAmount = 76;     // the totals' amount cell
constexpr double kSmallestShrink = 0.7; // the least a figure shrinks before it is cut

double fixedWidth(ExportColumn c)
{
    switch (c.value) {
    case ExportColumn::date:
        return 58;
    case ExportColumn::time:
        return 76;
    case ExportColumn::project:
        return 96;
    case ExportColumn::duration:
        return 70;
    case ExportColumn::amount:
        return 76;
    case ExportColumn::task:
    case ExportColumn::comment:
        return 0;
    }
    return 0;
}

bool isFlexible(ExportColumn c)
{
    return c == ExportColumn::task || c == ExportColumn::comment;
}

bool isTrailing(ExportColumn c)
{
    return c == ExportColumn::duration || c == ExportColumn::amount;
}

bool isMuted(ExportColumn c)
{
    return c == ExportColumn::date || c == ExportColumn::time || c == ExportColumn::project ||
           c == ExportColumn::comment;
}

// Draws a text on one line inside a rectangle, cut with an ellipsis where it does not fit.
// Line breaks and tabs of the text show as spaces.
void oneLine(QPainter& p, const QRectF& rect, const QString& text, Qt::Alignment align)
{
    if (rect.width() <= 0) return;
    QString flat = text;
    for (QChar& c : flat)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    const QFontMetricsF fm(p.font(), p.device());
    p.drawText(rect, int(align | Qt::TextSingleLine),
               fm.elidedText(flat, Qt::ElideRight, rect.width()));
}

double lineHeight(const QFont& font, QPainter& p)
{
    return QFontMetricsF(font, p.device()).height();
}

class PagePainter {
public:
    PagePainter(QPainter& painter, const ExportPage& page)
        : p(painter)
        , page(page)
        , report(page.report)
        , language(page.report.language())
        , cells(ExportPage::cells(page.report.columns()))
    {
    }

    void paint()
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(QRectF(QPointF(0, 0), ExportPage::kSize), Qt::white);
        double y = ExportPage::kMargin;
        if (page.isFirst) y = header(y) + kHeaderSpace;
        y = heading(y);
        for (const ExportRow& row : page.rows)
            y = dataRow(y, row);
        if (page.isLast) totals(y + kTotalsSpace);
        footer();
        p.restore();
    }

private:
    double left() const { return ExportPage::kMargin; }
    double width() const { return ExportPage::kSize.width() - 2 * ExportPage::kMargin; }
    double tableWidth() const
    {
        return cells.isEmpty() ? 0 : cells.last().x + cells.last().width - left();
    }

    // A line of the header's text column; returns the y below it.
    double headerLine(double y, double textWidth, const QString& text, const QFont& font,
                      const QColor& colour)
    {
        p.setFont(font);
        p.setPen(colour);
        const double h = lineHeight(font, p);
        oneLine(p, QRectF(left(), y, textWidth, h), text, Qt::AlignLeft | Qt::AlignTop);
        return y + h;
    }

    double header(double top)
    {
        const bool withLogo =
            !page.logo.isNull() && page.logo.width() > 0 && page.logo.height() > 0;
        const double textWidth = width() - (withLogo ? kLogoWidth + kHeaderGap : 0);

        QStringList lines{report.projectsTitle() + QStringLiteral(", ") + report.period()};
        const QString client = report.options().client.trimmed();
        if (!client.isEmpty()) lines << fillFormat(language.translate("Клиент: %@"), {client});
        if (!report.author().isEmpty()) lines << report.author();

        double y = headerLine(top, textWidth, report.title(), ExportPage::font(24, QFont::DemiBold),
                              page.ink);
        for (const QString& line : lines)
            y = headerLine(y + kLineSpacing, textWidth, line, ExportPage::font(13), page.muted);

        double bottom = y;
        if (withLogo) bottom = std::max(bottom, top + logo(top));
        return bottom;
    }

    // The logo scaled to fit 140 by 48 points, at the right edge; returns the height taken.
    double logo(double top)
    {
        const QSizeF size = page.logo.size();
        const double scale = std::min(kLogoWidth / size.width(), kLogoHeight / size.height());
        const QSizeF drawn = size * scale;
        const double right = left() + width();
        const QRectF target(right - drawn.width(), top + (kLogoHeight - drawn.height()) / 2,
                            drawn.width(), drawn.height());
        p.drawImage(target, page.logo);
        return kLogoHeight;
    }

    void rule(double bottom, double thickness, const QColor& colour)
    {
        p.fillRect(QRectF(left(), bottom - thickness, tableWidth(), thickness), colour);
    }

    double heading(double y)
    {
        p.setFont(ExportPage::font(10, QFont::DemiBold));
        p.setPen(page.muted);
        for (const ExportPage::Cell& c : cells)
            oneLine(p, QRectF(c.x, y, c.width, kRowHeight), language.translate(c.column.title()),
                    alignment(c.column));
        rule(y + kRowHeight, 0.75, page.ink);
        return y + kRowHeight;
    }

    double dataRow(double y, const ExportRow& row)
    {
        p.setFont(ExportPage::font(11));
        for (const ExportPage::Cell& c : cells) {
            p.setPen(isMuted(c.column) ? page.muted : page.ink);
            const QRectF rect(c.x, y, c.width, kRowHeight);
            if (c.column == ExportColumn::duration)
                figure(rect, report.cell(row, c.column));
            else
                oneLine(p, rect, report.cell(row, c.column), alignment(c.column));
        }
        rule(y + kRowHeight, 0.5, page.line);
        return y + kRowHeight;
    }

    void totals(double y)
    {
        const QFont font = ExportPage::font(13, QFont::DemiBold);
        p.setFont(font);
        p.setPen(page.ink);
        const double h = lineHeight(font, p);
        const bool withAmount =
            report.columns().contains(ExportColumn::amount) && report.hasAmounts();
        double right = left() + width();
        if (withAmount) {
            figure(QRectF(right - kTotalAmount, y, kTotalAmount, h),
                   report.money(report.totalAmount()));
            right -= kTotalAmount + kGap;
        }
        figure(QRectF(right - kTotalTime, y, kTotalTime, h), report.time(report.totalSeconds()));
        right -= kTotalTime + kGap;
        oneLine(p, QRectF(left(), y, right - left(), h), language.translate("Итого"),
                Qt::AlignLeft | Qt::AlignVCenter);
    }

    // A duration or an amount on one line at the right of its cell, shrunk down to 70 % of its
    // size where it is too wide and only then cut.
    void figure(const QRectF& rect, const QString& text)
    {
        const double natural = QFontMetricsF(p.font(), p.device()).horizontalAdvance(text);
        const double scale =
            natural > rect.width() ? std::max(kSmallestShrink, rect.width() / natural) : 1.0;
        p.save();
        p.translate(rect.right(), rect.center().y());
        p.scale(scale, scale);
        const QRectF local(-rect.width() / scale, -rect.height() / 2, rect.width() / scale,
                           rect.height());
        oneLine(p, local, text, Qt::AlignRight | Qt::AlignVCenter);
        p.restore();
    }

    void footer()
    {
        const QFont font = ExportPage::font(9);
        p.setFont(font);
        p.setPen(page.muted);
        const double h = lineHeight(font, p);
        const QRectF row(left(), ExportPage::kSize.height() - ExportPage::kMargin - h, width(), h);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavrine"));
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(page.number) + QStringLiteral(" / ") +
                       QString::number(page.count));
    }

    static Qt::Alignment alignment(ExportColumn c)
    {
        return (isTrailing(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    QPainter& p;
    const ExportPage& page;
    const ExportReport& report;
    const AppLanguage& language;
    const QList<ExportPage::Cell> cells;
};

} // namespace

QList<ExportPage::Cell> ExportPage::cells(const QList<ExportColumn>& columns)
{
    const double width = kSize.width() - 2 * kMargin;
    double fixed = 0;
    int flexible = 0;
    for (const ExportColumn c : columns) {
        fixed += fixedWidth(c);
        if (isFlexible(c)) ++flexible;
    }
    const double gaps = columns.isEmpty() ? 0 : kGap * double(columns.size() - 1);
    const double share = flexible > 0 ? std::max(0.0, (width - fixed - gaps) / flexible) : 0;

    QList<Cell> out;
    double x = kMargin;
    for (const ExportColumn c : columns) {
        const double w = isFlexible(c) ? share : fixedWidth(c);
        out.append({c, x, w});
        x += w + kGap;
    }
    return out;
}

QFont ExportPage::font(int points, QFont::Weight weight)
{
    QFont f = QGuiApplication::font();
    QStringList families{f.family()};
    // Behind the program's font, the fonts that carry Cyrillic and Chinese, so that every
    // language's texts (and any name typed in one) print.
    for (const char* fallback : {"DejaVu Sans", "WenQuanYi Micro Hei"})
        if (!families.contains(QLatin1StringView(fallback)))
            families << QString::fromLatin1(fallback);
    f.setFamilies(families);
    // Sizes in the painter's units, so one unit is one point in the PDF and scales with the
    // preview; no hinting, so that the preview breaks lines where the PDF does.
    f.setPixelSize(points);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void ExportPage::paint(QPainter& painter, const ExportPage& page)
{
    PagePainter(painter, page).paint();
}
