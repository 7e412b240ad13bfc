/*
 * Implements the year charts of the report page: shared painters for the heatmap and the work
 * clock, and the widgets that host them. YearHeatmap::paint and WorkClock::paint draw at the
 * painter's origin from a YearStats and a Scheme, so any holder of a painter can reuse them.
 * YearHeatmapCard and WorkClockView keep their own copy of the stats, set through setStats, and
 * repaint through these painters. YearHeatmapCard derives its cell side from its width, so
 * heightForWidth, paintEvent and mouseMoveEvent must all use the same column count and gap.
 * YearReportCharts builds the three cards and forwards setData to each view.
 */
#include "reports/YearViews.h"

#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "reports/ProjectDonut.h"
#include "reports/ReportCard.h"
#include "reports/ReportStyle.h"
#include "reports/core/YearGrid.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Capitalises only the first character, so formatted month and weekday names start with a capital;
// an empty string comes back unchanged.
QString upperFirst(const QString& s)
{
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

} // namespace

// ---- YearHeatmap

QColor YearHeatmap::color(int level, Scheme scheme)
{
    // The level comes from YearGrid::level; any value outside 0 to 3, negative ones included,
    // falls to the full accent.
    switch (level) {
    case 0:
        return Theme::color(Role::Primary, scheme, 0.1);
    case 1:
        return Theme::color(Role::Accent, scheme, 0.32);
    case 2:
        return Theme::color(Role::Accent, scheme, 0.52);
    case 3:
        return Theme::color(Role::Accent, scheme, 0.75);
    default:
        return Theme::color(Role::Accent, scheme);
    }
}

void YearHeatmap::paint(QPainter& p, const YearStats& stats, double side, double gap,
                        std::optional<Moment> hovered, Scheme scheme, const AppLanguage& language)
{
    const YearGrid::Layout layout = YearGrid::layout(stats);
    const double radius = YearGrid::cornerRadius(side);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // One cell per entry of dayStarts, offset by layout.firstIndex. A day without a key is shaded
    // as zero seconds instead of reading its daySeconds entry.
    for (qsizetype i = 0; i < stats.dayStarts.size(); ++i) {
        const QRectF cell = YearGrid::cell(layout.firstIndex + int(i), side, gap);
        const double seconds = stats.dayHasKey[i] ? stats.daySeconds[i] : 0;
        p.fillPath(roundedPath(cell, radius), color(YearGrid::level(seconds), scheme));
    }
    // The hovered day, outlined 1 outside its cell.
    if (hovered) {
        // dayIndex is negative for a moment outside the stats' days, and then nothing is outlined.
        const int i = stats.dayIndex(*hovered);
        if (i >= 0) {
            const QRectF cell =
                YearGrid::cell(layout.firstIndex + i, side, gap).adjusted(-1, -1, 1, 1);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Theme::color(Role::Primary, scheme, 0.7), 1));
            p.drawPath(roundedPath(cell, radius));
        }
    }
    // The month names over the columns of their first days.
    const QFont font = Theme::font(10);
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(Theme::color(Role::Secondary, scheme));
    // "LLL" is the ICU pattern for the stand-alone abbreviated month name.
    const Fmt::DateFormatter& month = Fmt::formatter(language, QString(), QStringLiteral("LLL"));
    for (const int i : layout.monthStarts) {
        const QRectF cell = YearGrid::cell(layout.firstIndex + i, side, gap);
        const QString text = upperFirst(month.format(stats.dayStarts[i]));
        // The box starts at the column's left edge and at the top of the painted area, 2 wider
        // than the text's advance.
        p.drawText(QRectF(cell.left(), 0, fm.horizontalAdvance(text) + 2, fm.height()),
                   Qt::AlignLeft | Qt::AlignTop, text);
    }
    // Restoring drops the hint, pen, brush and font set here, so the caller's painter state is as
    // it was before the call.
    p.restore();
}

// ---- WorkClock

QString WorkClock::peakText(const YearStats& stats, const AppLanguage& language)
{
    // Without a peak hour the text is empty, and the caption then leaves out its second line.
    const std::optional<int> peak = stats.peakHour();
    if (!peak) return {};
    // A peak of 9 becomes "09:00", put into the translated pattern.
    return fillFormat(language.translate("Пик в %@"), {QString::asprintf("%02d:00", *peak)});
}

