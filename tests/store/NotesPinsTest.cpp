/*
 * Tests note and pin operations on the store. Notes keep their text exactly as typed, and an
 * update renews the time only when the text changes. Deleting a note archives it with an undo
 * offer, unless the note is blank, and sortedNotes orders notes without reordering storage. Pins
 * are limited to three title-and-project pairs, with titles compared under Unicode canonical
 * equivalence. Unpinning removes every match, and pins of archived projects are hidden yet still
 * count toward the limit.
 */
#include "StoreOpsFixture.h"

namespace {

class NotesTest : public StoreOpsTest {
protected:
    // Texts of the stored notes in stored order, not sorted, so tests can check where undo puts a
    // note back.
    QStringList texts()
    {
        QStringList out;
        for (const Note& n : store().notes())
            out << n.text;
        return out;
    }
};

class PinsTest : public StoreOpsTest {};

} // namespace

// The leading spaces and the newline must survive. Both time fields take the clock's current
// moment, and lookup by an empty id or by an unknown id finds nothing.
TEST_F(NotesTest, AddKeepsTheTextAsTypedAndFindsItById)
{
    const Note n = store().addNote(QStringLiteral("  первая\n"));
    EXPECT_EQ(texts(), names({"  первая\n"}));
    EXPECT_EQ(n.created, m_clock.now());
    EXPECT_EQ(n.updated, m_clock.now());
    ASSERT_TRUE(store().note(n.id));
    EXPECT_EQ(*store().note(n.id), n);
    EXPECT_FALSE(store().note(std::nullopt));
    EXPECT_FALSE(store().note(tav::Uuid::make()));
}

// Setting the same text after a minute keeps the old update time, and an unknown id changes
// nothing. A different text, trailing space kept, renews only the update time, never the creation
// time.
TEST_F(NotesTest, UpdateRenewsTheTimeOnlyForANewText)
{
    const Note n = store().addNote(QStringLiteral("текст"));
    m_clock.advance(60);
    store().updateNote(n.id, QStringLiteral("текст"));
    EXPECT_EQ(store().notes().first().updated, n.updated);
    store().updateNote(tav::Uuid::make(), QStringLiteral("чужой"));
    EXPECT_EQ(store().notes().first(), n);
    store().updateNote(n.id, QStringLiteral("другой "));
    EXPECT_EQ(store().notes().first().text, QStringLiteral("другой "));
    EXPECT_EQ(store().notes().first().updated, m_clock.now());
    EXPECT_EQ(store().notes().first().created, n.created);
}

// Spaces, tabs, newlines and a no-break space all count as blank. Such a note is dropped without
// an archive item and leaves no pending undo.
TEST_F(NotesTest, ABlankNoteGoesWithoutArchiveOrUndo)
{
    const Note blank = store().addNote(QStringLiteral(" \n\t\u00a0\n"));
    store().addNote(QStringLiteral("другая"));
    store().deleteNote(blank.id);
    EXPECT_EQ(texts(), names({"другая"}));
    EXPECT_TRUE(store().archive().notes.isEmpty());
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
}

// Undo appends the note at the end of the list rather than at its former first place. The restored
// note equals the original, and its archive item is removed.
TEST_F(NotesTest, DeletingANoteAndUndoingAppendsItUnchanged)
{
    const Note first = store().addNote(QStringLiteral("первая"));
    m_clock.advance(10);
    store().addNote(QStringLiteral("вторая"));
    m_clock.advance(10);
    store().deleteNote(first.id);
    EXPECT_EQ(texts(), names({"вторая"}));
    ASSERT_EQ(store().archive().notes.size(), 1);
    EXPECT_EQ(store().archive().notes.first().deletedAt, m_clock.now());
    EXPECT_EQ(pending(), QStringLiteral("Заметка удалена"));
    store().performUndo();
    EXPECT_EQ(texts(), names({"вторая", "первая"}));
    EXPECT_EQ(store().notes().last(), first);
    EXPECT_TRUE(store().archive().notes.isEmpty());
}

// restoreNote already took the note out of the archive, so the later undo finds nothing and does
// not add a second copy. After the archive is cleared, undo brings back nothing at all.
TEST_F(NotesTest, UndoOfADeletionBringsBackOnlyWhatIsStillInTheArchive)
{
    const Note n = store().addNote(QStringLiteral("заметка"));
    store().deleteNote(n.id);
    store().restoreNote(n.id);
    store().performUndo();
    EXPECT_EQ(texts(), names({"заметка"}));

    store().deleteNote(n.id);
    store().setArchive(ArchiveBox{}); // erased on the archive page
    store().performUndo();
    EXPECT_TRUE(store().notes().isEmpty());
}

