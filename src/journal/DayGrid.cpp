/*
 * Draws one calendar day and turns mouse gestures on it into entry edits. DayGridCanvas only
 * forwards its painting and mouse events to DayGrid, which holds all the state. The blocks come
 * fresh from CalendarMath::place over the store's entries on each paint and each hit test, with an
 * ongoing drag laid over them. A press is only recorded at first. Moves past a travel threshold
 * turn it into a drag of a block or a drawn new span. The release then either commits the drag
 * with an undo offer, proposes the drawn entry, or opens the editor for a plain click. Two timers
 * drive the rest: one renews the present moment, and one delays the hover card.
 */
#include "journal/DayGrid.h"

#include "model/Extra.h"

#include "journal/core/CalendarDays.h"
#include "model/Cal.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>

namespace {

using DayGridMath::labelWidth;
using DayGridMath::padding;

// Every 30 s m_now is renewed and the canvas repainted, so the red present-time line creeps down
// without any store change.
constexpr int kClockPeriodMs = 30000;
// The pointer must rest 350 ms on a block before its hover card appears; leaving earlier stops the
// timer, so the card never shows.
constexpr int kHoverDelayMs = 350;

// Handlers receive canvas points, but frames and minutes are computed in grid space, whose zero is
// the day's start line below the top padding. If padding is 12, canvas y 66 becomes grid y 54, one
// default hour height down.
QPointF toGrid(const QPointF& canvasPoint)
{
    return canvasPoint - QPointF(0, padding);
}

// Whether the rates extra is on decides what the hover card's content includes.
bool ratesOn(const Defaults& defaults)
{
    return Extra(Extra::rates).isOn(defaults);
}

} // namespace

// Mouse tracking is needed so that moves without a button reach DayGrid::moveTo, which drives the
// hover card and the edge cursor.
DayGridCanvas::DayGridCanvas(DayGrid& grid)
    : m_grid(grid)
{
    setObjectName(QStringLiteral("calendarGrid"));
    setMouseTracking(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void DayGridCanvas::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    m_grid.paintCanvas(p, e->rect());
}

void DayGridCanvas::mousePressEvent(QMouseEvent* e)
{
    // Only the left button starts a gesture; right presses are left to the context menu.
    if (e->button() == Qt::LeftButton) m_grid.press(e->position());
}

void DayGridCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // Every move is forwarded with the left button's state, and moveTo decides between continuing
    // a gesture and tracking the hover.
    m_grid.moveTo(e->position(), e->buttons() & Qt::LeftButton);
}

void DayGridCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) m_grid.release(e->position());
}

void DayGridCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) m_grid.doubleClick(e->position());
}

void DayGridCanvas::leaveEvent(QEvent*)
{
    // Leaving the canvas drops the edge cursor and hides the card of the block it was over.
    m_grid.pointerLeft();
}

void DayGridCanvas::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu is built anew for the point on each request; over empty time or the hour labels
    // there are no items and no menu pops up.
    const QList<MenuAction> items = m_grid.menuAt(e->pos());
    if (items.isEmpty()) return;
    auto* menu = new QMenu(this);
    // Each menu deletes itself when closed, so repeated right clicks do not pile up menus under
    // the canvas.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    EntryMenu::fill(menu, items);
    menu->popup(e->globalPos());
}

// m_now is read once here and then renewed by the clock, by store changes, on show and when the
// day changes.
DayGrid::DayGrid(Store& store, Defaults& defaults, QWidget* parent)
    : QScrollArea(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_canvas(new DayGridCanvas(*this))
    , m_now(store.now())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resizable, so the canvas width follows the viewport, while resizeCanvas fixes its height;
    // horizontal scrolling is therefore never needed.
    setWidgetResizable(true);
    setWidget(m_canvas);
    // The first day shown is the one holding the present moment, in the Cal::ru calendar.
    m_day = CalendarDays::day(Cal::ru(), m_now);
    resizeCanvas();

    m_clock.setInterval(kClockPeriodMs);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_now = m_store.now();
        m_canvas->update();
    });
    m_clock.start();
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverDelayMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        // The pending id, set by the last setHover, becomes the hovered one only when the delay
        // runs out.
        m_hovered = m_pendingHover;
        m_canvas->update();
    });
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        // Only changes to entries, projects or the locked boundary can move, recolour or lock
        // blocks; other store changes are ignored.
        if (f & (Store::Field::entries | Store::Field::projects | Store::Field::lockedBefore))
            storeChanged();
    });
}

