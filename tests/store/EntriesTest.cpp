/*
 * Tests the store's list of time entries through its public calls: upsert, deletion to the archive
 * and restore, undo, discarding the running timer, split, merge, neighbours, day groups and change
 * announcements. Each test seeds entries on one Berlin day, acts on store(), then checks titles(),
 * the archive and the text offered() returns. Many cases turn on the lock, which lockBefore()
 * switches on together with the setting it needs. Tests switch that setting off again to act past
 * the lock. The list is expected newest first by start throughout.
 */
#include "TimelineFixture.h"

#include <algorithm>

namespace {

// Store time is Monday 10 March 2025, 10:00 in Berlin; entries of that day are written at
// their wall times.
Moment t(int h, int mi)
{
    return berlinAt(2025, 3, 10, h, mi);
}

// Adds three helpers over the timeline fixture: a lock on entries starting before a moment, a
// lookup of a stored entry, and the day's total.
class EntriesTest : public TimelineTest {
protected:
    // Closes everything that starts before `lock`.
    void lockBefore(Moment lock)
    {
        // The lock takes effect only while this setting is on; tests that set it to false act past
        // the lock without clearing it.
        setting("extra.closeMonths", true);
        store().setLockedBefore(lock);
    }
    // Dereferences the lookup without a check, so the id must be in the list.
    Entry stored(const QUuid& id) const { return *m_store->entry(id); }
    // Sums the day that holds 12:00 on the test day, measured up to the clock's current moment, so
    // undo tests can compare time before and after.
    double dayTotal() const { return m_store->total(Cal::day(t(12, 0)), m_clock.now()); }
};

} // namespace

TEST_F(EntriesTest, UpsertRefusesTheClosedPeriodButNotARunningEntry)
{
    const Moment lock = t(9, 0);
    lockBefore(lock);
    // Starts one second before the lock, so this finished entry is refused and the list stays
    // empty.
    store().upsert(made(lock - 1, lock + 600, u8("закрыто")));
    EXPECT_TRUE(store().entries().isEmpty());
    // A running entry with the same start is accepted.
    store().upsert(made(lock - 1, std::nullopt, u8("идёт")));
    EXPECT_EQ(titles(), names({"идёт"}));

    // Replacing a closed entry is refused too, even with a start after the lock.
    setting("extra.closeMonths", false);
    Entry old = made(lock - 3600, lock - 60, u8("старое"));
    store().upsert(old);
    setting("extra.closeMonths", true);
    old.start = lock + 60;
    old.end = lock + 120;
    // The refusal goes by the stored copy, whose start stays an hour before the lock.
    store().upsert(old);
    EXPECT_EQ(stored(old.id).start, lock - 3600);
}

TEST_F(EntriesTest, UpsertPlacesByStartNewestFirstAndTrims)
{
    const Entry a = made(t(9, 0), t(9, 30), u8("a"));
    const Entry b = made(t(8, 0), t(8, 30), u8("b"));
    seed({a, b});

    // Older than both, though running: it goes to the bottom.
    Entry running = made(t(7, 0), std::nullopt, u8("running"));
    store().upsert(running);
    // Same start as a stored entry: below it.
    Entry same = made(t(9, 0), t(9, 10), u8(" \tsame start\n"));
    same.note = u8("  заметка \n");
    // Title and note are trimmed at both ends before storing, as the expected names and note show.
    store().upsert(same);
    EXPECT_EQ(titles(), names({"a", "same start", "b", "running"}));
    EXPECT_EQ(stored(same.id).note, u8("заметка"));
    EXPECT_EQ(store().runningIndex(), 3);

    // Replacing in place, then re-sorted.
    Entry moved = a;
    // At 7:30 the entry now sorts between b at 8:00 and the running entry at 7:00.
    moved.start = t(7, 30);
    store().upsert(moved);
    EXPECT_EQ(titles(), names({"same start", "b", "a", "running"}));
    // None of these upserts leaves a message in offered().
    EXPECT_EQ(offered(), QStringLiteral("<none>"));
}

