/*
 * Checks how SourceKeys picks translation keys out of C++ source text. A table of small sources,
 * each with its expected keys in source order, runs through keysOf, which applies isKey() to every
 * literal from literals(). A separate test shows that in diagnostics a plain Cyrillic literal is a
 * key only when it goes through L(). Another shows that a literal's line counts every newline
 * before it, including those in comments and preprocessor lines.
 */
#include "SourceKeys.h"

#include "Printing.h"
#include <gtest/gtest.h>

namespace {

// Keeps the text of each literal that isKey accepts, in source order. inDiagnostics defaults to
// false, which is the case of ordinary program files.
QStringList keysOf(const char* source, bool inDiagnostics = false)
{
    QStringList out;
    for (const SourceKeys::Literal& lit : SourceKeys::literals(QByteArray(source)))
        if (SourceKeys::isKey(lit, inDiagnostics)) out << lit.text;
    return out;
}

// Decodes each expected text as UTF-8 so that Cyrillic expectations compare equal to the texts
// literals() produces.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

TEST(SourceKeys, FindsTheTextsThatReachTheTranslation)
{
    struct Case {
        const char* name;
        const char* source;
        QStringList keys;
    };
    // An empty keys list means no literal of that source is a key. Examples are Cyrillic inside
    // QStringLiteral or u"…", in comments, in a #define line, or in a log call.
    const Case cases[] = {
        {"a call of L", R"(auto t = L("Без проекта");)", texts({"Без проекта"})},
        {"a format", R"(formatL("Ещё %@", {n});)", texts({"Ещё %@"})},
        {"L of a Latin text", R"(x = L("Tavrine");)", texts({"Tavrine"})},
        {"a key taken by a view", R"(new LocalizedLine("Тема", this);)", texts({"Тема"})},
        {"several keys in one call", R"(SettingLabel(QStringLiteral("bell"), "Звуки",
                 "Тихий щелчок");)",
         texts({"Звуки", "Тихий щелчок"})},
        {"a marked title", R"({3, QString::fromUtf8(QT_TRID_NOOP("Высокий"))},)",
         texts({"Высокий"})},
        {"joined literals", R"(L("Первая " "вторая");)", texts({"Первая вторая"})},
        {"escapes", R"(L("Строка\nвторая\u00A0мин");)", texts({"Строка\nвторая\u00A0мин"})},
        {"literal inside L of a wrapper", R"(L(QStringLiteral("Ключ"));)", texts({"Ключ"})},
        {"a choice of two", R"(x ? L("Одна") : L("Две"))", texts({"Одна", "Две"})},
        {"a returned title", R"(case light: return "Светлая";)", texts({"Светлая"})},
        {"a log line", R"(tav::Log::line(QStringLiteral("не удалось: ") + r);)", {}},
        {"a plain log text", R"(tav::Log::line(QString::fromUtf8("плохо"));)", {}},
        {"grammar words", R"(if (w == QStringLiteral("сегодня")) {})", {}},
        {"a wide literal", R"(auto s = u"слово";)", {}},
        {"Latin text", R"(foo("abc"); bar(QStringLiteral("xyz"));)", {}},
        {"comments", "// \"Комментарий\"\n/* L(\"Нет\") */ x = 1;", {}},
        {"a preprocessor line", "#define T \"Текст\"\nint a;", {}},
        {"digit separators", R"(int n = 1'000'000; L("Да");)", texts({"Да"})},
        {"a character literal", R"(c == '"' ? L("Кавычка") : x;)", texts({"Кавычка"})},
        {"a raw literal", R"__(L(R"(Сырой "текст")");)__", texts({"Сырой \"текст\""})},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysOf(c.source), c.keys);
    }
}

TEST(SourceKeys, DiagnosticsTextsAreKeysOnlyThroughL)
{
    // The same source is read both ways. "проект создан" is a plain Cyrillic literal passed to
    // check(), so it is a key in an ordinary file but not in diagnostics; the L() argument counts
    // in both.
    const char* source = R"(check(ok, "проект создан"); x == L("Без проекта");)";
    EXPECT_EQ(keysOf(source, true), texts({"Без проекта"}));
    EXPECT_EQ(keysOf(source, false), texts({"проект создан", "Без проекта"}));
}

TEST(SourceKeys, LinesAreCounted)
{
    const auto lits = SourceKeys::literals("int a;\n/* x\ny */\n#include \"a.h\"\nL(\"Да\");\n");
    ASSERT_EQ(lits.size(), 1);
    EXPECT_EQ(lits[0].line, 5);
}
