/*
 * Checks the translation tables under resources/translations against the keys SourceKeys finds
 * under src. readStrictly parses one language's .tsv file and records every fault of form instead
 * of stopping at the first. The tests require every key in each non-Russian table, forbid shown
 * texts that match the other-desktop pattern in any language, and check which folder the program
 * searches first.
 */
#include "SourceKeys.h"

#include "platform/Language.h"

#include "Printing.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// TAVRINE_SOURCE_DIR is a string macro placed next to the literal, so the two parts join at
// compile time.
const QString kSources = QStringLiteral(TAVRINE_SOURCE_DIR "/src");
const QString kTables = QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations");

// The placeholders of a format, in a canonical order.
QStringList placeholders(const QString& text)
{
    // Matches %@, %d, %i, %u, %ld and %lld, each optionally positional like %2$d. "%%" is removed
    // first so an escaped percent is not counted. Positions are then stripped and the list sorted,
    // so "%2$@ of %1$d" and "%d of %@" both give ["%@", "%d"] and compare equal.
    static const QRegularExpression re(QStringLiteral("%(?:[0-9]+\\$)?(?:@|lld|ld|d|i|u)"));
    QStringList out;
    for (auto it = re.globalMatch(QString(text).replace(QStringLiteral("%%"), QString()));
         it.hasNext();)
        out << it.next().captured().remove(QRegularExpression(QStringLiteral("[0-9]+\\$")));
    out.sort();
    return out;
}

struct Line {
    QString key;
    QString translation;
};

// Reads a table strictly; every fault of form is reported.
QList<Line> readStrictly(const QString& code, QStringList& faults)
{
    QList<Line> lines;
    QFile f(kTables + QLatin1Char('/') + code + QStringLiteral(".tsv"));
    if (!f.open(QIODevice::ReadOnly)) {
        faults << code + QStringLiteral(": no table");
        return lines;
    }
    const QByteArray bytes = f.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        faults << code + QStringLiteral(": the last line has no line break");
    QByteArray previous;
    int number = 0;
    // Splitting gives one more piece than there are newlines. When the file ends with a newline
    // the last piece is empty, and the break skips it. An empty line elsewhere is still processed
    // and fails the tab check.
    for (const QByteArray& raw : bytes.split('\n')) {
        ++number;
        if (raw.isEmpty() && number == bytes.count('\n') + 1) break;
        const QString where = code + QStringLiteral(".tsv:") + QString::number(number) + u' ';
        if (raw.contains('\r')) faults << where + QStringLiteral("carriage return");
        // Whole lines are compared as bytes with the line before: an equal line is a repeat and a
        // smaller one is out of order. The first line has nothing to compare with.
        if (raw <= previous && number > 1)
            faults << where + QStringLiteral("not sorted after the line before, or repeated");
        previous = raw;
        // A line needs exactly two fields; one with no tab or a second tab is reported and
        // skipped.
        const QList<QByteArray> fields = raw.split('\t');
        if (fields.size() != 2) {
            faults << where + QStringLiteral("needs exactly one tab");
            continue;
        }
        Line line;
        // unescape returns false for an escape it does not know. The line is then dropped, so its
        // key also shows up as missing from the table.
        if (!AppLanguage::unescape(QString::fromUtf8(fields[0]), line.key) ||
            !AppLanguage::unescape(QString::fromUtf8(fields[1]), line.translation)) {
            faults << where + QStringLiteral("unknown escape");
            continue;
        }
        // A translation of only spaces counts as empty, while the key is checked untrimmed.
        if (line.key.isEmpty() || line.translation.trimmed().isEmpty())
            faults << where + QStringLiteral("empty key or translation");
        if (placeholders(line.key) != placeholders(line.translation))
            faults << where + QStringLiteral("placeholders differ from the key's: ") + line.key;
        lines << line;
    }
    return lines;
}

} // namespace

TEST(TranslationTables, EveryInterfaceTextOfTheSourcesHasALineInEveryTable)
{
    // Each key maps to its first "file:line", which is printed beside a missing key to point at
    // where it is used.
    const QMap<QString, QString> keys = SourceKeys::keys(kSources);
    ASSERT_FALSE(keys.isEmpty()) << "no interface text found under " << kSources.toStdString();

    for (const QString& code : AppLanguage::codes()) {
        // Russian is skipped because the keys themselves are Russian, so its table holds only
        // replacements.
        if (code == QStringLiteral("ru")) continue;
        SCOPED_TRACE(code.toStdString());
        QStringList faults;
        const QList<Line> lines = readStrictly(code, faults);
        QSet<QString> present;
        for (const Line& l : lines)
            present.insert(l.key);
        QStringList missing;
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (!present.contains(it.key()))
                missing << QStringLiteral("  ") + it.key() + QStringLiteral("    (") + it.value() +
                               u')';
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_TRUE(missing.isEmpty())
            << code.toStdString() << ".tsv lacks " << missing.size() << " text(s):\n"
            << missing.join(u'\n').toStdString();

        // Lines no source uses any more are only reported.
        QStringList unused;
        // Lines that no source uses do not fail the test; they are written to stdout.
        for (const Line& l : lines)
            if (!keys.contains(l.key)) unused << l.key;
        if (!unused.isEmpty())
            std::cout << code.toStdString() << ".tsv: lines no source uses: "
                      << unused.join(QStringLiteral(" | ")).toStdString() << '\n';
    }
}

TEST(TranslationTables, WhatEveryLanguageReadsDescribesThisDesktop)
{
    // Russian texts are the keys, and a few keys were written for another desktop: Russian
    // reads those from its own short table, the way every other language reads its own words.
    const QMap<QString, QString> keys = SourceKeys::keys(kSources);
    ASSERT_FALSE(keys.isEmpty());
    // Case-insensitive, and the \b anchors stop the short word from matching inside longer words.
    static const QRegularExpression otherDesktop(
        QStringLiteral(
            "\\bMac\\b|строк[аеиу] меню|menu bar|Apple|Системные настройки|System Settings"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& code : AppLanguage::codes()) {
        SCOPED_TRACE(code.toStdString());
        QStringList faults;
        QHash<QString, QString> table;
        for (const Line& l : readStrictly(code, faults))
            table.insert(l.key, l.translation);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        QStringList wrong;
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            // A key with no line in the table is shown as the key itself, so the Russian text is
            // what gets checked for a language that lacks the key.
            const QString shown = table.value(it.key(), it.key());
            if (otherDesktop.match(shown).hasMatch()) wrong << shown;
        }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
        // The Russian table may hold only keys the sources still use, whereas other tables only
        // report their unused lines.
        if (code == QStringLiteral("ru"))
            for (auto it = table.begin(); it != table.end(); ++it)
                EXPECT_TRUE(keys.contains(it.key())) << "unused line: " << it.key().toStdString();
    }
}

TEST(TranslationTables, TheProgramFindsItsTablesBesideIt)
{
    // The build copies the tables next to the program; a test program finds none next to it
    // and so keeps the Russian texts, which the other tests rely on.
    const QStringList folders = AppLanguage::tableFolders();
    // Only the first folder is examined: it ends in /translations and holds no en.tsv, while the
    // build's program folder does hold one.
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_TRUE(folders.first().endsWith(QStringLiteral("/translations")));
    EXPECT_FALSE(QFile::exists(folders.first() + QStringLiteral("/en.tsv")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(TAVRINE_PROGRAM_DIR "/translations/en.tsv")));
}
