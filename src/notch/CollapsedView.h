#pragma once

#include "kit/PaintedButton.h"
#include "kit/TextLine.h"
#include "model/Entry.h"
#include "notch/DirectPaint.h"
#include "platform/Moment.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class AppLanguage;
class Store;
class NotchModel;
class NotchController;
class QWindow;

// The breathing dot of a running stopwatch: a filled circle whose opacity goes from 1 down to
// 0.45 and back, 1.4 s each way with an ease-in-out curve, from the moment it is first shown.
// A frame of its breathing redraws its own square only, through `DirectPaint`: no other widget
// paints for it. Whatever repaints what lies beneath repaints the dot too, and it keeps what it
// finds beneath then. The breathing repeats its frames, so each is drawn once while what lies
// beneath stays the same.
class PulseDot : public QWidget {
    Q_OBJECT
public:
    explicit PulseDot(const QColor& color, QWidget* parent = nullptr);

    static constexpr double side = 8;
    static constexpr double dimOpacity = 0.45;
    static constexpr double halfPeriod = 1.4;
    // The frames fall where the opacity has moved by one even step, 16 steps each way (3.4 %
    // of full opacity): at most about 20 frames a second where the fade is steepest, far fewer
    // where it turns, 11 a second on average, and every step as small as the eye sees smooth.
    static constexpr int stepsEachWay = 16;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // The opacity `elapsed` seconds after the dot was first shown.
    static double opacityAt(double elapsed);
    // When the frame after the one at `elapsed` falls: the opacity has moved on by a step.
    static double nextFrameAfter(double elapsed);
    // The opacity drawn now.
    double opacity() const;
    // Draws the frame `elapsed` seconds after the dot was first shown, when the eye can tell it
    // from the one drawn (its frame timer calls it).
    void showFrame(double elapsed);
    // Shows the next frame now when it falls within `lead` seconds, in a wake-up of the program
    // that other work makes, instead of waking it again for the frame.
    void showFrameDueWithin(double lead);

    QSize sizeHint() const override { return QSize(int(side), int(side)); }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Sets the frame timer for the next step of the breathing after `after` seconds (or now,
    // if later).
    void scheduleFrame(double after);
    // Draws the frame over what lies beneath, as kept, and sends that square to the screen;
    // false when it cannot.
    bool drawOwnFrame();
    void paintDot(QPainter& p) const;
    // Forgets what lies beneath and the frames drawn over it.
    void forgetBeneath();

    QColor m_color;
    QElapsedTimer m_shown;
    QTimer m_frames;
    // When the frame the timer is set for falls, in seconds after the dot was first shown.
    double m_due = 0;
    double m_opacity = 1.0;
    int m_drawnLevel = -1;
    DirectPaint m_direct;
    // The frames drawn so far over it, by opacity level: the breathing repeats them.
    QHash<int, QImage> m_drawnFrames;
};

// The closed notch's time. A new second as wide as the last goes straight to the screen, drawn
// over what lies beneath the time as last painted there, as the dot's frames do: no other
// widget paints for it and the window's buffer is not sent. A time of another width, or one
// that cannot go that way, is drawn again as any widget is.
class TimeLabel : public TextLine {
    Q_OBJECT
public:
    explicit TimeLabel(QWidget* parent = nullptr);

    void showText(const QString& text);

protected:
    void showEvent(QShowEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Draws the text over what lies beneath and sends it to the screen; false when it cannot.
    bool drawOwnFrame();

    DirectPaint m_direct;
};

// The countdown's ring: a faint full circle and, over it, an arc from the top clockwise over the
// share of the countdown still left. Each new share is reached linearly over one second, so the
// arc shrinks smoothly between the once-a-second updates; a share whose arc lies less than a
// quarter of a device pixel away is taken at once, and the ring is drawn again only once its
// arc has moved that far.
class CountdownRing : public QWidget {
    Q_OBJECT
public:
    CountdownRing(const Entry& entry, const QColor& color, Moment now, QWidget* parent = nullptr);

    static constexpr double side = 11;
    static constexpr double lineWidth = 2.2;

