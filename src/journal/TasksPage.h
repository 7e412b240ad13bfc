#pragma once

#include "journal/JournalPane.h"
#include "journal/core/TaskLayout.h"
#include "notch/TaskDraft.h"
#include "platform/Moment.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>

class Defaults;
class Store;
class TavrineSegments;
class TaskBoardView;
class TaskListRow;
class TaskCheckmark;
class ProjectMenuButton;
class Popover;
class DuePicker;
class EmojiGrid;
class QAbstractButton;
class QLineEdit;
class QMimeData;
class QScrollArea;
class QVBoxLayout;
class IconView;
namespace TaskViews {
class DueButton;
}

// The list of the tasks page: the open rows, which a drag reorders, the new-task row, and the
// done section. It takes drops of its own open rows only.
class TaskListArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The open rows in order, for the drop position.
    std::function<QList<QWidget*>()> openRows;
    // A row was dropped: its position and the position it goes before, both in the open list
    // as shown.
    std::function<void(int from, int to)> moved;

    // The position a drop at `y` goes before: the first open row whose middle lies below it, or
    // the end of the open list.
    int destination(int y) const;
    // The data a drag of the open row at `index` carries.
    static QMimeData* rowData(int index, const QUuid& id);
    static constexpr const char* rowMime = "application/x-tavrine-task-row";
    // The insertion line while a row is dragged over the list; none otherwise.
    std::optional<int> marker() const { return m_marker; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<int> m_marker;
};

// The tasks page of the journal: the layout switch in the header, and the list (the open
// tasks, a row for a new task and the done section) or the board of the chosen layout.
class TasksPage : public JournalPane {
    Q_OBJECT
public:
    TasksPage(Store& store, Defaults& defaults, QWidget* parent = nullptr);

    QString title() const override;
    QString subtitle() const override;
    QList<QWidget*> toolbarWidgets() const override;

    // The layout in effect and the ones offered.
    TaskLayout current() const;
    // What the layout switch does: stores the choice and shows it.
    void chooseLayout(TaskLayout layout);
    TavrineSegments* layoutControl() const { return m_segments; }
    // The board while a board shows, else null; the list's parts while the list shows.
    TaskBoardView* board() const { return m_board; }
    TaskListArea* list() const { return m_list; }
    QList<TaskListRow*> openRows() const;
    QList<TaskListRow*> doneRows() const;
    TaskListRow* row(const QUuid& id) const;

    // ---- The new task.
    // Its project falls back to the timer's draft project.
    using Draft = TaskDraft;
    const Draft& draft() const { return m_draft; }
    std::optional<QUuid> newProjectID() const;
    static bool showsNewTaskControls(const Draft& draft, bool rowHover, bool pickingEmoji,
                                     bool pickingDue);
    bool newTaskControlsShown() const;
    QLineEdit* newTaskField() const { return m_field; }
    void setNewRowHover(bool hover);
    void addTask();
    void chooseNewPriority(int priority);
    void chooseNewProject(std::optional<QUuid> project);
    void chooseNewEmoji(const std::optional<QString>& emoji);
    void chooseNewDue(std::optional<Moment> day, std::optional<int> minutes);
    void pickNewEmoji();
    void pickNewDue();
    bool isPickingNewEmoji() const { return m_pickingEmoji; }
    bool isPickingNewDue() const { return m_pickingDue; }
    TaskCheckmark* newPriorityButton() const { return m_priority; }
    ProjectMenuButton* newProjectButton() const { return m_projectButton; }
    TaskViews::DueButton* newDueButton() const { return m_dueButton; }
    QAbstractButton* newEmojiButton() const { return m_emojiButton; }
    QList<QWidget*> newTaskControls() const;

    // ---- The done section.
    bool showsDone() const { return m_showDone; }
    void toggleDone();
    void clearDone();
    QWidget* doneHeader() const { return m_doneHeader; }
    QString doneHeaderText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool dueOn() const;
    void buildSegments();
    void buildContent();
    void buildList();
    void refreshList();
    void refreshNewRow();
    void startRowDrag(TaskListRow* row);

    Store& m_store;
    Defaults& m_defaults;
    TavrineSegments* m_segments = nullptr;
    QWidget* m_content = nullptr;
    TaskBoardView* m_board = nullptr;
    TaskListArea* m_list = nullptr;
    QVBoxLayout* m_listBox = nullptr;
    QHash<QUuid, TaskListRow*> m_open;
    QHash<QUuid, TaskListRow*> m_done;
    QList<QUuid> m_openOrder;
    QList<QUuid> m_doneOrder;
    std::optional<TaskLayout> m_shown;

    Draft m_draft;
    bool m_rowHover = false;
    bool m_pickingEmoji = false;
    bool m_pickingDue = false;
    bool m_showDone = false;
    QWidget* m_newRow = nullptr;
    QLineEdit* m_field = nullptr;
    QWidget* m_controls = nullptr;
    TaskCheckmark* m_priority = nullptr;
    QAbstractButton* m_emojiButton = nullptr;
    ProjectMenuButton* m_projectButton = nullptr;
    TaskViews::DueButton* m_dueButton = nullptr;
    QPointer<Popover> m_popover;
    QWidget* m_doneHeader = nullptr;
    QAbstractButton* m_doneToggle = nullptr;
    IconView* m_chevron = nullptr;
};
