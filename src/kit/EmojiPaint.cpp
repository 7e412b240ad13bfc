#include "kit/EmojiPaint.h"

#include "kit/Theme.h"

#include <QPainter>
#include <QTextLayout>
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

QList<QTextLayout::FormatRange> formats(const QFont& font, const QString& text)
{
    QList<QTextLayout::FormatRange> out;
    for (const EmojiPaint::Range& r : EmojiPaint::emojiRanges(text)) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{EmojiPaint::emojiFamily(), font.family()});
        out.append({r.start, r.length, f});
    }
    return out;
}

// One unwrapped line of the text; its layout must outlive the line.
QTextLine layOut(QTextLayout& layout, const QFont& font, const QString& text)
{
    layout.setText(text);
    layout.setFont(font);
    layout.setFormats(formats(font, text));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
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
    QTextLayout layout;
    return layOut(layout, font, text).naturalTextWidth();
}

QString EmojiPaint::elided(const QFont& font, const QString& text, double room)
{
    if (emojiRanges(text).isEmpty())
        return QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
    if (width(font, text) <= room) return text;
    // The longest start that fits with the ellipsis, never cutting a character or an emoji
    // in two.
    const QString ellipsis(QChar(0x2026));
    QTextLayout layout;
    layOut(layout, font, text);
    int best = 0;
    for (int cut = layout.nextCursorPosition(0); cut < text.size();
         cut = layout.nextCursorPosition(cut)) {
        if (width(font, text.left(cut) + ellipsis) > room) break;
        best = cut;
    }
    return best == 0 ? QString() : text.left(best) + ellipsis;
}

void EmojiPaint::draw(QPainter& p, const QRectF& rect, Qt::Alignment align, const QString& text)
{
    if (emojiRanges(text).isEmpty()) {
        p.drawText(rect, int(align) | Qt::TextSingleLine, text);
        return;
    }
    QTextLayout layout;
    const QTextLine line = layOut(layout, p.font(), text);
    const double w = line.naturalTextWidth();
    const double h = line.height();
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
    layout.draw(&p, QPointF(x, y));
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
