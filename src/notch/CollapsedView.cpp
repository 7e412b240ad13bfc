#include "notch/CollapsedView.h"

#include "kit/AppIcon.h"
#include "kit/IconView.h"
#include "kit/Motion.h"
#include "kit/NotchColors.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchMotion.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Extra room around a glyph for strokes that reach past its layout box.
constexpr int kRingOverhang = 2;
// The time's redraw, in milliseconds: once a second, and how long it waits for the controller's
// check before it redraws on its own.
constexpr int kSecond = 1000;
constexpr int kStandIn = 1500;
// How long before it falls a frame of the dot may be shown in a wake-up that other work makes,
// in seconds: far less than the 50 ms between the closest frames.
constexpr double kFrameLead = 0.03;

} // namespace

// ---- PulseDot

PulseDot::PulseDot(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_direct(*this)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    m_frames.setSingleShot(true);
    // A few milliseconds either way are not seen; a coarse timer wakes the program once.
    m_frames.setTimerType(Qt::CoarseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // A coarse timer fires up to a few milliseconds early: the frame it was set for is
        // shown then, instead of finding the opacity one step short and waking again for it.
        const double at = std::max(double(m_shown.nsecsElapsed()) / 1e9, m_due);
        showFrame(at);
        scheduleFrame(at);
    });
}

void PulseDot::showFrameDueWithin(double lead)
{
    if (!m_frames.isActive() || m_due - double(m_shown.nsecsElapsed()) / 1e9 > lead) return;
    showFrame(m_due);
    scheduleFrame(m_due);
}

void PulseDot::scheduleFrame(double after)
{
    const double now = double(m_shown.nsecsElapsed()) / 1e9;
    m_due = nextFrameAfter(std::max(now, after));
    m_frames.start(std::max(1, int(std::ceil((m_due - now) * 1000))));
}

void PulseDot::setColor(const QColor& color)
{
    if (color != m_color) m_drawnFrames.clear();
    m_color = color;
    update();
}

namespace {

// The breathing's ease-in-out at `u` (0 to 1), on one curve made once.
double breathing(double u)
{
    static const QEasingCurve curve = Motion::easeInOut();
    return curve.valueForProgress(u);
}

} // namespace

double PulseDot::opacityAt(double elapsed)
{
    if (elapsed <= 0) return 1.0;
    const double phase = std::fmod(elapsed, 2 * halfPeriod);
    const double u = phase <= halfPeriod ? phase / halfPeriod : 2 - phase / halfPeriod;
    return 1.0 - (1.0 - dimOpacity) * breathing(u);
}

namespace {

// How far the breathing is `phase` seconds into its cycle, in steps: 0 to stepsEachWay on the
// way down, on to twice that on the way up.
double pulseSteps(double phase)
{
    const double half = PulseDot::halfPeriod;
    const bool down = phase <= half;
    const double u = down ? phase / half : 2 - phase / half;
    const double e = breathing(std::clamp(u, 0.0, 1.0));
    return PulseDot::stepsEachWay * (down ? e : 2 - e);
}

// When, into a cycle, the breathing reaches each whole step (index 1 to twice stepsEachWay;
// index 0 is the cycle's start), found once by halving the span that holds it.
const std::array<double, 2 * PulseDot::stepsEachWay + 1>& stepTimes()
{
    static const auto times = [] {
        std::array<double, 2 * PulseDot::stepsEachWay + 1> out{};
        double low = 0;
        for (int step = 1; step <= 2 * PulseDot::stepsEachWay; ++step) {
            double high = 2 * PulseDot::halfPeriod;
            for (int i = 0; i < 40; ++i) {
                const double mid = (low + high) / 2;
                (pulseSteps(mid) >= step ? high : low) = mid;
            }
            out[std::size_t(step)] = high;
            low = high;
        }
        return out;
    }();
    return times;
}

} // namespace

