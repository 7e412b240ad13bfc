// The notch's events tab on a local fake Google: signing in and out from its row, what it lists
// and when, starting a timer from an event, joining and opening links, and its redraws.
#include "EventsTabFixture.h"

#include "model/Feature.h"

#include <QDir>
#include <QLineEdit>

namespace {

std::optional<double> runningPlan(Store& store)
{
    const std::optional<Entry> running = store.running();
    EXPECT_TRUE(running) << "no timer runs";
    return running ? running->planned : std::nullopt;
}

} // namespace

TEST_F(EventsTabTest, DisconnectedItOffersTheSignInAndThenListsTheEventsLeftToday)
{
    open();
    EXPECT_TRUE(section->showsConnectRow());
    EXPECT_EQ(section->connectRow()->text(), u8("Подключить Google Календарь"));
    EXPECT_FALSE(section->connectRow()->isWaiting());
    EXPECT_TRUE(section->rows().isEmpty());
    EXPECT_FALSE(section->hint());

    QTest::mouseClick(section->connectRow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] {
        return calendar().status() == GoogleCalendar::Status::connected &&
               !calendar().isRefreshing() && !calendar().events().isEmpty();
    }));
    settle();
    EXPECT_FALSE(section->showsConnectRow());
    EXPECT_FALSE(section->hint());
    // The all-day event first, the past one gone, and of the five left only the first four.
    EXPECT_EQ(titles(), QStringList({u8("День рождения Зорвы"), u8("  Ревью дизайна\n"), u8("Обед"),
                                     longTitle()}));
    EXPECT_EQ(section->listMoment(), clock.now());
}

TEST_F(EventsTabTest, TheWaitingRowGivesUpTheSignInWithoutAMessage)
{
    google->browser.visit = FakeBrowser::Visit::stay;
    open();
    QTest::mouseClick(section->connectRow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return calendar().server(); }));
    EXPECT_EQ(calendar().status(), GoogleCalendar::Status::connecting);
    EXPECT_EQ(section->connectRow()->text(), u8("Ожидаем вход в браузере…"));
    EXPECT_TRUE(section->connectRow()->isWaiting());
    EXPECT_LT(section->connectRow()->textOpacity(), 0.85);

    QTest::mouseClick(section->connectRow(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([this] { return calendar().status() == GoogleCalendar::Status::disconnected; }));
    EXPECT_EQ(section->connectRow()->text(), u8("Подключить Google Календарь"));
    EXPECT_FALSE(section->connectRow()->isWaiting());
    EXPECT_FALSE(calendar().errorMessage());
}

// A browser that could not be opened for the sign-in, at once or as the desktop's opener says
// later, leaves the sign-in address under the waiting row, to be copied into a browser by hand;
// it goes with the waiting row. An address of an earlier sign-in changes nothing.
TEST_F(EventsTabTest, TheSignInAddressShowsUnderTheWaitingRowWhenTheBrowserDidNotOpen)
{
    for (const FakeBrowser::Visit visit : {FakeBrowser::Visit::none, FakeBrowser::Visit::stay}) {
        SCOPED_TRACE(int(visit));
        google->browser.visit = visit;
        open();
        const int tabWidth = section->width();
        const int tabHeight = section->sizeHint().height();
        EXPECT_FALSE(section->shownAddress());
        QTest::mouseClick(section->connectRow(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return calendar().server(); }));
        settle();
        if (visit == FakeBrowser::Visit::stay) {
            // The browser was started; until the desktop says otherwise it opened the page.
            ASSERT_EQ(google->browser.opened.size(), 1);
            EXPECT_FALSE(section->shownAddress());
            calendar().addressNotOpened(QUrl(QStringLiteral("https://example.com/earlier")));
            settle();
            EXPECT_FALSE(section->shownAddress());
            calendar().addressNotOpened(google->browser.opened.constLast());
            settle();
        }
        const std::optional<QUrl> address = calendar().unopenedAddress();
        ASSERT_TRUE(address);
        EXPECT_EQ(section->shownAddress(), address->toString(QUrl::FullyEncoded));
        EXPECT_TRUE(section->connectRow()->isWaiting());
        ASSERT_TRUE(section->addressRow()->field()->isVisible());
        EXPECT_TRUE(section->addressRow()->field()->isReadOnly());
        EXPECT_EQ(section->addressRow()->note(),
                  u8("Браузер не открылся. Чтобы войти, откройте этот адрес в браузере:"));
        // The note wraps to the tab's width and the field shows below it, whole; the address
        // makes the tab no wider than the panel gives it.
        EXPECT_LE(section->sizeHint().width(), tabWidth);
        EXPECT_LE(section->minimumSizeHint().width(), tabWidth);
        EXPECT_EQ(section->width(), tabWidth);
        // Exactly as much higher as the row needs at its width.
        settle();
        EXPECT_EQ(section->sizeHint().height(),
                  tabHeight + 1 + section->addressRow()->heightForWidth(tabWidth));
        AddressRow* row = section->addressRow();
        EXPECT_GE(row->height(), row->heightForWidth(row->width()));
        EXPECT_LE(row->field()->geometry().bottom(), row->height());
        if (visit == FakeBrowser::Visit::none)
            section->grab().save(qEnvironmentVariable("TAVRINE_PNG_DIR", QDir::tempPath()) +
                                 QStringLiteral("/events-tab-no-browser.png"));

        QTest::mouseClick(section->connectRow(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil(
            [this] { return calendar().status() == GoogleCalendar::Status::disconnected; }));
        settle();
        EXPECT_FALSE(section->shownAddress());
        delete section.data();
    }
}

