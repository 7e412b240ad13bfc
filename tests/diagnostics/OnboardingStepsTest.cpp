/*
 * Runs the onboarding snapshot maker on a fixture and checks what it leaves: aurora and glass
 * settings turned on, ten visible windows titled onboarding-*, and ten steps each handed back with
 * a 0.6 second delay. The test runs the steps itself instead of waiting, then delivers deferred
 * deletions and expects no such window still visible. After waitForPictures it reads each PNG from
 * the temporary folder, checks its logical size and whether its corner is dark or light, and saves
 * a copy into a gallery folder beside the build.
 */
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/OnboardingSnapshots.h"
#include "platform/Settings.h"

#include "onboarding/OnboardingFixture.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

TEST(OnboardingSteps, TenWindowsWrittenAfterTheirDelayAndTakenAway)
{
    OnboardingFixture f;
    QTemporaryDir out;
    QList<std::pair<double, std::function<void()>>> steps;
    // The windows on screen, each titled with its picture's name.
    const auto shown = [] {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith(u"onboarding-"))
                names << w->windowTitle();
        return names;
    };
    DebugSnapshots::onboardingSnapshots(f.deps(), out.path(),
                                        [&](double seconds, std::function<void()> step) {
                                            steps.append({seconds, step});
                                        });

    // Aurora and glass are on for the pictures, and stay on for the later steps.
    EXPECT_TRUE(Settings::get(f.defaults, Settings::aurora));
    EXPECT_TRUE(Settings::get(f.defaults, Settings::glass));
    ASSERT_EQ(steps.size(), 10);
    for (const auto& step : steps)
        EXPECT_DOUBLE_EQ(step.first, 0.6);
    EXPECT_EQ(shown().size(), 10);
    QApplication::processEvents();
    for (const auto& step : steps)
        step.second();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown().isEmpty());
    DebugSnapshots::waitForPictures();

    const struct {
        const char* name;
        QSize size;
        bool dark;
    } pictures[] = {
        {"onboarding-customize-dark", {880, 680}, true},
        {"onboarding-customize-light", {880, 680}, false},
        {"onboarding-appearance-dark", {600, 560}, true},
        {"onboarding-appearance-light", {600, 560}, false},
        {"onboarding-demos-dark", {760, 900}, true},
        {"onboarding-demos-light", {760, 900}, false},
        {"onboarding-0", {880, 680}, true},
        {"onboarding-1", {880, 680}, true},
        {"onboarding-2", {880, 680}, false},
        {"onboarding-3", {880, 680}, true},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QImage image(out.filePath(QString::fromLatin1(p.name) + QStringLiteral(".png")));
        ASSERT_FALSE(image.isNull());
        // Dividing by the device pixel ratio gives the logical size, so a picture taken at ratio 2
        // as 1760 by 1360 still matches 880 by 680.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), p.size);
        // The notch's paper under the view, in the step's scheme.
        const QRgb corner = image.pixel(2, image.height() - 2);
        EXPECT_EQ(qRed(corner), p.dark ? 0 : 255);
        // Kept in the build's gallery for a reviewer.
        const QString gallery =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
        QDir().mkpath(gallery);
        image.save(QDir(gallery).filePath(QStringLiteral("selfcheck-") +
                                          QString::fromLatin1(p.name) + QStringLiteral(".png")));
    }
}
