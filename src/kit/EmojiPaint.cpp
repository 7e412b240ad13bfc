#include "kit/EmojiPaint.h"

#include "kit/EmojiPixmap.h"
#include "kit/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <unicode/uchar.h>

namespace {

constexpr char32_t kPresentationSelector = 0xFE0F;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kKeycap = 0x20E3;

char32_t codePointAt(const QString& text, int i, int* size)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *size = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *size = 1;
    return c.unicode();
}

// What may follow an emoji inside it: selectors, skin tones, a keycap, tag characters.
bool extends(char32_t c)
{
    return c == kPresentationSelector || c == kKeycap || (c >= 0xE0020 && c <= 0xE007F) ||
           u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_MODIFIER);
}

// The text cut into pieces of plain text and of emoji, in order.
struct Piece {
    QString text;
    bool emoji;
};

QList<Piece> piecesOf(const QString& text)
{
    QList<Piece> out;
    int at = 0;
    for (const EmojiPaint::Range& r : EmojiPaint::emojiRanges(text)) {
        if (r.start > at) out.append({text.mid(at, r.start - at), false});
        out.append({text.mid(r.start, r.length), true});
        at = r.start + r.length;
    }
    if (at < text.size()) out.append({text.mid(at), false});
    return out;
}

// The width of the pieces: the emoji's advances are kept (EmojiPixmap), so that measuring a
// text does not decode its emoji again.
double widthOf(const QFont& font, const QList<Piece>& pieces)
{
    const QFontMetricsF metrics(font);
    double w = 0;
    for (const Piece& piece : pieces)
        w += piece.emoji ? EmojiPixmap::advance(piece.text, font)
                         : metrics.horizontalAdvance(piece.text);
    return w;
}

} // namespace

QString EmojiPaint::emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

QList<EmojiPaint::Range> EmojiPaint::emojiRanges(const QString& text)
{
    QList<Range> out;
    int i = 0;
    while (i < text.size()) {
        int size = 0;
        const char32_t c = codePointAt(text, i, &size);
        int next = 0;
        const char32_t after = i + size < text.size() ? codePointAt(text, i + size, &next) : 0;
        const bool emoji =
            u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION) ||
            (after == kPresentationSelector && u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI));
        if (!emoji) {
            i += size;
            continue;
        }
        const int start = i;
        i += size;
        // Its selectors and skin tones, and what a joiner adds to it.
        while (i < text.size()) {
            int n = 0;
            const char32_t d = codePointAt(text, i, &n);
            if (extends(d)) {
                i += n;
            } else if (d == kJoiner && i + n < text.size()) {
                int m = 0;
                codePointAt(text, i + n, &m);
                i += n + m;
            } else {
                break;
            }
        }
        if (!out.isEmpty() && out.last().start + out.last().length == start)
            out.last().length += i - start;
        else
            out.append({start, i - start});
    }
    return out;
}

double EmojiPaint::width(const QFont& font, const QString& text)
{
    if (emojiRanges(text).isEmpty()) return QFontMetricsF(font).horizontalAdvance(text);
    return widthOf(font, piecesOf(text));
}

QString EmojiPaint::elided(const QFont& font, const QString& text, double room)
{
    if (emojiRanges(text).isEmpty())
        return QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
    if (width(font, text) <= room) return text;
    // The longest start that fits with the ellipsis, never cutting a character or an emoji in
    // two: the cuts are the ends of the characters as the reader sees them, and the widths
    // grow with the cut, so the longest is found by halving.
    const QString ellipsis(QChar(0x2026));
    QList<int> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int at = int(graphemes.toNextBoundary()); at > 0 && at < text.size();
         at = int(graphemes.toNextBoundary()))
        cuts.append(at);
    // Inside an emoji sequence (joined, with a skin tone) no cut is made.
    const QList<Range> emoji = emojiRanges(text);
    cuts.removeIf([&](int at) {
        return std::any_of(emoji.cbegin(), emoji.cend(), [at](const Range& r) {
            return at > r.start && at < r.start + r.length;
        });
    });
    const auto fits = [&](int cut) { return width(font, text.left(cut) + ellipsis) <= room; };
    int low = 0;
    int high = int(cuts.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (fits(cuts[mid]))
            low = mid + 1;
        else
            high = mid;
    }
    return low == 0 ? QString() : text.left(cuts[low - 1]) + ellipsis;
}

void EmojiPaint::draw(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text)
{
    if (emojiRanges(text).isEmpty()) {
        p.drawText(rect, int(align) | Qt::TextSingleLine, text);
        return;
    }
    // One line of pieces on a common baseline, its height that of the taller font, the emoji
    // drawn from their pictures.
    const QFont font = p.font();
    const QFontMetricsF metrics(font);
    const QList<Piece> pieces = piecesOf(text);
    const double w = widthOf(font, pieces);
    const double ascent = std::max(metrics.ascent(), EmojiPixmap::ascent(font));
    const double h = ascent + std::max(metrics.descent(), EmojiPixmap::descent(font));
    double x = rect.left();
    if (align & Qt::AlignRight)
        x = rect.right() - w;
    else if (align & Qt::AlignHCenter)
        x = rect.center().x() - w / 2;
    double y = rect.top();
    if (align & Qt::AlignBottom)
        y = rect.bottom() - h;
    else if (align & Qt::AlignVCenter)
        y = rect.center().y() - h / 2;
    const double baseline = y + ascent;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    for (const Piece& piece : pieces) {
        if (piece.emoji) {
            const QPixmap& picture = EmojiPixmap::get(piece.text, font, dpr, p.pen().color());
            p.drawPixmap(QPointF(x, baseline - EmojiPixmap::ascent(font)), picture);
            x += EmojiPixmap::advance(piece.text, font);
        } else {
            p.drawText(QPointF(x, baseline), piece.text);
            x += metrics.horizontalAdvance(piece.text);
        }
    }
}

QString EmojiPaint::html(const QString& text)
{
    // Blanks and line feeds stay as typed, as in plain text.
    QString out = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    int at = 0;
    const QString family = emojiFamily();
    for (const Range& r : emojiRanges(text)) {
        out += text.mid(at, r.start - at).toHtmlEscaped();
        out += QStringLiteral("<span style=\"font-family:'") + family + QStringLiteral("'\">") +
               text.mid(r.start, r.length).toHtmlEscaped() + QStringLiteral("</span>");
        at = r.start + r.length;
    }
    out += text.mid(at).toHtmlEscaped();
    return out + QStringLiteral("</span>");
}

void EmojiPaint::glyph(QPainter& p, const QRectF& box, const QString& emoji, double size)
{
    p.save();
    QFont font = Theme::font(size);
    // The colour emoji font first: the text font has plain outlines of some emoji.
    font.setFamilies({emojiFamily(), font.family()});
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, emoji);
    p.restore();
}
