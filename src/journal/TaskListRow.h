#pragma once

#include "journal/TaskItem.h"
#include "journal/TaskRowPaint.h"
#include "model/Project.h"
#include "model/TodoTask.h"

#include <QPointer>
#include <QWidget>

class Store;
class TaskCheckmark;
class Popover;
class DueLabel;
class DuePicker;
class EmojiGrid;

// The project of a task or of the next task as a small button: the project's dot and name, or
// "Проект"; a click opens its menu under it.
class ProjectMenuButton : public PaintedButton {
    Q_OBJECT
public:
    // `capsule`: drawn on a faint capsule with 10 points of room each side (the new-task row).
    ProjectMenuButton(bool capsule, double fontSize, QWidget* parent = nullptr);
    void set(const std::optional<Project>& project);
    QString text() const;
    QSize sizeHint() const override;

    // The text a button shows for a project, or without one.
    static QString textOf(bool capsule, const std::optional<Project>& project);
    // Draws what a button shows in `rect`: the capsule, the project's dot and the text, in the
    // painter's font and `scheme`'s colours.
    static void paint(QPainter& p, const QRectF& rect, bool capsule,
                      const std::optional<Project>& project, const QWidget* scheme);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    bool m_capsule;
    std::optional<Project> m_project;
    // The width of the text last measured: a page of tasks asks for it again and again.
    mutable QString m_measured;
    mutable int m_width = -1;
};

// Shows task menu items in a menu under a widget; the chosen item runs once the menu closed.
void popUpTaskMenuBelow(const QList<TaskMenuItem>& items, QWidget* anchor);

// One task of the tasks page's list: its check, its title with its project under it, and at its
// end the due, emoji and start buttons. A double click renames the task. It draws itself as the
// list paints the rows no one works on (TaskRowPaint); its buttons only take the pointer.
class TaskListRow : public TaskItem {
    Q_OBJECT
public:
    TaskListRow(Store& store, const TodoTask& task, QWidget* parent = nullptr);

    // ---- What the controls do.
    // The check: a done task reopens at once; an open one looks done at once and is completed
    // 0.45 s later if it is still open then. Further clicks while it waits change nothing.
    void clickCheck();
    void pickEmoji();
    void pickDue();
    QList<TaskMenuItem> projectMenuItems();

    // ---- What it shows.
    // The row's look now: its task, its state and the store's projects.
    TaskRowLook look() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool isPickingEmoji() const { return m_pickingEmoji; }
    bool isPickingDue() const { return m_pickingDue; }
    TaskCheckmark* check() const { return m_check; }
    ProjectMenuButton* projectButton() const { return m_project; }
    DueLabel* dueButton() const { return m_due; }
    TaskViews::IconButton* emojiButton() const { return m_emoji; }
    TaskViews::IconButton* startButton() const { return m_start; }
    DuePicker* duePicker() const { return m_duePicker; }
    EmojiGrid* emojiGrid() const { return m_emojiGrid; }

    static constexpr double completionDelay = 0.45;

signals:
    // A drag of the row began at a point of it (the list moves the rows).
    void dragStarted(const QPoint& at);

protected:
    void refresh() override;
    void dragFrom(const QPoint& at) override;
    QList<TaskMenuItem> moreMenuItems() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeParts();

    bool m_pickingEmoji = false;
    bool m_pickingDue = false;
    TaskCheckmark* m_check;
    ProjectMenuButton* m_project;
    DueLabel* m_due;
    TaskViews::IconButton* m_emoji;
    TaskViews::IconButton* m_start;
    QPointer<Popover> m_popover;
    DuePicker* m_duePicker = nullptr;
    EmojiGrid* m_emojiGrid = nullptr;
};
