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
QColor color(const ProjectColor& color);
// The custom colour for `colour`: converted to sRGB, each component clamped to 0...1, times 255
// rounded half away from zero, written "#%02X%02X%02X". An invalid colour counts as system blue.
ProjectColor custom(const QColor& colour);

} // namespace ProjectColorGui