TEST_F(EventsTabTest, RowsShowTheTimeTheTitleAndWhetherTheEventIsUnderWay)
{
    signIn();
    open();
    ASSERT_EQ(section->rows().size(), 4);
    const EventRow::Look day = row("day")->look();
    EXPECT_EQ(day.time, u8("Весь день"));
    EXPECT_FALSE(day.ongoing);
    EXPECT_FALSE(day.joinable);
    const EventRow::Look review = row("review")->look();
    EXPECT_EQ(review.time, QStringLiteral("10:00"));
    EXPECT_TRUE(review.ongoing);
    EXPECT_TRUE(review.joinable);
    EXPECT_EQ(review.dot, QColor(QStringLiteral("#039be5")));
    EXPECT_GT(row("review")->timeOpacity(), row("lunch")->timeOpacity());
    const EventRow::Look lunch = row("lunch")->look();
    EXPECT_EQ(lunch.time, QStringLiteral("12:00"));
    EXPECT_FALSE(lunch.ongoing);
    EXPECT_FALSE(lunch.joinable);
    // A long title is cut short inside the row.
    EXPECT_TRUE(row("long")->shownTitle().endsWith(QChar(0x2026)));
    EXPECT_TRUE(row("review")->joinBox().isValid());
    EXPECT_FALSE(row("lunch")->joinBox().isValid());
}

TEST_F(EventsTabTest, ACalendarWithoutAReadableColourGivesTheAccentDot)
{
    for (const char* colour : {"#12345", "red", "#0x1234", ""}) {
        SCOPED_TRACE(colour);
        QJsonObject item = GoogleItems::calendar("me@example.com", "Я", colour, true, true);
        if (!*colour) item.remove(QStringLiteral("backgroundColor"));
        account().calendarItems = {item};
        if (calendar().status() == GoogleCalendar::Status::connected)
            ASSERT_TRUE(google->refresh());
        else
            signIn();
        if (!section) open();
        settle();
        ASSERT_TRUE(row("lunch"));
        EXPECT_EQ(row("lunch")->look().dot, std::nullopt);
    }
}

TEST_F(EventsTabTest, HintsSayWhetherTheDayIsOverOrGoogleCannotBeReached)
{
    account().eventItems[QStringLiteral("me@example.com")] = QJsonArray();
    signIn();
    open();
    EXPECT_TRUE(section->rows().isEmpty());
    EXPECT_EQ(section->hint(), u8("На сегодня событий больше нет"));

    // A failed refresh keeps the events it had; with events left, rows and no hint.
    account().eventItems[QStringLiteral("me@example.com")] = {
        GoogleItems::timed(QStringLiteral("lunch"), u8("Обед"), berlin(12), berlin(13))};
    ASSERT_TRUE(google->refresh());
    settle();
    account().before =
        [](const FakeGoogleServer::Request& r) -> std::optional<FakeGoogleServer::Response> {
        if (r.path.endsWith("/events")) return FakeGoogleServer::Response{500, "{}"};
        return std::nullopt;
    };
    ASSERT_TRUE(google->refresh());
    ASSERT_TRUE(calendar().isOffline());
    settle();
    EXPECT_EQ(titles(), QStringList({u8("Обед")}));
    EXPECT_FALSE(section->hint());

    // Once that one is over too, the offline hint.
    scheduler.advance(3 * 3600);
    EXPECT_TRUE(section->rows().isEmpty());
    EXPECT_EQ(section->hint(), u8("Нет связи с Google Календарём"));
}

