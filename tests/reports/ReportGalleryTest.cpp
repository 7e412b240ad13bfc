// Renders the report page for each period, in the dark and the light scheme, wide and narrow,
// into $TAVRINE_GALLERY_DIR/reports/ (the build folder's "gallery" by default), so a reviewer
// can look at them.
#include "kit/Theme.h"
#include "platform/Language.h"
#include "reports/ReportContent.h"
#include "reports/ReportView.h"
#include "reports/core/ReportPeriod.h"
#include "support/Gallery.h"
#include "support/ReportStore.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>

namespace {

// The fixture week of the self-check, with a project of a long name.
void fill(ReportStore& s)
{
    // Four projects, one with a name long enough to need clipping in the table, the legend and the
    // tooltips.
    const Project design = s.project("Дизайн", "purple");
    const Project site = s.project("Сайт", "orange");
    const Project client = s.project("Клиент", "blue");
    const Project longName =
        s.project("Очень длинное название проекта для проверки обрезки текста", "teal");
    // Seven days from 24 March, skipping 29 March so one day shows no time; design grows from 100
    // to 400 minutes while the site falls from 210 to 30, so the bars differ day by day.
    for (int i = 0; i < 7; ++i) {
        if (i == 5) continue;
        s.entry("Макеты", design.id, 2025, 3, 24 + i, 9, 0, (i + 2) * 50);
        s.entry("Вёрстка", site.id, 2025, 3, 24 + i, 13, 0, 210 - 30 * i);
        s.entry("Созвон", client.id, 2025, 3, 24 + i, 17, 0, 40);
    }
    // Outside the fixture week, so it appears only in the month and year pictures.
    s.entry("Долгая задача с длинным заголовком", longName.id, 2025, 3, 12, 10, 0, 300);
    // An untitled entry without a project, so the pictures include the no-project row.
    s.entry("", std::nullopt, 2025, 3, 26, 19, 0, 25);
}

TEST(ReportGallery, EachPeriodDarkAndLightWideAndNarrow)
{
    ReportStore s;
    fill(s);
    // The three extras bring in the year period, the month lock and the money column, so the
    // pictures show them.
    s.setExtra(Extra::yearReview, true);
    s.setExtra(Extra::closeMonths, true);
    s.setExtra(Extra::rates, true);
    const QString dir = galleryDir(QStringLiteral("reports"));
    int written = 0;
    for (const Period& period : Period::allCases()) {
        for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
            for (const int width : {980, 560}) {
                QWidget frame;
                frame.setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
                frame.setAutoFillBackground(true);
                auto* box = new QVBoxLayout(&frame);
                box->setContentsMargins(24, 24, 24, 24);
                // Added to the frame's layout below, which reparents it, so each frame deletes its
                // content at the end of the iteration.
                auto* content = new ReportContent({*s, s.defaults, AppLanguage::shared()}, nullptr);
                box->addWidget(content);
                const Interval in = ReportPeriod::interval(period, s.clock.now(), Cal::ru());
                content->show(period, in,
                              ReportPeriod::title(period, in, AppLanguage::shared(), s.clock.now(),
                                                  Cal::ru()));
                // Opens the first total's row so the table also shows its tasks; value(0) gives a
                // default row on an empty list.
                content->setOpen({content->numbers().totals.value(0).id()});
                frame.resize(width, 400);
                frame.show();
                QApplication::processEvents();
                // Twice: the charts' arrangement follows the width of the first layout.
                for (int pass = 0; pass < 2; ++pass) {
                    frame.resize(width, frame.hasHeightForWidth() ? frame.heightForWidth(width)
                                                                  : frame.sizeHint().height());
                    QApplication::processEvents();
                }
                // Ends the entrance so the tiles show their final numbers rather than a point of
                // their count.
                content->settle();
                const QString name = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(dir)
                                         .arg(QString::fromLatin1(std::array{"day", "week", "month",
                                                                             "year"}[period.value]))
                                         .arg(scheme == Scheme::Dark ? QStringLiteral("dark")
                                                                     : QStringLiteral("light"))
                                         .arg(width);
                const QImage image = frame.grab().toImage();
                EXPECT_EQ(image.width(), width);
                // Counted only when the file is written, so an unwritable folder fails the final
                // check.
                if (image.save(name)) ++written;
            }
        }
    }
    // Four periods by two schemes by two widths.
    EXPECT_EQ(written, 16);
}

} // namespace
