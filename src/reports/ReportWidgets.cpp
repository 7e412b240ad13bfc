/*
 * Builds the report's shared widgets: fixed text styles, entrance curves and a focus ring in
 * ReportStyle, and the card, shrinking text, number tile, navigation button and pill built on
 * them. ReportTile is a ReportCard whose content holds a caption, a ShrinkText value and a hint.
 * It animates the value through a QVariantAnimation; each step formats and shows the current
 * number. ReportStyle::still decides whether that count jumps straight to its end. NavButton and
 * ReportPill repaint or retint when enabled changes, and draw ReportStyle's focus ring while they
 * have the focus.
 */
#include "reports/ReportWidgets.h"

#include "kit/AppIcon.h"
#include "kit/Motion.h"
#include "platform/Language.h"
#include "reports/core/ReportPeriod.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

QFont ReportStyle::caption()
{
    return Theme::font(11);
}

QFont ReportStyle::caption2()
{
    return Theme::font(10);
}

QFont ReportStyle::callout(QFont::Weight weight)
{
    return Theme::font(12, weight);
}

QFont ReportStyle::body(QFont::Weight weight)
{
    return Theme::font(13, weight);
}

// The start point (0, 0) is implicit; the control points (0, 0) and (0.58, 1) give the standard
// CSS ease-out curve, ending at (1, 1).
QEasingCurve ReportStyle::easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Control points (0.42, 0) and (0.58, 1): the standard CSS ease-in-out curve.
QEasingCurve ReportStyle::easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

void ReportStyle::focusRing(QPainter& p, const QWidget* w, double radius)
{
    // Saving and restoring keeps the caller's pen, brush and hints, so the ring can be drawn in
    // the middle of a paint.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Theme::color(Role::Accent, w, 0.8), 2));
    // A 2 wide pen centred 1 in from each edge covers exactly the outermost two pixels, so the
    // widget's own rect never clips the ring.
    p.drawPath(roundedPath(QRectF(w->rect()).adjusted(1, 1, -1, -1), radius));
    p.restore();
}

// Either the system's reduced-motion setting or ReportMotion's test switch makes callers such as
// ReportTile::setNumber jump to the end state.
bool ReportStyle::still()
{
    return Motion::reduceMotion() || ReportMotion::disabledForTests();
}

// ---- ReportCard

ReportCard::ReportCard(QWidget* content, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(titleGap);
    // An empty title adds no title line, so m_title stays null and the content starts right at the
    // top padding.
    if (!title.isEmpty()) {
        m_title = new TextLine(title, this);
        m_title->setFont(ReportStyle::callout(QFont::Medium));
        m_title->setTint(Tint::of(Role::Secondary));
        stack->addWidget(m_title);
    }
    // The content gets stretch 1, so it takes all height beyond the title; a null content leaves
    // only the title.
    if (content) stack->addWidget(content, 1);
}

void ReportCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    // Fill and border both derive from the primary text colour of the widget's theme, at 3.5 % and
    // 7 % opacity, rather than from a fixed colour.
    p.fillPath(roundedPath(r, radius), Theme::color(Role::Primary, this, 0.035));
    // The border lies inside the edge: a 1 wide line centred half a point in.
    p.setPen(QPen(Theme::color(Role::Primary, this, 0.07), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

// ---- ShrinkText

ShrinkText::ShrinkText(const QFont& font, double minimumScale, QWidget* parent)
    : QWidget(parent)
    , m_font(font)
    , m_minimumScale(minimumScale)
{
    setFont(font);
    // Fixed vertically: the height is always one line of the unshrunk font, whatever width the
    // layout gives.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShrinkText::setText(const QString& text)
{
    // The same text skips the relayout and the repaint.
    if (text == m_text) return;
    m_text = text;
    // sizeHint depends on the text, so layouts must be told to ask again.
    updateGeometry();
    update();
}

void ShrinkText::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void ShrinkText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

std::pair<QFont, QString> ShrinkText::fit(const QFont& font, double minimumScale,
                                          const QString& text, double width)
{
    QFont f = font;
    // A font sized in points reports a pixel size of -1; the search then starts from 13 px.
    const int full = font.pixelSize() > 0 ? font.pixelSize() : 13;
    // Example: full 26 and scale 0.6 give ceil(15.6) = 16, so sizes 26 down to 16 are tried; the
    // floor of 1 keeps a tiny scale from reaching 0.
    const int smallest = std::max(1, int(std::ceil(full * minimumScale)));
    for (int size = full; size >= smallest; --size) {
        f.setPixelSize(size);
        // The first, largest size whose advance fits wins; an empty text has no advance, so it
        // keeps the full size whenever the width is not negative.
        if (QFontMetricsF(f).horizontalAdvance(text) <= width) return {f, text};
    }
    // Nothing fit: the text is drawn at the smallest size, and what is left over is cut with an
    // ellipsis at the integer width.
    f.setPixelSize(smallest);
    return {f, QFontMetrics(f).elidedText(text, Qt::ElideRight, int(width))};
}

QFont ShrinkText::fittedFont() const
{
    // Recomputes the same fit that paintEvent uses, so it reports what is drawn at the current
    // width.
    return fit(m_font, m_minimumScale, m_text, width()).first;
}

QString ShrinkText::shownText() const
{
    return fit(m_font, m_minimumScale, m_text, width()).second;
}

QSize ShrinkText::sizeHint() const
{
    // Measured with the unshrunk font, so a layout with room gives the full size.
    const QFontMetrics fm(m_font);
    return QSize(fm.horizontalAdvance(m_text) + 1, fm.height());
}

QSize ShrinkText::minimumSizeHint() const
{
    // A zero minimum width lets layouts squeeze the widget; fit then shrinks and cuts the text
    // instead.
    return QSize(0, QFontMetrics(m_font).height());
}

void ShrinkText::paintEvent(QPaintEvent*)
{
    // fit runs on every paint, so a resize alone changes the size and the elision, with no stored
    // state.
    const auto [font, text] = fit(m_font, m_minimumScale, m_text, width());
    QPainter p(this);
    p.setFont(font);
    p.setPen(m_tint.resolve(this));
    p.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, text);
}

// ---- ReportTile

ReportTile::ReportTile(const QString& caption, Format format, QWidget* parent)
    : ReportCard(new QWidget, QString(), parent)
    , m_caption(new TextLine(caption))
    , m_value(new ShrinkText(Theme::font(26, QFont::DemiBold), 0.6))
    , m_hint(new TextLine(QStringLiteral(" ")))
    , m_format(std::move(format))
{
    // The layout goes on the plain widget handed to ReportCard as content, which the card has
    // already placed inside its padding.
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_caption->setFont(ReportStyle::callout());
    m_caption->setTint(Tint::of(Role::Secondary));
    m_hint->setFont(ReportStyle::caption());
    m_hint->setTint(Tint::of(Role::Secondary));
    stack->addWidget(m_caption);
    stack->addWidget(m_value);
    stack->addWidget(m_hint);
    // The stretch keeps the three lines at the top when the tile is taller than they are.
    stack->addStretch(1);
    m_count.setDuration(countMilliseconds);
    m_count.setEasingCurve(ReportStyle::easeOut());
    // Each animation step goes through show, so m_shown always holds the value on screen.
    connect(&m_count, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { show(v.toDouble()); });
    // Shows 0 and sets m_shown to 0, so the first setNumber counts up from 0.
    show(0);
}

void ReportTile::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void ReportTile::setFormat(Format format)
{
    m_format = std::move(format);
    // Reformats the value on screen, mid-count or not, without restarting the count.
    show(m_shown);
}

void ReportTile::setHint(const std::optional<QString>& hint)
{
    // No hint keeps a single space, so the line keeps its height; hintText turns it back into an
    // empty string.
    m_hint->setText(hint.value_or(QStringLiteral(" ")));
}

void ReportTile::setNumber(double number)
{
    m_number = number;
    // Stopping first lets a new number retarget a running count from the value shown now, not from
    // the old start.
    m_count.stop();
    // Equal values would run a count that changes nothing, so they are shown directly.
    if (ReportStyle::still() || m_shown == number) {
        show(number);
        return;
    }
    m_count.setStartValue(m_shown);
    m_count.setEndValue(number);
    m_count.start();
}

void ReportTile::finishCount()
{
    // After this, number() and shown() agree.
    m_count.stop();
    show(m_number);
}

void ReportTile::show(double value)
{
    m_shown = value;
    m_value->setText(m_format ? m_format(value) : QString::number(value));
}

QString ReportTile::numberText() const
{
    return m_value->text();
}

QString ReportTile::hintText() const
{
    // A hint that was set to a single space also reads back as empty.
    return m_hint->text() == QStringLiteral(" ") ? QString() : m_hint->text();
}

QString ReportTile::captionText() const
{
    return m_caption->text();
}

bool ReportTile::isCounting() const
{
    return m_count.state() == QAbstractAnimation::Running;
}

// ---- NavButton

NavButton::NavButton(const QString& icon, const char* tooltip, QWidget* parent)
    : PaintedButton(parent)
    , m_icon(icon)
{
    // The key is translated for both the tooltip and the accessible name; icon buttons have no
    // text.
    setToolTip(L(tooltip));
    setAccessibleName(L(tooltip));
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    // TabFocus only: a click does not take the focus, so the ring appears only when the button is
    // reached by keyboard.
    setFocusPolicy(Qt::TabFocus);
}

NavButton::NavButton(const char* title, QWidget* parent)
    : PaintedButton(parent)
    , m_title(title)
{
    setText(L(title));
    setFont(ReportStyle::body());
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize NavButton::sizeHint() const
{
    // m_title is null only for icon buttons, which keep the 24 square; text buttons add 4 on each
    // side of the text's width.
    if (!m_title) return QSize(24, 24);
    return QSize(fontMetrics().horizontalAdvance(text()) + 8, 24);
}

void NavButton::changeEvent(QEvent* e)
{
    // The ink depends on isEnabled, so enabling or disabling needs a repaint.
    if (e->type() == QEvent::EnabledChange) update();
    PaintedButton::changeEvent(e);
}

void NavButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed draws lighter (0.6 against 0.85 opacity); disabled uses the tertiary colour whether
    // pressed or not.
    const QColor ink = isEnabled() ? Theme::color(Role::Primary, this, isDown() ? 0.6 : 0.85)
                                   : Theme::color(Role::Tertiary, this);
    // The ring is drawn first, so the icon or the text lies over it.
    if (hasFocus()) ReportStyle::focusRing(p, this, 6);
    if (!m_title) {
        // The icon keeps its own side and is centred, so the whole 24 square still takes clicks.
        const AppIcon::Image& img = AppIcon::image(m_icon, 13);
        QRectF target(0, 0, img.side(), img.side());
        target.moveCenter(QRectF(rect()).center());
        img.paint(p, target, ink);
        return;
    }
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

// ---- ReportPill

ReportPill::ReportPill(QWidget* parent)
    : PillLabel(parent)
    , m_icon(new IconView(QString(), 13, this))
    , m_text(new TextLine(QString(), this))
{
    // No elision: set() resizes the pill to the whole text instead.
    m_text->setElide(false);
    m_text->setFont(font());
    addWidget(m_icon);
    addWidget(m_text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Sets the colours for the starting enabled state; later changes come through changeEvent.
    tint();
}

void ReportPill::paintEvent(QPaintEvent* e)
{
    PillLabel::paintEvent(e);
    // Without the focus the pill paints exactly as a PillLabel.
    if (!hasFocus()) return;
    QPainter p(this);
    ReportStyle::focusRing(p, this, 8);
}

void ReportPill::set(const QString& icon, const QString& text)
{
    m_icon->setIcon(icon);
    m_text->setText(text);
    setAccessibleName(text);
    // adjustSize makes the pill fit a new icon or text at once.
    adjustSize();
}

void ReportPill::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) tint();
    PillLabel::changeEvent(e);
}

void ReportPill::tint()
{
    // The icon and the text always share one tint: primary while enabled, tertiary while not.
    const Tint t = isEnabled() ? Tint::of(Role::Primary) : Tint::of(Role::Tertiary);
    m_icon->setTint(t);
    m_text->setTint(t);
}
