#pragma once

#include "model/Project.h"

#include "kit/Theme.h"

#include <QColor>
#include <QImage>

// The drawing half of ProjectColor: the colour a project colour text stands for, and the text
// that stands for a freely picked colour.
namespace ProjectColorGui {

// A palette name (exact, case-sensitive) gives its system colour; "#" and six hexadecimal
// digits (either case) give that sRGB colour; anything else is system gray.
QColor nsColor(const ProjectColor& color);
// The custom colour for `colour`: converted to sRGB, each component clamped to 0...1, times 255
// rounded half away from zero, written "#%02X%02X%02X". An invalid colour counts as system blue.
ProjectColor custom(const QColor& colour);

} // namespace ProjectColorGui

// The drawing half of Priority: the small dot shown beside priority titles in menus and pickers.
namespace PriorityGui {

constexpr int menuImageSide = 14;
// The 14 x 14 pt dot of a priority in its own colours (not a template): 3 red, 2 orange, any
// other value above 0 yellow, each filled at alpha 0.18 and stroked; 0 and below an outline in
// the secondary colour of `scheme`.
QImage menuImage(int priority, Scheme scheme, qreal dpr = 1.0);
QImage menuImage(int priority, qreal dpr = 1.0);
QColor menuColor(int priority, Scheme scheme);

} // namespace PriorityGui
