#pragma once

#include "journal/JournalPane.h"
#include "journal/core/TaskLayout.h"
#include "platform/Moment.h"
#include "tasks/TaskDraft.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>

class Defaults;
class Store;
class TavrineSegments;
class TaskBoardView;
class TaskListArea;
class TaskListRow;
class TaskCheckmark;
class ProjectMenuButton;
class Popover;
class DuePicker;
class EmojiButton;
class NewTaskRow;
class EmojiGrid;
class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class IconView;
class DueLabel;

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
    // The rows as widgets: the list paints its rows and makes a widget of one only where the
    // user works on it; these make them of every row asked for.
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
    TaskCheckmark* newPriorityButton() const;
    ProjectMenuButton* newProjectButton() const;
    DueLabel* newDueButton() const;
    EmojiButton* newEmojiButton() const;
    QList<QWidget*> newTaskControls() const;

    // ---- The done section.
    bool showsDone() const { return m_showDone; }
    void toggleDone();
    void clearDone();
    QWidget* doneHeader() const { return m_doneHeader; }
    QString doneHeaderText() const;

private:
    bool dueOn() const;
    void buildSegments();
    // Shows the layout in effect; false when it showed already.
    bool buildContent();
    void buildList();
    void buildListArea();
    void buildNewRow();
    void showNewPriorityMenu();
    void showNewProjectMenu();
    void buildDoneHeader();
    void refreshList();
    void refreshNewRow();
    QList<TaskListRow*> rows(bool done) const;

    Store& m_store;
    Defaults& m_defaults;
    TavrineSegments* m_segments = nullptr;
    QWidget* m_content = nullptr;
    TaskBoardView* m_board = nullptr;
    TaskListArea* m_list = nullptr;
    std::optional<TaskLayout> m_shown;

    Draft m_draft;
    bool m_rowHover = false;
    bool m_pickingEmoji = false;
    bool m_pickingDue = false;
    bool m_showDone = false;
    QPointer<NewTaskRow> m_newRow;
    QLineEdit* m_field = nullptr;
    QPointer<Popover> m_popover;
    QWidget* m_doneHeader = nullptr;
    QAbstractButton* m_doneToggle = nullptr;
    IconView* m_chevron = nullptr;
};
