#pragma once

#include <QString>
#include <QUuid>
#include <functional>

// The single pending undo of the last undoable operation: the text the undo bar shows (already
// translated) and the action that puts back what the operation changed.
struct UndoOffer {
    QUuid id;
    QString message;
    std::function<void()> restore;
};
