#include "journal/TaskListArea.h"

#include "journal/TaskListRow.h"
#include "journal/TaskRowPaint.h"
#include "kit/Theme.h"
#include "model/Extra.h"
#include "platform/Settings.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLayout>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidgetItem>

namespace {

// The list's margins: the rows and parts span the width between the sides.
constexpr int side = 24;
constexpr int topMargin = 10;
constexpr int bottomMargin = 16;

// The height a box layout gives a widget: none while it is hidden.
int layoutHeight(QWidget* w)
{
    if (!w) return 0;
    QWidgetItem item(w);
    return item.isEmpty() ? 0 : item.sizeHint().height();
}

// Sets a widget's place as a box layout would, within its size limits.
void place(QWidget* w, const QRect& rect)
{
    QWidgetItem item(w);
    item.setGeometry(rect);
}

} // namespace

TaskListArea::~TaskListArea() = default;

TaskListArea::TaskListArea(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setMouseTracking(true);
}

void TaskListArea::setParts(QWidget* newRow, QWidget* doneHeader)
{
    m_newRow = newRow;
    m_doneHeader = doneHeader;
    for (QWidget* w : {newRow, doneHeader}) {
        w->setParent(this);
        w->installEventFilter(this);
    }
    relayout();
}

void TaskListArea::setTasks(const QList<TodoTask>& open, const QList<TodoTask>& done)
{
    m_model.setTasks(open, done);
    // The rows of tasks no longer listed leave the list before any is hidden: hiding a row lays
    // the list out again, which places every row still in it.
    QList<TaskListRow*> gone;
    for (auto it = m_made.begin(); it != m_made.end();) {
        const int row = m_model.row(it.key());
        if (row >= 0) {
            (*it)->setTask(m_model.task(row));
            ++it;
            continue;
        }
        gone << *it;
        it = m_made.erase(it);
    }
    for (TaskListRow* row : gone) {
        row->hide();
        row->deleteLater();
    }
    measure();
}

QRect TaskListArea::rowRect(int row) const
{
    return QRect(side, m_model.top(row), width() - 2 * side, m_model.height(row));
}

TaskListRow* TaskListArea::row(const QUuid& id)
{
    const int row = m_model.row(id);
    return row < 0 ? nullptr : make(row);
}

TaskListRow* TaskListArea::make(int index)
{
    const TodoTask& task = m_model.task(index);
    if (TaskListRow* made = m_made.value(task.id)) return made;
    auto* row = new TaskListRow(m_store, task, this);
    row->installEventFilter(this);
    connect(row, &TaskListRow::dragStarted, this, [this, row] { startDrag(row); });
    m_made.insert(task.id, row);
    // Placed before it shows, so that no pointer meets it where it is not.
    row->setGeometry(rowRect(index));
    row->show();
    relayout();
    return row;
}

bool TaskListArea::isBusy(const TaskListRow* row) const
{
    return row->isChecking() || row->renameDialog() || row->isPickingEmoji() || row->isPickingDue();
}

void TaskListArea::workAt(const QPoint& at)
{
    const int index = m_model.rowAt(at.y());
    TaskListRow* here = nullptr;
    if (index >= 0 && at.x() >= side && at.x() < width() - side) {
        here = make(index);
        here->setHovered(true);
    }
    // The list itself has the pointer: no other row is under it.
    for (TaskListRow* row : std::as_const(m_made))
        if (row != here) row->setHovered(false);
    sweep();
}

void TaskListArea::sweep()
{
    m_sweepQueued = false;
    // A menu or a drag of a row runs on: its row stays until it is over.
    if (m_dragging || QApplication::activePopupWidget()) return;
    bool gone = false;
    for (auto it = m_made.begin(); it != m_made.end();) {
        TaskListRow* row = *it;
        if (row->isHovered() || isBusy(row)) {
            ++it;
            continue;
        }
        it = m_made.erase(it);
        row->hide();
        row->deleteLater();
        gone = true;
    }
    if (gone) {
        m_placed.clear();
        relayout();
    }
}

void TaskListArea::sweepLater()
{
    if (m_sweepQueued) return;
    m_sweepQueued = true;
    QTimer::singleShot(0, this, &TaskListArea::sweep);
}

void TaskListArea::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (e->buttons() == Qt::NoButton) workAt(e->position().toPoint());
}

void TaskListArea::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    sweepLater();
}

void TaskListArea::wheelEvent(QWheelEvent* e)
{
    // The scroll area moves the list under a still pointer: the row now under it becomes the
    // one worked on once the list has moved.
    e->ignore();
    QPointer<TaskListArea> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->underMouse()) self->workAt(self->mapFromGlobal(QCursor::pos()));
    });
}

