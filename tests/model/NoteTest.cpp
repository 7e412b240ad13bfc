/*
 * Checks that a note's title is its first non-blank line, trimmed, and its preview is the next
 * non-blank line. Line breaks include CR, CRLF, the Unicode line and paragraph separators,
 * vertical tab, form feed and NEL, and spaces of any width count as blank. A note with no such
 * line takes a placeholder title, looked up in the language passed to title().
 */
#include "model/Note.h"

#include "platform/Language.h"

#include <gtest/gtest.h>

TEST(Note, TitleAndPreviewFromTheNonBlankLines)
{
    struct Case {
        const char* text;
        const char* title; // nullptr: the placeholder in the note's language
        const char* preview;
    };
    const Case cases[] = {
        {"", nullptr, ""},
        {"\n\n   \n\t\n", nullptr, ""},
        {"\u3000\u00a0\n\u2003", nullptr, ""}, // spaces of other widths are blank too
        {"Одна строка  ", "Одна строка", ""},
        {"\n\n   Заголовок\n", "Заголовок", ""},
        {"  a  \n\n\t b\t\nc", "a", "b"},
        {"a\r\nb", "a", "b"},
        {"a\rb", "a", "b"},
        {"a\u2028b\u2029c", "a", "b"},
        {"a\u000bb", "a", "b"},
        {"a\u000cb", "a", "b"},
        {"a\u0085b", "a", "b"},
        {"a\n \u200b \nc", "a", "\u200b"}, // a zero-width space is not a space
    };
    // An English language whose one table entry maps the Russian placeholder, so the rows with a
    // nullptr title expect "New note".
    const AppLanguage english(QStringLiteral("en"),
                              {{QStringLiteral("Новая заметка"), QStringLiteral("New note")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Note n;
        n.text = QString::fromUtf8(c.text);
        const QString title = c.title ? QString::fromUtf8(c.title) : QStringLiteral("New note");
        EXPECT_EQ(n.title(english), title);
        EXPECT_EQ(n.preview(), QString::fromUtf8(c.preview));
    }
}

TEST(Note, PlaceholderTitleIsTheRussianTextWithoutTables)
{
    Note n;
    // A language built with a code alone has no entries, so the placeholder comes back as the
    // Russian text.
    EXPECT_EQ(n.title(AppLanguage(QStringLiteral("ru"))), QStringLiteral("Новая заметка"));
}