DayGrid::~DayGrid() = default;

void DayGrid::storeChanged()
{
    m_now = m_store.now();
    // A block that vanished takes its resize cursor with it.
    if (m_cursor.pushed()) {
        bool placed = false;
        // The loop runs on without breaking; once an owner is found, placed stays true.
        for (const CalendarPlacement& p : placements())
            placed = placed || p.id() == m_cursor.owner();
        if (!placed) m_cursor.release();
    }
    m_canvas->update();
}

void DayGrid::setDay(const Interval& day)
{
    // Setting the same day again keeps the scroll position and any gesture.
    if (day == m_day) return;
    // A drag or drawn span is measured against m_day, so it is dropped before the day changes
    // rather than applied to the new one.
    cancelGesture();
    m_cursor.release();
    m_pointerBlock.reset();
    m_day = day;
    m_now = m_store.now();
    resizeCanvas();
    scrollToStart();
}

void DayGrid::setHourHeight(double hourHeight)
{
    // The exact comparison keeps a repeated zoom from resetting the scroll.
    if (hourHeight == m_hourHeight) return;
    cancelGesture();
    m_hourHeight = hourHeight;
    resizeCanvas();
    scrollToStart();
}

void DayGrid::setHovered(std::optional<QUuid> id)
{
    // Set at once, bypassing the hover delay, for a card shown without the pointer.
    m_hovered = id;
    m_canvas->update();
}

void DayGrid::resizeCanvas()
{
    // The height is the day's span plus the padding above and below, rounded up. If
    // DayGridMath::height gives 1296 (24 hours at 54) and padding is 12, the canvas is 1320 high.
    m_canvas->setFixedHeight(
        int(std::ceil(DayGridMath::height(m_day, m_hourHeight) + 2 * padding)));
    m_canvas->update();
}

double DayGrid::areaWidth() const
{
    return DayGridMath::areaWidth(m_canvas->width());
}

QList<CalendarPlacement> DayGrid::placements() const
{
    // The store is placed anew on each call. Only the dragged entry is then replaced by its
    // dragged times, and its column stays where the unmoved layout put it.
    QList<CalendarPlacement> out = CalendarMath::place(m_store.entries(), m_day, m_now);
    if (!m_drag) return out;
    for (CalendarPlacement& p : out) {
        if (p.id() != m_drag->id) continue;
        const Entry moved = CalendarMath::apply(*m_drag, p.entry, m_day);
        p.start = moved.start;
        // An entry with no end keeps the placement's end.
        p.end = moved.end.value_or(p.end);
        p.entry = moved;
        break;
    }
    return out;
}

QRectF DayGrid::blockFrame(const CalendarPlacement& placement) const
{
    return DayGridMath::blockFrame(placement, m_day, m_hourHeight, areaWidth());
}

Entry DayGrid::blockEntry(const CalendarPlacement& placement) const
{
    // During a drag the placement carries the preview times, while the store keeps the stored
    // ones; commit needs the latter to apply the drag to.
    return m_store.entry(placement.id()).value_or(placement.entry);
}

bool DayGrid::draggable(const Entry& entry) const
{
    // A block is draggable only if CalendarMath allows it on this day and the store does not treat
    // the entry as closed.
    return CalendarMath::canDrag(entry, m_day) && !m_store.isClosed(entry);
}

bool DayGrid::cardShown() const
{
    // The card is hidden while a gesture runs, and whenever the hovered id no longer has a block
    // on the day.
    if (m_drag || m_creating || !m_hovered) return false;
    for (const CalendarPlacement& p : placements())
        if (p.id() == *m_hovered) return true;
    return false;
}

