// The PDF: rows split into pages, the page's parts, and a whole document read back with
// poppler's tools (page count and size, the text as text, its images), with a picture of each
// page written for review.

#include "CsvFixture.h"
#include "ExportFixture.h"

#include "export/core/ExportLogo.h"
#include "export/core/ExportPDF.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

using namespace ExportFixture;

namespace {

QList<ExportRow> rows(int n)
{
    QList<ExportRow> out;
    for (int i = 0; i < n; ++i) {
        ExportRow r;
        r.task = QString::number(i);
        out.append(r);
    }
    return out;
}

TEST(ExportPdfPages, TwentyFiveRowsOnTheFirstPageAndThirtyOnEachFurtherOne)
{
    const struct {
        int rows;
        QList<qsizetype> pages;
    } cases[] = {{0, {0}},           {1, {1}},           {25, {25}},
                 {26, {25, 1}},      {55, {25, 30}},     {56, {25, 30, 1}},
                 {70, {25, 30, 15}}, {73, {25, 30, 18}}, {115, {25, 30, 30, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const QList<ExportRow> all = rows(c.rows);
        const QList<QList<ExportRow>> pages = ExportPDF::pages(all);
        QList<qsizetype> sizes;
        QStringList joined;
        for (const QList<ExportRow>& page : pages) {
            sizes << page.size();
            for (const ExportRow& r : page)
                joined << r.task;
        }
        EXPECT_EQ(sizes, c.pages);
        QStringList expected;
        for (const ExportRow& r : all)
            expected << r.task;
        EXPECT_EQ(joined, expected);
    }
}

TEST(ExportPdfPages, FlexibleColumnsShareWhatTheFixedOnesLeave)
{
    using C = ExportColumn;
    const auto widths = [](const QList<C>& columns) {
        QList<double> out;
        double x = ExportPage::kMargin;
        for (const ExportPage::Cell& c : ExportPage::cells(columns)) {
            EXPECT_DOUBLE_EQ(c.x, x);
            x = c.x + c.width + 10;
            out << c.width;
        }
        return out;
    };
    // 499 points less 58 + 96 + 70 + 76 and four gaps: 159 for the task.
    EXPECT_EQ(widths({C::date, C::task, C::project, C::duration, C::amount}),
              (QList<double>{58, 159, 96, 70, 76}));
    // Every column: 499 - 376 - 60 = 63, shared by task and comment.
    EXPECT_EQ(widths({C::date, C::time, C::task, C::project, C::duration, C::amount, C::comment}),
              (QList<double>{58, 76, 31.5, 96, 70, 76, 31.5}));
    // Without a flexible column the table is only as wide as its cells.
    const QList<ExportPage::Cell> fixed = ExportPage::cells({C::date, C::duration});
    EXPECT_EQ(fixed.last().x + fixed.last().width, ExportPage::kMargin + 58 + 10 + 70);
}

class Pdf : public Base {
protected:
    Pdf()
        : Base(at(2025, 3, 10, 18, 0))
    {
        Settings::set(t.defaults, Settings::clientReportName, ru("Тевран Ильич"));
    }

    // The 73 rows of the self-check: three of the day's fixture and 70 short tasks, one of them
    // of a project with a Chinese name.
    ExportOptions seventyThree()
    {
        const Project client = project(ru("Клиент"), 60);
        const Project other = project(ru("Другой"));
        const Project chinese = project(ru("北京设计"), 45);
        const Moment midnight = at(2025, 3, 10);
        entry(ru("Макет"), client.id, midnight + 360, midnight + 1080, ru("первый"));
        entry(ru("Письмо"), other.id, midnight + 2160, midnight + 2520);
        entry(ru("Без проекта"), std::nullopt, midnight + 2880, midnight + 3240);
        for (int i = 0; i < 70; ++i)
            entry(ru("Задача ") + QString::number(i), i == 5 ? chinese.id : client.id,
                  midnight + (1 + 0.01 * i) * 3600, midnight + (1.005 + 0.01 * i) * 3600);
        ExportOptions o = days(midnight, midnight);
        o.title = ru("Счёт-отчёт");
        o.client = ru("ООО Ромашка");
        return o;
    }

    static QString tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            ADD_FAILURE() << program.toStdString() << ": "
                          << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The review folder of the build: <build>/gallery.
    static QString gallery()
    {
        QString dir = qEnvironmentVariable("TAVRINE_GALLERY_DIR");
        if (dir.isEmpty())
            dir = QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("../../../gallery"));
        QDir().mkpath(dir);
        return QDir(dir).absolutePath();
    }

    QString write(const QByteArray& pdf, const QString& name)
    {
        const QString path = t.dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        return path;
    }

    QString pageText(const QString& path, int page)
    {
        return tool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), path, QStringLiteral("-")});
    }

    ExportLogo logo() const { return ExportLogo(store->fileURL()); }
};

