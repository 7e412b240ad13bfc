// The tasks page, its list rows, the board and its cards, driven offscreen: drags end in
// synthetic drop events (a real drag does nothing without a screen), clicks in the widgets'
// own actions, and time on the fake scheduler.

#include "JournalStore.h"

#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "journal/TaskBoardView.h"
#include "journal/TaskCard.h"
#include "journal/TaskCardPaint.h"
#include "journal/TaskListArea.h"
#include "journal/TaskListRow.h"
#include "journal/TasksPage.h"
#include "kit/Shell.h"
#include "kit/TavrineSegments.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Uuid.h"
#include "support/Input.h"
#include "support/SourceTables.h"
#include "support/Text.h"
#include "tasks/DueLabel.h"
#include "tasks/TaskCheckmark.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool dropTask(QWidget* target, const QUuid& id, bool* entered = nullptr)
{
    std::unique_ptr<QMimeData> data(TaskViews::dragData(id));
    return dropOn(target, data.get(), QPoint(10, 10), entered);
}

struct TasksFixture : ::testing::Test {
    JournalStore js;

    TasksFixture() { Settings::set(js.defaults, Settings::extra[Extra::dueDates], true); }

    TodoTask add(const char* title, int priority = 0, std::optional<QUuid> project = std::nullopt)
    {
        js->addTask(ru(title), project, std::nullopt, std::nullopt, priority);
        for (const TodoTask& t : js->tasks())
            if (t.title == ru(title)) return t;
        ADD_FAILURE() << title;
        return {};
    }
    TodoTask stored(const QUuid& id)
    {
        if (const std::optional<TodoTask> t = js->task(id)) return *t;
        ADD_FAILURE() << "no task";
        return {};
    }
    QStringList openTitles()
    {
        QStringList out;
        for (const TodoTask& t : js->openTasks())
            out << t.title;
        return out;
    }
    Moment today() { return Cal::startOfDay(js.clock.now()); }
};

QStringList cardTitles(TaskColumnView* column)
{
    QStringList out;
    for (TaskCard* c : column->cards())
        out << c->task().title;
    return out;
}

// ---- The board: drops move tasks between columns.

TEST_F(TasksFixture, KanbanDropsMoveATaskThroughItsColumnsAndBack)
{
    const TodoTask a = add("Макет");
    add("Код");
    TaskBoardView board(*js, TaskLayout::kanban);
    TaskColumnView* todo = board.columnView(QStringLiteral("todo"));
    TaskColumnView* doing = board.columnView(QStringLiteral("doing"));
    TaskColumnView* done = board.columnView(QStringLiteral("done"));
    ASSERT_TRUE(todo && doing && done);
    EXPECT_EQ(cardTitles(todo), (QStringList{ru("Макет"), ru("Код")}));
    EXPECT_EQ(todo->countText(), QStringLiteral("2"));

    EXPECT_TRUE(dropTask(doing, a.id));
    EXPECT_TRUE(stored(a.id).inProgress);
    EXPECT_EQ(cardTitles(doing), QStringList{ru("Макет")});
    EXPECT_EQ(cardTitles(todo), QStringList{ru("Код")});
    EXPECT_EQ(doing->countText(), QStringLiteral("1"));

    EXPECT_TRUE(dropTask(done, a.id));
    EXPECT_TRUE(stored(a.id).done);
    EXPECT_FALSE(stored(a.id).inProgress);
    EXPECT_EQ(cardTitles(done), QStringList{ru("Макет")});
    EXPECT_TRUE(js->undoOffer());

    EXPECT_TRUE(dropTask(todo, a.id));
    EXPECT_FALSE(stored(a.id).done);
    EXPECT_EQ(cardTitles(todo), (QStringList{ru("Макет"), ru("Код")}));
    EXPECT_TRUE(cardTitles(done).isEmpty());
}

TEST_F(TasksFixture, PriorityAndProjectDropsChangeTheTask)
{
    const Project client = js.project("Клиент");
    const Project spare = js.project("Запас");
    const TodoTask a = add("Отчёт");
    {
        TaskBoardView board(*js, TaskLayout::priority);
        EXPECT_TRUE(dropTask(board.columnView(QStringLiteral("p3")), a.id));
        EXPECT_EQ(stored(a.id).priority, 3);
        EXPECT_EQ(cardTitles(board.columnView(QStringLiteral("p3"))), QStringList{ru("Отчёт")});
        EXPECT_TRUE(cardTitles(board.columnView(QStringLiteral("p0"))).isEmpty());
    }
    TaskBoardView board(*js, TaskLayout::project);
    // Both projects are empty: they step aside into the list of empty columns.
    QStringList shown;
    for (TaskColumnView* c : board.columnViews())
        shown << c->column().id;
    EXPECT_EQ(shown, QStringList{QStringLiteral("none")});
    QList<EmptyColumnRow*> empty = board.emptyRows();
    ASSERT_EQ(empty.size(), 2);
    EXPECT_EQ(empty[0]->column().title, ru("Клиент"));
    bool entered = false;
    EXPECT_TRUE(dropTask(empty[0], a.id, &entered));
    EXPECT_TRUE(entered);
    EXPECT_EQ(stored(a.id).projectID, client.id);
    shown.clear();
    for (TaskColumnView* c : board.columnViews())
        shown << c->column().id;
    // The project's column is back in the row; "Без проекта" is empty now and steps aside.
    EXPECT_EQ(shown, QStringList{tav::Uuid::text(client.id)});
    empty = board.emptyRows();
    ASSERT_EQ(empty.size(), 2);
    EXPECT_EQ(empty[0]->column().title, ru("Запас"));
    EXPECT_EQ(empty[1]->column().id, QStringLiteral("none"));
    EXPECT_TRUE(dropTask(empty[1], a.id));
    EXPECT_FALSE(stored(a.id).projectID);
    (void)spare;
}

TEST_F(TasksFixture, DueDropsSetTheDayAndTheOverdueColumnRefuses)
{
    const TodoTask a = add("Счёт");
    js->setDue(Cal::addDays(today(), -1), std::nullopt, a.id);
    TaskBoardView board(*js, TaskLayout::due);
    TaskColumnView* late = board.columnView(QStringLiteral("late"));
    ASSERT_TRUE(late);
    EXPECT_EQ(cardTitles(late), QStringList{ru("Счёт")});
    bool entered = true;
    EXPECT_FALSE(dropTask(late, a.id, &entered));
    EXPECT_FALSE(entered);
    EXPECT_FALSE(late->isTargeted());
    EXPECT_FALSE(late->ghostButton()->isVisibleTo(late));

    EXPECT_TRUE(dropTask(board.columnView(QStringLiteral("tomorrow")), a.id));
    EXPECT_EQ(stored(a.id).due, Cal::addDays(today(), 1));
    EXPECT_FALSE(stored(a.id).dueMinutes);
    EXPECT_EQ(cardTitles(board.columnView(QStringLiteral("tomorrow"))), QStringList{ru("Счёт")});

    EXPECT_TRUE(dropTask(board.columnView(QStringLiteral("later")), a.id));
    EXPECT_EQ(stored(a.id).due, Cal::addDays(today(), 7));
    EXPECT_TRUE(dropTask(board.columnView(QStringLiteral("none")), a.id));
    EXPECT_FALSE(stored(a.id).due);
}

