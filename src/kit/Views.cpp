/*
 * Provides the small painted building blocks used by the kit. There is a measured, elidable text
 * line and a variant of it that retranslates its key on language changes. There are also a tinted
 * icon view, the accent icon tile and the two labels composed from them. PaintedButton limits
 * clicks to the shape a subclass reports, and the free functions supply the capsule hit test and
 * the rounded paths the painters share. Colours are resolved through Tint at paint time, so
 * repaints pick up palette changes.
 */
#include "kit/Views.h"

#include "kit/AppIcon.h"
#include "kit/EmojiPaint.h"
#include "platform/Language.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

TextLine::TextLine(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLine::setText(const QString& text)
{
    // The same text skips the relayout and repaint.
    if (text == m_text) return;
    m_text = text;
    // -1 marks the cached width stale; textWidth measures again on the next request.
    m_width = -1;
    updateGeometry();
    update();
}

void TextLine::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void TextLine::setElide(bool elide)
{
    m_elide = elide;
    // Without elision the horizontal policy is Fixed, so layouts keep it at its full text width.
    setSizePolicy(elide ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void TextLine::setAlignment(Qt::Alignment a)
{
    m_align = a;
    update();
}

QString TextLine::shownText() const
{
    // Elided to the current width, so a line given less than its size hint ends in an ellipsis.
    return EmojiPaint::elided(font(), m_text, width());
}

int TextLine::textWidth() const
{
    // Rounded up so the drawn text is never cut by a fractional pixel.
    if (m_width < 0) m_width = int(std::ceil(EmojiPaint::width(font(), m_text)));
    return m_width;
}

QSize TextLine::sizeHint() const
{
    return QSize(textWidth() + 1, fontMetrics().height());
}

QSize TextLine::minimumSizeHint() const
{
    if (!m_elide) return sizeHint();
    // While eliding, the line may shrink to an ellipsis plus one pixel, or to its full width if
    // that is narrower.
    return QSize(
        std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) + 1),
        fontMetrics().height());
}

void TextLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_tint.resolve(this));
    EmojiPaint::draw(p, QRectF(rect()), m_align, shownText());
}

void TextLine::changeEvent(QEvent* e)
{
    // A new font invalidates the cached width; setFont calls made after construction go through
    // here.
    if (e->type() == QEvent::FontChange) {
        m_width = -1;
        updateGeometry();
        update();
    }
    QWidget::changeEvent(e);
}

LocalizedLine::LocalizedLine(const char* key, const AppLanguage& language, QWidget* parent)
    : TextLine(L(key), parent)
    , m_key(key)
{
    // The stored key is read again on every language change, so it must stay valid as long as the
    // line lives.
    connect(&language, &AppLanguage::changed, this, [this] { setText(L(m_key)); });
}

void LocalizedLine::setKey(const char* key)
{
    m_key = key;
    setText(L(key));
}

IconView::IconView(const QString& name, double size, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks pass through to the widget beneath the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(const QString& name)
{
    m_name = name;
    update();
}

void IconView::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void IconView::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

void IconView::setBox(const QSize& box)
{
    m_box = box;
    // The widget is pinned to the box, and sizeHint reports it from then on.
    setFixedSize(box);
}

QSize IconView::sizeHint() const
{
    if (m_box) return *m_box;
    // Without a box, the icon's canvas side for this size gives a square.
    const int side = int(AppIcon::canvasSide(m_size));
    return QSize(side, side);
}

void IconView::paintEvent(QPaintEvent*)
{
    const AppIcon::Image& img = AppIcon::image(m_name, m_size);
    QPainter p(this);
    const QRectF r = rect();
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(r.center());
    if (m_rotation != 0) {
        // The rotation is about the widget's centre, so the icon turns in place.
        p.translate(r.center());
        p.rotate(m_rotation);
        p.translate(-r.center());
    }
    img.paint(p, target, m_tint.resolve(this));
}

SettingIcon::SettingIcon(const QString& name, double side, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_side(side)
{
    // Rounded up so a fractional side still fits the square.
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
}

double SettingIcon::glyphSize() const
{
    // For side 24 this gives round(14.4) = 14, with a corner radius of 5.76.
    return std::round(m_side * 0.6);
}

void SettingIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_side, m_side);
    p.fillPath(roundedPath(box, cornerRadius()), Theme::color(Role::Accent, this));
    const AppIcon::Image& img = AppIcon::image(m_name, glyphSize());
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(box.center());
    img.paint(p, target, Theme::color(Role::OnAccent, this));
}