TEST_F(Pdf, SeventyThreeRowsMakeThreeA4PagesWhoseTextIsText)
{
    const ExportReport report = build(seventyThree());
    ASSERT_EQ(report.rows().size(), 73);
    QImage picture(360, 120, QImage::Format_RGB32);
    picture.fill(QColor(20, 90, 200));
    QPainter(&picture).fillRect(0, 0, 120, 120, QColor(240, 180, 20));
    const QString picturePath = t.dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(picturePath));
    ASSERT_TRUE(logo().set(picturePath));

    const std::optional<QByteArray> pdf = ExportPDF::pdf(report, logo());
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF-"));
    const QString path = write(*pdf, QStringLiteral("report.pdf"));

    const QString info = tool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))))
        << info.toStdString();
    // No document information but the writer's name.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s*\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s*\\n"))))
        << info.toStdString();

    const QString first = pageText(path, 1), second = pageText(path, 2), third = pageText(path, 3);
    for (const char* text :
         {"Счёт-отчёт", "Тевран Ильич", "Клиент: ООО Ромашка",
          "Все проекты, Понедельник, 10 марта 2025", "Задача 0", "Дата", "Сумма", "0,30 $"})
        EXPECT_TRUE(first.contains(ru(text))) << text << "\n" << first.toStdString();
    // The page numbers (poppler may read the narrow spaces around the slash as none).
    const auto numbered = [](const QString& text, int page) {
        return text.contains(QRegularExpression(QStringLiteral("\\n%1 ?/ ?3\\n").arg(page)));
    };
    EXPECT_TRUE(numbered(first, 1));
    EXPECT_TRUE(numbered(second, 2));
    EXPECT_TRUE(numbered(third, 3));
    // The one row of the project with a Chinese name sorts last.
    EXPECT_TRUE(third.contains(ru("北京设计"))) << third.toStdString();
    EXPECT_FALSE(first.contains(ru("Итого")));
    EXPECT_FALSE(second.contains(ru("Счёт-отчёт")));
    EXPECT_TRUE(third.contains(ru("Итого")));
    EXPECT_TRUE(third.contains(QStringLiteral("Tavrine")));
    // The totals of all rows: 73 rows, 70 of 18 seconds and three of 12, 6 and 6 minutes.
    EXPECT_TRUE(third.contains(ru("45\u00a0мин")) || third.contains(ru("45 мин")))
        << third.toStdString();

    // The logo is an image of the first page only.
    const QString images = tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    EXPECT_EQ(images.split(u'\n', Qt::SkipEmptyParts).size(), 2 + 1) << images.toStdString();
    EXPECT_TRUE(
        images.contains(QRegularExpression(QStringLiteral("\\n\\s+1\\s+0\\s+image\\s+360\\s+120"))))
        << images.toStdString();

    // Pictures of the pages, for a look.
    const QString prefix = gallery() + QStringLiteral("/export-report");
    tool(QStringLiteral("pdftoppm"),
         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), path, prefix});
    for (int page = 1; page <= 3; ++page) {
        const QImage shot(prefix + QStringLiteral("-%1.png").arg(page));
        // A4 at 110 dots per inch.
        EXPECT_NEAR(shot.width(), 909, 1) << page;
        EXPECT_NEAR(shot.height(), 1287, 1) << page;
    }
}

