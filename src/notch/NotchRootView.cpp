#include "notch/NotchRootView.h"

#include "kit/AppTheme.h"
#include "kit/IntelligenceGlow.h"
#include "kit/Motion.h"
#include "kit/NotchBackground.h"
#include "notch/CollapsedView.h"
#include "notch/ExpandedView.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {
// How many levels of nested layouts pass a new size up to the notch's content, one level per
// round of posted layout requests.
constexpr int kLayoutDepth = 8;

template <typename T> std::optional<QUuid> idOf(const std::optional<T>& v)
{
    return v ? std::optional<QUuid>(v->id) : std::nullopt;
}
} // namespace

// A bright band, tilted by 20 degrees, that sweeps once across the notch in 0.9 s after a
// start from the notch. It draws only inside the notch's outline and takes no clicks.
class StartShine : public QWidget {
public:
    using ShapeFn = std::function<QPainterPath(const QSizeF&)>;

    static constexpr double tilt = 20.0;
    static constexpr int durationMs = 900;

    StartShine(ShapeFn shape, QWidget* parent)
        : QWidget(parent)
        , m_shape(std::move(shape))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Shown only while it sweeps: at rest it lies over the notch drawing nothing, and the
        // timer's pulse dot redraws itself alone only where nothing lies over it.
        hide();
        m_anim.setStartValue(0.0);
        m_anim.setEndValue(1.0);
        m_anim.setDuration(durationMs);
        m_anim.setEasingCurve(::Motion::easeInOut());
        connect(&m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        connect(&m_anim, &QVariantAnimation::finished, this, &QWidget::hide);
    }

    void play()
    {
        ++m_count;
        m_anim.stop();
        show();
        m_anim.start();
    }
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_anim.state() != QAbstractAnimation::Running) return;
        const double t = m_anim.currentValue().toDouble();
        const QSizeF s = size();
        const double band = std::max(24.0, s.height() * 0.9);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(m_shape(s));
        const double x = -band + (s.width() + 2 * band) * t;
        p.translate(x, s.height() / 2);
        p.rotate(tilt);
        QLinearGradient g(-band / 2, 0, band / 2, 0);
        g.setColorAt(0, QColor(255, 255, 255, 0));
        g.setColorAt(0.5, QColor(255, 255, 255, 90));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        const double reach = s.width() + s.height();
        p.fillRect(QRectF(-band / 2, -reach, band, 2 * reach), g);
    }

private:
    ShapeFn m_shape;
    QVariantAnimation m_anim;
    int m_count = 0;
};

