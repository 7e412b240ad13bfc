#pragma once

#include "journal/EntryBlock.h"
#include "journal/EntryMenu.h"
#include "journal/core/CalendarMath.h"
#include "journal/core/DayGridMath.h"
#include "platform/Moment.h"

#include <QScrollArea>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <optional>

class Defaults;
class DayGrid;
class Store;

// The painted content of the day grid's scroll area: 12 pt of padding, the day's hours, 12 pt
// of padding. It hands its painting and its mouse to the grid.
class DayGridCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DayGridCanvas(DayGrid& grid);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    DayGrid& m_grid;
};

// One calendar day as a scrolling grid of hours with a block per entry, the present-time line,
// the hover card of the entry the pointer rests on, and the mouse editing of entries: a click
// opens the editor, a drag moves the entry or one of its edges (stored on release with an
// undo offer), a drag or a double click on empty time proposes a new entry in the editor.
//
// Positions given to the handlers are in the canvas's coordinates (the grid's space shifted
// down by the padding), so a test can drive the grid as the mouse does.
class DayGrid : public QScrollArea {
    Q_OBJECT
public:
    DayGrid(Store& store, Defaults& defaults, QWidget* parent = nullptr);
    ~DayGrid() override;

    // The shown day and the hour height; either change scrolls to the first interesting hour
    // again and cancels a gesture in progress.
    void setDay(const Interval& day);
    void setHourHeight(double hourHeight);
    // The entry whose card shows without a pointer.
    void setHovered(std::optional<QUuid> id);

    const Interval& day() const { return m_day; }
    double hourHeight() const { return m_hourHeight; }
    // The moment the drawing is for: taken when the grid is built and renewed every 30 s and
    // on every change of the store.
    Moment now() const { return m_now; }
    DayGridCanvas* canvas() const { return m_canvas; }
    QTimer* clockTimer() { return &m_clock; }
    QTimer* hoverTimer() { return &m_hoverTimer; }

    // The placements drawn now: the store's entries on the day, the dragged one at its
    // dragged times in its old column.
    QList<CalendarPlacement> placements() const;
    QRectF blockFrame(const CalendarPlacement& placement) const;
    double areaWidth() const;
    // The store's version of a placed entry, or the placement's own when the store has none.
    Entry blockEntry(const CalendarPlacement& placement) const;
    bool draggable(const Entry& entry) const;

    const std::optional<CalendarDrag>& drag() const { return m_drag; }
    const std::optional<DayGridMath::Creating>& creating() const { return m_creating; }
    const std::optional<QUuid>& hovered() const { return m_hovered; }
    // The hover card shows now (hovered entry placed, no drag, nothing being drawn).
    bool cardShown() const;
    bool pillShown() const;
    const EdgeCursor& edgeCursor() const { return m_cursor; }

    // The mouse, in canvas coordinates.
    void press(const QPointF& at);
    void moveTo(const QPointF& at, bool buttonDown);
    void release(const QPointF& at);
    void doubleClick(const QPointF& at);
    void pointerLeft();
    // The context menu's items for a block at a point; none off the blocks.
    QList<MenuAction> menuAt(const QPointF& at);

    // Ends a move or resize of the entry: stores the moved entry and offers the undo, unless
    // nothing changed or the store refused it.
    void commit(const Entry& entry);
    void finishCreating();
    void setHover(std::optional<QUuid> id, const QUuid& leaving);
    // Drops a gesture without storing anything (the grid went away mid-drag).
    void cancelGesture();
    // Scrolls so that the first interesting hour is at the top, on the next turn of the loop.
    void scrollToStart();
    // The scroll position scrollToStart() aims at.
    int scrollTargetValue() const;

    void paintCanvas(QPainter& painter, const QRect& exposed);

signals:
    // What the grid asks its page to open: the editor for an entry (a new one proposed by a
    // drawn span), with the focus on the comment or not, and the split sheet.
    void editRequested(const Entry& entry, bool focusNote);
    void splitRequested(const Entry& entry);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A press not yet decided between click and drag.
    struct Press {
        QPointF at; // grid space
        std::optional<QUuid> block;
        QRectF frame;
        bool draggable = false;
    };

    std::optional<CalendarPlacement> blockAt(const QPointF& gridPoint,
                                             const QList<CalendarPlacement>& placements) const;
    void resizeCanvas();
    void applyScroll();
    void storeChanged();

    Store& m_store;
    Defaults& m_defaults;
    DayGridCanvas* m_canvas;
    Interval m_day;
    double m_hourHeight = 54;
    Moment m_now;
    QTimer m_clock;
    std::optional<CalendarDrag> m_drag;
    std::optional<DayGridMath::Creating> m_creating;
    std::optional<QUuid> m_hovered;
    std::optional<QUuid> m_pendingHover;
    QTimer m_hoverTimer;
    std::optional<Press> m_press;
    std::optional<QUuid> m_pointerBlock; // the block the pointer is over
    EdgeCursor m_cursor;
    bool m_scrollPending = false;
    bool m_shownOnce = false;
};
