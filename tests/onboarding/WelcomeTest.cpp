/*
 * Tests the welcome page: its scene tabs, caption, stage, autoplay, next button and language
 * picker. page() builds the view at the window's 880×680 size and shows it. Autoplay runs on the
 * fixture's fake scheduler, so advancing the clock by exact seconds steps through the scenes, and
 * hiding the page leaves nothing scheduled. Texts are compared with the Russian source strings,
 * either as written or through L(). The view reads the menu-bar flag through the deps, so
 * f.menuBar is set before the page is built.
 */
#include "OnboardingFixture.h"
#include "kit/LanguagePicker.h"
#include "kit/TextLine.h"
#include "onboarding/OnboardingButton.h"
#include "onboarding/OnboardingMotion.h"
#include "onboarding/OnboardingStage.h"
#include "onboarding/OnboardingWelcomeView.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WelcomeTest : public ::testing::Test {
protected:
    std::unique_ptr<OnboardingWelcomeView> page(OnboardingScene scene = OnboardingScene::notch,
                                                bool autoplay = true)
    {
        auto view = std::make_unique<OnboardingWelcomeView>(f.deps(), scene, autoplay);
        // Showing the page matters: it ticks only while visible, as AHiddenPageDoesNotTick checks.
        view->resize(880, 680);
        view->show();
        return view;
    }
    OnboardingFixture f;
};

} // namespace

TEST_F(WelcomeTest, AutoplayShowsTheNextSceneEveryFiveSeconds)
{
    const auto view = page();
    EXPECT_TRUE(view->isTicking());
    const OnboardingScene::Case expected[] = {OnboardingScene::timer, OnboardingScene::tasks,
                                              OnboardingScene::report, OnboardingScene::notch,
                                              OnboardingScene::timer};
    // At 4.9 s the first scene still shows, and the switch lands at exactly 5 s. From there each 5
    // s step moves one scene on, wrapping from report back to notch.
    f.advance(4.9);
    EXPECT_EQ(view->scene(), OnboardingScene::notch);
    f.advance(0.1);
    for (const auto scene : expected) {
        SCOPED_TRACE(int(scene));
        EXPECT_EQ(view->scene(), OnboardingScene(scene));
        EXPECT_EQ(view->stage()->scene(), OnboardingScene(scene));
        EXPECT_EQ(view->captionLine()->text(), L(OnboardingWelcomeView::caption(scene, false)));
        // Exactly one tab is selected: the one of the current scene.
        for (const OnboardingScene& s : OnboardingScene::allCases())
            EXPECT_EQ(view->tab(s)->isSelected(), s == OnboardingScene(scene));
        f.advance(5);
    }
}

TEST_F(WelcomeTest, AClickOnAnyTabEndsAutoplayForGood)
{
    for (const OnboardingScene& clicked : OnboardingScene::allCases()) {
        SCOPED_TRACE(clicked.rawValue());
        const auto view = page();
        // Clicking any tab, even the current one, turns autoplay off. Thirty seconds later the
        // scene hasn't moved.
        QTest::mouseClick(view->tab(clicked), Qt::LeftButton, {},
                          view->tab(clicked)->rect().center());
        EXPECT_FALSE(view->autoplay());
        EXPECT_FALSE(view->isTicking());
        EXPECT_EQ(view->scene(), clicked);
        f.advance(30);
        EXPECT_EQ(view->scene(), clicked);
        // Hidden and shown again, it still stays.
        view->hide();
        view->show();
        // Unlike a page that was only hidden, showing it again does not restart the tick, because
        // autoplay itself is off.
        EXPECT_FALSE(view->isTicking());
    }
}

TEST_F(WelcomeTest, APageWithoutAutoplayKeepsItsScene)
{
    const auto view = page(OnboardingScene::tasks, false);
    // Built without autoplay, the page never ticks, and its starting tab stays selected.
    EXPECT_FALSE(view->isTicking());
    f.advance(20);
    EXPECT_EQ(view->scene(), OnboardingScene::tasks);
    EXPECT_TRUE(view->tab(OnboardingScene::tasks)->isSelected());
}

TEST_F(WelcomeTest, AHiddenPageDoesNotTick)
{
    const auto view = page();
    view->hide();
    EXPECT_FALSE(view->isTicking());
    // Hiding leaves no job pending in the fake scheduler, so 12 s pass with no change.
    EXPECT_EQ(f.scheduler.pending(), 0u);
    f.advance(12);
    EXPECT_EQ(view->scene(), OnboardingScene::notch);
    // Shown again, the next scene comes 5 s later.
    view->show();
    EXPECT_TRUE(view->isTicking());
    // The count restarts from the full 5 s when the page is shown again; it does not resume from
    // where it stood.
    f.advance(4.9);
    EXPECT_EQ(view->scene(), OnboardingScene::notch);
    f.advance(0.1);
    EXPECT_EQ(view->scene(), OnboardingScene::timer);
}