NotchRootView::NotchRootView(Store& store, NotchModel& model, NotchController& controller,
                             const Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_controller(controller)
    , m_shell(shell)
    , m_notch(new QWidget(this))
    , m_background(new NotchBackgroundView(m_notch))
    , m_spring(new SpringAnimation(NotchMotion::spring.response, NotchMotion::spring.damping, this))
    , m_wobble(new SpringAnimation(NotchMotion::wobble.response, NotchMotion::wobble.damping, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const auto outline = [this](const QSizeF& s) { return m_shape.path(QRectF(QPointF(0, 0), s)); };
    m_background->setShape(outline);
    m_shine = new StartShine(outline, m_notch);
    m_notch->installEventFilter(this);

    for (SpringAnimation* a : {m_spring, m_wobble})
        connect(a, &SpringAnimation::progress, this, &NotchRootView::step);

    // Changes of the model, the store and the two settings are followed at once, so the
    // controller hears of a new size in the same turn as the change that made it.
    connect(&m_model, &NotchModel::changed, this, &NotchRootView::apply);
    connect(&m_store, &Store::changed, this, &NotchRootView::apply);
    connect(&m_store.defaults(), &Defaults::changed, this, [this](const QString& key) {
        if (Settings::aurora.is(key) || Settings::glass.is(key)) apply();
    });
    connect(&Appearance::shared(), &Appearance::changed, this,
            [this] { m_background->setScheme(Appearance::shared().scheme()); });

    // The first state is shown as it is, without motion; its size goes to the controller on
    // the next turn of the event loop, once the controller has finished setting up.
    m_state = read();
    m_background->setScheme(Appearance::shared().scheme());
    m_background->setGlass(m_state.glass);
    m_background->setExpanded(m_state.expanded);
    setContent(m_state.expanded, false);
    updateGlow(m_state, true);
    m_toShape = m_shape = m_fromShape = NotchShape::forState(m_state.expanded, m_state.menuBarMode);
    m_toSize = m_size = m_fromSize = contentSize();
    placeNotch();
    scheduleApply();
}

NotchRootView::~NotchRootView() = default;

CollapsedView* NotchRootView::collapsedView() const
{
    return qobject_cast<CollapsedView*>(m_content);
}

ExpandedView* NotchRootView::expandedView() const
{
    return qobject_cast<ExpandedView*>(m_content);
}

bool NotchRootView::isAnimating() const
{
    return m_running && m_running->isRunning();
}

int NotchRootView::shineCount() const
{
    return m_shine->count();
}

QSize NotchRootView::sizeHint() const
{
    return QSize(int(std::ceil(m_toSize.width())), int(std::ceil(m_toSize.height())));
}

NotchRootView::State NotchRootView::read() const
{
    State s;
    s.expanded = m_model.expanded();
    s.running = m_store.running().has_value();
    s.menuBarMode = m_model.menuBarMode();
    s.creatingProject = m_model.creatingProject();
    s.commentingEntryID = m_model.commentingEntryID();
    s.timeUp = idOf(m_model.timeUp());
    s.dueTask = idOf(m_model.dueTask());
    s.editingNoteID = m_model.editingNoteID();
    s.customTimer = m_model.customTimer();
    s.pickingEmoji = m_model.pickingEmoji();
    s.dueFor = m_model.dueFor();
    s.pickingNewDue = m_model.pickingNewDue();
    s.pickingNewEmoji = m_model.pickingNewEmoji();
    s.undoOffer = idOf(m_store.undoOffer());
    s.aurora = Settings::get(m_store.defaults(), Settings::aurora);
    s.glass = Settings::get(m_store.defaults(), Settings::glass);
    s.startPulse = m_model.startPulse();
    return s;
}

int NotchRootView::bindingFor(const State& a, const State& b)
{
    // The panel opening or closing, then the running state, then the inline editors, the
    // banners and the undo offer.
    if (a.expanded != b.expanded) return 1;
    if (a.running != b.running) return 2;
    const bool others = a.creatingProject != b.creatingProject ||
                        a.commentingEntryID != b.commentingEntryID || a.timeUp != b.timeUp ||
                        a.dueTask != b.dueTask || a.editingNoteID != b.editingNoteID ||
                        a.customTimer != b.customTimer || a.pickingEmoji != b.pickingEmoji ||
                        a.dueFor != b.dueFor || a.pickingNewDue != b.pickingNewDue ||
                        a.pickingNewEmoji != b.pickingNewEmoji || a.undoOffer != b.undoOffer;
    return others ? 3 : 0;
}

NotchRootView::Motion NotchRootView::motionOf(int binding)
{
    // Only the running state has a spring of its own.
    switch (binding) {
    case 0:
        return Motion::none;
    case 2:
        return Motion::wobble;
    default:
        return Motion::spring;
    }
}

NotchRootView::Motion NotchRootView::motionFor(const State& a, const State& b)
{
    return motionOf(bindingFor(a, b));
}

void NotchRootView::scheduleApply()
{
    if (m_applyPending) return;
    m_applyPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_applyPending) apply();
    });
}

void NotchRootView::layoutNow()
{
    apply();
}

void NotchRootView::apply()
{
    // A change made while this one is being applied (the controller answering the size, a new
    // content setting itself up) is applied right after it.
    if (m_applying) {
        scheduleApply();
        return;
    }
    m_applying = true;
    m_applyPending = false;
    const State s = read();
    const State before = m_state;
    m_state = s;

    // Changes that arrive in one turn of the event loop count as one update: the lowest binding
    // among them picks the spring.
    const int binding = bindingFor(before, s);
    if (binding != 0) {
        m_turnBinding = m_turnBinding == 0 ? binding : std::min(m_turnBinding, binding);
        if (!m_turnEndScheduled) {
            m_turnEndScheduled = true;
            QTimer::singleShot(0, this, [this] {
                m_turnEndScheduled = false;
                m_turnBinding = 0;
            });
        }
    }
    const Motion motion = binding != 0 ? motionOf(m_turnBinding) : Motion::none;
    if (motion != Motion::none) holdMotion(motion);
    const bool animated = motion != Motion::none && ::Motion::animationsEnabled();

    if (s.glass != before.glass) m_background->setGlass(s.glass);
    if (s.expanded != before.expanded) {
        m_background->setExpanded(s.expanded, animated);
        setContent(s.expanded, animated);
    }
    updateGlow(s, s.expanded != before.expanded);
    if (s.startPulse != before.startPulse) m_shine->play();

    const NotchShape shape = NotchShape::forState(s.expanded, s.menuBarMode);
    const QSizeF size = contentSize();
    if (size != m_toSize || !(shape == m_toShape)) {
        moveTo(size, shape, m_pendingMotion);
    }
    placeNotch();
    m_applying = false;
    if (m_reported != m_toSize) {
        m_reported = m_toSize;
        updateGeometry();
        m_controller.shapeSizeChanged(m_toSize);
    }
}

