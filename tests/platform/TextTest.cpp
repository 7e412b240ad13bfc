#include "platform/Text.h"

#include <gtest/gtest.h>

TEST(Text, TrimsAndSplitsByUnicodeWhiteSpace)
{
    const QString nbsp = QString(QChar(0x00A0));
    EXPECT_EQ(Text::trimmed(nbsp + QStringLiteral(" a b\u2029\n")), QStringLiteral("a b"));
    EXPECT_TRUE(Text::isBlank(QStringLiteral(" \t\u3000")));
    EXPECT_EQ(Text::words(QStringLiteral("a") + nbsp + QStringLiteral("b  c")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(Text::splitLines(QStringLiteral("a\r\nb\rc\u2028d")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
}

TEST(Text, NumbersGraphemesAndCase)
{
    EXPECT_TRUE(Text::isNumericChar(U'三'));
    EXPECT_TRUE(Text::isNumericChar(U'٣'));
    EXPECT_FALSE(Text::isNumericChar(U'a'));
    EXPECT_EQ(Text::graphemeCount(QStringLiteral("👍🏽e\u0301")), 2);
    EXPECT_TRUE(Text::caseInsensitiveEqual(QStringLiteral("КЛИЕНТ"), QStringLiteral("клиент")));
    EXPECT_TRUE(Text::canonicalEqual(QStringLiteral("e\u0301"), QStringLiteral("\u00e9")));
    qint64 v = 0;
    EXPECT_TRUE(Text::parseAsciiInt(QStringLiteral("-42"), v));
    EXPECT_EQ(v, -42);
    EXPECT_FALSE(Text::parseAsciiInt(QStringLiteral("99999999999999999999"), v));
    EXPECT_FALSE(Text::parseAsciiInt(QStringLiteral("٣"), v));
    EXPECT_FALSE(Text::parseAsciiInt(QStringLiteral("+"), v));
}