double PulseDot::nextFrameAfter(double elapsed)
{
    const double period = 2 * halfPeriod;
    double start = std::floor(std::max(0.0, elapsed) / period) * period;
    const double phase = std::max(0.0, elapsed) - start;
    // At the last step the next cycle has begun: its first step comes next.
    const double steps = pulseSteps(phase);
    if (steps >= 2 * stepsEachWay - 1e-9) {
        start += period;
        return start + stepTimes()[1];
    }
    // The frame times are worked out once: a frame costs no search.
    const auto next = std::size_t(std::floor(steps + 1e-9)) + 1;
    return start + stepTimes()[next];
}

double PulseDot::opacity() const
{
    if (!Motion::animationsEnabled()) return dimOpacity;
    return m_opacity;
}

void PulseDot::showFrame(double elapsed)
{
    // Only a change the eye can see is drawn.
    const double next = opacityAt(elapsed);
    const int level = int(std::lround(next * 255));
    if (level == m_drawnLevel) return;
    m_drawnLevel = level;
    m_opacity = next;
    if (!m_direct.beneath().isNull() && drawOwnFrame()) return;
    update();
}

bool PulseDot::drawOwnFrame()
{
    // What lies beneath, as kept, and the dot over it: no widget is asked to paint, and only
    // the dot's square goes to the screen.
    QImage& frame = m_drawnFrames[m_drawnLevel];
    if (frame.isNull()) {
        frame = m_direct.beneath();
        QPainter p(&frame);
        paintDot(p);
    }
    return m_direct.put(frame);
}

void PulseDot::showEvent(QShowEvent*)
{
    if (!m_shown.isValid()) m_shown.start();
    forgetBeneath();
    if (Motion::animationsEnabled()) scheduleFrame(0);
}

void PulseDot::hideEvent(QHideEvent*)
{
    m_frames.stop();
}

void PulseDot::moveEvent(QMoveEvent*)
{
    // Elsewhere something else lies beneath.
    forgetBeneath();
}

void PulseDot::resizeEvent(QResizeEvent*)
{
    forgetBeneath();
}

void PulseDot::forgetBeneath()
{
    m_direct.forget();
    m_drawnFrames.clear();
}

void PulseDot::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The frames drawn over what lay beneath hold as long as it stays the same.
    if (m_direct.keepBeneath(p, e->region())) m_drawnFrames.clear();
    paintDot(p);
}

void PulseDot::paintDot(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(opacity());
    p.setBrush(m_color);
    QRectF dot(0, 0, side, side);
    dot.moveCenter(QRectF(rect()).center());
    p.drawEllipse(dot);
}

// ---- TimeLabel

TimeLabel::TimeLabel(QWidget* parent)
    : TextLine(QString(), parent)
    , m_direct(*this)
{
}

void TimeLabel::showText(const QString& text)
{
    if (text == this->text()) return;
    if (takeText(text) || !drawOwnFrame()) update();
}

bool TimeLabel::drawOwnFrame()
{
    if (m_direct.beneath().isNull()) return false;
    QImage frame = m_direct.beneath();
    // The text's size in points is measured at the widget's resolution, as on the widget.
    frame.setDotsPerMeterX(int(std::lround(logicalDpiX() / 0.0254)));
    frame.setDotsPerMeterY(int(std::lround(logicalDpiY() / 0.0254)));
    QPainter p(&frame);
    drawText(p);
    p.end();
    return m_direct.put(frame);
}

void TimeLabel::showEvent(QShowEvent* e)
{
    m_direct.forget();
    TextLine::showEvent(e);
}

void TimeLabel::moveEvent(QMoveEvent* e)
{
    // Elsewhere something else lies beneath.
    m_direct.forget();
    TextLine::moveEvent(e);
}

void TimeLabel::resizeEvent(QResizeEvent* e)
{
    m_direct.forget();
    TextLine::resizeEvent(e);
}

void TimeLabel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    m_direct.keepBeneath(p, e->region());
    drawText(p);
}

// ---- CountdownRing

CountdownRing::CountdownRing(const Entry& entry, const QColor& color, Moment now, QWidget* parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_color(color)
    , m_target(fraction(entry, now))
    , m_shown(m_target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    m_anim.setDuration(1000);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = m_from + (m_target - m_from) * v.toDouble();
        redrawIfMoved();
    });
}