// A card let go over its own column (an abandoned drag) keeps its due day and time.
TEST_F(TasksFixture, DroppingOnItsOwnDueColumnChangesNothing)
{
    const TodoTask soon = add("Сегодня в шесть");
    js->setDue(today(), 18 * 60, soon.id);
    const TodoTask far = add("Через месяц");
    js->setDue(Cal::addDays(today(), 30), 9 * 60, far.id);
    TaskBoardView board(*js, TaskLayout::due);
    const TodoTask soonBefore = stored(soon.id), farBefore = stored(far.id);
    EXPECT_TRUE(dropTask(board.columnView(QStringLiteral("today")), soon.id));
    EXPECT_TRUE(dropTask(board.columnView(QStringLiteral("later")), far.id));
    EXPECT_EQ(stored(soon.id), soonBefore);
    EXPECT_EQ(stored(far.id), farBefore);
}

TEST_F(TasksFixture, ADropReadsEveryLineAsATaskIdAndRefusesOtherText)
{
    const TodoTask a = add("Один"), b = add("Два");
    TaskBoardView board(*js, TaskLayout::priority);
    TaskColumnView* high = board.columnView(QStringLiteral("p3"));
    QMimeData other;
    other.setText(QStringLiteral("просто текст"));
    EXPECT_FALSE(dropOn(high, &other));
    QMimeData both;
    both.setText(tav::Uuid::text(a.id) + QStringLiteral("\nчепуха\n") +
                 tav::Uuid::text(b.id).toLower());
    EXPECT_TRUE(dropOn(high, &both));
    EXPECT_EQ(stored(a.id).priority, 3);
    EXPECT_EQ(stored(b.id).priority, 3);
    // A drag carries the id in its upper-case form.
    std::unique_ptr<QMimeData> data(TaskViews::dragData(a.id));
    EXPECT_EQ(data->text(), a.id.toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(TasksFixture, TheAddRowAddsOnReturnDiscardsOnEscapeAndCommitsOnLeaving)
{
    TaskBoardView board(*js, TaskLayout::kanban);
    board.resize(900, 500);
    board.show();
    TaskColumnView* doing = board.columnView(QStringLiteral("doing"));
    EXPECT_FALSE(board.columnView(QStringLiteral("done"))->ghostButton()->isVisibleTo(&board));
    doing->ghostButton()->click();
    EXPECT_TRUE(doing->isAdding());
    QApplication::processEvents();
    QLineEdit* field = doing->addField();
    EXPECT_TRUE(field->isVisibleTo(&board));
    field->setText(QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(js->tasks().isEmpty());
    EXPECT_EQ(field->text(), QStringLiteral("   "));
    field->setText(ru("Вёрстка"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(js->tasks().size(), 1);
    EXPECT_TRUE(js->tasks()[0].inProgress);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(doing->isAdding());
    field->setText(ru("Лишнее"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(doing->isAdding());
    EXPECT_EQ(js->tasks().size(), 1);
    doing->beginAdding();
    field->setText(ru("Тесты"));
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(field, &out);
    EXPECT_FALSE(doing->isAdding());
    EXPECT_EQ(js->tasks().size(), 2);
}

// ---- The card.

TEST_F(TasksFixture, CardCompletesAQuarterSecondAfterItsClick)
{
    const TodoTask a = add("Письмо");
    TaskBoardView board(*js, TaskLayout::kanban);
    TaskCard* card = board.card(a.id);
    ASSERT_TRUE(card);
    card->setHovered(true);
    EXPECT_EQ(card->hoverIcons(), (QStringList{QStringLiteral("play"), QStringLiteral("check")}));
    card->completeButton()->click();
    EXPECT_TRUE(card->looksDone());
    EXPECT_EQ(card->hoverIcons(), QStringList{QStringLiteral("undo")});
    EXPECT_FALSE(stored(a.id).done);
    js.scheduler.advance(0.2);
    EXPECT_FALSE(stored(a.id).done);
    js.scheduler.advance(0.1);
    EXPECT_TRUE(stored(a.id).done);
    EXPECT_EQ(cardTitles(board.columnView(QStringLiteral("done"))), QStringList{ru("Письмо")});
}

// "Вернуть" during the wait cancels the completion; a second click changes nothing; a task
// completed elsewhere during the wait stays completed.
TEST_F(TasksFixture, CardCompletionNeverReopensAndVernutCancelsIt)
{
    const TodoTask a = add("Первая"), b = add("Вторая"), c = add("Третья");
    TaskBoardView board(*js, TaskLayout::kanban);
    board.card(a.id)->complete();
    board.card(a.id)->reopenButton()->click();
    EXPECT_FALSE(board.card(a.id)->isChecking());
    js.scheduler.advance(1);
    EXPECT_FALSE(stored(a.id).done);

    board.card(b.id)->complete();
    board.card(b.id)->complete();
    js.scheduler.advance(1);
    EXPECT_TRUE(stored(b.id).done);

    board.card(c.id)->complete();
    js->toggleTask(c.id);
    js.scheduler.advance(1);
    EXPECT_TRUE(stored(c.id).done);

    // A done card's "Вернуть" reopens it.
    board.card(b.id)->reopenButton()->click();
    EXPECT_FALSE(stored(b.id).done);
}

TEST_F(TasksFixture, CardChipsLeaveOutWhatTheColumnSays)
{
    const Project client = js.project("Клиент");
    const TodoTask a = add("Созвон", 3, client.id);
    js->setDue(today(), 20 * 60, a.id);
    struct Case {
        TaskLayout layout;
        QStringList chips;
        bool due;
    };
    const QList<Case> cases = {
        {TaskLayout::kanban, {ru("Клиент"), ru("Высокий")}, true},
        {TaskLayout::priority, {ru("Клиент")}, true},
        {TaskLayout::project, {ru("Высокий")}, true},
        {TaskLayout::due, {ru("Клиент"), ru("Высокий")}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(TaskLayouts::rawValue(k.layout).toStdString());
        TaskBoardView board(*js, k.layout);
        TaskCard* card = board.card(a.id);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->chipTexts(), k.chips);
        EXPECT_EQ(card->dueText(), k.due ? ru("Сегодня 20:00") : QString());
    }
    // A running entry of the same title and project, started anywhere, makes the card running.
    js->start(ru("Созвон"), client.id, Given<double>::none());
    TaskBoardView board(*js, TaskLayout::kanban);
    TaskCard* card = board.card(a.id);
    EXPECT_TRUE(card->isRunning());
    EXPECT_EQ(card->chipTexts().value(0), ru("Идёт"));
    card->setHovered(true);
    EXPECT_EQ(card->startButton()->iconName(), QStringLiteral("square"));
    card->startButton()->click();
    EXPECT_FALSE(js->running());
    EXPECT_FALSE(board.card(a.id)->isRunning());
}

TEST_F(TasksFixture, CardStartsATimerAndRenamesAndOffersItsMenu)
{
    TodoTask a = add("Ревью");
    // A title with spaces at its ends (as an older file may hold) starts trimmed.
    a.title = ru("  Ревью  ");
    js->updateTask(a);
    TaskBoardView board(*js, TaskLayout::kanban);
    board.card(a.id)->start();
    ASSERT_TRUE(js->running());
    EXPECT_EQ(js->running()->title, ru("Ревью"));

    TaskCard* card = board.card(a.id);
    QStringList titles;
    for (const TaskMenuItem& i : card->menuItems())
        titles << (i.separator ? QStringLiteral("-") : i.title);
    EXPECT_EQ(titles, (QStringList{ru("Начать"), ru("Переименовать…"), ru("Приоритет"),
                                   ru("Проект"), QStringLiteral("-"), ru("Удалить")}));
    card->beginRename();
    ASSERT_TRUE(card->renameDialog());
    card->renameDialog()->field()->setText(QStringLiteral("   "));
    card->renameDialog()->save();
    EXPECT_EQ(stored(a.id).title, ru("  Ревью  "));
    card->beginRename();
    card->renameDialog()->field()->setText(ru("  Код ревью \n"));
    card->renameDialog()->save();
    EXPECT_EQ(stored(a.id).title, ru("Код ревью"));
}

// A card or a row destroyed while its rename dialog is open (its view closed or rebuilt) takes
// the dialog with it, and nothing runs on the half-destroyed item (the sanitized run sees such a
// call).
TEST_F(TasksFixture, AnItemDestroyedWhileItsRenameIsOpenTakesTheDialogAlong)
{
    const TodoTask a = add("Ревью");
    for (const bool board : {true, false}) {
        SCOPED_TRACE(board ? "card" : "row");
        std::unique_ptr<QWidget> view;
        TaskItem* item = nullptr;
        if (board) {
            auto* b = new TaskBoardView(*js, TaskLayout::kanban);
            view.reset(b);
            item = b->card(a.id);
        } else {
            auto* p = new TasksPage(*js, js.defaults);
            view.reset(p);
            item = p->row(a.id);
        }
        ASSERT_TRUE(item);
        item->beginRename();
        const QPointer<QDialog> dialog(item->renameDialog());
        ASSERT_TRUE(dialog);
        view.reset();
        EXPECT_FALSE(dialog);
    }
    EXPECT_EQ(stored(a.id).title, ru("Ревью"));
}

// ---- The list row.

TEST_F(TasksFixture, RowCompletesAfterItsDelayAndReopensAtOnce)
{
    const TodoTask a = add("Почта");
    TasksPage page(*js, js.defaults);
    TaskListRow* row = page.row(a.id);
    ASSERT_TRUE(row);
    row->check()->click();
    EXPECT_TRUE(row->check()->isDone());
    EXPECT_FALSE(row->titleText().isEmpty());
    EXPECT_FALSE(stored(a.id).done);
    js.scheduler.advance(0.4);
    EXPECT_FALSE(stored(a.id).done);
    js.scheduler.advance(0.1);
    EXPECT_TRUE(stored(a.id).done);
    page.toggleDone();
    TaskListRow* doneRow = page.row(a.id);
    ASSERT_TRUE(doneRow);
    EXPECT_TRUE(doneRow->task().done);
    doneRow->check()->click();
    EXPECT_FALSE(stored(a.id).done);
}

// Two clicks (a double click) on the check complete the task once and never reopen it; a task
// completed elsewhere during the wait stays completed.
TEST_F(TasksFixture, RowDoubleClickCompletesOnce)
{
    const TodoTask a = add("Первая"), b = add("Вторая");
    TasksPage page(*js, js.defaults);
    page.row(a.id)->check()->click();
    page.row(a.id)->check()->click();
    js.scheduler.advance(1);
    EXPECT_TRUE(stored(a.id).done);

    page.row(b.id)->check()->click();
    js->toggleTask(b.id);
    js.scheduler.advance(1);
    EXPECT_TRUE(stored(b.id).done);
}

TEST_F(TasksFixture, RowShowsItsButtonsByHoverAndState)
{
    const TodoTask a = add("Без срока");
    TasksPage page(*js, js.defaults);
    TaskListRow* row = page.row(a.id);
    EXPECT_FALSE(row->projectButton()->isVisibleTo(row));
    EXPECT_FALSE(row->dueButton()->isVisibleTo(row));
    EXPECT_TRUE(row->emojiButton()->isFaded());
    EXPECT_TRUE(row->startButton()->isFaded());
    row->setHovered(true);
    EXPECT_TRUE(row->projectButton()->isVisibleTo(row));
    EXPECT_EQ(row->projectButton()->text(), ru("Проект"));
    EXPECT_TRUE(row->dueButton()->isVisibleTo(row));
    EXPECT_FALSE(row->startButton()->isFaded());
    Settings::set(js.defaults, Settings::extra[Extra::dueDates], false);
    row->setHovered(false);
    row->setHovered(true);
    EXPECT_FALSE(row->dueButton()->isVisibleTo(row));
    QStringList titles;
    for (const TaskMenuItem& i : row->menuItems())
        titles << (i.separator ? QStringLiteral("-") : i.title);
    EXPECT_EQ(titles,
              (QStringList{ru("Начать"), ru("Переименовать…"), ru("Приоритет"), ru("Эмодзи…"),
                           ru("Проект"), QStringLiteral("-"), ru("Удалить")}));
}

// ---- The page.

TEST_F(TasksFixture, DraggingARowReordersTheOpenTasks)
{
    for (const char* t : {"А", "Б", "В", "Г"})
        add(t);
    TasksPage page(*js, js.defaults);
    page.resize(700, 500);
    page.show();
    QApplication::processEvents();
    TaskListArea* list = page.list();
    ASSERT_TRUE(list);
    const QList<TaskListRow*> rows = page.openRows();
    ASSERT_EQ(rows.size(), 4);
    // "А" let go below "В": it goes before "Г" (position 3 of the list as shown).
    std::unique_ptr<QMimeData> data(TaskListArea::rowData(0, rows[0]->task().id));
    const QPoint below(20, rows[2]->geometry().bottom() - 2);
    EXPECT_EQ(list->destination(below.y()), 3);
    EXPECT_TRUE(dropOn(list, data.get(), below));
    EXPECT_EQ(openTitles(), (QStringList{ru("Б"), ru("В"), ru("А"), ru("Г")}));
    EXPECT_EQ(page.openRows()[2]->task().title, ru("А"));
    // "Г" let go above everything goes first.
    data.reset(TaskListArea::rowData(3, page.openRows()[3]->task().id));
    EXPECT_TRUE(dropOn(list, data.get(), QPoint(20, page.openRows()[0]->geometry().top() + 1)));
    EXPECT_EQ(openTitles(), (QStringList{ru("Г"), ru("Б"), ru("В"), ru("А")}));
    // A task id alone (a card's drag) is no row of this list.
    data.reset(TaskViews::dragData(page.openRows()[0]->task().id));
    EXPECT_FALSE(dropOn(list, data.get(), below));
}

TEST_F(TasksFixture, TheLayoutSwitchFollowsTheDueDatesExtra)
{
    Settings::set(js.defaults, Settings::extra[Extra::dueDates], false);
    Settings::set(js.defaults, Settings::tasksLayout, QStringLiteral("due"));
    TasksPage page(*js, js.defaults);
    EXPECT_EQ(page.current(), TaskLayout::list);
    EXPECT_TRUE(page.list());
    EXPECT_EQ(page.layoutControl()->items().size(), 4);
    EXPECT_EQ(page.layoutControl()->selection(), QVariant(int(TaskLayout::list)));
    Settings::set(js.defaults, Settings::extra[Extra::dueDates], true);
    EXPECT_EQ(page.layoutControl()->items().size(), 5);
    ASSERT_TRUE(page.board());
    EXPECT_EQ(page.board()->layout(), TaskLayout::due);
    page.layoutControl()->click(1);
    EXPECT_EQ(Settings::get(js.defaults, Settings::tasksLayout), QStringLiteral("kanban"));
    ASSERT_TRUE(page.board());
    EXPECT_EQ(page.board()->layout(), TaskLayout::kanban);
    EXPECT_EQ(page.layoutControl()->items()[1].help, ru("Канбан"));
    // Switching due dates off and on again shows and hides the cards' due captions.
    const TodoTask a = add("Срочная");
    js->setDue(today(), 20 * 60, a.id);
    ASSERT_TRUE(page.board()->card(a.id));
    EXPECT_EQ(page.board()->card(a.id)->dueText(), ru("Сегодня 20:00"));
    Settings::set(js.defaults, Settings::extra[Extra::dueDates], false);
    EXPECT_EQ(page.board()->card(a.id)->dueText(), QString());
    Settings::set(js.defaults, Settings::tasksLayout, QStringLiteral("кривое"));
    EXPECT_TRUE(page.list());
}

TEST_F(TasksFixture, NewTaskRowAddsAndKeepsTheChosenProject)
{
    const Project client = js.project("Клиент");
    TasksPage page(*js, js.defaults);
    EXPECT_EQ(page.subtitle(), QString());
    EXPECT_FALSE(page.newTaskControlsShown());
    page.chooseNewProject(client.id);
    page.chooseNewPriority(2);
    page.chooseNewEmoji(QStringLiteral("🔥"));
    page.chooseNewDue(Cal::addDays(today(), 1), 600);
    EXPECT_TRUE(page.newTaskControlsShown());
    EXPECT_EQ(page.newProjectButton()->text(), ru("Клиент"));
    page.newTaskField()->setText(ru("Смета"));
    QTest::keyClick(page.newTaskField(), Qt::Key_Return);
    ASSERT_EQ(js->tasks().size(), 1);
    const TodoTask t = js->tasks()[0];
    EXPECT_EQ(t.title, ru("Смета"));
    EXPECT_EQ(t.projectID, client.id);
    EXPECT_EQ(t.priority, 2);
    EXPECT_EQ(t.emoji, QStringLiteral("🔥"));
    EXPECT_EQ(t.due, Cal::addDays(today(), 1));
    EXPECT_EQ(t.dueMinutes, 600);
    EXPECT_EQ(page.draft().priority, 0);
    EXPECT_FALSE(page.draft().emoji);
    EXPECT_FALSE(page.draft().due);
    EXPECT_EQ(page.newProjectID(), client.id);
    EXPECT_TRUE(page.newTaskField()->text().isEmpty());
    EXPECT_EQ(page.subtitle(), ru("Открытых: 1"));
    // A blank Return adds nothing and keeps what was chosen.
    page.chooseNewPriority(3);
    page.newTaskField()->setText(QStringLiteral("  "));
    QTest::keyClick(page.newTaskField(), Qt::Key_Return);
    EXPECT_EQ(js->tasks().size(), 1);
    EXPECT_EQ(page.draft().priority, 3);
    // "Без проекта" chosen: no project, label "Проект".
    page.chooseNewProject(std::nullopt);
    EXPECT_FALSE(page.newProjectID());
    EXPECT_EQ(page.newProjectButton()->text(), ru("Проект"));
}

// The list paints its rows: a row is a widget only while the user works on it (under the
// pointer, or while its completion waits), and a hovered row, taller with its project line,
// moves the rows below it.
TEST_F(TasksFixture, ARowIsAWidgetOnlyWhileTheUserWorksOnIt)
{
    for (int i = 0; i < 40; ++i)
        js->addTask(QStringLiteral("Задача %1").arg(i), std::nullopt, std::nullopt, std::nullopt,
                    0);
    TasksPage page(*js, js.defaults);
    page.resize(700, 500);
    page.show();
    QApplication::processEvents();
    TaskListArea* list = page.list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->madeRows(), 0);
    const auto moveTo = [list](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, list->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        QApplication::processEvents();
    };
    const int fourthTop = list->rowRect(3).top();
    moveTo(list->rowRect(2).center());
    EXPECT_EQ(list->madeRows(), 1);
    const TodoTask third = list->model().task(2);
    TaskListRow* row = page.row(third.id);
    EXPECT_TRUE(row->isHovered());
    EXPECT_EQ(row->geometry(), list->rowRect(2));
    EXPECT_GT(list->rowRect(3).top(), fourthTop);

    // Its completion waits: it stays a widget while the pointer works on another row.
    row->check()->click();
    moveTo(list->rowRect(10).center());
    EXPECT_EQ(list->madeRows(), 2);
    EXPECT_TRUE(row->check()->isDone());
    js.scheduler.advance(1);
    QApplication::processEvents();
    EXPECT_TRUE(stored(third.id).done);
    EXPECT_EQ(list->madeRows(), 1);

    // Off the rows, nothing is worked on: every row is painted again, in its place.
    moveTo(QPoint(2, 2));
    EXPECT_EQ(list->madeRows(), 0);
    EXPECT_EQ(list->rowRect(3).top(), fourthTop);
}

TEST(TasksPageRules, NewTaskControlsShowWhileAnythingIsSetOrOpen)
{
    using Draft = TasksPage::Draft;
    struct Case {
        const char* name;
        Draft draft;
        bool hover, emoji, due, shown;
    };
    Draft typed, space, priority, emoji, dueDay, chosen, noneChosen;
    typed.title = QStringLiteral("x");
    space.title = QStringLiteral(" ");
    priority.priority = 1;
    emoji.emoji = QStringLiteral("🔥");
    dueDay.due = Moment{};
    chosen.project = std::optional<QUuid>(tav::Uuid::make());
    noneChosen.project = std::optional<QUuid>();
    const QList<Case> cases = {
        {"nothing", Draft{}, false, false, false, false},
        {"hover", Draft{}, true, false, false, true},
        {"typed", typed, false, false, false, true},
        {"a space", space, false, false, false, true},
        {"priority", priority, false, false, false, true},
        {"emoji", emoji, false, false, false, true},
        {"due", dueDay, false, false, false, true},
        {"project", chosen, false, false, false, true},
        {"no project chosen", noneChosen, false, false, false, true},
        {"emoji popover", Draft{}, false, true, false, true},
        {"due popover", Draft{}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TasksPage::showsNewTaskControls(c.draft, c.hover, c.emoji, c.due), c.shown);
    }
}

TEST_F(TasksFixture, DoneSectionTogglesAndClearsWithAnUndo)
{
    const TodoTask a = add("Готовая"), b = add("Открытая");
    js->toggleTask(a.id);
    TasksPage page(*js, js.defaults);
    EXPECT_TRUE(page.doneHeader()->isVisibleTo(&page));
    EXPECT_EQ(page.doneHeaderText(), ru("Выполненные · 1"));
    EXPECT_TRUE(page.doneRows().isEmpty());
    page.toggleDone();
    ASSERT_EQ(page.doneRows().size(), 1);
    EXPECT_FALSE(page.doneRows()[0]->startButton()->isVisibleTo(page.doneRows()[0]));
    page.clearDone();
    EXPECT_FALSE(page.doneHeader()->isVisibleTo(&page));
    EXPECT_TRUE(page.doneRows().isEmpty());
    ASSERT_TRUE(js->undoOffer());
    EXPECT_EQ(js->undoOffer()->message, ru("Выполненные задачи удалены"));
    js->undoOffer()->restore();
    EXPECT_EQ(page.doneHeaderText(), ru("Выполненные · 1"));
    EXPECT_EQ(page.openRows().size(), 1);
    (void)b;
}

TEST_F(TasksFixture, TheJournalShowsThePageForItsTasksItem)
{
    JournalNav nav;
    nav.setSelection(SidebarItem(SidebarItem::tasks));
    js.defaults.set(QStringLiteral("feature.tasks"), true);
    add("Одна");
    JournalView view(*js, js.defaults, nav);
    view.show();
    auto* page = qobject_cast<TasksPage*>(view.pane());
    ASSERT_TRUE(page);
    EXPECT_EQ(view.shownTitle(), ru("Задачи"));
    EXPECT_EQ(view.shownSubtitle(), ru("Открытых: 1"));
}

// ---- Pictures of the list and of each board, in both appearances, with a running task and
// overdue tasks, for review.

TEST_F(TasksFixture, WritesPicturesOfTheListAndTheBoards)
{
    const Project client = js.project("Клиент", QStringLiteral("🚀"));
    const Project design = js.project("Дизайн");
    Project site = js.project("Сайт");
    site.color = ProjectColor(QStringLiteral("green"));
    js->updateProject(site);
    const TodoTask call = add("Созвон с командой", 3, client.id);
    js->setDue(today(), 10 * 60, call.id);
    const TodoTask mock =
        add("Макет главной страницы с длинным названием, которое переносится", 2, design.id);
    js->setDue(Cal::addDays(today(), -2), std::nullopt, mock.id);
    const TodoTask review = add("Код ревью", 0, site.id);
    js->moveTask(review.id, true);
    js->start(ru("Код ревью"), site.id, Given<double>::none());
    const TodoTask bill = add("Счёт клиенту", 1, client.id);
    js->setDue(Cal::addDays(today(), 1), 14 * 60, bill.id);
    TodoTask plan = add("План на неделю");
    plan.emoji = QStringLiteral("📌");
    js->updateTask(plan);
    js->setDue(Cal::addDays(today(), 5), std::nullopt, plan.id);
    const TodoTask done = add("Старый отчёт", 0, design.id);
    js->toggleTask(done.id);
    js.project("Без задач");
    const TodoTask tonight = add("Выложить сборку", 0, site.id);
    js->setDue(today(), 20 * 60, tonight.id);
    // The undo bar of the completion would cover the sidebar.
    js->setUndoOffer(std::nullopt);

    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    const QList<std::pair<TaskLayout, QSize>> shots = {{TaskLayout::list, QSize(760, 520)},
                                                       {TaskLayout::kanban, QSize(900, 520)},
                                                       {TaskLayout::priority, QSize(1160, 520)},
                                                       {TaskLayout::project, QSize(1600, 520)},
                                                       {TaskLayout::due, QSize(1700, 520)}};
    for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
        for (const auto& [layout, size] : shots) {
            Settings::set(js.defaults, Settings::tasksLayout, TaskLayouts::rawValue(layout));
            JournalNav nav;
            nav.setSelection(SidebarItem(SidebarItem::tasks));
            js.defaults.set(QStringLiteral("feature.tasks"), true);
            JournalView view(*js, js.defaults, nav);
            auto* page = qobject_cast<TasksPage*>(view.pane());
            ASSERT_TRUE(page);
            if (layout == TaskLayout::list) {
                page->toggleDone();
                page->setNewRowHover(true);
                page->row(call.id)->setHovered(true);
            } else {
                page->board()->card(call.id)->setHovered(true);
            }
            view.resize(size);
            view.show();
            QApplication::processEvents();
            const QString name = QStringLiteral("/tasks-") + TaskLayouts::rawValue(layout) +
                                 (scheme == Scheme::Dark ? QStringLiteral("-dark.png")
                                                         : QStringLiteral("-light.png"));
            EXPECT_TRUE(view.grab().save(dir + name));
        }
    }
    QApplication::setPalette(Theme::lightPalette());
}

} // namespace

// ---- The painted board: a column of thousands paints its cards and makes a card a widget only
// where the user works on it.

namespace {

// `open` open tasks titled "Задача N", every third with a project, and `done` done ones.
void fillTasks(Store& store, int open, int done, const std::optional<QUuid>& project)
{
    QList<TodoTask> tasks;
    for (int i = 0; i < open + done; ++i) {
        TodoTask t;
        t.id = tav::Uuid::make();
        t.title = QStringLiteral("Задача %1").arg(i);
        t.done = i >= open;
        t.priority = i % 4;
        if (i % 3 == 0) t.projectID = project;
        tasks << t;
    }
    store.setTasks(tasks);
}

void moveMouse(QWidget* w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QApplication::processEvents();
}

// The pixels a widget draws over a region of itself, its children included, on white.
QImage drawn(QWidget* w, const QRect& part)
{
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    w->render(&image, QPoint(), QRegion(part), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST_F(TasksFixture, AColumnOfThousandsPaintsItsCardsAndMakesOnlyTheOneWorkedOn)
{
    const Project client = js.project("Клиент");
    fillTasks(*js, 2000, 30, client.id);
    TaskBoardView board(*js, TaskLayout::kanban);
    board.resize(900, 500);
    board.show();
    QApplication::processEvents();
    TaskColumnView* todo = board.columnView(QStringLiteral("todo"));
    ASSERT_TRUE(todo);
    EXPECT_EQ(todo->countText(), QStringLiteral("2000"));
    TaskColumnCards* cards = todo->cardList();
    EXPECT_EQ(cards->model().count(), 2000);
    EXPECT_EQ(board.findChildren<TaskCard*>().size(), 0);
    // Every card has its place, and the column is as tall as all of them.
    EXPECT_EQ(cards->height(), cards->model().contentHeight());
    EXPECT_GT(cards->height(), 2000 * 40);

    // The pointer over the third card makes it, and it alone, a widget in its place.
    moveMouse(cards, cards->cardRect(2).center());
    ASSERT_EQ(cards->madeCards(), 1);
    TaskCard* third = board.findChild<TaskCard*>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->task().id, cards->model().task(2).id);
    EXPECT_TRUE(third->isHovered());
    EXPECT_EQ(third->geometry(), cards->cardRect(2));
    // Over the gap below the last card and then off the cards, nothing is worked on.
    moveMouse(cards, QPoint(10, cards->cardRect(10).top() - 3));
    EXPECT_EQ(cards->madeCards(), 0);
    moveMouse(cards, cards->cardRect(1999).center());
    EXPECT_EQ(cards->madeCards(), 1);
    // The pointer leaves the card, then the column.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(board.findChild<TaskCard*>(), &leave);
    QApplication::sendEvent(cards, &leave);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cards->madeCards(), 0);
    EXPECT_EQ(board.findChildren<TaskCard*>().size(), 0);

    // The add row follows the last card; the count follows the column.
    const QRect ghost(todo->ghostButton()->mapTo(todo, QPoint(0, 0)), todo->ghostButton()->size());
    const QRect list(cards->mapTo(todo, QPoint(0, 0)), cards->size());
    EXPECT_EQ(ghost.top(), list.bottom() + 1 + 8);
    js->deleteTask(cards->model().task(0).id);
    EXPECT_EQ(todo->countText(), QStringLiteral("1999"));
    EXPECT_EQ(cards->model().count(), 1999);
}

// A board shown in the journal is laid out by the time the window has shown: its columns
// measured at their width, a card made before (hovered) in its place, the add row under it.
TEST_F(TasksFixture, ABoardIsLaidOutAsTheJournalShowsIt)
{
    for (const char* t : {"Один", "Два", "Три"})
        add(t);
    Settings::set(js.defaults, Settings::tasksLayout, QStringLiteral("kanban"));
    JournalNav nav;
    nav.setSelection(SidebarItem(SidebarItem::tasks));
    js.defaults.set(QStringLiteral("feature.tasks"), true);
    JournalView view(*js, js.defaults, nav);
    auto* page = qobject_cast<TasksPage*>(view.pane());
    ASSERT_TRUE(page && page->board());
    TaskColumnView* todo = page->board()->columnView(QStringLiteral("todo"));
    ASSERT_TRUE(todo);
    TaskColumnCards* cards = todo->cardList();
    TaskCard* card = page->board()->card(cards->model().task(1).id);
    card->setHovered(true);
    view.resize(900, 520);
    view.show();
    QApplication::processEvents();
    EXPECT_GT(cards->cardRect(1).top(), 0);
    EXPECT_EQ(card->geometry(), cards->cardRect(1));
    EXPECT_EQ(cards->height(), cards->model().contentHeight());
    const QRect ghost(todo->ghostButton()->mapTo(todo, QPoint(0, 0)), todo->ghostButton()->size());
    const QRect list(cards->mapTo(todo, QPoint(0, 0)), cards->size());
    EXPECT_EQ(ghost.top(), list.bottom() + 1 + 8);
}

// A card of a painted column is dragged as its task's id: the card under the pointer is the
// model's, and dropped on another column it moves there and leaves no widget behind.
TEST_F(TasksFixture, ADragOfAPaintedCardMovesItsTaskBetweenColumns)
{
    fillTasks(*js, 300, 0, std::nullopt);
    TaskBoardView board(*js, TaskLayout::priority);
    board.resize(1200, 600);
    board.show();
    QApplication::processEvents();
    TaskColumnView* high = board.columnView(QStringLiteral("p3"));
    TaskColumnView* none = board.columnView(QStringLiteral("p0"));
    ASSERT_TRUE(high && none);
    TaskColumnCards* cards = high->cardList();
    moveMouse(cards, cards->cardRect(4).center());
    TaskCard* card = board.findChild<TaskCard*>();
    ASSERT_TRUE(card);
    const TodoTask task = cards->model().task(4);
    EXPECT_EQ(card->task().id, task.id);
    EXPECT_EQ(card->task().priority, 3);
    std::unique_ptr<QMimeData> data(TaskViews::dragData(card->task().id));
    EXPECT_TRUE(dropOn(none, data.get(), QPoint(20, none->height() - 20)));
    EXPECT_EQ(stored(task.id).priority, 0);
    QApplication::processEvents();
    EXPECT_EQ(cards->model().card(task.id), -1);
    EXPECT_GE(none->cardList()->model().card(task.id), 0);
    EXPECT_EQ(high->countText(), QString::number(cards->model().count()));
    EXPECT_EQ(none->countText(), QString::number(none->cardList()->model().count()));
    EXPECT_EQ(cards->madeCards(), 0);
    EXPECT_EQ(none->cardList()->madeCards(), 0);
}

// A card and a row draw the same painted as they do as widgets, in each state a painted one
// shows: open, done, with chips, with a due day, with an emoji, long enough to wrap.
TEST_F(TasksFixture, PaintedCardsAndRowsLookAsTheirWidgetsDo)
{
    const Project client = js.project("Клиент", QStringLiteral("🚀"));
    const TodoTask plain = add("Почта");
    const TodoTask chips = add("Созвон", 3, client.id);
    js->setDue(today(), 20 * 60, chips.id);
    TodoTask marked = add("План на неделю с длинным названием, которое переносится на строки");
    marked.emoji = QStringLiteral("📌");
    js->updateTask(marked);
    const TodoTask done = add("Старый отчёт", 2, client.id);
    js->toggleTask(done.id);
    js->setUndoOffer(std::nullopt);

    TaskBoardView board(*js, TaskLayout::kanban);
    board.resize(900, 600);
    board.show();
    QApplication::processEvents();
    for (const TodoTask& t : {plain, chips, marked, done}) {
        SCOPED_TRACE(t.title.toStdString());
        TaskColumnCards* cards = nullptr;
        for (TaskColumnView* c : board.columnViews())
            if (c->cardList()->model().card(t.id) >= 0) cards = c->cardList();
        ASSERT_TRUE(cards);
        const QRect place = cards->cardRect(cards->model().card(t.id));
        ASSERT_EQ(cards->madeCards(), 0);
        const QImage painted = drawn(cards, place);
        TaskCard* card = cards->card(t.id);
        QApplication::processEvents();
        EXPECT_EQ(card->geometry(), place);
        EXPECT_EQ(drawn(cards, place), painted);
        moveMouse(cards, QPoint(-5, -5));
    }

    TasksPage page(*js, js.defaults);
    page.resize(700, 500);
    page.show();
    page.toggleDone();
    QApplication::processEvents();
    TaskListArea* list = page.list();
    for (const TodoTask& t : {plain, chips, marked, done}) {
        SCOPED_TRACE(t.title.toStdString());
        const QRect place = list->rowRect(list->model().row(t.id));
        ASSERT_EQ(list->madeRows(), 0);
        const QImage painted = drawn(list, place);
        TaskListRow* row = page.row(t.id);
        QApplication::processEvents();
        EXPECT_FALSE(row->isHovered());
        EXPECT_EQ(row->geometry(), place);
        EXPECT_EQ(drawn(list, place), painted);
        moveMouse(list, QPoint(2, 2));
    }
}

// A card's body is drawn once for each size and look and copied after that: every look a card can
// take (hover, a running timer, the dark scheme) draws its own body, whatever was drawn before it.
// The card's left edge, below its top corner and above its bottom one, shows only the body.
TEST(TaskCardBody, EachLookDrawsItsOwnBodyAtEverySize)
{
    QWidget light, dark;
    light.setPalette(Theme::lightPalette());
    dark.setPalette(Theme::darkPalette());
    TaskCardLook plain;
    plain.title = QStringLiteral("Почта");
    // The left strip of a card of `height` drawn at (10, 10) on grey.
    const auto edge = [](const TaskCardLook& look, const QWidget& scheme, int height) {
        QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(128, 128, 128));
        QPainter p(&image);
        TaskCardPaint::paint(p, look, QRect(10, 10, 200, height), &scheme);
        p.end();
        return image.copy(8, 20, 6, 30);
    };
    TaskCardLook hover = plain;
    hover.hover = true;
    TaskCardLook running = plain;
    running.running = true;
    const QImage base = edge(plain, light, 50);
    EXPECT_EQ(edge(plain, light, 60), base);
    const struct {
        const char* name;
        const TaskCardLook& look;
        const QWidget& scheme;
    } looks[] = {{"hover", hover, light}, {"running", running, light}, {"dark", plain, dark}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const QImage at50 = edge(look.look, look.scheme, 50);
        EXPECT_NE(at50, base);
        EXPECT_EQ(edge(look.look, look.scheme, 70), at50);
    }
    EXPECT_EQ(edge(plain, light, 50), base);
}

// Chips that a narrow card cannot hold side by side are each cut to their share of the row, with a
// gap between them, rather than drawn whole over one another.
TEST(TaskCardBody, ChipsSqueezedByANarrowCardKeepTheirGap)
{
    QWidget light;
    light.setPalette(Theme::lightPalette());
    TaskCardLook look;
    look.title = QStringLiteral("Почта");
    Project client;
    client.name = QStringLiteral("Очень длинное название проекта клиента");
    look.project = client;
    look.priority = 3;
    for (const int width : {130, 160, 400}) {
        SCOPED_TRACE(width);
        const int height = TaskCardPaint::height(look, width);
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        TaskCardPaint::paint(p, look, image.rect(), &light);
        p.end();
        // Two points below the chips' top edge, where no text is drawn.
        const int y = height - 9 - 18 + 2;
        const QRgb body = image.pixel(5, y);
        QList<int> chip;
        for (int x = 10; x < width - 10; ++x)
            if (image.pixel(x, y) != body) chip << x;
        ASSERT_FALSE(chip.isEmpty());
        int gaps = 0;
        for (int i = 1; i < chip.size(); ++i)
            if (chip[i] - chip[i - 1] > 2) ++gaps;
        EXPECT_EQ(gaps, 1);
    }
}

// A chip keeps its whole text wherever the card's row holds every chip and the due caption at
// their widths, measured with the fonts that draw them; only a row too short for them cuts a chip,
// whose text then ends in "…". Every language's chip texts, on cards whose row just holds them,
// is a pixel short, and across the widths a board gives its cards.
TEST(TaskCardBody, ChipsAreCutOnlyWhereTheRowIsTooShort)
{
    const SourceTables tables;
    const QFontMetricsF chipFont(Theme::font(11, QFont::Medium));
    const QFontMetricsF dueFont(Theme::font(11));
    const QStringList projects = {QStringLiteral("Проект 1"), QStringLiteral("Клиент"),
                                  QStringLiteral("Website redesign"), QStringLiteral("网站改版"),
                                  QStringLiteral("Очень длинное название проекта клиента")};
    const Moment now(1768467600.0); // 2026-01-15 09:00 UTC
    int whole = 0, cut = 0;
    for (const QString& code : AppLanguage::codes()) {
        AppLanguage::shared().setCode(code);
        for (int shape = 0; shape < 2 * 2 * 4 * int(projects.size() + 1); ++shape) {
            TaskCardLook look;
            look.title = QStringLiteral("Почта");
            look.language = &AppLanguage::shared();
            look.now = now;
            look.running = shape % 2;
            if (shape / 2 % 2) look.due = now + 8 * 3600;
            look.priority = shape / 4 % 4;
            if (const int p = shape / 16; p < projects.size()) {
                Project project;
                project.name = projects[p];
                look.project = project;
            }
            const QStringList texts = look.chipTexts();
            if (texts.isEmpty()) continue;
            // What the row must hold: each item on the whole pixels that hold its text, a chip
            // with its padding, 5 between them.
            int least = 5 * int(texts.size() - (look.due ? 0 : 1));
            for (const QString& text : texts)
                least += int(std::ceil(chipFont.horizontalAdvance(text))) + 12;
            if (look.due) least += int(std::ceil(dueFont.horizontalAdvance(look.dueText())));
            const int narrowest = TaskColumnView::leastWidth - 16;
            const int widest = TaskColumnView::width - 16;
            const int holding = least + narrowest - TaskCardPaint::chipsRowWidth(narrowest);
            QList<int> widths = {holding - 1, holding, holding + 1};
            for (int width = narrowest; width <= widest; width += 7)
                widths << width;
            for (const int width : widths) {
                if (width < narrowest || width > widest) continue;
                const int row = TaskCardPaint::chipsRowWidth(width);
                const QList<TaskCardPaint::ChipPlace> chips = TaskCardPaint::chips(look, width);
                ASSERT_EQ(chips.size(), texts.size());
                for (int i = 0; i < chips.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << code.toStdString() << " " << width << " "
                                                    << texts[i].toStdString());
                    const bool shownWhole = chips[i].text == texts[i];
                    EXPECT_LT(chips[i].rect.right(), row);
                    if (i > 0) {
                        EXPECT_LT(chips[i - 1].rect.right(), chips[i].rect.left());
                    }
                    if (shownWhole) {
                        // Its text fits the room it is drawn in.
                        EXPECT_LE(chipFont.horizontalAdvance(texts[i]), chips[i].rect.width() - 12);
                        ++whole;
                    } else {
                        EXPECT_LT(row, least) << "cut in a row that holds it";
                        EXPECT_TRUE(chips[i].text.endsWith(QStringLiteral("…")) ||
                                    chips[i].text.isEmpty())
                            << chips[i].text.toStdString();
                        EXPECT_LE(chipFont.horizontalAdvance(chips[i].text),
                                  chips[i].rect.width() - 12);
                        ++cut;
                    }
                }
            }
        }
    }
    // Both kinds of rows were met.
    EXPECT_GT(whole, 0);
    EXPECT_GT(cut, 0);
}

// A card's title is measured without its document, as thousands are; the document draws it, and
// both agree on its height for every kind of title and room.
TEST(TaskCardTitle, IsMeasuredAsItsDocumentLaysItOut)
{
    const QStringList titles = {
        QStringLiteral("Почта"),
        QStringLiteral("Задача 4998"),
        QStringLiteral("Созвон с командой по поводу нового макета главной страницы"),
        QStringLiteral("Averyveryverylongwordwithoutanyspacesatallthatmustbreakanywhere"),
        QStringLiteral("📌 План на неделю"),
        QStringLiteral("📌 План на неделю с длинным названием, которое переносится на строки"),
        QStringLiteral("Отчёт ⚠️ и ✅ итог 👩‍💻 за месяц") +
            QStringLiteral(" с несколькими эмодзи в середине строки"),
        QStringLiteral("  пробелы по краям  "),
        QStringLiteral(
            "Очень длинное название задачи, которое не помещается в одну строку карточки "
            "и переносится на несколько строк, а потом ещё и обрезается на третьей"),
    };
    for (const int width : {60, 126, 188, 236, 400}) {
        for (const QString& title : titles) {
            SCOPED_TRACE(testing::Message() << width << " " << title.toStdString());
            EXPECT_EQ(TaskCardPaint::titleHeight(title, width),
                      TaskCardPaint::titleDocumentHeight(title, width));
        }
    }
}

// ---- Emoji in colour.

namespace {
// Pixels of strong colour: an emoji drawn in colour has many, text and plain outlines none.
int colouredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y).toHsv();
            if (c.hsvSaturation() > 120 && c.value() > 90) ++n;
        }
    return n;
}
} // namespace

