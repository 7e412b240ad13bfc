#pragma once

#include "journal/TaskCardPaint.h"
#include "journal/core/TaskBoard.h"
#include "journal/core/TaskColumnModel.h"
#include "kit/PaintedButton.h"
#include "kit/TextLine.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;
class QMimeData;
class Store;
class TaskCard;
class TextLine;

// The colour of a column's dot in a widget's scheme.
QColor columnDotColor(const ColumnDot& dot, const QWidget* w);

// "Новая задача" with a plus, faint until the pointer is over it.
class BoardGhostButton : public PaintedButton {
    Q_OBJECT
public:
    explicit BoardGhostButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The add row's field: Escape and a loss of focus are told to its column.
class BoardAddField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void escaped();
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// The cards of a column, one below the other. They are painted from the column's model of
// places; a card becomes a live TaskCard only where the user works on it (under the pointer,
// while its menu, rename, completion or drag lasts, or when asked for), and goes back to paint
// once the work is over, so a column of thousands costs what its visible cards cost.
class TaskColumnCards : public QWidget {
    Q_OBJECT
public:
    TaskColumnCards(Store& store, TaskLayout layout, QWidget* parent = nullptr);

    // The tasks listed, in order. A card made for a task still listed shows it again; the
    // others go.
    void setTasks(const QList<TodoTask>& tasks);
    const TaskColumnModel& model() const { return m_model; }
    // The width the cards are laid out for; they are measured for it unless `measure` is false
    // (new tasks follow).
    void setCardWidth(int width, bool measure = true);
    // The card of a listed task as a widget, made now when it was only painted; null for a task
    // that is not listed.
    TaskCard* card(const QUuid& id);
    // Every card as a widget, in order.
    QList<TaskCard*> cards();
    // The cards that are widgets now.
    int madeCards() const { return int(m_made.size()); }
    QRect cardRect(int card) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TaskCard* make(int card);
    // The card under a point becomes a widget and hovered; the cards no one works on go back
    // to paint.
    void workAt(const QPoint& at);
    void sweep();
    void sweepLater();
    bool isBusy(const TaskCard* card) const;
    void startDrag(TaskCard* card, const QPoint& at);
    void drop(TaskCard* card);
    // Measures every painted card again: the store, the width or the font changed.
    void measure();
    // Places the cards, the live ones at their own heights, and repaints what moved.
    void relayout();

    Store& m_store;
    TaskLayout m_layout;
    TaskColumnModel m_model;
    // What the cards share, read when the tasks came; the painted cards' heights.
    std::optional<TaskCardContext> m_context;
    std::vector<int> m_painted;
    QHash<QUuid, TaskCard*> m_made;
    std::vector<int> m_placed;
    int m_width = 0;
    QPointer<TaskCard> m_dragged;
    bool m_sweepQueued = false;
    // Cards not measured yet: a column not on screen waits for its width.
    bool m_stale = false;
};

// One column of the board: its header, its cards, and, where the column adds tasks, the ghost
// button that turns into a field. The whole column's height takes drops of task ids.
class TaskColumnView : public QWidget {
    Q_OBJECT
public:
    // `columnWidth`: the width the board gives it (see setColumnWidth).
    TaskColumnView(Store& store, const TaskColumn& column, TaskLayout layout,
                   QWidget* parent = nullptr, int columnWidth = width);

    // The column as the model built it now; cards of tasks still listed are kept.
    void setColumn(const TaskColumn& column);
    const TaskColumn& column() const { return m_column; }
    // Every card as a widget (see TaskColumnCards::cards), and one card.
    QList<TaskCard*> cards() const;
    TaskCard* card(const QUuid& id) const;
    TaskColumnCards* cardList() const { return m_cards; }
    // The width the board gives the column; its cards are measured again for it unless
    // `measure` is false (a new column follows).
    void setColumnWidth(int width, bool measure = true);
    QString countText() const;
    bool isTargeted() const { return m_targeted; }
    bool isAdding() const { return m_adding; }
    BoardGhostButton* ghostButton() const { return m_ghost; }
    // The add row's field, made when the column first adds; null before.
    BoardAddField* addField() const { return m_field; }

    // What the add row does.
    void beginAdding();
    void commit();
    void cancelAdding();

    // The board gives its columns this width while it has the room, and shares less between
    // them down to the least before it scrolls: three columns fit the journal's least width.
    static constexpr int width = 272;
    static constexpr int leastWidth = 146;

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void setTargeted(bool targeted);
    void makeField();
    void closeField();

    Store& m_store;
    TaskColumn m_column;
    TaskLayout m_layout;
    bool m_targeted = false;
    bool m_adding = false;
    bool m_closing = false;
    QWidget* m_panel;
    QWidget* m_pill;
    TextLine* m_count;
    TaskColumnCards* m_cards;
    BoardGhostButton* m_ghost;
    QVBoxLayout* m_box;
    BoardAddField* m_field = nullptr;
};

// One empty column in the list of empty columns: its dot and title, a drop target.
class EmptyColumnRow : public QWidget {
    Q_OBJECT
public:
    EmptyColumnRow(Store& store, const TaskColumn& column, QWidget* parent = nullptr);
    const TaskColumn& column() const { return m_column; }
    bool isTargeted() const { return m_targeted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    Store& m_store;
    TaskColumn m_column;
    bool m_targeted = false;
};

// The task board: the columns of a layout side by side in a horizontally scrolling row, then
// the empty columns that step aside, listed under "Пустые". It rebuilds from the store on
// every change.
class TaskBoardView : public QWidget {
    Q_OBJECT
public:
    TaskBoardView(Store& store, TaskLayout layout, QWidget* parent = nullptr);

    TaskLayout layout() const { return m_layout; }
    // The columns in the row, in order.
    QList<TaskColumnView*> columnViews() const;
    TaskColumnView* columnView(const QString& id) const { return m_columns.value(id); }
    // The rows of the empty columns' list, in order; none while every column shows.
    QList<EmptyColumnRow*> emptyRows() const;
    QWidget* emptyList() const { return m_emptyList; }
    TaskCard* card(const QUuid& id) const;

    // Runs a column's drop action for each task id of the data; false when the column takes no
    // drop or the data names no id.
    static bool dropOn(const TaskColumn& column, Store& store, const QMimeData* data);
    // The width of each of `columns` columns in a board `room` wide (the list of empty columns
    // beside them when `emptyList`).
    static int columnWidth(int room, int columns, bool emptyList);
    static constexpr int emptyListWidth = 210;

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shareWidth();

    Store& m_store;
    TaskLayout m_layout;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowBox;
    QHash<QString, TaskColumnView*> m_columns;
    QList<QString> m_order;
    QWidget* m_emptyList = nullptr;
};