bool DayGrid::pillShown() const
{
    if (!m_drag) return false;
    for (const CalendarPlacement& p : placements())
        if (p.id() == m_drag->id) return true;
    return false;
}

std::optional<CalendarPlacement> DayGrid::blockAt(const QPointF& g,
                                                  const QList<CalendarPlacement>& placements) const
{
    // The dragged block lies above the others; among the rest, later ones above earlier ones.
    if (m_drag)
        for (const CalendarPlacement& p : placements)
            if (p.id() == m_drag->id && blockFrame(p).contains(g)) return p;
    // Scanning from the end makes the block drawn last win where blocks overlap.
    for (auto it = placements.crbegin(); it != placements.crend(); ++it)
        if (blockFrame(*it).contains(g)) return *it;
    return std::nullopt;
}

void DayGrid::press(const QPointF& at)
{
    const QPointF g = toGrid(at);
    // Any earlier unfinished press is forgotten.
    m_press.reset();
    if (const auto hit = blockAt(g, placements())) {
        // The id, the frame and draggability are frozen at the press, so the grab zone is judged
        // against the frame the user saw.
        m_press = Press{g, hit->id(), blockFrame(*hit), draggable(blockEntry(*hit))};
    } else if (g.x() >= labelWidth) {
        m_press = Press{g, std::nullopt, {}, false};
    }
}

void DayGrid::moveTo(const QPointF& at, bool buttonDown)
{
    const QPointF g = toGrid(at);
    if (buttonDown && m_press) {
        // Travel is the straight distance from the press point, e.g. 3 right and 4 down give 5.
        const double travel = std::hypot(g.x() - m_press->at.x(), g.y() - m_press->at.y());
        if (m_press->block) {
            // A block that cannot be dragged ignores button moves; its release may still open the
            // editor.
            if (!m_press->draggable) return;
            // Under blockTravel the press may still be a click; once a drag has started, small
            // travel keeps it going.
            if (!m_drag && travel < DayGridMath::blockTravel) return;
            // The kind is picked once, from where in the frame the press landed, and then kept for
            // the rest of the drag.
            const CalendarDrag::Kind kind =
                m_drag ? m_drag->kind
                       : DayGridMath::grab(m_press->at.y() - m_press->frame.top(),
                                           m_press->frame.height());
            m_drag =
                CalendarDrag{*m_press->block, kind,
                             DayGridMath::offsetMinutes(g.y() - m_press->at.y(), m_hourHeight)};
            m_canvas->update();
        } else {
            if (!m_creating && travel < DayGridMath::createTravel) return;
            // The drawn span runs from the press's minutes to the pointer's, in either order;
            // painting and drawnSpan sort them out.
            m_creating =
                DayGridMath::Creating{DayGridMath::minutesAt(m_press->at.y(), m_hourHeight, m_day),
                                      DayGridMath::minutesAt(g.y(), m_hourHeight, m_day)};
            m_canvas->update();
        }
        return;
    }
    // A button move with no recorded press, such as one started over the labels, is ignored.
    if (buttonDown) return;
    // Hover and the resize cursor follow the block under the pointer.
    const QList<CalendarPlacement> all = placements();
    const auto hit = blockAt(g, all);
    const std::optional<QUuid> id = hit ? std::optional<QUuid>(hit->id()) : std::nullopt;
    // On crossing into another block, or off all blocks, the old block's cursor and card go first,
    // then the new one's card is scheduled.
    if (id != m_pointerBlock) {
        if (m_pointerBlock) {
            m_cursor.release();
            setHover(std::nullopt, *m_pointerBlock);
        }
        m_pointerBlock = id;
        if (id) setHover(id, *id);
    }
    if (hit) {
        const QRectF frame = blockFrame(*hit);
        // The edge cursor gets the pointer's offset inside the frame, so it can tell an edge from
        // the body.
        m_cursor.moved(hit->id(), g.y() - frame.top(), frame.height(), draggable(blockEntry(*hit)));
    }
}

