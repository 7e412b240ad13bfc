/*
 * Tests for the dialog that creates or edits one time-sheet entry. Each test opens the editor on a
 * proposed Entry or on an existing entry id and drives its widgets as a user would: typing and
 * committing times, picking days, clicking buttons and pressing keys. It then checks the editor's
 * visible state and what reached the store. expectSaved checks a saved entry twice: once in the
 * store the editor wrote to, and once in a second store loaded from the data file, so a change
 * kept only in memory fails. Parameterised suites cover nights across midnight and clock changes,
 * unreadable time texts in either field, and entries moved into a closed month.
 */
#include "journal/EntryEditor.h"
#include "SheetStore.h"
#include "kit/FormCard.h"
#include "kit/MiniCalendar.h"
#include "kit/ProjectLine.h"
#include "kit/TavrineSheet.h"
#include "kit/TimeField.h"
#include "kit/Views.h"
#include "model/Fmt.h"
#include "support/Text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace {

// Types a time into a field and leaves it, as the user does.
void type(TimeField* field, const char* text)
{
    // Setting the text alone leaves it pending; commit() is the step that makes the field take it.
    // UnreadableTimeTest skips commit() on purpose, to keep unread text in the field.
    field->edit()->setText(QString::fromUtf8(text));
    field->commit();
}

struct EntryEditorTest : ::testing::Test {
    SheetStore s;

    // An hour of work on 12 March, from 9 to 10.
    Entry hourOfCode()
    {
        // The 9:00 and 10:00 times matter elsewhere: UnreadableTimeTest expects its fields to fall
        // back to "09:00" and "10:00".
        return s.add("Код", SheetStore::at(2026, 3, 12, 9), SheetStore::at(2026, 3, 12, 10));
    }

    // Runs `check` on entry `id` as the store the editor saved to holds it, and again as a
    // second store reads it back from the file.
    void expectSaved(const QUuid& id, const std::function<void(const Store&, const Entry&)>& check)
    {
        // The loaded store must outlive both passes of the loop, which points at it.
        const std::unique_ptr<Store> file = s.saved();
        for (const Store* store :
             {static_cast<const Store*>(s.store.get()), static_cast<const Store*>(file.get())}) {
            // Any failure inside `check` is tagged with the store it came from.
            SCOPED_TRACE(store == file.get() ? "read back from the file" : "in the store saved to");
            const std::optional<Entry> saved = store->entry(id);
            // ASSERT returns from this helper only, so a missing entry stops the loop and skips
            // the other store.
            ASSERT_TRUE(saved);
            check(*store, *saved);
        }
    }
};

} // namespace

TEST_F(EntryEditorTest, NewEntryIsAddedWithEverythingTypedAndSavedToTheFile)
{
    const Project client = s.project("Клиент");
    Entry proposal;
    proposal.start = SheetStore::at(2026, 3, 12, 9);
    proposal.end = SheetStore::at(2026, 3, 12, 10);
    // Passing an Entry rather than an id opens the editor in new-entry mode. The saved entry keeps
    // the proposal's id, which is why expectSaved looks it up by proposal.id.
    EntryEditor editor(*s, proposal, &s.window);

    EXPECT_TRUE(editor.isNew());
    EXPECT_EQ(editor.sheet()->titleLine()->text(), ru("Новая запись"));
    EXPECT_EQ(editor.saveButton()->text(), ru("Добавить"));
    EXPECT_TRUE(editor.deleteButton()->isHidden());
    EXPECT_EQ(editor.sheet()->width(), EntryEditor::sheetWidth);

    // The spaces around the title are expected to be trimmed on save.
    editor.titleField()->setText(ru("  Отчёт  "));
    editor.projectLine()->setSelection(client.id);
    // The signal is emitted by hand after setting the selection, as the line's picker would on a
    // user's choice.
    emit editor.projectLine()->selectionChanged(client.id);
    // The trailing newline is expected to be dropped from the saved note.
    editor.noteField()->setPlainText(ru("черновик\n"));
    type(editor.startField(), "8:15");
    // "945" with no colon is read as 9:45, as the saved end below shows.
    type(editor.endField(), "945");
    ASSERT_TRUE(editor.canSave());
    editor.saveButton()->click();

    EXPECT_EQ(editor.result(), QDialog::Accepted);
    expectSaved(proposal.id, [&](const Store&, const Entry& e) {
        EXPECT_EQ(e.title, ru("Отчёт"));
        EXPECT_EQ(e.projectID, client.id);
        EXPECT_EQ(e.note, ru("черновик"));
        EXPECT_EQ(e.start, SheetStore::at(2026, 3, 12, 8, 15));
        EXPECT_EQ(e.end, SheetStore::at(2026, 3, 12, 9, 45));
    });
}

