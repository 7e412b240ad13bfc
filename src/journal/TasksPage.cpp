/*
 * Runs the journal's tasks page, which shows a layout switch in the header and one content widget
 * below it. The content is either a scrolled list (open tasks, a new-task row and a done section)
 * or a board. The layout in effect is read from the defaults on every use, so picking a segment
 * only writes a setting; the defaults' change signal then rebuilds the switch and, if the layout
 * differs from m_shown, the content. Store changes refresh the list in place. The new-task row
 * edits m_draft, which survives rebuilds. Its menus and its single popover (m_popover) change the
 * draft, and every change ends in refreshNewRow.
 */
#include "journal/TasksPage.h"

#include "journal/TaskBoardView.h"
#include "journal/TaskCard.h"
#include "journal/TaskListArea.h"
#include "journal/TaskListRow.h"
#include "kit/AppIcon.h"
#include "kit/EmojiButton.h"
#include "kit/IconView.h"
#include "kit/Popover.h"
#include "kit/PriorityImage.h"
#include "kit/TavrineSegments.h"
#include "kit/TextButton.h"
#include "model/Extra.h"
#include "model/Priority.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Uuid.h"
#include "store/Store.h"
#include "tasks/DueLabel.h"
#include "tasks/DuePicker.h"
#include "tasks/NewTaskRow.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Wraps a popover's content in a new widget with a 12-pixel margin on each side. The holder is
// returned without a parent.
QWidget* padded(QWidget* content)
{
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(12, 12, 12, 12);
    box->addWidget(content);
    return holder;
}

} // namespace

// ---- TasksPage

TasksPage::TasksPage(Store& store, Defaults& defaults, QWidget* parent)
    : JournalPane(parent)
    , m_store(store)
    , m_defaults(defaults)
{
    // The page's layout holds only the content widget. m_segments is created hidden and is handed
    // out through toolbarWidgets instead.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    buildSegments();
    buildContent();
    // Changes to any other store field are ignored. The list is refreshed only while it shows. The
    // header is told to update only when tasks change, since the subtitle counts open tasks.
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (!(f & (Store::Field::tasks | Store::Field::projects | Store::Field::draftProjectID |
                   Store::Field::entries)))
            return;
        if (m_list) refreshList();
        if (f & Store::Field::tasks) emit headerChanged();
    });
    // Only the due-dates extra and the stored layout matter. The segments are always rebuilt
    // because the offered choices depend on dueOn. The content is rebuilt only when the effective
    // layout differs from the one shown.
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        if (!Settings::extra[Extra::dueDates].is(key) && !Settings::tasksLayout.is(key)) return;
        buildSegments();
        // Rows and cards show due dates only while the extra is on: a list or a board made
        // before shows them again; one made now shows them already.
        if (!buildContent()) {
            if (m_list) refreshList();
            if (m_board) m_board->refresh();
        }
        emit headerChanged();
    });
}

bool TasksPage::dueOn() const
{
    return Settings::get(m_defaults, Settings::extra[Extra::dueDates]);
}

QString TasksPage::title() const
{
    return L("Задачи");
}

QString TasksPage::subtitle() const
{
    // An empty subtitle when nothing is open. Three open tasks, for example, fill the format with
    // "3" written by the store language's locale.
    const qsizetype open = m_store.openTasks().size();
    if (open == 0) return {};
    const QLocale locale(m_store.language().locale());
    return formatL("Открытых: %lld", {locale.toString(qlonglong(open))});
}

QList<QWidget*> TasksPage::toolbarWidgets() const
{
    return {m_segments};
}

TaskLayout TasksPage::current() const
{
    // The stored raw value is turned into a layout and passed with the due-dates state through
    // TaskLayouts::effective. The segments' selection and buildContent both read this, so they
    // agree.
    return TaskLayouts::effective(
        TaskLayouts::stored(Settings::get(m_defaults, Settings::tasksLayout)), dueOn());
}

void TasksPage::chooseLayout(TaskLayout layout)
{
    // The settings change rebuilds what shows.
    Settings::set(m_defaults, Settings::tasksLayout, TaskLayouts::rawValue(layout));
}

void TasksPage::buildSegments()
{
    QList<TavrineSegments::Item> items;
    // Each offered layout becomes a segment whose value is the enum's int; the picked handler
    // casts it back the same way.
    for (TaskLayout layout : TaskLayouts::choices(dueOn()))
        items.append({int(layout), std::nullopt, TaskLayouts::icon(layout),
                      L(TaskLayouts::tooltipKey(layout))});
    if (m_segments) {
        // The old control lives in the header; it goes once the header has the new one.
        m_segments->hide();
        m_segments->deleteLater();
    }
    m_segments = new TavrineSegments(items, TavrineSegments::Size::compact, this);
    m_segments->hide();
    // The selection comes from the effective layout, so it matches what buildContent shows.
    m_segments->setSelection(int(current()));
    connect(m_segments, &TavrineSegments::picked, this,
            [this](const QVariant& v) { chooseLayout(TaskLayout(v.toInt())); });
}

