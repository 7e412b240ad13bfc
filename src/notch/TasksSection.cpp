/*
 * Builds the tasks part of the notch panel: rows for the first shownTasks open tasks, a due card
 * under the task whose due is being picked, a footer to the journal when more tasks are open, and
 * the new-task row with its emoji and due cards. refresh runs in a fixed order: rows reused by
 * task id, then the task's due card, the column, the new-task cards, and the add row's controls.
 * Which picker is open lives in NotchModel; the toggles only set its flags, and the cards follow
 * them when refresh runs. The task being typed lives in m_draft.
 */
#include "notch/TasksSection.h"

#include "kit/AppIcon.h"
#include "kit/EmojiButton.h"
#include "kit/EmojiPaint.h"
#include "kit/NotchColors.h"
#include "kit/ProjectColors.h"
#include "model/Extra.h"
#include "model/SidebarItem.h"
#include "notch/InlineRows.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/PanelControls.h"
#include "notch/PanelFields.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "platform/Text.h"
#include "store/DueDate.h"
#include "store/Store.h"
#include "store/TaskStart.h"
#include "tasks/DelayedCompletion.h"
#include "tasks/DueLabel.h"
#include "tasks/DuePicker.h"
#include "tasks/NewTaskRow.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"
#include "tasks/TaskProjectMenu.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shorthand for the notch ink colour at a given opacity, resolved for the widget passed in.
QColor ink(const QWidget* w, double opacity)
{
    return Theme::color(Role::NotchInk, w, opacity);
}

// A piece of a row drawn as text (or nothing) that takes clicks over its whole rectangle.
class RowText : public PaintedButton {
public:
    // One class serves the title, the project and the blank area; the blank area keeps empty text,
    // so it paints nothing but still takes clicks.
    explicit RowText(QWidget* parent)
        : PaintedButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setFont(Theme::font(13));
    }
    QString text;
    double opacity = 0.85;
    bool strike = false;
    // Empty text asks for no width, so relayout gives it no room; otherwise one pixel is added to
    // the measured width.
    double idealWidth() const { return text.isEmpty() ? 0 : EmojiPaint::width(font(), text) + 1; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // An opacity of 0 is how restyle hides a missing project's placeholder while the row is
        // not hovered.
        if (text.isEmpty() || opacity <= 0) return;
        QPainter p(this);
        QFont f = font();
        f.setStrikeOut(strike);
        p.setFont(f);
        p.setPen(ink(this, opacity));
        // Elided to the width relayout gave, so a long title ends in an ellipsis instead of
        // overrunning the project.
        EmojiPaint::draw(p, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
                         EmojiPaint::elided(f, text, width()));
    }
};

// An icon centred in a box that takes clicks everywhere.
class IconBox : public PaintedButton {
public:
    IconBox(QString icon, double size, QWidget* parent)
        : PaintedButton(parent)
        , m_icon(std::move(icon))
        , m_size(size)
    {
        setFocusPolicy(Qt::NoFocus);
    }
    double opacity = 0.3;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppIcon::Image& img = AppIcon::image(m_icon, m_size);
        QRectF box(0, 0, img.side(), img.side());
        // The icon is centred in whatever box the row gives, so the whole box stays clickable
        // around a small icon.
        box.moveCenter(QRectF(rect()).center());
        img.paint(p, box, ink(this, opacity));
    }

private:
    QString m_icon;
    double m_size;
};

// The add row's project chip: the project's dot and name, or "Проект".
class ProjectChip : public PaintedButton {
public:
    explicit ProjectChip(QWidget* parent)
        : PaintedButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setFont(Theme::font(11, QFont::Medium));
        setFixedHeight(22);
        setToolTip(L("Проект"));
    }
    std::optional<QColor> dot;
    QString text;
    // True when there is no effective project; the text is then drawn dimmer, at 0.4.
    bool none = true;
    QSize sizeHint() const override
    {
        // Padding 8 on each side, the dot and its gap when present, then the text, capped at 110.
        // A 40-wide name with a dot: 16 + 11 + 41 = 68.
        const int w = 16 + (dot ? 6 + 5 : 0) + fontMetrics().horizontalAdvance(text) + 1;
        return QSize(std::min(110, w), 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(capsulePath(QRectF(rect())), ink(this, 0.08));
        double x = 8;
        if (dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(*dot);
            p.drawEllipse(QRectF(x, height() / 2.0 - 3, 6, 6));
            x += 6 + 5;
        }
        p.setPen(ink(this, none ? 0.4 : 0.75));
        // The room is clamped to zero so a very narrow chip elides to nothing instead of taking a
        // negative width.
        const int room = std::max(0, int(width() - 8 - x));
        p.drawText(QRectF(x, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text, Qt::ElideRight, room));
    }
    bool inShape(const QPointF& pt) const override { return capsuleContains(QRectF(rect()), pt); }
};