TEST_F(Pdf, ChineseInterfaceTextsPrintToo)
{
    ExportOptions o = seventyThree();
    o.title.clear();
    const ExportReport report = build(o, chinese());
    const std::optional<QByteArray> pdf = ExportPDF::pdf(report, logo());
    ASSERT_TRUE(pdf);
    const QString path = write(*pdf, QStringLiteral("zh.pdf"));
    const QString first = pageText(path, 1);
    for (const QString& text :
         {chinese().translate("Отчёт о работе"), chinese().translate("Проект"),
          chinese().translate("Все проекты"), ru("北京设计")})
        EXPECT_TRUE(first.contains(text)) << text.toStdString() << "\n" << first.toStdString();
    tool(QStringLiteral("pdftoppm"),
         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-f"),
          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path,
          gallery() + QStringLiteral("/export-report-zh")});
}

// A text too long for its cell ends in an ellipsis, and a line break shows as a space, so each
// row keeps one line. With every column the task and the comment share 63 points.
TEST_F(Pdf, LongCellsAreCutOnOneLine)
{
    t.clock.set(CsvFixture::now());
    CsvFixture::fill(*store);
    entry(ru("Очень длинное название задачи, которое никак не поместится в свою колонку"),
          store->projects().first().id, CsvFixture::at(11, 15), CsvFixture::at(11, 16),
          ru("И комментарий к ней тоже длинный"));
    ExportOptions o = CsvFixture::perEntry();
    o.client = ru("  ");
    o.columns = {ExportColumn::date, ExportColumn::task, ExportColumn::duration};
    const std::optional<QByteArray> pdf = ExportPDF::pdf(build(o), logo());
    ASSERT_TRUE(pdf);
    const QString path = write(*pdf, QStringLiteral("tasks.pdf"));
    const QString text = pageText(path, 1);
    EXPECT_TRUE(text.contains(ru("Очень длинное название"))) << text.toStdString();
    EXPECT_FALSE(text.contains(ru("свою колонку"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026)));
    EXPECT_TRUE(text.contains(ru("строка 1 строка 2"))) << text.toStdString();
    // A client of spaces gives no client line; the author does.
    EXPECT_FALSE(text.contains(ru("Клиент:")));
    EXPECT_TRUE(text.contains(ru("Тевран")));

    o.columns = CsvFixture::perEntry().columns;
    const std::optional<QByteArray> every = ExportPDF::pdf(build(o), logo());
    ASSERT_TRUE(every);
    tool(QStringLiteral("pdftoppm"),
         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
          write(*every, QStringLiteral("entries.pdf")),
          gallery() + QStringLiteral("/export-entries")});
}

// Durations of many hours, and of any hour in Chinese, are wider than their cells at full size:
// the total and each row's duration shrink to fit and are printed whole.
TEST_F(Pdf, LongDurationsShrinkToFitRatherThanBeingCut)
{
    const Project client = project(ru("Клиент"), 60);
    const Moment day = at(2025, 3, 10);
    const struct {
        const char* name;
        const AppLanguage& language;
        QList<double> hours; // the entries, each from 1:00 of the first day, the longest first
    } cases[] = {
        {"en-617h", english(), {617.24}},
        {"en-76712h", english(), {76712.24, 3.5}},
        {"zh-hours", chinese(), {12.2, 2.5, 1.47}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->editEntries([](QList<Entry>& list) { list.clear(); });
        for (qsizetype i = 0; i < c.hours.size(); ++i)
            entry(ru("Работа ") + QString::number(i), client.id, day + 3600,
                  day + 3600 + c.hours[i] * 3600);
        // Each task's time in one row, over the days the entries run.
        ExportOptions o = days(day, day + (c.hours.first() + 48) * 3600);
        o.grouping = ExportGrouping::task;
        o.columns = {ExportColumn::task, ExportColumn::duration, ExportColumn::amount};
        const ExportReport report = build(o, c.language);
        ASSERT_EQ(report.rows().size(), c.hours.size());
        const std::optional<QByteArray> pdf = ExportPDF::pdf(report, logo());
        ASSERT_TRUE(pdf);
        const QString path = write(*pdf, QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        // Poppler reads the no-break spaces as plain ones.
        const auto plain = [](QString text) { return text.replace(QChar(0x00A0), u' '); };
        const QString text = plain(pageText(path, 1));
        EXPECT_GE(report.totalSeconds(), c.hours.first() * 3600);
        QStringList figures{report.time(report.totalSeconds())};
        for (const ExportRow& row : report.rows())
            figures << report.cell(row, ExportColumn::duration);
        for (const QString& figure : figures)
            EXPECT_TRUE(text.contains(plain(figure))) << figure.toStdString() << "\n"
                                                      << text.toStdString();
        tool(QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), path,
              gallery() + QStringLiteral("/export-long-") + QString::fromLatin1(c.name)});
    }
}