double CountdownRing::fraction(const Entry& entry, Moment t)
{
    const double total = std::max(1.0, entry.planned.value_or(1.0));
    return std::clamp(entry.remaining(t).value_or(0.0) / total, 0.0, 1.0);
}

double CountdownRing::visibleShare(double pixelRatio)
{
    return 0.25 / (M_PI * side * pixelRatio);
}

void CountdownRing::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void CountdownRing::tick(Moment t)
{
    const double target = fraction(m_entry, t);
    if (target == m_target) return; // already there, or on the way
    m_target = target;
    m_from = m_shown;
    // A second of a long countdown moves the arc by far less than a pixel: it goes there at
    // once, and is drawn again when it has moved a visible way.
    if (!Motion::animationsEnabled() ||
        std::abs(m_target - m_from) < visibleShare(devicePixelRatioF())) {
        m_anim.stop();
        m_shown = m_target;
        redrawIfMoved();
        return;
    }
    m_anim.stop();
    m_anim.start();
}

void CountdownRing::redrawIfMoved()
{
    const bool moved = m_drawn < 0 || (m_shown > 0) != (m_drawn > 0) ||
                       std::abs(m_shown - m_drawn) >= visibleShare(devicePixelRatioF());
    if (moved) update();
}

void CountdownRing::paintEvent(QPaintEvent*)
{
    m_drawn = m_shown;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF circle(0, 0, side, side);
    circle.moveCenter(QRectF(rect()).center());
    QColor faint = m_color;
    faint.setAlphaF(float(faint.alphaF() * 0.25));
    p.setPen(QPen(faint, lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    if (m_shown > 0) {
        p.setPen(QPen(m_color, lineWidth, Qt::SolidLine, Qt::RoundCap));
        // From the top, clockwise (Qt's angles turn counter-clockwise).
        p.drawArc(circle, 90 * 16, -int(std::lround(m_shown * 360 * 16)));
    }
}

// ---- LockButton

LockButton::LockButton(bool locked, const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_locked(locked)
{
    setFixedSize(int(CollapsedView::lockSide), int(CollapsedView::lockSide));
    updateTip();
    connect(&language, &AppLanguage::changed, this, &LockButton::updateTip);
}

void LockButton::setLocked(bool locked)
{
    if (locked == m_locked) return;
    m_locked = locked;
    updateTip();
    update();
}

QString LockButton::icon() const
{
    return m_locked ? QStringLiteral("lock") : QStringLiteral("lock-open");
}

void LockButton::updateTip()
{
    setToolTip(m_locked ? L("Раскрывать при наведении") : L("Не раскрывать при наведении"));
}

void LockButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppIcon::Image& img = AppIcon::image(icon(), iconSize);
    QRectF target(QPointF(0, 0), img.size());
    target.moveCenter(QRectF(rect()).center());
    img.paint(p, target, Theme::color(Role::NotchInk, this, iconOpacity()));
}

// ---- CollapsedView

CollapsedView::CollapsedView(Store& store, NotchModel& model, NotchController& controller,
                             QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_controller(controller)
    , m_lock(new LockButton(model.locked(), store.language(), this))
    , m_time(new TimeLabel(this))
{
    // The closed notch is always drawn in the dark scheme.
    setPalette(Theme::darkPalette());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_time->setFont(Theme::font(13, QFont::DemiBold));
    m_time->setElide(false);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_lock, &QAbstractButton::clicked, this, [this] {
        // The model stores the new value under "notchLocked" itself.
        m_model.setLocked(!m_model.locked());
        Haptics::perform(Haptics::Pattern::alignment);
    });
    connect(&m_model, &NotchModel::changed, this, [this] {
        m_lock->setLocked(m_model.locked());
        updateGeometry();
        relayout();
    });
    connect(&m_store, &Store::changed, this, [this](Store::Fields f) {
        if (f & (Store::Field::entries | Store::Field::projects)) reload();
    });
    connect(&m_store.defaults(), &Defaults::changed, this, [this](const QString& key) {
        if (Settings::aurora.is(key)) updateGeometry();
    });

    // The once-a-second redraw, counted from the moment a timer shows (see reload()); a few
    // milliseconds either way are not seen.
    m_tick.setTimerType(Qt::CoarseTimer);
    m_tick.setInterval(kSecond);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_tick.setInterval(kSecond);
        tick();
    });
    // The controller's own once-a-second check wakes the program anyway: the time is redrawn in
    // that wake-up, and the view's timer only stands in while no check comes.
    connect(&m_controller, &NotchController::secondChecked, this, [this] {
        if (!m_tick.isActive()) return;
        m_tick.start(kStandIn);
        tick();
    });

    reload();
    watchAncestors();
}

