// Google Calendar through the program, on a local fake Google: the settings page offers the
// notch's events part and the Google section only with a client configured, connecting and
// disconnecting there changes the section and the notch's events tab, and a timer started from
// an event in the panel counts down to the event's end. Pictures of the tab go to the gallery.
#include "WiringFixture.h"
#include "app/AppDelegate.h"
#include "integrations/EventsSection.h"
#include "integrations/GoogleCalendarSettings.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "journal/SettingsPage.h"
#include "kit/Motion.h"
#include "kit/SwitchControl.h"
#include "kit/Theme.h"
#include "model/Feature.h"
#include "notch/ExpandedView.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchRootView.h"
#include "notch/NotchTabs.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/FakeGoogleClient.h"
#include "support/GoogleItems.h"
#include "support/StandInOpener.h"

#include "journal/JournalStore.h"
#include "notch/PanelPicture.h"

#include "Printing.h"
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns the UTF-8 literals in this file, such as the Cyrillic event titles, into QString.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

class GoogleWiringTest : public WiringTest {
protected:
    void SetUp() override { WiringTest::SetUp(); }
    // The delegate goes first because it holds a pointer to google's calendar. The light palette
    // is restored because the picture test switches the application palette globally.
    void TearDown() override
    {
        delegate.reset();
        google.reset();
        WiringTest::TearDown();
        QApplication::setPalette(Theme::lightPalette());
    }

    // Thursday 12 March 2026 at h:m in Berlin (the store's day; now is 15:00).
    static Moment at(int h, int m = 0) { return *Cal::date(2026, 3, 12, h, m); }

    // The program on the store, with a Google client on the fake Google (configured or not).
    // The sign-in page opens in the fake browser, or `byDesktop` as the program opens it: with
    // the delegate's opener, which tells the client when the browser did not open it after all.
    void launch(bool configured = true, bool byDesktop = false)
    {
        // Left empty unless byDesktop is set, which lets the fake browser open the page.
        GoogleSignIn::UrlOpener openUrl;
        if (byDesktop)
            openUrl = [this](const QUrl& url) {
                // The delegate is created after this lambda, so it is checked before use. The
                // callback reports the address back to the calendar as one the browser never
                // opened.
                return delegate && delegate->opener().open(url, [this, url] {
                    google->calendar.addressNotOpened(url);
                });
            };
        // The client must exist before the delegate, which is handed its calendar.
        google = std::make_unique<FakeGoogleClient>(js.defaults, js.clock, js.scheduler,
                                                    AppLanguage::shared(), configured,
                                                    std::move(openUrl));
        FakeGoogleServer& account = google->server;
        account.calendarItems = {
            GoogleItems::calendar("me@example.com", "Я", "#039be5", true, true)};
        QJsonObject meeting = GoogleItems::timed(QStringLiteral("sync"), u8("Синк с командой"),
                                                 at(14, 30), at(15, 30));
        meeting.insert(QStringLiteral("hangoutLink"), QStringLiteral("https://meet.example.com/t"));
        // The events cover the cases the tests need. The morning event is already over at 15:00,
        // the meeting is running then, the long title tests the tab row, "broken" ends before it
        // starts, and one event spans the whole day.
        account.eventItems.insert(
            QStringLiteral("me@example.com"),
            {GoogleItems::timed(QStringLiteral("morning"), u8("Утренний созвон"), at(9), at(9, 30)),
             meeting,
             GoogleItems::timed(QStringLiteral("long"),
                                u8("Очень длинное название встречи, которое не должно ломать "
                                   "строку вкладки в Notch"),
                                at(16), at(17)),
             GoogleItems::timed(QStringLiteral("broken"), u8("Задом наперёд"), at(18), at(17, 30)),
             GoogleItems::allDay(QStringLiteral("day"), u8("День рождения Зорвы"),
                                 QDate(2026, 3, 12))});
        // The delegate keeps a pointer to google->calendar, so google must outlive it, as TearDown
        // ensures.
        delegate = std::make_unique<AppDelegate>(*js, &google->calendar);
        delegate->startUp();
    }

    // Opens the settings through the shell and then picks the tab. It returns null when the
    // journal view's pane is not a settings page. settle lets the widgets rebuilt for the new tab
    // appear.
    SettingsPage* settingsPage(SettingsTab tab)
    {
        delegate->shell().settings();
        JournalView* view = delegate->journal().view();
        auto* page = view ? qobject_cast<SettingsPage*>(view->pane()) : nullptr;
        if (page) page->setTab(tab);
        settle();
        return page;
    }
    // The Google section sits on the advanced tab and is absent when no client is configured.
    GoogleCalendarSettings* section()
    {
        SettingsPage* page = settingsPage(SettingsTab{SettingsTab::advanced});
        return page ? page->content()->findChild<GoogleCalendarSettings*>() : nullptr;
    }

