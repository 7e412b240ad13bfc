/*
 * Exercises the tav::Text helpers: trimming and blank checks that follow Unicode white space,
 * splitting into words and lines, digit and grapheme tests, case-insensitive and canonical
 * comparison, and strict ASCII integer parsing. The trimming table pairs each input with its
 * expected trimmed form and derives the expected isBlank from that form, so both functions are
 * held to the same cases.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

TEST(Text, TrimsAndSplitsByUnicodeWhiteSpace)
{
    const QString nbsp = QString(QChar(0x00A0));
    EXPECT_EQ(tav::Text::trimmed(nbsp + QStringLiteral(" a b\u2029\n")), QStringLiteral("a b"));
    EXPECT_TRUE(tav::Text::isBlank(QStringLiteral(" \t\u3000")));
    EXPECT_EQ(tav::Text::words(QStringLiteral("a") + nbsp + QStringLiteral("b  c")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The CR LF pair makes one break while a lone CR and U+2028 each make their own, so exactly
    // four lines come out.
    EXPECT_EQ(tav::Text::splitLines(QStringLiteral("a\r\nb\rc\u2028d")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
}

TEST(Text, TrimmingReadsOnlyTheEndsAndKeepsSurrogatePairsWhole)
{
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE80));
    // Lone surrogate halves at either end must be kept whole, and a low half before a high one
    // forms no pair, yet both stay.
    const struct {
        QString text;
        QString trimmed;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral(" \u2003\n"), QString()},
        {QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("  🚀 a 🚀\t"), QStringLiteral("🚀 a 🚀")},
        {high + QStringLiteral(" "), high},
        {QStringLiteral(" ") + low, low},
        {low + high + QStringLiteral("\u3000"), low + high},
        {QStringLiteral("a\n\nb"), QStringLiteral("a\n\nb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(tav::Text::trimmed(c.text), c.trimmed);
        EXPECT_EQ(tav::Text::isBlank(c.text), c.trimmed.isEmpty());
    }
}

TEST(Text, NumbersGraphemesAndCase)
{
    EXPECT_TRUE(tav::Text::isNumericChar(U'三'));
    EXPECT_TRUE(tav::Text::isNumericChar(U'٣'));
    EXPECT_FALSE(tav::Text::isNumericChar(U'a'));
    // A skin-tone sequence and an e with a combining accent are one grapheme each, so the count is
    // 2 although the UTF-16 length is larger.
    EXPECT_EQ(tav::Text::graphemeCount(QStringLiteral("👍🏽e\u0301")), 2);
    EXPECT_TRUE(
        tav::Text::caseInsensitiveEqual(QStringLiteral("КЛИЕНТ"), QStringLiteral("клиент")));
    EXPECT_TRUE(tav::Text::canonicalEqual(QStringLiteral("e\u0301"), QStringLiteral("\u00e9")));
    qint64 v = 0;
    EXPECT_TRUE(tav::Text::parseAsciiInt(QStringLiteral("-42"), v));
    EXPECT_EQ(v, -42);
    // Twenty digits exceed the nineteen-digit range of qint64, so the parse reports failure.
    EXPECT_FALSE(tav::Text::parseAsciiInt(QStringLiteral("99999999999999999999"), v));
    // Arabic-Indic digits are numeric, as checked above, but not ASCII, so parsing refuses them.
    EXPECT_FALSE(tav::Text::parseAsciiInt(QStringLiteral("٣"), v));
    EXPECT_FALSE(tav::Text::parseAsciiInt(QStringLiteral("+"), v));
}
