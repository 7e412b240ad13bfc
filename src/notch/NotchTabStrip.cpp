/*
 * Lays out, paints and handles input for a row of text tab buttons. setTabs and resizes rebuild
 * the per-index frames in m_layout and record each id's frame in m_frames. drawnFrame adds the
 * leading offset, plus the drag shift for the dragged tab, and both painting and hit-testing go
 * through it. A left press becomes a click (selected) on release, or a drag once it travels
 * minimumDrag sideways; each drag step asks NotchTabs::reorder for a new order and emits
 * reordered.
 */
#include "notch/NotchTabStrip.h"

#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "notch/NotchTabs.h"
#include "platform/Language.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

NotchTabStrip::NotchTabStrip(QWidget* parent)
    : QWidget(parent)
{
    setFont(Theme::font(11, QFont::DemiBold));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Font height plus 6 points of padding; sizeHint reports the same height.
    setFixedHeight(int(std::ceil(textHeight())) + 6);
}

double NotchTabStrip::textHeight() const
{
    return fontMetrics().height();
}

void NotchTabStrip::setTabs(const QStringList& ids, const QStringList& titles,
                            const std::optional<QString>& current)
{
    // Identical input returns early, so repeated calls with the same tabs cause no relayout or
    // repaint.
    if (ids == m_ids && titles == m_titles && current == m_current) return;
    m_ids = ids;
    m_titles = titles;
    m_current = current;
    relayout();
    update();
}

void NotchTabStrip::relayout()
{
    m_layout.clear();
    double x = 0;
    const double h = height();
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        // A missing title (fewer titles than ids) measures as an empty string, giving a 1-point
        // frame.
        const double w = fontMetrics().horizontalAdvance(m_titles.value(i)) + 1;
        const QRectF frame(x, 0, w, h);
        m_layout.append(frame);
        // Frames are recorded as they are laid out; entries are never removed.
        if (m_frames.value(m_ids[i]) != frame) m_frames.insert(m_ids[i], frame);
        // E.g. titles 40 and 30 wide give frames at x 0 (width 41) and x 53 (width 31).
        x += w + spacing;
    }
}

void NotchTabStrip::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout();
}

QSize NotchTabStrip::sizeHint() const
{
    double w = leading;
    for (const QString& t : m_titles)
        w += fontMetrics().horizontalAdvance(t) + 1 + spacing;
    return QSize(int(std::ceil(w)), int(std::ceil(textHeight())) + 6);
}

double NotchTabStrip::textOpacity(const QString& id) const
{
    // Order matters: a dragged or current tab keeps 0.85 even while hovered.
    if (m_dragging == id) return 0.85;
    if (m_current == id) return 0.85;
    if (m_hovered == id) return 0.6;
    return 0.35;
}

QRectF NotchTabStrip::drawnFrame(int index) const
{
    QRectF frame = m_layout.value(index);
    if (index >= 0 && index < m_ids.size() && m_dragging == m_ids[index]) {
        const double left = m_frames.value(m_ids[index]).left();
        // The shift is pointer minus grab minus recorded left, so the button follows the pointer
        // from where it was grabbed; e.g. left 53, grab 10 and pointer 80 shift it by 17.
        frame.translate(m_dragX - m_dragGrab - left, 0);
    }
    return frame.translated(leading, 0);
}

int NotchTabStrip::indexAt(const QPointF& p) const
{
    for (qsizetype i = 0; i < m_layout.size(); ++i) {
        // The label's rectangle takes clicks, the capsule's overhang included.
        if (drawnFrame(int(i)).adjusted(-6, 0, 6, 0).contains(p)) return int(i);
    }
    return -1;
}