void DayGrid::release(const QPointF& at)
{
    const QPointF g = toGrid(at);
    // The press is copied before clearing, so it is gone whatever branch follows.
    const std::optional<Press> press = m_press;
    m_press.reset();
    if (m_drag) {
        // The placements are taken without the drag preview, to find the entry's unmoved block;
        // commit then gets the store's version.
        const QList<CalendarPlacement> all = CalendarMath::place(m_store.entries(), m_day, m_now);
        for (const CalendarPlacement& p : all)
            if (p.id() == m_drag->id) return commit(blockEntry(p));
        // The dragged entry vanished from the day meanwhile, so the drag is dropped without
        // storing anything.
        m_drag.reset();
        m_canvas->update();
        return;
    }
    if (m_creating) return finishCreating();
    if (!press || !press->block) return;
    const double travel = std::hypot(g.x() - press->at.x(), g.y() - press->at.y());
    // A release this far from the press, on a block that could not be dragged, counts as neither a
    // click nor a drag.
    if (travel >= DayGridMath::blockTravel) return;
    // The editor opens only if the block is still on the day.
    for (const CalendarPlacement& p : placements())
        if (p.id() == *press->block) {
            emit editRequested(blockEntry(p), false);
            return;
        }
}

void DayGrid::doubleClick(const QPointF& at)
{
    const QPointF g = toGrid(at);
    if (g.x() < labelWidth) return;
    if (blockAt(g, placements())) {
        // The second click on a block counts as another press.
        press(at);
        return;
    }
    m_press.reset();
    // On empty time the span proposed by DayGridMath for the clicked minute is finished at once,
    // with no drag.
    m_creating =
        DayGridMath::doubleClick(DayGridMath::minutesAt(g.y(), m_hourHeight, m_day), m_day);
    finishCreating();
}

void DayGrid::pointerLeft()
{
    m_cursor.release();
    if (m_pointerBlock) {
        const QUuid left = *m_pointerBlock;
        m_pointerBlock.reset();
        setHover(std::nullopt, left);
    }
}

QList<MenuAction> DayGrid::menuAt(const QPointF& at)
{
    const auto hit = blockAt(toGrid(at), placements());
    if (!hit) return {};
    const Entry entry = blockEntry(*hit);
    EntryMenu::Sheets sheets;
    // Each action captures a copy of the entry as it was when the menu opened.
    sheets.edit = [this, entry] { emit editRequested(entry, false); };
    sheets.editNote = [this, entry] { emit editRequested(entry, true); };
    sheets.split = [this, entry] { emit splitRequested(entry); };
    return EntryMenu::items(entry, m_store, sheets);
}

void DayGrid::commit(const Entry& entry)
{
    if (!m_drag) return;
    // The drag is copied and cleared before the store is touched, so the preview goes away even if
    // the store refuses or nothing moved.
    const CalendarDrag drag = *m_drag;
    m_drag.reset();
    m_canvas->update();
    const Entry moved = CalendarMath::apply(drag, entry, m_day);
    // An unchanged entry writes nothing and offers no undo.
    if (moved == entry) return;
    m_store.upsert(moved);
    // The store refuses times in a closed month; then nothing changed and there is nothing
    // to undo.
    const std::optional<Entry> stored = m_store.entry(moved.id);
    // The entry is read back from the store and compared on start and end to see whether the store
    // took the new times.
    if (!stored || stored->start != moved.start || stored->end != moved.end) return;
    const Entry before = entry;
    // The undo puts back the entry as it was before the drag.
    m_store.offerUndo(L("Время записи изменено"),
                      m_store.weakly([before](Store& s) { s.upsert(before); }));
}

void DayGrid::finishCreating()
{
    if (!m_creating) return;
    // drawnSpan may find no span in the gesture; the outline is cleared either way, and the editor
    // opens only for a span.
    const std::optional<Interval> span = DayGridMath::drawnSpan(*m_creating, m_day);
    m_creating.reset();
    m_canvas->update();
    // The proposal takes the store's draft project, and isNew is not signalled here; the page
    // works that out.
    if (span) emit editRequested(DayGridMath::proposal(*span, m_store.draftProjectID()), false);
}

