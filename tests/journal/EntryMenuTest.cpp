/*
 * Checks the context menus that EntryMenu builds: `items` for one journal entry and
 * `selectionItems` for several, using entries laid out in a JournalStore whose clock is fixed.
 * MenuFixture passes three counting callbacks as the owner's edit, note and split handlers. Tests
 * can then tell which items call back to the owner and which change the store themselves. Menus
 * are flattened into title lists so that each expected value reads like the menu on screen. One
 * test builds its menu through EntriesList::menuAt to check the store's order after "Продолжить".
 */
#include "JournalStore.h"

#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntryMenu.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals so that expected titles containing Cyrillic or emoji compare equal to
// the menu's QStrings.
QStringList S(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// A separator becomes "—" and a disabled item gets " (off)" appended. One list comparison then
// checks order, separators and enabled state together, e.g. a disabled split reads "Разделить…
// (off)".
QStringList titles(const QList<MenuAction>& items)
{
    QStringList out;
    for (const MenuAction& i : items)
        out << (i.separator ? QStringLiteral("—")
                            : i.title + (i.enabled ? QString() : QStringLiteral(" (off)")));
    return out;
}

// Returns the first non-separator item with exactly this title, or nullptr. The pointer points
// into `items`, so that list must outlive its use.
const MenuAction* find(const QList<MenuAction>& items, const QString& title)
{
    for (const MenuAction& i : items)
        if (!i.separator && i.title == title) return &i;
    return nullptr;
}

struct MenuFixture : ::testing::Test {
    JournalStore js;
    int edits = 0, notes = 0, splits = 0;
    QList<MenuAction> menu(const Entry& e)
    {
        // Refetches the entry by id instead of using the given copy, so the menu reflects stored
        // notes, pins and locks even when the test holds a stale Entry. The callbacks go in the
        // order edit, note, split.
        return EntryMenu::items(*js->entry(e.id), *js,
                                {[this] { ++edits; }, [this] { ++notes; }, [this] { ++splits; }});
    }
    void run(const Entry& e, const QString& title)
    {
        // Kept in a local so that the pointer returned by find stays valid until run() is called.
        const QList<MenuAction> items = menu(e);
        const MenuAction* item = find(items, title);
        // An ASSERT inside this helper returns only from run(). The calling test goes on, and its
        // later checks on the counters then fail.
        ASSERT_TRUE(item) << title.toStdString();
        ASSERT_TRUE(item->enabled);
        item->run();
    }
};

} // namespace

// Three finished entries today at 9:00, 10:00 and 11:00. The untitled middle one belongs to a
// project, so it gets a pin item and a merge item for each side. The later untitled one is named
// by its project when offered as a merge partner.
TEST_F(MenuFixture, ItemsFollowTheEntrysState)
{
    const Project p = js.project("Клиент", QStringLiteral("🚀"));
    js.entry("Ранний", 0, 9, 0, 30);
    const Entry mid = js.entry("", 0, 10, 0, 30, p.id);
    const Entry later = js.entry("", 0, 11, 0, 30);
    EXPECT_EQ(titles(menu(mid)),
              (S({"Изменить…", "Добавить комментарий…", "Продолжить", "Закрепить", "—",
                  "Разделить…", "Склеить с «Ранний»", "Склеить с «Без проекта»", "—", "Удалить"})));
    // An untitled entry without project offers no pin; its neighbour is named by its project.
    EXPECT_EQ(titles(menu(later)), (S({"Изменить…", "Добавить комментарий…", "Продолжить", "—",
                                       "Разделить…", "Склеить с «🚀 Клиент»", "—", "Удалить"})));
    // A timer started 5 minutes before the fake 15:00; its menu keeps only edit, comment and
    // delete.
    const Entry run = js.running("Идёт", 5);
    EXPECT_EQ(titles(menu(run)), (S({"Изменить…", "Добавить комментарий…", "—", "Удалить"})));
}

