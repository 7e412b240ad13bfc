// The tasks and notes tabs driven offscreen on the real notch controller: adding, completing,
// dating and starting tasks, the due reminder, notes with their editor and undo, the mended
// faults, and pictures of both tabs for review.

#include "PanelPicture.h"
#include "TasksTabFixture.h"

#include "kit/AppTheme.h"
#include "kit/NotchColors.h"
#include "model/Cal.h"
#include "notch/PanelFields.h"
#include "store/TaskStart.h"
#include "tasks/DueLabel.h"
#include "tasks/DuePicker.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"
#include "tasks/TaskProjectMenu.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace {

// ---- The road through the tasks tab, with quick entry and due dates on.

class TasksTabRoad : public TasksTabTest {
protected:
    // The base fixture runs first so the store and controller exist. Quick entry and due dates are
    // then switched on, so the tasks tab opens with both already active.
    void SetUp() override
    {
        TasksTabTest::SetUp();
        set("extra.smartInput", true);
        set("extra.dueDates", true);
        open();
    }
};

TEST_F(TasksTabRoad, QuickEntryReadsPriorityMarksAndADueWord)
{
    // Quick entry parses the line. The double exclamation mark is expected to give priority 2, and
    // the trailing word a due at the start of the next day; only the first word stays as the
    // title.
    typeLine(tasks().field(), u8s("позвонить !! завтра"));
    const std::optional<TodoTask> call = task(u8s("позвонить"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->priority, 2);
    ASSERT_TRUE(call->due);
    EXPECT_EQ(*call->due, Cal::startOfDay(*Cal::addDays(clock.now(), 1)));
    // Once a task is added the field is emptied and keeps focus, ready for the next line.
    EXPECT_EQ(tasks().field()->text(), QString());
    EXPECT_TRUE(tasks().field()->hasFocus());
    settle();
    ASSERT_EQ(tasks().rows().size(), 1);
    EXPECT_EQ(tasks().rows().first()->dueLabel()->text(), u8s("Завтра"));
}

TEST_F(TasksTabRoad, EachPartOfARowReportsItsOwnClick)
{
    const TodoTask call = addTask("позвонить");
    settle();
    TaskRow* row = tasks().row(call.id);
    ASSERT_TRUE(row);
    // Nobody acts on the clicks here: only the row's own reports are counted.
    row->disconnect(&tasks());
    QSignalSpy check(row, &TaskRow::checkClicked);
    QSignalSpy start(row, &TaskRow::startClicked);
    QSignalSpy project(row, &TaskRow::projectClicked);
    QSignalSpy due(row, &TaskRow::dueClicked);
    // Each part is paired with the signal it should raise. The title, the blank area and the play
    // button all raise startClicked, which is why that spy ends at three.
    const struct {
        const char* name;
        QWidget* part;
        QSignalSpy* spy;
    } parts[] = {{"check", row->check(), &check},
                 {"title", row->titleButton(), &start},
                 {"blank", row->blankButton(), &start},
                 {"play", row->playButton(), &start},
                 {"project", row->projectButton(), &project},
                 {"due", row->dueLabel(), &due}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        // Each part is shown first so the click lands on a visible widget.
        p.part->show();
        const int before = p.spy->count();
        click(p.part);
        EXPECT_EQ(p.spy->count(), before + 1);
    }
    EXPECT_EQ(check.count(), 1);
    EXPECT_EQ(start.count(), 3);
    EXPECT_EQ(project.count(), 1);
    EXPECT_EQ(due.count(), 1);
    // The section no longer listens to the row, so clicking the check does not complete the task.
    EXPECT_FALSE(task(u8s("позвонить"))->done);
}

TEST_F(TasksTabRoad, OneClickCompletesTheTaskAfterItsDelay)
{
    const TodoTask call = addTask("позвонить");
    settle();
    // The check mark turns done at once, but the store changes only after the scheduler passes the
    // 0.5 s delay. The row then leaves the list and an undo is offered.
    click(tasks().row(call.id)->check());
    EXPECT_FALSE(task(u8s("позвонить"))->done);
    EXPECT_TRUE(tasks().row(call.id)->check()->isDone());
    scheduler.advance(0.5);
    settle();
    EXPECT_TRUE(task(u8s("позвонить"))->done);
    EXPECT_TRUE(tasks().rows().isEmpty());
    EXPECT_EQ(store->undoOffer()->message, u8s("Задача выполнена"));
}

TEST_F(TasksTabRoad, TwoQuickClicksStillComplete)
{
    const TodoTask twice = addTask("дважды");
    settle();
    // A second quick click must not undo the first; after the delays the task is done.
    click(tasks().row(twice.id)->check());
    click(tasks().row(twice.id)->check());
    scheduler.advance(0.5);
    scheduler.advance(0.5);
    settle();
    EXPECT_TRUE(task(u8s("дважды"))->done);
}

TEST_F(TasksTabRoad, TheRowsPickerSetsADueDayAndATime)
{
    const TodoTask report = addTask("отчёт");
    settle();
    // Clicking the due caption opens this row's picker, which the model records as dueFor.
    click(tasks().row(report.id)->dueLabel());
    settle();
    ASSERT_EQ(model().dueFor(), report.id);
    DuePicker* picker = tasks().taskDuePicker();
    ASSERT_TRUE(picker);
    // The picker's grid holds the moments of the shown month. The Friday two days after the
    // fixture's Wednesday is picked from it, and the task's due becomes that day.
    const QList<Moment> grid = DuePicker::days(picker->month());
    const Moment friday = *Cal::date(2025, 3, 14);
    picker->pickDay(grid[grid.indexOf(friday)]);
    settle();
    EXPECT_EQ(task(u8s("отчёт"))->due, friday);
    QWidget* track = tasks().taskDuePicker()->slider()->track();
    // The track's usable width starts 10 points from its left edge. Pressing at 60 percent of it
    // gives 0.6 × 1440 = 864 minutes, 14:24, which snaps to 870 minutes, 14:30.
    const double usable = DueTimeSlider::usableWidth(track->width());
    QTest::mousePress(track, Qt::LeftButton, {},
                      QPoint(int(std::lround(10 + usable * 0.6)), 30)); // 14:24 -> 14:30
    settle();
    EXPECT_EQ(task(u8s("отчёт"))->dueMinutes, 870);
    EXPECT_EQ(tasks().row(report.id)->dueLabel()->text(), u8s("14 мар. 14:30"));
}

TEST_F(TasksTabRoad, TheReminderComesThroughTheControllersTickAtItsTime)
{
    const TodoTask report = addTask("отчёт");
    store->setDue(*Cal::date(2025, 3, 14), 870, report.id);
    settle();
    // The scheduler is advanced 1.5 s past the due moment, so the controller's once-a-second check
    // has run after it; the model then reports this task as due.
    scheduler.advance(*Cal::date(2025, 3, 14, 14, 30) - clock.now() + 1.5);
    settle();
    ASSERT_TRUE(model().dueTask());
    EXPECT_EQ(model().dueTask()->id, report.id);
}

TEST_F(TasksTabRoad, StartingFromATaskWhileAnotherRunsTakesItsProjectEmojiAndPlan)
{
    const TodoTask report = addTask("отчёт");
    // A running entry with another title is started and aged ten minutes. The recorded sounds are
    // then cleared, so only the start from the row is counted.
    store->start(u8s("Работа"), std::nullopt);
    clock.advance(600);
    clicks.clear();
    const Project client = store->addProject(u8s("Клиент"), ProjectColor(QStringLiteral("teal")));
    store->setProject(client.id, report.id);
    TodoTask withEmoji = *task(u8s("отчёт"));
    withEmoji.emoji = u8s("📊");
    store->updateTask(withEmoji);
    // A draft duration of 1500 s must become the planned length of the new entry.
    store->setDraftDuration(1500);
    settle();
    click(tasks().row(report.id)->titleButton());
    settle();
    EXPECT_EQ(clicks, QList<Sounds::Kind>({Sounds::Kind::start}));
    // Starting from the task ends the running entry. That leaves two entries: the new running one
    // first and the old one with an end.
    ASSERT_EQ(store->entries().size(), 2);
    const Entry started = store->entries().first();
    EXPECT_FALSE(started.end);
    EXPECT_EQ(started.title, u8s("отчёт"));
    EXPECT_EQ(started.projectID, client.id);
    EXPECT_EQ(started.emoji, u8s("📊"));
    EXPECT_EQ(started.planned, 1500);
    EXPECT_TRUE(store->entries().at(1).end);
    // Afterwards the draft project follows the task's project.
    EXPECT_EQ(store->draftProjectID(), client.id);
    EXPECT_FALSE(model().expanded()); // starting collapses the panel
    EXPECT_FALSE(task(u8s("отчёт"))->done);
}

TEST_F(TasksTabTest, CountdownOffStartsAStopwatch)
{
    set("feature.countdown", false);
    store->setDraftDuration(600);
    TodoTask t = addTask("отчёт");
    t.title = u8s("  отчёт  ");
    startFromTask(*store, t);
    EXPECT_EQ(store->entries().first().title, u8s("отчёт"));
    EXPECT_EQ(store->entries().first().planned, std::nullopt);
}

TEST_F(TasksTabTest, FourRowsFooterAndJournal)
{
    // The tab shows at most four rows. With six tasks the footer counts the two others, and
    // clicking it collapses the panel and opens the journal on the tasks page.
    for (const char* t : {"1", "2", "3", "4"})
        addTask(t);
    open();
    EXPECT_EQ(tasks().rows().size(), 4);
    EXPECT_FALSE(tasks().footer()->isVisible());
    addTask("5");
    addTask("6");
    settle();
    EXPECT_EQ(tasks().rows().size(), 4);
    ASSERT_TRUE(tasks().footer()->isVisible());
    EXPECT_EQ(tasks().footerText(), u8s("Ещё 2 в журнале"));
    click(tasks().footer());
    EXPECT_FALSE(model().expanded());
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first(), SidebarItem(SidebarItem::tasks));
}

