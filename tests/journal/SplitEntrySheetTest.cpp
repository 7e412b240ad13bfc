#include "journal/SplitEntrySheet.h"
#include "SheetStore.h"
#include "kit/StoreBound.h"
#include "kit/TavrineSheet.h"
#include "kit/TimeField.h"
#include "kit/UndoBar.h"
#include "kit/Views.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString ru(const char* s)
{
    return QString::fromUtf8(s);
}

void type(TimeField* field, const char* text)
{
    field->edit()->setText(QString::fromUtf8(text));
    field->commit();
}

struct SplitEntrySheetTest : ::testing::Test {
    SheetStore s;
};

} // namespace

TEST_F(SplitEntrySheetTest, OpensAtTheMidpointAndRefusesTheEnds)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet sheet(*s, e.id, &s.window);
    EXPECT_EQ(sheet.sheet()->titleLine()->text(), ru("Разделить запись"));
    EXPECT_EQ(sheet.sheet()->width(), SplitEntrySheet::sheetWidth);
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 10, 30));
    EXPECT_EQ(sheet.timeField()->text(), QStringLiteral("10:30"));
    EXPECT_EQ(sheet.firstLine()->text(), QStringLiteral("10:00\u201310:30"));
    EXPECT_EQ(sheet.secondLine()->text(), QStringLiteral("10:30\u201311:00"));
    EXPECT_EQ(sheet.secondTitleField()->text(), ru("Код"));
    EXPECT_EQ(sheet.secondTitleField()->placeholderText(), ru("Название второй части"));
    EXPECT_TRUE(sheet.splitButton()->isEnabled());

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
        type(sheet.timeField(), c.typed);
        EXPECT_EQ(sheet.isValid(), c.valid);
        EXPECT_EQ(sheet.splitButton()->isEnabled(), c.valid);
        EXPECT_EQ(sheet.firstLine()->text(), QString::fromUtf8(c.first));
    }
}

TEST_F(SplitEntrySheetTest, ThePreviewFollowsEveryValidEditBeforeItIsCommitted)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 12));
    SplitEntrySheet sheet(*s, e, &s.window);
    sheet.show();
    QLineEdit* edit = sheet.timeField()->edit();
    edit->setFocus();
    edit->selectAll();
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
        EXPECT_EQ(sheet.firstLine()->text(), QString::fromUtf8(step.first));
        EXPECT_EQ(sheet.secondLine()->text(), QString::fromUtf8(step.second));
        EXPECT_EQ(sheet.splitButton()->isEnabled(), step.enabled);
    }
    // Nothing is committed by typing alone.
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 11));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(sheet.firstLine()->text(), QStringLiteral("10:00\u201311:30"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 11, 30));
    // Return splits there: the store cut the entry at 11:30.
    ASSERT_EQ(s->entries().size(), 2);
    EXPECT_EQ(s->entry(e.id)->end, SheetStore::at(2026, 3, 12, 11, 30));
}

TEST_F(SplitEntrySheetTest, AnEntryOverMidnightIsCutOnEitherDay)
{
    const Entry e = s.add("Ночь", SheetStore::at(2026, 3, 12, 23), SheetStore::at(2026, 3, 13, 1));
    SplitEntrySheet sheet(*s, e, &s.window);
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 13, 0));
    type(sheet.timeField(), "23:30");
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 12, 23, 30));
    EXPECT_TRUE(sheet.isValid());
    type(sheet.timeField(), "0:30");
    EXPECT_EQ(sheet.time(), SheetStore::at(2026, 3, 13, 0, 30));
    EXPECT_TRUE(sheet.isValid());
    sheet.splitButton()->click();

    const std::unique_ptr<Store> file = s.saved();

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

TEST_F(SplitEntrySheetTest, TheExactMidpointIsUsedUntilTheFieldIsEdited)
{
    const Moment start = SheetStore::at(2026, 3, 12, 10);
    const Entry e = s.add("Код", start, start + 90);
    {
        SplitEntrySheet sheet(*s, e, &s.window);
        EXPECT_EQ(sheet.firstLine()->text(), QStringLiteral("10:00\u201310:00"));
        sheet.splitButton()->click();
        ASSERT_EQ(s->entries().size(), 2);
        EXPECT_EQ(s->entry(e.id)->end, start + 45);
        s->performUndo();
        ASSERT_EQ(s->entries().size(), 1);
    }
    const Entry longer = *s->entry(e.id);
    s->upsert([&] {
        Entry x = longer;
        x.end = start + 150;
        return x;
    }());
    SplitEntrySheet sheet(*s, e.id, &s.window);
    // The midpoint 10:01:15 shows as 10:01; a new minute typed cuts on the whole minute.
    EXPECT_EQ(sheet.time(), start + 75);
    type(sheet.timeField(), "10:02");
    sheet.splitButton()->click();
    EXPECT_EQ(s->entry(e.id)->end, start + 120);
}

TEST_F(SplitEntrySheetTest, SplitWithASecondTitleAndUndoIt)
{
    const Project p = s.project("Клиент");
    Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 8), SheetStore::at(2026, 3, 12, 10), p.id);
    e.note = ru("заметка");
    e.pausedTotal = 1200;
    s->upsert(e);
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::window, *s, &s.window);

    SplitEntrySheet sheet(*s, e.id, &s.window);
    type(sheet.timeField(), "9:30");
    sheet.secondTitleField()->setText(ru("  Ревью  "));
    sheet.splitButton()->click();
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
    emit bar->undoRequested();
    const std::unique_ptr<Store> undone = s.saved();
    for (Store* store : {s.store.get(), undone.get()}) {
        ASSERT_EQ(store->entries().size(), 1);
        EXPECT_EQ(store->entries().at(0), e);
    }
}

TEST_F(SplitEntrySheetTest, AnEmptiedSecondTitleKeepsTheEntrysTitle)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 8), SheetStore::at(2026, 3, 12, 10));
    SplitEntrySheet sheet(*s, e, &s.window);
    sheet.secondTitleField()->clear();
    sheet.split();
    ASSERT_EQ(s->entries().size(), 2);
    EXPECT_EQ(s->entries().at(0).title, ru("Код"));
}

TEST_F(SplitEntrySheetTest, ReturnWithAnInvalidTimeDoesNothingAndEscapeCloses)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet* sheet = SplitEntrySheet::present(*s, e, &s.window);
    QPointer<SplitEntrySheet> alive(sheet);
    type(sheet->timeField(), "11:00");
    QTest::keyClick(sheet->secondTitleField(), Qt::Key_Return);
    // Text that is not a time is put back, and nothing is split.
    sheet->timeField()->edit()->setText(QStringLiteral("abc"));
    QTest::keyClick(sheet->timeField()->edit(), Qt::Key_Return);
    EXPECT_EQ(sheet->timeField()->text(), QStringLiteral("11:00"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(s->entries().size(), 1);

    QTest::keyClick(sheet, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(s->entries().size(), 1);
    EXPECT_EQ(s->entry(e.id), e);
}

TEST_F(SplitEntrySheetTest, ReturnSplitsWhenTheCutIsValid)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    SplitEntrySheet sheet(*s, e, &s.window);
    sheet.show();
    QTest::keyClick(sheet.secondTitleField(), Qt::Key_Return);
    EXPECT_EQ(s->entries().size(), 2);
}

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