QColor projectColour(const Store& store, std::optional<QUuid> id)
{
    const std::optional<Project> p = store.project(id);
    // Grey is used when the task has no project or its id no longer resolves.
    return p ? ProjectColorGui::color(p->color) : Theme::system(SystemColor::Gray);
}

} // namespace

// ---- TaskRow

TaskRow::TaskRow(Store& store, const TodoTask& task, Scheduler& scheduler, double completionDelay,
                 QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_task(task)
    , m_completion(new DelayedCompletion(store, scheduler, completionDelay,
                                         DelayedCompletion::Landing::keep, this))
{
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // The colours start empty; restyle sets them from the theme and the task's project.
    m_check = new TaskCheckmark(task.priority, false, 14, QColor(), QColor(), this);
    m_check->setFixedSize(22, 28);
    m_title = new RowText(this);
    m_project = new RowText(this);
    m_project->setToolTip(L("Проект"));
    m_blank = new RowText(this);
    m_due = new DueLabel(DueLabel::panel(), store.language(), this);
    m_play = new IconBox(QStringLiteral("play"), 9, this);
    m_play->setFixedSize(14, 28);
    connect(m_check, &QAbstractButton::clicked, this, &TaskRow::checkClicked);
    // The title, the blank area and the play icon all start the task; the project and due parts
    // send their own signals.
    for (QAbstractButton* b : {m_title, m_blank, m_play})
        connect(b, &QAbstractButton::clicked, this, &TaskRow::startClicked);
    connect(m_project, &QAbstractButton::clicked, this, &TaskRow::projectClicked);
    connect(m_due, &QAbstractButton::clicked, this, &TaskRow::dueClicked);
    // A pending or undone completion updates the mark and restyles the row (dimmed, struck-through
    // title).
    connect(m_completion, &DelayedCompletion::changed, this, [this] {
        m_check->setDone(isChecked());
        restyle();
    });
    // The check's colours are set, not painted: set again in a new theme.
    Theme::follow(this, [this] { restyle(); });
}

void TaskRow::set(const TodoTask& task, bool pickingDue, bool dueOn, Moment now)
{
    m_task = task;
    m_pickingDue = pickingDue;
    m_dueOn = dueOn;
    m_check->setPriority(task.priority);
    // The due label is given the task's due, whether its picker is open, and the present moment
    // for its text.
    m_due->set(task.due, task.dueMinutes, pickingDue, now);
    restyle();
}

void TaskRow::tick(bool pickingDue, bool dueOn, Moment now)
{
    // If the picker or due-feature flag changed, a full set restyles and relays the row out;
    // otherwise only the due label's text is refreshed for the new moment.
    if (pickingDue != m_pickingDue || dueOn != m_dueOn) {
        set(m_task, pickingDue, dueOn, now);
        return;
    }
    m_due->set(m_task.due, m_task.dueMinutes, pickingDue, now);
}

bool TaskRow::isChecked() const
{
    return m_completion->isChecked();
}

bool TaskRow::complete()
{
    // Delegates to DelayedCompletion and returns its result.
    return m_completion->check(m_task);
}

void TaskRow::setScheduler(Scheduler& scheduler)
{
    m_completion->setScheduler(scheduler);
}

QString TaskRow::titleText() const
{
    return EmojiText::text(m_task.emoji, m_task.title);
}

QString TaskRow::projectText() const
{
    const std::optional<Project> p = m_store.project(m_task.projectID);
    return p ? EmojiText::text(p->emoji, p->name) : L("Проект");
}

bool TaskRow::showsDue() const
{
    // The due label shows only with the feature on, and then only when the task has a due, the row
    // is hovered or its picker is open.
    return m_dueOn && (m_task.due || m_hover || m_pickingDue);
}

void TaskRow::restyle()
{
    // Ring ink at 0.4 and the project's colour, grey without one.
    m_check->setColors(ink(this, 0.4), projectColour(m_store, m_task.projectID));
    auto* title = static_cast<RowText*>(m_title);
    title->text = titleText();
    title->opacity = isChecked() ? 0.4 : 0.85;
    title->strike = isChecked();
    auto* project = static_cast<RowText*>(m_project);
    const bool hasProject = m_store.project(m_task.projectID).has_value();
    project->text = projectText();
    // With a project: 0.4, or 0.6 on hover. Without one the placeholder is invisible unless
    // hovered, then 0.35 as a hint.
    project->opacity = hasProject ? (m_hover ? 0.6 : 0.4) : (m_hover ? 0.35 : 0.0);
    static_cast<IconBox*>(m_play)->opacity = m_hover ? 0.9 : 0.3;
    m_due->setVisible(showsDue());
    relayout();
    update();
    // The children's fields were changed directly, so each is asked to repaint.
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_project),
                       static_cast<QWidget*>(m_play)})
        w->update();
}

