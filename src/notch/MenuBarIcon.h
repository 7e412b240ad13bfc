#pragma once

#include "model/Entry.h"
#include "platform/Moment.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// What the tray item's image shows; compared as a whole to decide whether to draw it again.
struct MenuBarIconState {
    std::optional<QString> text; // the running time; none while no timer runs
    QColor color;                // the ring
    bool isPaused = false;
    bool isDark = false; // drawn for a dark background

    bool operator==(const MenuBarIconState&) const = default;

    // The state for a running entry (or none), the colour of its project (or none), the
    // background and the moment.
    static MenuBarIconState of(const std::optional<Entry>& running,
                               const std::optional<QColor>& projectColor, bool isDark, Moment now);
};

// The drawing of the tray item: the logo while no timer runs; the ring in the timer's colour,
// the running time and the logo while one runs. Sizes are in points, 22 high.
namespace MenuBarIcon {

constexpr double height = 22;

// Digits of one width, 13 pt, medium weight.
const QFont& font();
// The width of the image for a text; it depends only on the text's length, so the image keeps
// its width while the digits change.
double width(const QString& text);
// The image of a state: width(text) x 22 points (22 x 22 without text), at `scale` pixels per
// point.
QImage image(const MenuBarIconState& state, double scale = 2.0);
// A square image for trays that show square icons only: the logo, inside the ring while a
// timer runs.
QImage squareImage(const MenuBarIconState& state, int pixels);
// The logo: a seven-cornered shield with two see-through eyes joined by a bar.
void drawLogo(QPainter& painter, QPointF center, double radius, const QColor& ink);
void draw(QPainter& painter, const MenuBarIconState& state, const QRectF& rect);

} // namespace MenuBarIcon