TEST_F(EntryEditorTest, ExistingEntryEditsEveryFieldAndTheDay)
{
    const Project design = s.project("Дизайн", "pink");
    const Entry e =
        s.add("Созвон", SheetStore::at(2026, 3, 12, 9), SheetStore::at(2026, 3, 12, 10));
    EntryEditor editor(*s, e.id, &s.window);

    EXPECT_FALSE(editor.isNew());
    EXPECT_EQ(editor.sheet()->titleLine()->text(), ru("Запись"));
    EXPECT_EQ(editor.saveButton()->text(), ru("Сохранить"));
    EXPECT_FALSE(editor.deleteButton()->isHidden());
    EXPECT_EQ(editor.deleteButton()->text(), ru("Удалить"));
    EXPECT_EQ(editor.titleField()->text(), ru("Созвон"));
    // No period is closed in this test, so the lock line stays hidden.
    EXPECT_TRUE(editor.lockLine()->isHidden());

    editor.titleField()->setText(ru("Планёрка"));
    emit editor.projectLine()->selectionChanged(design.id);
    editor.noteField()->setPlainText(ru("итоги"));
    // The day picked in the date line's month grid: the 10th.
    editor.dateLine()->open();
    // The grid is checked before use, since it exists only once the line has been opened.
    ASSERT_TRUE(editor.dateLine()->calendar());
    // days() gives the Moment of each grid cell, and clickDay takes a cell's index. The 10th is
    // found by its midnight Moment, and its position in the list is the index.
    const QList<Moment> days = editor.dateLine()->calendar()->days();
    const auto tenth = std::find(days.begin(), days.end(), SheetStore::at(2026, 3, 10, 0));
    ASSERT_NE(tenth, days.end());
    editor.dateLine()->calendar()->clickDay(int(tenth - days.begin()));
    type(editor.startField(), "22:00");
    // 22:00 to 0:30 crosses midnight, so the end moves to the next day and the "+1" mark appears.
    // The saved end is 0:30 on 11 March.
    type(editor.endField(), "0:30");
    EXPECT_FALSE(editor.dayOffsetLine()->isHidden());
    EXPECT_EQ(editor.dayOffsetLine()->text(), QStringLiteral("+1"));
    editor.saveButton()->click();

    expectSaved(e.id, [&](const Store& store, const Entry& saved) {
        EXPECT_EQ(saved.title, ru("Планёрка"));
        EXPECT_EQ(saved.projectID, design.id);
        EXPECT_EQ(saved.note, ru("итоги"));
        EXPECT_EQ(saved.start, SheetStore::at(2026, 3, 10, 22));
        EXPECT_EQ(saved.end, SheetStore::at(2026, 3, 11, 0, 30));
        // Editing replaces the entry in place and adds no copy.
        EXPECT_EQ(store.entries().size(), 1);
    });
}

