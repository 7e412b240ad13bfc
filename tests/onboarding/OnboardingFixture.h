#pragma once

#include "kit/Shell.h"
#include "onboarding/OnboardingDeps.h"
#include "onboarding/OnboardingMotion.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"

#include <QTemporaryDir>
#include <functional>

// What the onboarding's views run on in a test: settings of their own in a temporary folder,
// the program's language (the views translate through it) with the tables of the sources, a
// fake clock at a fixed moment and a fake scheduler that runs as the clock moves, and a shell
// whose calendar mirror the test plays.
struct OnboardingFixture {
    OnboardingFixture()
        : defaults(dir.path() + QStringLiteral("/settings.json"))
    {
        AppLanguage::setTableFolder(QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations"));
        AppLanguage::shared().setCode(QStringLiteral("ru"));
    }
    ~OnboardingFixture()
    {
        AppLanguage::setTableFolder(QString());
        AppLanguage::shared().setCode(QStringLiteral("ru"));
    }
    OnboardingFixture(const OnboardingFixture&) = delete;
    OnboardingFixture& operator=(const OnboardingFixture&) = delete;

    OnboardingDeps deps()
    {
        return OnboardingDeps{defaults,
                              AppLanguage::shared(),
                              shell,
                              clock,
                              scheduler,
                              [this] { return menuBar; },
                              [this]() -> QWidget* { return google ? google() : nullptr; }};
    }
    // Moves the clock (and with it every spring) and runs the work that falls due.
    void advance(double seconds) { scheduler.advance(seconds); }
    // Until every spring has come to rest and shown its last frame.
    void settle() { advance(OnboardingMotion::settleTime() + 0.1); }

    QTemporaryDir dir;
    Defaults defaults;
    // 2025-03-14 14:07 UTC.
    FakeClock clock{Moment(1741961220.0)};
    FakeScheduler scheduler{clock};
    Shell shell;
    bool menuBar = false;
    std::function<QWidget*()> google;
};
