/*
 * Tests for the onboarding window controller, driven through a shared OnboardingFixture that
 * supplies the dependencies, a settings store and a scheduler whose time is moved by advance().
 * The window is made on the first show() and kept for later ones. Each close marks onboarding done
 * in the settings and emits finished once 0.3 of fixture time has passed. The tests also check
 * that closing stops the welcome page's ticking, that a chosen language rebuilds the content on
 * the next pass of the event loop, and that a theme change repaints the window at once.
 */
#include "OnboardingFixture.h"
#include "kit/AppTheme.h"
#include "kit/LanguagePicker.h"
#include "onboarding/OnboardingButton.h"
#include "onboarding/OnboardingCustomizeView.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWelcomeView.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowTest : public ::testing::Test {
protected:
    // Resets the theme to the system one and flushes deferred deletions, so widgets left for
    // deleteLater and a theme set by a test do not carry into the next test.
    void TearDown() override
    {
        AppTheme(AppTheme::system).apply();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clicks at the centre of the widget's rectangle, so the press lands inside it whatever its
    // size.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    OnboardingFixture f;
};

} // namespace

TEST_F(WindowTest, OneFixedWindowMadeOnTheFirstShow)
{
    OnboardingWindowController controller(f.deps());
    EXPECT_EQ(controller.window(), nullptr);
    controller.show();
    OnboardingWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(880, 680));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_NE(controller.view()->welcome(), nullptr);

    // The position is recorded so the check below can show that a second show() neither rebuilds
    // nor moves the window.
    const QPoint at = window->pos();
    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(window->pos(), at);
    window->close();
    EXPECT_FALSE(window->isVisible());
    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, EveryCloseMarksItDoneAndFinishesLater)
{
    OnboardingWindowController controller(f.deps());
    QSignalSpy finished(&controller, &OnboardingWindowController::finished);
    controller.show();
    EXPECT_FALSE(Settings::has(f.defaults, Settings::onboardingDone));
    controller.window()->close();
    EXPECT_TRUE(Settings::get(f.defaults, Settings::onboardingDone));
    // At 0.29 finished has not fired; the 0.01 below brings the total to 0.3, and it fires once.
    f.advance(0.29);
    EXPECT_EQ(finished.count(), 0);
    // Not cancelled by a show in between.
    controller.show();
    f.advance(0.01);
    EXPECT_EQ(finished.count(), 1);

    // Again at the next close.
    Settings::set(f.defaults, Settings::onboardingDone, false);
    controller.window()->close();
    EXPECT_TRUE(Settings::get(f.defaults, Settings::onboardingDone));
    // Only the time since this second close counts here, so a full 0.3 is needed, and no scheduled
    // work is left afterwards.
    f.advance(0.3);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(f.scheduler.pending(), 0u);
}

TEST_F(WindowTest, StartClosesAndAReopenedWindowShowsThePageItClosedOn)
{
    OnboardingWindowController controller(f.deps());
    controller.show();
    click(controller.view()->welcome()->nextButton());
    ASSERT_TRUE(controller.view()->isCustomizing());
    OnboardingCustomizeView* page = controller.view()->customize();
    ASSERT_NE(page, nullptr);
    click(page->startButton());
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_TRUE(Settings::get(f.defaults, Settings::onboardingDone));
    controller.show();
    EXPECT_TRUE(controller.view()->isCustomizing());

    // Back builds the welcome page anew: first scene, autoplay on.
    click(controller.view()->customize()->backButton());
    // Runs pending deferred deletions so that any page scheduled for deletion by Back is gone
    // before the welcome page is inspected.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OnboardingWelcomeView* welcome = controller.view()->welcome();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->scene(), OnboardingScene::notch);
    EXPECT_TRUE(welcome->autoplay());
    EXPECT_TRUE(welcome->isTicking());
}

TEST_F(WindowTest, AClosedWindowLeavesNoWorkBehind)
{
    OnboardingWindowController controller(f.deps());
    controller.show();
    EXPECT_TRUE(controller.view()->welcome()->isTicking());
    controller.window()->close();
    EXPECT_FALSE(controller.view()->welcome()->isTicking());
    f.advance(0.3);
    EXPECT_EQ(f.scheduler.pending(), 0u);
}

TEST_F(WindowTest, ALanguageChosenInTheWindowRebuildsItFromItsFirstPage)
{
    OnboardingWindowController controller(f.deps());
    controller.show();
    OnboardingView* first = controller.view();
    QComboBox* menu = first->welcome()->languagePicker()->control();
    const int english = menu->findData(QStringLiteral("en"));
    ASSERT_GE(english, 0);
    // As the user picks it: the menu belongs to the content about to be replaced.
    menu->setCurrentIndex(english);
    emit menu->activated(english);
    // The view is not replaced while the signal is still being handled; the rebuild waits for the
    // event loop.
    EXPECT_EQ(controller.view(), first);
    // Posted events run the rebuild, and the deferred deletions that follow destroy the old view.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_NE(controller.view(), first);
    EXPECT_NE(controller.view()->welcome(), nullptr);
    EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("Getting Started with Tavrine"));
    EXPECT_EQ(controller.view()->welcome()->nextButton()->text(), QStringLiteral("Continue"));
    Settings::set(f.defaults, Settings::appLanguage, QStringLiteral("ru"));
    AppLanguage::shared().setCode(QStringLiteral("ru"));
    QApplication::processEvents();
}

TEST_F(WindowTest, TheWindowFollowsAThemeChangeAtOnce)
{
    OnboardingWindowController controller(f.deps());
    controller.show();
    for (const AppTheme theme : {AppTheme(AppTheme::dark), AppTheme(AppTheme::light)}) {
        SCOPED_TRACE(theme.rawValue().toStdString());
        theme.apply();
        QApplication::processEvents();
        const QImage image = controller.window()->grab().toImage();
        // A pixel 4 in from the bottom-left corner shows the window's background; the test checks
        // only red and blue, expecting 0 for dark and 255 for light.
        const QRgb corner = image.pixel(4, image.height() - 4);
        const int paper = theme == AppTheme(AppTheme::dark) ? 0 : 255;
        EXPECT_EQ(qRed(corner), paper);
        EXPECT_EQ(qBlue(corner), paper);
    }
}