TEST_F(EntriesTest, DeletingSkipsClosedAndUnknownEntries)
{
    const Entry closed = made(t(7, 0), t(7, 30), u8("закрыто"));
    const Entry open = made(t(9, 0), t(9, 30), u8("открыто"));
    seed({open, closed});
    lockBefore(t(8, 0));

    // An empty set, an unknown id and the id of a closed entry each change nothing: no message, no
    // archive item, both entries kept.
    store().deleteEntries({});
    store().deleteEntries({tav::Uuid::make()});
    store().deleteEntries({closed.id});
    EXPECT_EQ(offered(), QStringLiteral("<none>"));
    EXPECT_TRUE(store().archive().entries.isEmpty());
    EXPECT_EQ(store().entries().size(), 2);

    // From a mixed set only the open entry is deleted; its archive item is stamped with the
    // clock's time and the one-entry message is offered.
    store().deleteEntries({closed.id, open.id});
    EXPECT_EQ(titles(), names({"закрыто"}));
    EXPECT_EQ(archivedIDs(), QList<QUuid>{open.id});
    EXPECT_EQ(store().archive().entries.first().deletedAt, m_clock.now());
    EXPECT_EQ(offered(), u8("Запись удалена"));
}

TEST_F(EntriesTest, UndoingTheDeletionOfThreePutsThemBackByStart)
{
    const Entry a = made(t(9, 0), t(9, 30), u8("a"));
    const Entry b = made(t(8, 0), t(8, 30), u8("b"));
    const Entry c = made(t(7, 0), t(7, 30), u8("c"));
    const Entry d = made(t(6, 0), t(6, 30), u8("d"));
    seed({a, b, c, d});
    store().deleteEntries({a.id, c.id, d.id});
    EXPECT_EQ(titles(), names({"b"}));
    EXPECT_EQ(archivedIDs(), (QList<QUuid>{a.id, c.id, d.id}));
    // Three deletions give the plural message, unlike the single one.
    EXPECT_EQ(offered(), u8("Записи удалены"));
    // Undo puts all three back placed by start, newest first, so b again sits between a and c.
    store().performUndo();
    EXPECT_EQ(titles(), names({"a", "b", "c", "d"}));
    EXPECT_TRUE(store().archive().entries.isEmpty());
}

TEST_F(EntriesTest, UndoingADeletionAlreadyRestoredChangesNothing)
{
    const Entry a = made(t(9, 0), t(9, 30), u8("a"));
    const Entry b = made(t(8, 0), t(8, 30), u8("b"));
    seed({a, b});
    store().deleteEntries({a.id});
    // Restored from the archive page and edited there within the undo's lifetime.
    store().restoreEntry(a.id);
    Entry edited = stored(a.id);
    edited.title = u8("правка");
    store().upsert(edited);
    // The entry is already back in the list with the edit, so undo neither overwrites it with the
    // archived copy nor adds a second one.
    store().performUndo();
    EXPECT_EQ(titles(), names({"правка", "b"}));
    EXPECT_TRUE(store().archive().entries.isEmpty());
}

TEST_F(EntriesTest, DiscardRunningArchivesTheTimerStillRunning)
{
    // With nothing running this does nothing and offers no message.
    store().discardRunning();
    EXPECT_EQ(offered(), QStringLiteral("<none>"));

    seed({made(t(8, 0), t(8, 30), u8("раньше"))});
    store().start(u8("таймер"), std::nullopt);
    const QUuid id = store().running()->id;
    m_clock.advance(300);
    store().discardRunning();
    EXPECT_EQ(titles(), names({"раньше"}));
    ASSERT_EQ(archivedIDs().first(), id);
    // The archived copy keeps no end, so it is still a running timer while in the archive.
    EXPECT_FALSE(store().archive().entries.first().item.end);
    EXPECT_EQ(offered(), u8("Запись удалена"));
}

