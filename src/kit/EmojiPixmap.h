#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// An emoji drawn once in the colour emoji font and kept as a picture, for rows that show an
// emoji before their text. Drawn as part of the text, an emoji is looked for through the
// system's fallback fonts (the colour font comes last of some hundred and sixty) for every font
// it appears in, and its bitmap is decoded again for each size; drawn from here, neither
// happens more than once per emoji and size.
namespace EmojiPixmap {

// The emoji as the text font `font` would show it, at the device pixel ratio; its
// device-independent size is the emoji's advance by the emoji font's height. `ink` colours
// what has no colour of its own (a character the colour font lacks).
const QPixmap& get(const QString& emoji, const QFont& font, qreal dpr, const QColor& ink);
// The emoji font's ascent at `font`'s size: the picture's baseline, to be put on the text's.
qreal ascent(const QFont& font);

} // namespace EmojiPixmap
