#pragma once

#include <QString>
#include <QStringList>

// Unicode text helpers on ICU, so that white space, digits and case follow Unicode rather than
// ASCII.
namespace tav::Text {

// Unicode White_Space (includes line breaks and the no-break space).
bool isWhite(char32_t c);
// A character with a numeric value in Unicode (digits of any script, Han numerals, fractions).
bool isNumericChar(char32_t c);
// Removes Unicode white space and line breaks at both ends; inner white space stays.
QString trimmed(const QString& s);
// True when the text is empty or only white space.
bool isBlank(const QString& s);
// Splits at runs of Unicode white space, dropping empty pieces.
QStringList words(const QString& s);
// Splits at line breaks: LF, CR, CRLF, VT, FF, U+0085, U+2028, U+2029. Empty pieces are kept.
QStringList splitLines(const QString& s);
// Number of user-perceived characters.
int graphemeCount(const QString& s);
// Canonical (NFC) form, for comparing and as map keys.
QString canonical(const QString& s);
bool canonicalEqual(const QString& a, const QString& b);
// Case-insensitive comparison by full case folding.
bool caseInsensitiveEqual(const QString& a, const QString& b);
QString caseFolded(const QString& s);
// Reads the whole text as an ASCII decimal integer (optional sign); false when it is not one
// or does not fit.
bool parseAsciiInt(const QString& s, qint64& out);

} // namespace tav::Text
