// The Google Calendar settings section on a local fake Google: its three layouts, the calendar
// switches, the footer, and pictures of it in both appearances.
#include "EventsTabFixture.h"

#include "integrations/GoogleCalendarSettings.h"
#include "kit/SettingLabel.h"
#include "kit/SwitchControl.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The account gets three calendars; the last flag of each item matches the switches' starting
// states (on, on, off), and the third colour is not a valid one.
class GoogleSettingsTest : public EventsTabTest {
protected:
    void fillAccount() override
    {
        // The base call runs first so the primary calendar keeps its events, then its calendar
        // list is replaced.
        EventsTabTest::fillAccount();
        account().calendarItems = {
            GoogleItems::calendar("me@example.com", "Я", "#9fe1e7", true, true),
            GoogleItems::calendar("team@group.calendar.google.com", "Команда", "#f83a22", false,
                                  true),
            GoogleItems::calendar("holidays@group.v.calendar.google.com", "Праздники",
                                  "not a colour", false, false),
        };
        // The two added calendars get empty event lists in the fake account.
        account().eventItems.insert(QStringLiteral("team@group.calendar.google.com"), {});
        account().eventItems.insert(QStringLiteral("holidays@group.v.calendar.google.com"), {});
    }
    void TearDown() override
    {
        // The host owns the settings widget through its layout and is deleted before the base
        // tears down the client whose calendar the widget uses.
        delete host;
        EventsTabTest::TearDown();
    }

    // The section in a window of the settings page's width.
    GoogleCalendarSettings& make()
    {
        host = new QWidget;
        // Fills the background with the palette, so grab() pictures show the current appearance.
        host->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(24, 16, 24, 24);
        settings = new GoogleCalendarSettings(calendar(), language);
        column->addWidget(settings);
        column->addStretch(1);
        // The width of the settings page; the height is refitted before pictures are taken.
        host->resize(620, 360);
        host->show();
        settle();
        return *settings;
    }

    // The status row's title and, when there is one, its subtitle.
    QStringList statusTexts() const
    {
        QStringList texts;
        // Collects every TextLine inside the status row in child order: title first, then the
        // subtitle if there is one.
        for (TextLine* line : settings->statusLabel()->findChildren<TextLine*>())
            texts << line->text();
        return texts;
    }
    // The ASSERT only ends this helper, not the test that calls it.
    void press(QPushButton* button)
    {
        ASSERT_TRUE(button);
        button->click();
        settle();
    }
    // One entry per calendar switch, in the account's calendar order.
    QList<bool> switches() const
    {
        QList<bool> on;
        for (SwitchControl* s : settings->calendarSwitches())
            on << s->isChecked();
        return on;
    }

    QWidget* host = nullptr;
    QPointer<GoogleCalendarSettings> settings;
};

} // namespace

