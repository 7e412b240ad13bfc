/*
 * Drives the onboarding customize page through clicks, key presses and hover events. It checks
 * what each control writes to the fixture's settings and what the page shows back. Each test
 * builds a fresh view from the OnboardingFixture dependencies, so state the page reads when it is
 * made is read again for every page. That state includes the calendar mirror and the Google
 * section factory. Settings changed outside the page are also checked to reach its switches.
 * TearDown puts the shared app theme back to system after every test.
 */
#include "OnboardingFixture.h"
#include "journal/ExtrasSection.h"
#include "kit/AppTheme.h"
#include "kit/DisplayMode.h"
#include "kit/SwitchControl.h"
#include "kit/TextLine.h"
#include "kit/ThemeButtons.h"
#include "onboarding/OnboardingButton.h"
#include "onboarding/OnboardingCustomizeView.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingInfo.h"
#include "onboarding/OnboardingMotion.h"
#include "onboarding/OnboardingPreviewParts.h"
#include "onboarding/OnboardingStage.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CustomizeTest : public ::testing::Test {
protected:
    // Builds a fresh page from the fixture's dependencies at a fixed 880 by 680 and shows it.
    std::unique_ptr<OnboardingCustomizeView> page()
    {
        auto view = std::make_unique<OnboardingCustomizeView>(f.deps());
        view->resize(880, 680);
        view->show();
        return view;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Sends a synthetic enter event at (5, 5) inside the widget, standing in for the mouse
    // arriving.
    static void enter(QWidget* w)
    {
        QEnterEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &e);
    }
    // Sends a bare Leave event, standing in for the mouse going away.
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    // The theme test forces dark and light through the shared appearance; applying system again
    // keeps that out of later tests.
    void TearDown() override { AppTheme(AppTheme::system).apply(); }

    OnboardingFixture f;
};

} // namespace

TEST_F(CustomizeTest, OffersFiveExtrasInTheirGroups)
{
    // Whatever is stored for the others, they are left to the settings.
    for (const Extra& e :
         {Extra(Extra::autoReport), Extra(Extra::closeMonths), Extra(Extra::yearReview)})
        Settings::set(f.defaults, Settings::extra[e], true);
    const auto view = page();
    QList<Extra> shown;
    for (OnboardingExtraRow* row : view->extraRows())
        shown << row->extra();
    // Only these five extras get rows, in this order; the three set above get none, as
    // autoReport's null row shows.
    EXPECT_EQ(shown, (QList<Extra>{Extra::smartInput, Extra::goal, Extra::dueDates, Extra::rates,
                                   Extra::clientReport}));
    EXPECT_EQ(view->extraRow(Extra::autoReport), nullptr);
    // The client report row's demo is the report demo.
    EXPECT_EQ(OnboardingExtraRow::demoOf(Extra::clientReport), OnboardingDemo::report);
}

TEST_F(CustomizeTest, EveryExtraSwitchWritesItsSettingAtOnce)
{
    const auto view = page();
    for (OnboardingExtraRow* row : view->extraRows()) {
        SCOPED_TRACE(row->extra().rawValue().toStdString());
        const auto setting = Settings::extra[row->extra()];
        // Untouched, the setting is absent; switching off afterwards stores an explicit false
        // instead of removing it.
        EXPECT_FALSE(Settings::has(f.defaults, setting));
        click(row->control());
        EXPECT_TRUE(Settings::get(f.defaults, setting));
        click(row->control());
        EXPECT_FALSE(Settings::get(f.defaults, setting));
        EXPECT_TRUE(Settings::has(f.defaults, setting));
        // The switch follows a change made elsewhere (the journal's settings).
        Settings::set(f.defaults, setting, true);
        EXPECT_TRUE(row->control()->isChecked());
        Settings::set(f.defaults, setting, false);
        EXPECT_FALSE(row->control()->isChecked());
    }
}