IconLabel::IconLabel(const QString& text, const QString& icon, QWidget* parent)
    : IconLabel(new TextLine(text), icon, parent)
{
}

IconLabel::IconLabel(TextLine* title, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(new IconView(icon, 15))
    , m_title(title)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The title takes the spare width; the 15-pixel icon keeps its own size.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
}

IconLabel* IconLabel::localized(const char* key, const QString& icon, const AppLanguage& language,
                                QWidget* parent)
{
    return new IconLabel(new LocalizedLine(key, language), icon, parent);
}

QString IconLabel::text() const
{
    return m_title->text();
}

SettingLabel::SettingLabel(const QString& icon, const char* title, const char* subtitle,
                           const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SettingIcon(icon, 24), 0, Qt::AlignVCenter);
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(2);
    auto* t = new LocalizedLine(title, language);
    t->setFont(Theme::font(13));
    m_texts->addWidget(t);
    // The subtitle is created only for a non-null, non-empty key; otherwise m_subtitle stays null.
    if (subtitle && *subtitle) {
        m_subtitle = new LocalizedLine(subtitle, language);
        m_subtitle->setFont(Theme::font(10));
        m_subtitle->setTint(Tint::of(Role::Secondary));
        m_texts->addWidget(m_subtitle);
    }
    row->addLayout(m_texts, 1);
}

void SettingLabel::setDetail(const QString& text)
{
    // Deleting the widget also removes it from m_texts; deleting null does nothing.
    delete m_subtitle;
    m_subtitle = nullptr;
    // Empty text leaves the title alone with no subtitle.
    if (text.isEmpty()) return;
    m_subtitle = new TextLine(text);
    m_subtitle->setFont(Theme::font(10));
    m_subtitle->setTint(Tint::of(Role::Secondary));
    // Added at the end of m_texts, below the title, like the original subtitle.
    m_texts->addWidget(m_subtitle);
}

PaintedButton::PaintedButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // WA_Hover makes Qt send the enter and leave events that drive m_hover.
    setAttribute(Qt::WA_Hover);
    // The button never takes keyboard focus, by click or by Tab.
    setFocusPolicy(Qt::NoFocus);
}

void PaintedButton::enterEvent(QEnterEvent* e)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void PaintedButton::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

bool PaintedButton::inShape(const QPointF& p) const
{
    return rect().contains(p.toPoint());
}

bool PaintedButton::hitButton(const QPoint& pos) const
{
    // QAbstractButton asks hitButton on press and release, so clicks outside the subclass's shape
    // are ignored.
    return inShape(QPointF(pos));
}

bool capsuleContains(const QRectF& r, const QPointF& p)
{
    if (!r.contains(p)) return false;
    // The radius is half the shorter side; the ends of the long axis are semicircles.
    const double rad = std::min(r.width(), r.height()) / 2;
    if (r.width() >= r.height()) {
        // Clamping to the segment between the two end centres gives the nearest spine point. For a
        // 34 x 30 rect at the origin, point (1, 1) clamps to x 15 and lies about 19.8 from (15,
        // 15), beyond the radius of 15.
        const double cx = std::clamp(p.x(), r.left() + rad, r.right() - rad);
        return std::hypot(p.x() - cx, p.y() - r.center().y()) <= rad;
    }
    const double cy = std::clamp(p.y(), r.top() + rad, r.bottom() - rad);
    return std::hypot(p.x() - r.center().x(), p.y() - cy) <= rad;
}

QPainterPath capsulePath(const QRectF& rect)
{
    return roundedPath(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    // The radii are absolute pixels, the Qt default for addRoundedRect.
    path.addRoundedRect(rect, radius, radius);
    return path;
}
