#include "notch/NotchMotion.h"

#include "kit/Motion.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Animates the opacity of a fresh effect on `w` from `from` to `to`; `done` runs at the end
// (also when the widget goes away first, which ends the animation with it).
void animateOpacity(QWidget* w, double from, double to, NotchMotion::Fade fade,
                    std::function<void()> done)
{
    auto* effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(from);
    w->setGraphicsEffect(effect);
    QPointer<QGraphicsOpacityEffect> weakEffect(effect);
    auto* anim = new QVariantAnimation(w);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(int(std::lround((fade.duration + fade.delay) * 1000)));
    QObject::connect(anim, &QVariantAnimation::valueChanged, w,
                     [weakEffect, anim, from, to, fade](const QVariant&) {
                         if (!weakEffect) return;
                         const double t =
                             NotchMotion::fadeProgress(fade, anim->currentTime() / 1000.0);
                         weakEffect->setOpacity(from + (to - from) * t);
                     });
    // The end is handled on the next turn of the event loop: the effect and the widget may be
    // deleted there, which must not happen inside the animation's own signal.
    QPointer<QWidget> guard(w);
    QObject::connect(
        anim, &QVariantAnimation::finished, w,
        [guard, weakEffect, done] {
            if (guard && weakEffect && guard->graphicsEffect() == weakEffect)
                guard->setGraphicsEffect(nullptr);
            if (done) done();
        },
        Qt::QueuedConnection);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

double NotchMotion::fadeProgress(Fade fade, double elapsed)
{
    const double t = elapsed - fade.delay;
    if (t <= 0) return 0;
    if (fade.duration <= 0 || t >= fade.duration) return 1;
    return Motion::easeOut().valueForProgress(t / fade.duration);
}

void NotchMotion::fadeIn(QWidget* w, Fade fade)
{
    if (!w) return;
    if (!Motion::animationsEnabled()) {
        w->setGraphicsEffect(nullptr);
        return;
    }
    animateOpacity(w, 0.0, 1.0, fade, {});
}

void NotchMotion::fadeOut(QWidget* w, std::function<void()> done, Fade fade)
{
    if (!w || !Motion::animationsEnabled()) {
        if (done) done();
        return;
    }
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    animateOpacity(w, 1.0, 0.0, fade, std::move(done));
}