TEST_F(CustomizeTest, TheGoalsHoursShowWhileItIsOnAndStayStored)
{
    Settings::set(f.defaults, Settings::goalHours, 8);
    const auto view = page();
    // The goal hours are stored as 8 before the page is built, so the slider must read them from
    // the settings.
    OnboardingExtraRow* goal = view->extraRow(Extra::goal);
    ASSERT_NE(goal, nullptr);
    // The goal's options exist only while the goal is on.
    EXPECT_EQ(goal->options(), nullptr);
    click(goal->control());
    ASSERT_NE(goal->options(), nullptr);
    ASSERT_NE(goal->options()->goalSlider(), nullptr);
    EXPECT_EQ(goal->options()->goalSlider()->value(), 8);
    f.settle();
    click(goal->control());
    EXPECT_EQ(goal->options(), nullptr);
    f.settle();
    // Options removed on switch-off are deleted later; flushing deferred deletes shows that none
    // remain as children.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(goal->findChildren<ExtraOptions*>().size(), 0);
    // Turning the goal off keeps the stored hours.
    EXPECT_EQ(Settings::get(f.defaults, Settings::goalHours), 8);

    // The extras without options show none.
    OnboardingExtraRow* smart = view->extraRow(Extra::smartInput);
    click(smart->control());
    EXPECT_EQ(smart->options(), nullptr);
    // Rates: the currency and the expenses.
    OnboardingExtraRow* rates = view->extraRow(Extra::rates);
    click(rates->control());
    ASSERT_NE(rates->options(), nullptr);
    EXPECT_NE(rates->options()->currencyPicker(), nullptr);
    EXPECT_NE(rates->options()->expensesSwitch(), nullptr);
}

TEST_F(CustomizeTest, AppearanceControlsWriteTheirSettingsAndThePreviewFollows)
{
    const auto view = page();
    OnboardingAppearanceSection* look = view->appearance();
    ASSERT_NE(look, nullptr);
    OnboardingStage* preview = look->preview();
    EXPECT_EQ(preview->scene(), OnboardingScene::notch);
    // The panel's picture drawn smaller, not squeezed: in proportion to the welcome page's stage
    // of the same scene, and inside the form with the card's padding.
    const OnboardingStage full(f.deps(), OnboardingScene::notch, preview->menuBar());
    // The preview's hint is compared with a full-size notch stage in the same menu-bar form. Equal
    // ratios within 0.01 mean it is scaled, not squeezed, and 24 is the card padding that must
    // still fit within formWidth.
    const double wide = double(preview->sizeHint().width()) / full.sizeHint().width();
    const double high = double(preview->sizeHint().height()) / full.sizeHint().height();
    EXPECT_LT(wide, 1.0);
    EXPECT_NEAR(wide, high, 0.01);
    EXPECT_LE(preview->sizeHint().width() + 24, OnboardingCustomizeView::formWidth);

    click(look->glassSwitch());
    EXPECT_TRUE(Settings::get(f.defaults, Settings::glass));
    click(look->auroraSwitch());
    EXPECT_TRUE(Settings::get(f.defaults, Settings::aurora));
    f.settle();
    // With glass and aurora on, the settled preview shows a 0.42 fill and full glow strength.
    EXPECT_DOUBLE_EQ(preview->fillOpacity(), 0.42);
    EXPECT_DOUBLE_EQ(preview->glowStrength(), 1.0);

    ThemeButtons* theme = look->themeButtons();
    // Button 2 selects dark and button 1 light; processEvents lets each change reach the shared
    // appearance and the view's scheme.
    click(theme->buttons()[2]);
    QApplication::processEvents();
    EXPECT_EQ(Settings::get(f.defaults, Settings::theme), AppTheme(AppTheme::dark));
    EXPECT_EQ(Appearance::shared().forced(), Scheme::Dark);
    EXPECT_EQ(Theme::schemeOf(view.get()), Scheme::Dark);
    click(theme->buttons()[1]);
    QApplication::processEvents();
    EXPECT_EQ(Theme::schemeOf(view.get()), Scheme::Light);
}

