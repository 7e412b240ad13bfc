/*
 * Tests how the shared AppLanguage resolves its code from the TAVRINE_LANG variable, then the
 * stored "appLanguage" setting, then English, how it reads tab-separated translation tables and
 * falls back to the Russian key, how fillFormat fills placeholders, and how the LanguagePicker
 * shows and stores a choice. The LanguageTest fixture saves the variable in SetUp, and in TearDown
 * restores it, clears the stored setting and the table folder, and reloads the shared language, so
 * every test starts alike and leaves nothing behind. A last test lays out each language's sample
 * texts to find characters the installed fonts cannot draw.
 */
#include "platform/Language.h"
#include "kit/LanguagePicker.h"
#include "platform/Defaults.h"

#include "Printing.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGlyphRun>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Sets or removes TAVRINE_LANG for one test and restores the language afterwards.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Presence is kept apart from the value, because a variable set to an empty string still
        // wins over the stored setting (see the "empty environment value" case).
        m_hadEnv = qEnvironmentVariableIsSet("TAVRINE_LANG");
        m_env = qgetenv("TAVRINE_LANG");
        // Each test starts with no stored choice, so only what it sets takes part in the
        // resolution.
        Defaults::standard().remove(QStringLiteral("appLanguage"));
    }
    void TearDown() override
    {
        if (m_hadEnv)
            qputenv("TAVRINE_LANG", m_env);
        else
            qunsetenv("TAVRINE_LANG");
        Defaults::standard().remove(QStringLiteral("appLanguage"));
        // The folder is reset before the reload so that no later test reads tables from this
        // fixture's temporary directory, which goes away with the fixture.
        AppLanguage::setTableFolder(QString());
        AppLanguage::shared().reload(Defaults::standard());
    }

    // nullopt unsets the variable; an empty string sets it to empty, which is a different case for
    // the resolution.
    void setEnv(const std::optional<QString>& value)
    {
        if (value)
            qputenv("TAVRINE_LANG", value->toUtf8());
        else
            qunsetenv("TAVRINE_LANG");
    }

    // The ASSERT only returns from this helper, so a test whose table could not be opened goes on
    // and fails at its own checks.
    void writeTable(const QString& code, const QByteArray& text)
    {
        QFile f(m_tables.filePath(code + QStringLiteral(".tsv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // The folder the tests hand to AppLanguage::setTableFolder; files are named by language code
    // with a .tsv suffix.
    QTemporaryDir m_tables;

private:
    bool m_hadEnv = false;
    QByteArray m_env;
};

// A null C string becomes nullopt, so a case row can say "variable not set" as distinct from "".
std::optional<QString> text(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// One resolution case: the variable's value, the stored choice, and the expected setting(), code()
// and locale() after a reload.
struct Resolution {
    const char* name;
    const char* env; // none: the variable is not set
    const char* stored;
    const char* setting;
    const char* code;
    const char* locale;
};

} // namespace

TEST_F(LanguageTest, ChoiceComesFromTheEnvironmentThenTheSettingThenEnglish)
{
    // The setting is the raw choice while the code falls back: "de" and "ZH-HANS" are not known
    // codes, so the setting keeps them and the code becomes "en"; an empty variable beats the
    // stored "it" and also ends in "en".
    const Resolution cases[] = {
        {"nothing chosen", nullptr, nullptr, "en", "en", "en_US"},
        {"stored only", nullptr, "pt-BR", "pt-BR", "pt-BR", "pt_BR"},
        {"environment wins", "uk", "es", "uk", "uk", "uk_UA"},
        {"unknown code", "de", nullptr, "de", "en", "en_US"},
        {"case matters", "ZH-HANS", nullptr, "ZH-HANS", "en", "en_US"},
        {"empty environment value", "", "it", "", "en", "en_US"},
        {"stored Chinese", nullptr, "zh-Hans", "zh-Hans", "zh-Hans", "zh_Hans_CN"},
        {"stored Russian", nullptr, "ru", "ru", "ru", "ru_RU"},
    };
    for (const Resolution& c : cases) {
        SCOPED_TRACE(c.name);
        setEnv(text(c.env));
        if (c.stored)
            Defaults::standard().set(QStringLiteral("appLanguage"), QString::fromUtf8(c.stored));
        else
            Defaults::standard().remove(QStringLiteral("appLanguage"));
        // Snapshot of every stored default, to show that reload reads the choice without writing
        // it back.
        const QJsonObject before = Defaults::standard().all();

        AppLanguage& language = AppLanguage::shared();
        language.reload(Defaults::standard());
        EXPECT_EQ(language.setting(), QString::fromUtf8(c.setting));
        EXPECT_EQ(language.code(), QString::fromUtf8(c.code));
        EXPECT_EQ(language.locale(), QString::fromUtf8(c.locale));
        // Starting never writes the choice back.
        EXPECT_EQ(Defaults::standard().all(), before);
    }
}

TEST_F(LanguageTest, PickingStoresTheChoiceAndSwitchesAtOnce)
{
    setEnv(QStringLiteral("uk"));
    Defaults::standard().set(QStringLiteral("appLanguage"), QStringLiteral("es"));
    AppLanguage& language = AppLanguage::shared();
    // The variable's "uk" wins over the stored "es".
    language.reload(Defaults::standard());
    ASSERT_EQ(language.code(), QStringLiteral("uk"));

    QSignalSpy changed(&language, &AppLanguage::changed);
    // Picking stores "it" and switches at once, although TAVRINE_LANG still says "uk", and emits
    // changed once.
    language.setSetting(Defaults::standard(), QStringLiteral("it"));
    EXPECT_EQ(language.code(), QStringLiteral("it"));
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("appLanguage")), QStringLiteral("it"));
    EXPECT_EQ(changed.count(), 1);

    // A run-only switch (as TAVRINE_LANG) leaves the stored choice alone, and every
    // resolution is announced, also to the same code.
    language.setCode(QStringLiteral("cs"));
    // Setting the same code again still emits, so the count goes from 1 to 3 over the two calls.
    language.setCode(QStringLiteral("cs"));
    EXPECT_EQ(language.code(), QStringLiteral("cs"));
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("appLanguage")), QStringLiteral("it"));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(LanguageTest, TranslationFallsBackToTheRussianText)
{
    // Two rows, key and translation separated by a tab; a key missing from the table comes back
    // unchanged.
    writeTable(QStringLiteral("en"), "Без проекта\tNo project\nЗвуки\tSounds\n");
    AppLanguage::setTableFolder(m_tables.path());
    AppLanguage& language = AppLanguage::shared();

    language.setCode(QStringLiteral("en"));
    EXPECT_TRUE(language.hasTable());
    EXPECT_EQ(L("Без проекта"), QStringLiteral("No project"));
    EXPECT_EQ(L(QStringLiteral("Звуки")), QStringLiteral("Sounds"));
    EXPECT_EQ(L("Такого текста нет"), QStringLiteral("Такого текста нет"));

    // A language without a table, and Russian itself, show the key.
    for (const char* code : {"cs", "ru"}) {
        SCOPED_TRACE(code);
        // The temporary folder holds no cs table, and Russian needs none because its texts are the
        // keys.
        language.setCode(QString::fromLatin1(code));
        EXPECT_FALSE(language.hasTable());
        EXPECT_EQ(L("Без проекта"), QStringLiteral("Без проекта"));
    }
}