TEST_F(MenuFixture, AClosedMonthOpensInsteadOfEditingAndLocksSplitAndDelete)
{
    const Entry old = js.entry("Отчёт", 20, 9, 0, 30);
    js.entry("Рядом", 20, 10, 0, 30);
    js.defaults.set(QStringLiteral("extra.closeMonths"), true);
    // The closeMonths extra is switched on before the lock is set, and the entry from 20 days back
    // is expected to fall before the lock.
    js->setLockedBefore(*Cal::date(2026, 3, 1));
    // Edit becomes "Открыть…" and the comment item is gone. Split and delete stay listed but
    // disabled, while continue and pin stay enabled.
    EXPECT_EQ(titles(menu(old)), (S({"Открыть…", "Продолжить", "Закрепить", "—", "Разделить… (off)",
                                     "—", "Удалить (off)"})));
}

TEST_F(MenuFixture, EditCommentAndSplitGoToTheOwner)
{
    const Entry e = js.entry("Код", 0, 9, 0, 30);
    run(e, QStringLiteral("Изменить…"));
    run(e, QStringLiteral("Добавить комментарий…"));
    run(e, QStringLiteral("Разделить…"));
    // Each count is exactly one, so each item reaches only its own callback.
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(splits, 1);
    js->setNote(QStringLiteral("заметка"), e.id);
    // menu() refetches the entry, so the stale `e` still shows the stored note and the comment
    // item is renamed.
    EXPECT_TRUE(find(menu(e), QStringLiteral("Изменить комментарий…")));
}

TEST_F(MenuFixture, ContinueStartsLikeTheEntryThroughTheStore)
{
    const Project p = js.project("Клиент");
    Entry e = js.entry("  Код  ", 0, 9, 0, 30, p.id);
    e = *js->entry(e.id);
    e.title = QStringLiteral("  Код  "); // untrimmed as typed long ago
    e.emoji = QStringLiteral("🚀");
    // At this point the stored list holds only this entry, so list[0] is the entry being
    // rewritten, with an untrimmed title and an emoji.
    js->editEntries([&](QList<Entry>& list) { list[0] = e; });
    // A second timer is already running, to check that continuing ends it.
    const Entry other = js.running("Другое", 10);
    // The draft duration of 1500 seconds is expected as the new entry's planned countdown.
    js->setDraftDuration(1500.0);
    run(e, QStringLiteral("Продолжить"));
    const std::optional<Entry> now = js->running();
    ASSERT_TRUE(now);
    EXPECT_EQ(js->entries().first().id, now->id);
    EXPECT_EQ(now->title, QStringLiteral("Код"));
    EXPECT_EQ(now->projectID, p.id);
    EXPECT_EQ(now->emoji, QStringLiteral("🚀"));
    EXPECT_TRUE(now->note.isEmpty());
    EXPECT_EQ(now->planned, 1500.0); // the countdown feature is on by default
    EXPECT_EQ(js->draftProjectID(), p.id);
    EXPECT_FALSE(js->entry(other.id)->isRunning()); // the other timer was ended
}

TEST_F(MenuFixture, ContinueKeepsTheListNewestFirstWhenAnEntryLiesInTheFuture)
{
    const Entry past = js.entry("Прошлое", 1, 9, 0, 30);
    Entry future;
    future.title = QStringLiteral("Завтра");
    // One day past the fake now, so this entry starts later than the timer that continuing will
    // start.
    future.start = js.clock.now() + 86400.0;
    future.end = future.start + 1800.0;
    js->upsert(future);
    // Started from the entries list's context menu.
    EntriesList list(*js, std::nullopt, QStringLiteral("Журнал"), {});
    list.resize(700, 500);
    // The list is shown and events are processed so that visualRect returns real geometry for
    // menuAt.
    list.show();
    QApplication::processEvents();
    const QModelIndex i = list.model()->index(list.model()->row(past.id));
    const QList<MenuAction> items = list.menuAt(list.view()->visualRect(i).center());
    ASSERT_TRUE(find(items, QStringLiteral("Продолжить")));
    find(items, QStringLiteral("Продолжить"))->run();
    const QList<Entry>& all = js->entries();
    ASSERT_EQ(all.size(), 3);
    // Starts must not increase down the list: the future entry first, the new timer second and the
    // past entry last.
    for (int k = 1; k < all.size(); ++k)
        EXPECT_GE(all[k - 1].start, all[k].start) << k;
    EXPECT_EQ(all[0].id, future.id);
    EXPECT_TRUE(all[1].isRunning());
    // One group per day: future day, today, yesterday.
    EXPECT_EQ(list.model()->groups().size(), 3);
}

