/*
 * Lists the four scenes in enum order, maps raw values onto them, and steps through them with
 * next(), wrapping from report back to notch.
 */
#include "onboarding/OnboardingScene.h"

const QList<OnboardingScene>& OnboardingScene::allCases()
{
    static const QList<OnboardingScene> all{notch, timer, tasks, report};
    return all;
}

std::optional<OnboardingScene> OnboardingScene::fromRaw(int raw)
{
    if (raw < 0 || raw >= allCases().size()) return std::nullopt;
    return allCases()[raw];
}

OnboardingScene OnboardingScene::next() const
{
    return allCases()[(rawValue() + 1) % allCases().size()];
}
