/*
 * Implements the info button and the floating bubble that shows its demo card. OnboardingInfo
 * keeps two flags, hover and pinned, and routes every change (enter, leave, click, hide,
 * dismissal) through sync. sync shows the card while either flag holds and the button is visible,
 * and hides it otherwise. The popover is created on first need, parented to the button's window,
 * and receives a new OnboardingDemoCard each time the card appears. While the card is wanted, an
 * application-wide event filter dismisses it on a press elsewhere, on window deactivation, or on
 * Escape.
 */
#include "onboarding/OnboardingInfo.h"

#include "kit/AppIcon.h"
#include "kit/Desktop.h"
#include "kit/Theme.h"
#include "onboarding/OnboardingDemo.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

// ---- InfoPopover

InfoPopover::InfoPopover(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint)
{
    // Showing the popover leaves the main window active, so the WindowDeactivate check in the
    // filter doesn't close it the moment it appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* box = new QHBoxLayout(this);
    // The left margin keeps the card clear of the arrow drawn along the leading edge.
    box->setContentsMargins(arrowLength, 0, 0, 0);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

void InfoPopover::showCard(QWidget* card, const QPoint& tip)
{
    // A different card replaces and deletes the previous one; sync always passes a new card.
    if (m_card != card) {
        delete m_card;
        m_card = card;
        layout()->addWidget(card);
    }
    // The layout is settled and the window resized before height() is used for centring.
    layout()->activate();
    adjustSize();
    QRect r(QPoint(tip.x(), tip.y() - height() / 2), size());
    // When the tip lies on no screen, the bubble is placed unclamped.
    if (QScreen* screen = QGuiApplication::screenAt(tip)) {
        const QRect avail = screen->availableGeometry();
        if (r.bottom() > avail.bottom()) r.moveBottom(avail.bottom());
        // Bottom first, then top, so a bubble taller than the screen ends up aligned to the top.
        if (r.top() < avail.top()) r.moveTop(avail.top());
    }
    // Keeps the arrow at least 18 px from either end, clear of the rounded corners; with height
    // 100, a tip 5 px below the top gives 18 and one 95 px below gives 82. The max() keeps the
    // upper bound from falling under the lower one on short bubbles.
    m_arrowY = std::clamp(tip.y() - r.top(), radius + arrowLength,
                          std::max(radius + arrowLength, r.height() - radius - arrowLength));
    setGeometry(r);
    // Without a compositor nothing shows through the clear corners: the window is cut to the
    // bubble instead.
    if (desktopComposites())
        clearMask();
    else
        setMask(QRegion(bubble().toFillPolygon().toPolygon()));
    show();
    raise();
    // The size may not change while the arrow moves, so an explicit repaint is needed.
    update();
}

QPainterPath InfoPopover::bubble() const
{
    // The half-pixel inset puts the 1 px outline on pixel centres.
    const QRectF body = QRectF(rect()).adjusted(arrowLength + 0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    // The base starts 1 px inside the body so that the union leaves no seam between arrow and
    // body.
    arrow.moveTo(body.left() + 1, m_arrowY - arrowLength);
    arrow.lineTo(0.5, m_arrowY);
    arrow.lineTo(body.left() + 1, m_arrowY + arrowLength);
    arrow.closeSubpath();
    // Uniting gives a single outline, so the stroke doesn't cross the arrow's base.
    return path.united(arrow);
}

void InfoPopover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bubble();
    p.fillPath(path, palette().color(QPalette::Window));
    p.setPen(QPen(Theme::color(Role::Primary, this, 0.12), 1));
    p.drawPath(path);
}

// ---- OnboardingInfo

OnboardingInfo::OnboardingInfo(const OnboardingDeps& deps, const char* subtitle,
                               OnboardingDemo demo, QWidget* parent)
    : PaintedButton(parent)
    , m_deps(deps)
    , m_subtitle(subtitle)
    , m_demo(demo)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Hover is already true during a click, so unpinning hides the card only once the pointer has
    // left.
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_pinned = !m_pinned;
        sync();
    });
}

OnboardingInfo::~OnboardingInfo()
{
    // The popover is parented to the window rather than to the button, so the button deletes it
    // here; the QPointer becomes null if it is already gone.
    if (m_watching) qApp->removeEventFilter(this);
    delete m_popover;
}

bool OnboardingInfo::isCardShown() const
{
    return m_popover && m_popover->isVisible();
}

OnboardingDemoCard* OnboardingInfo::card() const
{
    return isCardShown() ? qobject_cast<OnboardingDemoCard*>(m_popover->card()) : nullptr;
}

void OnboardingInfo::dismiss()
{
    m_hover = false;
    m_pinned = false;
    sync();
}

void OnboardingInfo::enterEvent(QEnterEvent* e)
{
    PaintedButton::enterEvent(e);
    m_hover = true;
    sync();
}

void OnboardingInfo::leaveEvent(QEvent* e)
{
    PaintedButton::leaveEvent(e);
    m_hover = false;
    sync();
}

void OnboardingInfo::hideEvent(QHideEvent* e)
{
    // The page left or the window closed: nothing floats on after it.
    m_hover = false;
    m_pinned = false;
    sync();
    PaintedButton::hideEvent(e);
}

void OnboardingInfo::sync()
{
    // A hidden button never shows a card, whatever the flags.
    const bool wanted = (m_hover || m_pinned) && isVisible();
    if (wanted && !isCardShown()) {
        if (!m_popover) m_popover = new InfoPopover(window());
        // Made afresh each time, so it shows the settings it reads as they are now.
        auto* card =
            new OnboardingDemoCard(m_deps, m_demo, m_subtitle, Theme::system(SystemColor::Orange),
                                   Theme::system(SystemColor::Blue));
        // The arrow points at the midpoint of the button's right edge, in global coordinates.
        m_popover->showCard(card, mapToGlobal(QPoint(width(), height() / 2)));
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
    } else if (!wanted && isCardShown()) {
        m_popover->hide();
    }
    // The filter is removed whenever the card is not wanted, including when it was already hidden.
    if (!wanted && m_watching) {
        qApp->removeEventFilter(this);
        m_watching = false;
    }
    update();
}

bool OnboardingInfo::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // Presses on the button are left alone; dismissing there first would let the click's
        // toggle re-pin a card the user meant to close.
        const bool onButton = rect().contains(mapFromGlobal(at));
        const bool onCard =
            m_popover && m_popover->isVisible() && m_popover->geometry().contains(at);
        // A press elsewhere dismisses the card; the press itself goes on to its target.
        if (!onButton && !onCard) dismiss();
    } else if (e->type() == QEvent::WindowDeactivate && watched == window()) {
        // Another program came to the front.
        dismiss();
    } else if (e->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && isCardShown()) {
        dismiss();
        // Consumed, so Escape doesn't also reach the window once it has closed the card.
        return true;
    }
    return PaintedButton::eventFilter(watched, e);
}

void OnboardingInfo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = m_hover || m_pinned;
    const QColor tint =
        active ? Theme::color(Role::Accent, this) : Theme::color(Role::Secondary, this);
    // The 15 px icon is centred in the 24 px square.
    const AppIcon::Image& img = AppIcon::image(QStringLiteral("info"), 15);
    QRectF box(QPointF(0, 0), img.size());
    box.moveCenter(QRectF(rect()).center());
    img.paint(p, box, tint);
    // The button accepts tab focus, so focus is shown by a ring.
    if (hasFocus()) {
        p.setPen(QPen(Theme::color(Role::Accent, this, 0.6), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
}
