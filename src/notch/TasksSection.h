#pragma once

#include "model/TodoTask.h"
#include "platform/Moment.h"
#include "tasks/TaskDraft.h"
#include "tasks/TaskMenu.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class Store;
class NotchModel;
class NotchController;
class Scheduler;
class TaskCheckmark;
class PanelLineField;
class DelayedCompletion;
class DueLabel;
class DuePicker;
class NewTaskRow;
class EmojiGrid;
class RowCard;
class QVBoxLayout;

// One open task of the tasks tab: the check, the title (a click starts a timer), the project
// (a click picks another), blank space and the play mark (both start), and the due caption.
class TaskRow : public QWidget {
    Q_OBJECT
public:
    // The check completes the task `completionDelay` seconds later, on `scheduler`.
    TaskRow(Store& store, const TodoTask& task, Scheduler& scheduler, double completionDelay,
            QWidget* parent = nullptr);

    void set(const TodoTask& task, bool pickingDue, bool dueOn, Moment now);
    // The once-a-second refresh: the due caption follows the clock; the rest only when the
    // due switch or the picking changed.
    void tick(bool pickingDue, bool dueOn, Moment now);
    const TodoTask& task() const { return m_task; }
    // The check was clicked: the task looks done until its row goes.
    bool isChecked() const;
    // Checks the task; false while it is checked already.
    bool complete();
    void setScheduler(Scheduler& scheduler);

    // Looked up when the context menu opens, so that it shows the task as it is then.
    std::function<QList<TaskMenuItem>()> menu;

    TaskCheckmark* check() const { return m_check; }
    DueLabel* dueLabel() const { return m_due; }
    QAbstractButton* titleButton() const { return m_title; }
    QAbstractButton* projectButton() const { return m_project; }
    QAbstractButton* blankButton() const { return m_blank; }
    QAbstractButton* playButton() const { return m_play; }
    QString titleText() const;
    QString projectText() const;
    bool isHovered() const { return m_hover; }
    bool showsDue() const;

    static constexpr int rowHeight = 28;

signals:
    void checkClicked();
    // The title, the blank space or the play mark.
    void startClicked();
    void projectClicked();
    void dueClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void relayout();
    void restyle();

    Store& m_store;
    TodoTask m_task;
    bool m_pickingDue = false;
    bool m_dueOn = false;
    bool m_hover = false;
    DelayedCompletion* m_completion;
    TaskCheckmark* m_check;
    QAbstractButton* m_title;
    QAbstractButton* m_project;
    QAbstractButton* m_blank;
    DueLabel* m_due;
    QAbstractButton* m_play;
};

// The tasks tab of the expanded panel: the first four open tasks, a footer to the journal when
// more are open, the add-task row with its options, and the inline emoji and due cards. It
// reads the store at every refresh; what the user types and chooses for the next task is its
// own state.
class TasksSection : public QWidget {
    Q_OBJECT
public:
    TasksSection(Store& store, NotchModel& model, NotchController& controller, Scheduler& scheduler,
                 QWidget* parent = nullptr);

    static constexpr int shownTasks = 4;
    static constexpr double completionDelay = 0.45;

    void setScheduler(Scheduler& scheduler);

    void refresh();
    // The once-a-second redraw of the due captions.
    void tick(Moment now);

    // ---- The next task.
    // Its project falls back to the current project.
    using Draft = TaskDraft;
    const Draft& draft() const { return m_draft; }
    // Whether the add row shows its options: anything set, hovered, focused or open.
    static bool showsOptions(const Draft& draft, bool hovered, bool focused, bool emojiOpen,
                             bool dueOpen);
    bool optionsShown() const;
    std::optional<QUuid> effectiveProject() const;

    // ---- What the controls do.
    void submit();
    void check(const QUuid& id);
    void start(const QUuid& id);
    void toggleDue(const QUuid& id);
    void toggleNewEmoji();
    void toggleNewDue();
    void pickNewPriority();
    void pickNewProject();
    QList<TaskMenuItem> rowMenu(const TodoTask& task);

    // ---- Parts, for the panel's checks.
    QList<TaskRow*> rows() const;
    TaskRow* row(const QUuid& id) const { return m_rows.value(id); }
    PanelLineField* field() const { return m_field; }
    QAbstractButton* footer() const { return m_footer; }
    QString footerText() const;
    EmojiGrid* newEmojiGrid() const { return m_emojiGrid; }
    DuePicker* newDuePicker() const { return m_newDue; }
    DuePicker* taskDuePicker() const { return m_taskDue; }
    NewTaskRow* addRow() const { return m_addRow; }
    QAbstractButton* projectChip() const { return m_chip; }
    QString projectChipText() const;
    DueLabel* newDueLabel() const;
    // The inline card open now (a task's due card, the next task's due card or its emoji
    // grid), none when all are closed.
    QWidget* openCard() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool dueOn() const;
    void refreshRows(const QList<TodoTask>& open, std::optional<QUuid> dueFor, bool due,
                     Moment now);
    TaskRow* makeRow(const TodoTask& task);
    void refreshTaskDue(std::optional<QUuid> dueFor);
    void placeRows(qsizetype openCount);
    void placeNewTaskCards(bool due);
    void buildAddRow();
    void refreshAddRow();
    void focusField();

    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
    Scheduler* m_scheduler;
    Draft m_draft;
    bool m_rowHover = false;

    QVBoxLayout* m_column;
    QHash<QUuid, TaskRow*> m_rows;
    QList<QUuid> m_order;
    QAbstractButton* m_footer;
    NewTaskRow* m_addRow;
    PanelLineField* m_field;
    QAbstractButton* m_chip;
    RowCard* m_emojiCard;
    EmojiGrid* m_emojiGrid;
    RowCard* m_newDueCard;
    DuePicker* m_newDue;
    RowCard* m_taskDueCard = nullptr;
    DuePicker* m_taskDue = nullptr;
    std::optional<QUuid> m_taskDueFor;
};
