/*
 * Draws and animates a task's completion mark, and builds the priority submenu. The constructor
 * wires a 0-to-1 animation into m_ring. setDone resets and restarts that progress, and ringScale
 * and ringOpacity turn it into the ring's size and fade. look() gathers the state into a Look for
 * the static paint, so paintEvent and hosts that paint a mark inside their own rows draw it the
 * same way. showEvent records the first showing, and setDone plays the flash only after it.
 */
#include "tasks/TaskCheckmark.h"

#include "kit/AppIcon.h"
#include "kit/Motion.h"
#include "kit/PriorityImage.h"
#include "model/Priority.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

TaskCheckmark::TaskCheckmark(int priority, bool done, double side, QColor ink, QColor doneColor,
                             QWidget* parent)
    : PaintedButton(parent)
    , m_priority(priority)
    , m_done(done)
    , m_side(side)
    , m_ink(std::move(ink))
    , m_doneColor(std::move(doneColor))
    , m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::NoFocus);
    // The side is rounded up, so a side of 17.5 gives an 18 by 18 widget; paint then centres the
    // 17.5 circle in it.
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // 380 ms on an ease-out curve: the ring grows quickly at first and slows as it reaches its
    // full size.
    m_animation->setDuration(380);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores its progress in m_ring and repaints; ringScale and ringOpacity
    // read m_ring when the mark is painted.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_ring = v.toDouble();
        update();
    });
    updateAccessibleName();
}

QColor TaskCheckmark::tint(int priority, const QColor& doneColor)
{
    // Zero or a negative priority has no colour of its own and uses the done colour. 3 is red and
    // 2 orange; any other positive value, such as 1 or 4, is yellow.
    if (priority <= 0) return doneColor;
    if (priority == 3) return Theme::system(SystemColor::Red);
    if (priority == 2) return Theme::system(SystemColor::Orange);
    return Theme::system(SystemColor::Yellow);
}

void TaskCheckmark::setPriority(int priority)
{
    if (priority == m_priority) return;
    m_priority = priority;
    updateAccessibleName();
    update();
}

void TaskCheckmark::setColors(QColor ink, QColor doneColor)
{
    m_ink = std::move(ink);
    m_doneColor = std::move(doneColor);
    update();
}

void TaskCheckmark::showEvent(QShowEvent* e)
{
    PaintedButton::showEvent(e);
    // Only the first showing counts; hiding and showing the mark again leaves the flash state as
    // it is.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // A task that was done before is never flashed.
    if (m_done) {
        // A mark already done when first shown counts as flashed with the ring at its end, so
        // ringOpacity is 0.7 × (1 − 1) = 0 and no ring is drawn.
        m_flash = true;
        m_ring = 1;
    }
}

void TaskCheckmark::setDone(bool done)
{
    if (done == m_done) return;
    m_done = done;
    updateAccessibleName();
    // Before the first showing a change only repaints: no haptic tap and no ring. showEvent later
    // settles the flash state.
    if (!m_shownOnce) {
        update();
        return;
    }
    // A running flash is stopped and cleared first. Undoing a completion mid-flash then leaves no
    // ring, since ringOpacity is 0 for an open mark.
    m_animation->stop();
    m_flash = false;
    m_ring = 0;
    if (done) {
        // The tap comes even with reduced motion; only the ring depends on it.
        Haptics::perform(Haptics::Pattern::alignment);
        if (!Motion::reduceMotion()) {
            m_flash = true;
            // With animations off the ring is set straight to its end, so it is flashed at full
            // opacity 0 and nothing is seen.
            if (Motion::animationsEnabled())
                m_animation->start();
            else
                m_ring = 1;
        }
    }
    update();
}

double TaskCheckmark::ringScale() const
{
    // Halfway through, m_ring 0.5 gives 1.45 times the side; at the end, 1.9 times.
    return m_flash ? 1.0 + 0.9 * m_ring : 1.0;
}

double TaskCheckmark::ringOpacity() const
{
    // A done mark whose flash never began keeps a steady ring at 0.7.
    if (!m_done || Motion::reduceMotion()) return 0;
    // 0.7 before the flash, fading to 0 as it grows.
    return m_flash ? 0.7 * (1.0 - m_ring) : 0.7;
}

void TaskCheckmark::updateAccessibleName()
{
    // Only an open mark with a positive priority gets a name, its priority's title. A done mark, a
    // mark without priority, or a priority missing from titles gets an empty name.
    if (!m_done && m_priority > 0) {
        const auto title = Priority::titles().constFind(m_priority);
        setAccessibleName(title != Priority::titles().constEnd() ? L(*title) : QString());
    } else {
        setAccessibleName(QString());
    }
}

TaskCheckmark::Look TaskCheckmark::look() const
{
    return {m_priority, m_done, m_side, m_ink, m_doneColor, ringScale(), ringOpacity()};
}

void TaskCheckmark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), look(), this);
}

void TaskCheckmark::paint(QPainter& p, const QRectF& frame, const Look& look, const QWidget* scheme)
{
    // Saving and restoring keeps the clip, hint, pen and brush from reaching the rest of a host's
    // painting.
    p.save();
    // Intersecting with the painter's existing clip cuts a ring of up to 1.9 times the side at the
    // frame's edges.
    p.setClipRect(frame, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF circle(0, 0, look.side, look.side);
    circle.moveCenter(frame.center());
    const QColor t = tint(look.priority, look.doneColor);
    if (look.done) {
        p.setPen(Qt::NoPen);
        p.setBrush(t);
        p.drawEllipse(circle);
        // The check is 72% of the side: a side of 18 gives a check of 12.96, centred in the filled
        // circle.
        const AppIcon::Image& check = AppIcon::image(QStringLiteral("check"), look.side * 0.72);
        QRectF box(0, 0, check.side(), check.side());
        box.moveCenter(circle.center());
        check.paint(p, box, Theme::color(Role::OnAccent, scheme));
    } else if (look.priority > 0) {
        QColor fill = t;
        // An open mark with priority gets a pale fill at 18% of the tint's alpha, under a ring 1.5
        // wide.
        fill.setAlphaF(t.alphaF() * 0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(circle);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(t, 1.5));
        // The inset is half the pen's width, so the 1.5 stroke lies inside the circle instead of
        // being cut at its edge.
        p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.ink, 1.5));
        p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (look.ringOpacity > 0) {
        QColor ring = t;
        ring.setAlphaF(t.alphaF() * look.ringOpacity);
        // At scale 1.9 and side 18 the ring is 34.2 across, centred on the circle; a smaller frame
        // clips it.
        QRectF r(0, 0, look.side * look.ringScale, look.side * look.ringScale);
        r.moveCenter(circle.center());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 1.5));
        p.drawEllipse(r);
    }
    p.restore();
}

TaskMenuItem PriorityPicker::menu(const TodoTask& task, Store& store)
{
    QList<TaskMenuItem> items;
    // The store is held through a QPointer, and the id is copied rather than referring to the
    // task. Each action then checks the store still exists when chosen, which may be long after
    // the menu was built.
    QPointer<Store> s(&store);
    const QUuid id = task.id;
    for (int priority : order) {
        TaskMenuItem item;
        item.title = L(Priority::titles().value(priority));
        item.icon = Priority::menuImage(priority, 2.0);
        // Only the task's current priority is checked; a priority missing from order checks
        // nothing.
        item.checked = task.priority == priority;
        item.action = [s, id, priority] {
            if (s) s->setPriority(priority, id);
        };
        items.append(item);
    }
    return TaskMenuItem::submenu(L("Приоритет"), items);
}
