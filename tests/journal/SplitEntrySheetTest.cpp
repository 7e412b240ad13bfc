/*
 * Tests the sheet that cuts one stored entry in two at a chosen time. The sheet opens at the
 * entry's midpoint, previews both halves while the time field is typed, and allows a cut only
 * strictly inside the entry. On split, the first half keeps the entry's id and a second entry is
 * added, with undo through the store. The helpers find the sheet's parts by object name, type sets
 * the field's text and commits it, and saved() reopens the written file to check what reached
 * disk.
 */
#include "journal/SplitEntrySheet.h"
#include "SheetStore.h"
#include "journal/EntryEditor.h"
#include "kit/StoreBound.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "kit/TimeField.h"
#include "kit/UndoBar.h"
#include "support/Find.h"
#include "support/Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The sheet's parts, by the names it gives them.
TimeField* timeField(const QObject* sheet)
{
    return named<TimeField>(sheet, "splitTime");
}
TextLine* firstLine(const QObject* sheet)
{
    return named<TextLine>(sheet, "firstRange");
}
TextLine* secondLine(const QObject* sheet)
{
    return named<TextLine>(sheet, "secondRange");
}
QLineEdit* secondTitleField(const QObject* sheet)
{
    return named<QLineEdit>(sheet, "secondTitle");
}
QPushButton* splitButton(const QObject* sheet)
{
    return named<QPushButton>(sheet, "split");
}

// Replaces the field's whole text and commits it, so the sheet's time changes too, unlike key
// typing, which only moves the preview.
void type(TimeField* field, const char* text)
{
    field->edit()->setText(QString::fromUtf8(text));
    field->commit();
}

struct SplitEntrySheetTest : ::testing::Test {
    SheetStore s;
};

} // namespace

// An hour from 10:00 opens at 10:30. Cuts at either end or before the start are refused and
// disable the button, while the preview still shows the typed time; 10:01 and 10:59 are allowed.
TEST_F(SplitEntrySheetTest, OpensAtTheMidpointAndRefusesTheEnds)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet sheet(*s, e.id, &s.window);
    EXPECT_EQ(sheet.sheet()->titleLine()->text(), ru("Разделить запись"));
    EXPECT_EQ(sheet.sheet()->width(), SplitEntrySheet::sheetWidth);
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 10, 30));
    EXPECT_EQ(timeField(&sheet)->text(), QStringLiteral("10:30"));
    EXPECT_EQ(firstLine(&sheet)->text(), QStringLiteral("10:00\u201310:30"));
    EXPECT_EQ(secondLine(&sheet)->text(), QStringLiteral("10:30\u201311:00"));
    EXPECT_EQ(secondTitleField(&sheet)->text(), ru("Код"));
    EXPECT_EQ(secondTitleField(&sheet)->placeholderText(), ru("Название второй части"));
    EXPECT_TRUE(splitButton(&sheet)->isEnabled());

    const struct {
        const char* typed;
        bool valid;
        const char* first;
    } cases[]{{"10:00", false, "10:00\u201310:00"},
              {"11:00", false, "10:00\u201311:00"},
              {"9:59", false, "10:00\u201309:59"},
              {"10:01", true, "10:00\u201310:01"},
              {"10:59", true, "10:00\u201310:59"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(timeField(&sheet), c.typed);
        EXPECT_EQ(sheet.isValid(), c.valid);
        EXPECT_EQ(splitButton(&sheet)->isEnabled(), c.valid);
        EXPECT_EQ(firstLine(&sheet)->text(), QString::fromUtf8(c.first));
    }
}

TEST_F(SplitEntrySheetTest, ThePreviewFollowsEveryValidEditBeforeItIsCommitted)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 12));
    SplitEntrySheet sheet(*s, e, &s.window);
    sheet.show();
    QLineEdit* edit = timeField(&sheet)->edit();
    edit->setFocus();
    edit->selectAll();
    // Each step types one more key into the selected text. A time before the start, 01:00 or
    // 01:13, is previewed but leaves the button off.
    const struct {
        const char* key;
        const char* first;
        const char* second;
        bool enabled;
    } steps[] = {
        {"1", "10:00\u201301:00", "01:00\u201312:00", false}, // "1" reads 01:00
        {"1", "10:00\u201311:00", "11:00\u201312:00", true},  // "11"
        {"3", "10:00\u201301:13", "01:13\u201312:00", false}, // "113"
        {"0", "10:00\u201311:30", "11:30\u201312:00", true},  // "1130"
        {"9", "10:00\u201311:00", "11:00\u201312:00", true},  // "11309" is no time: the cut shown
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        QTest::keyClicks(edit, QString::fromUtf8(step.key));
        EXPECT_EQ(firstLine(&sheet)->text(), QString::fromUtf8(step.first));
        EXPECT_EQ(secondLine(&sheet)->text(), QString::fromUtf8(step.second));
        EXPECT_EQ(splitButton(&sheet)->isEnabled(), step.enabled);
    }
    // Nothing is committed by typing alone.
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 11));
    // Backspace drops the 9, leaving 1130, which reads 11:30 again.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(firstLine(&sheet)->text(), QStringLiteral("10:00\u201311:30"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 11, 30));
    // Return splits there: the store cut the entry at 11:30.
    ASSERT_EQ(s->entries().size(), 2);
    EXPECT_EQ(s->entry(e.id)->end, SheetStore::at(2026, 3, 12, 11, 30));
}

