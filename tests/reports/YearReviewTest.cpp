// The year section of the report, the year card, its export and the year review sheet: saving,
// copying, the alerts of a file that cannot be made or written, and the cards' pictures in
// $TAVRINE_GALLERY_DIR/reports/ (the build folder's "gallery" by default) for a reviewer.
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "platform/Language.h"
#include "reports/ProjectDonut.h"
#include "reports/Report.h"
#include "reports/ReportCard.h"
#include "reports/ReportContent.h"
#include "reports/ReportPill.h"
#include "reports/ReportView.h"
#include "reports/YearCard.h"
#include "reports/YearViews.h"
#include "reports/core/ReportPeriod.h"
#include "support/Gallery.h"
#include "support/ReportStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Each test gets its own ReportStore in s; fill adds a year of records to it, and stats and deps
// build their values from that store, so fill must run before either one if the year should hold
// any time.
class YearReviewTest : public ::testing::Test {
protected:
    // A year of work: mornings of a project with a long name, evenings of another, a rate.
    void fill(const char* topName = "Годовой")
    {
        // The rate is set on the returned Project and then passed to updateProject, so the store
        // holds it when stats later reads the year with rates on.
        Project top = s.project(topName, "indigo");
        top.rate = 40;
        s->updateProject(top);
        const Project other = s.project("Вечер", "orange");
        // The day step is (month % 3) + 1, which changes the number of days per month: January
        // steps by 2 (3, 5 … 23, 11 days), February by 3 (3, 6 … 24, 8 days) and March by 1 (3 …
        // 24, 22 days). No month has a record before the 3rd.
        for (int month = 1; month <= 12; ++month)
            for (int day = 3; day <= 24; day += (month % 3) + 1) {
                // The last argument grows with the day, so day 3 gives 150 and day 24 gives 360,
                // and the months do not all hold the same total.
                s.entry("Утро", top.id, 2025, month, day, 8, 30, 120 + 10 * day);
                // Only odd days get an evening record, so the second project always has fewer days
                // than the first.
                if (day % 2) s.entry("Вечер", other.id, 2025, month, day, 19, 0, 90);
            }
    }
    // ratesOn defaults to true, so the card is built with the rate set in fill unless a test
    // passes false.
    YearStats stats(bool ratesOn = true)
    {
        return YearStats::make({*s, 2025, s.clock.now(), ratesOn, Cal::ru()});
    }
    // The language parameter lets CardPictures build the same sheet in English; the currency is
    // always "USD" here.
    YearReviewSheet::Deps deps(const AppLanguage& language = AppLanguage::shared())
    {
        return {stats(), {language, QStringLiteral("USD")}, s.files};
    }

    ReportStore s;
};

// The export must be a real PNG of fixed size, whether or not the year holds any records.
TEST_F(YearReviewTest, TheExportIsAPngOf1080By1350)
{
    fill();
    const std::optional<QByteArray> png =
        YearCardExport::png(stats(), {AppLanguage::shared(), QStringLiteral("USD")});
    ASSERT_TRUE(png);
    // These are the first bytes of the PNG file signature.
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.size(), QSize(1080, 1350));
    // The card's own background, whatever the desktop's appearance: near-black at the bottom
    // left, away from the glow.
    const QColor corner = image.pixelColor(4, 1345);
    EXPECT_EQ(corner.red(), 14);
    // A year without time still renders the whole card.
    YearStats empty = YearStats::make({*s, 2031, s.clock.now(), false, Cal::ru()});
    EXPECT_EQ(YearCardExport::image(empty, {AppLanguage::shared(), QString()}).size(),
              QSize(1080, 1350));
}

TEST_F(YearReviewTest, SavingWritesThePngWhereTheUserChoseAndCloses)
{
    fill();
    YearReviewSheet sheet(deps(), YearReviewSheet::pageScale);
    EXPECT_EQ(sheet.suggestedName(), QStringLiteral("Tavrine 2025.png"));
    // The preview is drawn at pageScale, smaller than the 1080 by 1350 export but close to its
    // shape.
    EXPECT_EQ(sheet.preview()->size(), QSize(464, 581));
    // Only Save is the default button; Copy is neither default nor autoDefault, so Enter in the
    // sheet saves and never copies, even when Copy has focus.
    EXPECT_TRUE(sheet.saveButton()->isDefault());
    EXPECT_FALSE(sheet.copyButton()->isDefault() || sheet.copyButton()->autoDefault());
    sheet.show();

    const QString path = s.dir.filePath(QStringLiteral("year.png"));
    // The next file request returns this path, as if the user had picked it.
    s.files.answerNext(path);
    sheet.saveButton()->click();
    // Saving asks for exactly one file and proposes the same name as suggestedName.
    ASSERT_EQ(s.files.requests().size(), 1);
    EXPECT_EQ(s.files.requests()[0].suggestedName, QStringLiteral("Tavrine 2025.png"));
    EXPECT_EQ(s.files.requests()[0].kind, FileDialogs::Kind::png);
    EXPECT_EQ(QImage(path).size(), QSize(1080, 1350));
    // Accepted means the sheet closed itself after a successful write.
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(s.alerts.isEmpty());
}