TEST_F(TasksFixture, TaskEmojiDrawInColourInRowsAndCards)
{
    // These three have plain outlines in the text font as well.
    for (const char* emoji : {"⚠️", "✅", "⭐"}) {
        SCOPED_TRACE(emoji);
        for (const TodoTask& t : js->tasks())
            js->deleteTask(t.id);
        const TodoTask plain = add("Почта");
        TodoTask marked = add("Счёт");
        marked.emoji = ru(emoji);
        js->updateTask(marked);

        TasksPage page(*js, js.defaults);
        page.resize(700, 400);
        page.show();
        QApplication::processEvents();
        ASSERT_TRUE(page.row(plain.id) && page.row(marked.id));
        const int baseline = colouredPixels(page.row(plain.id)->grab().toImage());
        EXPECT_GT(colouredPixels(page.row(marked.id)->grab().toImage()), baseline + 20);

        TaskBoardView board(*js, TaskLayout::kanban);
        board.resize(900, 500);
        board.show();
        QApplication::processEvents();
        ASSERT_TRUE(board.card(plain.id) && board.card(marked.id));
        const int cardBaseline = colouredPixels(board.card(plain.id)->grab().toImage());
        EXPECT_GT(colouredPixels(board.card(marked.id)->grab().toImage()), cardBaseline + 20);
    }
}