TEST_F(LanguageTest, ReceiversOfTheChangeReadTheNewLanguage)
{
    writeTable(QStringLiteral("it"), "Звуки\tSuoni\n");
    writeTable(QStringLiteral("es"), "Звуки\tSonidos\n");
    AppLanguage::setTableFolder(m_tables.path());
    AppLanguage& language = AppLanguage::shared();
    language.setCode(QStringLiteral("it"));
    QStringList seen;
    // The handler calls L itself: getting "Sonidos" rather than "Suoni" shows the new code and
    // table are in place before changed is emitted.
    const auto c =
        QObject::connect(&language, &AppLanguage::changed, [&seen] { seen << L("Звуки"); });
    language.setCode(QStringLiteral("es"));
    // Disconnected before `seen` goes out of scope, since TearDown's reload may emit changed
    // again.
    QObject::disconnect(c);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Sonidos")});
}

TEST_F(LanguageTest, TableLinesAreReadWithTheirEscapes)
{
    writeTable(QStringLiteral("en"), "Две\\nстроки\tTwo\\nlines\n"
                                     "Таб\\tи\\\\слеш\tTab\\tand\\\\slash\r\n"
                                     "без табуляции\n"
                                     "два\tтаба\tлишний\n"
                                     "плохой \\q escape\tbad\n"
                                     "пустой перевод\t\n"
                                     "\tнет ключа\n");
    const QHash<QString, QString> table =
        AppLanguage::readTable(m_tables.filePath(QStringLiteral("en.tsv")));
    const QHash<QString, QString> expected = {
        {QStringLiteral("Две\nстроки"), QStringLiteral("Two\nlines")},
        {QStringLiteral("Таб\tи\\слеш"), QStringLiteral("Tab\tand\\slash")},
    };
    // Only the first two lines survive the reading.
    EXPECT_EQ(table, expected);
}

