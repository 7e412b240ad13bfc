/*
 * Paints the notch's small controls on top of PaintedButton: an icon button, the project and timer
 * capsules, and the round start/stop and pause buttons. Each draws itself in the theme's notch
 * ink, at opacities chosen from its own state. Their tooltips go through L() and are set again
 * whenever the AppLanguage signals a change, and the two chips then also recompute their size,
 * because their labels' width can change with the language. The round and capsule controls report
 * their own shape through inShape. StartStopButton drives a spring animation that blends its
 * colours and cross-fades its icons between idle and running.
 */
#include "notch/NotchControls.h"

#include "kit/AppIcon.h"
#include "kit/Motion.h"
#include "kit/NotchColors.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "platform/Language.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Blends each RGBA channel linearly from a at t = 0 to b at t = 1. t is clamped first, so a spring
// that overshoots past 1 gives b and not a colour beyond it. Example: black and white mixed at
// 0.25 give 0.25 in each colour channel.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor ink(const QWidget* w, double opacity)
{
    return Theme::color(Role::NotchInk, w, opacity);
}

// An icon of the set at `size`, centred on `centre`.
void drawIcon(QPainter& p, const QString& name, double size, QPointF centre, const QColor& tint)
{
    // The image is centred on `centre` rather than placed by its corner, so callers pass the point
    // the glyph should sit around.
    const AppIcon::Image& img = AppIcon::image(name, size);
    QRectF target(QPointF(0, 0), img.size());
    target.moveCenter(centre);
    img.paint(p, target, tint);
}

// True when p lies in the circle inscribed in r, whose radius is half the shorter side: a 32×32
// button takes points up to 16 from its centre.
bool inCircle(const QRectF& r, const QPointF& p)
{
    const QPointF c = r.center();
    return std::hypot(p.x() - c.x(), p.y() - c.y()) <= std::min(r.width(), r.height()) / 2;
}

// Keeps a tooltip in the interface language.
void localTip(QWidget* w, const AppLanguage& language, std::function<QString()> text)
{
    // The tip is set once now and again on every language change; the connection has w as its
    // context, so it ends when w is destroyed.
    w->setToolTip(text());
    QObject::connect(&language, &AppLanguage::changed, w, [w, text] { w->setToolTip(text()); });
}

} // namespace

// ---- IconButton

IconButton::IconButton(const QString& symbol, const char* help, const AppLanguage& language,
                       QWidget* parent)
    : PaintedButton(parent)
    , m_symbol(symbol)
    , m_help(help)
{
    setFixedSize(26, 22);
    // m_help stays untranslated and the lambda translates it on each call, so the tip follows the
    // current language.
    localTip(this, language, [this] { return L(m_help); });
}

void IconButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The rounded highlight is filled only while hovered, since highlightOpacity is 0 otherwise.
    if (highlightOpacity() > 0) p.fillPath(roundedPath(r, 6), ink(this, highlightOpacity()));
    drawIcon(p, m_symbol, 12, r.center(), ink(this, iconOpacity()));
}

// ---- ProjectChip

namespace {
constexpr double kChipPadding = 10;
constexpr double kChipSpacing = 6;
constexpr double kDot = 7;
constexpr double kChevronSize = 8;
} // namespace

