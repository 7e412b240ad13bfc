// The onboarding as the application wires it: opened by the launch at a first start and by the
// notch's more menu, marked done on closing with a look at the notch, and its switches followed
// at once by the panel and the journal.
#include "WiringFixture.h"
#include "app/AppDelegate.h"
#include "integrations/GoogleCalendarSettings.h"
#include "journal/ExtrasSection.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "journal/SettingsPage.h"
#include "kit/NotchBackground.h"
#include "kit/SwitchControl.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "onboarding/OnboardingCustomizeView.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include "support/FakeGoogleClient.h"
#include "support/TestStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class OnboardingWiringTest : public WiringTest {
protected:
    void SetUp() override { WiringTest::SetUp(); }
    // The delegate holds a reference to *store, so it is destroyed first; then posted deferred
    // deletions are flushed so widgets released with deleteLater are gone before the next test.
    void TearDown() override
    {
        delegate.reset();
        store.reset();
        WiringTest::TearDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Launches the program on the data folder as it is now, with a Google client when given.
    AppDelegate& launch(GoogleCalendar* google = nullptr)
    {
        // Each launch reopens the store from the data folder, so a second launch reads what the
        // first one wrote.
        store = ts.open();
        delegate = std::make_unique<AppDelegate>(*store, google);
        delegate->startUp();
        return *delegate;
    }
    void writeData(const QByteArray& bytes)
    {
        // The data folder may not exist yet; the ASSERT ends the helper early if the file cannot
        // be opened.
        QDir().mkpath(ts.dataFolder());
        QFile file(ts.dataFolder() + QStringLiteral("/data.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // What settings.json holds on disk.
    QJsonObject settingsFile() const
    {
        QFile file(ts.defaults.path());
        // A missing or unreadable settings file yields an empty object, as does text that is not a
        // JSON object.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    OnboardingWindow* window() const
    {
        // Null when the delegate holds no onboarding, so tests can assert on its absence.
        return delegate->hasOnboarding() ? delegate->onboarding().window() : nullptr;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Declared before store and delegate, so it outlives both even when TearDown is skipped.
    TestStore ts{Moment(1773324000.0)};
    std::unique_ptr<Store> store;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(OnboardingWiringTest, AFirstStartOpensItAndClosingMarksItDoneAndPeeks)
{
    AppDelegate& app = launch();
    ASSERT_TRUE(store->isFirstLaunch());
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(app.notch()->model().expanded());

    window()->close();
    // The closing writes onboardingDone to the settings file on disk at once, not at exit.
    EXPECT_EQ(settingsFile().value(QStringLiteral("onboardingDone")), QJsonValue(true));
    // The notch opens for a look 0.3 s after the window has gone.
    ts.scheduler.advance(0.29);
    EXPECT_FALSE(app.notch()->model().expanded());
    ts.scheduler.advance(0.01);
    EXPECT_TRUE(app.notch()->model().expanded());

    // The next start, still without a data file, does not open it again.
    delegate.reset();
    launch();
    EXPECT_FALSE(delegate->hasOnboarding());
}

TEST_F(OnboardingWiringTest, TheLaunchReadsTheStoresOwnSettings)
{
    // Finished according to the settings the store was given, whatever the program's own say.
    Settings::set(ts.defaults, Settings::onboardingDone, true);
    launch();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(OnboardingWiringTest, ADamagedOrReadableDataFileNeverOpensIt)
{
    // Broken JSON and a valid minimal document both count as existing data, so neither is a first
    // launch.
    for (const QByteArray& data :
         {QByteArray("{ this is not json"), QByteArray("{\"version\": 1, \"projects\": []}")}) {
        SCOPED_TRACE(data.toStdString());
        writeData(data);
        launch();
        EXPECT_FALSE(store->isFirstLaunch());
        EXPECT_EQ(window(), nullptr);
        // Each launch needs a fresh delegate; the store is replaced by the next launch.
        delegate.reset();
    }
}

TEST_F(OnboardingWiringTest, TheMoreMenuOpensItAtAnyTime)
{
    // An existing data file means the launch itself does not open the onboarding.
    writeData("{\"version\": 1, \"projects\": []}");
    AppDelegate& app = launch();
    ASSERT_EQ(window(), nullptr);
    // Runs the more menu's entry with that title if it has an action; false when no such entry
    // exists.
    const auto openFromMenu = [&] {
        for (const NotchMenuItem& item : app.notch()->moreMenu())
            if (item.title == QStringLiteral("Знакомство с Tavrine") && item.run) {
                item.run();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(openFromMenu());
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    // Closing only hides the window: window() still returns it, and the menu shows it again.
    window()->close();
    EXPECT_FALSE(window()->isVisible());
    ASSERT_TRUE(openFromMenu());
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(OnboardingWiringTest, TheGoogleSectionFollowsTheIntegrationsWhileAClientIsConfigured)
{
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured);
        // The last argument decides whether the fake client counts as configured.
        FakeGoogleClient google(ts.defaults, ts.clock, ts.scheduler, AppLanguage::shared(),
                                configured);
        AppDelegate& app = launch(&google.calendar);
        ASSERT_NE(window(), nullptr);
        // The customize page is asked for only after customizing is switched on; the next line
        // requires it to exist then.
        app.onboarding().view()->setCustomizing(true);
        OnboardingCustomizeView* page = app.onboarding().view()->customize();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->googleSection() != nullptr, configured);
        EXPECT_EQ(page->findChild<GoogleCalendarSettings*>() != nullptr, configured);
        if (configured) {
            // The whole form with the section at its end, for a reviewer.
            const QString dir = qEnvironmentVariable("TAVRINE_PNG_DIR", QDir::tempPath());
            QDir().mkpath(dir);
            page->scrollArea()->widget()->grab().save(dir +
                                                      QStringLiteral("/onboarding-google.png"));
        }
        // The delegate holds a pointer to google.calendar, so it and its deferred deletions must
        // go before the fake client leaves scope at the end of the iteration.
        delegate.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OnboardingWiringTest, TheMainMenusCloseClosesItAndMinimiseLeavesIt)
{
    AppDelegate& app = launch();
    ASSERT_NE(window(), nullptr);
    // The window is made active so its actions behave as the main menu's for the focused window.
    QApplication::setActiveWindow(window());
    const auto item = [&](QKeySequence keys) -> QAction* {
        for (QAction* a : window()->actions())
            if (a->shortcut() == keys) return a;
        return nullptr;
    };
    QAction* minimise = item(QKeySequence(Qt::CTRL | Qt::Key_M));
    QAction* close = item(QKeySequence(Qt::CTRL | Qt::Key_W));
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(close, nullptr);
    minimise->trigger();
    // Minimise leaves the onboarding visible and unminimised; only Close hides it and marks it
    // done.
    EXPECT_FALSE(window()->isMinimized());
    EXPECT_TRUE(window()->isVisible());
    close->trigger();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(Settings::get(store->defaults(), Settings::onboardingDone));
    (void)app;
}

TEST_F(OnboardingWiringTest, ThePanelAndTheJournalFollowItsSwitchesAtOnce)
{
    AppDelegate& app = launch();
    app.onboarding().view()->setCustomizing(true);
    OnboardingCustomizeView* page = app.onboarding().view()->customize();
    ASSERT_NE(page, nullptr);

    // The journal's settings are opened on the advanced tab so its extras section and switches
    // exist to compare against.
    app.journal().show(SidebarItem(SidebarItem::settings));
    auto* settings = app.journal().window()->findChild<SettingsPage*>();
    ASSERT_NE(settings, nullptr);
    settings->setTab(SettingsTab{SettingsTab::advanced});
    ASSERT_NE(settings->extras(), nullptr);

    // Each onboarding extra row must have a journal toggle for the same extra; the first click
    // turns it on in the settings and the journal, the second turns the journal toggle off again.
    for (OnboardingExtraRow* row : page->extraRows()) {
        SCOPED_TRACE(row->extra().rawValue().toStdString());
        ExtraToggle* journalToggle = nullptr;
        for (ExtraToggle* t : settings->extras()->toggles())
            if (t->extra() == row->extra()) journalToggle = t;
        ASSERT_NE(journalToggle, nullptr);
        click(row->control());
        EXPECT_TRUE(Settings::get(store->defaults(), Settings::extra[row->extra()]));
        EXPECT_TRUE(journalToggle->control()->isChecked());
        click(row->control());
        EXPECT_FALSE(journalToggle->control()->isChecked());
    }

    auto* background = app.notch()->panel().findChild<NotchBackgroundView*>();
    ASSERT_NE(background, nullptr);
    // The panel background starts without the glass group; one click on the onboarding's glass
    // switch must update the setting, the panel and the journal's switch together.
    EXPECT_FALSE(background->current().glassGroup);
    click(page->appearance()->glassSwitch());
    EXPECT_TRUE(Settings::get(store->defaults(), Settings::glass));
    EXPECT_TRUE(background->current().glassGroup);
    ASSERT_NE(settings->glassSwitch(), nullptr);
    EXPECT_TRUE(settings->glassSwitch()->isChecked());
    click(page->appearance()->auroraSwitch());
    ASSERT_NE(settings->auroraSwitch(), nullptr);
    EXPECT_TRUE(settings->auroraSwitch()->isChecked());
}
