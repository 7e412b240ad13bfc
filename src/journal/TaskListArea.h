#pragma once

#include "journal/TaskRowPaint.h"
#include "journal/core/TaskListModel.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>
#include <optional>
#include <vector>

class QMimeData;
class Store;
class TaskListRow;

// The list of the tasks page: the open tasks, the new-task row, the done section's header and
// the done tasks, in one column. The tasks are painted from the model: a row becomes a widget
// only where the user works on it (under the pointer, while its menu, picker, rename or
// completion lasts, or when asked for), and goes back to paint once the work is over, so a list
// of thousands costs what its visible rows cost. It takes drops of its own open rows only.
class TaskListArea : public QWidget {
    Q_OBJECT
public:
    explicit TaskListArea(Store& store, QWidget* parent = nullptr);
    ~TaskListArea() override;

    // The widgets between the sections: the new-task row after the open tasks, the done
    // header after it (0 high while hidden). The list lays them out and follows their size.
    void setParts(QWidget* newRow, QWidget* doneHeader);
    // The tasks listed: the open ones, and the done ones while the section shows. A row made for
    // a task still listed shows it again; the others go.
    void setTasks(const QList<TodoTask>& open, const QList<TodoTask>& done);
    const TaskListModel& model() const { return m_model; }

    // The row of a listed task as a widget, made now when it was only painted; null for a task
    // that is not listed.
    TaskListRow* row(const QUuid& id);
    // The rows that are widgets now.
    int madeRows() const { return int(m_made.size()); }
    // The rectangle of a row in the list.
    QRect rowRect(int row) const;

    // The position a drop at `y` goes before: the first open row whose middle lies below it, or
    // the end of the open list.
    int destination(int y) const;
    // The data a drag of the open row at `index` carries.
    static QMimeData* rowData(int index, const QUuid& id);
    static constexpr const char* rowMime = "application/x-tavrine-task-row";
    // The insertion line while a row is dragged over the list; none otherwise.
    std::optional<int> marker() const { return m_marker; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A row was dropped: its position and the position it goes before, both in the open list
    // as shown. A drop nobody listens for is refused.
    void rowMoved(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TaskListRow* make(int row);
    // The row under a point becomes a widget and hovered; the rows no one works on go back to
    // paint.
    void workAt(const QPoint& at);
    void sweep();
    void sweepLater();
    bool isBusy(const TaskListRow* row) const;
    void startDrag(TaskListRow* row);
    // Measures every painted row again: the tasks or the font changed.
    void measure();
    // Places every row and part again, the live rows at their own heights, and repaints what
    // moved.
    void relayout();

    Store& m_store;
    TaskListModel m_model;
    QWidget* m_newRow = nullptr;
    QWidget* m_doneHeader = nullptr;
    QHash<QUuid, TaskListRow*> m_made;
    // What the rows share, read when the tasks came; the painted rows' heights.
    std::optional<TaskRowContext> m_context;
    std::vector<int> m_painted;
    std::vector<int> m_placed;
    std::optional<int> m_marker;
    bool m_dragging = false;
    bool m_sweepQueued = false;
};
