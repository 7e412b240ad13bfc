#pragma once

#include <QMap>
#include <QString>

// A task's priority: 0 none, 1 low, 2 medium, 3 high.
namespace Priority {

// The Russian source titles of the four priorities, shown through L(); no entry for any other
// number.
const QMap<int, QString>& titles();

// The colour of a priority's dot, named after the system colours; the view kit draws them.
enum class Tint {
    SecondaryLabel, // priority 0 or below: an outline only
    Red,            // 3
    Orange,         // 2
    Yellow,         // any other priority above 0
};
Tint tint(int priority);
// Whether the dot is filled (with its colour at alpha 0.18) before it is outlined.
bool isFilled(int priority);

} // namespace Priority