    // The expanded panel of the program's notch.
    ExpandedView* panel()
    {
        // Expanding and then forcing a layout makes sure the root has built its expanded view
        // before it is read.
        NotchController& notch = *delegate->notch();
        notch.expand();
        auto* root = qobject_cast<NotchRootView*>(notch.panel().content());
        if (!root) return nullptr;
        root->layoutNow();
        settle();
        return root->expandedView();
    }
    EventsSection* eventsTab()
    {
        ExpandedView* view = panel();
        return view ? qobject_cast<EventsSection*>(view->eventsSection()) : nullptr;
    }
    // A listed event and its row share the same index. value(i) gives null if there are fewer rows
    // than listed events.
    EventRow* row(EventsSection* tab, const char* id)
    {
        const QList<GoogleEvent>& listed = tab->listed();
        for (qsizetype i = 0; i < listed.size(); ++i)
            if (listed[i].id == QString::fromLatin1(id)) return tab->rows().value(i);
        return nullptr;
    }
    // A failed ASSERT here only leaves this helper; the caller goes on and then fails on its own
    // checks.
    void clickStart(EventRow* row)
    {
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->startArea().center().toPoint());
        settle();
    }

    // Three passes let chained posted events run. The deferred deletes then destroy widgets
    // replaced through deleteLater, so any QPointer to them turns null.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Connected means the status has settled, no refresh is pending and events have arrived, so
    // the tab has something to list.
    bool connected()
    {
        return waitUntil([this] {
            return google->calendar.status() == GoogleCalendar::Status::connected &&
                   !google->calendar.isRefreshing() && !google->calendar.events().isEmpty();
        });
    }

    JournalStore js;
    std::unique_ptr<FakeGoogleClient> google;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(GoogleWiringTest, WithAClientTheSettingsOfferTheEventsPartAndTheGoogleSection)
{
    launch();
    SettingsPage* page = settingsPage(SettingsTab{SettingsTab::main});
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->featureSwitch(Feature::events));
    // The events switch adds one to the feature switches: seven with a client, six without.
    EXPECT_EQ(page->featureSwitchCount(), 7);
    ASSERT_TRUE(section());
    EXPECT_EQ(section()->layout(), GoogleCalendarSettings::Layout::disconnected);

    ExpandedView* view = panel();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->enabledTabs().contains(NotchTabs::events));
    // The part switched off, the tab goes.
    Settings::set(js.defaults, Settings::feature[Feature::events], false);
    settle();
    EXPECT_FALSE(view->enabledTabs().contains(NotchTabs::events));
}

TEST_F(GoogleWiringTest, WithoutAClientNeitherThePartNorTheSectionNorTheTabShow)
{
    launch(false);
    SettingsPage* page = settingsPage(SettingsTab{SettingsTab::main});
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->featureSwitch(Feature::events));
    EXPECT_EQ(page->featureSwitchCount(), 6);
    EXPECT_FALSE(section());
    EXPECT_FALSE(delegate->googleSettings());

    // A stored events tab is ignored without a client, and the view falls back to the recent tab.
    Settings::set(js.defaults, Settings::notchTab, NotchTabs::events);
    ExpandedView* view = panel();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->enabledTabs().contains(NotchTabs::events));
    EXPECT_EQ(view->currentTab(), NotchTabs::recent);
    EXPECT_FALSE(view->eventsSection());
}

TEST_F(GoogleWiringTest, ConnectingAndDisconnectingInTheSettingsChangeTheSectionAndTheTab)
{
    launch();
    Settings::set(js.defaults, Settings::notchTab, NotchTabs::events);
    // Guarded pointers let the asserts below tell whether a change of state destroyed the section
    // or the tab.
    QPointer<GoogleCalendarSettings> settings = section();
    ASSERT_TRUE(settings);
    // The panel open beside the journal window, on the events tab.
    QPointer<EventsSection> tab = eventsTab();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->showsConnectRow());

    // The same button connects here and disconnects further down.
    settings->button()->click();
    ASSERT_TRUE(connected());
    settle();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::connected);
    EXPECT_EQ(settings->calendarNames(), QStringList({u8("Я")}));
    ASSERT_TRUE(tab) << "the panel closed";
    EXPECT_FALSE(tab->showsConnectRow());
    QStringList ids;
    for (const GoogleEvent& e : tab->listed())
        ids << e.id;
    // The all-day event comes first, then the timed ones by start. The morning event, already over
    // at 15:00, is not listed, while the backward "broken" one still is.
    EXPECT_EQ(ids, QStringList({QStringLiteral("day"), QStringLiteral("sync"),
                                QStringLiteral("long"), QStringLiteral("broken")}));
    ASSERT_TRUE(row(tab, "sync"));
    // sync runs from 14:30 to 15:30, so it is ongoing at 15:00, and its hangoutLink makes it
    // joinable.
    EXPECT_TRUE(row(tab, "sync")->look().ongoing);
    EXPECT_TRUE(row(tab, "sync")->look().joinable);

    settings->button()->click();
    settle();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::disconnected);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->showsConnectRow());
    EXPECT_TRUE(tab->rows().isEmpty());
}

