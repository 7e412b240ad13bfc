#include "notch/PanelControls.h"

#include "kit/AppIcon.h"
#include "kit/Motion.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "platform/Language.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

QColor ink(const QWidget* w, double opacity)
{
    return Theme::color(Role::NotchInk, w, opacity);
}

void paintIcon(QPainter& p, const QString& name, double size, const QPointF& centre,
               const QColor& tint, double rotation = 0)
{
    const AppIcon::Image& img = AppIcon::image(name, size);
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(centre);
    if (rotation != 0) {
        p.save();
        p.translate(centre);
        p.rotate(rotation);
        p.translate(-centre);
        img.paint(p, target, tint);
        p.restore();
        return;
    }
    img.paint(p, target, tint);
}

double iconSide(double size)
{
    return AppIcon::canvasSide(size);
}

} // namespace

void paintEmoji(QPainter& p, const QRectF& box, const QString& emoji, double size)
{
    p.save();
    QFont font = Theme::font(size);
    // The colour emoji font first: the text font has plain outlines of some emoji.
    font.setFamilies({QStringLiteral("Noto Color Emoji"), font.family()});
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, emoji);
    p.restore();
}

// ---- PressButton

PressButton::PressButton(QWidget* parent)
    : PaintedButton(parent)
    , m_spring(new SpringAnimation(0.25, 0.6, this))
{
    connect(m_spring, &SpringAnimation::progress, this, [this](double t) {
        m_scale = m_from + (m_to - m_from) * t;
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animateTo(pressedScale); });
    connect(this, &QAbstractButton::released, this, [this] { animateTo(1.0); });
}

void PressButton::animateTo(double target)
{
    m_from = m_scale;
    m_to = target;
    m_spring->start();
}

void PressButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_scale != 1.0) {
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(m_scale, m_scale);
        p.translate(-c);
    }
    paintContent(p);
}

// ---- PanelIconButton

PanelIconButton::PanelIconButton(const QString& symbol, const char* help, QWidget* parent)
    : PaintedButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(26, 22);
    setToolTip(L(help));
}

void PanelIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) p.fillPath(roundedPath(QRectF(rect()), 6), ink(this, 0.1));
    paintIcon(p, m_symbol, 12, QRectF(rect()).center(), ink(this, isHovered() ? 0.95 : 0.6));
}

// ---- PanelProjectChip

