// The mirror as the program runs it: on the store, switched on and off, following the store's
// changes 1.5 s after the last one, and on its own thread.
#include "integrations/core/CalendarSync.h"
#include "integrations/core/MirrorFixture.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/TestStore.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

namespace {

using Event = EventStore::Event;

// A store on a fake clock and scheduler, the mirror on it writing into the calendars folder
// through the fake store; passes run at once unless a test asks for the pass thread.
class CalendarSyncTest : public MirrorTest {
protected:
    void SetUp() override
    {
        MirrorTest::SetUp();
        store = data.open();
        // The store's clock is the one the calendar stamps its events with.
        data.clock.set(clock.now());
        sync = makeSync();
    }
    void TearDown() override
    {
        sync.reset();
        MirrorTest::TearDown();
    }

    std::unique_ptr<CalendarSync> makeSync()
    {
        auto s = std::make_unique<CalendarSync>(CalendarSync::Deps{
            data.defaults,
            language,
            std::shared_ptr<EventStore>(&fake, [](EventStore*) {}),
            [this] { ++settingsOpened; },
        });
        s->setAlertPresenter([this](const CalendarSync::Alert& a) {
            alerts << a.message << a.informative << a.open << a.cancel;
            return chooseOpen;
        });
        s->setRunner([](auto work, auto done) { done(work()); });
        return s;
    }

    Entry add(const char* title, double hoursAgo, double minutes)
    {
        Entry e;
        e.title = u(title);
        e.start = data.clock.now() - hoursAgo * 3600;
        e.end = e.start + minutes * 60;
        store->upsert(e);
        return e;
    }
    bool enabledSetting() const { return Settings::get(data.defaults, Settings::calendarSync); }
    // The mirror's calendar, as the settings name it.
    void followSettings() { calendarID = Settings::get(data.defaults, Settings::calendarSyncID); }

    TestStore data{Moment(1742212800.0)};
    std::unique_ptr<Store> store;
    AppLanguage language{QStringLiteral("ru")};
    std::unique_ptr<CalendarSync> sync;
    QStringList alerts;
    bool chooseOpen = false;
    int settingsOpened = 0;
};

TEST_F(CalendarSyncTest, SwitchedOnItMirrorsAndFollowsTheStore)
{
    add("Созвон", 5, 30);
    add("Ревью", 4, 45);
    store->start(u("Идёт"), std::nullopt);
    QSignalSpy ended(sync.get(), &CalendarSync::passEnded);

    // Off: starting does nothing.
    sync->start(*store);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(sync->isOn());

    QList<bool> answers;
    sync->setEnabled(true, [&](bool on) { answers << on; });
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_TRUE(enabledSetting());
    EXPECT_TRUE(sync->isOn());
    EXPECT_EQ(fake.requests, 1);
    followSettings();
    EXPECT_FALSE(calendarID.isEmpty());
    EXPECT_EQ(storedTitles(), (QStringList{u("Ревью"), u("Созвон")}));
    EXPECT_EQ(Settings::get(data.defaults, Settings::calendarSyncFrom),
              data.clock.now() - 5 * 3600.0);

    // A timer that stops: its event comes 1.5 s after the change, not before.
    data.clock.advance(600);
    store->stop();
    data.scheduler.advance(1.4);
    EXPECT_EQ(storedTitles(), (QStringList{u("Ревью"), u("Созвон")}));
    data.scheduler.advance(0.1);
    EXPECT_EQ(storedTitles(), (QStringList{u("Ревью"), u("Созвон"), u("Идёт")}));

    // A burst of changes makes one pass.
    const qsizetype before = ended.count();
    for (int i = 0; i < 5; ++i) {
        store->setDraftTitle(QString::number(i));
        data.scheduler.advance(1.0);
    }
    EXPECT_EQ(ended.count(), before);
    data.scheduler.advance(0.5);
    EXPECT_EQ(ended.count(), before + 1);

    // Deleted into the archive, its event goes; restored, it comes back.
    const Entry review = store->entries().at(1);
    store->deleteEntry(review.id);
    data.scheduler.advance(1.5);
    EXPECT_EQ(storedTitles(), (QStringList{u("Созвон"), u("Идёт")}));
    store->restoreEntry(review.id);
    data.scheduler.advance(1.5);
    EXPECT_EQ(eventOf(review)->title, u("Ревью"));
}

TEST_F(CalendarSyncTest, SwitchedOffTheCalendarStaysAndSwitchedOnAgainAllIsWrittenAgain)
{
    add("Созвон", 5, 30);
    sync->start(*store);
    sync->setEnabled(true);
    followSettings();
    ASSERT_EQ(stored().size(), 1);

    QList<bool> answers;
    sync->setEnabled(false, [&](bool on) { answers << on; });
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_FALSE(enabledSetting());
    EXPECT_FALSE(sync->isOn());
    add("Ревью", 4, 45);
    data.scheduler.advance(1.5);
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});

    // An event deleted by hand comes back with the full pass of switching on.
    ASSERT_EQ(ics.remove(*eventOf(store->entries().last())), std::nullopt);
    ASSERT_EQ(ics.commit(), std::nullopt);
    sync->setEnabled(true);
    EXPECT_EQ(storedTitles(), (QStringList{u("Ревью"), u("Созвон")}));
}

