#pragma once

#include <QHash>
#include <QUuid>

// The notes that an editor has open right now, by editor. Every view that lets the user type a
// note's text (the notch's note editor, the journal's notes page) holds its note here while it
// shows it, so that dropping blank notes elsewhere never takes a note away under the cursor.
// An editor holds at most one note; holding another replaces it.
class HeldNotes {
public:
    // `editor` is any address that names the editor for as long as it holds.
    void hold(const void* editor, const QUuid& id) { m_held.insert(editor, id); }
    void release(const void* editor) { m_held.remove(editor); }
    bool isHeld(const QUuid& id) const
    {
        for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
            if (it.value() == id) return true;
        return false;
    }
    bool isEmpty() const { return m_held.isEmpty(); }

private:
    QHash<const void*, QUuid> m_held;
};