TEST_F(Pdf, NoRowsGiveOnePageWithHeaderTotalsOfZeroAndNoAmount)
{
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    const ExportReport report = build(o);
    const std::optional<QByteArray> pdf = ExportPDF::pdf(report, logo());
    ASSERT_TRUE(pdf);
    const QString path = write(*pdf, QStringLiteral("empty.pdf"));
    EXPECT_TRUE(tool(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = pageText(path, 1);
    EXPECT_TRUE(text.contains(ru("Отчёт о работе")));
    EXPECT_TRUE(text.contains(ru("Итого")));
    EXPECT_TRUE(text.contains(ru("0 мин")) || text.contains(ru("0\u00a0мин")));
    EXPECT_FALSE(text.contains(QStringLiteral("$")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n1 ?/ ?1\\n"))));
    // Without a logo file, and without a client, there is no image and no client line.
    EXPECT_FALSE(text.contains(ru("Клиент:")));
    EXPECT_EQ(tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                  .split(u'\n', Qt::SkipEmptyParts)
                  .size(),
              2);
}

TEST_F(Pdf, TheFirstPageIsPageOneOfTheDocument)
{
    ExportOptions o = seventyThree();
    const ExportReport report = build(o);
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString picturePath = t.dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(picturePath));
    ASSERT_TRUE(logo().set(picturePath));

    ExportPage page = ExportPDF::firstPage(report, logo());
    EXPECT_TRUE(page.isFirst);
    EXPECT_FALSE(page.isLast);
    EXPECT_EQ(page.number, 1);
    EXPECT_EQ(page.count, 3);
    EXPECT_EQ(page.rows.size(), 25);
    EXPECT_EQ(page.rows.first().id, report.rows().first().id);
    EXPECT_EQ(page.logo.size(), QSize(50, 50));

    o.showLogo = false;
    EXPECT_TRUE(ExportPDF::firstPage(build(o), logo()).logo.isNull());

    // The preview: the page drawn into an image at twice its size is white with dark text and
    // the red logo at the top right.
    QImage preview(1190, 1684, QImage::Format_ARGB32);
    preview.fill(Qt::transparent);
    {
        QPainter p(&preview);
        p.scale(2, 2);
        ExportPage::paint(p, page);
    }
    preview.save(gallery() + QStringLiteral("/export-preview.png"));
    EXPECT_EQ(preview.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(preview.pixelColor(2 * (595 - 48) - 10, 2 * (48 + 24)), QColor(Qt::red));
    int dark = 0;
    for (int y = 2 * 48; y < 2 * 80; ++y)
        for (int x = 2 * 48; x < 2 * 300; ++x)
            if (preview.pixelColor(x, y).lightness() < 80) ++dark;
    EXPECT_GT(dark, 200); // the title
}

TEST_F(Pdf, WithoutLogoOptionNoImageEvenWhenTheFileExists)
{
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString picturePath = t.dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(picturePath));
    ASSERT_TRUE(logo().set(picturePath));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    o.showLogo = false;
    const std::optional<QByteArray> pdf = ExportPDF::pdf(build(o), logo());
    ASSERT_TRUE(pdf);
    const QString path = write(*pdf, QStringLiteral("nologo.pdf"));
    EXPECT_EQ(tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                  .split(u'\n', Qt::SkipEmptyParts)
                  .size(),
              2);
}

} // namespace
