// Renders the export sheet for each grouping, as a PDF and as a CSV, in the light and the dark
// scheme, into $TAVRINE_GALLERY_DIR/export/ (the build folder's "gallery" by default), so that a
// reviewer can look at them.
#include "support/Gallery.h"
#include "export/ExportForm.h"
#include "export/ExportPreview.h"
#include "export/core/ExportLogo.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"

#include "SheetStore.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <sys/stat.h>

namespace {

// The sheet shown with its form scrolled to its end: the columns and the PDF header.
void showHeader(ExportSheet& sheet)
{
    sheet.show();
    QApplication::processEvents();
    auto* area = sheet.form()->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
}

} // namespace

TEST(ExportGallery, EachGroupingAsPdfAndCsvDarkAndLight)
{
    SheetStore s;
    s.fillWeek();
    s.setExtra(Extra::rates, true);
    s.setExtra(Extra::clientReport, true);
    Settings::set(s.defaults, Settings::clientReportName, QStringLiteral("Анна Петрова"));
    const QString dir = galleryDir(QStringLiteral("export"));
    int written = 0;
    for (const ExportGrouping& grouping : ExportGrouping::allCases()) {
        for (const ExportFormat& format : ExportFormat::allCases()) {
            for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
                ExportOptions o(s.clock.now());
                o.format = format;
                o.grouping = grouping;
                o.title = QStringLiteral("Счёт-отчёт");
                o.client = QStringLiteral("ООО Ромашка");
                o.columns.insert(ExportColumn::comment);
                o.columns.insert(ExportColumn::time);
                s.setLast(o);
                auto sheet = s.sheet();
                sheet->setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                         : Theme::lightPalette());
                sheet->show();
                QApplication::processEvents();
                const QImage shot = sheet->grab().toImage();
                const QString name = QStringLiteral("%1/sheet-%2-%3-%4.png")
                                         .arg(dir, grouping.rawValue(), format.rawValue(),
                                              scheme == Scheme::Dark ? QStringLiteral("dark")
                                                                     : QStringLiteral("light"));
                ASSERT_TRUE(shot.save(name));
                EXPECT_EQ(shot.size(), QSize(ExportSheet::sheetWidth, ExportSheet::sheetHeight));
                ++written;
            }
        }
    }
    EXPECT_EQ(written, 16);
}

// The lower part of the form (the columns and the PDF header with a logo), and a period without
// records.
TEST(ExportGallery, TheHeaderSectionAndAnEmptyPeriod)
{
    SheetStore s;
    s.fillWeek();
    s.setExtra(Extra::clientReport, true);
    QImage logo(600, 200, QImage::Format_ARGB32);
    logo.fill(QColor(30, 110, 200));
    const QString logoFile = s.dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoFile));
    ASSERT_TRUE(ExportLogo(s->fileURL()).set(logoFile));
    const QString dir = galleryDir(QStringLiteral("export"));
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        const QString suffix =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        ExportOptions o(s.clock.now());
        o.title = QStringLiteral("Счёт-отчёт");
        s.setLast(o);
        auto sheet = s.sheet();
        sheet->setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
        showHeader(*sheet);
        QImage shot = sheet->grab().toImage();
        ASSERT_TRUE(
            shot.save(dir + QStringLiteral("/sheet-header-") + suffix + QStringLiteral(".png")));

        o.preset = ExportPreset::lastMonth;
        sheet->setOptions(o);
        QApplication::processEvents();
        EXPECT_EQ(sheet->preview()->state(), ExportPreview::State::empty);
        shot = sheet->grab().toImage();
        ASSERT_TRUE(
            shot.save(dir + QStringLiteral("/sheet-empty-") + suffix + QStringLiteral(".png")));
    }
}

// The header section when the stored logo cannot be used (a pipe in its place): the row says why.
TEST(ExportGallery, TheHeaderSectionWithALogoThatCannotBeUsed)
{
    SheetStore s;
    s.fillWeek();
    s.setExtra(Extra::clientReport, true);
    ASSERT_EQ(::mkfifo(QFile::encodeName(ExportLogo(s->fileURL()).path()).constData(), 0600), 0);
    auto sheet = s.sheet();
    sheet->setPalette(Theme::lightPalette());
    showHeader(*sheet);
    EXPECT_FALSE(sheet->form()->logoProblem()->isHidden());
    ASSERT_TRUE(sheet->grab().toImage().save(galleryDir(QStringLiteral("export")) +
                                             QStringLiteral("/sheet-header-no-logo-light.png")));
}
