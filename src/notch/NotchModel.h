#pragma once

#include "model/Entry.h"
#include "model/TodoTask.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>

class Defaults;

// What the notch's views and its controller share about the panel: whether it is expanded,
// which inline editor of the expanded panel is open, the measured notch, the banners and the
// lock. Every property announces its change through `changed`.
class NotchModel : public QObject {
    Q_OBJECT
public:
    // `settings` holds the lock and the aurora switch.
    explicit NotchModel(Defaults& settings, QObject* parent = nullptr);

    static constexpr double wingWidth = 74;
    static constexpr double expandedWidth = 500;

    bool expanded() const { return m_expanded; }
    void setExpanded(bool v) { set(m_expanded, v); }
    bool creatingProject() const { return m_creatingProject; }
    void setCreatingProject(bool v) { set(m_creatingProject, v); }
    std::optional<QUuid> commentingEntryID() const { return m_commentingEntryID; }
    void setCommentingEntryID(std::optional<QUuid> v) { set(m_commentingEntryID, v); }
    std::optional<QUuid> editingNoteID() const { return m_editingNoteID; }
    void setEditingNoteID(std::optional<QUuid> v) { set(m_editingNoteID, v); }
    bool customTimer() const { return m_customTimer; }
    void setCustomTimer(bool v) { set(m_customTimer, v); }
    bool pickingEmoji() const { return m_pickingEmoji; }
    void setPickingEmoji(bool v) { set(m_pickingEmoji, v); }
    std::optional<QUuid> dueFor() const { return m_dueFor; }
    void setDueFor(std::optional<QUuid> v) { set(m_dueFor, v); }
    bool pickingNewDue() const { return m_pickingNewDue; }
    void setPickingNewDue(bool v) { set(m_pickingNewDue, v); }
    bool pickingNewEmoji() const { return m_pickingNewEmoji; }
    void setPickingNewEmoji(bool v) { set(m_pickingNewEmoji, v); }

    // Every assignment writes the value back to the `notchLocked` setting, changed or not.
    bool locked() const { return m_locked; }
    void setLocked(bool v);

    // Not announced: the collapsed view's lock button, x from the panel's left edge.
    std::optional<QRectF> lockFrame;

    QSizeF notchSize() const { return m_notchSize; }
    void setNotchSize(QSizeF v) { set(m_notchSize, v); }
    bool hasNotch() const { return m_hasNotch; }
    void setHasNotch(bool v) { set(m_hasNotch, v); }
    bool menuBarMode() const { return m_menuBarMode; }
    void setMenuBarMode(bool v) { set(m_menuBarMode, v); }
    // The panel opens upward from a tray item at the bottom of the screen: its drawing stands on
    // the panel's bottom edge instead of hanging from its top.
    bool opensUpward() const { return m_opensUpward; }
    void setOpensUpward(bool v) { set(m_opensUpward, v); }
    QSizeF shapeSize() const { return m_shapeSize; }
    void setShapeSize(QSizeF v) { set(m_shapeSize, v); }
    int startPulse() const { return m_startPulse; }
    void setStartPulse(int v) { set(m_startPulse, v); }
    std::optional<Entry> timeUp() const { return m_timeUp; }
    void setTimeUp(std::optional<Entry> v);
    std::optional<TodoTask> dueTask() const { return m_dueTask; }
    void setDueTask(std::optional<TodoTask> v);

    // Any of the eight inline editors is open.
    bool isEditingInline() const;
    // The collapsed panel's height: the notch's, 4 more while running on a real notch with the
    // aurora style on.
    double collapsedHeight(bool running) const;

signals:
    // Sent before a value changes (views that animate read the old state here) and after.
    void aboutToChange();
    void changed();

private:
    template <typename T> void set(T& member, const T& value)
    {
        if (member == value) return;
        emit aboutToChange();
        member = value;
        emit changed();
    }

    Defaults& m_settings;
    bool m_expanded = false;
    bool m_creatingProject = false;
    std::optional<QUuid> m_commentingEntryID;
    std::optional<QUuid> m_editingNoteID;
    bool m_customTimer = false;
    bool m_pickingEmoji = false;
    std::optional<QUuid> m_dueFor;
    bool m_pickingNewDue = false;
    bool m_pickingNewEmoji = false;
    bool m_locked = false;
    QSizeF m_notchSize{185, 32};
    bool m_hasNotch = true;
    bool m_menuBarMode = false;
    bool m_opensUpward = false;
    QSizeF m_shapeSize{0, 0};
    int m_startPulse = 0;
    std::optional<Entry> m_timeUp;
    std::optional<TodoTask> m_dueTask;
};