    // The share left at `t`: remaining / max(1, planned); 0 for an entry without a countdown.
    static double fraction(const Entry& entry, Moment t);

    void setEntry(const Entry& entry) { m_entry = entry; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // Heads for the share at `t` (linearly over one second from the share drawn now).
    void tick(Moment t);
    // The share heading for and the share drawn now.
    double target() const { return m_target; }
    double shown() const { return m_shown; }
    // Whether the arc is on its way to a new share.
    bool isMoving() const { return m_anim.state() == QAbstractAnimation::Running; }
    // The share whose arc is a quarter of a device pixel long, at a device pixel ratio.
    static double visibleShare(double pixelRatio);

    QSize sizeHint() const override { return QSize(int(side), int(side)); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Asks for a drawing when the arc has moved a visible way from the one drawn.
    void redrawIfMoved();

    Entry m_entry;
    QColor m_color;
    double m_target;
    double m_shown;
    double m_from = 0;
    // The share drawn last; below 0 before the first drawing.
    double m_drawn = -1;
    QVariantAnimation m_anim;
};

// The collapsed view's lock button: the closed lock while hovering does not open the panel,
// the open one otherwise.
class LockButton : public PaintedButton {
    Q_OBJECT
public:
    LockButton(bool locked, const AppLanguage& language, QWidget* parent = nullptr);

    void setLocked(bool locked);
    bool locked() const { return m_locked; }
    QString icon() const;
    double iconOpacity() const { return m_locked ? 0.55 : 0.22; }

    static constexpr double iconSize = 10;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void updateTip();
    bool m_locked;
};

// What the closed notch shows. Idle it is exactly as large as the notch and draws nothing;
// while a timer runs it grows a wing of 74 on each side: the left one with the status glyph and
// the lock button, the right one with the time, refreshed every second. A click on it (but not
// on the lock button) opens the panel. It draws in the dark scheme whatever the appearance.
class CollapsedView : public QWidget {
    Q_OBJECT
public:
    CollapsedView(Store& store, NotchModel& model, NotchController& controller,
                  QWidget* parent = nullptr);
    ~CollapsedView() override;

    static constexpr double wingWidth = 74;
    static constexpr double leadingPadding = 18;
    static constexpr double trailingPadding = 16;
    static constexpr double lockPadding = 6;
    static constexpr double lockSide = 22;
    static constexpr double auroraRoom = 4;

    enum class Glyph { none, pause, emoji, pulse, ring };

    // The seconds shown for an entry at `t`: what is left of a countdown, else the net time
    // (never below 0). Both stand still while a pause is open.
    static double shownSeconds(const Entry& entry, Moment t);
    // The time text for those seconds: rounded up to whole seconds, "m:ss" below an hour and
    // "h:mm:ss" from an hour on.
    static QString timeText(double seconds);
    // The glyph for an entry: pause sign, emoji, pulsing dot (stopwatch) or ring (countdown).
    static Glyph glyphFor(const Entry& entry);

    // The state drawn now.
    bool isRunning() const { return m_entry.has_value(); }
    Glyph glyph() const;
    QString text() const;
    double textOpacity() const;
    QColor projectColor() const;
    QWidget* glyphWidget() const { return m_glyph; }
    LockButton* lockButton() const { return m_lock; }
    QWidget* timeLabel() const { return m_time; }
    CountdownRing* ring() const;
    PulseDot* pulseDot() const;

    // Reads the running entry and the clock again (the once-a-second redraw calls it).
    void tick();
    // Whether the once-a-second redraw runs (only while a timer shows).
    bool isTicking() const { return m_tick.isActive(); }
    // Re-reads the store's running entry (done on every change of the store).
    void reload();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void relayout();
    void rebuildGlyph();
    void updateLockFrame();
    void watchAncestors();
    bool aurora() const;

    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
    std::optional<Entry> m_entry;
    Glyph m_glyphKind = Glyph::none;
    QWidget* m_glyph = nullptr;
    LockButton* m_lock;
    TimeLabel* m_time;
    QTimer m_tick;
    bool m_pressed = false;
    QList<QPointer<QWidget>> m_watched;
};