namespace {

// Typed times on ordinary days and on Berlin's clock-change days: where the start and end land
// (the start on the entry's day, the end `offset` days later), the day mark and the net time.
struct TimesCase {
    const char* name;
    int year, month, day;
    const char* start;
    const char* end;
    int startHour, startMinute;
    int endHour, endMinute;
    // How many days after the start's day the end lands; it is also the only thing that shows the
    // day mark.
    int offset;
    // The expected time between start and end, counted in real seconds rather than clock hours.
    double seconds;
};

// Lets GoogleTest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const TimesCase& c, std::ostream* out)
{
    *out << c.name;
}

const TimesCase timesCases[] = {
    // An end earlier on the clock is on the next day.
    {"overMidnight", 2026, 3, 12, "23:00", "01:00", 23, 0, 1, 0, 1, 2 * 3600},
    // 02:00 to 03:00 does not happen that night: 01:00 to 03:30 is an hour and a half.
    {"springForward", 2026, 3, 29, "1:00", "3:30", 1, 0, 3, 30, 0, 5400},
    {"nightIntoSpringForward", 2026, 3, 28, "23:00", "03:00", 23, 0, 3, 0, 1, 3 * 3600},
    // 02:00 to 03:00 happens twice: 01:00 to 04:00 is four hours.
    {"fallBack", 2026, 10, 25, "1:00", "4:00", 1, 0, 4, 0, 0, 4 * 3600},
    // 02:30 comes twice that night; the first one is meant.
    {"nightIntoFallBack", 2026, 10, 24, "22:30", "2:30", 22, 30, 2, 30, 1, 4 * 3600},
};

// Combines the fixture's store and helpers with GetParam() for the case.
struct EntryEditorTimesTest : EntryEditorTest, ::testing::WithParamInterface<TimesCase> {};

} // namespace

TEST_P(EntryEditorTimesTest, TypedTimesLandOnTheRightDaysAcrossMidnightAndClockChanges)
{
    const TimesCase& c = GetParam();
    // The entry starts at noon and lasts half an hour, so only the typed times decide where start
    // and end land.
    const Moment day = SheetStore::at(c.year, c.month, c.day, 12);
    const Moment wantStart = SheetStore::at(c.year, c.month, c.day, c.startHour, c.startMinute);
    const Moment wantEnd =
        SheetStore::at(c.year, c.month, c.day + c.offset, c.endHour, c.endMinute);
    const Entry e = s.add("Смена", day, day + 1800);
    EntryEditor editor(*s, e.id, &s.window);
    type(editor.startField(), c.start);
    type(editor.endField(), c.end);
    EXPECT_EQ(editor.draft().start, wantStart);
    EXPECT_EQ(editor.draft().end, wantEnd);
    // end is optional, because a running entry has none, so it is dereferenced before subtracting.
    // The difference is in seconds.
    EXPECT_EQ(*editor.draft().end - editor.draft().start, c.seconds);
    EXPECT_EQ(editor.dayOffsetLine()->isHidden(), c.offset == 0);
    if (c.offset) EXPECT_EQ(editor.dayOffsetLine()->toolTip(), ru("Конец на следующий день"));
    // The duration line must show the real seconds, so on clock-change days it differs from the
    // clock difference.
    EXPECT_EQ(editor.durationLine()->text(), Fmt::short_(AppLanguage::shared(), c.seconds));
    ASSERT_TRUE(editor.canSave());
    editor.saveButton()->click();
    expectSaved(e.id, [&](const Store&, const Entry& saved) {
        EXPECT_EQ(saved.start, wantStart);
        EXPECT_EQ(saved.end, wantEnd);
    });
}