TEST_F(GoogleWiringTest, AnEventStartsATimerThatCountsDownToItsEndAndThePanelCloses)
{
    launch();
    ASSERT_TRUE(google->signIn());
    Settings::set(js.defaults, Settings::notchTab, NotchTabs::events);
    EventsSection* tab = eventsTab();
    ASSERT_TRUE(tab);
    clickStart(row(tab, "sync"));
    const std::optional<Entry> running = js->running();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->title, u8("Синк с командой"));
    // The planned time runs from now, 15:00, to the event's end at 15:30: 1800 seconds. Starting
    // the timer also collapses the panel.
    EXPECT_EQ(running->planned, 30 * 60.0);
    EXPECT_FALSE(delegate->notch()->model().expanded());
}

TEST_F(GoogleWiringTest, AnAllDayOrAMalformedEventStartsAPlainTimer)
{
    launch();
    js->setTimer(25);
    ASSERT_TRUE(google->signIn());
    Settings::set(js.defaults, Settings::notchTab, NotchTabs::events);
    // The tab is fetched anew on each pass because starting a timer collapses the panel.
    for (const char* id : {"day", "broken"}) {
        SCOPED_TRACE(id);
        EventsSection* tab = eventsTab();
        ASSERT_TRUE(tab);
        clickStart(row(tab, id));
        const std::optional<Entry> running = js->running();
        ASSERT_TRUE(running);
        // Neither an all-day event nor one ending before its start gives a countdown, so the timer
        // has no planned length and keeps running.
        EXPECT_EQ(running->planned, std::nullopt);
        EXPECT_FALSE(running->end);
    }
}

TEST_F(GoogleWiringTest, WritesPicturesOfTheEventsTabInEachState)
{
    // The output folder comes from the environment and defaults to the temporary folder.
    const QString dir = qEnvironmentVariable("TAVRINE_PNG_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    // Still pictures: the panel shows at once, without its fade.
    Motion::setAnimationsEnabled(false);
    launch();
    Settings::set(js.defaults, Settings::notchTab, NotchTabs::events);
    // Each scheme collapses and re-expands the panel, so it is built again under the new palette
    // before the picture is taken.
    const auto shoot = [&](const QString& state) {
        for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
            QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                            : Theme::lightPalette());
            delegate->notch()->collapse();
            settle();
            ExpandedView* view = panel();
            ASSERT_TRUE(view);
            const QString look =
                scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
            EXPECT_TRUE(panelPicture(view).save(dir + QStringLiteral("/events-tab-") + state +
                                                u'-' + look + QStringLiteral(".png")));
        }
    };
    shoot(QStringLiteral("disconnected"));
    // With the browser told to stay, the sign-in waits for its redirect; the wait ends once the
    // calendar has started its local server.
    google->browser.visit = FakeBrowser::Visit::stay;
    google->calendar.signIn();
    ASSERT_TRUE(waitUntil([this] { return google->calendar.server(); }));
    shoot(QStringLiteral("waiting"));
    // The waiting sign-in is cancelled, and then a redirecting browser completes a fresh one for
    // the connected pictures.
    google->calendar.cancelSignIn();
    google->browser.visit = FakeBrowser::Visit::redirect;
    ASSERT_TRUE(google->signIn());
    shoot(QStringLiteral("connected"));
    // Animations are global, so they are switched back on for the tests that follow.
    Motion::setAnimationsEnabled(true);
}

// With xdg-open there but no browser for it to start (it ends with 3), a sign-in begun in the
// settings shows its address to copy, in the settings section and in the panel's events tab,
// under the waiting row; cancelling takes it away from both.
TEST_F(GoogleWiringTest, ABrowserTheDesktopCannotStartLeavesTheAddressToCopyInBothPlaces)
{
    StandInOpener standIn(3);
    ASSERT_TRUE(standIn.ready());
    launch(true, true);
    Settings::set(js.defaults, Settings::notchTab, NotchTabs::events);
    QPointer<GoogleCalendarSettings> settings = section();
    ASSERT_TRUE(settings);
    QPointer<EventsSection> tab = eventsTab();
    ASSERT_TRUE(tab);

    settings->button()->click();
    // The address counts as unopened only after the opener's failure callback has run.
    ASSERT_TRUE(waitUntil([this] { return google->calendar.unopenedAddress().has_value(); }));
    settle();
    const QString address = google->calendar.unopenedAddress()->toString(QUrl::FullyEncoded);
    // The desktop opener was called exactly once, with the same address that is now offered for
    // copying.
    EXPECT_EQ(standIn.calls(), QStringList{address});
    // The sign-in page redirects back to the program's local loopback server.
    EXPECT_TRUE(address.contains(QStringLiteral("redirect_uri=http://127.0.0.1:")));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::connecting);
    ASSERT_TRUE(settings->addressField());
    EXPECT_TRUE(settings->addressField()->isVisible());
    EXPECT_EQ(settings->addressField()->text(), address);
    ASSERT_TRUE(tab) << "the panel closed";
    EXPECT_TRUE(tab->connectRow()->isWaiting());
    EXPECT_EQ(tab->shownAddress(), address);

    // While connecting, the button cancels, which removes the address from both the settings
    // section and the tab.
    settings->button()->click();
    settle();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::disconnected);
    EXPECT_FALSE(settings->addressField());
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->shownAddress());
}
