#pragma once

#include "kit/PaintedButton.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"

#include <QDialog>
#include <QUuid>
#include <optional>

class QLineEdit;
class QPainter;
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
    // An icon of the set centred in `frame`, in the secondary style of `scheme`'s palette,
    // brighter while the pointer is over its button.
    static void paintIcon(QPainter& p, const QRectF& frame, const QString& icon, double size,
                          bool hovered, const QWidget* scheme);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    double m_size;
    QSize m_frame;
    bool m_faded = false;
};

} // namespace TaskViews