TEST_F(EventsTabTest, AClickStartsACountdownToTheEventsEndMeasuredFromTheListsMoment)
{
    signIn();
    open();
    const Moment drawn = section->listMoment();
    // The click comes 25 s after the list was drawn.
    clock.advance(25);
    clickStart(row("review"));
    const std::optional<Entry> running = store->running();
    ASSERT_TRUE(running);
    // Trimmed at both ends; a countdown to 11:00 from 10:20, the list's moment.
    EXPECT_EQ(running->title, u8("Ревью дизайна"));
    EXPECT_EQ(running->planned, berlin(11) - drawn);
    EXPECT_EQ(running->planned, 40 * 60.0);
    EXPECT_EQ(running->start, clock.now());
    EXPECT_EQ(running->emoji, std::nullopt);
    EXPECT_EQ(sounds, QList<Store::Sound>({Store::Sound::start}));
    // The panel collapses to the timer once the click is over.
    settle();
    EXPECT_EQ(taps, QList<Haptics::Pattern>({Haptics::Pattern::levelChange}));
}

TEST_F(EventsTabTest, AnEventAheadCountsDownItsWholeLengthFromNow)
{
    signIn();
    open();
    clickStart(row("lunch"));
    EXPECT_EQ(runningPlan(*store), 3600.0);
}

TEST_F(EventsTabTest, StartingWhileATimerRunsKeepsItsProjectAndDropsItsStopClick)
{
    const Project client = store->addProject(u8("Клиент"), ProjectColor(QStringLiteral("green")));
    store->start(u8("Почта"), client.id, Given<double>::none());
    clock.advance(300);
    sounds.clear();
    signIn();
    open();
    clickStart(row("lunch"));
    ASSERT_EQ(store->entries().size(), 2);
    EXPECT_TRUE(store->entries()[1].end);
    EXPECT_EQ(store->entries()[0].title, u8("Обед"));
    EXPECT_EQ(store->entries()[0].projectID, client.id);
    EXPECT_EQ(store->draftProjectID(), client.id);
    EXPECT_EQ(sounds, QList<Store::Sound>({Store::Sound::start}));
}

TEST_F(EventsTabTest, EventsCountDownEvenWithTheCountdownPartSwitchedOff)
{
    Settings::set(defaults, Settings::feature[Feature::countdown], false);
    signIn();
    open();
    clickStart(row("review"));
    EXPECT_EQ(runningPlan(*store), 40 * 60.0);
}