TEST(FillFormat, PlaceholdersAreFilledOnlyFromTheGivenTexts)
{
    struct Case {
        const char* format;
        std::vector<const char*> args;
        const char* expected;
    };
    // %@ takes the next text, %N$@ the Nth (from 1); %d, %lld, %ld, %i and %u fill like %@; %%
    // gives one %; %s, %n, %x, %0$@ and a lone trailing % stay as written and use no text; a
    // missing text fills as empty, so "%@ и %@" with one text gives "а и ".
    const Case cases[] = {
        {"Ещё %@", {"3"}, "Ещё 3"},
        {"Копия: %@", {"/tmp/a b.json"}, "Копия: /tmp/a b.json"},
        {"%@ и %@", {"а"}, "а и "},
        {"%2$@ после %1$@", {"один", "два"}, "два после один"},
        {"%d из %lld, %ld, %i, %u", {"1", "2", "3", "4", "5"}, "1 из 2, 3, 4, 5"},
        {"100%% и %@", {"x"}, "100% и x"},
        {"%s %n %x %@", {"a"}, "%s %n %x a"},
        {"%0$@ %9$@ конец %", {"a"}, "%0$@  конец %"},
        {"%@%@%@", {}, ""},
        {"%1$@%1$@", {"ab"}, "abab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QStringList args;
        for (const char* a : c.args)
            args << QString::fromUtf8(a);
        EXPECT_EQ(fillFormat(QString::fromUtf8(c.format), args), QString::fromUtf8(c.expected));
    }
}

TEST_F(LanguageTest, TranslatedFormatsAreFilledInTheirOwnOrder)
{
    // The table maps the Russian format to one with positional placeholders, so the English order
    // swaps the texts: a, b gives "b holds a".
    writeTable(QStringLiteral("en"), "%@ из %@\t%2$@ holds %1$@\n");
    AppLanguage::setTableFolder(m_tables.path());
    AppLanguage::shared().setCode(QStringLiteral("en"));
    EXPECT_EQ(formatL("%@ из %@", {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("b holds a"));
}

TEST_F(LanguageTest, ThePickerShowsAndStoresTheChoice)
{
    // "de" is no known code, so the shared language runs in English.
    setEnv(QStringLiteral("de"));
    AppLanguage::shared().reload(Defaults::standard());
    LanguagePicker picker("Язык", AppLanguage::shared(), Defaults::standard());
    QComboBox* box = picker.control();
    ASSERT_EQ(box->count(), 8);
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("English"), QStringLiteral("Русский"),
                                  QStringLiteral("Українська"), QStringLiteral("简体中文"),
                                  QStringLiteral("Español"), QStringLiteral("Português"),
                                  QStringLiteral("Čeština"), QStringLiteral("Italiano")}));
    // "de" is none of them: no row is selected, though English is in use.
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(AppLanguage::shared().code(), QStringLiteral("en"));

    // Emitted as a user's pick would be: row 6 is Čeština, so the code becomes "cs" and is stored,
    // with the variable still set.
    emit box->activated(6);
    EXPECT_EQ(AppLanguage::shared().code(), QStringLiteral("cs"));
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("appLanguage")), QStringLiteral("cs"));

    // A choice made elsewhere moves the box's selection to match.
    AppLanguage::shared().setSetting(Defaults::standard(), QStringLiteral("pt-BR"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Português"));
}

namespace {

// The characters of `text` that no font of the system draws in `font` or its fallbacks: they
// show as empty boxes.
QString withoutGlyphs(const QString& text, const QFont& font)
{
    QString missing;
    for (const uint c : text.toUcs4()) {
        // One code point at a time, so a character outside the basic plane is laid out whole.
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        // Whitespace draws no glyph of its own and would count as missing.
        if (one.trimmed().isEmpty()) continue;
        QTextLayout layout(one, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        bool drawn = false;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes())
                drawn = drawn || glyph != 0;
        if (!drawn) missing += one;
    }
    return missing;
}

} // namespace

// Every language's texts, its own name in the picker among them, draw with real glyphs in the
// interface's font: a language whose script no installed font covers shows empty boxes.
TEST_F(LanguageTest, EveryLanguageDrawsItsTextsWithGlyphs)
{
    // The real tables shipped in the source tree, not the fixture's temporary folder.
    const QString tables = QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations/");
    const char* const keys[] = {"Журнал",  "Задачи",      "Заметки",        "Настройки",
                                "Сегодня", "Без проекта", "Добавить запись"};
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (const AppLanguage::Row& row : AppLanguage::all()) {
        SCOPED_TRACE(row.code.toStdString());
        const QHash<QString, QString> table =
            AppLanguage::readTable(tables + row.code + QStringLiteral(".tsv"));
        // Russian may have no table, since its texts are the keys themselves.
        EXPECT_TRUE(row.code == QStringLiteral("ru") || !table.isEmpty()) << "no table";
        // A separate AppLanguage built from the code and its table, so the shared one is left as
        // it is.
        const AppLanguage language(row.code, table);
        QString sample = row.name;
        for (const char* key : keys)
            sample += u' ' + language.translate(key);
        // Bold is checked too, since a bold face can resolve to other fonts or fallbacks than the
        // regular one.
        for (const QFont& font : {QApplication::font(), bold})
            EXPECT_EQ(withoutGlyphs(sample, font), QString())
                << "no glyphs in " << font.family().toStdString()
                << " for: " << sample.toStdString();
    }
}
