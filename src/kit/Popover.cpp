/*
 * Builds a frameless, see-through pop-up frame that holds one content widget under an arrow strip,
 * places it below a point of a source widget and paints it as a rounded bubble with an upward
 * arrow. showAt() sizes the frame, keeps it inside the source screen's width and records the
 * arrow's x, which outline() uses both for painting and for the window mask. The mask is set only
 * while clipping is on, and each resize sets it again. Any hide emits closed, and a close also
 * deletes the frame.
 */
#include "kit/Popover.h"

#include "kit/Desktop.h"
#include "kit/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

Popover::Popover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(this);
    // The top margin leaves the strip above the body where the arrow is painted.
    box->setContentsMargins(0, arrowHeight, 0, 0);
    box->addWidget(content);
}

QPoint Popover::anchor(const QRect& s, const QPointF& u)
{
    return QPoint(int(std::lround(s.x() + s.width() * u.x())),
                  int(std::lround(s.y() + s.height() * u.y())));
}

void Popover::showAt(QWidget* source, const QPointF& unitPoint)
{
    const QRect global(source->mapToGlobal(QPoint(0, 0)), source->size());
    const QPoint tip = anchor(global, unitPoint);
    adjustSize();
    // The frame is centred on the tip and hangs below it; with tip x 500, width 200 and a screen
    // right edge of 550, r starts at 400, its right 599 is moved to 550 so r.x becomes 351, and
    // the arrow sits 149 from the left.
    QRect r(QPoint(tip.x() - width() / 2, tip.y()), size());
    if (QScreen* screen = source->screen()) {
        const QRect avail = screen->availableGeometry();
        if (r.right() > avail.right()) r.moveRight(avail.right());
        if (r.left() < avail.left()) r.moveLeft(avail.left());
    }
    // The clamp keeps both ends of the arrow's base on the straight top edge, past the rounded
    // corners, even when the tip lies beyond the frame.
    m_arrowX = std::clamp(tip.x() - r.x(), radius + arrowHeight,
                          std::max(radius + arrowHeight, r.width() - radius - arrowHeight));
    setGeometry(r);
    setClipsToOutline(!desktopComposites());
    show();
    raise();
}

QPainterPath Popover::outline() const
{
    const QRectF body = QRectF(rect()).adjusted(0.5, arrowHeight + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    // The base lies 1 below the body's top, so the two shapes overlap and unite without a seam.
    arrow.moveTo(m_arrowX - arrowHeight, body.top() + 1);
    arrow.lineTo(m_arrowX, 0.5);
    arrow.lineTo(m_arrowX + arrowHeight, body.top() + 1);
    arrow.closeSubpath();
    return path.united(arrow);
}

void Popover::setClipsToOutline(bool on)
{
    m_clips = on;
    applyMask();
}

void Popover::applyMask()
{
    if (!m_clips) {
        clearMask();
        return;
    }
    // The outline widened by half a pixel, so the edge line drawn on it stays whole.
    QPainterPathStroker edge;
    edge.setWidth(1);
    const QPainterPath cut = outline().united(edge.createStroke(outline()));
    setMask(QRegion(cut.toFillPolygon().toPolygon(), Qt::WindingFill));
}

void Popover::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    applyMask();
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    p.fillPath(path, palette().color(QPalette::Window));
    p.setPen(QPen(Theme::color(Role::Primary, this, 0.12), 1));
    p.drawPath(path);
}

void Popover::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    emit closed();
}
