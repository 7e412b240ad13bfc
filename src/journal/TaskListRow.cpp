#include "journal/TaskListRow.h"

#include "kit/EmojiPaint.h"
#include "kit/Popover.h"
#include "kit/ProjectColors.h"
#include "kit/TextLine.h"
#include "platform/Language.h"
#include "store/Store.h"
#include "tasks/DueLabel.h"
#include "tasks/DuePicker.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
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
    if (!m_project) return L("Проект");
    // The new-task row names the project alone; a task's row puts its emoji first.
    return m_capsule ? m_project->name : EmojiText::text(m_project->emoji, m_project->name);
}

QSize ProjectMenuButton::sizeHint() const
{
    const int dot = m_project ? 12 : 0;
    const int pad = m_capsule ? 20 : 0;
    // Measured as it is drawn: its emoji in the colour font.
    const QString shown = text();
    if (m_width < 0 || shown != m_measured) {
        m_measured = shown;
        m_width = int(std::ceil(EmojiPaint::width(font(), shown)));
    }
    return QSize(pad + dot + m_width + 1, m_capsule ? 24 : fontMetrics().height());
}

void ProjectMenuButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) m_width = -1;
    PaintedButton::changeEvent(e);
}

void ProjectMenuButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double x = 0;
    if (m_capsule) {
        p.fillPath(capsulePath(QRectF(rect())), Theme::color(Role::Primary, this, 0.07));
        x = 10;
    }
    if (m_project) {
        p.setPen(Qt::NoPen);
        p.setBrush(ProjectColorGui::color(m_project->color));
        p.drawEllipse(QRectF(x, (height() - 7) / 2.0, 7, 7));
        x += 12;
    }
    p.setPen(Theme::color(Role::Secondary, this));
    EmojiPaint::draw(p, QRectF(x, 0, width() - x, height()), Qt::AlignVCenter, text());
}

void popUpTaskMenuBelow(const QList<TaskMenuItem>& items, QWidget* anchor)
{
    if (items.isEmpty() || !anchor) return;
    QPointer<QWidget> guard(anchor);
    QTimer::singleShot(0, anchor, [items, guard] {
        QMenu menu;
        std::function<void()> run;
        fillTaskMenu(menu, items, [&run](const TaskMenuItem& item) { run = item.action; });
        menu.exec(guard->mapToGlobal(QPoint(0, guard->height())));
        if (guard && run) run();
    });
}

// ---- TaskListRow

TaskListRow::TaskListRow(Store& store, const TodoTask& task, QWidget* parent)
    : TaskItem(store, task, completionDelay, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    m_check = new TaskCheckmark(task.priority, task.done, 18, Theme::color(Role::Secondary, this),
                                Theme::system(SystemColor::Gray), this);
    m_check->setFixedSize(28, 28);
    row->addWidget(m_check);

    auto* block = new QVBoxLayout;
    block->setSpacing(2);
    // A long title ends in an ellipsis rather than widening the list.
    m_title = new TextLine(QString(), this);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    block->addWidget(m_title);
    m_project = new ProjectMenuButton(false, 11, this);
    block->addWidget(m_project, 0, Qt::AlignLeft);
    row->addLayout(block, 1);

    m_due = new DueLabel(DueLabel::journal(13), store.language(), this);
    row->addWidget(m_due);
    m_emoji = new TaskViews::IconButton(QStringLiteral("smile"), 13, QSize(22, 22), this);
    m_emoji->setToolTip(L("Эмодзи"));
    row->addWidget(m_emoji);
    m_start = new TaskViews::IconButton(QStringLiteral("play"), 11, QSize(22, 22), this);
    m_start->setToolTip(L("Начать"));
    row->addWidget(m_start);

    connect(m_check, &QAbstractButton::clicked, this, &TaskListRow::clickCheck);
    connect(m_project, &QAbstractButton::clicked, this,
            [this] { popUpTaskMenuBelow(projectMenuItems(), m_project); });
    connect(m_due, &QAbstractButton::clicked, this, &TaskListRow::pickDue);
    connect(m_emoji, &QAbstractButton::clicked, this, &TaskListRow::pickEmoji);
    connect(m_start, &QAbstractButton::clicked, this, &TaskListRow::start);
    // The check's colours are set here: set again in a new theme.
    Theme::follow(this, [this] { refresh(); });
}

void TaskListRow::refresh()
{
    const std::optional<Project> project = m_store.project(m_task.projectID);
    m_check->setPriority(m_task.priority);
    m_check->setColors(Theme::color(Role::Secondary, this),
                       project ? ProjectColorGui::color(project->color)
                               : Theme::system(SystemColor::Gray));
    m_check->setDone(m_task.done || isChecking());

    QFont f = Theme::font(15);
    f.setStrikeOut(m_task.done);
    m_title->setFont(f);
    m_title->setText(titleText());
    m_title->setTint(Tint::of(m_task.done ? Role::Secondary : Role::Primary));

    m_project->set(project);
    m_project->setVisible(m_task.projectID || m_hover);
    m_due->set(m_task.due, m_task.dueMinutes, m_store.now());
    m_due->setVisible(dueOn() && !m_task.done && (m_task.due || m_hover || m_pickingDue));
    m_emoji->setFaded(!(m_hover || m_pickingEmoji));
    m_start->setVisible(!m_task.done);
    m_start->setFaded(!m_hover);
}

void TaskListRow::dragFrom(const QPoint& at)
{
    emit dragStarted(at);
}

void TaskListRow::clickCheck()
{
    if (m_task.done)
        m_store.toggleTask(m_task.id);
    else
        completeLater();
}

void TaskListRow::pickEmoji()
{
    if (m_popover) m_popover->close();
    m_emojiGrid = new EmojiGrid(m_task.emoji);
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(12, 12, 12, 12);
    box->addWidget(m_emojiGrid);
    m_popover = new Popover(holder, this);
    m_pickingEmoji = true;
    QPointer<TaskListRow> self(this);
    connect(m_emojiGrid, &EmojiGrid::picked, this, [this](const std::optional<QString>& emoji) {
        TodoTask changed = m_task;
        changed.emoji = emoji;
        m_store.updateTask(changed);
        if (m_popover) m_popover->close();
    });
    connect(m_popover, &Popover::closed, this, [self] {
        if (!self) return;
        self->m_pickingEmoji = false;
        self->m_emojiGrid = nullptr;
        self->refresh();
    });
    refresh();
    m_popover->showAt(m_emoji, QPointF(0.5, 1.0));
}

void TaskListRow::pickDue()
{
    if (m_popover) m_popover->close();
    m_pickingDue = true;
    refresh();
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
    QPointer<Store> store(&m_store);
    const QUuid id = m_task.id;
    QList<TaskMenuItem> items;
    TaskMenuItem none;
    none.title = L("Без проекта");
    none.action = [store, id] {
        if (store) store->setProject(std::nullopt, id);
    };
    items << none << TaskMenuItem::divider();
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
    const auto run = [self](void (TaskListRow::*method)()) {
        return [self, method] {
            if (self) (self.data()->*method)();
        };
    };
    QList<TaskMenuItem> items;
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