TEST_F(EntriesTest, AnEntryDeletedWhileRunningEndsAtItsDeletionOnlyWhileAnotherRuns)
{
    // Each pass resets the list and walks the clock: start at 10:00, discard at 10:20, maybe
    // another start at 11:00, restore at 15:00.
    for (const bool anotherRuns : {true, false}) {
        SCOPED_TRACE(anotherRuns ? "another timer runs" : "nothing runs");
        store().setEntries({});
        at(10, 0);
        store().start(u8("удалённый"), std::nullopt);
        const QUuid id = store().running()->id;
        at(10, 20);
        store().discardRunning();
        at(11, 0);
        if (anotherRuns) store().start(u8("другой"), std::nullopt);
        at(15, 0);
        store().restoreEntry(id);

        const Entry back = stored(id);
        EXPECT_TRUE(store().archive().entries.isEmpty());
        ASSERT_TRUE(store().running());
        if (anotherRuns) {
            // Ended when it was deleted; the other timer stays the only one running.
            EXPECT_EQ(back.end, t(10, 20));
            EXPECT_EQ(back.duration(m_clock.now()), 20 * 60);
            EXPECT_EQ(store().running()->title, u8("другой"));
        } else {
            // The running timer again, its time in the archive counted as running time.
            EXPECT_FALSE(back.end);
            EXPECT_EQ(store().running()->id, id);
            // From 10:00 to 15:00 is 5 hours, the 4 h 40 min spent in the archive included.
            EXPECT_EQ(back.duration(m_clock.now()), 5 * 3600);
        }
        const auto runningCount =
            std::count_if(store().entries().cbegin(), store().entries().cend(),
                          [](const Entry& e) { return !e.end; });
        // In both cases the restore leaves exactly one running entry.
        EXPECT_EQ(runningCount, 1);
    }
}

TEST_F(EntriesTest, UndoingTheDiscardOfAPausedTimerResumesItPaused)
{
    at(10, 0);
    store().start(u8("таймер"), std::nullopt);
    at(10, 10);
    store().togglePause();
    at(10, 12);
    store().discardRunning();
    at(10, 15);
    // Undo at 10:15 brings back the timer paused at 10:10 and discarded at 10:12.
    store().performUndo();
    ASSERT_TRUE(store().running());
    const Entry back = *store().running();
    EXPECT_EQ(back.title, u8("таймер"));
    EXPECT_TRUE(back.isPaused());
    // Still paused since 10:10, so the time since then is paused time.
    EXPECT_EQ(back.duration(m_clock.now()), 10 * 60);
    EXPECT_TRUE(store().archive().entries.isEmpty());
}

TEST_F(EntriesTest, RestoreRespectsTheLockAndPlacesByStart)
{
    const Entry old = made(t(7, 0), t(7, 30), u8("старое"));
    const Entry mid = made(t(8, 0), t(8, 30), u8("среднее"));
    const Entry late = made(t(9, 0), t(9, 30), u8("позднее"));
    seed({late, mid, old});
    store().deleteEntries({old.id, mid.id});
    // The lock at 7:30 closes old, which starts at 7:00, but not mid at 8:00.
    lockBefore(t(7, 30));
    // Refused: old stays in the archive, listed after mid.
    store().restoreEntry(old.id);
    EXPECT_EQ(archivedIDs(), (QList<QUuid>{mid.id, old.id}));
    store().restoreEntry(mid.id);
    EXPECT_EQ(titles(), names({"позднее", "среднее"}));

    // With the setting off the lock no longer applies and old comes back at the bottom.
    setting("extra.closeMonths", false);
    store().restoreEntry(old.id);
    EXPECT_EQ(titles(), names({"позднее", "среднее", "старое"}));
    EXPECT_TRUE(store().archive().entries.isEmpty());

    // An archived entry whose id a closed entry of the list holds stays archived, rather
    // than leave the archive and be refused.
    store().deleteEntry(mid.id);
    Entry twin = made(t(6, 0), t(6, 30), u8("двойник"));
    // twin reuses mid's id with a start of 6:00, so once the lock is on the list holds a closed
    // entry under that id.
    twin.id = mid.id;
    store().upsert(twin);
    lockBefore(t(7, 30));
    store().restoreEntry(mid.id);
    EXPECT_EQ(archivedIDs(), QList<QUuid>{mid.id});
    EXPECT_EQ(stored(mid.id).title, u8("двойник"));
    setting("extra.closeMonths", false);
    // With the lock off the archived mid takes the twin's place and sorts back between the other
    // two.
    store().restoreEntry(mid.id);
    EXPECT_EQ(titles(), names({"позднее", "среднее", "старое"}));

    // A duplicate in the archive does not come back twice.
    store().editArchive([&](ArchiveBox& box) {
        // Two archived copies of late; the next call removes the first list row, which is late as
        // the newest entry.
        box.entries = {{late, m_clock.now()}, {late, m_clock.now()}};
    });
    store().editEntries([](QList<Entry>& l) { l.removeFirst(); });
    store().restoreEntry(late.id);
    // The second restore finds late already in the list and adds nothing.
    store().restoreEntry(late.id);
    EXPECT_EQ(titles(), names({"позднее", "среднее", "старое"}));
}

