/*
 * Builds a task's live row and the project button it uses. ProjectMenuButton holds the project it
 * shows and measures its text again only when the text or the font changes. Its static paint()
 * also draws the project line of painted rows. TaskListRow creates five buttons that are drawn by
 * the row, so the row paints them all through TaskRowPaint from look(). refresh() reads the store
 * again, sets each button's state and visibility, then places them from TaskRowPaint::places. The
 * emoji and due pickers share one popover pointer: opening one closes the other, and each
 * popover's closed signal clears its picking flag and refreshes the row.
 */
#include "journal/TaskListRow.h"

#include "kit/EmojiPaint.h"
#include "kit/Popover.h"
#include "kit/ProjectColors.h"
#include "platform/Language.h"
#include "store/Store.h"
#include "tasks/DueLabel.h"
#include "tasks/DuePicker.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

// ---- ProjectMenuButton

ProjectMenuButton::ProjectMenuButton(bool capsule, double fontSize, QWidget* parent)
    : PaintedButton(parent)
    , m_capsule(capsule)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(fontSize, capsule ? QFont::Medium : QFont::Normal));
    setToolTip(L("Проект"));
}

void ProjectMenuButton::set(const std::optional<Project>& project)
{
    m_project = project;
    updateGeometry();
    update();
}

QString ProjectMenuButton::text() const
{
    return textOf(m_capsule, m_project);
}

QString ProjectMenuButton::textOf(bool capsule, const std::optional<Project>& project)
{
    if (!project) return L("Проект");
    // The new-task row names the project alone; a task's row puts its emoji first.
    return capsule ? project->name : EmojiText::text(project->emoji, project->name);
}

QSize ProjectMenuButton::sizeHint() const
{
    // The dot takes 7 points plus a 5-point gap (x += 12 in paint). The capsule's 10-point left
    // inset is doubled for the right side, giving 20.
    const int dot = m_project ? 12 : 0;
    const int pad = m_capsule ? 20 : 0;
    // Measured as it is drawn: its emoji in the colour font.
    const QString shown = text();
    // The text is measured again when it has never been measured (-1, which a font change also
    // sets) or when it differs from the last one measured. So a page of rows showing the same
    // project measures its text once.
    if (m_width < 0 || shown != m_measured) {
        m_measured = shown;
        m_width = int(std::ceil(EmojiPaint::width(font(), shown)));
    }
    // For example, a capsule with a project whose text measures 40.2 gives m_width 41 and a width
    // of 20 + 12 + 41 + 1 = 74. A capsule is 24 high; otherwise the button is one line of its font
    // high.
    return QSize(pad + dot + m_width + 1, m_capsule ? 24 : fontMetrics().height());
}

void ProjectMenuButton::changeEvent(QEvent* e)
{
    // Drops the cached width so the next sizeHint measures the text in the new font.
    if (e->type() == QEvent::FontChange) m_width = -1;
    PaintedButton::changeEvent(e);
}

void ProjectMenuButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The widget and the painted rows go through the same static paint, so a live button cannot
    // look different from a painted one.
    paint(p, QRectF(rect()), m_capsule, m_project, this);
}

void ProjectMenuButton::paint(QPainter& p, const QRectF& rect, bool capsule,
                              const std::optional<Project>& project, const QWidget* scheme)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    double x = rect.left();
    if (capsule) {
        p.fillPath(capsulePath(rect), Theme::color(Role::Primary, scheme, 0.07));
        x += 10;
    }
    if (project) {
        p.setPen(Qt::NoPen);
        p.setBrush(ProjectColorGui::color(project->color));
        // The 7-point dot is centred vertically: in a 24-high capsule its top sits 8.5 below the
        // rect's top.
        p.drawEllipse(QRectF(x, rect.top() + (rect.height() - 7) / 2.0, 7, 7));
        x += 12;
    }
    p.setPen(Theme::color(Role::Secondary, scheme));
    EmojiPaint::draw(p, QRectF(x, rect.top(), rect.right() - x, rect.height()), Qt::AlignVCenter,
                     textOf(capsule, project));
    p.restore();
}

void popUpTaskMenuBelow(const QList<TaskMenuItem>& items, QWidget* anchor)
{
    if (items.isEmpty() || !anchor) return;
    // Opening the menu waits for the event loop so the click that asked for it can finish. Because
    // the timer uses the anchor as its context, the menu is dropped if the anchor goes away before
    // the timer fires.
    QPointer<QWidget> guard(anchor);
    QTimer::singleShot(0, anchor, [items, guard] {
        QMenu menu;
        std::function<void()> run;
        // Choosing an item only records its action. The action runs after exec returns, and only
        // if the anchor survived the menu's event loop, so it runs once the menu has closed.
        fillTaskMenu(menu, items, [&run](const TaskMenuItem& item) { run = item.action; });
        menu.exec(guard->mapToGlobal(QPoint(0, guard->height())));
        if (guard && run) run();
    });
}

// ---- TaskListRow

