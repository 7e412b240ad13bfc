#pragma once

#include "kit/Theme.h"
#include "model/Priority.h"

#include <QImage>

// The drawing half of Priority: the small dot shown beside priority titles in menus and pickers.
namespace Priority {

constexpr int menuImageSide = 14;
// The 14 x 14 pt dot of a priority in its own colours (not a template): an oval inset 2 pt,
// line 1.5 pt; 3 red, 2 orange, any other value above 0 yellow, each filled at alpha 0.18 and
// stroked; 0 and below an outline in the secondary colour of `scheme`.
QImage menuImage(int priority, Scheme scheme, qreal dpr = 1.0);
// In the application's scheme.
QImage menuImage(int priority, qreal dpr = 1.0);
QColor menuColor(int priority, Scheme scheme);

} // namespace Priority
