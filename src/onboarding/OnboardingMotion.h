#pragma once

#include "kit/Motion.h"

// The onboarding's one spring: its page switches, scene changes and switches all move with it.
namespace OnboardingMotion {
inline constexpr Motion::Spring spring{0.5, 0.85};
// Seconds until the spring rests within a thousandth of its target.
inline double settleTime()
{
    return Motion::settleTime(spring.response, spring.damping);
}
} // namespace OnboardingMotion