// Newest update first: b at 300, d at 200, then a and c, both at 100, in their stored order. The
// stored list itself stays a, b, c, d.
TEST_F(NotesTest, SortedNotesNewestChangeFirstTiesInStoredOrder)
{
    Note a, b, c, d;
    a.text = QStringLiteral("a");
    a.updated = Moment(100);
    b.text = QStringLiteral("b");
    b.updated = Moment(300);
    c.text = QStringLiteral("c");
    c.updated = Moment(100);
    d.text = QStringLiteral("d");
    d.updated = Moment(200);
    store().setNotes({a, b, c, d});
    QStringList sorted;
    for (const Note& n : store().sortedNotes())
        sorted << n.text;
    EXPECT_EQ(sorted, names({"b", "d", "a", "c"}));
    EXPECT_EQ(texts(), names({"a", "b", "c", "d"}));
}

// Three pairs fill the limit. The repeated pair is ignored, a title differing in letter case is a
// new pair, and the same title without a project is a third pair; the fourth pin is refused.
TEST_F(PinsTest, AtMostThreeAndNoPairTwice)
{
    const QUuid project = tav::Uuid::make();
    store().pin(QStringLiteral("созвон"), project, QStringLiteral("📞"));
    store().pin(QStringLiteral("созвон"), project); // already pinned
    store().pin(QStringLiteral("Созвон"), project); // letter case counts
    EXPECT_EQ(titles(store().pins()), names({"созвон", "Созвон"}));
    EXPECT_EQ(store().pins().first().emoji, QStringLiteral("📞"));
    EXPECT_TRUE(store().canPin());
    store().pin(QStringLiteral("созвон"), std::nullopt); // another project: another pair
    EXPECT_FALSE(store().canPin());
    store().pin(QStringLiteral("четвёртый"), std::nullopt);
    EXPECT_EQ(store().pins().size(), 3);
}

// The composed and decomposed spellings of the same accented word count as one title. The project
// and a trailing space still make a pair differ, because titles are not trimmed.
TEST_F(PinsTest, TitlesCompareUnderCanonicalEquivalence)
{
    const QString composed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    store().pin(composed, std::nullopt);
    EXPECT_TRUE(store().isPinned(decomposed, std::nullopt));
    EXPECT_FALSE(store().isPinned(composed, tav::Uuid::make()));
    EXPECT_FALSE(store().isPinned(composed + QLatin1Char(' '), std::nullopt));
    store().pin(decomposed, std::nullopt);
    EXPECT_EQ(store().pins().size(), 1);
    store().unpin(decomposed, std::nullopt);
    EXPECT_TRUE(store().pins().isEmpty());
}

// Both pins with title "a" and no project go in one call, and "b" stays in its place.
TEST_F(PinsTest, UnpinRemovesEveryMatchAndKeepsTheOthersInOrder)
{
    PinnedTask a, b, c;
    a.title = QStringLiteral("a");
    b.title = QStringLiteral("b");
    c.title = QStringLiteral("a");
    store().setPins({a, b, c}); // a duplicate pair written from outside
    store().unpin(QStringLiteral("a"), std::nullopt);
    EXPECT_EQ(titles(store().pins()), names({"b"}));
}

// The pin of the archived project is hidden from visiblePins, while the pin of an unknown project
// stays visible. All three still count, so the fourth pin is refused.
TEST_F(PinsTest, PinsOfArchivedProjectsAreHiddenButStillCount)
{
    const Project archived = store().addProject(QStringLiteral("старый"), ProjectColor());
    const Project active = store().addProject(QStringLiteral("новый"), ProjectColor());
    store().setArchived(true, archived.id);
    store().pin(QStringLiteral("a"), archived.id);
    store().pin(QStringLiteral("b"), active.id);
    store().pin(QStringLiteral("c"), tav::Uuid::make()); // a project that does not exist
    EXPECT_EQ(titles(store().visiblePins()), names({"b", "c"}));
    EXPECT_FALSE(store().canPin());
    store().pin(QStringLiteral("d"), std::nullopt);
    EXPECT_EQ(store().pins().size(), 3);
}