void NotchRootView::holdMotion(Motion motion)
{
    // The views inside the notch follow the same change after this view, and their layouts pass
    // the new size up a level per turn of the event loop: the change's spring waits for that
    // size until the turn after the change, however long the turns take on a busy machine.
    m_pendingMotion = motion;
    if (m_settlePending) return;
    m_settlePending = true;
    QMetaObject::invokeMethod(this, &NotchRootView::settle, Qt::QueuedConnection);
}

void NotchRootView::settle()
{
    m_settlePending = false;
    if (m_pendingMotion == Motion::none) return;
    for (int i = 0; i < kLayoutDepth; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    apply();
    m_pendingMotion = Motion::none;
}

void NotchRootView::setContent(bool expanded, bool animated)
{
    if (m_content) {
        m_content->removeEventFilter(this);
        delete m_content;
        m_content = nullptr;
    }
    if (expanded) {
        // Made anew at every expansion, so its own state starts fresh each time.
        ExpandedView::Pieces pieces;
        pieces.calendarConfigured = m_controller.tabs().calendarConfigured;
        pieces.eventsTab = m_controller.tabs().eventsTab;
        m_content =
            new ExpandedView(m_store, m_model, m_controller, m_shell, std::move(pieces), m_notch);
    } else {
        m_content = new CollapsedView(m_store, m_model, m_controller, m_notch);
    }
    m_content->installEventFilter(this);
    m_content->show();
    if (m_glow) m_glow->raise();
    m_shine->raise();
    if (animated) NotchMotion::fadeIn(m_content, NotchMotion::Fade{0.25, 0.0});
    placeNotch();
}

void NotchRootView::updateGlow(const State& s, bool identityChanged)
{
    const bool wanted = s.aurora && (s.expanded || s.running);
    const bool animated = ::Motion::animationsEnabled();
    if (m_glow && (!wanted || identityChanged)) {
        QPointer<IntelligenceGlow> old = m_glow;
        m_glow = nullptr;
        if (animated)
            NotchMotion::fadeOut(
                old, [old] { delete old.data(); }, NotchMotion::Fade{0.25, 0});
        else
            delete old.data();
    }
    if (!wanted) return;
    const double strength = s.expanded ? 1.0 : 0.85;
    const double scale = s.expanded ? 1.0 : 0.3;
    if (!m_glow) {
        m_glow = new IntelligenceGlow(
            [this](const QSizeF& size) { return m_shape.path(QRectF(QPointF(0, 0), size)); },
            strength, scale, s.expanded, m_notch);
        m_glow->setGeometry(m_notch->rect());
        m_glow->show();
        m_shine->raise();
        if (animated) NotchMotion::fadeIn(m_glow, NotchMotion::Fade{0.25, 0});
    } else {
        m_glow->setStrength(strength);
        m_glow->setScale(scale);
        m_glow->setAnimated(s.expanded);
    }
}

QSizeF NotchRootView::contentSize() const
{
    if (!m_content) return m_model.notchSize();
    if (QLayout* l = m_content->layout()) l->activate();
    QSize hint = m_content->sizeHint();
    if (!hint.isValid()) {
        // A content without a size of its own: the expanded width over the notch's height.
        hint = QSize(int(NotchModel::expandedWidth), int(m_model.notchSize().height()));
    }
    return QSizeF(hint);
}

void NotchRootView::moveTo(QSizeF size, const NotchShape& shape, Motion motion)
{
    m_fromSize = m_size;
    m_fromShape = m_shape;
    m_toSize = size;
    m_toShape = shape;
    m_lastMotion = motion;
    m_spring->stop();
    m_wobble->stop();
    m_running = nullptr;
    if (motion == Motion::none || !::Motion::animationsEnabled()) {
        step(1.0);
        return;
    }
    m_running = motion == Motion::wobble ? m_wobble : m_spring;
    m_running->start();
}

void NotchRootView::step(double t)
{
    m_size = QSizeF(m_fromSize.width() + (m_toSize.width() - m_fromSize.width()) * t,
                    m_fromSize.height() + (m_toSize.height() - m_fromSize.height()) * t);
    m_size = m_size.expandedTo(QSizeF(0, 0));
    m_shape = NotchShape::blend(m_fromShape, m_toShape, t);
    placeNotch();
    m_background->update();
    if (m_glow) m_glow->update();
}

void NotchRootView::placeNotch()
{
    const double w = width();
    const int notchX = int(std::lround((w - m_size.width()) / 2));
    // Opened upward from a tray at the bottom, the drawing stands on the panel's bottom edge.
    const bool upward = m_model.opensUpward();
    const int notchY = upward ? height() - int(std::lround(m_size.height())) : 0;
    m_notch->setGeometry(notchX, notchY, int(std::lround(m_size.width())),
                         int(std::lround(m_size.height())));
    const QRect inside(QPoint(0, 0), m_notch->size());
    m_background->setGeometry(inside);
    m_shine->setGeometry(inside);
    if (m_glow) m_glow->setGeometry(inside);
    if (m_content) {
        // The content keeps its place in the panel while the silhouette moves around it.
        const int contentX = int(std::lround((w - m_toSize.width()) / 2)) - notchX;
        const int contentY = upward ? height() - int(std::lround(m_toSize.height())) - notchY : 0;
        m_content->setGeometry(contentX, contentY, int(std::lround(m_toSize.width())),
                               int(std::lround(m_toSize.height())));
    }
    // Nothing the content draws (rows mid-motion, the stop burst) leaves the outline; the
    // panel's window is cut to it too where the desktop does not blend windows.
    const QRegion outline(m_shape.path(QRectF(QPointF(0, 0), m_size)).toFillPolygon().toPolygon(),
                          Qt::WindingFill);
    if (m_content) m_content->setMask(outline.translated(-m_content->pos()));
    if (auto* panel = qobject_cast<NotchPanel*>(window())) {
        panel->setOutline(outline.translated(m_notch->mapTo(panel, QPoint(0, 0))));
        if (m_shadowPanel != panel) {
            if (m_shadowPanel) disconnect(m_shadowPanel, nullptr, this, nullptr);
            m_shadowPanel = panel;
            connect(panel, &NotchPanel::shadowChanged, this, &NotchRootView::followShadow);
        }
    }
    followShadow();
}

NotchRootView::Shadow NotchRootView::shadow() const
{
    const auto* panel = qobject_cast<const NotchPanel*>(window());
    if (!panel || !panel->hasShadow()) return Shadow::none;
    return panel->clipsToVisibleArea() ? Shadow::edge : Shadow::around;
}

QRect NotchRootView::shadowRect() const
{
    const int r = int(std::ceil(NotchBackground::shadowRadius)) + 1;
    const int down = int(std::ceil(NotchBackground::shadowOffset));
    return m_notch->geometry().adjusted(-r, -r, r, r + down);
}

void NotchRootView::followShadow()
{
    const Shadow s = shadow();
    m_background->setOwnEdge(s == Shadow::edge);
    const QRect drawn = s == Shadow::around ? shadowRect() : QRect();
    if (drawn == m_shadowDrawn) return;
    update(QRegion(m_shadowDrawn).united(drawn));
    m_shadowDrawn = drawn;
}

void NotchRootView::paintEvent(QPaintEvent*)
{
    if (shadow() != Shadow::around || m_notch->size().isEmpty()) return;
    QPainter p(this);
    NotchBackground::paintShadow(p, m_shape.path(QRectF(m_notch->geometry())));
}

void NotchRootView::resizeEvent(QResizeEvent*)
{
    placeNotch();
}

bool NotchRootView::eventFilter(QObject* watched, QEvent* e)
{
    // A content whose size may have changed, or a child of the notch asking for a new layout.
    if ((watched == m_content || watched == m_notch) && e->type() == QEvent::LayoutRequest)
        scheduleApply();
    return QWidget::eventFilter(watched, e);
}