void TaskListArea::startDrag(TaskListRow* row)
{
    const int index = m_model.row(row->task().id);
    if (index < 0 || m_model.isDone(index)) return;
    QPointer<TaskListArea> self(this);
    auto* drag = new QDrag(row);
    drag->setMimeData(rowData(index, row->task().id));
    drag->setPixmap(row->grab());
    m_dragging = true;
    drag->exec(Qt::MoveAction);
    if (!self) return;
    m_dragging = false;
    sweepLater();
}

// ---- Places and paint

void TaskListArea::measure()
{
    m_context.emplace(m_store, Settings::get(m_store.defaults(), Settings::extra[Extra::dueDates]));
    m_painted.resize(size_t(m_model.count()));
    for (int i = 0; i < m_model.count(); ++i)
        m_painted[size_t(i)] = TaskRowPaint::height(m_context->look(m_model.task(i)));
    m_placed.clear();
    relayout();
}

void TaskListArea::relayout()
{
    if (m_painted.size() != size_t(m_model.count())) return;
    // The heights of the rows, then of the parts, then the width: when none changed, nothing
    // moves.
    std::vector<int> heights = m_painted;
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
        heights[size_t(m_model.row(it.key()))] = TaskRowPaint::height((*it)->look());
    const int newRowHeight = layoutHeight(m_newRow);
    const int doneHeaderHeight = layoutHeight(m_doneHeader);
    heights.insert(heights.end(), {newRowHeight, doneHeaderHeight, width()});
    if (heights == m_placed) return;
    m_placed = std::move(heights);
    m_model.place(topMargin, m_placed, newRowHeight, doneHeaderHeight, bottomMargin);

    const int inner = width() - 2 * side;
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
        place(*it, rowRect(m_model.row(it.key())));
    if (m_newRow) place(m_newRow, QRect(side, m_model.newRowTop(), inner, newRowHeight));
    if (m_doneHeader)
        place(m_doneHeader, QRect(side, m_model.doneHeaderTop(), inner, doneHeaderHeight));
    // The scroll area follows the list's height: grown at once, shrunk back to the room there
    // is.
    const int content = m_model.contentHeight();
    setMinimumHeight(content);
    if (parentWidget() && height() > content)
        resize(width(), std::max(content, parentWidget()->height()));
    updateGeometry();
    update();
}

QSize TaskListArea::sizeHint() const
{
    return QSize(2 * side, m_model.contentHeight());
}

QSize TaskListArea::minimumSizeHint() const
{
    return sizeHint();
}

void TaskListArea::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout();
}

void TaskListArea::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
        e->type() == QEvent::PaletteChange)
        measure();
}

bool TaskListArea::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::LayoutRequest:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // A part or a row changed its size: the rows below it move.
        relayout();
        break;
    case QEvent::Leave:
        if (qobject_cast<TaskListRow*>(watched)) sweepLater();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void TaskListArea::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect dirty = e->rect();
    if (m_context)
        for (int i = m_model.firstRowFrom(dirty.top());
             i < m_model.count() && m_model.top(i) <= dirty.bottom(); ++i) {
            const TodoTask& task = m_model.task(i);
            if (m_made.contains(task.id)) continue;
            TaskRowPaint::paint(p, m_context->look(task), rowRect(i), this);
        }
    if (m_marker)
        p.fillRect(QRectF(0, *m_marker - 1, width(), 2), Theme::color(Role::Accent, this));
}

// ---- Drops

int TaskListArea::destination(int y) const
{
    return m_model.destination(y);
}

QMimeData* TaskListArea::rowData(int index, const QUuid& id)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(rowMime), QByteArray::number(index));
    data->setText(tav::Uuid::text(id));
    return data;
}

void TaskListArea::dragEnterEvent(QDragEnterEvent* e)
{
    if (!e->mimeData()->hasFormat(QString::fromLatin1(rowMime))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void TaskListArea::dragMoveEvent(QDragMoveEvent* e)
{
    if (!e->mimeData()->hasFormat(QString::fromLatin1(rowMime))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const int to = destination(e->position().toPoint().y());
    const int open = m_model.openCount();
    int y = 0;
    if (open > 0) y = to < open ? m_model.top(to) : rowRect(open - 1).bottom();
    if (m_marker != y) {
        m_marker = y;
        update();
    }
}

void TaskListArea::dragLeaveEvent(QDragLeaveEvent* e)
{
    QWidget::dragLeaveEvent(e);
    m_marker.reset();
    update();
}

void TaskListArea::dropEvent(QDropEvent* e)
{
    m_marker.reset();
    update();
    bool ok = false;
    const int from = e->mimeData()->data(QString::fromLatin1(rowMime)).toInt(&ok);
    if (!ok || !isSignalConnected(QMetaMethod::fromSignal(&TaskListArea::rowMoved))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    emit rowMoved(from, destination(e->position().toPoint().y()));
}
