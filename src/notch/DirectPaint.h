#pragma once

#include <QImage>
#include <QRect>

#include <functional>

class QPainter;
class QRegion;
class QWidget;
class QWindow;

// Puts a small widget's new look on screen without asking any other widget to paint: it keeps
// what lies beneath the widget, as last painted there, and sends that with the widget drawn over
// it straight to the window (on X11 in one request that wants no answer, elsewhere through the
// window's buffer). Only the widget's own rectangle goes out. Where that cannot be done (the
// widget hidden or covered by a widget stacked above it, what lies beneath not known since it
// moved, another platform or pixel layout), `put` says so and the widget repaints as any other.
class DirectPaint {
public:
    explicit DirectPaint(QWidget& owner);

    // Keeps what lies beneath the owner from its paint event's painter, before the owner draws,
    // when the whole owner is repainted; true when what is kept changed.
    bool keepBeneath(QPainter& p, const QRegion& painted);
    // Forgets what lies beneath (the owner moved, was resized or shown again).
    void forget() { m_under = QImage(); }
    // What lies beneath, at device pixels; null while not known.
    const QImage& beneath() const { return m_under; }
    // Sends a frame of the owner (drawn over `beneath()`) to the screen; false when it cannot.
    bool put(const QImage& frame);

    // Where frames go instead of an X11 window, while set (tests): it answers whether it took
    // the frame, given the window and the owner's rectangle in it.
    using Screen = std::function<bool(QWindow*, const QRect&, const QImage&)>;
    static void setScreen(Screen screen);

private:
    // Whether a widget stacked over the owner reaches into its rectangle.
    bool coveredAbove() const;
    // Sends a frame at `at` straight to the window's pixels on screen where the platform lets
    // it without a round trip to the display server; false elsewhere.
    bool putOnScreen(QWindow* window, const QRect& at, const QImage& frame);

    QWidget& m_owner;
    QImage m_under;
    // The X11 connection and window frames were last put on, and the depth of its pixels (0:
    // not as a frame's).
    void* m_xConnection = nullptr;
    quint32 m_xWindow = 0;
    int m_xDepth = 0;
};
