/*
 * Lays out one capsule segment per item from left to right and keeps the selection as a QVariant
 * that is matched against the item values. When the selection changes, the highlight is
 * interpolated from the rectangle it was last drawn at towards the new segment. The progress comes
 * from the SpringAnimation's progress signal. segmentRects() is recomputed from the font and size
 * on every call, and painting, hit testing and tooltips all derive from it.
 */
#include "kit/TavrineSegments.h"

#include "kit/AppIcon.h"
#include "kit/Motion.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TavrineSegments::TavrineSegments(const QList<Item>& items, Size size, QWidget* parent)
    : QWidget(parent)
    , m_items(items)
    , m_size(size)
    , m_anim(new SpringAnimation(0.22, 0.85, this))
{
    setFont(Theme::font(titleFontSize(size), QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_progress takes the animation's value as given; highlightRect() interpolates linearly with
    // it.
    connect(m_anim, &SpringAnimation::progress, this, [this](double t) {
        m_progress = t;
        update();
    });
    connect(m_anim, &SpringAnimation::finished, this, [this] {
        // Finishing snaps the progress to the end and drops the start rectangle, so the highlight
        // then sits exactly on its segment.
        m_progress = 1;
        m_from.reset();
        update();
    });
}

double TavrineSegments::segmentWidth(const Item& item) const
{
    // An icon segment has a fixed width whatever its title.
    if (item.icon) return iconFrame;
    const QFontMetricsF fm(font());
    // Example: in compact size a title 40.3 px wide becomes ceil 41 plus 2 × 11, a segment 63
    // wide.
    return std::ceil(fm.horizontalAdvance(item.title.value_or(QString()))) +
           2 * titleMargin(m_size);
}

QList<QRectF> TavrineSegments::segmentRects() const
{
    QList<QRectF> out;
    // Example: compact segments 63 and 30 wide lie at x = 2 and x = 2 + 63 + 2 = 67; sizeHint() is
    // then ceil(97 + 2) = 99 by 24 + 4 = 28.
    double x = padding(m_size);
    for (const Item& item : m_items) {
        const double w = segmentWidth(item);
        out << QRectF(x, padding(m_size), w, segmentHeight(m_size));
        x += w + spacing;
    }
    return out;
}

QSize TavrineSegments::sizeHint() const
{
    const QList<QRectF> rects = segmentRects();
    const double pad = padding(m_size);
    // With no items the control is only its padding, 4×4 or 6×6.
    if (rects.isEmpty()) return QSize(int(2 * pad), int(2 * pad));
    return QSize(int(std::ceil(rects.last().right() + pad)),
                 int(std::ceil(segmentHeight(m_size) + 2 * pad)));
}

int TavrineSegments::selectedIndex() const
{
    for (int i = 0; i < m_items.size(); ++i) {
        // An invalid selection matches nothing, even an item whose value is invalid; with
        // duplicate values the first match wins.
        if (m_selection.isValid() && m_items[i].value == m_selection) return i;
    }
    return -1;
}

std::optional<QRectF> TavrineSegments::highlightRect() const
{
    const int i = selectedIndex();
    if (i < 0) return std::nullopt;
    const QRectF to = segmentRects().at(i);
    // Without a start rectangle, or once the progress reaches 1, the highlight is exactly the
    // target segment.
    if (!m_from || m_progress >= 1) return to;
    const double t = m_progress;
    const QRectF& f = *m_from;
    // Example: at progress 0.5, going from x 2 w 63 to x 67 w 30 gives x 34.5 w 46.5.
    return QRectF(f.x() + (to.x() - f.x()) * t, f.y() + (to.y() - f.y()) * t,
                  f.width() + (to.width() - f.width()) * t,
                  f.height() + (to.height() - f.height()) * t);
}

QString TavrineSegments::helpText(const Item& item)
{
    if (item.help) return *item.help;
    return item.title.value_or(QString());
}

QColor TavrineSegments::foreground(int index) const
{
    return index == selectedIndex() ? Theme::color(Role::OnAccent, this)
                                    : Theme::color(Role::Primary, this, 0.8);
}

void TavrineSegments::setSelection(const QVariant& value)
{
    // Re-setting the same valid value does nothing and emits nothing; an invalid value is
    // processed and announced each time.
    if (value == m_selection && m_selection.isValid()) return;
    // Taken before the selection changes, so a new slide starts from where the highlight is drawn
    // now, even in the middle of a slide.
    const std::optional<QRectF> old = highlightRect();
    m_selection = value;
    // The highlight slides only from a visible highlight to a matched item; appearing or vanishing
    // is immediate.
    if (old && selectedIndex() >= 0) {
        m_from = old;
        m_progress = 0;
        m_anim->start();
    } else {
        m_from.reset();
        m_progress = 1;
    }
    update();
    emit selectionChanged(value);
}

void TavrineSegments::click(int index)
{
    // Also absorbs the −1 that segmentAt() returns for the gaps and the padding.
    if (index < 0 || index >= m_items.size()) return;
    const QVariant value = m_items[index].value;
    setSelection(value);
    // Emitted after setSelection(), so listeners of picked already see the new selection, and it
    // is emitted even when nothing changed.
    emit picked(value);
}

int TavrineSegments::segmentAt(const QPointF& p) const
{
    const QList<QRectF> rects = segmentRects();
    for (int i = 0; i < rects.size(); ++i) {
        // The first segment whose capsule shape contains the point; the spacing gaps hit none.
        if (capsuleContains(rects[i], p)) return i;
    }
    return -1;
}

void TavrineSegments::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) click(segmentAt(e->position()));
}

bool TavrineSegments::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int i = segmentAt(QPointF(he->pos()));
        // A point outside the segments, or a segment with neither help nor title, hides any
        // tooltip; the event is consumed either way.
        const QString tip = i >= 0 ? helpText(m_items[i]) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), tip, this, segmentRects().at(i).toRect());
        return true;
    }
    return QWidget::event(e);
}

void TavrineSegments::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is sized from sizeHint() rather than rect(), so extra room given to the widget
    // stays unpainted.
    const QRectF track(QPointF(0, 0), QSizeF(sizeHint()));
    p.fillPath(capsulePath(track), Theme::color(Role::Primary, this, 0.07));
    // The highlight is painted before the labels so they are drawn on top of it.
    if (const auto hl = highlightRect())
        p.fillPath(capsulePath(*hl), Theme::color(Role::Accent, this));
    const QList<QRectF> rects = segmentRects();
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const QColor fg = foreground(i);
        if (item.icon) {
            const AppIcon::Image& img = AppIcon::image(*item.icon, iconSize);
            QRectF target(0, 0, img.side(), img.side());
            target.moveCenter(rects[i].center());
            // Icons are painted in the same foreground colour as titles would be.
            img.paint(p, target, fg);
        } else {
            p.setPen(fg);
            p.drawText(rects[i], Qt::AlignCenter | Qt::TextSingleLine,
                       item.title.value_or(QString()));
        }
    }
}
