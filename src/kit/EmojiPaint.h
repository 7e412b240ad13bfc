#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// Text whose emoji are drawn in colour. The program's text font has plain outlines of a few
// emoji (⚠, ✅, ❌, ✉, ⭐, ⏰ …), and a font that has a character always wins over the fallbacks,
// so those would draw in one colour beside their coloured neighbours; here every emoji takes the
// colour emoji font and the rest the text's own.
namespace EmojiPaint {

// The family the emoji are drawn in.
QString emojiFamily();

struct Range {
    int start = 0;
    int length = 0;
    bool operator==(const Range&) const = default;
};
// The emoji of `text` with what belongs to them (selectors, joiners, skin tones, keycaps): a
// character of emoji presentation, or an emoji character followed by U+FE0F.
QList<Range> emojiRanges(const QString& text);

// The width of one line of `text` in `font`, its emoji as draw() draws them.
double width(const QFont& font, const QString& text);
// `text` cut at the end with an ellipsis to fit `room`, measured as width() measures.
QString elided(const QFont& font, const QString& text, double room);
// One line of `text` in the painter's font and pen, placed in `rect` by `align`.
void draw(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text);
// `text` as rich text for a label: escaped, its emoji in the colour emoji font.
QString html(const QString& text);
// One emoji alone, centred in `box`, in the text font of `size` pixels with the colour emoji
// font first.
void glyph(QPainter& p, const QRectF& box, const QString& emoji, double size);

} // namespace EmojiPaint