// ---- The board's width.

TEST(TaskBoardWidth, ColumnsShareTheRoomDownToTheLeastBeforeTheBoardScrolls)
{
    const struct {
        int room, columns;
        bool emptyList;
        int width;
    } cases[] = {
        {1200, 3, false, TaskColumnView::width}, // room to spare: the full width
        {725, 3, false, 221},                    // (725 - 40 - 20) / 3
        {725, 4, false, 163},                    // (725 - 40 - 30) / 4
        {725, 2, true, 227},                     // beside the list of empty columns
        {506, 3, false, 148},                    // the journal at its least width
        {500, 4, false, TaskColumnView::leastWidth},
        {0, 0, false, TaskColumnView::width},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " " << c.columns << " " << c.emptyList);
        EXPECT_EQ(TaskBoardView::columnWidth(c.room, c.columns, c.emptyList), c.width);
    }
}

TEST_F(TasksFixture, AtTheDefaultWindowSizeTheKanbanShowsItsDoneColumnWhole)
{
    add("Почта");
    Settings::set(js.defaults, Settings::tasksLayout, QStringLiteral("kanban"));
    Shell shell;
    JournalWindowController controller(
        JournalWindowController::Deps{*js, js.defaults, shell, AppLanguage::shared(), {}});
    controller.show(SidebarItem(SidebarItem::tasks));
    controller.window()->resize(JournalWindow::contentWidth, JournalWindow::contentHeight);
    QApplication::processEvents();
    auto* page = qobject_cast<TasksPage*>(controller.view()->pane());
    ASSERT_TRUE(page && page->board());
    TaskBoardView* board = page->board();
    const QList<TaskColumnView*> columns = board->columnViews();
    ASSERT_EQ(columns.size(), 3);
    auto* scroll = board->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    const QRect done(columns.last()->mapTo(scroll->viewport(), QPoint(0, 0)),
                     columns.last()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(done.topRight()))
        << done.right() << " of " << scroll->viewport()->width();
    EXPECT_GE(columns.first()->geometry().width(), TaskColumnView::leastWidth);

    // Narrower than the least width allows: the columns keep it and the board scrolls.
    controller.window()->resize(720, JournalWindow::contentHeight);
    QApplication::processEvents();
    for (TaskColumnView* c : board->columnViews())
        EXPECT_EQ(c->geometry().width(),
                  TaskBoardView::columnWidth(scroll->viewport()->width(), 3, false));
}