TEST_F(MenuFixture, PinAndUnpin)
{
    const Entry e = js.entry("Код", 0, 9, 0, 30);
    run(e, QStringLiteral("Закрепить"));
    ASSERT_EQ(js->pins().size(), 1);
    EXPECT_EQ(js->pins()[0].title, QStringLiteral("Код"));
    run(e, QStringLiteral("Открепить"));
    EXPECT_TRUE(js->pins().isEmpty());
    // Three pins and the entry not pinned: no pin item at all.
    for (const char* t : {"a", "b", "c"})
        js->pin(QString::fromLatin1(t), std::nullopt);
    EXPECT_FALSE(find(menu(e), QStringLiteral("Закрепить")));
    EXPECT_FALSE(find(menu(e), QStringLiteral("Открепить")));
}

TEST_F(MenuFixture, MergeWithEachNeighbourAndDeleteWithUndo)
{
    const Entry a = js.entry("Ранний", 0, 9, 0, 30);
    const Entry b = js.entry("Средний", 0, 10, 0, 30);
    const Entry c = js.entry("Поздний", 0, 11, 0, 30);
    // Merging with the later neighbour removes it and extends b to its end. The undo restores all
    // three entries, so the next merge starts from the same layout.
    run(b, QStringLiteral("Склеить с «Поздний»"));
    EXPECT_EQ(js->entries().size(), 2);
    EXPECT_FALSE(js->contains(c.id));
    EXPECT_EQ(js->entry(b.id)->end, c.end);
    js->performUndo();
    run(b, QStringLiteral("Склеить с «Ранний»"));
    EXPECT_FALSE(js->contains(b.id));
    EXPECT_EQ(js->entry(a.id)->end, b.end);
    js->performUndo();
    run(b, QStringLiteral("Удалить"));
    EXPECT_FALSE(js->contains(b.id));
    EXPECT_EQ(js->undoOffer()->message, QStringLiteral("Запись удалена"));
    js->performUndo();
    EXPECT_TRUE(js->contains(b.id));
}

TEST_F(MenuFixture, TheSelectionMenuMergesOrDeletesAll)
{
    const Entry a = js.entry("Ранний", 0, 9, 0, 30);
    const Entry b = js.entry("Средний", 0, 10, 0, 30);
    const Entry c = js.entry("Вчера", 1, 10, 0, 30);
    int cleared = 0;
    // c is on yesterday's day while a is today, so merge is disabled. The delete item shows the
    // count and sits at index 2, after the separator.
    const auto items = EntryMenu::selectionItems({a.id, c.id}, *js, [&] { ++cleared; });
    EXPECT_EQ(titles(items), (S({"Склеить (off)", "—", "Удалить выбранные: 2"})));
    items[2].run();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(js->entries().size(), 1);
    EXPECT_EQ(js->undoOffer()->message, QStringLiteral("Записи удалены"));
    js->performUndo();
    // a and b are adjacent on the same day, so the first item (merge) runs. The three entries
    // restored by the undo become two.
    EntryMenu::selectionItems({a.id, b.id}, *js, {})[0].run();
    EXPECT_EQ(js->entries().size(), 2);
}
