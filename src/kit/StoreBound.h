#pragma once

#include "kit/UndoBar.h"

class ProjectLine;
class Store;
class QWidget;

// Kit controls bound to the store: they read what they show from it and follow its changes.
namespace StoreBound {

// A project line whose list is the store's projects; the line's text and an open list follow
// every change of the projects at once.
ProjectLine* projectLine(Store& store, QWidget* parent = nullptr);

// Keeps the bar showing the store's pending undo offer (none hides it) and performs the undo when
// its button is pressed.
void follow(UndoBar* bar, Store& store);
UndoBar* undoBar(UndoBar::Style style, Store& store, QWidget* parent = nullptr);

} // namespace StoreBound