TEST_F(WelcomeTest, TheFirstSceneIsWordedForTheTrayWhereItPresentsTheProgram)
{
    for (const bool menuBar : {false, true}) {
        SCOPED_TRACE(menuBar);
        // The flag is set before each page is built. The stage must receive the same form, and the
        // timer tab reads the same in both forms.
        f.menuBar = menuBar;
        const auto view = page();
        EXPECT_EQ(view->tab(OnboardingScene::notch)->text(),
                  menuBar ? L("Строка меню") : QStringLiteral("Notch"));
        EXPECT_EQ(view->captionLine()->text(),
                  menuBar ? L("Щёлкните значок Tavrine в\u00A0строке меню, и\u00A0он раскроется.")
                          : L("Наведите курсор на\u00A0вырез экрана, и\u00A0Tavrine раскроется."));
        // In Russian too the words are this desktop's: the tray, not a menu bar.
        EXPECT_EQ(view->tab(OnboardingScene::notch)->text(),
                  menuBar ? QStringLiteral("Трей") : QStringLiteral("Notch"));
        EXPECT_EQ(view->stage()->menuBar(), menuBar);
        // The other scenes read the same either way.
        EXPECT_EQ(view->tab(OnboardingScene::timer)->text(),
                  QStringLiteral("Секундомер или таймер"));
    }
}

TEST_F(WelcomeTest, ASceneChangeCrossFadesTheCaption)
{
    const auto view = page(OnboardingScene::notch, false);
    // The caption text switches at once (the cross-fade is only visual), while the stage keeps
    // moving until the springs settle.
    view->chooseScene(OnboardingScene::report);
    EXPECT_TRUE(view->stage()->isMoving());
    EXPECT_EQ(view->captionLine()->text(),
              QStringLiteral(
                  "Всё время по\u00A0дням и\u00A0проектам. Можно показывать в\u00A0Календаре."));
    f.settle();
    EXPECT_FALSE(view->stage()->isMoving());
}

TEST_F(WelcomeTest, NextByTheButtonOrReturn)
{
    const auto view = page();
    QSignalSpy next(view.get(), &OnboardingWelcomeView::next);
    // Both the button click and the Return key emit next, so two signals in total. The page is
    // made the active window before the key is sent.
    QTest::mouseClick(view->nextButton(), Qt::LeftButton, {}, view->nextButton()->rect().center());
    EXPECT_EQ(next.count(), 1);
    QApplication::setActiveWindow(view.get());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(next.count(), 2);
    // The next button has a fixed 220×44 size.
    EXPECT_EQ(view->nextButton()->size(), QSize(220, 44));
}

TEST_F(WelcomeTest, TheLanguageMenuSitsInTheTopRightCorner)
{
    const auto view = page();
    LanguagePicker* picker = view->languagePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->geometry().top(), 14);
    // QRect::right() is left + width − 1, hence the extra 1. On the 880-wide page the picker's
    // right edge is 861, leaving 18. Its top is at 14.
    EXPECT_EQ(view->width() - picker->geometry().right() - 1, 18);
    // The picker's current entry carries the language setting as its data.
    EXPECT_EQ(picker->control()->currentData().toString(), AppLanguage::shared().setting());
}

TEST_F(WelcomeTest, ItsWordsKeepTheirNoBreakSpaces)
{
    // Short words stay on the line of the word they lead into.
    const auto view = page(OnboardingScene::notch, false);
    QStringList headlines;
    for (const TextLine* line : view->findChildren<TextLine*>())
        headlines << line->text();
    EXPECT_TRUE(headlines.contains(QStringLiteral("Добро пожаловать в\u00A0Tavrine")));
    EXPECT_TRUE(headlines.contains(QStringLiteral("Учёт времени прямо в\u00A0Notch")));
    EXPECT_EQ(view->tab(OnboardingScene::report)->text(), QStringLiteral("Журнал и\u00A0отчёт"));
    const struct {
        OnboardingScene::Case scene;
        const char* caption;
    } cases[] = {
        {OnboardingScene::notch,
         "Наведите курсор на Notch вверху экрана, и\u00A0Tavrine раскроется."},
        {OnboardingScene::timer,
         "Кнопка с\u00A0часами рядом с\u00A0проектом задаёт обратный отсчёт."},
        {OnboardingScene::tasks, "Список дел с\u00A0приоритетами во\u00A0вкладке «Задачи»."},
        {OnboardingScene::report,
         "Всё время по\u00A0дням и\u00A0проектам. Можно показывать в\u00A0Календаре."},
    };
    for (const auto& c : cases) {
        view->chooseScene(c.scene);
        EXPECT_EQ(view->captionLine()->text(), QString::fromUtf8(c.caption));
    }
    f.menuBar = true;
    // The temporary page is deleted at the end of this statement. Built with the menu-bar flag on,
    // its caption uses the tray wording.
    EXPECT_EQ(page()->captionLine()->text(),
              QStringLiteral("Щёлкните значок Tavrine в\u00A0трее, и\u00A0он раскроется."));
}