void DayGrid::setHover(std::optional<QUuid> id, const QUuid& leaving)
{
    // Any pending card is cancelled first, so a quick pass over several blocks shows only the last
    // one's card.
    m_hoverTimer.stop();
    if (!id) {
        // Hiding clears the card only if it belongs to the block being left, so a card set by
        // setHovered for another entry stays.
        if (m_hovered == leaving) {
            m_hovered.reset();
            m_canvas->update();
        }
        return;
    }
    m_pendingHover = id;
    m_hoverTimer.start();
}

void DayGrid::cancelGesture()
{
    m_press.reset();
    if (m_drag || m_creating) {
        m_drag.reset();
        m_creating.reset();
        m_canvas->update();
    }
}

int DayGrid::scrollTargetValue() const
{
    const DayGridMath::ScrollTarget target =
        DayGridMath::scrollTarget(m_store.entries(), m_day, m_store.now(), Cal::ru());
    // The target's seconds are turned into a canvas offset. For 08:00 (28800 s) at 54 per hour
    // with padding 12, it is 12 + 8 × 54 = 444.
    return int(std::lround(padding + target.seconds / 3600.0 * m_hourHeight));
}

void DayGrid::scrollToStart()
{
    m_scrollPending = true;
    // Queued so that it runs after pending layout, when the canvas height and scroll range may
    // already be set.
    QMetaObject::invokeMethod(this, &DayGrid::applyScroll, Qt::QueuedConnection);
}

void DayGrid::applyScroll()
{
    // Only a scroll still owed is applied; resizes without one leave the user's position alone.
    if (!m_scrollPending) return;
    const int value = scrollTargetValue();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(value);
    // Until the canvas has its height the range may be short; the next resize tries again.
    if (bar->value() == value || (isVisible() && bar->maximum() > 0)) m_scrollPending = false;
}

void DayGrid::showEvent(QShowEvent* e)
{
    QScrollArea::showEvent(e);
    m_now = m_store.now();
    // Only the first show scrolls; later shows keep the position.
    if (!m_shownOnce) {
        m_shownOnce = true;
        scrollToStart();
    }
}

void DayGrid::hideEvent(QHideEvent* e)
{
    // A gesture the toolkit will never finish is dropped, storing nothing.
    cancelGesture();
    // Dropping the cursor, the hover delay and the remembered pointer block keeps a stale card or
    // cursor from showing when the grid is shown again.
    m_cursor.release();
    m_hoverTimer.stop();
    m_pointerBlock.reset();
    QScrollArea::hideEvent(e);
}

void DayGrid::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // Each resize retries a pending scroll, as the range may now be long enough.
    if (m_scrollPending) applyScroll();
}

