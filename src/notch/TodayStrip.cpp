/*
 * Draws the day's summary. TodayStrip asks the store for totals from the start of the current day
 * up to the store's present moment, hands them to its child StackedBar and paints a legend of the
 * first few totals under the bar. A refresh runs once on construction, then on a timer and on
 * every store change. Only when the day flips between empty and non-empty does the strip ask the
 * layout to re-read its size hints and emit emptyChanged. StackedBar turns the totals into capsule
 * pieces whose widths follow their seconds, and the legend shrinks names before times when room
 * runs short.
 */
#include "notch/TodayStrip.h"

#include "kit/NotchColors.h"
#include "kit/ProjectColors.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---- StackedBar

StackedBar::StackedBar(Store& store, QList<ProjectTotal> totals, double spacing, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_totals(std::move(totals))
    , m_spacing(spacing)
{
    // The bar only draws, so mouse events pass through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A change to the projects can recolour pieces without new totals, so a repaint is enough
    // here. Inside TodayStrip, other changes reach the bar through refresh and setTotals.
    connect(&m_store, &Store::changed, this, [this](Store::Fields f) {
        if (f & Store::Field::projects) update();
    });
}

void StackedBar::setTotals(QList<ProjectTotal> totals)
{
    m_totals = std::move(totals);
    update();
}

// Each width is seconds × (width minus the gaps) / total seconds, raised to at least the height.
// Example: 3600 s and 1200 s, width 100, spacing 2, height 5: available is 98, so the widths are
// 73.5 and 24.5. With 1200 s and 12 s the second comes out at 0.97 and is raised to 5, so the row
// is about 104 wide.
QList<double> StackedBar::widths(const QList<ProjectTotal>& totals, double width, double height,
                                 double spacing)
{
    const qsizetype n = totals.size();
    double total = 0;
    for (const ProjectTotal& t : totals)
        total += t.seconds;
    // Clamping the total to 1 keeps an all-zero list from dividing by zero; every piece then falls
    // back to the height.
    total = std::max(total, 1.0);
    // n pieces have n - 1 gaps between them. With no totals there are no gaps, and the loop below
    // adds nothing.
    const double available = n == 0 ? width : width - double(n - 1) * spacing;
    QList<double> out;
    out.reserve(n);
    for (const ProjectTotal& t : totals)
        out << std::max(t.seconds * available / total, height);
    return out;
}

QColor StackedBar::colorFor(const Store& store, const std::optional<QUuid>& projectID)
{
    if (const auto project = store.project(projectID))
        return ProjectColorGui::color(project->color);
    return Theme::system(SystemColor::Gray);
}

QList<StackedBar::Piece> StackedBar::pieces() const
{
    const double h = height();
    // The widget's current height is the floor for the widths, so a raised piece is exactly as
    // wide as the bar is high.
    const QList<double> w = widths(m_totals, width(), h, m_spacing);
    QList<Piece> out;
    double x = 0;
    for (qsizetype i = 0; i < m_totals.size(); ++i) {
        out << Piece{m_totals[i].id(), QRectF(x, 0, w[i], h),
                     colorFor(m_store, m_totals[i].projectID)};
        // The next piece starts one spacing past this one's end. x is never clipped to the width
        // here.
        x += w[i] + m_spacing;
    }
    return out;
}

void StackedBar::paintEvent(QPaintEvent*)
{
    // Pieces are recomputed from the current size on every paint, so a resize or new totals need
    // only update().
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Piece& piece : pieces())
        p.fillPath(capsulePath(piece.rect), piece.color);
}

// ---- TodayStrip

