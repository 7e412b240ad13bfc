/*
 * Draws the project donut and handles its hover. sectorPath builds each ring sector and revealPath
 * clips the ring to a growing wedge during the reveal. Sector angles, the split of the legend into
 * listed rows and a rest row, and hit-testing come from DonutGeometry; this file turns them into
 * Qt paths and rectangles. The hovered project key in m_hover is shared by the ring (which dims
 * the other sectors), the middle texts and the legend. The reveal runs once, on first show, and
 * drives m_drawn from 0 to 1, unless ReportStyle::still() or finishReveal ends it at once.
 */
#include "reports/ProjectDonut.h"

#include "kit/Motion.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "reports/ReportStyle.h"
#include "reports/ShrinkText.h"
#include "reports/core/DonutGeometry.h"
#include "store/Store.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Multiplies radians into degrees, which Qt's arc calls take.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// A ring sector from `from` to `to` (radians clockwise from twelve o'clock) between two radii,
// with a gap of `inset` points taken from each side so that neighbours stand apart by a band of
// even width. A sector too narrow for the gap at the inner radius ends in a point on it, never
// inside the hole.
QPainterPath sectorPath(const QPointF& c, double inner, double outer, double from, double to,
                        double inset)
{
    QPainterPath path;
    // Angles here run clockwise from twelve o'clock in radians, and Qt's run counter-clockwise
    // from three o'clock in degrees. So 0 maps to 90, and pi/2 (three o'clock) maps to 0.
    const auto qtAngle = [](double a) {
        return 90.0 - a * kDegrees;
    }; // Qt: counter-clockwise from 3
    // Each side gives up inset/2 of arc length, and as an angle that is inset / (2r). The inner
    // radius therefore loses a wider angle, which keeps the gap band parallel. With inset 2: outer
    // 80 loses 0.0125 rad and inner 50 loses 0.02 rad per side.
    const double outerInset = outer > 0 ? inset / 2 / outer : 0;
    const double innerInset = inner > 0 ? inset / 2 / inner : 0;
    const double o1 = from + outerInset, o2 = to - outerInset;
    const double i1 = from + innerInset, i2 = to - innerInset;
    // A sector narrower than the gap even at the outer radius gives an empty path, so nothing is
    // drawn.
    if (o2 <= o1) return path;
    const QRectF outerRect(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerRect(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    path.arcMoveTo(outerRect, qtAngle(o1));
    // A negative sweep runs clockwise in Qt, from o1 to o2.
    path.arcTo(outerRect, qtAngle(o1), -(o2 - o1) * kDegrees);
    // arcTo first joins the current point with a line to the inner arc's start at i2. The inner
    // arc then runs back to i1 counter-clockwise, so the outline goes round the sector in one
    // direction.
    if (i2 > i1) {
        path.arcTo(innerRect, qtAngle(i2), (i2 - i1) * kDegrees);
    } else {
        // The tip sits at the sector's middle angle on the inner circle. The pair (sin, -cos)
        // turns a clockwise-from-twelve angle into screen coordinates, where y grows downward: an
        // angle of 0 gives (0, -inner), straight up.
        const double middle = (from + to) / 2;
        path.lineTo(c + QPointF(std::sin(middle), -std::cos(middle)) * inner);
    }
    path.closeSubpath();
    return path;
}

// The reveal wedge: from twelve o'clock clockwise to progress x 360 degrees.
QPainterPath revealPath(const QRectF& r, double progress)
{
    QPainterPath path;
    // A finished reveal clips to the whole rectangle instead of a full-circle wedge.
    if (progress >= 1) {
        path.addRect(r);
        return path;
    }
    // A radius of max(width, height) reaches past every corner: the distance from the centre to a
    // corner, sqrt((w/2)² + (h/2)²), never exceeds it.
    const double radius = std::max(r.width(), r.height());
    const QPointF c = r.center();
    const QRectF big(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    path.moveTo(c);
    // Starts at 90 degrees (twelve o'clock) and sweeps negatively, that is clockwise, by progress
    // x 360.
    path.arcTo(big, 90, -progress * 360);
    path.closeSubpath();
    return path;
}

} // namespace

ProjectDonut::ProjectDonut(const Store& store, const AppLanguage& language, bool wide,
                           int legendLimit, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_language(language)
    , m_wide(wide)
    , m_limit(legendLimit)
{
    // Move events arrive without a pressed button, which is what drives the hover.
    setMouseTracking(true);
    m_reveal.setStartValue(0.0);
    m_reveal.setEndValue(1.0);
    m_reveal.setDuration(revealMilliseconds);
    m_reveal.setEasingCurve(Motion::easeInOut());
    // Each step of the animation stores the progress and repaints; paintEvent clips the ring with
    // it.
    connect(&m_reveal, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_drawn = v.toDouble();
        update();
    });
    // In the wide form the height is fixed, so the layout uses the height from sizeHint.
    if (m_wide) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ProjectDonut::setData(const QList<ProjectTotal>& totals, double sum)
{
    m_totals = totals;
    m_sum = sum;
    // Clears a hovered key that no total carries any more. Without this, every sector would stay
    // dimmed against a key that no sector has.
    if (m_hover) {
        const bool listed = std::any_of(totals.begin(), totals.end(),
                                        [&](const ProjectTotal& t) { return t.id() == *m_hover; });
        if (!listed) m_hover.reset();
    }
    // The legend height, and with it both size hints, depend on the totals.
    updateGeometry();
    update();
}

void ProjectDonut::setHover(std::optional<QString> key)
{
    // Mouse moves call this on every event, so an unchanged key costs no repaint.
    if (key == m_hover) return;
    m_hover = std::move(key);
    update();
}

void ProjectDonut::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Revealed once, when first shown; later changes of the totals do not reveal it again.
    if (m_revealed) return;
    m_revealed = true;
    // With still motion the full ring shows at once, without the animation.
    if (ReportStyle::still()) {
        finishReveal();
        return;
    }
    m_reveal.start();
}

void ProjectDonut::finishReveal()
{
    // Marks the ring as revealed, so a first showEvent after this call does not start the
    // animation over a finished ring.
    m_revealed = true;
    m_reveal.stop();
    m_drawn = 1;
    update();
}

int ProjectDonut::legendLimit() const
{
    // The wide form ignores the constructor's limit and lists up to 8.
    return m_wide ? 8 : m_limit;
}

QColor ProjectDonut::colorOf(const ProjectTotal& total) const
{
    // A total whose project the store no longer returns is drawn in the system gray.
    if (const std::optional<Project> p = m_store.project(total.projectID))
        return ProjectColorGui::color(p->color);
    return Theme::system(SystemColor::Gray);
}

double ProjectDonut::legendHeight() const
{
    const DonutGeometry::Legend l = DonutGeometry::legend(m_totals, legendLimit());
    // The listed rows, plus one row for the rest when any projects are left over. For example, 4
    // listed and a rest make 5 rows: 5 caption lines and 4 gaps of 5.
    const int rows = l.listed + (l.restCount > 0 ? 1 : 0);
    if (rows == 0) return 0;
    return rows * QFontMetricsF(ReportStyle::caption()).height() + (rows - 1) * rowGap;
}

QRectF ProjectDonut::ringRect() const
{
    // Wide: a fixed 170 square at the left edge, centred vertically.
    if (m_wide) return QRectF(0, (height() - wideRing) / 2.0, wideRing, wideRing);
    const double legend = legendHeight();
    // The room above the legend, less a 12 gap when there is a legend, and never below zero.
    const double room = std::max(0.0, height() - legend - (legend > 0 ? 12 : 0));
    const double side = std::min<double>(width(), room);
    // The ring is the largest square that fits, centred across the width and within the room. For
    // example, 250 x 290 with a legend 100 high gives room 178 and a square of 178 at x 36, y 0.
    return QRectF((width() - side) / 2, (room - side) / 2, side, side);
}

QList<ProjectDonut::LegendRow> ProjectDonut::legendRows() const
{
    QList<LegendRow> rows;
    const DonutGeometry::Legend l = DonutGeometry::legend(m_totals, legendLimit());
    const double lineHeight = QFontMetricsF(ReportStyle::caption()).height();
    const int count = l.listed + (l.restCount > 0 ? 1 : 0);
    double x, y, w;
    if (m_wide) {
        // The wide legend starts 24 right of the ring, is at most 280 wide, and is centred
        // vertically as a block.
        x = wideRing + 24;
        w = std::min(280.0, width() - x);
        y = (height() - legendHeight()) / 2;
    } else {
        w = width();
        x = 0;
        // The narrow legend sits at the bottom of the widget, under the ring's room.
        y = height() - legendHeight();
    }
    for (int i = 0; i < count; ++i) {
        LegendRow row;
        row.rect = QRectF(x, y + i * (lineHeight + rowGap), w, lineHeight);
        // Rows below l.listed take m_totals[i] in order. The last row, if there is one, stands for
        // the rest.
        if (i < l.listed) {
            const ProjectTotal& t = m_totals[i];
            row.key = t.id();
            row.color = colorOf(t);
            row.name = m_store.name(t.projectID);
            row.seconds = t.seconds;
        } else {
            // The rest row keeps its key empty, so hovering it clears the hover. Its dot is a
            // faint primary, and its name fills the translated pattern with the count.
            row.color = Theme::color(Role::Primary, this, 0.25);
            row.name = fillFormat(L("Ещё: %@"), {QString::number(l.restCount)});
            row.seconds = l.restSeconds;
        }
        rows.append(row);
    }
    return rows;
}

QString ProjectDonut::middleTime() const
{
    // The hovered project's time, or the sum when nothing is hovered or the key matches no total.
    for (const ProjectTotal& t : m_totals)
        if (m_hover && t.id() == *m_hover) return Fmt::short_(m_language, t.seconds);
    return Fmt::short_(m_language, m_sum);
}

QString ProjectDonut::middleLabel() const
{
    for (const ProjectTotal& t : m_totals)
        if (m_hover && t.id() == *m_hover) return m_store.name(t.projectID);
    return L("Всего");
}

QSize ProjectDonut::sizeHint() const
{
    // Wide: ring, 24 gap and a legend 280 wide. The height is the taller of the ring and the
    // legend, rounded up.
    if (m_wide)
        return QSize(wideRing + 24 + 280, std::max<int>(wideRing, int(std::ceil(legendHeight()))));
    return QSize(250, 290);
}

QSize ProjectDonut::minimumSizeHint() const
{
    if (m_wide) return QSize(wideRing, sizeHint().height());
    // The narrow form asks for at least 80 above the legend for the ring.
    return QSize(120, int(std::ceil(legendHeight())) + 80);
}

void ProjectDonut::paintRing(QPainter& p, const QRectF& ring) const
{
    const QPointF c = ring.center();
    const double outer = DonutGeometry::outerRadius(ring.size());
    const double inner = DonutGeometry::innerRadius(ring.size());
    // Sector i takes its colour from m_totals[i], and the hover test compares against
    // sectors[i].key.
    const QList<DonutGeometry::Sector> sectors = DonutGeometry::sectors(m_totals);
    // A lone sector gets no inset, so a single project draws an unbroken ring.
    const double inset = sectors.size() >= 2 ? DonutGeometry::sectorInset : 0;
    for (qsizetype i = 0; i < sectors.size(); ++i) {
        QColor color = colorOf(m_totals[i]);
        // While any project is hovered, every other sector fades to 35% of its alpha.
        if (m_hover && *m_hover != sectors[i].key) color.setAlphaF(color.alphaF() * 0.35f);
        p.fillPath(sectorPath(c, inner, outer, sectors[i].start, sectors[i].end, inset), color);
    }

    // The middle: the time (shrinking to fit 110) over its label (cut at 80).
    const QFont timeFont = Theme::font(17, QFont::DemiBold);
    // Fits the time into 110 wide and returns the font and the text it settled on.
    const auto [font, time] = ShrinkText::fit(timeFont, 0.6, middleTime(), 110);
    const QFontMetricsF tm(font);
    const QFont labelFont = ReportStyle::caption2();
    const QFontMetricsF lm(labelFont);
    // The block of time, a gap of 1 and the label is centred vertically on the ring's centre.
    const double h = tm.height() + 1 + lm.height();
    QRectF line(c.x() - 55, c.y() - h / 2, 110, tm.height());
    p.setFont(font);
    p.setPen(Theme::color(Role::Primary, this));
    p.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, time);
    p.setFont(labelFont);
    p.setPen(Theme::color(Role::Secondary, this));
    p.drawText(QRectF(c.x() - 40, line.bottom() + 1, 80, lm.height()),
               Qt::AlignCenter | Qt::TextSingleLine,
               lm.elidedText(middleLabel(), Qt::ElideRight, 80));
}

void ProjectDonut::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = ringRect();
    p.save();
    // The clip applies only to the ring. save and restore keep the legend unclipped during the
    // reveal.
    p.setClipPath(revealPath(ring, m_drawn));
    paintRing(p, ring);
    p.restore();

    const QFont font = ReportStyle::caption();
    const QFontMetricsF fm(font);
    p.setFont(font);
    for (const LegendRow& row : legendRows()) {
        p.setPen(Qt::NoPen);
        p.setBrush(row.color);
        p.drawEllipse(QRectF(row.rect.left(), row.rect.center().y() - 3.5, 7, 7));
        // Dividing by at least 1 avoids a division by zero when the sum is 0.
        const QString share = Fmt::percent(row.seconds / std::max(m_sum, 1.0));
        const double shareWidth = fm.horizontalAdvance(share);
        // The name gets the row's width minus the dot and its gap (13), a 6 gap, and the share's
        // width, never less than zero.
        const double nameWidth = std::max(0.0, row.rect.width() - 13 - 6 - shareWidth);
        p.setPen(Theme::color(Role::Primary, this));
        p.drawText(QRectF(row.rect.left() + 13, row.rect.top(), nameWidth, row.rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(row.name, Qt::ElideRight, nameWidth));
        p.setPen(Theme::color(Role::Secondary, this));
        p.drawText(row.rect, Qt::AlignRight | Qt::AlignVCenter, share);
    }
}

void ProjectDonut::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    // A legend row (not the rest's) highlights its project; the ring its sector.
    for (const LegendRow& row : legendRows()) {
        // Legend rows are tested before the ring. A rest row has no key, so hovering it sets no
        // hover.
        if (row.rect.contains(pos)) {
            setHover(row.key);
            return;
        }
    }
    const QRectF ring = ringRect();
    // The position is made relative to the ring's square. sectorAt returns the sector's key, or
    // none outside the ring.
    setHover(DonutGeometry::sectorAt(pos - ring.topLeft(), ring.size(), m_totals, m_sum));
}

void ProjectDonut::leaveEvent(QEvent* e)
{
    // Leaving the widget clears the hover, so the middle goes back to the total and no sector
    // stays dimmed.
    setHover(std::nullopt);
    QWidget::leaveEvent(e);
}