// Each case's name becomes the test's suffix, for example
// Days/EntryEditorTimesTest.TypedTimesLandOnTheRightDaysAcrossMidnightAndClockChanges/springForward.
INSTANTIATE_TEST_SUITE_P(Days, EntryEditorTimesTest, ::testing::ValuesIn(timesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryEditorTest, EndAtTheStartIsRefusedUntilALaterEndIsTyped)
{
    const Entry e = hourOfCode();
    EntryEditor editor(*s, e.id, &s.window);
    // An end equal to the 9:00 start counts as not later and gets the same message as an earlier
    // end.
    type(editor.endField(), "09:00");
    EXPECT_FALSE(editor.isValid());
    EXPECT_EQ(editor.durationLine()->text(), ru("конец раньше начала"));
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    // Calling save() directly still writes nothing, so the refusal holds without the disabled
    // button too.
    editor.save();
    EXPECT_EQ(s->entry(e.id), e);

    type(editor.endField(), "9:30");
    EXPECT_TRUE(editor.isValid());
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    // 9:00 to 9:30 gives 1800 seconds.
    EXPECT_EQ(editor.durationLine()->text(), Fmt::short_(AppLanguage::shared(), 1800));
}

namespace {

// Texts that read as no time.
struct Unreadable {
    const char* name;
    const char* text;
};

// An hour past 23, letters, a minute past 59, and an empty field.
const Unreadable unreadableTexts[] = {
    {"HourPastTheDay", "25:00"},
    {"Letters", "abc"},
    {"MinutePastTheHour", "12:75"},
    {"Empty", ""},
};

// The text is printed in quotes so that the empty case is still visible.
void PrintTo(const Unreadable& u, std::ostream* out)
{
    *out << u.name << " \"" << u.text << '"';
}

// An unreadable text typed into the start (false) or the end (true) field.
struct UnreadableTimeTest : EntryEditorTest,
                            ::testing::WithParamInterface<std::tuple<Unreadable, bool>> {};

} // namespace

TEST_P(UnreadableTimeTest, DisablesSaveAndReturnLosesNothing)
{
    const auto [unreadable, endField] = GetParam();
    const Entry e = hourOfCode();
    EntryEditor editor(*s, e.id, &s.window);
    // The editor is shown so that the key clicks below reach the field.
    editor.show();
    editor.titleField()->setText(ru("другое"));
    TimeField* field = endField ? editor.endField() : editor.startField();
    // The text is left uncommitted, and the editor already counts it as unreadable.
    field->edit()->setText(QString::fromUtf8(unreadable.text));
    EXPECT_FALSE(editor.canSave());
    EXPECT_FALSE(editor.saveButton()->isEnabled());

    // Return in the field puts the last good time back and saves nothing.
    QTest::keyClick(field->edit(), Qt::Key_Return);
    // Return brings back the entry's own time for that field rather than trying to save.
    EXPECT_EQ(field->text(), endField ? QStringLiteral("10:00") : QStringLiteral("09:00"));
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(s->entry(e.id), e);
    // With a readable time back in the field, saving is allowed again.
    EXPECT_TRUE(editor.saveButton()->isEnabled());

    // With a time that reads, Return commits it and saves.
    field->edit()->setText(endField ? QStringLiteral("11:00") : QStringLiteral("08:00"));
    // This time Return commits the readable time and accepts the dialog. The title typed earlier
    // is saved along with it.
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const std::optional<Entry> saved = s->entry(e.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, ru("другое"));
    EXPECT_EQ(endField ? *saved->end : saved->start,
              endField ? SheetStore::at(2026, 3, 12, 11) : SheetStore::at(2026, 3, 12, 8));
}

// Combine gives 4 texts × 2 fields = 8 cases, named for example EmptyInTheEnd or
// LettersInTheStart.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableTimeTest,
                         ::testing::Combine(::testing::ValuesIn(unreadableTexts),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InTheEnd" : "InTheStart");
                         });

TEST_F(EntryEditorTest, RunningEntryShowsItRunsAndSavesWithClosedMonthsOn)
{
    // Only months before March are closed; the running entry started below falls after that
    // boundary.
    s.closeBefore(SheetStore::at(2026, 3, 1, 0));
    s->start(ru("Вёрстка"), std::nullopt, Given<double>::none());
    const Entry running = *s->running();
    s.clock.advance(1800);
    s->togglePause();
    s.clock.advance(600);
    EntryEditor editor(*s, running.id, &s.window);

    // A running entry shows the running line in place of an end field, so no day mark can appear.
    EXPECT_FALSE(editor.runningLine()->isHidden());
    EXPECT_EQ(editor.runningLine()->text(), ru("идёт сейчас"));
    EXPECT_TRUE(editor.endField()->isHidden());
    EXPECT_TRUE(editor.dayOffsetLine()->isHidden());
    // 40 minutes since the start, 10 of them paused.
    EXPECT_EQ(editor.durationLine()->text(), Fmt::short_(AppLanguage::shared(), 1800));
    // The entry's day is after the closing boundary, so it opens unlocked.
    EXPECT_FALSE(editor.inClosedPeriod());
    EXPECT_TRUE(editor.lockLine()->isHidden());

    // The start moves on the entry's own day, which the check below expects to be 12 March.
    type(editor.startField(), "9:00");
    ASSERT_TRUE(editor.saveButton()->isEnabled());
    editor.saveButton()->click();
    expectSaved(running.id, [&](const Store&, const Entry& saved) {
        // Saving keeps the entry running and paused: it gets no end, and pausedAt stays set.
        EXPECT_FALSE(saved.end);
        EXPECT_EQ(saved.start, SheetStore::at(2026, 3, 12, 9));
        EXPECT_TRUE(saved.pausedAt);
    });
}

