// The preview, the CSV file and the PDF file of the same options hold the same rows: for each
// grouping, the sheet writes both files, and every row its preview shows is read back from the
// CSV cells and from the PDF's text (poppler's pdftotext).
#include "export/ExportPreview.h"
#include "model/Fmt.h"

#include "SheetStore.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Found by argument lookup, so it lives beside the enum rather than in the file's own namespace.
static void PrintTo(const ExportGrouping& grouping, std::ostream* os)
{
    *os << grouping.rawValue().toStdString();
}

namespace {

// Spaces of every width as one plain space, runs of them as one.
QString plain(QString text)
{
    for (QChar& c : text)
        if (c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009)) c = u' ';
    return text.simplified();
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of a CSV line (no ";" or line break inside the fixture's texts), unquoted.
QStringList cells(const QString& line)
{
    QStringList out;
    for (QString cell : line.split(u';')) {
        if (cell.size() >= 2 && cell.startsWith(u'"') && cell.endsWith(u'"'))
            cell =
                cell.mid(1, cell.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out << cell;
    }
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Agreement : public ::testing::TestWithParam<ExportGrouping> {
protected:
    // Writes the sheet's report as a file of the format and gives its path.
    QString write(ExportFormat format)
    {
        ExportOptions o(s.clock.now());
        o.grouping = GetParam();
        o.format = format;
        // The columns that leave the texts of the fixture room on the page: with more, the
        // task and the comment share what little is left, and the page cuts them short.
        o.columns = {ExportColumn::date, ExportColumn::task, ExportColumn::duration,
                     ExportColumn::amount, ExportColumn::comment};
        s.setLast(o);
        auto sheet = s.sheet();
        rows = sheet->report().rows();
        columns = sheet->report().columns();
        if (format == ExportFormat::pdf) {
            EXPECT_EQ(sheet->preview()->state(), ExportPreview::State::pdf);
            page = sheet->preview()->pageView()->page();
        }
        const QString path = out.filePath(QStringLiteral("report.") + format.rawValue());
        s.files.answerNext(path);
        sheet->exportReport();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        return path;
    }

    SheetStore s;
    QTemporaryDir out;
    QList<ExportRow> rows;
    QList<ExportColumn> columns;
    std::optional<ExportPage> page;
};

TEST_P(Agreement, ThePreviewsRowsAreTheRowsOfTheCsvAndOfThePdf)
{
    s.fillWeek();
    s.setExtra(Extra::rates, true);
    s.setExtra(Extra::clientReport, true);
    const QString pdf = pdfText(write(ExportFormat::pdf));
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->rows.isEmpty());
    const ExportReport& report = page->report;

    // Every row of the page, its cells in the order of the columns, on a line of the PDF.
    QStringList lines;
    for (const QString& line : pdf.split(u'\n'))
        lines << plain(line);
    for (const ExportRow& row : page->rows) {
        QStringList parts;
        for (const ExportColumn& c : report.columns())
            if (!report.cell(row, c).isEmpty())
                // Poppler may read a narrow no-break space as none.
                parts << QRegularExpression::escape(plain(report.cell(row, c)))
                             .replace(QStringLiteral("\\ "), QStringLiteral(" ?"));
        const QRegularExpression shape(QStringLiteral("^") + parts.join(QStringLiteral(" ")) +
                                       QStringLiteral("$"));
        EXPECT_TRUE(lines.indexOf(shape) >= 0) << shape.pattern().toStdString() << "\n"
                                               << lines.join(u'\n').toStdString();
    }
    EXPECT_TRUE(plain(pdf).contains(plain(report.time(report.totalSeconds()))));

    // The CSV of the same options: a line per row, in the same order, with the same texts.
    const QString csv = QString::fromUtf8(readFile(write(ExportFormat::csv)));
    EXPECT_EQ(columns, report.columns());
    QStringList csvLines = csv.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), page->rows.size() + 2);
    const QStringList header = cells(csvLines[0]);
    for (qsizetype i = 0; i < page->rows.size(); ++i) {
        SCOPED_TRACE(csvLines[i + 1].toStdString());
        const QStringList line = cells(csvLines[i + 1]);
        ASSERT_EQ(line.size(), header.size());
        qsizetype at = 0;
        for (const ExportColumn& c : report.columns()) {
            const QString shown = report.cell(page->rows[i], c);
            switch (c.value) {
            case ExportColumn::date:
                EXPECT_EQ(line[at], page->rows[i].day ? Fmt::formatter(report.language(),
                                                                       QStringLiteral("dd.MM.yyyy"))
                                                            .format(*page->rows[i].day)
                                                      : QString());
                break;
            case ExportColumn::time:
                EXPECT_EQ(line[at] + QChar(0x2013) + line[at + 1], shown);
                ++at;
                break;
            case ExportColumn::amount:
                EXPECT_EQ(line[at], page->rows[i].amount ? shown : QString());
                break;
            default:
                EXPECT_EQ(line[at], shown) << c.rawValue().toStdString();
            }
            ++at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachGrouping, Agreement,
                         ::testing::Values(ExportGrouping(ExportGrouping::entry),
                                           ExportGrouping(ExportGrouping::day),
                                           ExportGrouping(ExportGrouping::task),
                                           ExportGrouping(ExportGrouping::project)),
                         [](const ::testing::TestParamInfo<ExportGrouping>& info) {
                             return info.param.rawValue().toStdString();
                         });

} // namespace