bool TasksPage::buildContent()
{
    const TaskLayout layout = current();
    // Nothing to do when this layout already shows. The defaults handler uses the false return to
    // refresh the existing view instead.
    if (m_content && m_shown == layout) return false;
    // The old content is taken out of the layout and deleted later. The board, list and new-row
    // pointers are cleared so that getters and refreshes see no list while the new content is
    // built. An open popover is closed because it was shown at a button of the old new-task row.
    if (m_content) {
        static_cast<QVBoxLayout*>(this->layout())->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
        m_board = nullptr;
        m_list = nullptr;
        m_newRow = nullptr;
        if (m_popover) m_popover->close();
    }
    m_shown = layout;
    // Every layout other than list goes to a TaskBoardView, which is given the layout itself.
    if (layout == TaskLayout::list) {
        buildList();
    } else {
        m_board = new TaskBoardView(m_store, layout, this);
        m_content = m_board;
    }
    static_cast<QVBoxLayout*>(this->layout())->addWidget(m_content);
    return true;
}

void TasksPage::buildList()
{
    // The list scrolls only vertically and takes the viewport's width.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The order matters. The new row and the done header are made as children of m_list, so the
    // list area comes first. refreshList uses the done header's widgets, so they must exist before
    // it runs.
    buildListArea();
    buildNewRow();
    buildDoneHeader();
    m_list->setParts(m_newRow, m_doneHeader);
    scroll->setWidget(m_list);
    m_content = scroll;
    refreshList();
    refreshNewRow();
}

// The column the rows go in; it takes the drops that reorder the open tasks.
void TasksPage::buildListArea()
{
    m_list = new TaskListArea(m_store);
    m_list->setAcceptDrops(true);
    m_list->setAutoFillBackground(false);
    // One dragged row moves from index `from` to index `to`. It is passed to the store as a
    // one-element list.
    connect(m_list, &TaskListArea::rowMoved, this,
            [this](int from, int to) { m_store.moveOpenTasks({from}, to); });
}

void TasksPage::buildNewRow()
{
    // Frameless with a transparent base, so the field paints no box of its own inside the row.
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setPlaceholderText(L("Новая задача"));
    m_field->setFont(Theme::font(15));
    QPalette fp = m_field->palette();
    fp.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fp);
    m_newRow = new NewTaskRow(NewTaskRow::journal(), m_field, new ProjectMenuButton(true, 12),
                              m_store.language(), m_list);
    connect(m_newRow, &NewTaskRow::hoverChanged, this, &TasksPage::setNewRowHover);
    // Each keystroke copies the text into the draft and reruns refreshNewRow, since whether the
    // controls show depends on draft.isSet().
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.title = text;
        refreshNewRow();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &TasksPage::addTask);
    connect(m_newRow, &NewTaskRow::priorityClicked, this, &TasksPage::showNewPriorityMenu);
    connect(m_newRow, &NewTaskRow::emojiClicked, this, &TasksPage::pickNewEmoji);
    connect(m_newRow, &NewTaskRow::projectClicked, this, &TasksPage::showNewProjectMenu);
    connect(m_newRow, &NewTaskRow::dueClicked, this, &TasksPage::pickNewDue);
}

void TasksPage::showNewPriorityMenu()
{
    QList<TaskMenuItem> items;
    // A menu action may run after the page is gone, so it captures a QPointer and does nothing
    // once that is null. The items follow PriorityPicker::order.
    QPointer<TasksPage> self(this);
    for (int p : PriorityPicker::order) {
        TaskMenuItem item;
        item.title = L(Priority::titles().value(p));
        item.icon = Priority::menuImage(p, Theme::schemeOf(this));
        item.action = [self, p] {
            if (self) self->chooseNewPriority(p);
        };
        items << item;
    }
    popUpTaskMenuBelow(items, newPriorityButton());
}

void TasksPage::showNewProjectMenu()
{
    QPointer<TasksPage> self(this);
    QList<TaskMenuItem> items;
    // The first item passes no project to chooseNewProject. A divider then separates it from one
    // item for each active project.
    TaskMenuItem none;
    none.title = L("Без проекта");
    none.action = [self] {
        if (self) self->chooseNewProject(std::nullopt);
    };
    items << none << TaskMenuItem::divider();
    for (const Project& p : m_store.activeProjects()) {
        TaskMenuItem item;
        item.title = EmojiText::text(p.emoji, p.name);
        // The id is copied because `p` refers to an element of a list that is gone by the time the
        // menu runs.
        const QUuid id = p.id;
        item.action = [self, id] {
            if (self) self->chooseNewProject(id);
        };
        items << item;
    }
    popUpTaskMenuBelow(items, newProjectButton());
}