CollapsedView::~CollapsedView()
{
    m_model.lockFrame.reset();
}

double CollapsedView::shownSeconds(const Entry& entry, Moment t)
{
    if (entry.planned) return entry.remaining(t).value_or(0.0);
    const Moment end = entry.end.value_or(t);
    return std::max(0.0, (end - entry.start) - entry.paused(t));
}

QString CollapsedView::timeText(double seconds)
{
    // Rounded to microseconds first, so that the noise of subtracting two moments never turns
    // a whole second into the next one.
    const double clean = std::round(seconds * 1e6) / 1e6;
    return Fmt::compact(std::ceil(clean));
}

CollapsedView::Glyph CollapsedView::glyphFor(const Entry& entry)
{
    if (entry.isPaused()) return Glyph::pause;
    if (entry.emoji && !entry.emoji->isEmpty()) return Glyph::emoji;
    if (!entry.planned) return Glyph::pulse;
    return Glyph::ring;
}

CollapsedView::Glyph CollapsedView::glyph() const
{
    return m_glyphKind;
}

QString CollapsedView::text() const
{
    return m_entry ? m_time->text() : QString();
}

double CollapsedView::textOpacity() const
{
    return m_entry && m_entry->isPaused() ? 0.4 : 1.0;
}

QColor CollapsedView::projectColor() const
{
    if (!m_entry) return Theme::system(SystemColor::Gray);
    if (const auto project = m_store.project(m_entry->projectID))
        return ProjectColorGui::color(project->color);
    return Theme::system(SystemColor::Gray);
}

CountdownRing* CollapsedView::ring() const
{
    return m_glyphKind == Glyph::ring ? static_cast<CountdownRing*>(m_glyph) : nullptr;
}

PulseDot* CollapsedView::pulseDot() const
{
    return m_glyphKind == Glyph::pulse ? static_cast<PulseDot*>(m_glyph) : nullptr;
}

bool CollapsedView::aurora() const
{
    return Settings::get(m_store.defaults(), Settings::aurora);
}

QSize CollapsedView::sizeHint() const
{
    const QSizeF notch = m_model.notchSize();
    const bool running = m_entry.has_value();
    const double w = notch.width() + (running ? 2 * wingWidth : 0);
    const double h = notch.height() + (running && m_model.hasNotch() && aurora() ? auroraRoom : 0);
    return QSize(int(std::lround(w)), int(std::lround(h)));
}

void CollapsedView::reload()
{
    const std::optional<Entry> before = m_entry;
    m_entry = m_store.running();
    rebuildGlyph();
    m_lock->setVisible(m_entry.has_value());
    m_time->setVisible(m_entry.has_value());
    m_time->setTint(Tint::of(Role::NotchInk, textOpacity()));
    if (before.has_value() != m_entry.has_value()) updateGeometry();
    // Nothing counts while no timer runs: a stopped notch wakes the program for nothing.
    if (!m_entry)
        m_tick.stop();
    else if (!m_tick.isActive())
        m_tick.start(kSecond);
    tick();
    relayout();
    // The wings fade in when a timer starts under the eyes of the user.
    if (!before && m_entry && isVisible())
        for (QWidget* w : {m_glyph, static_cast<QWidget*>(m_lock), static_cast<QWidget*>(m_time)})
            NotchMotion::fadeIn(w, NotchMotion::Fade{0.25, 0});
}