void TaskRow::relayout()
{
    // Leading 4, trailing 8, 5 between the parts. The title keeps its room first, then the
    // project; the blank space takes what is left.
    const int h = height();
    const int spacing = 5;
    int x = 4;
    m_check->move(x, (h - m_check->height()) / 2);
    x += m_check->width() + spacing;
    int right = width() - 8;
    m_play->move(right - m_play->width(), (h - m_play->height()) / 2);
    right -= m_play->width() + spacing;
    if (m_due->isVisible()) {
        const QSize s = m_due->sizeHint();
        m_due->setGeometry(right - s.width(), (h - s.height()) / 2, s.width(), s.height());
        right -= s.width() + spacing;
    }
    const int room = std::max(0, right - x);
    auto* title = static_cast<RowText*>(m_title);
    auto* project = static_cast<RowText*>(m_project);
    const int titleW = std::min(room, int(std::ceil(title->idealWidth())));
    m_title->setGeometry(x, 0, titleW, h);
    x += titleW + spacing;
    // Clamped so the project never runs under the due label or play icon; it can be zero.
    const int projectW = std::max(0, std::min(right - x, int(std::ceil(project->idealWidth()))));
    m_project->setGeometry(x, 0, projectW, h);
    x += projectW + spacing;
    // Widened by one spacing so the blank area reaches the play icon and leaves no dead gap.
    m_blank->setGeometry(x, 0, std::max(0, right - x + spacing), h);
}

void TaskRow::paintEvent(QPaintEvent*)
{
    // Only the hover highlight is painted here; the parts are child widgets.
    if (!m_hover) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedPath(QRectF(rect()), 8), ink(this, 0.07));
}

void TaskRow::resizeEvent(QResizeEvent*)
{
    relayout();
}

void TaskRow::enterEvent(QEnterEvent*)
{
    m_hover = true;
    restyle();
}

void TaskRow::leaveEvent(QEvent*)
{
    m_hover = false;
    restyle();
}

void TaskRow::contextMenuEvent(QContextMenuEvent* e)
{
    // The section sets menu; a row without one shows nothing, and the event is accepted either way
    // so it stops here.
    if (menu) popUpTaskMenu(menu(), this);
    e->accept();
}

// ---- TasksSection

