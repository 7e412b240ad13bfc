/*
 * Decides which backdrop layers show for a glass setting, an expansion state and a colour scheme,
 * interpolates between two such states and paints them. Separate routines paint a soft outer
 * shadow and an inner edge along a path. NotchBackgroundView keeps three sets of layers: the ones
 * it shows now, the ones it started from and its target. Each setter recomputes the target and
 * either jumps to it or lets a critically damped spring blend towards it, repainting on every
 * step.
 */
#include "kit/NotchBackground.h"

#include "kit/Motion.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

using namespace NotchBackground;

Layers NotchBackground::layers(bool glass, bool expanded, Scheme scheme)
{
    Layers l;
    // Glass shows only while expanded. With glass on and the panel collapsed, glassGroup stays
    // true but glassOpacity is 0 and solidOpacity is 1.
    l.light = expanded && scheme == Scheme::Light;
    const bool shown = expanded && glass;
    l.glassGroup = glass;
    l.glassOpacity = shown ? 1 : 0;
    l.solidOpacity = shown ? 0 : 1;
    l.outline = l.light;
    l.lightMix = l.light ? 1 : 0;
    return l;
}

Layers NotchBackground::blend(const Layers& from, const Layers& to, double t)
{
    // Flags switch to `to` at once; only the three numbers interpolate, and a t outside 0..1
    // extrapolates them.
    Layers l = to;
    l.glassOpacity = from.glassOpacity + (to.glassOpacity - from.glassOpacity) * t;
    l.solidOpacity = from.solidOpacity + (to.solidOpacity - from.solidOpacity) * t;
    l.lightMix = from.lightMix + (to.lightMix - from.lightMix) * t;
    return l;
}

QColor NotchBackground::base(const Layers& l)
{
    const QColor dark = Theme::color(Role::NotchPaper, Scheme::Dark);
    const QColor light = Theme::color(Role::NotchPaper, Scheme::Light);
    // Clamped because a spring with damping below 1 can carry t, and so lightMix, past 1. At m =
    // 0.5 each channel sits midway between the two paper colours.
    const double m = std::clamp(l.lightMix, 0.0, 1.0);
    return QColor::fromRgbF(float(dark.redF() + (light.redF() - dark.redF()) * m),
                            float(dark.greenF() + (light.greenF() - dark.greenF()) * m),
                            float(dark.blueF() + (light.blueF() - dark.blueF()) * m),
                            float(dark.alphaF() + (light.alphaF() - dark.alphaF()) * m));
}

void BehindWindowBlur::paint(QPainter& p, const QRectF& frame, bool light)
{
    QColor c = Theme::color(Role::NotchPaper, light ? Scheme::Light : Scheme::Dark, tintOpacity);
    p.fillRect(frame, c);
}

void NotchBackground::paint(QPainter& p, const QPainterPath& shape, const QRectF& frame,
                            const Layers& l)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor b = base(l);
    auto withAlpha = [](QColor c, double a) {
        c.setAlphaF(float(a));
        return c;
    };
    // While blending, the glass and solid layers both draw at partial opacity and crossfade. Each
    // sets its opacity inside its own save/restore so it does not leak into the next layer.
    if (l.glassGroup && l.glassOpacity > 0) {
        p.save();
        p.setOpacity(l.glassOpacity);
        BehindWindowBlur::paint(p, frame, l.light);
        p.fillRect(frame, withAlpha(b, 0.3));
        QLinearGradient veil(frame.topLeft(), frame.bottomLeft());
        veil.setColorAt(0, withAlpha(b, 0.45));
        veil.setColorAt(0.5, withAlpha(b, 0.1));
        veil.setColorAt(1, withAlpha(b, 0));
        p.fillRect(frame, veil);
        // The rim is faint at the top and strongest at the bottom. Half of its 1.5 width falls
        // outside the shape and is cut off by the caller's clip.
        QLinearGradient rim(frame.topLeft(), frame.bottomLeft());
        const QColor white = Theme::color(Role::OnAccent, Scheme::Dark);
        rim.setColorAt(0, withAlpha(white, 0.02));
        rim.setColorAt(0.5, withAlpha(white, 0.1));
        rim.setColorAt(1, withAlpha(white, 0.3));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(rim), 1.5));
        p.drawPath(shape);
        p.restore();
    }
    if (l.solidOpacity > 0) {
        p.save();
        p.setOpacity(l.solidOpacity);
        p.fillRect(frame, b);
        p.restore();
    }
    if (l.outline) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Theme::color(Role::Shadow, Scheme::Light, 0.12), 1.0));
        p.drawPath(shape);
    }
    p.restore();
}

