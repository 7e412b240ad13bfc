/*
 * Tests how a Store's archive takes in deleted tasks, notes, entries and projects and gives them
 * back. It uses the StoreOpsTest fixture for the store, its scheduler and text helpers. The cases
 * cover restoring items unchanged to the end of their lists, duplicate and unknown ids, the
 * archive count, erasing the archive while an undo is pending, and the archive surviving a
 * reopened store.
 */
#include "StoreOpsFixture.h"

namespace {

class ArchiveTest : public StoreOpsTest {};

} // namespace

TEST_F(ArchiveTest, RestoredTasksAndNotesComeBackUnchangedAtTheEnd)
{
    // The done task carries a rank and a done flag, and the note has set timestamps, so the
    // equality checks after restoring show those fields are kept.
    TodoTask done = task("сделано");
    done.done = true;
    done.rank = 4;
    store().setTasks({task("a"), done, task("b")});
    Note note;
    note.text = QStringLiteral("заметка");
    note.created = Moment(10);
    note.updated = Moment(20);
    store().setNotes({note});
    store().deleteTask(done.id);
    store().deleteNote(note.id);
    // A note added after the deletes still comes before the restored one, which goes to the end of
    // the list.
    store().addNote(QStringLiteral("новая"));

    store().restoreTask(done.id);
    store().restoreNote(note.id);
    // The restored task follows a and b instead of returning to its old middle place.
    EXPECT_EQ(titles(store().tasks()), names({"a", "b", "сделано"}));
    EXPECT_EQ(store().tasks().last(), done);
    EXPECT_EQ(store().notes().last(), note);
    EXPECT_TRUE(store().archive().tasks.isEmpty());
    EXPECT_TRUE(store().archive().notes.isEmpty());
}

TEST_F(ArchiveTest, ADuplicateInTheArchiveComesBackOnce)
{
    const TodoTask t = task("дважды");
    Note n;
    n.text = QStringLiteral("дважды");
    const TodoTask other = task("другая");
    // The archive holds t twice at different moments, with another task between them, and holds n
    // twice.
    store().setArchive(ArchiveBox{{},
                                  {{t, Moment(1)}, {other, Moment(1)}, {t, Moment(2)}},
                                  {{n, Moment(1)}, {n, Moment(2)}},
                                  {},
                                  {}});
    store().restoreTask(t.id);
    store().restoreNote(n.id);
    // One restore brings t back once and removes both archived copies, leaving only the other task
    // archived.
    EXPECT_EQ(store().tasks(), QList<TodoTask>{t});
    EXPECT_EQ(store().notes(), QList<Note>{n});
    ASSERT_EQ(store().archive().tasks.size(), 1);
    EXPECT_EQ(store().archive().tasks.first().item, other);
    EXPECT_TRUE(store().archive().notes.isEmpty());
}

TEST_F(ArchiveTest, UnknownIdsChangeNothing)
{
    int changes = 0;
    // Counts Store::changed emissions; none of the five calls with fresh ids may fire it.
    QObject::connect(m_store.get(), &Store::changed, [&] { ++changes; });
    store().restoreTask(tav::Uuid::make());
    store().restoreNote(tav::Uuid::make());
    store().restoreExpense(tav::Uuid::make());
    store().restoreProject(tav::Uuid::make());
    store().eraseProject(tav::Uuid::make());
    EXPECT_EQ(changes, 0);
}

TEST_F(ArchiveTest, CountAddsTheFiveListsAndArchivedProjects)
{
    Entry e1, e2;
    e1.start = Moment(1);
    e2.start = Moment(2);
    const Project deleted = store().addProject(QStringLiteral("удалён"), ProjectColor());
    const Project archived = store().addProject(QStringLiteral("в архиве"), ProjectColor());
    store().addProject(QStringLiteral("активный"), ProjectColor());
    store().setArchived(true, archived.id);
    store().deleteProject(deleted.id);
    store().editArchive([&](ArchiveBox& box) { box.entries = {{e1, Moment(3)}, {e2, Moment(3)}}; });
    // Two archived entries, the deleted project and the archived project add up to 4.
    // archivedProjects lists only the one marked archived, not the deleted or the active one.
    EXPECT_EQ(store().archiveCount(), 4);
    QStringList archivedNames;
    for (const Project& p : store().archivedProjects())
        archivedNames << p.name;
    EXPECT_EQ(archivedNames, names({"в архиве"}));
}

TEST_F(ArchiveTest, EmptyingTheBoxDropsThePendingUndo)
{
    const Project archived = store().addProject(QStringLiteral("в архиве"), ProjectColor());
    store().setArchived(true, archived.id);
    store().setTasks({task("a"), task("b")});
    store().deleteTask(store().tasks().first().id);
    store().addNote(QStringLiteral("x"));
    store().deleteNote(store().notes().first().id);
    // The most recent delete, the note's, holds the pending undo.
    EXPECT_EQ(pending(), QStringLiteral("Заметка удалена"));
    // Erasing the archive clears that undo, but the project marked archived stays. So the count is
    // 1, and the project is still listed.
    store().eraseArchive();
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
    EXPECT_EQ(store().archiveCount(), 1);
    EXPECT_EQ(store().projects().size(), 1);
    store().performUndo(); // nothing left to run
    // The note stays deleted, because its undo went with the archive.
    EXPECT_TRUE(store().notes().isEmpty());
    m_scheduler.advance(10); // the old expiry finds nothing to clear
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
}

TEST_F(ArchiveTest, ArchiveChangesAreSaved)
{
    store().setTasks({task("a")});
    store().deleteTask(store().tasks().first().id);
    // After settle(), a second Store opened on the same data must see the archived task and an
    // empty task list.
    settle();
    std::unique_ptr<Store> again = open();
    ASSERT_EQ(again->archive().tasks.size(), 1);
    EXPECT_EQ(again->archive().tasks.first().item.title, QStringLiteral("a"));
    EXPECT_TRUE(again->tasks().isEmpty());
}
