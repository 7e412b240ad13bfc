/*
 * Draws a scaled picture of a desktop strip with the panel hanging from its top edge, and blends
 * between scenes and settings through three springs. Every spring frame, scene change or menu-bar
 * change goes through frame(), which drops a finished previous scene, refits the aurora glow and
 * schedules a repaint. paintEvent composes everything in an offscreen layer: a cached desktop, the
 * strip with the current time, the panel island, the cross-faded scene rows, and then a mask that
 * rounds the top corners and fades the bottom. The glow is a child widget made the first time
 * aurora is wanted; afterwards it is only shown or hidden here.
 */
#include "onboarding/OnboardingStage.h"

#include "kit/IntelligenceGlow.h"
#include "kit/SpringValue.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "onboarding/OnboardingMotion.h"
#include "onboarding/StagePainter.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"
#include "tasks/TaskCheckmark.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

// The scene spring starts at 1, with the current scene fully in. The glass and aurora springs
// start at the stored settings, so a stage opened with glass on shows the glass fill without
// animating toward it.
OnboardingStage::OnboardingStage(const OnboardingDeps& deps, OnboardingScene scene, bool menuBar,
                                 double scale, QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_scene(scene)
    , m_menuBar(menuBar)
    , m_scale(scale)
    , m_sceneMix(new SpringValue(OnboardingMotion::spring, deps.clock, deps.scheduler, 1, this))
    , m_glassMix(new SpringValue(OnboardingMotion::spring, deps.clock, deps.scheduler,
                                 Settings::get(deps.defaults, Settings::glass), this))
    , m_auroraMix(new SpringValue(OnboardingMotion::spring, deps.clock, deps.scheduler,
                                  Settings::get(deps.defaults, Settings::aurora), this))
    , m_check(std::make_unique<TaskCheckmark>(0, false, 14, QColor(), QColor(0, 0, 0, 0)))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size is fixed at the scaled size from sizeHint, so a scale of 0.5 gives half of the
    // stage's width and height, rounded up.
    setFixedSize(sizeHint());
    // Any spring that moves calls frame(), which keeps the glow's box and the painted panel in
    // step during a transition.
    for (SpringValue* v : {m_sceneMix, m_glassMix, m_auroraMix})
        connect(v, &SpringValue::frame, this, &OnboardingStage::frame);
    // Each settings change is filtered by key in settingChanged, which moves only the matching
    // spring.
    connect(&deps.defaults, &Defaults::changed, this, &OnboardingStage::settingChanged);
    // Makes the glow at once when aurora is already on at construction.
    placeGlow();
}

OnboardingStage::~OnboardingStage() = default;

QSize OnboardingStage::sizeHint() const
{
    // Rounded up so a fractional size never clips the last pixel row or column: a width of 100 at
    // scale 0.333 gives 34.
    return QSize(int(std::ceil(StageLayout::width * m_scale)),
                 int(std::ceil(StageLayout::height * m_scale)));
}

// Read from the defaults on every call rather than from the springs, so this is the target even
// while the picture is still fading toward it.
bool OnboardingStage::aurora() const
{
    return Settings::get(m_deps.defaults, Settings::aurora);
}

bool OnboardingStage::glass() const
{
    return Settings::get(m_deps.defaults, Settings::glass);
}

void OnboardingStage::settingChanged(const QString& key)
{
    // Only the key that changed moves a spring, toward 1 or 0.
    if (Settings::aurora.is(key)) m_auroraMix->animateTo(aurora() ? 1 : 0);
    if (Settings::glass.is(key)) m_glassMix->animateTo(glass() ? 1 : 0);
}

void OnboardingStage::setScene(OnboardingScene scene, bool animated)
{
    // Setting the same scene again does nothing, so a fade already running is not restarted.
    if (scene == m_scene) return;
    if (animated) {
        // The old scene is kept so panelRect and paint can blend from it while the spring runs
        // from 0 to 1.
        m_previous = m_scene;
        m_scene = scene;
        m_sceneMix->animate(0, 1);
    } else {
        // Without animation the old scene is dropped and the spring is set to 1, so nothing is
        // left half drawn.
        m_previous.reset();
        m_scene = scene;
        m_sceneMix->jumpTo(1);
    }
    // Repaints and refits the glow at once, without waiting for the spring's first frame.
    frame();
}

void OnboardingStage::setMenuBar(bool menuBar)
{
    if (menuBar == m_menuBar) return;
    m_menuBar = menuBar;
    frame();
}

bool OnboardingStage::isMoving() const
{
    return m_sceneMix->isMoving() || m_glassMix->isMoving() || m_auroraMix->isMoving();
}

QRectF OnboardingStage::panelRect() const
{
    double h = StageLayout::panelHeight(m_scene);
    // The panel height interpolates only while a transition runs: from 120 to 200 at value 0.25 it
    // gives 140.
    if (m_previous && m_sceneMix->isMoving()) {
        const double from = StageLayout::panelHeight(*m_previous);
        h = from + (h - from) * m_sceneMix->value();
    }
    return StageLayout::panelRect(h, m_menuBar);
}

double OnboardingStage::fillOpacity() const
{
    // Linear from 1 (solid) at glass mix 0 down to 0.42 at mix 1; halfway gives 0.71.
    return 1.0 + (0.42 - 1.0) * m_glassMix->unit();
}

double OnboardingStage::glowStrength() const
{
    return m_auroraMix->unit();
}

void OnboardingStage::frame()
{
    // Once the scene spring has settled the old scene is no longer blended, and clearing it stops
    // paint and panelRect from using it.
    if (m_previous && !m_sceneMix->isMoving()) m_previous.reset();
    placeGlow();
    update();
}

