#pragma once

#include "journal/core/TaskLayout.h"
#include "kit/Views.h"
#include "model/TodoTask.h"
#include "notch/TaskMenu.h"
#include "platform/Scheduler.h"

#include <QDialog>
#include <QPoint>
#include <QUuid>
#include <optional>

class QLabel;
class QLineEdit;
class QMimeData;
class Store;

// What the task rows and cards of the journal share: the drag item of a task, the rename
// dialog, the start-or-running match and the small painted parts.
namespace TaskViews {

// A dragged task: its id as upper-case hyphenated text.
QMimeData* dragData(const QUuid& id);
// The task ids a drop carries: every line of its text that reads as a UUID, in order.
QList<QUuid> droppedIds(const QMimeData* data);

// Whether a running entry (the store's first entry without an end) carries the task's title
// and project exactly.
bool isRunning(const Store& store, const TodoTask& task);

// The dialog "Название задачи" with its field and the buttons "Отмена" and "Сохранить".
class RenameDialog : public QDialog {
    Q_OBJECT
public:
    RenameDialog(Store& store, const TodoTask& task, QWidget* parent);
    QLineEdit* field() const { return m_field; }
    // "Сохранить": the trimmed text becomes the title of the task shown (a blank text changes
    // nothing); the dialog closes.
    void save();

private:
    Store& m_store;
    TodoTask m_task;
    QLineEdit* m_field;
};

// A borderless button that shows an icon of the set in the secondary style; while faded it
// draws nothing and keeps its place.
class IconButton : public PaintedButton {
    Q_OBJECT
public:
    IconButton(const QString& icon, double size, QSize frame, QWidget* parent = nullptr);
    void setIcon(const QString& icon, double size);
    const QString& iconName() const { return m_icon; }
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }
    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    double m_size;
    QSize m_frame;
    bool m_faded = false;
};

// A task's due as its caption in the due colour, or the calendar icon when there is none.
class DueButton : public PaintedButton {
    Q_OBJECT
public:
    DueButton(double iconSize, QWidget* parent = nullptr);
    void set(std::optional<Moment> due, std::optional<int> minutes, Moment now);
    QString text() const;
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_iconSize;
    std::optional<Moment> m_due;
    std::optional<int> m_minutes;
    Moment m_now;
};

// The colour of a due caption in a widget's scheme.
QColor dueColor(Moment due, std::optional<int> minutes, Moment now, const QWidget* w);

} // namespace TaskViews

// One task on the task board: its emoji and title, its chips (running, project, priority,
// due), and on hover the start or stop and complete buttons, or "Вернуть" for a done task. A
// card is dragged as the task's id; a double click renames the task.
class TaskCard : public QWidget {
    Q_OBJECT
public:
    TaskCard(Store& store, const TodoTask& task, TaskLayout layout, QWidget* parent = nullptr);

    // The task as the column lists it now.
    void setTask(const TodoTask& task);
    const TodoTask& task() const { return m_task; }
    TaskLayout layout() const { return m_layout; }

    // ---- What the controls do.
    void start();
    void stop();
    // Looks done at once; the store completes the task a quarter second later, if it is still
    // open then.
    void complete();
    // Cancels a pending completion; otherwise reopens the task when the store holds it done.
    void reopen();
    void beginRename();
    QList<TaskMenuItem> menuItems();

    // ---- What it shows.
    bool isChecking() const { return m_checking; }
    bool isHovered() const { return m_hover; }
    void setHovered(bool hover);
    bool isRunning() const;
    bool looksDone() const { return m_task.done || m_checking; }
    // The chips' texts in order ("Идёт", the project, the priority) and the due caption.
    QStringList chipTexts() const;
    QString dueText() const;
    QString titleText() const;
    // The hover buttons' icons, left to right; empty without hover.
    QStringList hoverIcons() const;
    TaskViews::IconButton* startButton() const { return m_startStop; }
    TaskViews::IconButton* completeButton() const { return m_complete; }
    TaskViews::IconButton* reopenButton() const { return m_reopen; }
    TaskViews::RenameDialog* renameDialog() const { return m_rename; }

    static constexpr double completionDelay = 0.25;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void refresh();
    void placeHoverGroup();
    bool dueOn() const;

    Store& m_store;
    TodoTask m_task;
    TaskLayout m_layout;
    bool m_hover = false;
    bool m_checking = false;
    std::optional<Scheduler::Id> m_pending;
    QPoint m_pressAt;
    bool m_pressed = false;
    QLabel* m_title;
    QWidget* m_chips;
    QWidget* m_group;
    TaskViews::IconButton* m_startStop;
    TaskViews::IconButton* m_complete;
    TaskViews::IconButton* m_reopen;
    TaskViews::RenameDialog* m_rename = nullptr;
};
