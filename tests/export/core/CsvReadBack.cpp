// Writes the CSV files of the small fixtures into a folder, each with the cells a CSV reader
// must give back from it (as JSON), for read_csv.py to compare. The expected cells are made from
// the report's own values here, not from its CSV writer.
//
//   tav_export_csv_cells <folder>

#include "CsvFixture.h"
#include "export/core/ExportReport.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "support/TestStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace {

// Puts an apostrophe before a text whose first character is =, +, -, @, tab or carriage return. It
// covers the same cases CsvTest expects of ExportCsv::guarded. Only the first character counts:
// "-5" becomes "'-5", while " =x" and an empty text stay as they are.
QString guard(const QString& text)
{
    static const QString formula = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formula.contains(text.front()) ? u'\'' + text : text;
}

// Builds the expected table from the report's own values: a header row, one row per report row,
// then a total row. The time column takes two cells (start and end) in every row, so all rows keep
// the same width.
QJsonArray cells(const ExportReport& r)
{
    const AppLanguage& lang = r.language();
    // A missing moment gives an empty cell rather than a formatted one.
    const auto format = [&](const char* f, const std::optional<Moment>& m) {
        return m ? Fmt::formatter(lang, QString::fromLatin1(f)).format(*m) : QString();
    };
    QJsonArray lines;
    QJsonArray header, total;
    for (const ExportColumn c : r.columns()) {
        if (c == ExportColumn::time) {
            header << lang.translate("Начало") << lang.translate("Конец");
            total << QString() << QString();
            continue;
        }
        // The titles are indexed by the column's value, so they follow the order date, time, task,
        // project, duration, amount, comment. The empty slot for time is never read, because that
        // column continues above.
        const char* titles[] = {"Дата", "", "Задача", "Проект", "Время", "Сумма", "Комментарий"};
        header << lang.translate(titles[c.value]);
        // The total row carries the whole duration, and the whole amount only when the report has
        // amounts. Every other total cell stays empty.
        if (c == ExportColumn::duration)
            total << guard(r.time(r.totalSeconds()));
        else if (c == ExportColumn::amount && r.hasAmounts())
            total << guard(r.money(r.totalAmount()));
        else
            total << QString();
    }
    // The label goes into the first total cell only when that cell is still empty, that is, when
    // the first column is neither duration nor amount.
    if (total[0].toString().isEmpty()) total[0] = guard(lang.translate("Итого"));
    lines << header;
    for (const ExportRow& row : r.rows()) {
        QJsonArray line;
        for (const ExportColumn c : r.columns()) {
            switch (c.value) {
            case ExportColumn::date:
                line << format("dd.MM.yyyy", row.day);
                break;
            case ExportColumn::time:
                line << format("HH:mm", row.start) << format("HH:mm", row.end);
                break;
            case ExportColumn::duration:
                // Expense rows have no duration, so their time cell stays empty.
                line << (row.isExpense ? QString() : guard(r.time(row.seconds)));
                break;
            case ExportColumn::amount:
                line << (row.amount ? guard(r.money(*row.amount)) : QString());
                break;
            default:
                // Task, project and comment come from the report's cell text, guarded like every
                // other text.
                line << guard(r.cell(row, c));
            }
        }
        lines << line;
    }
    lines << total;
    return lines;
}

// Succeeds only when the file opens and every byte is written; a short write counts as a failure.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes the folder and its parents. The result is not checked: a folder that cannot be made
    // shows up as a failed write below.
    folder.mkpath(QStringLiteral("."));
    const AppLanguage russian(QStringLiteral("ru"));
    const AppLanguage english(QStringLiteral("en"),
                              AppLanguage::readTable(QStringLiteral(
                                  TAVRINE_SOURCE_DIR "/resources/translations/en.tsv")));
    // The store itself writes in Russian. Each file's language comes from its own entry in the
    // list below.
    TestStore t(CsvFixture::now(), nullptr, russian);
    const std::unique_ptr<Store> store = t.open();
    CsvFixture::fill(*store);

    // Two option sets, each in two languages. Every entry writes name.csv with the report's bytes
    // and name.json with the expected cells.
    const struct {
        const char* name;
        ExportOptions options;
        const AppLanguage& language;
    } files[] = {{"entries-ru", CsvFixture::perEntry(), russian},
                 {"entries-en", CsvFixture::perEntry(), english},
                 {"days-ru", CsvFixture::perDay(), russian},
                 {"days-en", CsvFixture::perDay(), english}};
    for (const auto& f : files) {
        const ExportReport r =
            ExportReport::build(*store, f.options, CsvFixture::now(), f.language);
        const QString base = folder.filePath(QString::fromLatin1(f.name));
        // Stops at the first file that cannot be written, with exit code 1; files already written
        // stay. A wrong argument count gives 2 and success gives 0.
        if (!write(base + QStringLiteral(".csv"), r.csv().toUtf8()) ||
            !write(base + QStringLiteral(".json"), QJsonDocument(cells(r)).toJson())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(base));
            return 1;
        }
    }
    return 0;
}
