#pragma once

#include <QList>
#include <optional>

// The four scenes of the onboarding's stage, in the order of the welcome page's tabs.
struct OnboardingScene {
    enum Case { notch = 0, timer = 1, tasks = 2, report = 3 };

    constexpr OnboardingScene(Case c = notch)
        : value(c)
    {
    }

    static const QList<OnboardingScene>& allCases();
    // The scene of a raw value; none outside 0...3.
    static std::optional<OnboardingScene> fromRaw(int raw);
    constexpr int rawValue() const { return int(value); }
    constexpr int id() const { return rawValue(); }
    // The scene after this one, from the last back to the first.
    OnboardingScene next() const;

    constexpr bool operator==(const OnboardingScene&) const = default;

    Case value;
};