TEST_F(TasksTabTest, AddRowKeepsItsChoicesForBlankAndTheProjectForTheNext)
{
    set("extra.dueDates", true);
    const Project site = store->addProject(u8s("Сайт"), ProjectColor(QStringLiteral("blue")));
    open();
    EXPECT_FALSE(tasks().optionsShown());
    // menus.pick names the item the recording menus will choose, first for the project chooser and
    // then for the priority chooser.
    menus.pick = u8s("Сайт");
    tasks().pickNewProject();
    menus.pick = u8s("Высокий");
    tasks().pickNewPriority();
    tasks().toggleNewEmoji();
    settle();
    tasks().newEmojiGrid()->clickCell(0);
    settle();
    EXPECT_FALSE(model().pickingNewEmoji());
    EXPECT_EQ(tasks().draft().emoji, taskEmojis().first());
    EXPECT_EQ(tasks().projectChipText(), u8s("Сайт"));
    // Once the draft holds choices, the option chips stay shown even with the field unfocused.
    tasks().field()->clearFocus();
    EXPECT_TRUE(tasks().optionsShown());
    // A blank line adds no task and keeps the draft, priority 3 included.
    typeLine(tasks().field(), QStringLiteral("   "));
    EXPECT_TRUE(store->tasks().isEmpty());
    EXPECT_EQ(tasks().draft().priority, 3);
    typeLine(tasks().field(), u8s("макет"));
    const std::optional<TodoTask> t = task(u8s("макет"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->projectID, site.id);
    EXPECT_EQ(t->priority, 3);
    EXPECT_EQ(t->emoji, taskEmojis().first());
    // Adding a task resets the draft's priority and emoji but keeps the project chip for the next
    // task.
    EXPECT_EQ(tasks().draft().priority, 0);
    EXPECT_EQ(tasks().draft().emoji, std::nullopt);
    EXPECT_EQ(tasks().projectChipText(), u8s("Сайт"));
    // The cards close each other.
    tasks().toggleNewDue();
    EXPECT_TRUE(model().pickingNewDue());
    // Opening a row's picker closes the new-task picker, and toggling the same row again closes
    // it.
    tasks().toggleDue(t->id);
    EXPECT_FALSE(model().pickingNewDue());
    EXPECT_EQ(model().dueFor(), t->id);
    tasks().toggleDue(t->id);
    EXPECT_EQ(model().dueFor(), std::nullopt);
}

// The panel's once-a-second tick draws a due caption again only when it reads or looks
// otherwise: a tab left open all day costs nothing while its captions stand still.
TEST_F(TasksTabTest, TheSecondsTickRedrawsOnlyACaptionThatChanged)
{
    set("extra.dueDates", true);
    const TodoTask report = addTask("отчёт");
    // The due is three days ahead at minute 600, far enough that ticks a few seconds apart leave
    // the caption's text and colour unchanged.
    store->setDue(clock.now() + 3 * 86400.0, 600, report.id);
    open();
    DueLabel* caption = tasks().row(report.id)->dueLabel();
    ASSERT_TRUE(caption->isVisible());
    settle();

    // Counts paint events on the caption through a filter that lets every event through.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    caption->installEventFilter(&counter);
    const QString text = caption->text();
    for (int i = 1; i <= 3; ++i) {
        // Ticks at one, two and three seconds on, each followed by settle so that any repaint
        // would be delivered before the count is read.
        tasks().tick(clock.now() + i);
        settle();
    }
    EXPECT_EQ(caption->text(), text);
    EXPECT_EQ(counter.paints, 0);

    // The due moment passes: the caption turns red and is drawn again.
    tasks().tick(clock.now() + 3 * 86400.0 + 86400.0);
    settle();
    EXPECT_TRUE(caption->isRed());
    EXPECT_GT(counter.paints, 0);
}

TEST_F(TasksTabTest, NothingOfDueDatesWithoutTheExtra)
{
    // With the due-dates extra off, the due parts are hidden and the row menu has no due item.
    // Switching the extra on adds the item without reopening the panel.
    const TodoTask t = addTask("без срока");
    open();
    EXPECT_FALSE(tasks().newDueLabel()->isVisible());
    EXPECT_FALSE(tasks().row(t.id)->dueLabel()->isVisible());
    EXPECT_FALSE(TaskMenuItem::find(tasks().rowMenu(t), u8s("Срок")));
    set("extra.dueDates", true);
    settle();
    EXPECT_TRUE(TaskMenuItem::find(tasks().rowMenu(t), u8s("Срок")));
}

TEST_F(TasksTabTest, RowMenuDeletesWithUndo)
{
    const TodoTask t = addTask("удалить");
    open();
    const QList<TaskMenuItem> menu = tasks().rowMenu(t);
    QStringList titles;
    for (const TaskMenuItem& i : menu)
        titles << (i.separator ? QStringLiteral("-") : i.title);
    // The row menu lists start, project, priority and emoji, then a separator and delete.
    EXPECT_EQ(titles, QStringList({u8s("Начать"), u8s("Проект"), u8s("Приоритет"), u8s("Эмодзи"),
                                   QStringLiteral("-"), u8s("Удалить")}));
    // Deleting goes through the store with an undo offer, and performing the undo brings the row
    // back.
    TaskMenuItem::find(menu, u8s("Удалить"))->action();
    settle();
    EXPECT_TRUE(tasks().rows().isEmpty());
    EXPECT_EQ(store->undoOffer()->message, u8s("Задача удалена"));
    store->performUndo();
    settle();
    EXPECT_EQ(tasks().rows().size(), 1);
}

// ---- The mended faults.

TEST_F(TasksTabTest, SecondClickWhilePendingDoesNothing)
{
    const TodoTask t = addTask("один раз");
    open();
    // Counting the scheduler's pending jobs shows that the second check queues no second
    // completion.
    const std::size_t pendingBefore = scheduler.pending();
    tasks().check(t.id);
    tasks().check(t.id);
    EXPECT_EQ(scheduler.pending(), pendingBefore + 1) << "one completion";
    scheduler.advance(1);
    EXPECT_TRUE(task(u8s("один раз"))->done);
}

TEST_F(TasksTabTest, DelayedCompletionNeverReopensNorRevives)
{
    const TodoTask done = addTask("сделана в журнале");
    const TodoTask gone = addTask("удалена");
    open();
    tasks().check(done.id);
    tasks().check(gone.id);
    // Meanwhile the journal completes one and the other is deleted.
    store->completeTask(done.id);
    store->deleteTask(gone.id);
    // When the delayed completions run, the task completed meanwhile stays done and is not
    // reopened. The deleted one is not recreated, and the archive holds a single task.
    scheduler.advance(1);
    EXPECT_TRUE(task(u8s("сделана в журнале"))->done);
    EXPECT_FALSE(task(u8s("удалена")));
    EXPECT_EQ(store->archive().tasks.size(), 1);
}

TEST_F(TasksTabTest, DelayedCompletionOutlivesThePanel)
{
    const TodoTask t = addTask("после закрытия");
    open();
    tasks().check(t.id);
    delete view.data(); // the rows are gone before the completion runs
    // The queued completion runs from the scheduler after the panel is gone and still marks the
    // task done.
    scheduler.advance(1);
    EXPECT_TRUE(task(u8s("после закрытия"))->done);
}

TEST_F(TasksTabTest, EmojiMenuChangesOnlyTheEmojiOfTheStoredTask)
{
    const TodoTask t = addTask("задача");
    const TaskMenuItem menu = EmojiMenu::menu(t, *store); // built from the copy of now
    EXPECT_TRUE(menu.children.first().checked);           // "Без эмодзи"
    // The stored task changes after the menu is built: it is completed and given a due at minute
    // 600.
    store->completeTask(t.id);
    store->setDue(clock.now(), 600, t.id);
    const TaskMenuItem* bulb = TaskMenuItem::find(menu.children, u8s("💡"));
    ASSERT_TRUE(bulb);
    // The bulb action writes only the emoji, so the later done flag and due minutes survive
    // instead of being overwritten from the menu's older copy.
    bulb->action();
    TodoTask stored = *task(u8s("задача"));
    EXPECT_EQ(stored.emoji, u8s("💡"));
    EXPECT_TRUE(stored.done);
    EXPECT_EQ(stored.dueMinutes, 600);
    TaskMenuItem::find(EmojiMenu::menu(stored, *store).children, u8s("Без эмодзи"))->action();
    EXPECT_EQ(task(u8s("задача"))->emoji, std::nullopt);
    // A choice for a task that is gone writes nothing back.
    store->deleteTask(t.id);
    bulb->action();
    EXPECT_FALSE(task(u8s("задача")));
}

TEST_F(TasksTabTest, StartFromATaskKeepsEntriesNewestFirst)
{
    // Two finished entries, one tomorrow and one earlier today, are stored on either side of the
    // new start, so the new entry's insert position matters.
    Entry later;
    later.title = u8s("завтрашняя");
    later.start = clock.now() + 86400;
    later.end = clock.now() + 90000;
    store->upsert(later);
    Entry earlier;
    earlier.title = u8s("утренняя");
    earlier.start = clock.now() - 7200;
    earlier.end = clock.now() - 3600;
    store->upsert(earlier);
    const TodoTask t = addTask("из задачи");
    open();
    tasks().start(t.id);
    const QList<Entry>& entries = store->entries();
    ASSERT_EQ(entries.size(), 3);
    // Each neighbouring pair must have non-increasing start times.
    for (qsizetype i = 1; i < entries.size(); ++i)
        EXPECT_GE(entries[i - 1].start, entries[i].start) << i;
    EXPECT_EQ(store->running()->title, u8s("из задачи"));
    // The entries span two days, so grouping by day gives two groups.
    EXPECT_EQ(store->dayGroups(std::nullopt, QString()).size(), 2);
}

TEST_F(TasksTabTest, BlankNoteOpenInAnotherEditorIsKept)
{
    open("notes");
    // The journal's notes page made a blank note and has it open.
    const Note journalNote = store->addNote(QString());
    int journalPage = 0;
    // The journal page's hold is keyed by the address of a local int. While it is held, the blank
    // note survives the panel's editor closing and the panel expanding and collapsing.
    store->heldNotes().hold(&journalPage, journalNote.id);
    const Note other = store->addNote(QStringLiteral("  "));
    settle();
    notes().open(other.id);
    notes().close();
    EXPECT_TRUE(store->note(journalNote.id));
    // The other blank note has no hold and is dropped when the editor closes.
    EXPECT_FALSE(store->note(other.id));
    controller->expand();
    controller->collapse();
    EXPECT_TRUE(store->note(journalNote.id));
    // What the user types there is kept.
    store->updateNote(journalNote.id, u8s("набрано в журнале"));
    EXPECT_EQ(store->note(journalNote.id)->text, u8s("набрано в журнале"));
    // Once the page lets go, a blank note goes as before.
    store->updateNote(journalNote.id, QString());
    // Once the hold is released, dropBlankNotes removes the journal note, which is blank again.
    store->heldNotes().release(&journalPage);
    store->dropBlankNotes();
    EXPECT_FALSE(store->note(journalNote.id));
}

TEST_F(TasksTabTest, NotchNoteIsHeldWhileOpen)
{
    const Note n = store->addNote(u8s("черновик"));
    open("notes");
    notes().open(n.id);
    // Opening a note in the panel holds it, and closing the editor releases it.
    EXPECT_TRUE(store->heldNotes().isHeld(n.id));
    notes().close();
    EXPECT_FALSE(store->heldNotes().isHeld(n.id));
}

// ---- Notes.

class TasksTabNotes : public TasksTabTest {
protected:
    void SetUp() override
    {
        TasksTabTest::SetUp();
        open("notes");
    }

    // A note added outside the panel, shown in its list.
    Note addNote(const char* text)
    {
        const Note note = store->addNote(u8s(text));
        settle();
        return note;
    }
};

TEST_F(TasksTabNotes, ABlankLineAddsNothingAndStaysInTheField)
{
    // A line of only spaces is refused and left in the field rather than cleared.
    typeLine(notes().field(), QStringLiteral("   "));
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_EQ(notes().field()->text(), QStringLiteral("   "));
}

TEST_F(TasksTabNotes, ATypedLineAddsATrimmedNote)
{
    // Surrounding spaces are trimmed before the note is stored, and the field is then cleared.
    typeLine(notes().field(), u8s("  купить молоко  "));
    ASSERT_EQ(store->notes().size(), 1);
    EXPECT_EQ(store->notes().first().text, u8s("купить молоко"));
    EXPECT_TRUE(notes().field()->text().isEmpty());
    settle();
    ASSERT_EQ(notes().rows().size(), 1);
}

TEST_F(TasksTabNotes, AClickOpensTheEditorWhichSavesAsItIsTypedAndReturnCloses)
{
    const Note note = addNote("купить молоко");
    ASSERT_EQ(notes().rows().size(), 1);
    // Clicking the row opens the editor card, focused, on that note. Each typed character is saved
    // at once and stamps the note's updated time with the fake clock's now.
    click(notes().rows().first());
    settle();
    EXPECT_EQ(model().editingNoteID(), note.id);
    ASSERT_TRUE(notes().editorCard()->isVisible());
    EXPECT_TRUE(notes().editor()->hasFocus());
    clock.advance(60);
    typeText(notes().editor(), u8s(" и хлеб"));
    EXPECT_EQ(store->note(note.id)->text, u8s("купить молоко и хлеб"));
    EXPECT_EQ(store->note(note.id)->updated, clock.now());
    // Return closes the editor and clears the editing note in the model.
    QTest::keyClick(notes().editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model().editingNoteID(), std::nullopt);
}

TEST_F(TasksTabNotes, TheRowMenuCopiesTheText)
{
    const Note note = addNote("купить молоко и хлеб");
    const QList<TaskMenuItem> menu = notes().rowMenu(*store->note(note.id));
    TaskMenuItem::find(menu, u8s("Скопировать"))->action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u8s("купить молоко и хлеб"));
}