// From 23:00 to 01:00 the midpoint is midnight. A typed time lands on whichever day keeps it
// inside the entry: 23:30 on the first day, 0:30 on the second.
TEST_F(SplitEntrySheetTest, AnEntryOverMidnightIsCutOnEitherDay)
{
    const Entry e = s.add("Ночь", SheetStore::at(2026, 3, 12, 23), SheetStore::at(2026, 3, 13, 1));
    SplitEntrySheet sheet(*s, e, &s.window);
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 13, 0));
    type(timeField(&sheet), "23:30");
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 23, 30));
    EXPECT_TRUE(sheet.isValid());
    type(timeField(&sheet), "0:30");
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 13, 0, 30));
    EXPECT_TRUE(sheet.isValid());
    splitButton(&sheet)->click();

    const std::unique_ptr<Store> file = s.saved();

    // The live store and the one reopened from the saved file must agree; entries lists the later
    // half first.
    for (Store* store : {s.store.get(), file.get()}) {
        ASSERT_EQ(store->entries().size(), 2);
        const Entry& later = store->entries().at(0);
        const Entry& first = store->entries().at(1);
        EXPECT_EQ(first.id, e.id);
        EXPECT_EQ(first.end, SheetStore::at(2026, 3, 13, 0, 30));
        EXPECT_EQ(later.start, SheetStore::at(2026, 3, 13, 0, 30));
        EXPECT_EQ(later.end, SheetStore::at(2026, 3, 13, 1));
        EXPECT_EQ(later.title, ru("Ночь"));
    }
}

// A 90-second entry from 10:00 has its midpoint at 10:00:45. It shows as 10:00 but is cut at
// exactly 45 s, and undo brings back the single entry; this first sheet lives in its own block.
TEST_F(SplitEntrySheetTest, TheExactMidpointIsUsedUntilTheFieldIsEdited)
{
    const Moment start = SheetStore::at(2026, 3, 12, 10);
    const Entry e = s.add("Код", start, start + 90);
    {
        SplitEntrySheet sheet(*s, e, &s.window);
        EXPECT_EQ(firstLine(&sheet)->text(), QStringLiteral("10:00\u201310:00"));
        splitButton(&sheet)->click();
        ASSERT_EQ(s->entries().size(), 2);
        EXPECT_EQ(s->entry(e.id)->end, start + 45);
        s->performUndo();
        ASSERT_EQ(s->entries().size(), 1);
    }
    // Lengthened to 150 s, the entry has its midpoint at 75 s, 10:01:15.
    const Entry longer = *s->entry(e.id);
    s->upsert([&] {
        Entry x = longer;
        x.end = start + 150;
        return x;
    }());
    SplitEntrySheet sheet(*s, e.id, &s.window);
    // The midpoint 10:01:15 shows as 10:01; a new minute typed cuts on the whole minute.
    EXPECT_EQ(sheet.time(), start + 75);
    // Typing 10:02 cuts at 120 s after the start, on the whole minute.
    type(timeField(&sheet), "10:02");
    splitButton(&sheet)->click();
    EXPECT_EQ(s->entry(e.id)->end, start + 120);
}

// The second half keeps the project and the note and takes the trimmed second title, and the pause
// totals of the two halves sum to the original 1200 s.
TEST_F(SplitEntrySheetTest, SplitWithASecondTitleAndUndoIt)
{
    const Project p = s.project("Клиент");
    Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 8), SheetStore::at(2026, 3, 12, 10), p.id);
    e.note = ru("заметка");
    e.pausedTotal = 1200;
    s->upsert(e);
    // The undo bar is bound to the store before the split, so it carries the split's offer.
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::window, *s, &s.window);

    SplitEntrySheet sheet(*s, e.id, &s.window);
    type(timeField(&sheet), "9:30");
    secondTitleField(&sheet)->setText(ru("  Ревью  "));
    splitButton(&sheet)->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    const std::unique_ptr<Store> file = s.saved();

    for (Store* store : {s.store.get(), file.get()}) {
        ASSERT_EQ(store->entries().size(), 2);
        const Entry& second = store->entries().at(0);
        const Entry& first = store->entries().at(1);
        EXPECT_EQ(first.id, e.id);
        EXPECT_EQ(first.title, ru("Код"));
        EXPECT_EQ(first.end, SheetStore::at(2026, 3, 12, 9, 30));
        EXPECT_EQ(second.title, ru("Ревью"));
        EXPECT_EQ(second.projectID, p.id);
        EXPECT_EQ(second.note, ru("заметка"));
        EXPECT_DOUBLE_EQ(first.pausedTotal + second.pausedTotal, 1200);
    }
    ASSERT_EQ(bar->offer(), ru("Запись разделена"));
    // Emitting undoRequested restores one entry equal to the original, in memory and in the saved
    // file.
    emit bar->undoRequested();
    const std::unique_ptr<Store> undone = s.saved();
    for (Store* store : {s.store.get(), undone.get()}) {
        ASSERT_EQ(store->entries().size(), 1);
        EXPECT_EQ(store->entries().at(0), e);
    }
}