ProjectChip::ProjectChip(std::optional<Project> project, const AppLanguage& language,
                         QWidget* parent)
    : PaintedButton(parent)
    , m_project(std::move(project))
{
    setFont(Theme::font(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&language, &AppLanguage::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void ProjectChip::setProject(std::optional<Project> project)
{
    // An equal project changes nothing; a different one invalidates the size hint, because the
    // label's width changes with it.
    if (project == m_project) return;
    m_project = std::move(project);
    updateGeometry();
    update();
}

QString ProjectChip::label() const
{
    if (!m_project) return L("Проект");
    // An empty emoji counts as none, so the label gets no leading space.
    if (m_project->emoji && !m_project->emoji->isEmpty())
        return *m_project->emoji + u' ' + m_project->name;
    return m_project->name;
}

double ProjectChip::textRoom() const
{
    const double chevron = AppIcon::canvasSide(kChevronSize);
    // Room for the label inside maxWidth (130): padding on both sides, the 7-wide dot, two
    // spacings of 6 and the chevron's canvas. With a chevron canvas c that is 130 − 20 − 7 − 12 −
    // c = 91 − c.
    return maxWidth - 2 * kChipPadding - kDot - 2 * kChipSpacing - chevron;
}

QString ProjectChip::shownLabel() const
{
    return QFontMetricsF(font()).elidedText(label(), Qt::ElideRight, textRoom());
}

QColor ProjectChip::dotColor() const
{
    if (!m_project) return ink(this, 0.45);
    return ProjectColorGui::color(m_project->color);
}

QSize ProjectChip::sizeHint() const
{
    const double chevron = AppIcon::canvasSide(kChevronSize);
    // The text width is capped at textRoom and the whole width at maxWidth, so a long name gives a
    // 130-wide chip and the label is cut with an ellipsis when painted.
    const double text =
        std::min(std::ceil(QFontMetricsF(font()).horizontalAdvance(label())), textRoom());
    const double w = 2 * kChipPadding + kDot + 2 * kChipSpacing + text + chevron;
    return QSize(int(std::ceil(std::min<double>(w, maxWidth))), chipHeight);
}

bool ProjectChip::inShape(const QPointF& p) const
{
    return capsuleContains(rect(), p);
}

void ProjectChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillPath(capsulePath(r), ink(this, 0.08));

    const double cy = r.center().y();
    double x = kChipPadding;
    const QRectF dot(x, cy - kDot / 2, kDot, kDot);
    // With a project the dot is filled in the project's colour; without one, a 1-wide outline is
    // drawn half a unit inside the dot's box so the stroke stays within it.
    if (m_project) {
        p.setPen(Qt::NoPen);
        p.setBrush(dotColor());
        p.drawEllipse(dot);
    } else {
        p.setPen(QPen(dotColor(), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    x += kDot + kChipSpacing;

    const double chevron = AppIcon::canvasSide(kChevronSize);
    // The text gets what is left between the dot and the chevron in the actual width, never less
    // than zero, so a chip laid out narrower than its hint still elides correctly.
    const double textWidth = std::max(0.0, r.width() - kChipPadding - chevron - kChipSpacing - x);
    const QColor fg = ink(this, foregroundOpacity());
    p.setPen(fg);
    p.setFont(font());
    const QString text = QFontMetricsF(font()).elidedText(label(), Qt::ElideRight, textWidth);
    p.drawText(QRectF(x, 0, textWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);

    const QPointF chevronCentre(r.width() - kChipPadding - chevron / 2, cy);
    // The right-pointing chevron is turned 90° about its own centre so that it points down; save
    // and restore keep the rotation off anything painted later.
    p.save();
    p.translate(chevronCentre);
    p.rotate(90);
    p.translate(-chevronCentre);
    drawIcon(p, QStringLiteral("chevron-right"), kChevronSize, chevronCentre,
             ink(this, foregroundOpacity() * 0.5));
    p.restore();
}

// ---- StartStopButton

StartStopButton::StartStopButton(bool running, const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_running(running)
    , m_mix(running ? 1 : 0)
    , m_anim(new SpringAnimation(motion.response, motion.damping, this))
{
    setFixedSize(32, 32);
    PressScaleStyle::apply(this);
    // Each animation step moves m_mix from m_from, where the last change left it, towards 1 or 0
    // by t. Example: from 0.4 towards 0 at t = 0.5 gives 0.2.
    connect(m_anim, &SpringAnimation::progress, this, [this](double t) {
        const double to = m_running ? 1 : 0;
        m_mix = m_from + (to - m_from) * t;
        update();
    });
    localTip(this, language, [this] { return m_running ? L("Остановить") : L("Запустить"); });
}

void StartStopButton::setRunning(bool running)
{
    // Setting the same state again does not restart the animation; m_from takes the current mix,
    // so a change in mid-animation starts from the look as it is.
    if (running == m_running) return;
    m_running = running;
    m_from = m_mix;
    setToolTip(m_running ? L("Остановить") : L("Запустить"));
    m_anim->start();
}

QString StartStopButton::icon() const
{
    return m_running ? QStringLiteral("square") : QStringLiteral("play");
}

QColor StartStopButton::discColor() const
{
    // The disc goes from full ink while idle to the system red while running.
    return mix(ink(this, 1), Theme::system(SystemColor::Red), m_mix);
}

QColor StartStopButton::iconColor() const
{
    return mix(Theme::color(Role::NotchPaper, this), Theme::color(Role::OnAccent, this), m_mix);
}

bool StartStopButton::inShape(const QPointF& p) const
{
    return inCircle(rect(), p);
}

void StartStopButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(discColor());
    p.drawEllipse(r);
    // The two icons cross-fade while the look changes.
    const double shown = std::clamp(m_mix, 0.0, 1.0);
    const QColor tint = iconColor();
    // The mix is clamped because the spring can overshoot. At a mix of 0.3 the play icon is drawn
    // at opacity 0.7 and the square at 0.3; at 0 or 1 only one icon is drawn.
    if (shown < 1) {
        p.setOpacity(1 - shown);
        drawIcon(p, QStringLiteral("play"), 12, r.center(), tint);
    }
    if (shown > 0) {
        p.setOpacity(shown);
        drawIcon(p, QStringLiteral("square"), 12, r.center(), tint);
    }
}

// ---- PauseButton

PauseButton::PauseButton(bool paused, const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_paused(paused)
{
    setFixedSize(32, 32);
    PressScaleStyle::apply(this);
    localTip(this, language, [this] { return m_paused ? L("Продолжить") : L("Пауза"); });
}

void PauseButton::setPaused(bool paused)
{
    // The same state again changes nothing and causes no repaint.
    if (paused == m_paused) return;
    m_paused = paused;
    setToolTip(m_paused ? L("Продолжить") : L("Пауза"));
    update();
}

bool PauseButton::inShape(const QPointF& p) const
{
    return inCircle(rect(), p);
}

void PauseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.setPen(Qt::NoPen);
    // The disc is more opaque while paused (0.22 against 0.12).
    p.setBrush(ink(this, discOpacity()));
    p.drawEllipse(r);
    drawIcon(p, icon(), 12, r.center(), ink(this, 1));
}

// ---- TimerChip

namespace {
constexpr double kTimerIcon = 11;
constexpr double kTimerSpacing = 4;
} // namespace

TimerChip::TimerChip(std::optional<qint64> minutes, bool active, const AppLanguage& language,
                     QWidget* parent)
    : PaintedButton(parent)
    , m_language(language)
    , m_minutes(minutes)
    , m_active(active)
{
    setFont(Theme::font(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    localTip(this, language, [] { return L("Таймер"); });
    // A language change can change the formatted duration, and so the chip's width.
    connect(&language, &AppLanguage::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void TimerChip::setMinutes(std::optional<qint64> minutes)
{
    if (minutes == m_minutes) return;
    m_minutes = minutes;
    updateGeometry();
    update();
}

void TimerChip::setActive(bool active)
{
    // Being active only changes the colours, not the size, so a repaint is enough.
    if (active == m_active) return;
    m_active = active;
    update();
}

QString TimerChip::text() const
{
    // The minutes are turned into seconds before formatting; without minutes the text is empty.
    return m_minutes ? Fmt::short_(m_language, double(*m_minutes) * 60.0) : QString();
}

QSize TimerChip::sizeHint() const
{
    // Padding on both sides plus the icon's canvas; the spacing and the rounded-up text width are
    // added only when minutes are set. The padding is 9 with minutes and 7 without.
    double w = 2 * horizontalPadding() + AppIcon::canvasSide(kTimerIcon);
    if (m_minutes) w += kTimerSpacing + std::ceil(QFontMetricsF(font()).horizontalAdvance(text()));
    return QSize(int(std::ceil(w)), chipHeight);
}

bool TimerChip::inShape(const QPointF& p) const
{
    return capsuleContains(rect(), p);
}

void TimerChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillPath(capsulePath(r), ink(this, fillOpacity()));
    const QColor fg = ink(this, foregroundOpacity());
    const double icon = AppIcon::canvasSide(kTimerIcon);
    double x = horizontalPadding();
    drawIcon(p, QStringLiteral("timer"), kTimerIcon, QPointF(x + icon / 2, r.center().y()), fg);
    x += icon;
    if (m_minutes) {
        x += kTimerSpacing;
        p.setPen(fg);
        p.setFont(font());
        // The text takes the rest of the width after the icon, left-aligned and vertically
        // centred.
        p.drawText(QRectF(x, 0, r.width() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
    }
}
