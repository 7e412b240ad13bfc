/*
 * Tests of ArchiveRows, which lists a store's archived and deleted things as sections of rows,
 * formats their dates, and restores or erases one row's thing. FilledArchive builds a store at a
 * fixed moment holding one archived project and one deleted thing of each kind, and the tests
 * compare the sections, keys, titles, details and colour dots against rows built from that
 * fixture. Five sections come back, in the order projects, entries, expenses, tasks and notes, and
 * an empty store yields none. Restore and erase are checked on every kind against the archive
 * count and the live lists.
 */
#include "journal/core/ArchiveRows.h"

#include "model/Cal.h"
#include "model/Fmt.h"
#include "support/TestStore.h"
#include "support/Text.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

Moment at(int year, int month, int day, int hour, int minute = 0)
{
    // The date is dereferenced without a check, so only valid calendar dates may be passed.
    return *Cal::date(year, month, day, hour, minute);
}

// A store at Thursday 2026-03-12 10:00 in Berlin with one archived thing of every kind, each
// deleted at 10:00 (the deleted project a minute later), and an archived project.
struct FilledArchive : TestStore {
    FilledArchive()
        : TestStore(at(2026, 3, 12, 10))
    {
        // The emoji is set on the returned copy and saved with updateProject before archiving, so
        // the row shows it.
        archived = store->addProject(ru("Старый сайт"), ProjectColor(QStringLiteral("teal")));
        archived.emoji = ru("🌐");
        store->updateProject(archived);
        store->setArchived(true, archived.id);
        deleted = store->addProject(ru("Черновики"), ProjectColor(QStringLiteral("purple")));
        kept = store->addProject(ru("Клиент"), ProjectColor(QStringLiteral("orange")));

        entry.title = ru("Созвон");
        entry.projectID = kept.id;
        entry.start = at(2026, 3, 11, 9);
        entry.end = at(2026, 3, 11, 10, 25);
        store->upsert(entry);
        // The untitled entry has no title, so its row takes the project's name.
        untitled.projectID = kept.id;
        untitled.start = at(2026, 3, 10, 14);
        untitled.end = at(2026, 3, 10, 15);
        store->upsert(untitled);
        // Both entries are deleted in one call, at 10:00.
        store->deleteEntries({entry.id, untitled.id});

        expense.projectID = kept.id;
        expense.title = ru("Хостинг");
        expense.amount = 12.5;
        expense.date = at(2026, 3, 9, 12);
        // The expense is added by appending inside the edit callback, then deleted by its id.
        store->editExpenses([&](QList<Expense>& list) { list.append(expense); });
        store->deleteExpense(expense.id);

        store->addTask(ru("Купить домен"));
        // The new task is taken as the last one in the list, then given an emoji and saved before
        // deletion.
        task = store->tasks().last();
        task.emoji = ru("🛒");
        store->updateTask(task);
        store->deleteTask(task.id);

        note = store->addNote(ru("Идеи\nвторая строка"));
        store->deleteNote(note.id);

        // Moves the clock 60 seconds, so the project deleted next has its date at 10:01, matching
        // date(ru_, 1).
        clock.advance(60);
        store->deleteProject(deleted.id);
    }

    // Initialized before the constructor body runs, so the store is open when the body starts
    // adding things.
    std::unique_ptr<Store> store = open();
    Project archived, deleted, kept;
    Entry entry, untitled;
    Expense expense;
    TodoTask task;
    Note note;
};

QString date(const AppLanguage& language, int minute = 0)
{
    // Formats 2026-03-12 10:00 plus the given minutes, as each deletion was stamped.
    return ArchiveRows::dateText(language, at(2026, 3, 12, 10, minute));
}

} // namespace

TEST(ArchiveRowsTest, SectionsAndRowsOfEveryKind)
{
    FilledArchive f;
    const AppLanguage& ru_ = f.language;
    using ArchiveRows::Kind;
    using ArchiveRows::Row;
    const QList<ArchiveRows::Section> sections = ArchiveRows::sections(*f.store, ru_);
    ASSERT_EQ(sections.size(), 5);

    struct Expected {
        const char* key;
        QList<Row> rows;
    };
    // The entries and expense belong to the kept project, so their rows carry its colour as the
    // dot.
    const std::optional<ProjectColor> orange = f.kept.color;
    const Expected expected[] = {
        {"Проекты",
         {{Kind::archivedProject, f.archived.id, ru("🌐 Старый сайт"), date(ru_), f.archived.color},
          {Kind::deletedProject, f.deleted.id, ru("Черновики"), date(ru_, 1), f.deleted.color}}},
        // The untitled entry goes by its project's name.
        {"Записи",
         {{Kind::entry, f.entry.id, ru("Созвон"),
           Fmt::short_(ru_, 85 * 60) + QStringLiteral(", ") + date(ru_), orange},
          {Kind::entry, f.untitled.id, ru("Клиент"),
           Fmt::short_(ru_, 60 * 60) + QStringLiteral(", ") + date(ru_), orange}}},
        {"Расходы",
         {{Kind::expense, f.expense.id, ru("Хостинг"),
           Fmt::money(ru_, QStringLiteral("USD"), 12.5) + QStringLiteral(", ") + date(ru_),
           orange}}},
        {"Задачи",
         {{Kind::task, f.task.id, ru("🛒 Купить домен"), date(ru_), std::nullopt}}},
        {"Заметки", {{Kind::note, f.note.id, ru("Идеи"), date(ru_), std::nullopt}}},
    };
    for (qsizetype i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        // Keys are C strings, compared by content.
        EXPECT_STREQ(sections[i].key, expected[i].key);
        EXPECT_EQ(sections[i].rows, expected[i].rows);
    }
    EXPECT_TRUE(sections[0].rows[0].canOpen());
    // The archived project's row can be opened; the deleted project's cannot.
    EXPECT_FALSE(sections[0].rows[1].canOpen());
    // A worked date: minute 5 gives "12 мар., 10:05".
    EXPECT_EQ(date(ru_, 5), ru("12 мар., 10:05"));
}

