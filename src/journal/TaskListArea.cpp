#include "journal/TaskListArea.h"

#include "kit/Theme.h"
#include "platform/Uuid.h"

#include <QDragEnterEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>

int TaskListArea::destination(int y) const
{
    const QList<QWidget*> rows = openRows ? openRows() : QList<QWidget*>();
    for (int i = 0; i < rows.size(); ++i)
        if (y < rows[i]->geometry().center().y()) return i;
    return int(rows.size());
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
    const QList<QWidget*> rows = openRows ? openRows() : QList<QWidget*>();
    int y = 0;
    if (!rows.isEmpty())
        y = to < rows.size() ? rows[to]->geometry().top() : rows.last()->geometry().bottom();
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

void TaskListArea::paintEvent(QPaintEvent*)
{
    if (!m_marker) return;
    QPainter p(this);
    p.fillRect(QRectF(0, *m_marker - 1, width(), 2), Theme::color(Role::Accent, this));
}