TEST_F(EventsTabTest, AllDayAndMalformedEventsStartAPlainTimerNeverTheDraftCountdown)
{
    // A draft countdown of 25 minutes, which a start without a length given would take.
    store->setTimer(25);
    ASSERT_EQ(store->draftDuration(), 25 * 60.0);
    account().eventItems[QStringLiteral("me@example.com")].append(GoogleItems::timed(
        QStringLiteral("broken"), u8("Задом наперёд"), berlin(12, 30), berlin(11, 30)));
    signIn();
    open();
    for (const char* id : {"day", "broken"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(row(id));
        clickStart(row(id));
        EXPECT_EQ(runningPlan(*store), std::nullopt);
        settle();
    }
}

TEST_F(EventsTabTest, JoinAndTheMenuOpenOnlyTheEventsWebLinks)
{
    OpenedLinks opened;
    // Links of other schemes never reach the event from Google's pages...
    account().eventItems[QStringLiteral("me@example.com")].append(
        withLinks(GoogleItems::timed(QStringLiteral("odd"), u8("Странные ссылки"), berlin(10, 30),
                                     berlin(10, 45)),
                  QStringLiteral("file:///etc/passwd"), QStringLiteral("smb://server/share")));
    signIn();
    open();

    EventRow* review = row("review");
    ASSERT_TRUE(review);
    clickJoin(review);
    EXPECT_EQ(opened.urls,
              QList<QUrl>({QUrl(QStringLiteral("https://meet.example.com/abc-defg"))}));
    EXPECT_FALSE(store->running()) << "joining starts no timer";
    QList<PanelMenuItem> menu = section->menu(*listed("review"));
    EXPECT_EQ(menuTitles(menu),
              QStringList({u8("Начать"), u8("Присоединиться"), u8("Открыть в Google Календаре")}));
    menu[2].action();
    EXPECT_EQ(opened.urls.last(),
              QUrl(QStringLiteral("https://calendar.example/event?eid=review")));

    EXPECT_EQ(menuTitles(section->menu(*listed("lunch"))), QStringList({u8("Начать")}));
    ASSERT_TRUE(row("odd"));
    EXPECT_FALSE(row("odd")->look().joinable);
    EXPECT_EQ(menuTitles(section->menu(*listed("odd"))), QStringList({u8("Начать")}));

    // ...and the tab offers none that reached it some other way.
    GoogleEvent planted = *listed("lunch");
    planted.id = QStringLiteral("planted");
    planted.meetingURL = QUrl(QStringLiteral("file:///etc/passwd"));
    planted.link = QUrl(QStringLiteral("smb://server/share"));
    calendar().useFakeData({planted}, {});
    settle();
    ASSERT_TRUE(row("planted"));
    EXPECT_FALSE(row("planted")->look().joinable);
    EXPECT_EQ(menuTitles(section->menu(planted)), QStringList({u8("Начать")}));
    // Where a join glyph would be, the click starts the timer.
    const QRect box(row("planted")->width() - 26, 5, 18, 18);
    QTest::mouseClick(row("planted"), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_TRUE(store->running());
    EXPECT_EQ(opened.urls.size(), 2);
}

TEST_F(EventsTabTest, TheMenusStartIsAClickOnTheRow)
{
    signIn();
    open();
    clock.advance(20);
    QList<PanelMenuItem> menu = section->menu(*listed("review"));
    ASSERT_FALSE(menu.isEmpty());
    menu[0].action();
    EXPECT_EQ(runningPlan(*store), 40 * 60.0);
    EXPECT_EQ(store->running()->title, u8("Ревью дизайна"));
}

TEST_F(EventsTabTest, ShowingTheTabAsksForARefreshOnlyWhenTheLastIsOverAMinuteOld)
{
    signIn();
    open();
    const auto passes = [this] {
        return account().requestsTo("/calendar/v3/users/me/calendarList").size();
    };
    const qsizetype before = passes();
    // 60 s after the last refresh: nothing asked.
    section->hide();
    clock.advance(60);
    section->show();
    settle();
    EXPECT_FALSE(calendar().isRefreshing());
    EXPECT_EQ(passes(), before);
    // 61 s after: a refresh.
    section->hide();
    clock.advance(1);
    section->show();
    settle();
    EXPECT_TRUE(calendar().isRefreshing() || passes() > before);
    ASSERT_TRUE(waitUntil([&] { return !calendar().isRefreshing(); }));
    EXPECT_EQ(passes(), before + 1);
}

TEST_F(EventsTabTest, EveryThirtySecondsTheListMovesOnAndOnlyChangedRowsRepaint)
{
    signIn();
    open();
    ASSERT_EQ(section->rows().size(), 4);
    QList<std::shared_ptr<PaintCounter>> counters;
    for (EventRow* r : section->rows())
        counters << std::make_shared<PaintCounter>(r);
    const auto painted = [&] {
        settle();
        QList<int> list;
        for (auto& c : counters)
            list << std::exchange(c->paints, 0);
        return list;
    };
    painted();

    // Nothing changes in 30 s, or with a change the client publishes about the same events.
    scheduler.advance(EventsSection::redrawPeriod);
    EXPECT_EQ(section->listMoment(), berlin(10, 20, 30));
    EXPECT_EQ(painted(), QList<int>({0, 0, 0, 0}));
    emit calendar().changed();
    EXPECT_EQ(section->listMoment(), berlin(10, 20, 30));
    EXPECT_EQ(painted(), QList<int>({0, 0, 0, 0}));

    // At 11:00 the review is over: the rows after the all-day event move up.
    scheduler.advance(berlin(11) - clock.now());
    EXPECT_EQ(section->listMoment(), berlin(11));
    EXPECT_EQ(titles(), QStringList({u8("День рождения Зорвы"), u8("Обед"), longTitle(),
                                     u8("Созвон с клиентом")}));
    const QList<int> moved = painted();
    EXPECT_EQ(moved[0], 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(moved[i], 0) << "row " << i;

    // At 12:00 lunch begins: its row alone turns bright.
    scheduler.advance(berlin(12) - clock.now());
    EXPECT_TRUE(row("lunch")->look().ongoing);
    EXPECT_EQ(painted(), QList<int>({0, 1, 0, 0}));
}

TEST_F(EventsTabTest, ItRedrawsOnlyWhileConnectedAndShown)
{
    open();
    const std::size_t idle = scheduler.pending();
    EXPECT_FALSE(section->isRedrawing());
    signIn();
    settle();
    EXPECT_TRUE(section->isRedrawing());
    EXPECT_EQ(scheduler.pending(), idle + 1);
    section->hide();
    EXPECT_FALSE(section->isRedrawing());
    EXPECT_EQ(scheduler.pending(), idle);
    const Moment hiddenAt = section->listMoment();
    scheduler.advance(120);
    EXPECT_EQ(section->listMoment(), hiddenAt);
    // Shown again, the list starts from the moment it shows.
    section->show();
    settle();
    EXPECT_TRUE(section->isRedrawing());
    EXPECT_EQ(section->listMoment(), clock.now());
    // Signed out: the connect row, and no redraws.
    calendar().signOut();
    settle();
    EXPECT_TRUE(section->showsConnectRow());
    EXPECT_FALSE(section->isRedrawing());
    EXPECT_EQ(scheduler.pending(), idle);
}
