// The CSV text: the formula guard, the quoting, and whole files of small fixtures in Russian and
// English against their golden copies.

#include "CsvFixture.h"
#include "ExportFixture.h"

#include <QDir>

using namespace ExportFixture;

namespace {

// Only a leading =, +, -, @, tab or carriage return is guarded. "a=b" and " =x" start otherwise,
// "'=x" already starts with an apostrophe, and a newline is not in the set.
TEST(ExportCsv, TheGuardPutsAnApostropheBeforeWhatASpreadsheetReadsAsAFormula)
{
    const struct {
        const char* text;
        const char* guarded;
    } cases[] = {
        {"=1+1", "'=1+1"}, {"+7", "'+7"},   {"-5,00 $", "'-5,00 $"},
        {"@a", "'@a"},     {"\tx", "'\tx"}, {"\rx", "'\rx"},
        {"", ""},          {"a=b", "a=b"},  {" =x", " =x"},
        {"'=x", "'=x"},    {"\nx", "\nx"},  {"Итого", "Итого"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExportCsv::guarded(ru(c.text)), ru(c.guarded));
    }
}

// The text is wrapped in double quotes and each inner quote is doubled, so a single quote becomes
// four characters. Semicolons and line breaks stay inside the quotes as they are.
TEST(ExportCsv, QuotingDoublesQuotesAndKeepsEverythingElseInside)
{
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"", "\"\""},
        {"a", "\"a\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"a;b\nc\r\nd", "\"a;b\nc\r\nd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExportCsv::quoted(ru(c.text)), ru(c.quoted));
    }
}

// Holds functions rather than values, so each test builds fresh options and reaches the languages'
// shared statics through their getters.
struct Golden {
    const char* file;
    ExportOptions (*options)();
    const AppLanguage& (*language)();
};

// Lets gtest name a failing parameter by its golden file.
void PrintTo(const Golden& g, std::ostream* os)
{
    *os << g.file;
}

class Goldens : public ::testing::TestWithParam<Golden> {};

// The whole file, byte for byte. A difference is written beside the test program for a look.
TEST_P(Goldens, TheFileIsTheGoldenText)
{
    const Golden& g = GetParam();
    // The store writes in Russian; the report's language comes from the parameter.
    TestStore t(CsvFixture::now(), nullptr, russian());
    const std::unique_ptr<Store> store = t.open();
    CsvFixture::fill(*store);
    const ExportReport report =
        ExportReport::build(*store, g.options(), CsvFixture::now(), g.language());
    const QByteArray written = report.csv().toUtf8();
    const QString golden =
        QStringLiteral(TAVRINE_SOURCE_DIR "/tests/data/export/") + QString::fromLatin1(g.file);
    const QByteArray expected = readFile(golden);
    // On a mismatch, the produced bytes are saved under the golden's name in the current
    // directory, and the failure message names that directory.
    if (written != expected) {
        QFile out(QDir::current().filePath(QString::fromLatin1(g.file)));
        if (out.open(QIODevice::WriteOnly)) out.write(written);
    }
    EXPECT_EQ(written, expected) << "written: " << QDir::current().absolutePath().toStdString();
    // Every golden starts with the UTF-8 byte order mark, so a matching file carries it as well.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
}

INSTANTIATE_TEST_SUITE_P(ExportCsv, Goldens,
                         ::testing::Values(Golden{"entries-ru.csv", CsvFixture::perEntry, russian},
                                           Golden{"entries-en.csv", CsvFixture::perEntry, english},
                                           Golden{"days-ru.csv", CsvFixture::perDay, russian},
                                           Golden{"days-en.csv", CsvFixture::perDay, english}),
                         [](const auto& info) {
                             // Turns "entries-ru.csv" into "entries_ru": chop drops ".csv", and
                             // each dash becomes an underscore, since gtest names take no dash.
                             QString name = QString::fromLatin1(info.param.file);
                             name.chop(4);
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