void DayGrid::paintCanvas(QPainter& p, const QRect& exposed)
{
    const Scheme scheme = Theme::schemeOf(this);
    const double width = m_canvas->width();
    const double area = areaWidth();
    // Everything below is drawn in grid space, matching blockFrame and the handlers.
    p.translate(0, padding);
    // The exposed area in grid space is widened 140 up and 24 down; blocks whose frames miss it
    // are not painted.
    const QRectF visible = QRectF(exposed).translated(0, -padding).adjusted(0, -140, 0, 24);

    // Hour lines and labels.
    const QColor line = Theme::color(Role::Primary, scheme, 0.08);
    const QColor secondary = Theme::color(Role::Secondary, scheme);
    p.setFont(Theme::font(10));
    const QList<DayGridMath::HourMark> marks = DayGridMath::hourMarks(m_day, Cal::ru());
    for (const DayGridMath::HourMark& mark : marks) {
        // An hour mark at 7200 s with hourHeight 54 lies at y 108.
        const double y = mark.seconds / 3600.0 * m_hourHeight;
        p.fillRect(QRectF(labelWidth, y, width - labelWidth, 1), line);
        p.setPen(secondary);
        // The label fills the label column less 8 at the right, and its 14-high box starts 7 above
        // the line.
        p.drawText(QRectF(0, y - 7, labelWidth - 8, 14), Qt::AlignRight | Qt::AlignTop,
                   QString::asprintf("%02d:00", mark.hour));
    }
    // A closing line marks the day's end below the last hour.
    p.fillRect(QRectF(labelWidth, DayGridMath::height(m_day, m_hourHeight), width - labelWidth, 1),
               line);

    // Blocks, the dragged one last so it lies above the others.
    const QList<CalendarPlacement> all = placements();
    const CalendarPlacement* dragged = nullptr;
    const CalendarPlacement* hovered = nullptr;
    // The dragged block is held back so it is painted after the rest, above them; the hovered one
    // is remembered for the card, even if off screen.
    for (const CalendarPlacement& pl : all) {
        if (m_drag && pl.id() == m_drag->id) {
            dragged = &pl;
            continue;
        }
        if (m_hovered && pl.id() == *m_hovered) hovered = &pl;
        const QRectF frame = blockFrame(pl);
        if (!frame.intersects(visible)) continue;
        // The pointers into all stay valid because the list lives until the end of this function.
        EntryBlock::paint(p, frame, pl, m_hovered && pl.id() == *m_hovered, m_store, scheme);
    }
    if (dragged) EntryBlock::paint(p, blockFrame(*dragged), *dragged, true, m_store, scheme);

    // The outline of an entry being drawn.
    if (m_creating) {
        const double low = std::min(m_creating->from, m_creating->to);
        const double high = std::max(m_creating->from, m_creating->to);
        // From minute 540 to 600 at 54 per hour the outline is 54 high; a span of zero minutes
        // still shows 2.
        const double h = std::max(2.0, (high - low) / 60.0 * m_hourHeight);
        const QRectF ghost(labelWidth, low / 60.0 * m_hourHeight, area, h);
        const QColor accent = Theme::color(Role::Accent, scheme);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent;
        fill.setAlphaF(0.22f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(ghost, 6, 6);
        QColor edge = accent;
        edge.setAlphaF(0.7f);
        QPen pen(edge, 1);
        pen.setDashPattern({4, 3});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ghost.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
        // The times are drawn only in outlines at least 22 high, where a line of text fits.
        if (h >= 22) {
            p.setFont(Theme::font(10));
            p.setPen(Theme::color(Role::Primary, scheme));
            p.drawText(
                ghost.adjusted(5, 5, -5, -5), Qt::AlignLeft | Qt::AlignTop,
                timeRange(m_store.language(), m_day.start + low * 60.0, m_day.start + high * 60.0));
        }
        p.restore();
    }

    // The present moment on the day that holds it.
    if (m_now >= m_day.start && m_now <= m_day.end) {
        const double y = DayGridMath::y(m_now, m_day, m_hourHeight);
        const QColor red = Theme::system(SystemColor::Red);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(labelWidth - 2, y - 0.75, area + 4, 1.5), red);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QPointF(labelWidth - 2, y), 3.5, 3.5);
        p.restore();
    }

    // The hover card, or the pill with the dragged times.
    if (!m_drag && !m_creating && hovered) {
        const HoverCard::Content card =
            HoverCard::content(hovered->entry, m_now, m_store, ratesOn(m_defaults));
        HoverCard::paint(p, DayGridMath::hoverCardOrigin(blockFrame(*hovered), m_day, m_hourHeight),
                         card, scheme);
    }
    if (dragged) {
        const QRectF frame = blockFrame(*dragged);
        const QString text = timeRange(m_store.language(), dragged->start, dragged->end);
        const QFont font = Theme::font(10, QFont::Medium);
        const QPointF origin = DayGridMath::pillOrigin(frame);
        // The pill is as wide as the text plus 8 on each side, and 20 high.
        const QRectF pill(origin, QSizeF(QFontMetricsF(font).horizontalAdvance(text) + 16, 20));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::color(Role::Primary, scheme, 0.1), 1));
        p.setBrush(scheme == Scheme::Dark ? QColor(44, 44, 46, 245) : QColor(246, 246, 246, 245));
        p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
        p.setFont(font);
        p.setPen(Theme::color(Role::Primary, scheme));
        p.drawText(pill, Qt::AlignCenter, text);
        p.restore();
    }
}