TEST_F(CustomizeTest, ThePreviewTakesTheTrayFormWhenTheDisplayModeAsksForIt)
{
    const auto view = page();
    OnboardingStage* preview = view->appearance()->preview();
    EXPECT_FALSE(preview->menuBar());
    // The preview takes the tray form once the display mode changes, with the fixture already
    // reporting a menu bar.
    f.menuBar = true;
    Settings::set(f.defaults, Settings::displayMode, DisplayMode(DisplayMode::menuBar));
    EXPECT_TRUE(preview->menuBar());
}

TEST_F(CustomizeTest, TheCalendarSwitchGoesThroughTheMirrorAndShowsItsOutcome)
{
    bool mirror = false;
    bool allowed = false;
    QList<bool> asked;
    // The stubbed mirror is on only when it was asked on and access is allowed. setCalendarMirror
    // records each request and reports the outcome through done.
    f.shell.calendarMirrorOn = [&] { return mirror && allowed; };
    f.shell.setCalendarMirror = [&](bool on, const std::function<void(bool)>& done) {
        asked << on;
        mirror = on && allowed;
        done(mirror);
    };
    {
        const auto view = page();
        EXPECT_FALSE(view->calendarSwitch()->isChecked());
        // Refused: back to off, and the page stores nothing of its own.
        click(view->calendarSwitch());
        EXPECT_EQ(asked, QList<bool>{true});
        EXPECT_FALSE(view->calendarSwitch()->isChecked());
        // The page writes no calendarSync setting; the mirror alone holds the state.
        EXPECT_FALSE(Settings::has(f.defaults, Settings::calendarSync));
        allowed = true;
        click(view->calendarSwitch());
        EXPECT_TRUE(view->calendarSwitch()->isChecked());
        click(view->calendarSwitch());
        EXPECT_FALSE(view->calendarSwitch()->isChecked());
        // Every click asks the mirror once: on refused, on granted, then off.
        EXPECT_EQ(asked, (QList<bool>{true, true, false}));
    }
    // Read afresh each time the page is made: on, but access withdrawn, reads as off.
    mirror = true;
    EXPECT_TRUE(page()->calendarSwitch()->isChecked());
    allowed = false;
    EXPECT_FALSE(page()->calendarSwitch()->isChecked());
}

TEST_F(CustomizeTest, TheGoogleSectionFollowsTheIntegrationsOnlyWhenHandedIn)
{
    // With no Google factory handed in the page has no Google section, and a factory that returns
    // null gives none either.
    EXPECT_EQ(page()->googleSection(), nullptr);
    f.google = [] { return static_cast<QWidget*>(nullptr); };
    EXPECT_EQ(page()->googleSection(), nullptr);
    f.google = [] { return new QLabel(QStringLiteral("Google")); };
    const auto view = page();
    ASSERT_NE(view->googleSection(), nullptr);
    // Both positions are mapped into the scroll area's content widget, so the Google section can
    // be checked to sit below the calendar row.
    const QPoint calendar = view->calendarRow()->mapTo(view->scrollArea()->widget(), QPoint(0, 0));
    const QPoint google = view->googleSection()->mapTo(view->scrollArea()->widget(), QPoint(0, 0));
    EXPECT_GT(google.y(), calendar.y());
}

TEST_F(CustomizeTest, BackAndStartSaveNothingMore)
{
    const auto view = page();
    QSignalSpy back(view.get(), &OnboardingCustomizeView::back);
    QSignalSpy start(view.get(), &OnboardingCustomizeView::start);
    // Snapshot of every setting, compared after the clicks to show nothing more was written.
    const QJsonObject before = f.defaults.all();
    click(view->backButton());
    click(view->startButton());
    // Return on the active page fires start as well, so start is counted twice and back once.
    QApplication::setActiveWindow(view.get());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(start.count(), 2);
    EXPECT_EQ(f.defaults.all(), before);
    EXPECT_EQ(view->startButton()->size(), QSize(170, 44));
    EXPECT_EQ(view->backButton()->size(), QSize(170, 44));
    // The bar stays at the bottom over the scrolling form.
    EXPECT_EQ(view->bottomBar()->geometry().bottom(), view->height() - 1);
}