void NotchTabStrip::dragTab(const QString& id, double startX, double currentX)
{
    // Only the first step fixes the dragged id and the grab offset, the press's distance from that
    // tab's recorded left edge; later steps keep both.
    if (!m_dragging) {
        m_dragging = id;
        const auto frame = m_frames.constFind(id);
        m_dragGrab = startX - (frame != m_frames.constEnd() ? frame->left() : 0.0);
        update();
    }
    if (currentX == m_dragX) return;
    m_dragX = currentX;
    update();
    const auto frame = m_frames.constFind(id);
    if (frame == m_frames.constEnd()) return;
    // The centre of where the button is drawn, not the pointer itself, is compared with the other
    // tabs' recorded centres.
    const double centre = m_dragX - m_dragGrab + frame->width() * 0.5;
    const std::optional<QStringList> next = NotchTabs::reorder(m_ids, id, centre, m_frames);
    // m_ids is left as it is; only the signal carries the new order.
    if (next) emit reordered(*next);
}

void NotchTabStrip::endDrag()
{
    if (!m_dragging) return;
    m_dragging.reset();
    update();
}

void NotchTabStrip::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressIndex = indexAt(e->position());
    // The id is kept so that the release can check that the index still holds the same tab.
    m_pressId = m_pressIndex >= 0 ? m_ids[m_pressIndex] : QString();
    m_pressX = e->position().x() - leading;
    m_dragged = false;
}

void NotchTabStrip::mouseMoveEvent(QMouseEvent* e)
{
    const double x = e->position().x() - leading;
    if (m_pressIndex >= 0 && (e->buttons() & Qt::LeftButton)) {
        // Past minimumDrag, the press stays a drag until release, even if the pointer comes back.
        if (!m_dragged && std::abs(x - m_pressX) >= minimumDrag) m_dragged = true;
        // The button keeps its id while its place changes under the drag.
        if (m_dragged) dragTab(m_pressId, m_pressX, x);
        return;
    }
    const int i = indexAt(e->position());
    const std::optional<QString> hovered =
        i >= 0 ? std::optional<QString>(m_ids[i]) : std::optional<QString>();
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void NotchTabStrip::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const int pressed = m_pressIndex;
    m_pressIndex = -1;
    if (m_dragged) {
        m_dragged = false;
        endDrag();
        return;
    }
    // A click counts only when the button is released over the pressed index and that index still
    // holds the pressed id, so a list that changed mid-press selects nothing.
    if (pressed >= 0 && indexAt(e->position()) == pressed && m_ids.value(pressed) == m_pressId)
        emit selected(m_pressId);
}

void NotchTabStrip::leaveEvent(QEvent* e)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
    QWidget::leaveEvent(e);
}

bool NotchTabStrip::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (indexAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), L("Перетащите, чтобы поменять порядок"), this);
        else
            QToolTip::hideText();
        // The event is consumed either way, so the base class adds no tooltip of its own.
        return true;
    }
    return QWidget::event(e);
}

void NotchTabStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    int draggedIndex = -1;
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        if (m_dragging == m_ids[i]) {
            draggedIndex = int(i); // drawn last, above its neighbours
            continue;
        }
        p.setPen(Theme::color(Role::NotchInk, this, textOpacity(m_ids[i])));
        p.drawText(drawnFrame(int(i)), Qt::AlignCenter | Qt::TextSingleLine, m_titles.value(i));
    }
    if (draggedIndex < 0) return;
    const QRectF frame = drawnFrame(draggedIndex);
    p.save();
    // Scaling about the frame's centre enlarges the lifted button by 6% in place rather than
    // toward the origin.
    p.translate(frame.center());
    p.scale(1.06, 1.06);
    p.translate(-frame.center());
    // The capsule reaches 6 points past the label on each side, the same overhang indexAt accepts
    // for clicks.
    p.fillPath(capsulePath(frame.adjusted(-6, 0, 6, 0)), Theme::color(Role::NotchInk, this, 0.14));
    p.setPen(Theme::color(Role::NotchInk, this, textOpacity(m_ids[draggedIndex])));
    p.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, m_titles.value(draggedIndex));
    p.restore();
}
