#pragma once

#include "kit/Theme.h"

// The notch's two colours, resolved against the colour scheme where they are drawn: ink for
// text and glyphs, paper for the ground.
namespace NotchInk {
inline QColor color(Scheme scheme, double opacity = 1.0)
{
    return Theme::color(Role::NotchInk, scheme, opacity);
}
} // namespace NotchInk

namespace NotchPaper {
inline QColor color(Scheme scheme, double opacity = 1.0)
{
    return Theme::color(Role::NotchPaper, scheme, opacity);
}
} // namespace NotchPaper
