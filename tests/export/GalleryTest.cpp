// Renders the export sheet for each grouping, as a PDF and as a CSV, in the light and the dark
// scheme, into $TAVRINE_GALLERY_DIR/export/ (the build folder's "gallery" by default), so that a
// reviewer can look at them.
#include "export/ExportForm.h"
#include "export/ExportPreview.h"
#include "kit/Theme.h"

#include "SheetStore.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace {

QString galleryDir()
{
    QString dir = qEnvironmentVariable("TAVRINE_GALLERY_DIR");
    if (dir.isEmpty())
        dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    dir += QStringLiteral("/export");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TEST(ExportGallery, EachGroupingAsPdfAndCsvDarkAndLight)
{
    SheetStore s;
    s.fillWeek();
    s.setExtra(Extra::rates, true);
    s.setExtra(Extra::clientReport, true);
    Settings::set(s.defaults, Settings::clientReportName, QStringLiteral("Анна Петрова"));
    const QString dir = galleryDir();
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
