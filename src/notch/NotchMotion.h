#pragma once

#include "kit/Motion.h"

#include <functional>

class QWidget;
class QGraphicsOpacityEffect;

// The notch's shared animations.
namespace NotchMotion {

using Spring = ::Motion::Spring;

// Every change of the panel's state except a timer starting or stopping.
inline constexpr Spring spring{0.36, 0.86};
// A timer starting or stopping: the collapsed timer's wings come or go.
inline constexpr Spring wobble{0.48, 0.62};

// A fade of the rows the expanded panel inserts and removes in place.
struct Fade {
    double duration;
    double delay;
};
inline constexpr Fade inlineRowIn{0.18, 0.08};
inline constexpr Fade inlineRowOut{0.10, 0.0};

// Fades `w` in with `fade` (from fully transparent); the effect is removed when done, so the
// widget draws as usual afterwards. Without animations it shows at once.
void fadeIn(QWidget* w, Fade fade = inlineRowIn);
// Fades `w` out with `fade`, then runs `done` (which usually deletes or hides the widget). The
// widget takes no clicks while it fades. Without animations `done` runs at once.
void fadeOut(QWidget* w, std::function<void()> done, Fade fade = inlineRowOut);
// Inserted and removed rows: fadeIn / fadeOut with the inline-row timings.
inline void insertRow(QWidget* w)
{
    fadeIn(w, inlineRowIn);
}
inline void removeRow(QWidget* w, std::function<void()> done)
{
    fadeOut(w, std::move(done), inlineRowOut);
}

// The opacity of a fade `elapsed` seconds after it began: 0 before its delay, then along the
// ease-out curve to 1 at the end of its duration. For fading out, 1 minus this.
double fadeProgress(Fade fade, double elapsed);

} // namespace NotchMotion