TaskListRow::TaskListRow(Store& store, const TodoTask& task, QWidget* parent)
    : TaskItem(store, task, completionDelay, parent)
{
    // These first colours are replaced in refresh(), which uses the project's colour when the task
    // has one.
    m_check = new TaskCheckmark(task.priority, task.done, 18, Theme::color(Role::Secondary, this),
                                Theme::system(SystemColor::Gray), this);
    m_check->setFixedSize(28, 28);
    m_project = new ProjectMenuButton(false, 11, this);
    m_due = new DueLabel(DueLabel::journal(13), store.language(), this);
    m_emoji = new TaskViews::IconButton(QStringLiteral("smile"), 13, QSize(22, 22), this);
    m_emoji->setToolTip(L("Эмодзи"));
    m_start = new TaskViews::IconButton(QStringLiteral("play"), 11, QSize(22, 22), this);
    m_start->setToolTip(L("Начать"));
    // The row draws them all, with the rest of itself.
    for (PaintedButton* b :
         std::initializer_list<PaintedButton*>{m_check, m_project, m_due, m_emoji, m_start})
        b->setDrawnByParent(true);

    connect(m_check, &QAbstractButton::clicked, this, &TaskListRow::clickCheck);
    connect(m_project, &QAbstractButton::clicked, this,
            [this] { popUpTaskMenuBelow(projectMenuItems(), m_project); });
    connect(m_due, &QAbstractButton::clicked, this, &TaskListRow::pickDue);
    connect(m_emoji, &QAbstractButton::clicked, this, &TaskListRow::pickEmoji);
    connect(m_start, &QAbstractButton::clicked, this, &TaskListRow::start);
    // Sets every button's state and visibility and places the buttons before the row is first
    // shown.
    refresh();
}

TaskRowLook TaskListRow::look() const
{
    // The context is built with manyRows false, so this single row looks its project up in the
    // store instead of indexing every project.
    TaskRowLook look = TaskRowContext(m_store, dueOn(), false)
                           .look(m_task, m_hover, isChecking(), m_pickingEmoji, m_pickingDue);
    // Takes the live check's completion ring so the row's own painting shows its animation.
    look.ringScale = m_check->ringScale();
    look.ringOpacity = m_check->ringOpacity();
    using Part = TaskRowLook::Part;
    const std::pair<PaintedButton*, Part> parts[] = {{m_check, Part::check},
                                                     {m_project, Part::project},
                                                     {m_due, Part::due},
                                                     {m_emoji, Part::emoji},
                                                     {m_start, Part::start}};
    // The look marks one hovered part, and it must be visible; if more than one reports hover, the
    // last in this order wins.
    for (const auto& [button, part] : parts)
        if (button->isHovered() && button->isVisibleTo(this)) look.hovered = part;
    return look;
}

QSize TaskListRow::sizeHint() const
{
    const TaskRowLook shown = look();
    return QSize(TaskRowPaint::naturalWidth(shown), TaskRowPaint::height(shown));
}

QSize TaskListRow::minimumSizeHint() const
{
    // The minimum width is 0 so a narrow list elides the title instead of growing; the height
    // still follows the look.
    return QSize(0, TaskRowPaint::height(look()));
}

void TaskListRow::refresh()
{
    const std::optional<Project> project = m_store.project(m_task.projectID);
    m_check->setPriority(m_task.priority);
    m_check->setColors(Theme::color(Role::Secondary, this),
                       project ? ProjectColorGui::color(project->color)
                               : Theme::system(SystemColor::Gray));
    // Shown as done while completion waits, so the check looks done for the whole delay.
    m_check->setDone(m_task.done || isChecking());

    m_project->set(project);
    // These visibility rules match look(): the project shows when the task has one or is hovered,
    // and the due only when the extra is on and the task is open. The emoji button always stays
    // visible and is only faded.
    m_project->setVisible(m_task.projectID || m_hover);
    m_due->set(m_task.due, m_task.dueMinutes, m_store.now());
    m_due->setVisible(dueOn() && !m_task.done && (m_task.due || m_hover || m_pickingDue));
    m_emoji->setFaded(!(m_hover || m_pickingEmoji));
    m_start->setVisible(!m_task.done);
    m_start->setFaded(!m_hover);
    // Placing happens before updateGeometry because what is visible changes the places and the
    // row's height, as with the project line on hover.
    placeParts();
    updateGeometry();
    update();
}

void TaskListRow::placeParts()
{
    const TaskRowPaint::Places at = TaskRowPaint::places(look(), width());
    m_check->setGeometry(at.check);
    // An empty place belongs to a button refresh() has just hidden, so its old geometry is left
    // alone.
    if (!at.project.isEmpty()) m_project->setGeometry(at.project);
    if (!at.due.isEmpty()) m_due->setGeometry(at.due);
    m_emoji->setGeometry(at.emoji);
    if (!at.start.isEmpty()) m_start->setGeometry(at.start);
}

void TaskListRow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Re-places the buttons for the new width, since the title block takes whatever room is left.
    placeParts();
}

void TaskListRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TaskRowPaint::paint(p, look(), rect(), this);
}

void TaskListRow::dragFrom(const QPoint& at)
{
    emit dragStarted(at);
}

void TaskListRow::clickCheck()
{
    // A done task reopens at once through the store. An open one goes through completeLater with
    // the delay given to TaskItem.
    if (m_task.done)
        m_store.toggleTask(m_task.id);
    else
        completeLater();
}

void TaskListRow::pickEmoji()
{
    // Only one popover is open at a time. Closing the due popover runs its closed handler, which
    // clears m_pickingDue first.
    if (m_popover) m_popover->close();
    m_emojiGrid = new EmojiGrid(m_task.emoji);
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(12, 12, 12, 12);
    box->addWidget(m_emojiGrid);
    m_popover = new Popover(holder, this);
    m_pickingEmoji = true;
    QPointer<TaskListRow> self(this);
    // The chosen emoji is stored on a copy of the row's task, then the popover closes. The closed
    // handler below then clears the flag and the grid pointer.
    connect(m_emojiGrid, &EmojiGrid::picked, this, [this](const std::optional<QString>& emoji) {
        TodoTask changed = m_task;
        changed.emoji = emoji;
        m_store.updateTask(changed);
        if (m_popover) m_popover->close();
    });
    connect(m_popover, &Popover::closed, this, [self] {
        // The closed handler checks that the row still exists, clears the picking state so
        // emojiGrid() returns null, and refreshes so the button fades again.
        if (!self) return;
        self->m_pickingEmoji = false;
        self->m_emojiGrid = nullptr;
        self->refresh();
    });
    // Refreshing before showAt unfades the emoji button so the popover opens on it in place.
    refresh();
    m_popover->showAt(m_emoji, QPointF(0.5, 1.0));
}

void TaskListRow::pickDue()
{
    if (m_popover) m_popover->close();
    m_pickingDue = true;
    // The flag and the refresh come before showAt because the due button is shown while picking
    // even without a due, so it must be visible and placed before the popover anchors to it.
    refresh();
    // The picker's clock reads the store's moment through a plain pointer each time it asks.
    Store* store = &m_store;
    m_duePicker = new DuePicker(
        m_task.due, m_task.dueMinutes, [store] { return store->now(); }, m_store.language());
    m_duePicker->setFixedWidth(390);
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(12, 12, 12, 12);
    box->addWidget(m_duePicker);
    m_popover = new Popover(holder, this);
    QPointer<TaskListRow> self(this);
    const QUuid id = m_task.id;
    connect(m_duePicker, &DuePicker::changed, this,
            [this, id](std::optional<Moment> day, std::optional<int> minutes) {
                m_store.setDue(day, minutes, id);
                // After the store call, the picker is set back to the due the row's task holds.
                if (m_duePicker) m_duePicker->setValues(m_task.due, m_task.dueMinutes);
            });
    connect(m_duePicker, &DuePicker::done, this, [this] {
        if (m_popover) m_popover->close();
    });
    connect(m_popover, &Popover::closed, this, [self] {
        if (!self) return;
        self->m_pickingDue = false;
        self->m_duePicker = nullptr;
        self->refresh();
    });
    m_popover->showAt(m_due, QPointF(0.5, 1.0));
}

QList<TaskMenuItem> TaskListRow::projectMenuItems()
{
    // Menu actions run after the menu closes; each one checks the store still exists before
    // changing the task by its id.
    QPointer<Store> store(&m_store);
    const QUuid id = m_task.id;
    QList<TaskMenuItem> items;
    TaskMenuItem none;
    none.title = L("Без проекта");
    none.action = [store, id] {
        if (store) store->setProject(std::nullopt, id);
    };
    items << none << TaskMenuItem::divider();
    // Only active projects are offered, after the no-project item and a divider.
    for (const Project& p : m_store.activeProjects()) {
        TaskMenuItem item;
        item.title = EmojiText::text(p.emoji, p.name);
        const QUuid pid = p.id;
        item.action = [store, pid, id] {
            if (store) store->setProject(pid, id);
        };
        items << item;
    }
    return items;
}

QList<TaskMenuItem> TaskListRow::moreMenuItems()
{
    QPointer<TaskListRow> self(this);
    // Wraps a member function into an action that does nothing if the row was deleted before the
    // item was chosen.
    const auto run = [self](void (TaskListRow::*method)()) {
        return [self, method] {
            if (self) (self.data()->*method)();
        };
    };
    QList<TaskMenuItem> items;
    // The due item is offered under the same conditions that let the due button appear: the due
    // extra on and the task open.
    if (dueOn() && !m_task.done) {
        TaskMenuItem due;
        due.title = L("Срок");
        due.action = run(&TaskListRow::pickDue);
        items << due;
    }
    TaskMenuItem emoji;
    emoji.title = L("Эмодзи…");
    emoji.action = run(&TaskListRow::pickEmoji);
    items << emoji;
    return items;
}
