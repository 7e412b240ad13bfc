#pragma once

#include <QString>

#include <functional>

struct OnboardingDeps;

namespace DebugSnapshots {

// Runs a step `seconds` from now (DebugSnapshots::after in the program; tests run it their way).
using Later = std::function<void(double seconds, std::function<void()> step)>;

// The onboarding's snapshots of the extended self-check: with aurora and glass switched on,
// ten windows, each written to "<folder>/<name>.png" `delay` seconds after it was made and then
// taken away: the customize page and its appearance section, dark and light
// ("onboarding-customize-dark", ...), the six demo cards dark and light ("onboarding-demos-…"),
// and the four welcome scenes with autoplay off ("onboarding-0" to "onboarding-3"; the tasks
// scene light, the others dark). No check is made.
void onboardingSnapshots(const OnboardingDeps& deps, const QString& folder, const Later& later,
                         double delay = 0.6);

} // namespace DebugSnapshots
