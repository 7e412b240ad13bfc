#include "kit/EmojiPixmap.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace {

// The colour emoji font first: the text fonts have plain outlines of some emoji.
QFont emojiFont(const QFont& font)
{
    QFont f = font;
    f.setFamilies({QStringLiteral("Noto Color Emoji"), font.family()});
    return f;
}

struct Key {
    QString emoji;
    int pixelSize;
    qreal pointSize;
    int weight;
    qreal dpr;
    QRgb ink;
    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.emoji, k.pixelSize, k.pointSize, k.weight, k.dpr, k.ink);
    }
};

// Past this many the pictures are made again (a long list of changing emoji).
constexpr qsizetype kKept = 512;

} // namespace

const QPixmap& EmojiPixmap::get(const QString& emoji, const QFont& font, qreal dpr,
                                const QColor& ink)
{
    static QHash<Key, QPixmap> kept;
    const Key key{emoji, font.pixelSize(), font.pointSizeF(), font.weight(), dpr, ink.rgba()};
    auto found = kept.constFind(key);
    if (found != kept.cend()) return *found;
    if (kept.size() >= kKept) kept.clear();
    const QFont f = emojiFont(font);
    const QFontMetricsF metrics(f);
    const QSizeF size(std::max(1.0, metrics.horizontalAdvance(emoji)), metrics.height());
    QPixmap pixmap(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QPointF(0, metrics.ascent()), emoji);
    }
    return *kept.insert(key, pixmap);
}

qreal EmojiPixmap::ascent(const QFont& font)
{
    return QFontMetricsF(emojiFont(font)).ascent();
}
