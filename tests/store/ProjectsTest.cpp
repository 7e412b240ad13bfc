/*
 * Tests project operations on the store. It covers picking the next colour, names for display,
 * adding, updating, archiving, and deleting to the archive with an undo that links records back.
 * It also covers restoring at a chosen position and erasing for good. The add helper creates
 * projects through the store, and entry builds a short entry for a project, so each test can link
 * entries, tasks, pins and expenses and check them after each step.
 */
#include "StoreOpsFixture.h"

namespace {

class ProjectsTest : public StoreOpsTest {
protected:
    // Adds through the store, so the name goes through the same trimming as in the application;
    // the colour defaults to blue.
    Project add(const char* name, const char* color = "blue")
    {
        return store().addProject(QString::fromUtf8(name), ProjectColor(QString::fromUtf8(color)));
    }
    QStringList projectNames()
    {
        QStringList out;
        for (const Project& p : store().projects())
            out << p.name;
        return out;
    }
    // Builds an entry ending 600 after its start, enough for the tests that only care about
    // project links and ordering.
    static Entry entry(std::optional<QUuid> project, Moment start)
    {
        Entry e;
        e.projectID = project;
        e.start = start;
        e.end = start + 600;
        return e;
    }
};

} // namespace

// The expected colours fit counting the projects that have one of the eight quick colours,
// archived ones included, and taking that count round the eight. No project gives red, one gives
// orange, two give yellow, and ten also give yellow. Custom colours such as a hex value or gray
// are not counted.
TEST_F(ProjectsTest, NextColorTable)
{
    struct Case {
        const char* what;
        QStringList used;
        int archived; // how many of them are archived
        const char* expected;
    };
    const Case cases[] = {
        {"none", {}, 0, "red"},
        {"red and orange", names({"red", "orange"}), 0, "yellow"},
        {"ten projects with all eight",
         names(
             {"red", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "red", "red"}),
         0, "yellow"},
        {"an archived red counts", names({"red"}), 1, "orange"},
        {"a custom colour is no quick colour", names({"#FF0000", "gray"}), 0, "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Project> list;
        for (qsizetype i = 0; i < c.used.size(); ++i) {
            Project p;
            p.color = ProjectColor(c.used.at(i));
            // The first `archived` projects of a case get an archive moment; the rest stay active.
            if (i < c.archived) p.archivedAt = m_clock.now();
            list.append(p);
        }
        // Replaces the whole list, so no project carries over from one case to the next.
        store().setProjects(list);
        EXPECT_EQ(store().nextColor().rawValue, QString::fromUtf8(c.expected));
    }
}

// A deleted project leaves the list, so its red is free again.
TEST_F(ProjectsTest, DeletedProjectsDoNotUseAColour)
{
    const Project red = add("красный", "red");
    store().deleteProject(red.id);
    EXPECT_EQ(store().nextColor().rawValue, QStringLiteral("red"));
}

// The display name is the emoji, a space, then the name. An emoji set to an empty string still
// adds the space. An empty id and an unknown id both give the no-project label.
TEST_F(ProjectsTest, NamesForDisplay)
{
    Project plain = add("Клиент");
    Project withEmoji = add("Дом");
    withEmoji.emoji = QStringLiteral("🏠");
    store().updateProject(withEmoji);
    Project emptyEmoji = add("Пусто");
    emptyEmoji.emoji = QString();
    store().updateProject(emptyEmoji);
    EXPECT_EQ(store().name(plain.id), QStringLiteral("Клиент"));
    EXPECT_EQ(store().name(withEmoji.id), QStringLiteral("🏠 Дом"));
    EXPECT_EQ(store().name(emptyEmoji.id), QStringLiteral(" Пусто"));
    EXPECT_EQ(store().name(std::nullopt), QStringLiteral("Без проекта"));
    EXPECT_EQ(store().name(tav::Uuid::make()), QStringLiteral("Без проекта"));
}

// The name is trimmed on add and the optional fields start empty. Adding a project does not make
// it the draft's project.
TEST_F(ProjectsTest, AddTrimsTheNameAndLeavesTheDraftAlone)
{
    const Project p = add("  Клиент\n", "teal");
    EXPECT_EQ(p.name, QStringLiteral("Клиент"));
    EXPECT_EQ(p.color.rawValue, QStringLiteral("teal"));
    EXPECT_FALSE(p.emoji || p.rate || p.fixedPrice || p.archivedAt);
    EXPECT_EQ(store().projects(), QList<Project>{p});
    EXPECT_FALSE(store().draftProjectID());
    EXPECT_EQ(store().project(p.id), p);
    EXPECT_FALSE(store().project(std::nullopt));
}

// updateProject stores the name as given, spaces included. parseRate accepts a comma decimal,
// giving 12.5, and an exponent form. A project that is not in the list is not added.
TEST_F(ProjectsTest, RenameColourRateAndPriceGoThroughUpdate)
{
    Project p = add("Старое");
    p.name = QStringLiteral(" Новое ");
    p.color = ProjectColor(QStringLiteral("#12AB9F"));
    p.rate = Project::parseRate(QStringLiteral("12,5"));
    p.fixedPrice = Project::parseRate(QStringLiteral("1e3"));
    store().updateProject(p);
    EXPECT_EQ(store().projects().first(), p);
    EXPECT_EQ(store().projects().first().name, QStringLiteral(" Новое ")); // not trimmed again
    EXPECT_EQ(store().projects().first().rate, 12.5);
    Project stranger;
    store().updateProject(stranger);
    EXPECT_EQ(store().projects().size(), 1);
}

// Archiving another project leaves the draft alone, while archiving the draft's project clears it.
// Archiving again renews the moment. Unarchiving clears the moment but does not restore the draft,
// and only unarchived projects count as active.
TEST_F(ProjectsTest, ArchivingClearsTheDraftAndUnarchivingDoesNotBringItBack)
{
    const Project p = add("Клиент");
    const Project q = add("Другой");
    store().setDraftProjectID(p.id);
    store().setArchived(true, q.id);
    EXPECT_EQ(store().draftProjectID(), p.id);
    store().setArchived(true, p.id);
    EXPECT_EQ(store().projects().first().archivedAt, m_clock.now());
    EXPECT_FALSE(store().draftProjectID());
    EXPECT_EQ(projectNames(), names({"Клиент", "Другой"})); // still listed
    EXPECT_TRUE(store().activeProjects().isEmpty());
    m_clock.advance(60);
    store().setArchived(true, p.id); // renewed
    EXPECT_EQ(store().projects().first().archivedAt, m_clock.now());
    store().setArchived(false, p.id);
    EXPECT_FALSE(store().projects().first().archivedAt);
    EXPECT_FALSE(store().draftProjectID());
    EXPECT_EQ(store().activeProjects(), QList<Project>{store().projects().first()});
}

// Deleting the middle project unlinks its two entries, its task and its pin, and records their ids
// in the archive item. Expenses keep the project id. Undo puts the project back in its former
// middle place.
TEST_F(ProjectsTest, DeletingUnlinksAndUndoRelinks)
{
    const Project before = add("До");
    const Project p = add("Клиент");
    add("После");
    const Entry e1 = entry(p.id, Moment(1000));
    const Entry e2 = entry(p.id, Moment(500));
    const Entry other = entry(before.id, Moment(100));
    store().setEntries({e1, e2, other});
    TodoTask t;
    t.projectID = p.id;
    store().setTasks({t});
    PinnedTask pin;
    pin.projectID = p.id;
    store().setPins({pin});
    const Expense x{tav::Uuid::make(), p.id, QStringLiteral("такси"), 10, Moment(100)};
    store().setExpenses({x});

    m_clock.advance(5);
    store().deleteProject(p.id);
    EXPECT_EQ(projectNames(), names({"До", "После"}));
    EXPECT_FALSE(store().entries().at(0).projectID);
    EXPECT_FALSE(store().entries().at(1).projectID);
    EXPECT_EQ(store().entries().at(2).projectID, before.id);
    EXPECT_FALSE(store().tasks().first().projectID);
    EXPECT_FALSE(store().pins().first().projectID);
    EXPECT_EQ(store().expenses(), QList<Expense>{x}); // expenses keep the id
    ASSERT_EQ(store().archive().projects.size(), 1);
    const DeletedProject& d = store().archive().projects.first();
    EXPECT_EQ(d.project, p);
    EXPECT_EQ(d.deletedAt, m_clock.now());
    EXPECT_EQ(d.entryIDs, (QSet<QUuid>{e1.id, e2.id}));
    EXPECT_EQ(d.taskIDs, QSet<QUuid>{t.id});
    EXPECT_EQ(d.pinIDs, QSet<QUuid>{pin.id});
    EXPECT_EQ(pending(), QStringLiteral("Проект удалён"));

    // Meanwhile the user gives one entry another project.
    store().editEntries([&](QList<Entry>& list) { list[1].projectID = before.id; });
    m_scheduler.advance(5);
    store().performUndo();
    EXPECT_EQ(projectNames(), names({"До", "Клиент", "После"}));
    EXPECT_EQ(store().entries().at(0).projectID, p.id);
    EXPECT_EQ(store().entries().at(1).projectID, before.id);
    EXPECT_EQ(store().tasks().first().projectID, p.id);
    EXPECT_EQ(store().pins().first().projectID, p.id);
    EXPECT_TRUE(store().archive().projects.isEmpty());
}

// Deletion clears the draft's project, and undoing the deletion sets it back.
TEST_F(ProjectsTest, TheDraftFollowsDeletionAndItsUndo)
{
    const Project p = add("Клиент");
    store().setDraftProjectID(p.id);
    store().deleteProject(p.id);
    EXPECT_FALSE(store().draftProjectID());
    store().performUndo();
    EXPECT_EQ(store().draftProjectID(), p.id);
}

// After the archive item is erased, undo has nothing to restore, so the project stays gone and the
// draft stays empty.
TEST_F(ProjectsTest, UndoAfterTheDeletedProjectWasErasedLeavesTheDraftEmpty)
{
    const Project p = add("Клиент");
    store().setDraftProjectID(p.id);
    store().deleteProject(p.id);
    store().eraseProject(p.id);
    store().performUndo();
    EXPECT_TRUE(store().projects().isEmpty());
    EXPECT_FALSE(store().draftProjectID());
}

// The position is clamped to the list: 99 and no position both append at the end, 1 inserts
// second, and -4 and 0 both insert first.
TEST_F(ProjectsTest, RestorePositionIsClamped)
{
    struct Case {
        std::optional<int> position;
        QStringList expected;
    };
    const Case cases[] = {
        {99, names({"a", "b", "c", "x"})},
        {1, names({"a", "x", "b", "c"})},
        {std::nullopt, names({"a", "b", "c", "x"})},
        {-4, names({"x", "a", "b", "c"})},
        {0, names({"x", "a", "b", "c"})},
    };
    for (const Case& c : cases) {
        // -1000 marks the case without a position in the trace.
        SCOPED_TRACE(c.position.value_or(-1000));
        // Both lists are reset so that every case starts from x, a, b, c with x deleted.
        store().setProjects({});
        store().setArchive({});
        const Project x = add("x");
        for (const char* n : {"a", "b", "c"})
            add(n);
        store().deleteProject(x.id);
        store().restoreProject(x.id, c.position);
        EXPECT_EQ(projectNames(), c.expected);
        EXPECT_TRUE(store().archive().projects.isEmpty());
    }
}

// Restoring from the archive keeps the old archive moment, 1234, and skips the entry that vanished
// meanwhile. It leaves the draft empty, and a second restore finds no archive item and adds
// nothing.
TEST_F(ProjectsTest, RestoreFromTheArchivePageKeepsArchivedAtAndSkipsVanishedRecords)
{
    Project p = add("Клиент");
    p.archivedAt = Moment(1234);
    store().updateProject(p);
    const Entry e = entry(p.id, Moment(10));
    store().setEntries({e});
    store().setDraftProjectID(p.id);
    store().deleteProject(p.id);
    store().setEntries({}); // the entry is gone meanwhile
    store().restoreProject(p.id);
    EXPECT_EQ(store().projects().first().archivedAt, Moment(1234));
    EXPECT_TRUE(store().entries().isEmpty());
    EXPECT_FALSE(store().draftProjectID()); // only the undo sets the draft back
    store().restoreProject(p.id);           // not in the archive any more
    EXPECT_EQ(store().projects().size(), 1);
}

// Erasing unlinks entries, tasks and pins of the project but leaves the expense with its id. The
// other project's entry keeps its link.
TEST_F(ProjectsTest, ErasingAnArchivedProjectUnlinksEverythingButExpenses)
{
    const Project p = add("Клиент");
    const Project keep = add("Другой");
    store().setArchived(true, p.id);
    store().setEntries({entry(p.id, Moment(10)), entry(keep.id, Moment(5))});
    TodoTask t;
    t.projectID = p.id;
    store().setTasks({t});
    PinnedTask pin;
    pin.projectID = p.id;
    store().setPins({pin});
    const Expense x{tav::Uuid::make(), p.id, QString(), 5, Moment(10)};
    store().setExpenses({x});
    store().eraseProject(p.id);
    EXPECT_EQ(projectNames(), names({"Другой"}));
    EXPECT_FALSE(store().entries().at(0).projectID);
    EXPECT_EQ(store().entries().at(1).projectID, keep.id);
    EXPECT_FALSE(store().tasks().first().projectID);
    EXPECT_FALSE(store().pins().first().projectID);
    EXPECT_EQ(store().expenses().first().projectID, p.id);
}

// An active project, never archived, is erased all the same.
TEST_F(ProjectsTest, EraseDoesNotLookAtArchivedAt)
{
    const Project p = add("Активный");
    store().eraseProject(p.id);
    EXPECT_TRUE(store().projects().isEmpty());
}

// A second archive item for the same project is added by hand. Erasing removes every archive item
// of that project, not just the first.
TEST_F(ProjectsTest, ErasingADeletedProjectEmptiesItsArchiveItems)
{
    const Project p = add("Клиент");
    store().deleteProject(p.id);
    store().editArchive([&](ArchiveBox& box) { box.projects.append(box.projects.first()); });
    store().eraseProject(p.id);
    EXPECT_TRUE(store().archive().projects.isEmpty());
    EXPECT_TRUE(store().projects().isEmpty());
}
