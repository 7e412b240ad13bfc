#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QMimeData;

// The list of the tasks page: the open rows, which a drag reorders, the new-task row, and the
// done section. It takes drops of its own open rows only.
class TaskListArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The open rows in order, for the drop position.
    std::function<QList<QWidget*>()> openRows;

    // The position a drop at `y` goes before: the first open row whose middle lies below it, or
    // the end of the open list.
    int destination(int y) const;
    // The data a drag of the open row at `index` carries.
    static QMimeData* rowData(int index, const QUuid& id);
    static constexpr const char* rowMime = "application/x-tavrine-task-row";
    // The insertion line while a row is dragged over the list; none otherwise.
    std::optional<int> marker() const { return m_marker; }

signals:
    // A row was dropped: its position and the position it goes before, both in the open list
    // as shown. A drop nobody listens for is refused.
    void rowMoved(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<int> m_marker;
};