TEST_F(CustomizeTest, AnInfoCardFollowsTheHoverAndStaysOpenAfterAClick)
{
    const auto view = page();
    // The goal row's info button; the appearance section, checked next, has no info buttons at
    // all.
    OnboardingInfo* info = view->extraRow(Extra::goal)->row()->info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(view->appearance()->findChildren<OnboardingInfo*>().size(), 0);

    enter(info);
    ASSERT_TRUE(info->isCardShown());
    // A tool window beside the button, never a pop-up that would take the mouse.
    const Qt::WindowFlags flags = info->popover()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    ASSERT_NE(info->card(), nullptr);
    EXPECT_EQ(info->card()->demo(), OnboardingDemo::goal);
    // The card opens at or past the button's right edge, in global coordinates.
    EXPECT_GE(info->popover()->x(), info->mapToGlobal(QPoint(info->width(), 0)).x());
    leave(info);
    EXPECT_FALSE(info->isCardShown());

    enter(info);
    // A click while hovered pins the card, so it stays after the mouse leaves.
    click(info);
    EXPECT_TRUE(info->isPinned());
    leave(info);
    EXPECT_TRUE(info->isCardShown());
    // Escape dismisses it: neither pinned nor hovered.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(info->isCardShown());
    EXPECT_FALSE(info->isPinned());

    // A press elsewhere does too.
    click(info);
    leave(info);
    ASSERT_TRUE(info->isCardShown());
    // Clicking the back button counts as a press elsewhere and clears the pin as well.
    click(view->backButton());
    EXPECT_FALSE(info->isCardShown());
    EXPECT_FALSE(info->isPinned());

    // Leaving the page takes the card away.
    click(info);
    ASSERT_TRUE(info->isCardShown());
    // Hiding the page closes even a pinned card.
    view->hide();
    EXPECT_FALSE(info->isCardShown());
}

TEST_F(CustomizeTest, TheCalendarRowsCardIsTheCalendarDemo)
{
    const auto view = page();
    OnboardingInfo* info = view->calendarRow()->info();
    ASSERT_NE(info, nullptr);
    // The calendar row's info card shows the calendar demo.
    EXPECT_EQ(info->demo(), OnboardingDemo::calendar);
}

TEST_F(CustomizeTest, ItsWordsKeepTheirNoBreakSpaces)
{
    const auto view = page();
    // Collects the texts of every TextLine and WrappedText below a widget, so whole strings can be
    // matched with their no-break spaces.
    const auto shown = [](const QWidget* root) {
        QStringList texts;
        for (const TextLine* line : root->findChildren<TextLine*>())
            texts << line->text();
        for (const WrappedText* text : root->findChildren<WrappedText*>())
            texts << text->text();
        return texts;
    };
    EXPECT_TRUE(
        shown(view.get())
            .contains(QStringLiteral(
                "Включите только то, что нужно. Всё можно поменять позже в\u00A0настройках.")));
    EXPECT_TRUE(shown(view->calendarRow()).contains(QStringLiteral("Показывать в\u00A0Календаре")));
    // The switch's accessible name keeps the no-break space too.
    EXPECT_EQ(view->calendarRow()->control()->accessibleName(),
              QStringLiteral("Показывать в\u00A0Календаре"));
    OnboardingInfo* info = view->calendarRow()->info();
    // Clicking opens the card, so its own texts can then be collected.
    click(info);
    ASSERT_TRUE(info->card());
    EXPECT_TRUE(shown(info->card())
                    .contains(QStringLiteral("Завершённые записи — в\u00A0календаре «Tavrine»")));
}