TodayStrip::TodayStrip(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_bar(new StackedBar(store, {}, 2, this))
{
    setFont(Theme::font(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // refreshSeconds is in seconds and QTimer takes milliseconds, so 15 becomes 15000.
    m_timer.setInterval(refreshSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, &TodayStrip::refresh);
    m_timer.start();
    // Every store change triggers a refresh, whatever fields it names.
    connect(&m_store, &Store::changed, this, [this] { refresh(); });
    // This refresh runs in the constructor, so sizeHint already knows whether the day is empty
    // before the strip is first laid out.
    refresh();
}

void TodayStrip::refresh()
{
    // The moment is captured once, so the day's start and the end of the range both come from the
    // same instant.
    m_at = m_store.now();
    QList<ProjectTotal> totals = m_store.totals(Cal::day(m_at), m_at);
    // This has to be compared before m_totals is overwritten. Only a switch between empty and
    // non-empty changes the size hints.
    const bool emptinessChanged = totals.isEmpty() != m_totals.isEmpty();
    m_totals = std::move(totals);
    m_bar->setTotals(m_totals);
    m_bar->setVisible(!m_totals.isEmpty());
    if (emptinessChanged) {
        // The parent layout re-reads sizeHint, which is (0, 0) while the day is empty, so the
        // strip collapses or reappears.
        updateGeometry();
        emit emptyChanged();
    }
    update();
}

QList<TodayStrip::LegendItem> TodayStrip::legend() const
{
    QList<LegendItem> out;
    // At most legendItems (3) entries, taken from the front of m_totals, so the order of the
    // totals decides which projects are shown.
    for (qsizetype i = 0; i < std::min<qsizetype>(m_totals.size(), legendItems); ++i) {
        const ProjectTotal& t = m_totals[i];
        // A total whose project is gone counts as time without a project.
        const auto project = m_store.project(t.projectID);
        const std::optional<QUuid> known =
            project ? std::optional<QUuid>(project->id) : std::nullopt;
        // The colour still uses the raw projectID; colorFor also turns a missing project into
        // gray, so the dot and the name agree.
        out << LegendItem{t.id(), StackedBar::colorFor(m_store, t.projectID), m_store.name(known),
                          Fmt::short_(m_store.language(), t.seconds)};
    }
    return out;
}

QList<TodayStrip::LegendLayout> TodayStrip::legendLayout(double width) const
{
    const QList<LegendItem> items = legend();
    const QFontMetricsF fm(font());
    const qsizetype n = items.size();
    QList<double> names, times;
    // fixed collects everything that cannot shrink: the gaps between items, and for each item its
    // dot, the two dot spacings and its time.
    double fixed = n > 0 ? double(n - 1) * itemSpacing : 0;
    for (const LegendItem& item : items) {
        names << fm.horizontalAdvance(item.name);
        // Times are rounded up so their rects never cut the last glyph; times are never elided.
        times << std::ceil(fm.horizontalAdvance(item.time));
        fixed += dotSize + 2 * dotSpacing + times.last();
    }
    // The names give way first: when they do not all fit, each gets an equal share of the room
    // left, and what a short name does not need goes to the others.
    QList<double> room = names;
    double left = width - fixed;
    double sum = 0;
    for (double w : names)
        sum += w;
    // Example: names 40, 100 and 30 with 120 left. The first share is 40, so names 40 and 30 keep
    // their widths and 50 remains. Name 100 is still over its share of 50, so it gets 50. The
    // rooms are 40, 50 and 30.
    if (sum > left) {
        QList<int> open;
        for (int i = 0; i < n; ++i)
            open << i;
        // When the fixed parts alone are wider than the width, the names get zero room and elide
        // away entirely.
        double rest = std::max(0.0, left);
        while (!open.isEmpty()) {
            const double share = rest / double(open.size());
            QList<int> still;
            for (int i : open) {
                if (names[i] <= share) {
                    room[i] = names[i];
                    rest -= names[i];
                } else {
                    still << i;
                }
            }
            // When no name in a pass fits its share, the remainder is split evenly and the loop
            // stops. Every other pass removes at least one name.
            if (still.size() == open.size()) {
                for (int i : still)
                    room[i] = share;
                break;
            }
            open = still;
        }
    }
    QList<LegendLayout> out;
    // Every rect is one font line high and starts at y = 0; paintEvent translates them under the
    // bar.
    const double h = fm.height();
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        LegendLayout l;
        l.dot = QRectF(x, (h - dotSize) / 2, dotSize, dotSize);
        x += dotSize + dotSpacing;
        l.nameRect = QRectF(x, 0, room[i], h);
        // Room never exceeds a name's natural width, so a name that fits is shown whole.
        l.shownName = fm.elidedText(items[i].name, Qt::ElideRight, room[i]);
        x += room[i] + dotSpacing;
        l.timeRect = QRectF(x, 0, times[i], h);
        x += times[i] + itemSpacing;
        out << l;
    }
    return out;
}

QSize TodayStrip::sizeHint() const
{
    // An empty day asks for no space, so the layout can collapse the strip to nothing.
    if (isEmpty()) return QSize(0, 0);
    const int legendHeight = int(std::ceil(QFontMetricsF(font()).height()));
    // The height is the bar, the gap and one text line. The width of 100 plus padding is only a
    // preference, since the size policy is Expanding.
    return QSize(2 * padding + 100, barHeight + rowSpacing + legendHeight);
}

QSize TodayStrip::minimumSizeHint() const
{
    // A strip with totals can narrow down to its padding, with the legend eliding, but never below
    // its full height.
    return isEmpty() ? QSize(0, 0) : QSize(2 * padding, sizeHint().height());
}

void TodayStrip::resizeEvent(QResizeEvent*)
{
    // The bar sits at the top, inset by padding on each side. The width is clamped so a strip
    // narrower than 8 gives the bar zero width, not a negative one.
    m_bar->setGeometry(padding, 0, std::max(0, width() - 2 * padding), barHeight);
}

void TodayStrip::changeEvent(QEvent* e)
{
    // A new font changes the legend's line height, and with it the height in sizeHint.
    if (e->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(e);
}

void TodayStrip::paintEvent(QPaintEvent*)
{
    if (isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QList<LegendItem> items = legend();
    // The legend uses the same inner width as the bar and is shifted below it by barHeight +
    // rowSpacing.
    const QList<LegendLayout> layout = legendLayout(width() - 2 * padding);
    p.translate(padding, barHeight + rowSpacing);
    // items and layout both come from legend(), so their indexes match.
    for (qsizetype i = 0; i < items.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(items[i].color);
        p.drawEllipse(layout[i].dot);
        p.setPen(Theme::color(Role::NotchInk, this, 0.7));
        p.drawText(layout[i].nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   layout[i].shownName);
        p.setPen(Theme::color(Role::NotchInk, this, 0.4));
        p.drawText(layout[i].timeRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   items[i].time);
    }
}