// The done section's header: its count with the chevron that shows or hides the section, and
// the button that clears it.
void TasksPage::buildDoneHeader()
{
    // The toggle's text and the chevron's turn are set by refreshList, not here.
    m_doneHeader = new QWidget(m_list);
    auto* header = new QHBoxLayout(m_doneHeader);
    header->setContentsMargins(0, 14, 0, 4);
    header->setSpacing(6);
    m_doneToggle = new TextButton(QString(), m_doneHeader);
    m_doneToggle->setFont(Theme::font(13, QFont::DemiBold));
    header->addWidget(m_doneToggle);
    m_chevron = new IconView(QStringLiteral("chevron-right"), 11, m_doneHeader);
    m_chevron->setTint(Tint::of(Role::Secondary));
    header->addWidget(m_chevron);
    header->addStretch(1);
    auto* clear = new TextButton(L("Очистить"), m_doneHeader);
    clear->setToolTip(L("Удалить все выполненные задачи"));
    header->addWidget(clear);
    connect(m_doneToggle, &QAbstractButton::clicked, this, &TasksPage::toggleDone);
    connect(clear, &QAbstractButton::clicked, this, &TasksPage::clearDone);
}

QList<TaskListRow*> TasksPage::rows(bool done) const
{
    QList<TaskListRow*> out;
    // Empty while no list shows. The done side holds rows only while the section is expanded,
    // because refreshList hands the list an empty done list otherwise.
    if (!m_list) return out;
    for (const TodoTask& t : done ? m_list->model().done() : m_list->model().open())
        out << m_list->row(t.id);
    return out;
}

QList<TaskListRow*> TasksPage::openRows() const
{
    return rows(false);
}

QList<TaskListRow*> TasksPage::doneRows() const
{
    return rows(true);
}

TaskListRow* TasksPage::row(const QUuid& id) const
{
    return m_list ? m_list->row(id) : nullptr;
}

void TasksPage::refreshList()
{
    if (!m_list) return;
    // Done tasks are read from the store even while the section is collapsed. The header shows
    // whenever any exist, and only their rows are withheld while m_showDone is false. The chevron
    // turns 90 degrees when the section is open.
    const QList<TodoTask> done = m_store.doneTasks();
    m_doneHeader->setVisible(!done.isEmpty());
    m_doneToggle->setText(doneHeaderText());
    m_doneToggle->updateGeometry();
    m_chevron->setRotation(m_showDone ? 90 : 0);
    m_list->setTasks(m_store.openTasks(), m_showDone ? done : QList<TodoTask>());
    refreshNewRow();
}

QString TasksPage::doneHeaderText() const
{
    const QLocale locale(m_store.language().locale());
    // Counts every done task in the store, not just the rows shown. Four done tasks, for example,
    // put "4" into the format.
    return formatL("Выполненные · %lld", {locale.toString(qlonglong(m_store.doneTasks().size()))});
}

// ---- The new task

std::optional<QUuid> TasksPage::newProjectID() const
{
    return m_draft.projectOr(m_store.draftProjectID());
}

bool TasksPage::showsNewTaskControls(const Draft& draft, bool rowHover, bool pickingEmoji,
                                     bool pickingDue)
{
    // Controls show while the pointer is over the row, while the draft has anything set, or while
    // either picker is open. This keeps them from vanishing under an open popover when the pointer
    // leaves the row.
    return rowHover || draft.isSet() || pickingEmoji || pickingDue;
}

bool TasksPage::newTaskControlsShown() const
{
    return showsNewTaskControls(m_draft, m_rowHover, m_pickingEmoji, m_pickingDue);
}

QList<QWidget*> TasksPage::newTaskControls() const
{
    QList<QWidget*> out;
    // Empty while the controls are hidden. Otherwise only the buttons visible inside them are
    // listed, so the due button drops out while due dates are off.
    if (!m_newRow || !m_newRow->controls()->isVisibleTo(m_newRow)) return out;
    for (QWidget* w : QList<QWidget*>{m_newRow->priorityButton(), m_newRow->emojiButton(),
                                      m_newRow->projectButton(), m_newRow->dueButton()})
        if (w->isVisibleTo(m_newRow->controls())) out << w;
    return out;
}

TaskCheckmark* TasksPage::newPriorityButton() const
{
    return m_newRow ? m_newRow->priorityButton() : nullptr;
}