PanelProjectChip::PanelProjectChip(QWidget* parent)
    : PaintedButton(parent)
{
    setFont(Theme::font(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&AppLanguage::shared(), &AppLanguage::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void PanelProjectChip::setProject(const std::optional<Project>& project)
{
    if (project == m_project) return;
    m_project = project;
    updateGeometry();
    update();
}

QString PanelProjectChip::text() const
{
    if (!m_project) return L("Проект");
    if (m_project->emoji) return *m_project->emoji + QLatin1Char(' ') + m_project->name;
    return m_project->name;
}

QSize PanelProjectChip::sizeHint() const
{
    const double chevron = iconSide(8);
    const double w = 10 + 7 + 6 + fontMetrics().horizontalAdvance(text()) + 1 + 6 + chevron + 10;
    return QSize(std::min(maxWidth, int(std::ceil(w))), 26);
}

void PanelProjectChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(capsulePath(r), ink(this, 0.08));
    const QColor fg = ink(this, m_project ? 0.9 : 0.55);
    const double cy = r.center().y();
    const QRectF dot(10, cy - 3.5, 7, 7);
    if (m_project) {
        p.setPen(Qt::NoPen);
        p.setBrush(ProjectColorGui::nsColor(m_project->color));
        p.drawEllipse(dot);
    } else {
        p.setPen(QPen(ink(this, 0.45), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const double chevron = iconSide(8);
    const double textLeft = dot.right() + 6;
    const double textRight = r.width() - 10 - chevron - 6;
    p.setPen(fg);
    const QRectF textBox(textLeft, 0, std::max(0.0, textRight - textLeft), r.height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(textBox.width())));
    QColor half = fg;
    half.setAlphaF(fg.alphaF() * 0.5);
    paintIcon(p, QStringLiteral("chevron-right"), 8, QPointF(r.width() - 10 - chevron / 2, cy),
              half, 90);
}

// ---- PanelStartStop

PanelStartStop::PanelStartStop(QWidget* parent)
    : PressButton(parent)
{
    setFixedSize(32, 32);
    setToolTip(L("Запустить"));
}

void PanelStartStop::setRunning(bool running)
{
    if (running == m_running) return;
    m_running = running;
    setToolTip(running ? L("Остановить") : L("Запустить"));
    update();
}

bool PanelStartStop::inShape(const QPointF& p) const
{
    return capsuleContains(QRectF(rect()), p);
}

void PanelStartStop::paintContent(QPainter& p)
{
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(m_running ? Theme::system(SystemColor::Red) : ink(this, 1));
    p.drawEllipse(r);
    const QColor glyph =
        m_running ? Theme::color(Role::OnAccent, this) : Theme::color(Role::NotchPaper, this);
    paintIcon(p, m_running ? QStringLiteral("square") : QStringLiteral("play"), 12, r.center(),
              glyph);
}

// ---- PanelPause

PanelPause::PanelPause(QWidget* parent)
    : PressButton(parent)
{
    setFixedSize(32, 32);
    setToolTip(L("Пауза"));
}

void PanelPause::setPaused(bool paused)
{
    if (paused == m_paused) return;
    m_paused = paused;
    setToolTip(paused ? L("Продолжить") : L("Пауза"));
    update();
}

bool PanelPause::inShape(const QPointF& p) const
{
    return capsuleContains(QRectF(rect()), p);
}

void PanelPause::paintContent(QPainter& p)
{
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(ink(this, m_paused ? 0.22 : 0.12));
    p.drawEllipse(r);
    paintIcon(p, m_paused ? QStringLiteral("play") : QStringLiteral("pause"), 12, r.center(),
              ink(this, 1));
}

// ---- PanelTimerChip

PanelTimerChip::PanelTimerChip(QWidget* parent)
    : PaintedButton(parent)
{
    setFont(Theme::font(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(L("Таймер"));
}

void PanelTimerChip::set(std::optional<qint64> minutes, bool active)
{
    if (minutes == m_minutes && active == m_active) return;
    m_minutes = minutes;
    m_active = active;
    updateGeometry();
    update();
}

QString PanelTimerChip::text() const
{
    return m_minutes ? Fmt::short_(double(*m_minutes) * 60.0) : QString();
}

QSize PanelTimerChip::sizeHint() const
{
    const double pad = m_minutes ? 9 : 7;
    double w = pad * 2 + iconSide(11);
    if (m_minutes) w += 4 + fontMetrics().horizontalAdvance(text()) + 1;
    return QSize(int(std::ceil(w)), 26);
}

void PanelTimerChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(capsulePath(r), ink(this, m_active ? 0.14 : 0.08));
    const QColor fg = ink(this, m_active ? 0.9 : 0.45);
    const double pad = m_minutes ? 9 : 7;
    const double icon = iconSide(11);
    paintIcon(p, QStringLiteral("timer"), 11, QPointF(pad + icon / 2, r.center().y()), fg);
    if (m_minutes) {
        p.setPen(fg);
        p.drawText(QRectF(pad + icon + 4, 0, r.width(), r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
}

// ---- RoundCheckButton

RoundCheckButton::RoundCheckButton(QWidget* parent)
    : PaintedButton(parent)
{
    setFixedSize(24, 24);
}

void RoundCheckButton::setDim(bool dim)
{
    if (dim == m_dim) return;
    m_dim = dim;
    update();
}

void RoundCheckButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(ink(this, m_dim ? 0.3 : 1.0));
    p.drawEllipse(r);
    paintIcon(p, QStringLiteral("check"), 11, r.center(), Theme::color(Role::NotchPaper, this));
}

// ---- CapsuleButton

CapsuleButton::CapsuleButton(const char* key, bool primary, QWidget* parent)
    : PressButton(parent)
    , m_key(key)
    , m_primary(primary)
{
    setFont(Theme::font(12, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&AppLanguage::shared(), &AppLanguage::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QString CapsuleButton::text() const
{
    return L(m_key);
}

QSize CapsuleButton::sizeHint() const
{
    return QSize(11 * 2 + fontMetrics().horizontalAdvance(text()) + 1, 26);
}

void CapsuleButton::paintContent(QPainter& p)
{
    const QRectF r(rect());
    p.fillPath(capsulePath(r), m_primary ? ink(this, 1) : ink(this, 0.12));
    p.setPen(m_primary ? Theme::color(Role::NotchPaper, this) : ink(this, 1));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}

// ---- EmojiButton

EmojiButton::EmojiButton(QWidget* parent)
    : PressButton(parent)
{
    setFixedSize(24, 24);
    setToolTip(L("Эмодзи"));
}

void EmojiButton::set(const std::optional<QString>& emoji, bool picking)
{
    if (emoji == m_emoji && picking == m_picking) return;
    m_emoji = emoji;
    m_picking = picking;
    update();
}

void EmojiButton::paintContent(QPainter& p)
{
    const QRectF r(rect());
    if (m_emoji) {
        p.setPen(ink(this, 1));
        paintEmoji(p, r, *m_emoji, 17);
        return;
    }
    paintIcon(p, QStringLiteral("smile"), 15, r.center(), ink(this, m_picking ? 0.8 : 0.35));
}

// ---- GoalRing

GoalRing::GoalRing(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(12, 12);
}

void GoalRing::setProgress(double progress)
{
    if (std::isnan(progress)) progress = 0;
    if (progress == m_progress) return;
    m_progress = progress;
    update();
}

void GoalRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double share = std::clamp(m_progress, 0.0, 1.0);
    const QColor colour =
        m_progress >= 1 ? Theme::system(SystemColor::Green) : Theme::color(Role::Accent, this);
    QPen pen(colour, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // From the top, clockwise.
    p.drawArc(box, 90 * 16, -int(std::lround(share * 360 * 16)));
}