TEST_F(YearReviewTest, ACancelledSaveLeavesTheSheetOpen)
{
    fill();
    YearReviewSheet sheet(deps(), YearReviewSheet::pageScale);
    sheet.show();
    // nullopt stands for a dialog the user dismissed: nothing is written and nothing is reported.
    s.files.answerNext(std::nullopt);
    sheet.saveButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(s.alerts.isEmpty());
}

TEST_F(YearReviewTest, AFolderThatCannotBeWrittenIsTold)
{
    fill();
    YearReviewSheet sheet(deps(), YearReviewSheet::pageScale);
    sheet.show();
    // A "folder" that is a file: no one can write below it.
    QFile blocker(s.dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The chosen path lies below a regular file, so creating the PNG there fails.
    s.files.answerNext(blocker.fileName() + QStringLiteral("/year.png"));
    sheet.saveButton()->click();
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0].first, QStringLiteral("Не удалось сохранить файл"));
    EXPECT_FALSE(s.alerts[0].second.isEmpty());
    // After the alert the sheet stays open, so the user can try another place.
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(YearReviewTest, APictureThatCannotBeMadeIsToldAndAsksForNoFile)
{
    fill();
    YearReviewSheet::Deps d = deps();
    // The replaced render returns no bytes, as a picture that could not be made.
    d.render = [](const YearStats&, const YearCard::Texts&) -> std::optional<QByteArray> {
        return std::nullopt;
    };
    YearReviewSheet sheet(std::move(d), YearReviewSheet::pageScale);
    sheet.show();
    sheet.saveButton()->click();
    // No file request was made, so the picture is rendered before the user is asked where to save
    // it.
    EXPECT_TRUE(s.files.requests().isEmpty());
    ASSERT_EQ(s.alerts.size(), 1);
    EXPECT_EQ(s.alerts[0].first, QStringLiteral("Не удалось сохранить файл"));
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(YearReviewTest, CopyingPutsTheImageOnTheClipboard)
{
    fill();
    YearReviewSheet sheet(deps(), YearReviewSheet::pageScale);
    EXPECT_EQ(sheet.copyButton()->text(), QStringLiteral("Скопировать"));
    // The clipboard is cleared first, so an image left there earlier cannot make the size check
    // pass.
    QGuiApplication::clipboard()->clear();
    sheet.copyButton()->click();
    EXPECT_TRUE(sheet.copied());
    // The button's label changes to tell the user the copy worked.
    EXPECT_EQ(sheet.copyButton()->text(), QStringLiteral("Скопировано"));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1080, 1350));
    // Escape closes the sheet.
    sheet.show();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    // Rejected, not Accepted: closing with Escape does not count as a save.
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(YearReviewTest, ThePageOpensTheReviewOfItsYear)
{
    fill();
    // The year review is turned on and the stored period is set to the year, so the page opens on
    // the year and offers the review button.
    s.setExtra(Extra::yearReview, true);
    Settings::set(s.defaults, Settings::reportPeriod, Period::year);
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    auto* page =
        static_cast<ReportView*>(Report::page({*s, s.defaults, AppLanguage::shared(), s.files}));
    box->addWidget(page);
    window.resize(980, 700);
    window.show();
    // Events are processed so the window is laid out and shown before the checks on visibility.
    QApplication::processEvents();
    ASSERT_TRUE(page->reviewButton()->isVisible());
    ASSERT_TRUE(page->reviewButton()->isEnabled());
    page->reviewButton()->click();
    // The sheet is found among the window's children, so it is created below the page and not as a
    // separate top-level window.
    const QList<YearReviewSheet*> sheets = window.findChildren<YearReviewSheet*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0]->suggestedName(), QStringLiteral("Tavrine 2025.png"));
    EXPECT_TRUE(sheets[0]->isVisible());
    // Rejecting closes the sheet before the window is destroyed.
    sheets[0]->reject();
}