void CollapsedView::rebuildGlyph()
{
    const Glyph kind = m_entry ? glyphFor(*m_entry) : Glyph::none;
    const QColor color = projectColor();
    if (kind == m_glyphKind && m_glyph) {
        // Same kind: follow the entry's colour, emoji and countdown in place.
        if (auto* ring = this->ring()) {
            ring->setEntry(*m_entry);
            ring->setColor(color);
        } else if (auto* dot = pulseDot()) {
            dot->setColor(color);
        } else if (kind == Glyph::emoji) {
            static_cast<TextLine*>(m_glyph)->setText(*m_entry->emoji);
        }
        return;
    }
    delete m_glyph;
    m_glyph = nullptr;
    m_glyphKind = kind;
    switch (kind) {
    case Glyph::none:
        break;
    case Glyph::pause: {
        auto* icon = new IconView(QStringLiteral("pause"), 9, this);
        icon->setTint(Tint::of(Role::NotchInk, 0.6));
        icon->setBox(QSize(14, int(AppIcon::canvasSide(9))));
        m_glyph = icon;
        break;
    }
    case Glyph::emoji: {
        auto* text = new TextLine(*m_entry->emoji, this);
        text->setFont(Theme::font(14));
        text->setElide(false);
        text->setAlignment(Qt::AlignCenter);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_glyph = text;
        break;
    }
    case Glyph::pulse:
        m_glyph = new PulseDot(color, this);
        break;
    case Glyph::ring:
        m_glyph = new CountdownRing(*m_entry, color, m_store.now(), this);
        break;
    }
    if (m_glyph) m_glyph->show();
}

void CollapsedView::tick()
{
    if (!m_entry) return;
    const Moment now = m_store.now();
    m_time->showText(timeText(shownSeconds(*m_entry, now)));
    // A wider or narrower time keeps its right edge; the rest of the notch stays where it is.
    if (m_time->sizeHint().width() != m_time->width()) relayout();
    if (auto* ring = this->ring()) ring->tick(now);
    if (auto* dot = pulseDot()) dot->showFrameDueWithin(kFrameLead);
}

void CollapsedView::relayout()
{
    const QSizeF notch = m_model.notchSize();
    const double midY = notch.height() / 2;
    if (m_entry) {
        double x = leadingPadding;
        if (m_glyph) {
            const QSize box = m_glyph->sizeHint();
            const int over = m_glyphKind == Glyph::ring ? kRingOverhang : 0;
            m_glyph->setGeometry(int(std::lround(x)) - over,
                                 int(std::lround(midY - box.height() / 2.0)) - over,
                                 box.width() + 2 * over, box.height() + 2 * over);
            x += box.width();
        }
        x += lockPadding;
        m_lock->move(int(std::lround(x)), int(std::lround(midY - lockSide / 2)));
        const double right = wingWidth + notch.width() + wingWidth - trailingPadding;
        const int textWidth = m_time->sizeHint().width();
        m_time->setGeometry(int(std::lround(right)) - textWidth, 0, textWidth,
                            int(std::lround(notch.height())));
    }
    updateLockFrame();
}

void CollapsedView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void CollapsedView::updateLockFrame()
{
    std::optional<QRectF> frame;
    if (m_entry && !m_lock->isHidden())
        frame = QRectF(QPointF(m_lock->mapTo(window(), QPoint(0, 0))), QSizeF(m_lock->size()));
    if (frame != m_model.lockFrame) m_model.lockFrame = frame;
}

void CollapsedView::watchAncestors()
{
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w) w->removeEventFilter(this);
    m_watched.clear();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << QPointer<QWidget>(w);
        if (w->isWindow()) break;
    }
}

bool CollapsedView::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) updateLockFrame();
    return QWidget::eventFilter(watched, e);
}

bool CollapsedView::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        updateLockFrame();
        break;
    case QEvent::Move:
    case QEvent::Show:
        updateLockFrame();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void CollapsedView::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void CollapsedView::mouseReleaseEvent(QMouseEvent* e)
{
    const bool click =
        m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click) m_controller.expand();
}