TEST(ArchiveRowsTest, AnEmptyArchiveHasNoSectionsAndARunningEntryCountsToItsDeletion)
{
    TestStore t(at(2026, 3, 12, 10));
    std::unique_ptr<Store> store = t.open();
    EXPECT_TRUE(ArchiveRows::sections(*store, t.language).isEmpty());

    store->start(ru("Вёрстка"), std::nullopt, Given<double>::none());
    const QUuid id = store->running()->id;
    // The running entry is deleted 45 minutes after it started, then an hour more passes before
    // reading.
    t.clock.advance(45 * 60);
    store->deleteEntries({id});
    t.clock.advance(60 * 60);
    const QList<ArchiveRows::Section> sections = ArchiveRows::sections(*store, t.language);
    ASSERT_EQ(sections.size(), 1);
    ASSERT_EQ(sections[0].rows.size(), 1);
    // The detail starts with 45 minutes: the duration counts up to the deletion, not to the time
    // of reading.
    EXPECT_TRUE(sections[0].rows[0].detail.startsWith(Fmt::short_(t.language, 45 * 60) +
                                                      QStringLiteral(", ")));
    // No project, so no dot.
    EXPECT_FALSE(sections[0].rows[0].dot);
}

// Each kind's restore brings the thing back among the live ones and its erase removes it for
// good; either way its row leaves the archive.
TEST(ArchiveRowsTest, RestoreAndEraseEveryKind)
{
    using Live = std::function<bool(const Store&, const QUuid&)>;
    struct Case {
        const char* name;
        ArchiveRows::Kind kind;
        Live live;
    };
    const Live project = [](const Store& s, const QUuid& id) {
        const std::optional<Project> p = s.project(id);
        // A project counts as live only if it exists and is not archived, which fits both project
        // kinds.
        return p && !p->isArchived();
    };
    const Case cases[] = {
        {"archived project", ArchiveRows::Kind::archivedProject, project},
        {"deleted project", ArchiveRows::Kind::deletedProject, project},
        {"entry", ArchiveRows::Kind::entry,
         [](const Store& s, const QUuid& id) { return s.entry(id).has_value(); }},
        {"expense", ArchiveRows::Kind::expense,
         [](const Store& s, const QUuid& id) {
             return std::any_of(s.expenses().begin(), s.expenses().end(),
                                [&](const Expense& x) { return x.id == id; });
         }},
        {"task", ArchiveRows::Kind::task,
         [](const Store& s, const QUuid& id) { return s.task(id).has_value(); }},
        {"note", ArchiveRows::Kind::note,
         [](const Store& s, const QUuid& id) {
             return std::any_of(s.notes().begin(), s.notes().end(),
                                [&](const Note& n) { return n.id == id; });
         }},
    };
    for (const Case& c : cases) {
        for (const bool restoring : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (restoring ? " restored" : " erased"));
            // A fresh fixture each time, so every case starts from the same full archive.
            FilledArchive f;
            std::optional<ArchiveRows::Row> row;
            // Takes the first row of the case's kind across all sections.
            for (const ArchiveRows::Section& s : ArchiveRows::sections(*f.store, f.language))
                for (const ArchiveRows::Row& r : s.rows)
                    if (r.kind == c.kind && !row) row = r;
            ASSERT_TRUE(row);
            const int before = f.store->archiveCount();
            if (restoring)
                ArchiveRows::restore(*f.store, *row);
            else
                ArchiveRows::erase(*f.store, *row);
            // Either action takes exactly one thing out of the archive count.
            EXPECT_EQ(f.store->archiveCount(), before - 1);
            // The thing is live after a restore and gone after an erase.
            EXPECT_EQ(c.live(*f.store, row->id), restoring);
            for (const ArchiveRows::Section& s : ArchiveRows::sections(*f.store, f.language))
                EXPECT_FALSE(s.rows.contains(*row));
        }
    }
}