TEST_F(TasksTabNotes, TheRowMenuDeletesWithUndo)
{
    const Note note = addNote("купить молоко и хлеб");
    TaskMenuItem::find(notes().rowMenu(*store->note(note.id)), u8s("Удалить"))->action();
    settle();
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_EQ(store->undoOffer()->message, u8s("Заметка удалена"));
    store->performUndo();
    settle();
    EXPECT_EQ(notes().rows().size(), 1);
}

TEST_F(TasksTabNotes, EmptiedInTheEditorIsDroppedOnCloseWithoutUndo)
{
    const Note note = addNote("купить молоко и хлеб");
    // The undo offer is cleared first, so the check below shows that closing an emptied note makes
    // no offer of its own.
    store->setUndoOffer(std::nullopt);
    notes().open(note.id);
    settle();
    notes().editor()->selectAll();
    // Select-all then backspace empties the text, which is saved as it is typed; closing the
    // editor then drops the note.
    QTest::keyClick(notes().editor(), Qt::Key_Backspace);
    EXPECT_EQ(store->note(note.id)->text, QString());
    notes().close();
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_FALSE(store->undoOffer());
}

TEST_F(TasksTabTest, NotesFooterFromFiveOn)
{
    // Each note is one second newer than the one before. The list shows the newest four, starting
    // with "note 4", and the footer counts one more in the journal.
    for (int i = 0; i < 5; ++i) {
        store->addNote(QStringLiteral("note %1").arg(i));
        clock.advance(1);
    }
    open("notes");
    EXPECT_EQ(notes().rows().size(), 4);
    EXPECT_EQ(notes().rows().first()->note().text, QStringLiteral("note 4"));
    ASSERT_TRUE(notes().footer()->isVisible());
    EXPECT_EQ(notes().footerText(), u8s("Ещё 1 в журнале"));
    click(notes().footer());
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first(), SidebarItem(SidebarItem::notes));
}