namespace {

// An entry whose day is moved into February, closed for changes, and then back into March.
// Days and hours are plain numbers (in 2026), read in the test's zone once it runs.
struct ClosedMonthCase {
    const char* name;
    // Makes the entry in the fixture's store.
    Entry (*make)(SheetStore& s);
    // A February day, inside the closed months.
    int februaryDay;
    // A March day, open again, where the entry is finally saved.
    int marchDay;
    // The hour the entry starts at once saved on the March day.
    int savedHour;
};

void PrintTo(const ClosedMonthCase& c, std::ostream* out)
{
    *out << c.name;
}

Entry runningEntry(SheetStore& s)
{
    // The start time comes from the fixture's clock; the case expects 10:00 once the entry is
    // moved to 2 March.
    s->start(ru("Вёрстка"), std::nullopt, Given<double>::none());
    return *s->running();
}

Entry finishedEntry(SheetStore& s)
{
    // Starts at 9:00, so the case expects 9:00 on 3 March.
    return s.add("Код", SheetStore::at(2026, 3, 12, 9), SheetStore::at(2026, 3, 12, 10));
}

const ClosedMonthCase closedMonthCases[] = {
    {"running", runningEntry, 20, 2, 10},
    {"finished", finishedEntry, 27, 3, 9},
};

struct ClosedMonthDayTest : EntryEditorTest, ::testing::WithParamInterface<ClosedMonthCase> {};

} // namespace

TEST_P(ClosedMonthDayTest, ADayPickedInAClosedMonthCannotBeSavedUntilAnOpenOneIsPicked)
{
    const ClosedMonthCase& c = GetParam();
    s.closeBefore(SheetStore::at(2026, 3, 1, 0));
    const Entry e = c.make(s);
    EntryEditor editor(*s, e.id, &s.window);

    // setDay keeps the time of day and changes only the day, which puts the start inside the
    // closed months.
    editor.setDay(SheetStore::at(2026, 2, c.februaryDay, 0));
    EXPECT_TRUE(editor.inClosedPeriod());
    EXPECT_FALSE(editor.lockLine()->isHidden());
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    // A direct save() is refused as well, and the entry is unchanged.
    editor.save();
    EXPECT_EQ(s->entry(e.id), e);

    editor.setDay(SheetStore::at(2026, 3, c.marchDay, 0));
    EXPECT_TRUE(editor.lockLine()->isHidden());
    ASSERT_TRUE(editor.saveButton()->isEnabled());
    editor.save();
    // The hour is kept across the move. For example, the finished entry at 9:00 on 12 March lands
    // at 9:00 on 3 March.
    EXPECT_EQ(s->entry(e.id)->start, SheetStore::at(2026, 3, c.marchDay, c.savedHour));
}