TEST_F(GoogleSettingsTest, ConnectingAndCancellingMoveBetweenTheLayouts)
{
    // The fake browser opens the address and goes no further, so the sign-in waits in the
    // connecting layout until cancelled.
    google->browser.visit = FakeBrowser::Visit::stay;
    make();
    EXPECT_EQ(settings->header()->text(), u8("Google Календарь"));
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::disconnected);
    EXPECT_EQ(statusTexts(),
              QStringList({u8("Google Календарь"), u8("События на сегодня во вкладке Notch")}));
    EXPECT_EQ(settings->button()->text(), u8("Подключить"));
    EXPECT_TRUE(settings->calendarSwitches().isEmpty());
    EXPECT_EQ(settings->footerText(),
              u8("Только чтение: Tavrine показывает события и ничего не меняет в календаре."));
    EXPECT_FALSE(settings->footerIsError());

    // From the keyboard: the focus stays on the row's button as the layout changes.
    QApplication::setActiveWindow(host);
    settings->button()->setFocus();
    QTest::keyClick(settings->button(), Qt::Key_Space);
    settle();
    // The calendar's sign-in server existing marks that the connecting step has begun.
    ASSERT_TRUE(waitUntil([this] { return calendar().server(); }));
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::connecting);
    EXPECT_EQ(statusTexts(), QStringList({u8("Ожидаем вход в браузере…")}));
    EXPECT_EQ(settings->button()->text(), u8("Отмена"));
    EXPECT_TRUE(settings->button()->hasFocus());

    // The same button, now "Отмена", cancels the sign-in.
    QTest::keyClick(settings->button(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(waitUntil(
        [this] { return settings->layout() == GoogleCalendarSettings::Layout::disconnected; }));
    EXPECT_EQ(settings->button()->text(), u8("Подключить"));
    // Cancelling is not an error: no message, and the footer keeps its usual note.
    EXPECT_FALSE(calendar().errorMessage());
    EXPECT_FALSE(settings->footerIsError());
}

// With no browser to open, the waiting row and "Отмена" stay and the sign-in address shows under
// them, to be copied into a browser by hand; opened there, it signs in.
TEST_F(GoogleSettingsTest, WithoutABrowserTheSignInAddressIsShownToOpenByHand)
{
    // No browser opens, so the sign-in address is kept as unopened.
    google->browser.visit = FakeBrowser::Visit::none;
    make();
    EXPECT_FALSE(settings->addressField());
    press(settings->button());
    ASSERT_TRUE(waitUntil([this] { return calendar().unopenedAddress().has_value(); }));
    settle();
    EXPECT_TRUE(google->browser.opened.isEmpty());
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::connecting);
    EXPECT_EQ(statusTexts(), QStringList({u8("Ожидаем вход в браузере…")}));
    EXPECT_EQ(settings->button()->text(), u8("Отмена"));
    ASSERT_TRUE(settings->addressField());
    EXPECT_TRUE(settings->addressField()->isVisible());
    EXPECT_TRUE(settings->addressField()->isReadOnly());
    // Parsed strictly, so a malformed field text does not compare equal to the kept address; the
    // query must redirect to a loopback port.
    const QUrl shown(settings->addressField()->text(), QUrl::StrictMode);
    EXPECT_EQ(shown, *calendar().unopenedAddress());
    EXPECT_TRUE(shown.query().contains(QStringLiteral("redirect_uri=http://127.0.0.1:")));
    // The size is refitted with the width kept at 620, so the picture includes the address row's
    // height.
    host->adjustSize();
    host->resize(620, host->sizeHint().height());
    settle();
    host->grab().save(qEnvironmentVariable("TAVRINE_PNG_DIR", QDir::tempPath()) +
                      QStringLiteral("/google-settings-no-browser.png"));

    // Cancelling takes the address away with the waiting row.
    press(settings->button());
    ASSERT_TRUE(waitUntil(
        [this] { return settings->layout() == GoogleCalendarSettings::Layout::disconnected; }));
    EXPECT_FALSE(settings->addressField());
    EXPECT_FALSE(calendar().unopenedAddress());

    // The address pasted into a browser signs in like the browser the program opens.
    press(settings->button());
    ASSERT_TRUE(waitUntil([this] { return calendar().unopenedAddress().has_value(); }));
    settle();
    ASSERT_TRUE(settings->addressField());
    // Switching the fake browser to redirect and calling its opener by hand stands for pasting the
    // address into a browser.
    google->browser.visit = FakeBrowser::Visit::redirect;
    EXPECT_TRUE(google->browser.opener()(QUrl(settings->addressField()->text())));
    ASSERT_TRUE(waitUntil(
        [this] { return settings->layout() == GoogleCalendarSettings::Layout::connected; }));
    EXPECT_FALSE(settings->addressField());
}

TEST_F(GoogleSettingsTest, ConnectedItShowsTheAccountAndASwitchPerCalendarAndDisconnects)
{
    make();
    press(settings->button());
    // The switches exist only once the calendars have loaded, so the wait covers connection, the
    // end of the refresh and a non-empty calendar list.
    ASSERT_TRUE(waitUntil([this] {
        return calendar().status() == GoogleCalendar::Status::connected &&
               !calendar().isRefreshing() && !calendar().calendars().isEmpty();
    }));
    settle();
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::connected);
    EXPECT_EQ(statusTexts(), QStringList({u8("Подключён"), QStringLiteral("me@example.com")}));
    EXPECT_EQ(settings->button()->text(), u8("Отключить"));
    // Every calendar in the account's order, the ones not shown in Google hidden at first.
    EXPECT_EQ(settings->calendarNames(), QStringList({u8("Я"), u8("Команда"), u8("Праздники")}));
    EXPECT_EQ(switches(), QList<bool>({true, true, false}));
    // The invalid colour text of the third calendar gives no colour.
    EXPECT_EQ(settings->calendarColours(),
              QList<std::optional<QColor>>({QColor(QStringLiteral("#9fe1e7")),
                                            QColor(QStringLiteral("#f83a22")), std::nullopt}));

    press(settings->button());
    // Disconnecting is checked once the fake server has seen the token revoked.
    ASSERT_TRUE(waitUntil([this] { return !account().requestsTo("/revoke").isEmpty(); }));
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::disconnected);
    EXPECT_EQ(settings->button()->text(), u8("Подключить"));
    EXPECT_TRUE(settings->calendarSwitches().isEmpty());
    // The choice of calendars outlives the account's sign-out.
    EXPECT_TRUE(
        calendar().hiddenIDs().contains(QStringLiteral("holidays@group.v.calendar.google.com")));
}