// ---- Pictures for review.

class TasksTabPictures : public TasksTabTest {
protected:
    void TearDown() override
    {
        TasksTabTest::TearDown();
        // The forced scheme is lifted after the base teardown, so later tests follow the system
        // appearance again.
        Appearance::shared().setForced(std::nullopt);
    }

    QImage picture(const QString& name)
    {
        // adjustSize fits the panel to its content before drawing. The file goes to the folder
        // named in TAVRINE_PNG_DIR, or to the temporary folder when that variable is unset or
        // empty.
        view->adjustSize();
        settle();
        const QImage image = panelPicture(view);
        const QString folder = qEnvironmentVariable("TAVRINE_PNG_DIR");
        const QString path = (folder.isEmpty() ? QDir::tempPath() : folder) + QLatin1Char('/') +
                             name + QStringLiteral(".png");
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return image;
    }

    void fill()
    {
        set("extra.dueDates", true);
        // A long project name and long titles, plus tasks with and without a project, due day, due
        // time, priority and emoji, so the pictures show each kind of row.
        const Project client = store->addProject(u8s("Клиент с очень длинным названием"),
                                                 ProjectColor(QStringLiteral("green")));
        const Project site = store->addProject(u8s("Сайт"), ProjectColor(QStringLiteral("orange")));
        store->addTask(u8s("Подготовить квартальный отчёт для совета директоров со всеми "
                           "приложениями и таблицами"),
                       client.id, clock.now() - 86400, 600, 3, u8s("📊"));
        store->addTask(u8s("Позвонить"), std::nullopt, clock.now(), 900, 2, u8s("📞"));
        store->addTask(u8s("Вёрстка главной"), site.id, clock.now() + 86400 * 3, std::nullopt, 1);
        store->addTask(u8s("Почта"), std::nullopt, std::nullopt, std::nullopt, 0, u8s("✉️"));
        store->addTask(u8s("Ещё одна"));
        store->addNote(u8s("Идеи для сайта\nглавная, каталог, корзина и длинный хвост текста "
                           "который не помещается"));
        // A minute between the two notes gives them different times, so their order in the list is
        // fixed.
        clock.advance(60);
        store->addNote(u8s("Купить молоко"));
    }
};