TasksSection::TasksSection(Store& store, NotchModel& model, NotchController& controller,
                           Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_controller(controller)
    , m_scheduler(&scheduler)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);

    auto* footer = new FooterButton(this);
    m_footer = footer;
    // The footer opens the journal on its tasks page.
    connect(m_footer, &QAbstractButton::clicked, this,
            [this] { m_controller.openJournal(SidebarItem::tasks); });

    buildAddRow();

    // The inline cards of the next task.
    m_emojiCard = new RowCard(11, 0.06, this);
    auto* emojiLayout = new QHBoxLayout(m_emojiCard);
    emojiLayout->setContentsMargins(10, 10, 10, 10);
    m_emojiGrid = new EmojiGrid(std::nullopt, m_emojiCard);
    emojiLayout->addWidget(m_emojiGrid, 0, Qt::AlignCenter);
    // Picking an emoji writes the draft, closes the grid and puts the cursor back in the field.
    connect(m_emojiGrid, &EmojiGrid::picked, this, [this](const std::optional<QString>& e) {
        m_draft.emoji = e;
        m_model.setPickingNewEmoji(false);
        refreshAddRow();
        focusField();
    });
    m_newDueCard = new RowCard(11, 0.06, this);
    auto* dueLayout = new QHBoxLayout(m_newDueCard);
    dueLayout->setContentsMargins(12, 12, 12, 12);
    Store* s = &m_store;
    m_newDue = new DuePicker(
        std::nullopt, std::nullopt, [s] { return s->now(); }, m_store.language(), m_newDueCard);
    dueLayout->addWidget(m_newDue);
    // Changes go into the draft and are pushed back into the picker so it shows the stored values.
    connect(m_newDue, &DuePicker::changed, this,
            [this](std::optional<Moment> day, std::optional<int> minutes) {
                m_draft.due = day;
                m_draft.dueMinutes = minutes;
                m_newDue->setValues(day, minutes);
                refreshAddRow();
            });
    connect(m_newDue, &DuePicker::done, this, [this] {
        m_model.setPickingNewDue(false);
        focusField();
    });
    // Runs once so the column has its first layout.
    refresh();
}

void TasksSection::buildAddRow()
{
    // The event filter lets focus changes on the field refresh the add row's options.
    m_field = new PanelLineField("Новая задача", 13, 0.3, m_store.language());
    m_field->installEventFilter(this);
    // Created without a parent; NewTaskRow receives it along with the field.
    m_chip = new ProjectChip(nullptr);
    m_addRow = new NewTaskRow(NewTaskRow::panel(), m_field, m_chip, m_store.language(), this);
    connect(m_addRow, &NewTaskRow::hoverChanged, this, [this](bool hovered) {
        m_rowHover = hovered;
        refreshAddRow();
    });
    connect(m_addRow, &NewTaskRow::pressed, this, &TasksSection::focusField);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.title = text;
        refreshAddRow();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &TasksSection::submit);
    connect(m_addRow, &NewTaskRow::priorityClicked, this, &TasksSection::pickNewPriority);
    connect(m_addRow, &NewTaskRow::emojiClicked, this, &TasksSection::toggleNewEmoji);
    connect(m_addRow, &NewTaskRow::projectClicked, this, &TasksSection::pickNewProject);
    connect(m_addRow, &NewTaskRow::dueClicked, this, &TasksSection::toggleNewDue);
}

bool TasksSection::dueOn() const
{
    return Extra(Extra::dueDates).isOn(m_store.defaults());
}

QList<TaskRow*> TasksSection::rows() const
{
    QList<TaskRow*> out;
    for (const QUuid& id : m_order)
        out << m_rows.value(id);
    return out;
}

void TasksSection::refresh()
{
    const bool due = dueOn();
    const QList<TodoTask> open = m_store.openTasks();
    const std::optional<QUuid> dueFor = due ? m_model.dueFor() : std::nullopt;
    // The order matters: refreshTaskDue needs the rows refreshRows kept, placeRows needs the due
    // card, and placeNewTaskCards appends after placeRows has cleared and refilled the column.
    refreshRows(open, dueFor, due, m_store.now());
    refreshTaskDue(dueFor);
    placeRows(open.size());
    placeNewTaskCards(due);
    refreshAddRow();
}

// The rows of the first four, reused by id so a pending check stays with its task.
void TasksSection::refreshRows(const QList<TodoTask>& open, std::optional<QUuid> dueFor, bool due,
                               Moment now)
{
    QList<QUuid> order;
    QHash<QUuid, TaskRow*> rows;
    for (qsizetype i = 0; i < open.size() && i < shownTasks; ++i) {
        const TodoTask& task = open[i];
        // take removes reused rows from the old map, so whatever is left there afterwards is the
        // rows to drop.
        TaskRow* row = m_rows.take(task.id);
        if (!row) row = makeRow(task);
        row->set(task, dueFor == task.id, due, now);
        rows.insert(task.id, row);
        order << task.id;
    }
    for (TaskRow* gone : std::as_const(m_rows)) {
        // Hidden at once; deleteLater defers the deletion to the event loop.
        gone->hide();
        gone->deleteLater();
    }
    m_rows = rows;
    m_order = order;
}