TEST_F(GoogleSettingsTest, ACalendarsSwitchShowsOrHidesItsEventsAndARefreshFollows)
{
    signIn();
    make();
    const QString holidays = QStringLiteral("holidays@group.v.calendar.google.com");
    // The calendar id percent-encoded as it appears in the request path.
    const QByteArray holidaysPath = "/calendar/v3/calendars/holidays%40group.v.calendar.google.com";
    ASSERT_EQ(switches(), QList<bool>({true, true, false}));
    // While hidden, the third calendar's events are never fetched.
    EXPECT_TRUE(account().requestsTo(holidaysPath).isEmpty());

    // Index 2 is the third calendar in account order; turning it on removes it from both the
    // calendar's hidden set and the stored setting, and a fetch for it follows.
    settings->calendarSwitches()[2]->click();
    settle();
    EXPECT_FALSE(calendar().hiddenIDs().contains(holidays));
    EXPECT_FALSE(Settings::get(defaults, Settings::googleHidden).contains(holidays));
    ASSERT_TRUE(waitUntil([&] { return !account().requestsTo(holidaysPath).isEmpty(); }));
    ASSERT_TRUE(waitUntil([this] { return !calendar().isRefreshing(); }));
    EXPECT_EQ(switches(), QList<bool>({true, true, true}));

    // Turning off the primary calendar adds it to the hidden set and the stored setting.
    settings->calendarSwitches()[0]->click();
    settle();
    EXPECT_TRUE(calendar().hiddenIDs().contains(QStringLiteral("me@example.com")));
    EXPECT_TRUE(
        Settings::get(defaults, Settings::googleHidden).contains(QStringLiteral("me@example.com")));
    ASSERT_TRUE(waitUntil([this] { return !calendar().isRefreshing(); }));
    EXPECT_EQ(switches(), QList<bool>({false, true, true}));
}

TEST_F(GoogleSettingsTest, WithoutAPrimaryCalendarConnectedReadsAloneWithoutAnAccount)
{
    // Only a non-primary calendar, so the connected status has a title and no account subtitle.
    account().calendarItems = {
        GoogleItems::calendar("team@group.calendar.google.com", "Команда", "#f83a22", false, true)};
    signIn();
    make();
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::connected);
    EXPECT_EQ(statusTexts(), QStringList({u8("Подключён")}));
}

TEST_F(GoogleSettingsTest, AnErrorTakesTheNotesPlaceInRedUntilASignInStarts)
{
    // The fake browser refuses, so the sign-in fails with an error message.
    google->browser.visit = FakeBrowser::Visit::refuse;
    make();
    press(settings->button());
    ASSERT_TRUE(waitUntil([this] { return calendar().errorMessage().has_value(); }));
    settle();
    EXPECT_EQ(settings->layout(), GoogleCalendarSettings::Layout::disconnected);
    EXPECT_EQ(settings->footerText(), *calendar().errorMessage());
    EXPECT_TRUE(settings->footerIsError());

    // A new sign-in that only waits clears the error and brings the usual note back.
    google->browser.visit = FakeBrowser::Visit::stay;
    press(settings->button());
    ASSERT_TRUE(waitUntil([this] { return calendar().server(); }));
    EXPECT_FALSE(settings->footerIsError());
    EXPECT_EQ(settings->footerText(),
              u8("Только чтение: Tavrine показывает события и ничего не меняет в календаре."));
}

TEST_F(GoogleSettingsTest, WritesPicturesOfItsLayoutsInBothAppearances)
{
    const QString dir = qEnvironmentVariable("TAVRINE_PNG_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    const auto shoot = [&](const QString& name) {
        settle();
        host->adjustSize();
        host->resize(620, host->sizeHint().height());
        settle();
        EXPECT_TRUE(host->grab().save(dir + QStringLiteral("/google-settings-") + name +
                                      QStringLiteral(".png")));
    };
    // Each appearance rebuilds the client and the section, so the widgets are made under the
    // palette being pictured; the trace names the scheme in failures.
    for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        SCOPED_TRACE(int(scheme));
        QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
        const QString look =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // The host goes before the client is replaced, since the settings widget uses the old
        // client's calendar.
        delete host;
        host = nullptr;
        google = std::make_unique<FakeGoogleClient>(defaults, clock, scheduler, language);
        fillAccount();
        make();
        shoot(QStringLiteral("disconnected-") + look);
        google->browser.visit = FakeBrowser::Visit::stay;
        press(settings->button());
        ASSERT_TRUE(waitUntil([this] { return calendar().server(); }));
        shoot(QStringLiteral("connecting-") + look);
        // Cancelled directly, then the fixture's signIn completes through the redirecting browser.
        calendar().cancelSignIn();
        google->browser.visit = FakeBrowser::Visit::redirect;
        signIn();
        shoot(QStringLiteral("connected-") + look);
        // After signing out, a refusing browser gives the error layout for the last picture.
        calendar().signOut();
        google->browser.visit = FakeBrowser::Visit::refuse;
        press(settings->button());
        ASSERT_TRUE(waitUntil([this] { return calendar().errorMessage().has_value(); }));
        shoot(QStringLiteral("error-") + look);
    }
    // Leaves the application on the light palette after the loop.
    QApplication::setPalette(Theme::lightPalette());
}
