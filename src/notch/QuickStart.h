#pragma once

#include "store/Given.h"

#include <QString>
#include <QUuid>
#include <optional>

class Store;
class NotchController;

// Starts a timer from a template of the expanded panel (a pin, a recent entry, a banner) in one
// step, as startTemplate() does, with only the start click heard; the panel collapses to the
// running timer.
void quickStart(Store& store, NotchController& controller, const QString& title,
                std::optional<QUuid> projectID, std::optional<QString> emoji,
                Given<double> planned = {});