TaskRow* TasksSection::makeRow(const TodoTask& task)
{
    auto* row = new TaskRow(m_store, task, *m_scheduler, completionDelay, this);
    const QUuid id = task.id;
    // The lambdas capture the id, not the task, so each click acts on the store's present state.
    connect(row, &TaskRow::checkClicked, this, [this, id] { check(id); });
    connect(row, &TaskRow::startClicked, this, [this, id] { start(id); });
    connect(row, &TaskRow::projectClicked, this, [this, id] {
        if (const std::optional<TodoTask> t = m_store.task(id)) m_controller.showProjectMenu(*t);
    });
    connect(row, &TaskRow::dueClicked, this, [this, id] { toggleDue(id); });
    // The menu is built when it opens, from the store's current task; a task gone by then gives an
    // empty menu.
    row->menu = [this, id]() -> QList<TaskMenuItem> {
        const std::optional<TodoTask> t = m_store.task(id);
        return t ? rowMenu(*t) : QList<TaskMenuItem>();
    };
    return row;
}

// The due card of a task: one picker while the same task's is open, so its month stays.
void TasksSection::refreshTaskDue(std::optional<QUuid> dueFor)
{
    // The card survives only while the picked task has a visible row and is the same task as
    // before.
    const bool taskDueShown = dueFor && m_rows.contains(*dueFor);
    if (!taskDueShown || m_taskDueFor != dueFor) {
        delete m_taskDueCard;
        m_taskDueCard = nullptr;
        m_taskDue = nullptr;
        m_taskDueFor.reset();
    }
    if (!taskDueShown) return;
    // The row's task was just set by refreshRows, so it is current.
    const TodoTask& task = m_rows.value(*dueFor)->task();
    if (!m_taskDueCard) {
        m_taskDueCard = new RowCard(11, 0.06, this);
        auto* layout = new QHBoxLayout(m_taskDueCard);
        layout->setContentsMargins(12, 12, 12, 12);
        Store* s = &m_store;
        m_taskDue = new DuePicker(
            task.due, task.dueMinutes, [s] { return s->now(); }, m_store.language(), m_taskDueCard);
        layout->addWidget(m_taskDue);
        const QUuid id = task.id;
        connect(m_taskDue, &DuePicker::changed, this,
                [this, id](std::optional<Moment> day, std::optional<int> minutes) {
                    // This picker writes straight to the store, unlike the new-task picker, which
                    // writes to the draft.
                    m_store.setDue(day, minutes, id);
                });
        connect(m_taskDue, &DuePicker::done, this, [this] { m_model.setDueFor(std::nullopt); });
        m_taskDueFor = dueFor;
    }
    // Values are pushed on every refresh so changes made elsewhere show in the open picker.
    m_taskDue->setValues(task.due, task.dueMinutes);
}

// The column in order: the rows with the open due card, the footer while more tasks are open
// than show, and the new-task row.
void TasksSection::placeRows(qsizetype openCount)
{
    // Deleting the taken layout items removes only the layout's wrappers; the widgets themselves
    // stay and are added back below.
    while (m_column->count() > 0)
        delete m_column->takeAt(0);
    for (const QUuid& id : m_order) {
        m_column->addWidget(m_rows.value(id));
        if (m_taskDueCard && m_taskDueFor == id) {
            m_column->addSpacing(4);
            m_column->addWidget(m_taskDueCard);
            m_column->addSpacing(4);
        }
    }
    // A positive difference means tasks beyond those shown; only then the footer shows and joins
    // the column.
    const qsizetype more = openCount - shownTasks;
    m_footer->setVisible(more > 0);
    static_cast<FooterButton*>(m_footer)->setText(more > 0 ? footerText() : QString());
    if (more > 0) m_column->addWidget(m_footer, 0, Qt::AlignLeft);
    // The add row ends this part; placeNewTaskCards may add cards after it.
    m_column->addWidget(m_addRow);
}

