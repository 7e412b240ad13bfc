/*
 * Unicode-aware string helpers. White space and numeric tests come from ICU character properties.
 * The scanning helpers walk the text one code point at a time through forEachCodePoint, which
 * pairs surrogates and lets its callback stop early by returning false. trimmed() scans forward
 * with it and backward with codePointBefore. Normalisation uses Qt's NFC form, and case folding
 * goes through an ICU UnicodeString built over the QString's UTF-16 buffer.
 */
#include "platform/Text.h"

#include <QTextBoundaryFinder>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <utility>

namespace {

// Calls f(index, length in UTF-16 units, code point). A lone surrogate is passed through as itself
// with length 1.
template <typename F> void forEachCodePoint(const QString& s, F f)
{
    const int n = s.size();
    for (int i = 0; i < n;) {
        char32_t c = s.at(i).unicode();
        int len = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            len = 2;
        }
        if (!f(i, len, c)) return;
        i += len;
    }
}

// The code point that ends at `end` and its length, pairing surrogates as forEachCodePoint does.
std::pair<char32_t, int> codePointBefore(const QString& s, int end)
{
    const char32_t c = s.at(end - 1).unicode();
    if (QChar::isLowSurrogate(c) && end >= 2 && s.at(end - 2).isHighSurrogate())
        return {QChar::surrogateToUcs4(s.at(end - 2), s.at(end - 1)), 2};
    return {c, 1};
}

} // namespace

bool tav::Text::isWhite(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

bool tav::Text::isNumericChar(char32_t c)
{
    return u_getNumericValue(UChar32(c)) != U_NO_NUMERIC_VALUE;
}

QString tav::Text::trimmed(const QString& s)
{
    // Only the white space at either end is read: long texts are trimmed often.
    int first = -1;
    forEachCodePoint(s, [&](int i, int, char32_t c) {
        if (isWhite(c)) return true;
        first = i;
        return false;
    });
    // Empty or all-white text gives a null QString.
    if (first < 0) return QString();
    int last = int(s.size());
    while (last > first) {
        const auto [c, len] = codePointBefore(s, last);
        if (!isWhite(c)) break;
        last -= len;
    }
    // When there is nothing to remove, the argument is handed back rather than a substring.
    if (first == 0 && last == s.size()) return s;
    return s.mid(first, last - first);
}

bool tav::Text::isBlank(const QString& s)
{
    bool blank = true;
    forEachCodePoint(s, [&](int, int, char32_t c) {
        // Stops at the first non-white code point. An empty text never calls back and stays blank.
        blank = isWhite(c);
        return blank;
    });
    return blank;
}

QStringList tav::Text::words(const QString& s)
{
    QStringList out;
    int start = -1;
    forEachCodePoint(s, [&](int i, int, char32_t c) {
        if (isWhite(c)) {
            if (start >= 0) out.append(s.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
        return true;
    });
    if (start >= 0) out.append(s.mid(start));
    return out;
}

QStringList tav::Text::splitLines(const QString& s)
{
    QStringList out;
    int start = 0;
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        const bool br = c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 ||
                        c == 0x2028 || c == 0x2029;
        if (!br) continue;
        out.append(s.mid(start, i - start));
        // CR followed by LF is one break, so "a\r\nb" gives ["a", "b"]. A final break leaves an
        // empty last piece: "a\n" gives ["a", ""].
        if (c == 0x0D && i + 1 < n && s.at(i + 1).unicode() == 0x0A) ++i;
        start = i + 1;
    }
    out.append(s.mid(start));
    return out;
}

int tav::Text::graphemeCount(const QString& s)
{
    if (s.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    int count = 0;
    // toNextBoundary() returns -1 past the end, so each boundary after the start counts one
    // grapheme.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString tav::Text::canonical(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C);
}

bool tav::Text::canonicalEqual(const QString& a, const QString& b)
{
    // Equal texts skip the two normalisations.
    return a == b || canonical(a) == canonical(b);
}

QString tav::Text::caseFolded(const QString& s)
{
    // Full folding can change the length, so the result is built from the folded buffer and its
    // own length.
    icu::UnicodeString u(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
    u.foldCase(U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

bool tav::Text::caseInsensitiveEqual(const QString& a, const QString& b)
{
    return caseFolded(canonical(a)) == caseFolded(canonical(b));
}

bool tav::Text::parseAsciiInt(const QString& s, qint64& out)
{
    const int n = s.size();
    if (n == 0) return false;
    int i = 0;
    bool negative = false;
    if (s.at(0) == u'+' || s.at(0) == u'-') {
        negative = s.at(0) == u'-';
        i = 1;
    }
    if (i >= n) return false;
    unsigned long long v = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return false;
        // Refuses before the multiply can overflow, allowing values up to 2^63 so that the most
        // negative qint64 parses. "9223372036854775808" passes here and is refused by the positive
        // check below.
        if (v > (9223372036854775808ULL - (c - u'0')) / 10) return false;
        v = v * 10 + (c - u'0');
    }
    if (!negative && v > 9223372036854775807ULL) return false;
    out = negative ? qint64(0 - v) : qint64(v);
    return true;
}
