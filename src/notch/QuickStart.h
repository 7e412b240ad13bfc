#pragma once

#include "store/Given.h"

#include <QString>
#include <QUuid>
#include <optional>

class Store;
class NotchController;

// Starts a timer from a template of the expanded panel (a pin, a recent entry, a banner) in one
// step: whatever runs ends without its stop click, only the start click is heard, the new entry
// runs with the template's title (trimmed, never read for smart-input words), project and
// emoji, the template's project becomes the draft project, and the panel collapses to the
// running timer. `planned` left out takes the draft countdown length while countdowns are on.
// The draft title and emoji stay as they are.
void quickStart(Store& store, NotchController& controller, const QString& title,
                std::optional<QUuid> projectID, std::optional<QString> emoji,
                Given<double> planned = {});