TEST_F(TasksTabPictures, BothTabsDarkAndLight)
{
    fill();
    // Each scheme is forced in turn and the panel rebuilt for it. Three pictures are saved per
    // scheme: tasks with the first task's due picker open, tasks with the new-emoji grid, and
    // notes with an editor open.
    for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        const QString suffix =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(suffix.toStdString());
        Appearance::shared().setForced(scheme);
        open("tasks");
        const TodoTask first = store->openTasks().first();
        tasks().toggleDue(first.id);
        settle();
        picture(QStringLiteral("tasks-tab-") + suffix);
        // Each card is closed in the model before the next picture, so each image shows a single
        // card.
        model().setDueFor(std::nullopt);
        tasks().toggleNewEmoji();
        settle();
        picture(QStringLiteral("tasks-tab-emoji-") + suffix);
        model().setPickingNewEmoji(false);
        // The old panel is deleted before the next open builds a new one. The QPointer then reads
        // null, so TearDown's delete does nothing for it.
        delete view.data();
        open("notes");
        notes().open(store->sortedNotes().last().id);
        settle();
        // The pixel two in from the left and bottom edges must show the notch paper of the scheme,
        // the colour panelPicture fills behind the panel.
        const QImage image = picture(QStringLiteral("notes-tab-") + suffix);
        // The panel's ground is the notch's paper of the scheme.
        EXPECT_EQ(image.pixelColor(2, image.height() - 2), NotchPaper::color(scheme))
            << suffix.toStdString();
        notes().close();
        delete view.data();
    }
}

} // namespace