// At the journal's least size every board either shows its columns whole or lets them be reached
// with a horizontal scroll bar that shows inside the window.
TEST_F(TasksFixture, AtTheLeastWindowSizeEveryBoardShowsItsColumnsOrItsScrollBar)
{
    const Project a = js.project("Клиент");
    const Project b = js.project("Дизайн");
    const Project c = js.project("Сайт");
    add("Почта", 3, a.id);
    add("Макет", 2, b.id);
    add("Вёрстка", 1, c.id);
    Shell shell;
    JournalWindowController controller(
        JournalWindowController::Deps{*js, js.defaults, shell, AppLanguage::shared(), {}});
    for (const char* layout : {"kanban", "priority", "project", "due"}) {
        SCOPED_TRACE(layout);
        Settings::set(js.defaults, Settings::tasksLayout, QString::fromLatin1(layout));
        controller.show(SidebarItem(SidebarItem::tasks));
        QWidget* window = controller.window();
        window->resize(720, 460);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(window->size(), QSize(720, 460));
        window->grab().save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("../../gallery/tasks-board-720-%1.png")
                                              .arg(QString::fromLatin1(layout))));
        auto* page = qobject_cast<TasksPage*>(controller.view()->pane());
        ASSERT_TRUE(page && page->board());
        auto* scroll = page->board()->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        const QList<TaskColumnView*> columns = page->board()->columnViews();
        ASSERT_FALSE(columns.isEmpty());
        const QRect last(columns.last()->mapTo(scroll->viewport(), QPoint(0, 0)),
                         columns.last()->size());
        const QScrollBar* bar = scroll->horizontalScrollBar();
        // What does not fit (a column, the list of empty columns) is reached by the scroll bar.
        const bool whole = scroll->viewport()->rect().contains(last.topRight());
        if (!whole || bar->maximum() > 0) {
            EXPECT_GT(bar->maximum(), 0);
            ASSERT_TRUE(bar->isVisible());
            const QRect shown(bar->mapTo(window, QPoint(0, 0)), bar->size());
            EXPECT_TRUE(window->rect().contains(shown))
                << shown.bottom() << " of " << window->height();
            EXPECT_GE(shown.height(), 6);
        }
        if (QString::fromLatin1(layout) == QStringLiteral("kanban")) {
            EXPECT_TRUE(scroll->viewport()->rect().contains(last.topRight()))
                << last.right() << " of " << scroll->viewport()->width();
        }
    }
}
