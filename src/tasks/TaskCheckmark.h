#pragma once

#include "kit/PaintedButton.h"
#include "model/TodoTask.h"
#include "tasks/TaskMenu.h"

#include <QColor>

class Store;
class QPainter;
class QVariantAnimation;

// A task's completion mark: a small circle tinted by the priority, filled with a white check
// while done. When it turns done while shown it gives a haptic tap and plays a ring that grows
// to 1.9 times its size as it fades (no ring with reduced motion). It does nothing on a click
// of its own: the host listens to `clicked` and decides when the store is told. The mark sits
// centred in the widget, whatever size the host gives it.
class TaskCheckmark : public PaintedButton {
    Q_OBJECT
public:
    TaskCheckmark(int priority, bool done, double side, QColor ink, QColor doneColor,
                  QWidget* parent = nullptr);

    void setPriority(int priority);
    // A change while the widget is shown runs the completion flash.
    void setDone(bool done);
    void setColors(QColor ink, QColor doneColor);
    int priority() const { return m_priority; }
    bool isDone() const { return m_done; }
    double side() const { return m_side; }

    // The colour of a done mark and of an open mark's ring with priority: the priority's
    // colour, else the done colour.
    static QColor tint(int priority, const QColor& doneColor);
    // What a mark shows: the whole of its look, for a host that draws it with the rest of
    // itself (a painted list row) as the mark draws itself.
    struct Look {
        int priority = 0;
        bool done = false;
        double side = 18;
        QColor ink;
        QColor doneColor;
        double ringScale = 1;
        double ringOpacity = 0;
    };
    Look look() const;
    // Draws a mark centred in `frame`, in the colours of `scheme`'s palette; its ring is cut at
    // the frame's edges.
    static void paint(QPainter& p, const QRectF& frame, const Look& look, const QWidget* scheme);
    QColor tint() const { return tint(m_priority, m_doneColor); }
    // The ring: whether the flash has played, its scale and its opacity now.
    bool flash() const { return m_flash; }
    double ringScale() const;
    double ringOpacity() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;

private:
    void updateAccessibleName();

    int m_priority;
    bool m_done;
    double m_side;
    QColor m_ink;
    QColor m_doneColor;
    bool m_flash = false;
    bool m_shownOnce = false;
    double m_ring = 0; // the ring's progress, 0 to 1
    QVariantAnimation* m_animation;
};

// The priority choice of a task's context menu: a submenu "Приоритет" with the four priorities,
// high first, each with its dot, the task's priority checked. A choice is written at once.
namespace PriorityPicker {
inline constexpr int order[] = {3, 2, 1, 0};
TaskMenuItem menu(const TodoTask& task, Store& store);
} // namespace PriorityPicker
