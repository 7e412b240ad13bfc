/*
 * Keeps three caches in function-local statics: emoji pictures keyed by text, font size, device
 * pixel ratio and ink; advances keyed by text and font size; and line ascent and descent keyed by
 * font size. Every measure comes from the font with the colour emoji family first, and get() sizes
 * its picture from the advance, ascent and descent, drawing on a baseline at the ascent. The
 * picture and advance caches are emptied whole once they hold kKept entries; the line cache is
 * never emptied.
 */
#include "kit/EmojiPixmap.h"

#include "kit/EmojiPaint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace {

// The colour emoji font first: the text fonts have plain outlines of some emoji.
QFont emojiFont(const QFont& font)
{
    QFont f = font;
    f.setFamilies({EmojiPaint::emojiFamily(), font.family()});
    return f;
}

// What an emoji's measures depend on: the size of the font.
struct Size {
    // Both pixel and point size are kept because a Qt font is set in one of them and reports the
    // other as -1.
    int pixelSize;
    qreal pointSize;
    int weight;
    bool operator==(const Size&) const = default;
    friend size_t qHash(const Size& s, size_t seed = 0)
    {
        return qHashMulti(seed, s.pixelSize, s.pointSize, s.weight);
    }
};

Size sizeOf(const QFont& font)
{
    return {font.pixelSize(), font.pointSizeF(), font.weight()};
}

struct Key {
    QString emoji;
    Size size;
    qreal dpr = 1;
    // advance() leaves dpr at 1 and ink at 0, so its keys carry only the emoji and the size.
    QRgb ink = 0;
    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.emoji, k.size, k.dpr, k.ink);
    }
};

struct Line {
    qreal ascent;
    qreal descent;
};

// Past this many the pictures and advances are made again (a long list of changing emoji).
constexpr qsizetype kKept = 512;

const Line& lineOf(const QFont& font)
{
    static QHash<Size, Line> kept;
    const Size size = sizeOf(font);
    auto found = kept.constFind(size);
    if (found != kept.cend()) return *found;
    const QFontMetricsF metrics(emojiFont(font));
    return *kept.insert(size, Line{metrics.ascent(), metrics.descent()});
}

} // namespace

const QPixmap& EmojiPixmap::get(const QString& emoji, const QFont& font, qreal dpr,
                                const QColor& ink)
{
    static QHash<Key, QPixmap> kept;
    const Key key{emoji, sizeOf(font), dpr, ink.rgba()};
    auto found = kept.constFind(key);
    if (found != kept.cend()) return *found;
    if (kept.size() >= kKept) kept.clear();
    // The width is at least 1, so an emoji with no advance still gets a pixmap; an advance of 17.3
    // at dpr 2 makes a device width of ceil(34.6) = 35.
    const QSizeF size(std::max(1.0, advance(emoji, font)), ascent(font) + descent(font));
    QPixmap pixmap(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setFont(emojiFont(font));
        p.setPen(ink);
        p.drawText(QPointF(0, ascent(font)), emoji);
    }
    return *kept.insert(key, pixmap);
}

qreal EmojiPixmap::advance(const QString& emoji, const QFont& font)
{
    static QHash<Key, qreal> kept;
    const Key key{emoji, sizeOf(font)};
    auto found = kept.constFind(key);
    if (found != kept.cend()) return *found;
    if (kept.size() >= kKept) kept.clear();
    return *kept.insert(key, QFontMetricsF(emojiFont(font)).horizontalAdvance(emoji));
}

qreal EmojiPixmap::ascent(const QFont& font)
{
    return lineOf(font).ascent;
}

qreal EmojiPixmap::descent(const QFont& font)
{
    return lineOf(font).descent;
}