TEST_F(EntriesTest, EraseAndSetNote)
{
    const Entry a = made(t(9, 0), t(9, 30), u8("a"));
    const Entry b = made(t(7, 0), t(7, 30), u8("b"));
    seed({a, b});
    // The note is trimmed at both ends.
    store().setNote(u8("  итог \n"), a.id);
    EXPECT_EQ(stored(a.id).note, u8("итог"));
    lockBefore(t(8, 0));
    // b starts at 7:00, before the lock at 8:00, so its note stays empty.
    store().setNote(u8("нельзя"), b.id);
    EXPECT_EQ(stored(b.id).note, QString());

    store().deleteEntry(a.id);
    // Erasing removes the archived copy for good, so the later undo of the deletion has nothing to
    // put back.
    store().eraseEntry(a.id);
    EXPECT_TRUE(store().archive().entries.isEmpty());
    store().performUndo();
    EXPECT_FALSE(store().contains(a.id));
    EXPECT_TRUE(store().contains(b.id));
    // Looking up no id yields no entry.
    EXPECT_FALSE(store().entry(std::nullopt));
}

TEST_F(EntriesTest, SplitRefusesTheEdgesRunningAndClosedEntries)
{
    const Entry e = made(t(8, 0), t(9, 0), u8("e"));
    seed({e});
    // A split must fall strictly inside the entry: its start and its end are both refused.
    EXPECT_FALSE(store().splitEntry(e.id, t(8, 0), std::nullopt));
    EXPECT_FALSE(store().splitEntry(e.id, t(9, 0), std::nullopt));
    EXPECT_FALSE(store().splitEntry(tav::Uuid::make(), t(8, 30), std::nullopt));
    store().start(u8("идёт"), std::nullopt);
    m_clock.advance(600);
    // The running entry, 10 minutes old, cannot be split even inside its span.
    EXPECT_FALSE(store().splitEntry(store().running()->id, t(10, 5), std::nullopt));
    lockBefore(t(8, 30));
    // e starts at 8:00, before the lock at 8:30, so a split at 8:45 is refused too.
    EXPECT_FALSE(store().splitEntry(e.id, t(8, 45), std::nullopt));
    // Still e plus the running entry, and no refusal offered a message.
    EXPECT_EQ(store().entries().size(), 2);
    EXPECT_EQ(offered(), QStringLiteral("<none>"));
}

TEST_F(EntriesTest, SplitSharesThePausesAndItsUndoPutsTheEntryBack)
{
    // Twenty minutes of pause over two hours; the split here shares them by each part's length:
    // 1200 × 30/120 = 300 for 10:00–10:30 and 1200 × 90/120 = 900 for the rest.
    Entry e = made(t(10, 0), t(12, 0), u8("работа"), tav::Uuid::make(), 1200);
    e.note = u8("заметка");
    e.planned = 7200;
    seed({e});
    // The clock moves past the end so both durations are fixed when compared.
    m_clock.set(t(13, 0));

    // A title of only spaces counts as none, so the new part keeps the original title.
    ASSERT_TRUE(store().splitEntry(e.id, t(10, 30), u8("   ")));
    ASSERT_EQ(store().entries().size(), 2);
    // Newest first, so row 0 is the new later part and row 1 keeps the original id.
    const Entry second = store().entries()[0];
    const Entry first = store().entries()[1];
    EXPECT_EQ(first.id, e.id);
    EXPECT_EQ(first.end, t(10, 30));
    EXPECT_EQ(first.pausedTotal, 300);
    // The planned time is not kept on the first part.
    EXPECT_FALSE(first.planned);
    EXPECT_EQ(second.start, t(10, 30));
    EXPECT_EQ(second.end, t(12, 0));
    EXPECT_EQ(second.pausedTotal, 900);
    EXPECT_EQ(second.title, u8("работа"));
    EXPECT_EQ(second.note, u8("заметка"));
    EXPECT_EQ(second.projectID, e.projectID);
    EXPECT_EQ(first.duration(m_clock.now()) + second.duration(m_clock.now()),
              e.duration(m_clock.now()));
    EXPECT_EQ(offered(), u8("Запись разделена"));

    store().performUndo();
    ASSERT_EQ(store().entries().size(), 1);
    // Undo restores the original entry equal in every field.
    EXPECT_EQ(store().entries()[0], e);
}