INSTANTIATE_TEST_SUITE_P(Entries, ClosedMonthDayTest, ::testing::ValuesIn(closedMonthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A day no data file can hold (set by hand beyond the calendar's pages, or not a number) is not
// taken, and a proposal on such a day cannot be saved: the store would refuse it anyway.
TEST_F(EntryEditorTest, ADayTheDataFileCannotHoldIsNeitherTakenNorSaved)
{
    const Entry e = hourOfCode();
    EntryEditor editor(*s, e.id, &s.window);
    // None of the three days is accepted, so the date line keeps the entry's own day and time.
    for (const Moment day : {Moment(6.25e12), Moment(std::nan("")), Moment(-1e15)}) {
        SCOPED_TRACE(day.secs);
        editor.setDay(day);
        EXPECT_EQ(editor.dateLine()->date(), SheetStore::at(2026, 3, 12, 9));
    }
    editor.setDay(SheetStore::at(9999, 12, 31, 0));
    // A far-off day that the file can hold is taken, and the 9:00 time of day is kept.
    EXPECT_EQ(editor.dateLine()->date(), SheetStore::at(9999, 12, 31, 9));
    EXPECT_TRUE(editor.canSave());

    Entry far;
    far.start = Moment(6.25e12);
    far.end = Moment(6.25e12 + 3600);
    // A proposal that already sits on such a day opens with saving refused from the start.
    EntryEditor proposal(*s, far, &s.window);
    EXPECT_FALSE(proposal.canSave());
    EXPECT_FALSE(proposal.saveButton()->isEnabled());
    proposal.save();
    // Only the entry from hourOfCode is in the store, so the proposal was not added.
    EXPECT_EQ(s->entries().size(), 1);
}

TEST_F(EntryEditorTest, EntryOfAClosedMonthOpensLockedWithOnlyCancel)
{
    const Entry e = s.add("Отчёт", SheetStore::at(2026, 2, 10, 9), SheetStore::at(2026, 2, 10, 10));
    // The entry is added before the months are closed, so it exists inside a closed month.
    s.closeBefore(SheetStore::at(2026, 3, 1, 0));
    EntryEditor editor(*s, e.id, &s.window);
    EXPECT_TRUE(editor.isLocked());
    EXPECT_FALSE(editor.lockLine()->isHidden());
    EXPECT_FALSE(editor.timesCard()->isEnabled());
    EXPECT_TRUE(editor.deleteButton()->isHidden());
    EXPECT_TRUE(editor.saveButton()->isHidden());
    EXPECT_FALSE(editor.cancelButton()->isHidden());
    editor.titleField()->setText(ru("новое"));
    editor.save();
    // Direct calls to save() and deleteEntry() are refused just as the hidden buttons are, and the
    // entry stays as it was.
    editor.deleteEntry();
    EXPECT_EQ(s->entry(e.id), e);
}

// The faults of saving a copy: whatever happened to the entry while the sheet was open stays.
TEST_F(EntryEditorTest, SaveKeepsAStopMadeWhileTheSheetWasOpen)
{
    s->start(ru("Вёрстка"), std::nullopt, Given<double>::none());
    const Entry running = *s->running();
    EntryEditor editor(*s, running.id, &s.window);
    // The store stops the entry an hour later, after the editor took its copy.
    s.clock.advance(3600);
    s->stop();
    const Moment stoppedAt = s.clock.now();
    editor.titleField()->setText(ru("Вёрстка макета"));
    // Only the title edited here is taken from the editor; the store's end from the stop is kept.
    editor.save();

    EXPECT_FALSE(s->running());
    expectSaved(running.id, [&](const Store&, const Entry& saved) {
        EXPECT_EQ(saved.end, stoppedAt);
        EXPECT_EQ(saved.title, ru("Вёрстка макета"));
    });
}

TEST_F(EntryEditorTest, SaveKeepsAPauseAndCountdownSetWhileTheSheetWasOpen)
{
    s->start(ru("Вёрстка"), std::nullopt, Given<double>::none());
    const Entry running = *s->running();
    EntryEditor editor(*s, running.id, &s.window);
    s.clock.advance(600);
    // The countdown and the pause both change the running entry after the editor opened it.
    s->setTimer(25);
    s->togglePause();
    const Entry changed = *s->running();
    ASSERT_TRUE(changed.pausedAt);
    ASSERT_TRUE(changed.planned);
    editor.noteField()->setPlainText(ru("заметка"));
    // The note edit is applied while the store's pausedAt and planned values are kept, and the
    // entry keeps running.
    editor.save();

    const std::optional<Entry> saved = s->entry(running.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pausedAt, changed.pausedAt);
    EXPECT_EQ(saved->planned, changed.planned);
    EXPECT_EQ(saved->note, ru("заметка"));
    EXPECT_FALSE(saved->end);
}

TEST_F(EntryEditorTest, SaveDoesNotBringBackAnEntryDeletedWhileTheSheetWasOpen)
{
    const Entry e = hourOfCode();
    EntryEditor editor(*s, e.id, &s.window);
    s->deleteEntry(e.id);
    // The dialog still closes as accepted, but the deleted entry is not written back.
    editor.save();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(s->contains(e.id));
    // The archive holds only the one copy made by the deletion.
    EXPECT_EQ(s->archive().entries.size(), 1);
    EXPECT_FALSE(s.saved()->contains(e.id));
}

TEST_F(EntryEditorTest, DeleteMovesTheEntryIntoTheArchiveWithAnUndo)
{
    const Entry e = hourOfCode();
    EntryEditor editor(*s, e.id, &s.window);
    // The button deletes at once: the entry goes to the archive, and an undo offer is made.
    editor.deleteButton()->click();
    EXPECT_FALSE(s->contains(e.id));
    ASSERT_EQ(s->archive().entries.size(), 1);
    ASSERT_TRUE(s->undoOffer());
    EXPECT_EQ(s->undoOffer()->message, ru("Запись удалена"));
    // The archive is written to the file as well.
    EXPECT_EQ(s.saved()->archive().entries.size(), 1);
}

TEST_F(EntryEditorTest, EscapeClosesWithoutSaving)
{
    const Entry e = hourOfCode();
    // present() returns an editor that deletes itself once closed; the QPointer tracks it.
    EntryEditor* editor = EntryEditor::present(*s, e, false, false, &s.window);
    QPointer<EntryEditor> alive(editor);
    editor->titleField()->setText(ru("другое"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Runs the pending deferred delete, so the closed editor is destroyed and the QPointer turns
    // null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(s->entry(e.id), e);
}

TEST_F(EntryEditorTest, ReturnInTheTitleSaves)
{
    const Entry e = hourOfCode();
    EntryEditor editor(*s, e.id, &s.window);
    editor.show();
    editor.titleField()->setText(ru("Код ревью"));
    // Return in the title field saves without clicking the save button.
    QTest::keyClick(editor.titleField(), Qt::Key_Return);
    EXPECT_EQ(s->entry(e.id)->title, ru("Код ревью"));
}

TEST_F(EntryEditorTest, OpeningFromTheCommentFocusesIt)
{
    const Entry e = hourOfCode();
    s.window.show();
    // The fourth argument is what sends the focus to the note field.
    EntryEditor* editor = EntryEditor::present(*s, e, false, true, &s.window);
    // Focus can only land inside an active window.
    QApplication::setActiveWindow(editor);
    // The focus moves on a later turn of the event loop, however long that takes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->noteField()->hasFocus(); }, 10000));
    // Closes the editor so that no open dialog is left behind.
    editor->reject();
}

TEST_F(EntryEditorTest, TabReachesEveryControlInReadingOrder)
{
    const Entry e = s.add("Код", SheetStore::at(2026, 3, 12, 10), SheetStore::at(2026, 3, 12, 11));
    EntryEditor editor(*s, e.id, &s.window);
    editor.show();
    editor.activateWindow();
    // Tab moves focus only inside the active window, so the test waits for it to become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.titleField()->setFocus();
    // The expected order runs through the editable lines and the buttons, then wraps back to the
    // title.
    const QList<QWidget*> expected{
        editor.projectLine(),        editor.noteField(),        editor.dateLine(),
        editor.startField()->edit(), editor.endField()->edit(), editor.deleteButton(),
        editor.cancelButton(),       editor.saveButton(),       editor.titleField()};
    QList<QWidget*> seen;
    // One Tab per expected widget, each sent to whatever holds the focus at that moment.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    EXPECT_EQ(seen, expected);

    // Space on the project line opens its picker, as a click does.
    editor.projectLine()->setFocus();
    // Space alone should open the picker, without a mouse click.
    QTest::keyClick(editor.projectLine(), Qt::Key_Space);
    EXPECT_TRUE(editor.projectLine()->isOpen());
}