// The next task's emoji grid and due picker, under the new-task row while open.
void TasksSection::placeNewTaskCards(bool due)
{
    const bool emojiOpen = m_model.pickingNewEmoji();
    m_emojiCard->setVisible(emojiOpen);
    if (emojiOpen) {
        m_emojiGrid->setSelection(m_draft.emoji);
        m_column->addSpacing(4);
        m_column->addWidget(m_emojiCard);
        m_column->addSpacing(4);
    }
    // The new-task due card opens only while the due-date feature is on.
    const bool newDueOpen = due && m_model.pickingNewDue();
    m_newDueCard->setVisible(newDueOpen);
    if (newDueOpen) {
        m_newDue->setValues(m_draft.due, m_draft.dueMinutes);
        m_column->addSpacing(4);
        m_column->addWidget(m_newDueCard);
        m_column->addSpacing(4);
    }
}

QString TasksSection::footerText() const
{
    // Counted again from the store, not taken from placeRows' argument.
    const qsizetype more = m_store.openTasks().size() - shownTasks;
    return formatL("Ещё %lld в журнале", {QString::number(more)});
}

void TasksSection::tick(Moment now)
{
    const bool due = dueOn();
    const std::optional<QUuid> dueFor = due ? m_model.dueFor() : std::nullopt;
    // A tick updates the existing rows without rebuilding them.
    for (TaskRow* row : std::as_const(m_rows))
        row->tick(dueFor == row->task().id, due, now);
    m_addRow->dueButton()->set(m_draft.due, m_draft.dueMinutes, m_model.pickingNewDue(), now);
}

bool TasksSection::showsOptions(const Draft& d, bool hovered, bool focused, bool emojiOpen,
                                bool dueOpen)
{
    // The options show when any of these holds: hovered, focused, a draft value set, or a card
    // open.
    return hovered || focused || d.isSet() || emojiOpen || dueOpen;
}

bool TasksSection::optionsShown() const
{
    return !m_addRow->controls()->isHidden();
}

std::optional<QUuid> TasksSection::effectiveProject() const
{
    // The draft's project if one was chosen, otherwise the store's current project.
    return m_draft.projectOr(m_store.currentProjectID());
}

DueLabel* TasksSection::newDueLabel() const
{
    return m_addRow->dueButton();
}

QString TasksSection::projectChipText() const
{
    return static_cast<ProjectChip*>(m_chip)->text;
}

void TasksSection::refreshAddRow()
{
    const bool due = dueOn();
    m_addRow->controls()->setVisible(showsOptions(m_draft, m_rowHover, m_field->hasFocus(),
                                                  m_model.pickingNewEmoji(),
                                                  due && m_model.pickingNewDue()));
    m_addRow->setPriority(m_draft.priority);
    m_addRow->emojiButton()->set(m_draft.emoji, m_model.pickingNewEmoji());
    auto* chip = static_cast<ProjectChip*>(m_chip);
    const std::optional<QUuid> effective = effectiveProject();
    const std::optional<Project> project = m_store.project(effective);
    chip->dot =
        project ? std::optional<QColor>(ProjectColorGui::color(project->color)) : std::nullopt;
    chip->text = project ? project->name : L("Проект");
    chip->none = !effective.has_value();
    // Fixed to its own size hint so the row gives the chip exactly its text's width.
    chip->setFixedWidth(chip->sizeHint().width());
    chip->update();
    DueLabel* dueLabel = m_addRow->dueButton();
    dueLabel->setVisible(due);
    dueLabel->set(m_draft.due, m_draft.dueMinutes, m_model.pickingNewDue(), m_store.now());
    // Fixed to its size hint for the same reason as the chip.
    dueLabel->setFixedWidth(dueLabel->sizeHint().width());
}

bool TasksSection::eventFilter(QObject* watched, QEvent* e)
{
    // Gaining or losing focus changes whether the options show.
    if (watched == m_field && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        refreshAddRow();
    }
    // The base result is returned, so the field still receives its focus events.
    return QWidget::eventFilter(watched, e);
}

