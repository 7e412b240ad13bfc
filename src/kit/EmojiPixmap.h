#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// An emoji drawn once in the colour emoji font and kept as a picture, with its measures, for
// text that shows emoji beside words. Drawn as part of the text, an emoji is looked for through
// the system's fallback fonts (the colour font comes last of some hundred and sixty) for every
// font it appears in, and its bitmap is decoded again each time the text is measured or laid
// out; from here, neither happens more than once per emoji and size.
namespace EmojiPixmap {

// The emoji (one or several, with what belongs to them) as the text font `font` would show it,
// at the device pixel ratio; its device-independent size is at least the emoji's advance by the
// emoji font's height. `ink` colours what has no colour of its own (a character the colour
// font lacks).
const QPixmap& get(const QString& emoji, const QFont& font, qreal dpr, const QColor& ink);
// Its advance: where the text after it starts.
qreal advance(const QString& emoji, const QFont& font);
// The emoji font's ascent and descent at `font`'s size: the picture's baseline is at its
// ascent, to be put on the text's.
qreal ascent(const QFont& font);
qreal descent(const QFont& font);

} // namespace EmojiPixmap