TEST_F(YearReviewTest, TheYearSectionOfThePage)
{
    fill();
    s.setExtra(Extra::yearReview, true);
    ReportContent content({*s, s.defaults, AppLanguage::shared()});
    content.resize(932, 1200);
    content.show(Period::year, ReportPeriod::interval(Period::year, s.clock.now(), Cal::ru()),
                 QStringLiteral("2025"));
    // ReportContent's own show hides QWidget::show by name, so the base version must be named to
    // put the widget on screen.
    content.QWidget::show();
    QApplication::processEvents();
    YearReportCharts* year = content.yearCharts();
    ASSERT_TRUE(year->isVisible());
    EXPECT_FALSE(content.dailyCard()->isVisible());
    EXPECT_EQ(year->heatmapCard()->titleLine()->text(), QStringLiteral("Карта года"));
    EXPECT_EQ(year->clockCard()->titleLine()->text(), QStringLiteral("Часы работы"));
    EXPECT_EQ(year->donutCard()->titleLine()->text(), QStringLiteral("По проектам"));
    EXPECT_EQ(year->donut()->height(), 250);
    // Hours and projects sit side by side in one row, so both cards share the same top.
    EXPECT_EQ(year->clockCard()->geometry().top(), year->donutCard()->geometry().top());
    // The average is the year's time over its days with records.
    const YearStats st = stats();
    EXPECT_EQ(content.tiles()[1]->hintText(),
              QStringLiteral("Дней с записями: ") + QString::number(st.dayCount()));

    // The heatmap follows the pointer: a day shows its weekday, date and time.
    YearHeatmapCard* map = year->heatmap();
    EXPECT_EQ(map->captionText(),
              QStringLiteral("Дней с записями: ") + QString::number(st.dayCount()));
    // x = 1 is in the first column and y moves down two rows of side + 3 below a 16-pixel top, one
    // pixel into the third row, which is Wednesday in a week that starts on Monday.
    const QPointF onFirst(1, 16 + 2 * (map->side() + 3) + 1); // 1 January 2025, a Wednesday
    QMouseEvent move(QEvent::MouseMove, onFirst, map->mapToGlobal(onFirst), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    ASSERT_EQ(map->hover(), *Cal::date(2025, 1, 1));
    // The first record of any month is on the 3rd, so 1 January has no time and shows zero
    // minutes.
    EXPECT_EQ(map->captionText(), QStringLiteral("Среда, 1 января: 0\u00a0мин"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(map, &leave);
    // Leaving the heatmap clears the hovered day.
    EXPECT_FALSE(map->hover());
}

// The card, as the sheet shows it in a dark and a light window, in Russian and in English, and
// with a top project whose name is too long for its cell.
TEST_F(YearReviewTest, CardPictures)
{
    AppLanguage en(QStringLiteral("en"), AppLanguage::readTable(QStringLiteral(
                                             TAVRINE_SOURCE_DIR "/resources/translations/en.tsv")));
    const QString dir = galleryDir(QStringLiteral("reports"));
    // Each picture gets a new sheet in the given language, with the palette set and the background
    // filled, so the grab shows the dark or light window and not an empty one.
    const auto sheetPicture = [&](const AppLanguage& language, Scheme scheme, const QString& name) {
        YearReviewSheet sheet(deps(language), YearReviewSheet::pageScale);
        sheet.setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
        sheet.setAutoFillBackground(true);
        sheet.show();
        QApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(dir + QLatin1Char('/') + name));
    };
    fill();
    sheetPicture(AppLanguage::shared(), Scheme::Dark, QStringLiteral("card-sheet-dark-ru.png"));
    sheetPicture(AppLanguage::shared(), Scheme::Light, QStringLiteral("card-sheet-light-ru.png"));
    sheetPicture(en, Scheme::Light, QStringLiteral("card-sheet-light-en.png"));
    EXPECT_TRUE(YearCardExport::image(stats(), {en, QStringLiteral("EUR")})
                    .save(dir + QStringLiteral("/card-en.png")));
    EXPECT_TRUE(YearCardExport::image(stats(), {AppLanguage::shared(), QStringLiteral("RUB")})
                    .save(dir + QStringLiteral("/card-ru.png")));

    // A second store keeps these records apart from the year that fill wrote into s.
    ReportStore other;
    Project p = other.project("Невероятно длинное название главного проекта этого года", "pink");
    // This adds 28 evening records in February at 22:00 for the single project, so that project is
    // the year's top one.
    for (int day = 1; day <= 28; ++day)
        other.entry("Работа", p.id, 2025, 2, day, 22, 0, 180);
    const YearStats longName = YearStats::make({*other, 2025, other.clock.now(), false, Cal::ru()});
    // This checks that the project is top, so the saved picture really shows a name too long for
    // its cell.
    ASSERT_TRUE(longName.topProject);
    EXPECT_TRUE(YearCardExport::image(longName, {AppLanguage::shared(), QStringLiteral("USD")})
                    .save(dir + QStringLiteral("/card-long-name.png")));
    // 2031 has no records in the other store, so this picture shows the empty card.
    const YearStats empty = YearStats::make({*other, 2031, other.clock.now(), false, Cal::ru()});
    EXPECT_TRUE(YearCardExport::image(empty, {AppLanguage::shared(), QStringLiteral("USD")})
                    .save(dir + QStringLiteral("/card-empty.png")));
}

} // namespace