TEST_F(EntriesTest, UndoOfASplitWhosePartBecameClosedChangesNothing)
{
    const Entry e = made(t(8, 0), t(10, 0), u8("работа"));
    seed({e});
    ASSERT_TRUE(store().splitEntry(e.id, t(9, 0), u8("вторая")));
    const QList<Entry> after = store().entries();
    const double before = dayTotal();
    // Both parts now fall before the lock.
    lockBefore(t(9, 30));
    // The undo would touch closed entries, so it changes neither the list nor the day's total.
    store().performUndo();
    EXPECT_EQ(store().entries(), after);
    EXPECT_EQ(dayTotal(), before);
}

TEST_F(EntriesTest, MergeRefusesWhatIsNotOneRunOfFinishedEntriesOfADay)
{
    const Entry yesterday = made(berlinAt(2025, 3, 9, 22, 0), berlinAt(2025, 3, 9, 23, 0));
    const Entry a = made(t(7, 0), t(7, 30));
    const Entry b = made(t(8, 0), t(8, 30));
    const Entry c = made(t(9, 0), t(9, 30));
    seed({c, b, a, yesterday});
    struct Case {
        const char* what;
        QSet<QUuid> ids;
    };
    const Case cases[] = {
        {"one id", {a.id}},
        {"different days", {a.id, yesterday.id}},
        {"another entry between", {a.id, c.id}},
        {"an unknown id", {a.id, b.id, tav::Uuid::make()}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // canMerge and mergeEntries must agree on every refusal.
        EXPECT_FALSE(store().canMerge(k.ids));
        EXPECT_FALSE(store().mergeEntries(k.ids));
    }
    // Adjacent entries of the same day pass even with gaps between them.
    EXPECT_TRUE(store().canMerge({a.id, b.id, c.id}));

    store().start(u8("идёт"), std::nullopt);
    // A running entry cannot take part.
    EXPECT_FALSE(store().mergeEntries(store().running()->id, c.id));
    lockBefore(t(7, 15));
    // a starts at 7:00, before the 7:15 lock, so it cannot merge, while b and c still can.
    EXPECT_FALSE(store().mergeEntries(a.id, b.id));
    EXPECT_TRUE(store().canMerge({b.id, c.id}));
    // Nothing merged: four seeded entries plus the running one, and no message.
    EXPECT_EQ(store().entries().size(), 5);
    EXPECT_EQ(offered(), QStringLiteral("<none>"));
}

TEST_F(EntriesTest, MergeKeepsTheNetTimeAndItsUndoReturnsTheParts)
{
    Entry early = made(t(9, 0), t(10, 0), u8("ранняя"), std::nullopt, 600);
    early.note = u8("заметка");
    const Entry late = made(t(10, 30), t(11, 0), u8("поздняя"));
    seed({late, early});
    m_clock.set(t(12, 0));

    ASSERT_TRUE(store().mergeEntries(late.id, early.id));
    ASSERT_EQ(store().entries().size(), 1);
    const Entry merged = store().entries()[0];
    // The merged entry keeps the earliest part's id, title and note.
    EXPECT_EQ(merged.id, early.id);
    EXPECT_EQ(merged.title, u8("ранняя"));
    EXPECT_EQ(merged.start, t(9, 0));
    EXPECT_EQ(merged.end, t(11, 0));
    // The early part's 600 seconds plus the 30-minute gap from 10:00 to 10:30 make 2400, so the
    // net 4800 seconds equal the parts' 3000 + 1800.
    EXPECT_EQ(merged.pausedTotal, 2400);
    EXPECT_EQ(merged.note, u8("заметка"));
    EXPECT_EQ(offered(), u8("Записи склеены"));

    store().performUndo();
    // Undo returns both parts as they were, newest first.
    EXPECT_EQ(store().entries(), (QList<Entry>{late, early}));
}

TEST_F(EntriesTest, MergeJoinsNotesAndOverlapsLeaveNoPause)
{
    Entry a = made(t(9, 0), t(10, 0), u8("a"), std::nullopt, 300);
    a.note = u8("первая");
    Entry b = made(t(9, 30), t(10, 30), u8("b"));
    b.note = u8("  ");
    Entry c = made(t(9, 45), t(10, 15), u8("c"));
    c.note = u8("третья\n");
    seed({c, b, a});
    ASSERT_TRUE(store().mergeEntries({a.id, b.id, c.id}));
    const Entry merged = store().entries()[0];
    // The span 9:00–10:30 is 90 minutes, less than the parts' net 55 + 60 + 30 minutes, so no
    // pause is left, not even a's 300 seconds.
    EXPECT_EQ(merged.pausedTotal, 0);
    EXPECT_EQ(merged.end, t(10, 30));
    // A note of white space takes part; the joined note is trimmed at its ends.
    EXPECT_EQ(merged.note, u8("первая\n  \nтретья"));
}

TEST_F(EntriesTest, MergingTheTwoPartsOfASplitKeepsTheirCommentOnce)
{
    Entry e = made(t(10, 0), t(12, 0), u8("черновик"));
    e.note = u8("first draft, reviewed");
    seed({e});
    ASSERT_TRUE(store().splitEntry(e.id, t(11, 0), std::nullopt));
    ASSERT_EQ(store().entries().size(), 2);
    for (const Entry& part : store().entries())
        EXPECT_EQ(part.note, u8("first draft, reviewed"));
    // Both parts carry the same note after the split; the merge writes it once.
    ASSERT_TRUE(store().mergeEntries(store().entries()[0].id, store().entries()[1].id));
    ASSERT_EQ(store().entries().size(), 1);
    EXPECT_EQ(store().entries()[0].note, u8("first draft, reviewed"));
    EXPECT_EQ(store().entries()[0].start, t(10, 0));
    EXPECT_EQ(store().entries()[0].end, t(12, 0));

    // Different comments are still joined, earliest first; a repeat further on is dropped.
    Entry a = made(t(13, 0), t(13, 30), u8("a"));
    a.note = u8("одно");
    Entry b = made(t(13, 30), t(14, 0), u8("b"));
    b.note = u8("другое");
    Entry c = made(t(14, 0), t(14, 30), u8("c"));
    c.note = u8("одно");
    seed({c, b, a});
    ASSERT_TRUE(store().mergeEntries({a.id, b.id, c.id}));
    // c's note repeats a's, so only a's and b's remain, in start order.
    EXPECT_EQ(store().entries()[0].note, u8("одно\nдругое"));
}

TEST_F(EntriesTest, UndoOfAMergeThatBecameClosedCountsNoTimeTwice)
{
    const Entry early = made(t(9, 0), t(10, 0), u8("ранняя"));
    const Entry late = made(t(10, 30), t(11, 0), u8("поздняя"));
    seed({late, early});
    ASSERT_TRUE(store().mergeEntries(late.id, early.id));
    const QList<Entry> merged = store().entries();
    const double before = dayTotal();
    // The merged entry falls before the lock, the later part would not.
    lockBefore(t(10, 15));
    // Undo would bring back the 10:30 part after the lock while the 9:00 part sits before it; list
    // and day's total stay as they were.
    store().performUndo();
    EXPECT_EQ(store().entries(), merged);
    EXPECT_EQ(dayTotal(), before);
}

TEST_F(EntriesTest, NeighborsAreFinishedEntriesOfTheSameDay)
{
    const Entry yesterday = made(berlinAt(2025, 3, 9, 22, 0), berlinAt(2025, 3, 9, 23, 0));
    const Entry a = made(t(7, 0), t(7, 30));
    const Entry b = made(t(8, 0), t(8, 30));
    seed({b, a, yesterday});
    Store::Neighbors n = store().neighbors(b.id);
    EXPECT_FALSE(n.later);
    EXPECT_EQ(n.earlier->id, a.id);
    // a's earlier list neighbour is yesterday's entry, on another day, so it has none.
    n = store().neighbors(a.id);
    EXPECT_EQ(n.later->id, b.id);
    EXPECT_FALSE(n.earlier);

    store().start(u8("идёт"), std::nullopt);
    const QUuid running = store().running()->id;
    // The running entry is no later neighbour of b, yet b is the earlier neighbour of the running
    // entry.
    EXPECT_FALSE(store().neighbors(b.id).later);
    EXPECT_EQ(store().neighbors(running).earlier->id, b.id);
    // An unknown id has no neighbours.
    EXPECT_FALSE(store().neighbors(tav::Uuid::make()).earlier);
}

TEST_F(EntriesTest, DayGroupsFilterSearchAndGroupByDay)
{
    const Project client = store().addProject(u8("Клиент Ёлка"), ProjectColor());
    Entry a = made(t(9, 0), t(9, 30), u8("Созвон"), client.id);
    Entry b = made(t(8, 0), t(8, 30), u8("письма"));
    b.note = u8("про СОЗВОН");
    Entry c = made(berlinAt(2025, 3, 9, 22, 0), berlinAt(2025, 3, 9, 23, 0), u8("ёж"));
    Entry d = made(berlinAt(2025, 3, 9, 8, 0), berlinAt(2025, 3, 9, 9, 0), u8("план"), client.id);
    seed({a, b, c, d});

    // Renders each group as day of month, a colon and its titles in list order, groups joined by
    // spaces, and checks each group's day is the start of its first entry's day.
    const auto shape = [&](const std::optional<QUuid>& p, const char* q) {
        QStringList out;
        for (const DayGroup& g : store().dayGroups(p, u8(q))) {
            QStringList ts;
            for (const Entry& e : g.entries)
                ts << e.title;
            out << QString::number(Cal::fields(g.day()).day) + QLatin1Char(':') +
                       ts.join(QLatin1Char(','));
            EXPECT_EQ(g.day(), Cal::startOfDay(g.entries.first().start));
        }
        return out.join(QLatin1Char(' '));
    };
    struct Case {
        std::optional<QUuid> project;
        const char* query;
        const char* expected;
    };
    // A query of only white space filters nothing; matching ignores case, as a lower-case query
    // finding a capitalised title and a note in capitals shows.
    const Case cases[] = {
        {std::nullopt, "", "10:Созвон,письма 9:ёж,план"},
        {std::nullopt, "  \n", "10:Созвон,письма 9:ёж,план"},
        {client.id, " ", "10:Созвон 9:план"},
        {std::nullopt, "созвон", "10:Созвон,письма"},
        // The project's name finds its entries only, never the ones without project.
        {std::nullopt, "ёлка", "10:Созвон 9:план"},
        {client.id, "ПЛАН", "9:план"},
        // Diacritics count: е does not find ё.
        {std::nullopt, "еж", ""},
        {std::nullopt, "Ёж", "9:ёж"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.query);
        EXPECT_EQ(shape(k.project, k.query), u8(k.expected));
    }
}

TEST_F(EntriesTest, ChangesAreAnnouncedAndSaved)
{
    const Entry a = made(t(9, 0), t(9, 30), u8("a"));
    seed({a});
    settle();
    int announced = 0;
    QObject::connect(m_store.get(), &Store::aboutToChange, [&] { ++announced; });
    ASSERT_TRUE(store().splitEntry(a.id, t(9, 10), std::nullopt));
    // At least one notice goes out for the split.
    EXPECT_GT(announced, 0);
    settle();
    // Row 0 is the new later part of the split, so finding its id shows the change reached what
    // readData() returns after settling.
    EXPECT_TRUE(readData().contains(tav::Uuid::text(store().entries()[0].id).toLatin1()));
}