// A cleared second title falls back to the entry's own title for the new half.
TEST_F(SplitEntrySheetTest, AnEmptiedSecondTitleKeepsTheEntrysTitle)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 8), SheetStore::at(2026, 3, 12, 10));
    SplitEntrySheet sheet(*s, e, &s.window);
    secondTitleField(&sheet)->clear();
    sheet.split();
    ASSERT_EQ(s->entries().size(), 2);
    EXPECT_EQ(s->entries().at(0).title, ru("Код"));
}

// present creates and shows the sheet, and the QPointer tracks its deletion. Return with the
// refused 11:00 cut does not split, and text that is no time reverts to the last time on Return.
// Escape closes the sheet and posts its deletion, which sendPostedEvents carries out.
TEST_F(SplitEntrySheetTest, ReturnWithAnInvalidTimeDoesNothingAndEscapeCloses)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet* sheet = SplitEntrySheet::present(*s, e, &s.window);
    QPointer<SplitEntrySheet> alive(sheet);
    type(timeField(&*sheet), "11:00");
    QTest::keyClick(secondTitleField(&*sheet), Qt::Key_Return);
    // Text that is not a time is put back, and nothing is split.
    timeField(&*sheet)->edit()->setText(QStringLiteral("abc"));
    QTest::keyClick(timeField(&*sheet)->edit(), Qt::Key_Return);
    EXPECT_EQ(timeField(&*sheet)->text(), QStringLiteral("11:00"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(s->entries().size(), 1);

    QTest::keyClick(sheet, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(s->entries().size(), 1);
    EXPECT_EQ(s->entry(e.id), e);
}

// With the opening midpoint cut, Return in the title field splits.
TEST_F(SplitEntrySheetTest, ReturnSplitsWhenTheCutIsValid)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet sheet(*s, e, &s.window);
    sheet.show();
    QTest::keyClick(secondTitleField(&sheet), Qt::Key_Return);
    EXPECT_EQ(s->entries().size(), 2);
}

// With the entry already deleted, split still closes the sheet as accepted and adds nothing; the
// entry stays only in the archive.
TEST_F(SplitEntrySheetTest, ARefusalOfTheStoreClosesWithoutChange)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet sheet(*s, e, &s.window);
    s->deleteEntry(e.id);
    sheet.split();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(s->entries().isEmpty());
    EXPECT_EQ(s->archive().entries.size(), 1);
}

// A sheet closed for good while a time is being typed in it (the window goes, the journal
// closes): its end takes the focus from the field, which commits, and nothing of that reaches
// the half-destroyed sheet (the sanitized run sees such a call). The store is unchanged.
TEST_F(SplitEntrySheetTest, ASheetDestroyedWhileATimeIsTypedTakesNoCallOnItsWayOut)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    const QList<Entry> before = s->entries();
    // Runs the same steps for the entry editor's start field and the split sheet's time field.
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "entry editor" : "split sheet");
        std::unique_ptr<QDialog> sheet;
        TimeField* field = nullptr;
        if (editor) {
            auto* d = new EntryEditor(*s, e.id, nullptr);
            field = d->startField();
            sheet.reset(d);
        } else {
            auto* d = new SplitEntrySheet(*s, e.id, nullptr);
            field = timeField(d);
            sheet.reset(d);
        }
        sheet->show();
        // An active window and a focused field make the dialog's destruction take the focus away,
        // which is what triggers the commit.
        QApplication::setActiveWindow(sheet.get());
        field->edit()->setFocus(Qt::OtherFocusReason);
        field->edit()->setText(QStringLiteral("10:45"));
        ASSERT_TRUE(field->edit()->hasFocus());
        // The dialog is destroyed while 10:45 is still uncommitted in the field.
        sheet.reset();
        QApplication::processEvents();
    }
    // The typed 10:45 was never applied, so the entries are as before.
    EXPECT_EQ(s->entries(), before);
}
