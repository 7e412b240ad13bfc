#pragma once

#include <QColor>
#include <QFont>
#include <functional>

class QPalette;
class QWidget;

// The two colour schemes. Qt 6.4 has no colour-scheme API: a palette whose window colour is
// darker than mid-grey counts as dark.
enum class Scheme { Light, Dark };

// The fixed system colours. One table for the whole program, so drawings do not depend on the
// desktop and snapshots stay the same from run to run.
enum class SystemColor {
    Red,
    Orange,
    Yellow,
    Green,
    Mint,
    Teal,
    Cyan,
    Blue,
    Indigo,
    Purple,
    Pink,
    Brown,
    Gray
};

// Named colour roles. Views take every colour from here, never as literals of their own.
enum class Role {
    Primary,   // the standard foreground colour: black in light, white in dark
    Secondary, // secondary foreground style
    Tertiary,  // tertiary foreground style
    Accent,    // the accent colour
    OnAccent,  // text and glyphs on an accent fill (white)
    // Text of a selected row, which lies on the accent: the same two colours in every list.
    SelectedPrimary,
    SelectedSecondary,
    Shadow,     // drop shadows (black)
    NotchInk,   // the notch's foreground (see NotchColors.h)
    NotchPaper, // the notch's background
    Clear,
};

namespace Theme {

Scheme schemeOf(const QPalette& palette);
Scheme schemeOf(const QWidget* widget);
// The application's current scheme.
Scheme appScheme();

// The colour of a role in a scheme, multiplied by `opacity`.
QColor color(Role role, Scheme scheme, double opacity = 1.0);
// The colour of a role in the scheme of the widget's palette.
QColor color(Role role, const QWidget* widget, double opacity = 1.0);

QColor system(SystemColor c, double opacity = 1.0);

// The system font at a pixel size and weight. Digits of the program's font (DejaVu Sans) are
// tabular, so times and counts stay steady without a font feature switch.
QFont font(double pixelSize, QFont::Weight weight = QFont::Normal);

// Palettes for the forced light and dark appearances.
QPalette lightPalette();
QPalette darkPalette();

// What a widget takes from its palette when it is built (an icon, an item's colour, a colour
// passed to a child) is taken again whenever its palette changes, as it does after a change of
// theme: `dress` runs now and after each change, for as long as `w` lives, and reads w's new
// palette. Whatever draws in paintEvent needs none of this.
void follow(QWidget* w, std::function<void()> dress);
// Gives `w` only the palette roles that `adjust` sets on a copy of the application's palette
// (reading any role of it), now and after every change; its other roles keep following its
// parent's. A copy of w->palette() given back with setPalette() would fix every role for good.
void derivePalette(QWidget* w, std::function<void(QPalette&)> adjust);

} // namespace Theme
