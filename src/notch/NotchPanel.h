#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <optional>

// The borderless, always-on-top window at the top of a screen that hosts the notch's views. It
// floats above other windows on every workspace, stays out of the task bar and the window
// switcher, is never moved by the window manager, and takes the keyboard only when a text field
// in it is clicked (or a view asks for it): until then it never takes the focus from the program
// the user is in.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotchPanel(QWidget* parent = nullptr);
    ~NotchPanel() override;

    // The hosted view; it always fills the panel. The panel takes ownership.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Places the panel; nothing happens when the frame is the same. True when it moved.
    bool setFrame(const QRect& frame);
    QRect frame() const { return geometry(); }

    // Shows the panel above the other windows without taking the focus.
    void orderFront();
    void orderOut();

    // The panel has the keyboard.
    bool isKey() const;
    // Takes the keyboard (for a text field of the panel).
    void makeKey();
    // Gives the keyboard back while staying on screen.
    void endKey();

    // Mouse events pass through to the windows below.
    bool ignoresMouse() const { return m_ignoresMouse; }
    void setIgnoresMouse(bool ignore);

    // The part of the panel its views draw on, in the panel's coordinates; none for all of it.
    // While clipping is on the panel shows (and takes the mouse in) that part only: the way to
    // keep the rest see-through on a desktop that does not blend windows.
    void setVisibleArea(std::optional<QRect> area);
    std::optional<QRect> visibleArea() const { return m_visibleArea; }
    // The outline of what the views draw, in the panel's coordinates: while clipping is on the
    // panel is cut to it rather than to the visible area's rectangle, so a desktop without a
    // compositor shows no black corners or bars around the notch.
    void setOutline(std::optional<QRegion> outline);
    const std::optional<QRegion>& outline() const { return m_outline; }
    void setClipsToVisibleArea(bool on);
    bool clipsToVisibleArea() const { return m_clips; }

    // Compositors draw no shadow for a window like the panel, so its views draw their own (see
    // NotchRootView): around the outline where the desktop blends windows, as an edge inside it
    // where the window is cut to the outline.
    bool hasShadow() const { return m_hasShadow; }
    void setHasShadow(bool on);
    void invalidateShadow() {}

    // The editing commands the panel routes to its focused text field itself, so that they
    // work whatever shortcuts the rest of the program defines.
    enum class EditAction { cut, copy, paste, selectAll, undo, redo };
    // Ctrl (or Ctrl with Shift) and a letter: X, C, V, A, Z, and Z with Shift for redo. Any
    // other modifier (Alt, Meta, keypad) or letter gives none.
    static std::optional<EditAction> editingActionFor(Qt::KeyboardModifiers modifiers, int key);
    // Sends the action to the focused widget of the panel; false when there is none or it has
    // no such command.
    bool sendEditingAction(EditAction action);

signals:
    // The panel lost the keyboard.
    void resignedKey();
    // The pointer came onto the panel's window.
    void entered();
    // The shadow was switched, or the clipping that decides how it is drawn.
    void shadowChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFlag(Qt::WindowType flag, bool on);
    void applyMask();
    QWidget* focusedChild() const;

    QWidget* m_content = nullptr;
    bool m_ignoresMouse = false;
    bool m_hasShadow = false;
    bool m_clips = false;
    std::optional<QRect> m_visibleArea;
    std::optional<QRegion> m_outline;
    bool m_masked = false;
};