void TasksSection::focusField()
{
    if (QWidget* w = window()) w->activateWindow();
    m_field->setFocus(Qt::OtherFocusReason);
    QPointer<PanelLineField> field(m_field);
    // Focus is set again on the next turn of the event loop, only while the field still exists and
    // is visible.
    QTimer::singleShot(0, this, [field] {
        if (field && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
    });
}

void TasksSection::submit()
{
    // The draft and the typed text become a task, falling back to the current project; the field
    // is then cleared and keeps focus for the next one.
    m_draft.addTo(m_store, m_field->text(), m_store.currentProjectID());
    m_field->clear();
    m_field->setFocus(Qt::OtherFocusReason);
    refreshAddRow();
}

void TasksSection::check(const QUuid& id)
{
    // A second click while the completion is pending changes nothing.
    if (TaskRow* row = m_rows.value(id)) row->complete();
}

void TasksSection::setScheduler(Scheduler& scheduler)
{
    // Rows made later get the new scheduler through makeRow; existing rows are switched here.
    m_scheduler = &scheduler;
    for (TaskRow* row : std::as_const(m_rows))
        row->setScheduler(scheduler);
}

void TasksSection::start(const QUuid& id)
{
    const std::optional<TodoTask> t = m_store.task(id);
    if (!t) return;
    startFromTask(m_store, *t);
    // The collapse takes the panel's views away: it runs once the click has been handled.
    NotchController* c = &m_controller;
    QTimer::singleShot(0, c, [c] { c->didStart(); });
}

void TasksSection::toggleDue(const QUuid& id)
{
    // Clicking the open task again closes its picker; any other id switches to it. The new-task
    // pickers close, so only one picker is ever open.
    m_model.setDueFor(m_model.dueFor() == id ? std::nullopt : std::optional<QUuid>(id));
    m_model.setPickingNewDue(false);
    m_model.setPickingNewEmoji(false);
}

void TasksSection::toggleNewEmoji()
{
    // Toggles the emoji grid and closes both due pickers.
    m_model.setPickingNewEmoji(!m_model.pickingNewEmoji());
    m_model.setPickingNewDue(false);
    m_model.setDueFor(std::nullopt);
}

void TasksSection::toggleNewDue()
{
    // Toggles the new-task due picker and closes the emoji grid and the task's due picker.
    m_model.setPickingNewDue(!m_model.pickingNewDue());
    m_model.setPickingNewEmoji(false);
    m_model.setDueFor(std::nullopt);
}

void TasksSection::pickNewPriority()
{
    // The menu reply may arrive after the section is gone; the QPointer makes the callback do
    // nothing then.
    QPointer<TasksSection> self(this);
    m_controller.showPriorityMenu(m_draft.priority, [self](int priority) {
        if (!self) return;
        self->m_draft.priority = priority;
        self->refreshAddRow();
    });
}

void TasksSection::pickNewProject()
{
    QPointer<TasksSection> self(this);
    m_controller.showProjectMenu(effectiveProject(), [self](std::optional<QUuid> id) {
        if (!self) return;
        self->m_draft.project = id;
        self->refreshAddRow();
    });
}

QList<TaskMenuItem> TasksSection::rowMenu(const TodoTask& task)
{
    const QUuid id = task.id;
    QList<TaskMenuItem> items;
    // Guarded items run their action on the object given, the section or the store; the last flag
    // on Delete sets it apart from the other items.
    items << TaskMenuItem::guarded(L("Начать"), this, [id](TasksSection& s) { s.start(id); });
    items << TaskProjectMenu::menu(task, m_store);
    items << PriorityPicker::menu(task, m_store);
    // The due entry appears only while the due-date feature is on.
    if (dueOn())
        items << TaskMenuItem::guarded(L("Срок"), this, [id](TasksSection& s) { s.toggleDue(id); });
    items << EmojiMenu::menu(task, m_store);
    items << TaskMenuItem::divider();
    items << TaskMenuItem::guarded(
        L("Удалить"), &m_store, [id](Store& s) { s.deleteTask(id); }, true);
    return items;
}

QWidget* TasksSection::openCard() const
{
    // Checked in this order, so the first visible card wins.
    for (QWidget* card : {static_cast<QWidget*>(m_taskDueCard), static_cast<QWidget*>(m_newDueCard),
                          static_cast<QWidget*>(m_emojiCard)})
        if (card && card->isVisibleTo(this)) return card;
    return nullptr;
}