ProjectMenuButton* TasksPage::newProjectButton() const
{
    // The row returns its project button under a general type. buildNewRow created it as a
    // ProjectMenuButton, which is what this cast relies on.
    return m_newRow ? static_cast<ProjectMenuButton*>(m_newRow->projectButton()) : nullptr;
}

DueLabel* TasksPage::newDueButton() const
{
    return m_newRow ? m_newRow->dueButton() : nullptr;
}

EmojiButton* TasksPage::newEmojiButton() const
{
    return m_newRow ? m_newRow->emojiButton() : nullptr;
}

void TasksPage::setNewRowHover(bool hover)
{
    m_rowHover = hover;
    refreshNewRow();
}

void TasksPage::refreshNewRow()
{
    if (!m_newRow) return;
    // Every part of the row is set again from the draft and the store, so callers only change
    // state and then call this. The project button shows the resolved project, which may be the
    // store's draft project. The due button is hidden while due dates are off.
    m_newRow->controls()->setVisible(newTaskControlsShown());
    m_newRow->setPriority(m_draft.priority);
    m_newRow->emojiButton()->set(m_draft.emoji);
    newProjectButton()->set(m_store.project(newProjectID()));
    m_newRow->dueButton()->set(m_draft.due, m_draft.dueMinutes, m_store.now());
    m_newRow->dueButton()->setVisible(dueOn());
}

void TasksPage::addTask()
{
    // The title comes from the field's text, with the store's draft project passed along. Clearing
    // a field that held text fires textChanged, which empties m_draft.title too.
    m_draft.addTo(m_store, m_field->text(), m_store.draftProjectID());
    m_field->clear();
    refreshNewRow();
}

void TasksPage::chooseNewPriority(int priority)
{
    m_draft.priority = priority;
    refreshNewRow();
}

void TasksPage::chooseNewProject(std::optional<QUuid> project)
{
    m_draft.project = project;
    refreshNewRow();
}

void TasksPage::chooseNewEmoji(const std::optional<QString>& emoji)
{
    m_draft.emoji = emoji;
    // Only the emoji popover is closed, so a call made while the due picker is open leaves that
    // picker open.
    if (m_popover && m_pickingEmoji) m_popover->close();
    refreshNewRow();
}

void TasksPage::chooseNewDue(std::optional<Moment> day, std::optional<int> minutes)
{
    m_draft.due = day;
    m_draft.dueMinutes = minutes;
    refreshNewRow();
}

void TasksPage::pickNewEmoji()
{
    // One popover at a time: any open one is closed before a new one replaces m_popover.
    if (m_popover) m_popover->close();
    auto* grid = new EmojiGrid(m_draft.emoji);
    m_popover = new Popover(padded(grid), this);
    // The flag is set before refreshNewRow so that the controls, including the anchor button, are
    // visible when showAt places the popover.
    m_pickingEmoji = true;
    QPointer<TasksPage> self(this);
    connect(grid, &EmojiGrid::picked, this, &TasksPage::chooseNewEmoji);
    // The handler goes through a QPointer, so a close after the page is destroyed touches nothing.
    connect(m_popover, &Popover::closed, this, [self] {
        if (!self) return;
        self->m_pickingEmoji = false;
        self->refreshNewRow();
    });
    refreshNewRow();
    m_popover->showAt(newEmojiButton(), QPointF(0.5, 1.0));
}

void TasksPage::pickNewDue()
{
    if (m_popover) m_popover->close();
    // The picker's clock captures a pointer to the store, not the page.
    Store* store = &m_store;
    auto* picker = new DuePicker(
        m_draft.due, m_draft.dueMinutes, [store] { return store->now(); }, m_store.language());
    picker->setFixedWidth(390);
    m_popover = new Popover(padded(picker), this);
    m_pickingDue = true;
    QPointer<TasksPage> self(this);
    // Each change is stored in the draft and fed back to the picker, so the picker shows the
    // values just stored.
    connect(picker, &DuePicker::changed, this,
            [this, picker](std::optional<Moment> day, std::optional<int> minutes) {
                chooseNewDue(day, minutes);
                picker->setValues(day, minutes);
            });
    // The picker's done signal closes the popover, and the closed handler then clears
    // m_pickingDue.
    connect(picker, &DuePicker::done, this, [this] {
        if (m_popover) m_popover->close();
    });
    connect(m_popover, &Popover::closed, this, [self] {
        if (!self) return;
        self->m_pickingDue = false;
        self->refreshNewRow();
    });
    refreshNewRow();
    m_popover->showAt(newDueButton(), QPointF(0.5, 1.0));
}

// ---- The done section

void TasksPage::toggleDone()
{
    // Only the local expanded state flips. refreshList then either hands the done rows to the list
    // or withholds them.
    m_showDone = !m_showDone;
    refreshList();
}

void TasksPage::clearDone()
{
    m_store.clearDoneTasks();
}