TEST_F(CalendarSyncTest, AFolderThatCannotBeUsedShowsTheAlertAndLeavesTheSetting)
{
    add("Созвон", 5, 30);
    sync->start(*store);
    fake.refused = u("/nowhere: Permission denied");
    fake.preparable = false;
    QList<bool> answers;
    sync->setEnabled(true, [&](bool on) { answers << on; });
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_FALSE(enabledSetting());
    EXPECT_FALSE(Settings::has(data.defaults, Settings::calendarSync));
    EXPECT_EQ(alerts, (QStringList{u("Нет доступа к Календарю"),
                                   u("Разрешите Tavrine вести свой календарь: папка ниже должна "
                                     "существовать и быть доступной для записи.\n\n"
                                     "/nowhere: Permission denied"),
                                   u("Открыть папку"), u("Отмена")}));
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_FALSE(QFileInfo::exists(folder()));

    // The first button opens the folder.
    chooseOpen = true;
    sync->setEnabled(true);
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(CalendarSyncTest, AFolderThatCannotBeUsedStopsThePassesUntilItCanAgain)
{
    add("Созвон", 5, 30);
    sync->start(*store);
    sync->setEnabled(true);
    followSettings();
    fake.refused = u("/nowhere: Permission denied");
    EXPECT_FALSE(sync->isOn());
    EXPECT_TRUE(enabledSetting());
    add("Ревью", 4, 45);
    data.scheduler.advance(1.5);
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});
    fake.refused.clear();
    EXPECT_TRUE(sync->isOn());
    store->setDraftTitle(u("x"));
    data.scheduler.advance(1.5);
    EXPECT_EQ(storedTitles(), (QStringList{u("Созвон"), u("Ревью")}));
}

TEST_F(CalendarSyncTest, AFailedCommitIsTriedAgainAtTheNextChange)
{
    add("Созвон", 5, 30);
    sync->start(*store);
    fake.failCommit = u("No space left on device");
    sync->setEnabled(true);
    followSettings();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(log, QStringList{u("Tavrine: календарь не сохранён: No space left on device")});

    // Any change of the store brings the next pass, which writes what the last one could not.
    fake.failCommit.reset();
    store->setDraftTitle(u("x"));
    data.scheduler.advance(1.5);
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});
}

TEST_F(CalendarSyncTest, PassesRunOnTheirOwnThreadOneAtATime)
{
    for (int i = 0; i < 300; ++i)
        add("Запись", 5 + i, 30);
    sync->setRunner({});
    sync->start(*store);
    QSignalSpy ended(sync.get(), &CalendarSync::passEnded);
    sync->setEnabled(true);
    EXPECT_TRUE(sync->passRunning());
    // Asked for while one runs: runs after it.
    store->setDraftTitle(u("x"));
    sync->sync();
    ASSERT_TRUE(ended.wait(60000));
    if (ended.count() < 2) ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(ended.count(), 2);
    EXPECT_EQ(qvariant_cast<MirrorPass::Outcome>(ended.at(0).at(0)).saved, 300);
    EXPECT_EQ(qvariant_cast<MirrorPass::Outcome>(ended.at(1).at(0)).end,
              MirrorPass::Outcome::End::unchanged);
    followSettings();
    EXPECT_EQ(stored().size(), 300);

    // Gone while a pass runs: it ends early and waits for it.
    for (Entry e : store->entries()) {
        e.note = u("новое");
        store->upsert(e);
    }
    sync->sync();
    EXPECT_TRUE(sync->passRunning());
    sync.reset();
}

} // namespace