void OnboardingStage::placeGlow()
{
    const double strength = glowStrength();
    // There from the moment aurora is switched on until it has faded out.
    const bool wanted = m_auroraMix->target() > 0 || strength > 0;
    // While aurora stays off and no glow exists there is nothing to place.
    if (!wanted && !m_glow) return;
    if (!m_glow) {
        // Drawn inside the outline at the picture's scale; it turns on its own while shown.
        m_glow = new IntelligenceGlow(
            [this](const QSizeF& size) {
                // The callback reads m_menuBar each time it is called, so a later setMenuBar
                // changes the outline without rebuilding the glow.
                return StageLayout::panelShape(QRectF(QPointF(0, 0), size), m_menuBar, m_scale);
            },
            strength, m_scale, true, this);
        m_glow->setClock(&m_deps.clock);
    }
    const QRectF r = panelRect();
    // panelRect is in stage points, so it is scaled into widget pixels before alignment: a box at
    // (10, 0) sized 300 x 60 at scale 0.5 becomes (5, 0) sized 150 x 30.
    m_glow->setGeometry(QRectF(r.topLeft() * m_scale, r.size() * m_scale).toAlignedRect());
    m_glow->setStrength(strength);
    // Hidden, not deleted, once aurora has faded out.
    m_glow->setVisible(wanted);
}

const QImage& OnboardingStage::desktop(bool light, const QSize& pixels, qreal dpr)
{
    // The desktop is redrawn only when its pixel size, pixel ratio or scheme changes; otherwise
    // each frame reuses the cached image.
    if (m_desktop.size() != pixels || m_desktop.devicePixelRatio() != dpr ||
        m_desktopLight != light) {
        m_desktop = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_desktop.setDevicePixelRatio(dpr);
        m_desktopLight = light;
        QPainter p(&m_desktop);
        // The desktop is drawn in stage points and scaled into the image.
        p.scale(m_scale, m_scale);
        StagePainter(p, light ? Scheme::Light : Scheme::Dark, m_deps.language, *m_check)
            .desktop(QRectF(0, 0, StageLayout::width, StageLayout::height));
    }
    return m_desktop;
}

void OnboardingStage::paintEvent(QPaintEvent*)
{
    const Scheme scheme = Theme::schemeOf(this);
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    // The layer is reallocated only when its size changes. The pixel ratio is set every time
    // because the same pixel size can come with a different ratio.
    if (m_layer.size() != pixels) m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(dpr);
    {
        QPainter p(&m_layer);
        // Source mode copies the desktop's alpha too, overwriting whatever the reused layer held
        // after last frame's mask, so no clear is needed.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), desktop(scheme == Scheme::Light, pixels, dpr));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // From here on all drawing is in stage points.
        p.scale(m_scale, m_scale);
        StagePainter painter(p, scheme, m_deps.language, *m_check);
        painter.strip(
            QRectF(0, 0, StageLayout::width, StageLayout::stripHeight),
            Fmt::formatter(m_deps.language, QStringLiteral("HH:mm")).format(m_deps.clock.now()));

        const QRectF panel = panelRect();
        const QPainterPath shape = StageLayout::panelShape(panel, m_menuBar);
        painter.island(shape, panel, m_glassMix->unit(), m_menuBar);
        p.save();
        // The rows keep 24 from the sides, well inside the rounded corners, so the panel's box
        // clips them as its outline would (a box costs far less than a curve).
        p.setClipRect(panel);
        const QRectF column = panel.adjusted(StageLayout::sidePadding, 0, -StageLayout::sidePadding,
                                             -StageLayout::bottomPadding);
        // The new scene's weight is 1 without a transition; otherwise the old scene gets the
        // complement, for example 0.3 in and 0.7 out.
        const double in = m_previous ? m_sceneMix->unit() : 1.0;
        // The old scene is drawn first so the new one lies on top.
        if (m_previous && in < 1) {
            p.setOpacity(1 - in);
            painter.scene(*m_previous, column);
        }
        p.setOpacity(in);
        painter.scene(m_scene, column);
        // Restores the clip and opacity set for the rows.
        p.restore();

        // The top corners are rounded; from four fifths of the height down the picture fades
        // to nothing. Only those parts are touched: the rest stays as drawn.
        const double r = StageLayout::stageRadius;
        const double w = StageLayout::width, h = StageLayout::height;
        p.setClipping(false);
        // DestinationIn keeps the layer's pixels scaled by the alpha painted over them:
        // transparent erases and opaque black keeps.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QPainterPath corners;
        corners.addRect(QRectF(0, 0, r, r));
        corners.addRect(QRectF(w - r, 0, r, r));
        QPainterPath round;
        round.addEllipse(QRectF(0, 0, 2 * r, 2 * r));
        round.addEllipse(QRectF(w - 2 * r, 0, 2 * r, 2 * r));
        // The corner squares minus the circles leave only the parts outside the rounded corners,
        // and those are erased.
        p.fillPath(corners.subtracted(round), Qt::transparent);
        // With fadeFrom at 0.8 and a height of 500, the band runs from 400 down to 500.
        const QRectF band(0, h * StageLayout::fadeFrom, w, h * (1 - StageLayout::fadeFrom));
        QLinearGradient fade(band.topLeft(), band.bottomLeft());
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(band, fade);
    }
    // Composing offscreen keeps the mask from erasing anything already painted beneath the widget.
    QPainter out(this);
    out.drawImage(QPointF(0, 0), m_layer);
}

void OnboardingStage::changeEvent(QEvent* e)
{
    // A palette change can switch the scheme; the repaint picks it up, and the desktop cache
    // redraws because its scheme flag then differs.
    if (e->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(e);
}