void NotchBackground::paintShadow(QPainter& p, const QPainterPath& shape, double strength)
{
    if (strength <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Outside the shape only: the body itself is drawn by the backdrop, which may be see-through.
    QPainterPath outside;
    outside.addRect(shape.boundingRect().adjusted(
        -shadowRadius - 1, -shadowRadius - 1, shadowRadius + 1, shadowRadius + shadowOffset + 1));
    // The clip is set before the translate, so it stays on the unmoved shape while the strokes
    // shift down by shadowOffset.
    p.setClipPath(outside.subtracted(shape));
    p.translate(0, shadowOffset);
    // Strokes from wide to narrow, each adding a little: the shade builds up towards the
    // outline and fades out at `shadowRadius`.
    p.setBrush(Qt::NoBrush);
    constexpr int steps = 10;
    // Widths run 20, 18 … 2 and each reaches half its width past the outline. A point just outside
    // lies under all ten strokes (about 0.30 combined at 0.035 each), and a point 9 out lies under
    // one.
    for (int i = steps; i >= 1; --i) {
        const double width = 2 * shadowRadius * i / steps;
        p.setPen(QPen(Theme::color(Role::Shadow, Scheme::Light, 0.035 * strength), width,
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
    p.restore();
}

void NotchBackground::paintEdge(QPainter& p, const QPainterPath& shape, double strength)
{
    if (strength <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The faint shade: strokes narrowing towards the outline, so it darkens outwards.
    constexpr int steps = 4;
    // Widths 8, 6, 4 and 2 reach 4 down to 1 inside the clip, so the layers overlap most next to
    // the outline.
    for (int i = steps; i >= 1; --i) {
        const double width = 2 * edgeShade * i / steps;
        p.setPen(QPen(Theme::color(Role::Shadow, Scheme::Light, 0.025 * strength), width,
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
    // The rim: the stroke is centred on the outline, so half of it shows inside.
    p.setPen(QPen(Theme::color(Role::Shadow, Scheme::Light, 0.3 * strength), 2 * edgeWidth,
                  Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
    p.restore();
}

NotchBackgroundView::NotchBackgroundView(QWidget* parent)
    : QWidget(parent)
    , m_anim(new SpringAnimation(0.35, 1.0, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shape = [](const QSizeF& s) {
        QPainterPath p;
        p.addRect(QRectF(QPointF(0, 0), s));
        return p;
    };
    m_current = m_from = m_target = layers(m_glass, m_expanded, m_scheme);
    // t runs from 0 to 1, blending from the layers the last retarget started from towards its
    // target.
    connect(m_anim, &SpringAnimation::progress, this, [this](double t) {
        m_current = blend(m_from, m_target, t);
        update();
    });
}

void NotchBackgroundView::setShape(ShapeFn shape)
{
    m_shape = std::move(shape);
    update();
}

void NotchBackgroundView::setGlass(bool glass)
{
    m_glass = glass;
    retarget(false);
}

void NotchBackgroundView::setExpanded(bool expanded, bool animated)
{
    m_expanded = expanded;
    retarget(animated);
}

void NotchBackgroundView::setScheme(Scheme scheme)
{
    m_scheme = scheme;
    retarget(false);
}

void NotchBackgroundView::setOwnEdge(bool on)
{
    if (on == m_ownEdge) return;
    m_ownEdge = on;
    update();
}

void NotchBackgroundView::retarget(bool animated)
{
    // Starting from the current, possibly halfway, layers means a change during a blend carries on
    // from where it is instead of jumping back.
    m_from = m_current;
    m_target = layers(m_glass, m_expanded, m_scheme);
    if (animated) {
        m_anim->start();
    } else {
        // Stopping keeps a still-running spring from overwriting the jump with later blended
        // frames.
        m_anim->stop();
        m_current = m_target;
        update();
    }
}

void NotchBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = rect();
    const QPainterPath shape = m_shape(frame.size());
    p.setClipPath(shape);
    NotchBackground::paint(p, shape, frame, m_current);
    // `light` takes the target's value at once. The edge therefore appears as soon as the panel
    // expands and then strengthens with lightMix, and it vanishes at once on collapse.
    if (m_ownEdge && m_current.light) NotchBackground::paintEdge(p, shape, m_current.lightMix);
}