void WorkClock::paint(QPainter& p, const YearStats& stats, double size, bool showsCaption,
                      Scheme scheme, const AppLanguage& language)
{
    const YearGrid::Dial dial = YearGrid::dial(stats, size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Hours with a share get an accent whose alpha grows from 0.35 to 1: a share of 0.5 gives
    // 0.675. Hours without one use the same faint colour as heatmap level 0.
    for (const YearGrid::Dial::Bar& bar : dial.bars) {
        const QColor c = bar.share > 0 ? Theme::color(Role::Accent, scheme, 0.35 + 0.65 * bar.share)
                                       : Theme::color(Role::Primary, scheme, 0.1);
        QPen pen(c, dial.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.setPen(pen);
        p.drawLine(bar.line);
    }
    const QFont small = Theme::font(9);
    const QFontMetricsF fm(small);
    p.setFont(small);
    p.setPen(Theme::color(Role::Secondary, scheme));
    // The four labels are matched by position to dial.labels, so both must list 0, 6, 12 and 18 in
    // this order.
    const int hours[] = {0, 6, 12, 18};
    for (int k = 0; k < 4; ++k) {
        const QString text = QString::number(hours[k]);
        // Each label's box is centred on its point, 2 wider than the text.
        const double w = fm.horizontalAdvance(text) + 2;
        p.drawText(QRectF(dial.labels[k].x() - w / 2, dial.labels[k].y() - fm.height() / 2, w,
                          fm.height()),
                   Qt::AlignCenter, text);
    }
    if (showsCaption) {
        // The rhythm over the peak, centred in half the dial's width.
        const QFont title = Theme::font(size / 15, QFont::DemiBold);
        // The peak font never goes below 9: a 150 dial gives 150 / 21 ≈ 7.1, raised to 9, while a
        // 250 dial gives about 11.9.
        const QFont peakFont = Theme::font(std::max(size / 21, 9.0));
        const QString rhythm = language.translate(YearStats::rhythmKey(stats.rhythm()));
        const QString peak = peakText(stats, language);
        const double width = size * 0.5;
        // Measuring in a box 1000 tall with word wrap gives the wrapped rhythm's real height
        // before anything is drawn.
        const QRectF titleBox = QFontMetricsF(title).boundingRect(
            QRectF(0, 0, width, 1000), Qt::AlignHCenter | Qt::TextWordWrap, rhythm);
        // The peak's height includes the 1 of space above it, taken back off when the peak is
        // drawn.
        const double peakHeight = peak.isEmpty() ? 0 : 1 + QFontMetricsF(peakFont).height();
        // The title and peak are centred as one block: a 250 dial with a 20 title and a 15 peak
        // starts at 125 − 17.5 = 107.5.
        const double top = size / 2 - (titleBox.height() + peakHeight) / 2;
        const double left = (size - width) / 2;
        p.setFont(title);
        p.setPen(Theme::color(Role::Primary, scheme));
        p.drawText(QRectF(left, top, width, titleBox.height()), Qt::AlignHCenter | Qt::TextWordWrap,
                   rhythm);
        if (!peak.isEmpty()) {
            p.setFont(peakFont);
            p.setPen(Theme::color(Role::Secondary, scheme));
            p.drawText(QRectF(left, top + titleBox.height() + 1, width, peakHeight - 1),
                       Qt::AlignHCenter | Qt::AlignTop, peak);
        }
    }
    p.restore();
}

// ---- YearHeatmapCard

namespace {

// The legend square's side, also the least height of the caption row.
constexpr double kLegendSquare = 10;

} // namespace

YearHeatmapCard::YearHeatmapCard(const AppLanguage& language, double gap, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
    , m_gap(gap)
{
    // Tracking sends moves without a pressed button, which the hover needs.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets layouts ask heightForWidth, since the cells and so the height follow the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void YearHeatmapCard::setStats(const YearStats& stats)
{
    m_stats = stats;
    // The column count is cached so sizing and hit testing need not recompute the layout.
    m_columns = YearGrid::layout(stats).columns;
    // A hovered day that is not in the new stats is dropped.
    if (m_hover && stats.dayIndex(*m_hover) < 0) m_hover.reset();
    // The column count may have changed, and with it the preferred height.
    updateGeometry();
    update();
}

void YearHeatmapCard::setHover(std::optional<Moment> day)
{
    // Setting the same day again causes no repaint.
    if (day == m_hover) return;
    m_hover = day;
    update();
}

double YearHeatmapCard::side() const
{
    return YearGrid::fittedSide(width(), m_columns, m_gap);
}

double YearHeatmapCard::heatmapHeight(double side) const
{
    return YearGrid::frame(m_columns, side, m_gap).height();
}

int YearHeatmapCard::heightForWidth(int width) const
{
    const double side = YearGrid::fittedSide(width, m_columns, m_gap);
    // Height is the grid's frame, an 8 gap, then the caption row of at least 10; rounding up keeps
    // the row from being clipped.
    const double caption = std::max(QFontMetricsF(ReportStyle::caption()).height(), kLegendSquare);
    return int(std::ceil(heatmapHeight(side) + 8 + caption));
}

QSize YearHeatmapCard::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

QString YearHeatmapCard::captionText() const
{
    // Without a hovered day the caption counts the days with records.
    if (!m_hover)
        return fillFormat(m_language.translate("Дней с записями: %@"),
                          {QString::number(m_stats.dayCount())});
    const QString day =
        Fmt::formatter(m_language, QString(), QStringLiteral("EEEEdMMMM")).format(*m_hover);
    // secondsOn gives no value for a day without records, shown as zero time.
    return upperFirst(day) + QStringLiteral(": ") +
           Fmt::short_(m_language, m_stats.secondsOn(*m_hover).value_or(0));
}

void YearHeatmapCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Scheme scheme = Theme::schemeOf(this);
    const double side = this->side();
    YearHeatmap::paint(p, m_stats, side, m_gap, m_hover, scheme, m_language);

    // The caption row: the days (or the hovered day), then the legend at the trailing end.
    const QFont font = ReportStyle::caption();
    const QFontMetricsF fm(font);
    const double rowHeight = std::max(fm.height(), kLegendSquare);
    const double y = heatmapHeight(side) + 8;
    p.setFont(font);
    p.setPen(Theme::color(Role::Secondary, this));
    const QString less = m_language.translate("Меньше");
    const QString more = m_language.translate("Больше");
    // Less, 4, five squares each followed by 4, then more: with squares of 10 the middle part is 5
    // × 10 + 4 × 4 + 4 = 70.
    const double legendWidth =
        fm.horizontalAdvance(less) + 4 + 5 * kLegendSquare + 4 * 4 + 4 + fm.horizontalAdvance(more);
    double x = width() - legendWidth;
    // The caption gets the width left of the legend less 12, never negative, and is cut with an
    // ellipsis to fit.
    const double captionWidth = std::max(0.0, x - 8 - 4);
    p.drawText(QRectF(0, y, captionWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(captionText(), Qt::ElideRight, captionWidth));
    p.drawText(QRectF(x, y, fm.horizontalAdvance(less) + 1, rowHeight),
               Qt::AlignLeft | Qt::AlignVCenter, less);
    x += fm.horizontalAdvance(less) + 4;
    for (int level = 0; level < 5; ++level) {
        const QRectF square(x, y + (rowHeight - kLegendSquare) / 2, kLegendSquare, kLegendSquare);
        p.fillPath(roundedPath(square, 2), YearHeatmap::color(level, scheme));
        x += kLegendSquare + 4;
    }
    p.setPen(Theme::color(Role::Secondary, this));
    p.drawText(QRectF(x, y, fm.horizontalAdvance(more) + 1, rowHeight),
               Qt::AlignLeft | Qt::AlignVCenter, more);
}

void YearHeatmapCard::mouseMoveEvent(QMouseEvent* e)
{
    // The whole frame of the grid takes the hover, its month band and gaps included.
    const double side = this->side();
    const QSizeF frame = YearGrid::frame(m_columns, side, m_gap);
    const QPointF pos = e->position();
    // Past the frame's right or bottom edge there is no hover.
    if (pos.x() > frame.width() || pos.y() > frame.height()) {
        setHover(std::nullopt);
        return;
    }
    // dayAt uses the same side and gap as the painting, so the hover matches the drawn cells.
    setHover(YearGrid::dayAt(pos, side, m_gap, m_stats.interval, Cal::ru()));
}

void YearHeatmapCard::leaveEvent(QEvent* e)
{
    // Leaving the view clears the outline, which would otherwise stay on the last day.
    setHover(std::nullopt);
    QWidget::leaveEvent(e);
}

void YearHeatmapCard::resizeEvent(QResizeEvent* e)
{
    // A width change alters the cell side and so the wanted height; the layout is asked again only
    // when they differ.
    QWidget::resizeEvent(e);
    // The cells follow the width, and the height follows the cells.
    if (height() != heightForWidth(width())) updateGeometry();
}

// ---- WorkClockView

WorkClockView::WorkClockView(const AppLanguage& language, double size, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
    , m_size(size)
{
    // The view takes any width but keeps the dial's height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(size));
}

void WorkClockView::setStats(const YearStats& stats)
{
    m_stats = stats;
    update();
}

double WorkClockView::dialSize() const
{
    // The dial shrinks only when the view is narrower than its size.
    return std::min<double>(m_size, width());
}

void WorkClockView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double size = dialSize();
    // Centres the dial's square in the view before painting at the origin.
    p.translate((width() - size) / 2, (height() - size) / 2);
    WorkClock::paint(p, m_stats, size, true, Theme::schemeOf(this), m_language);
}

// ---- YearReportCharts

YearReportCharts::YearReportCharts(const Store& store, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_heatmap(new YearHeatmapCard(language, 3))
    , m_clock(new WorkClockView(language, 250))
    , m_donut(new ProjectDonut(store, language, false, 4))
{
    // The heatmap card spans the width; under it the clock and donut cards share a row with equal
    // stretch.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    m_heatmapCard = new ReportCard(m_heatmap, L("Карта года"));
    stack->addWidget(m_heatmapCard);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    m_clockCard = new ReportCard(m_clock, L("Часы работы"));
    // The donut gets the clock's 250 height so the two cards line up.
    m_donut->setFixedHeight(250);
    m_donutCard = new ReportCard(m_donut, L("По проектам"));
    row->addWidget(m_clockCard, 1, Qt::AlignTop);
    row->addWidget(m_donutCard, 1, Qt::AlignTop);
    stack->addLayout(row);
}

void YearReportCharts::setData(const YearStats& stats, const QList<ProjectTotal>& totals,
                               double sum)
{
    // Each view takes its own copy of what it draws.
    m_heatmap->setStats(stats);
    m_clock->setStats(stats);
    m_donut->setData(totals, sum);
}
