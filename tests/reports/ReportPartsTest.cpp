// The report content and its blocks: tiles, the charts' arrangement, the daily chart's hover and
// entrance, the donut and the project table.
#include "kit/ProjectColors.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "reports/DailyChart.h"
#include "reports/ProjectDonut.h"
#include "reports/ReportContent.h"
#include "reports/ReportTable.h"
#include "reports/core/DailyChartGeometry.h"
#include "reports/core/ReportPeriod.h"
#include "support/Gallery.h"
#include "support/ReportStore.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

// Each test gets its own ReportStore and builds the content through content(), so settings and
// entries never carry over between tests.
class ReportPartsTest : public ::testing::Test {
protected:
    // The default width of 932 is wide enough for both charts side by side, while 472 stacks them,
    // as the week test checks.
    std::unique_ptr<ReportContent> content(Period period, int width = 932)
    {
        auto c = std::make_unique<ReportContent>(
            ReportContent::Deps{*s, s.defaults, AppLanguage::shared()});
        c->resize(width, 900);
        // ReportContent's own show loads the period's interval around the fake clock's present;
        // the empty string leaves the title blank.
        c->show(period, ReportPeriod::interval(period, s.clock.now(), Cal::ru()), QString());
        // Qualified because ReportContent's show hides QWidget::show by name; without it the
        // widget would never be shown or laid out.
        c->QWidget::show();
        // Lets the layout and the first paint happen before the test measures anything.
        QApplication::processEvents();
        return c;
    }
    // The fixture week: "Дизайн" 90 minutes on Monday and Tuesday, 30 minutes without a project
    // on Tuesday.
    void week()
    {
        // Together 120 minutes, or 7200 seconds, on two days: design holds 90 of them (75 %) and
        // the untitled entry 30 (25 %).
        design = s.project("Дизайн", "purple");
        s.entry("Макеты", design.id, 2025, 3, 24, 9, 0, 45);
        s.entry("Правки", design.id, 2025, 3, 25, 9, 0, 45);
        s.entry("", std::nullopt, 2025, 3, 25, 13, 0, 30);
    }

    ReportStore s;
    Project design;
};

TEST_F(ReportPartsTest, AnEmptyWeekShowsTilesAndTheEmptyCard)
{
    auto c = content(Period::week);
    // Only the total and the average: the amount tile comes with the rates extra.
    ASSERT_EQ(c->tiles().size(), 2);
    EXPECT_EQ(c->tiles()[0]->captionText(), QStringLiteral("Всего"));
    EXPECT_EQ(c->tiles()[0]->numberText(), QStringLiteral("0\u00a0мин"));
    EXPECT_EQ(c->tiles()[1]->captionText(), QStringLiteral("В среднем за день"));
    EXPECT_TRUE(c->tiles()[1]->hintText().isEmpty());
    // Tiles with and without a hint are equally tall.
    EXPECT_EQ(c->tiles()[0]->height(), c->tiles()[1]->height());
    EXPECT_TRUE(c->emptyCard()->isVisible());
    EXPECT_GE(c->emptyCard()->height(), 160);
    EXPECT_FALSE(c->dailyCard()->isVisible());
    EXPECT_FALSE(c->tableCard()->isVisible());
}

TEST_F(ReportPartsTest, AWeekShowsBothChartsBesideEachOtherWhenTheyFit)
{
    week();
    auto c = content(Period::week);
    // The average is over days with entries only: 120 minutes over two days gives 1 ч.
    EXPECT_EQ(c->tiles()[1]->hintText(), QStringLiteral("Дней с записями: 2"));
    EXPECT_EQ(c->tiles()[1]->numberText(), QStringLiteral("1\u00a0ч"));
    ASSERT_TRUE(c->dailyCard()->isVisible());
    EXPECT_EQ(c->dailyCard()->titleLine()->text(), QStringLiteral("По дням"));
    EXPECT_EQ(c->projectCard()->titleLine()->text(), QStringLiteral("По проектам"));
    EXPECT_TRUE(c->chartsSideBySide());
    EXPECT_EQ(c->projectCard()->width(), 250);
    EXPECT_EQ(c->dailyChart()->height(), 290);
    EXPECT_EQ(c->projectCard()->geometry().top(), c->dailyCard()->geometry().top());
    EXPECT_FALSE(c->dayCard()->isVisible());
    EXPECT_TRUE(c->tableCard()->isVisible());

    // Too narrow for both: one above the other, the daily card first, both as wide as the page.
    c->resize(472, 900);
    QApplication::processEvents();
    EXPECT_FALSE(c->chartsSideBySide());
    EXPECT_LT(c->dailyCard()->geometry().bottom(), c->projectCard()->geometry().top());
    EXPECT_EQ(c->projectCard()->width(), c->dailyCard()->width());
    // Widening again brings the side-by-side arrangement back, so the choice is remade on each
    // resize.
    c->resize(932, 900);
    QApplication::processEvents();
    EXPECT_TRUE(c->chartsSideBySide());
}

TEST_F(ReportPartsTest, ADayCountsItsEntriesAndShowsTheWideDonut)
{
    week();
    // At 18:00 on Tuesday a started timer runs ten minutes; with Tuesday's two finished entries it
    // makes three.
    s.clock.set(*Cal::date(2025, 3, 25, 18));
    s->start(QStringLiteral("Идёт"), std::nullopt, Given<double>::none());
    s.clock.advance(600);
    auto c = content(Period::day);
    ASSERT_EQ(c->tiles().size(), 2);
    EXPECT_EQ(c->tiles()[1]->captionText(), QStringLiteral("Записей"));
    EXPECT_EQ(c->tiles()[1]->numberText(), QStringLiteral("3"));
    // A day replaces the daily and project cards with the day card.
    EXPECT_FALSE(c->dailyCard()->isVisible());
    EXPECT_FALSE(c->projectCard()->isVisible());
    EXPECT_TRUE(c->dayCard()->isVisible());
    // The day's donut is the wide one: a 170 by 170 ring and up to eight legend rows.
    EXPECT_EQ(c->dayDonut()->legendLimit(), 8);
    EXPECT_EQ(c->dayDonut()->ringRect().size(), QSizeF(170, 170));
}

TEST_F(ReportPartsTest, TilesCountFromWhatTheyShowed)
{
    week();
    // ReportStore starts with reduced motion, so the entrance needs it switched off.
    Motion::setReduceMotion(false);
    auto c = content(Period::week);
    ReportTile* total = c->tiles()[0];
    QPointer<ReportTile> second = c->tiles()[1];
    // The first showing counts up from 0.
    EXPECT_TRUE(total->isCounting());
    EXPECT_EQ(total->shown(), 0);
    EXPECT_EQ(total->number(), 7200);
    c->settle();
    EXPECT_EQ(total->numberText(), QStringLiteral("2\u00a0ч"));

    // Another week keeps the tiles, which count from their numbers to the new ones.
    c->show(Period::week, ReportPeriod::interval(Period::week, *Cal::date(2025, 3, 17), Cal::ru()),
            QString());
    EXPECT_EQ(c->tiles()[0], total);
    EXPECT_EQ(c->tiles()[1], second);
    EXPECT_EQ(total->shown(), 7200);
    EXPECT_TRUE(total->isCounting());
    c->settle();
    EXPECT_EQ(total->shown(), 0);

    // The day puts a new entries tile in the second place, counting up from 0.
    c->show(Period::day, ReportPeriod::interval(Period::day, *Cal::date(2025, 3, 25), Cal::ru()),
            QString());
    EXPECT_EQ(c->tiles()[0], total);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(c->tiles()[1]->captionText(), QStringLiteral("Записей"));
    EXPECT_EQ(c->tiles()[1]->shown(), 0);
    EXPECT_EQ(c->tiles()[1]->number(), 2);

    // Reduced motion shows the end at once.
    Motion::setReduceMotion(true);
    c->show(Period::week, ReportPeriod::interval(Period::week, *Cal::date(2025, 3, 25), Cal::ru()),
            QString());
    EXPECT_FALSE(c->tiles()[0]->isCounting());
    EXPECT_EQ(c->tiles()[0]->shown(), 7200);
}

// The tiles count only while motion is on: reduced motion, or animations switched off (as the
// diagnostic modes switch them for their pictures), shows the end at once.
TEST_F(ReportPartsTest, EitherMotionSwitchShowsTheTilesEndAtOnce)
{
    week();
    struct Case {
        bool reduce;
        bool animations;
        bool counts;
    } const cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "reduce " << c.reduce << ", animations " << c.animations);
        // Both switches are global, so each case sets both before building its view.
        Motion::setReduceMotion(c.reduce);
        Motion::setAnimationsEnabled(c.animations);
        auto view = content(Period::week);
        ReportTile* total = view->tiles()[0];
        EXPECT_EQ(total->isCounting(), c.counts);
        // The final "2 ч" shows at once exactly when the tile is not counting.
        EXPECT_EQ(total->numberText() == QStringLiteral("2\u00a0ч"), !c.counts);
    }
    // ReportStore resets only reduced motion, so animations are switched back here for later
    // tests.
    Motion::setAnimationsEnabled(true);
}

TEST_F(ReportPartsTest, TheLockShowsOnAClosedMonthOnly)
{
    week();
    s.setExtra(Extra::closeMonths, true);
    // The boundary of 1 April closes March and every month before it.
    s->setLockedBefore(*Cal::date(2025, 4, 1));
    auto month = content(Period::month);
    EXPECT_TRUE(month->showsLock());
    EXPECT_FALSE(content(Period::week)->showsLock());
    s.setExtra(Extra::closeMonths, false);
    // The page follows the settings change on the next turn of the event loop.
    QApplication::processEvents();
    EXPECT_FALSE(month->showsLock());
}

TEST_F(ReportPartsTest, TheAmountTileFollowsTheRatesSwitch)
{
    // A rate of 60 per hour for 90 minutes gives 90, the amount expected in the third tile.
    design = s.project("Дизайн");
    design.rate = 60;
    s->updateProject(design);
    s.entry("Макеты", design.id, 2025, 3, 24, 9, 0, 90);
    auto c = content(Period::week);
    EXPECT_EQ(c->tiles().size(), 2);
    s.setExtra(Extra::rates, true);
    QApplication::processEvents();
    ASSERT_EQ(c->tiles().size(), 3);
    EXPECT_EQ(c->tiles()[2]->captionText(), QStringLiteral("Сумма"));
    EXPECT_EQ(c->tiles()[2]->numberText(),
              Fmt::money(AppLanguage::shared(), QStringLiteral("USD"), 90));
    EXPECT_TRUE(c->table()->showsMoney());
}

TEST_F(ReportPartsTest, TheDailyChartHoversDaysWithTime)
{
    week();
    auto c = content(Period::week);
    DailyChart* chart = c->dailyChart();
    const DailyChartGeometry g = chart->geometry();
    const Moment tuesday = *Cal::date(2025, 3, 25);
    // Tuesday's centre, five pixels above the plot's floor, falls on its bar because Tuesday has
    // time.
    const QPointF over(g.dayCentre(tuesday), g.plot().bottom() - 5);
    QMouseEvent move(QEvent::MouseMove, over, chart->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    EXPECT_EQ(chart->hover(), tuesday);
    const std::optional<QRectF> tip = chart->tooltipRect();
    ASSERT_TRUE(tip);
    // The tooltip has a fixed width of 190 and is kept within the chart horizontally.
    EXPECT_EQ(tip->width(), 190);
    EXPECT_GE(tip->left(), 0);
    EXPECT_LE(tip->right(), chart->width());
    // A day without time shows nothing; leaving clears the hover.
    const QPointF empty(g.dayCentre(*Cal::date(2025, 3, 27)), g.plot().bottom() - 5);
    QMouseEvent away(QEvent::MouseMove, empty, chart->mapToGlobal(empty), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &away);
    EXPECT_FALSE(chart->hover());
    EXPECT_FALSE(chart->tooltipRect());
    // The week's labels are the weekdays.
    EXPECT_EQ(chart->dayLabels().first(), QStringLiteral("пн"));
    // The value axis counts in hours: 2 reads as 2 ч.
    EXPECT_EQ(DailyChart::valueLabel(2), QStringLiteral("2\u00a0ч"));
}

// A day of twenty projects: the tooltip stays inside the chart, listing the largest projects
// and counting the rest on its last line.
TEST_F(ReportPartsTest, ABusyDaysTooltipStaysInsideTheChart)
{
    // Twenty projects on one Tuesday with 60, 58 … 22 minutes, so each has its own size and the
    // order of the list is fixed.
    for (int i = 0; i < 20; ++i) {
        const QByteArray name = QStringLiteral("Проект %1").arg(i + 1).toUtf8();
        const Project p = s.project(name.constData(), i % 2 ? "teal" : "orange");
        s.entry("Работа", p.id, 2025, 3, 25, 8, 0, 60 - 2 * i);
    }
    auto c = content(Period::week);
    c->settle();
    DailyChart* chart = c->dailyChart();
    const DailyChartGeometry g = chart->geometry();
    const Moment tuesday = *Cal::date(2025, 3, 25);
    // Set directly, so no mouse position has to be found for the day.
    chart->setHover(tuesday);
    const std::optional<QRectF> tip = chart->tooltipRect();
    ASSERT_TRUE(tip);
    EXPECT_GE(tip->top(), 0);
    EXPECT_LE(tip->bottom(), chart->height());
    // Asked for twenty projects, the plate lists more than three and counts the remainder, and the
    // two together cover all twenty.
    const DailyChartGeometry::TooltipRows rows = chart->tooltipRows(20);
    EXPECT_GT(rows.shown, 3);
    EXPECT_EQ(rows.shown + rows.more, 20);
    EXPECT_EQ(chart->moreLine(rows.more), QStringLiteral("…и ещё %1").arg(rows.more));
    // Saved into the gallery folder for a reviewer; the result of the save is not checked.
    const QImage image = chart->grab().toImage();
    image.save(galleryDir(QStringLiteral("reports")) + QStringLiteral("/busy-day-tooltip.png"));
    // The plate's bottom edge is drawn inside the picture.
    EXPECT_LT(tip->bottom() * image.devicePixelRatio(), image.height());
}

TEST_F(ReportPartsTest, TheBarsRiseDayAfterDayAndAgainForANewInterval)
{
    week();
    Motion::setReduceMotion(false);
    auto c = content(Period::week);
    DailyChart* chart = c->dailyChart();
    // With motion on, the bars begin at the baseline: Tuesday's rise stays 0 until settled.
    EXPECT_FALSE(chart->isSettled());
    EXPECT_EQ(chart->rise(*Cal::date(2025, 3, 25)), 0);
    // The step for two days, 0.035, is not 0.4/2, while for 31 days it is 0.4/31.
    EXPECT_DOUBLE_EQ(DailyChart::step(2), 0.035);
    EXPECT_DOUBLE_EQ(DailyChart::step(31), 0.4 / 31);
    chart->settle();
    // settle() brings every bar to its full height, a rise of 1.
    EXPECT_EQ(chart->rise(*Cal::date(2025, 3, 25)), 1);
    // New points of the same interval redraw without a new entrance.
    s.entry("Ещё", std::nullopt, 2025, 3, 26, 9, 0, 30);
    QApplication::processEvents();
    EXPECT_TRUE(chart->isSettled());
    // Another interval drops the bars to the baseline.
    c->show(Period::week, ReportPeriod::interval(Period::week, *Cal::date(2025, 3, 18), Cal::ru()),
            QString());
    c->show(Period::week, ReportPeriod::interval(Period::week, *Cal::date(2025, 3, 26), Cal::ru()),
            QString());
    EXPECT_FALSE(chart->isSettled());
}

TEST_F(ReportPartsTest, TheDonutHighlightsFromTheRingAndTheLegend)
{
    week();
    auto c = content(Period::week);
    ProjectDonut* donut = c->donut();
    EXPECT_EQ(donut->drawn(), 1);
    // With nothing hovered the middle shows the whole week's total.
    EXPECT_EQ(donut->middleLabel(), QStringLiteral("Всего"));
    EXPECT_EQ(donut->middleTime(), QStringLiteral("2\u00a0ч"));
    const QList<ProjectDonut::LegendRow> rows = donut->legendRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].name, QStringLiteral("Без проекта"));
    // The centre of the no-project legend row.
    const QPointF inRow = rows[1].rect.center();
    QMouseEvent move(QEvent::MouseMove, inRow, donut->mapToGlobal(inRow), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(donut, &move);
    // Time without a project is keyed as "none", while a project is keyed by its upper-case id
    // without braces.
    EXPECT_EQ(donut->hover(), QStringLiteral("none"));
    EXPECT_EQ(donut->middleLabel(), QStringLiteral("Без проекта"));
    EXPECT_EQ(donut->middleTime(), QStringLiteral("30\u00a0мин"));
    // Twelve o'clock in the ring is the largest project's first sector.
    const QRectF ring = donut->ringRect();
    // With the inner radius at 0.7 of the outer, the band runs from the top to 15 % of the height
    // down; 8 % lies inside it, and one pixel right of centre keeps clear of the sector edge at
    // twelve.
    const QPointF top(ring.center().x() + 1, ring.top() + ring.height() * 0.08);
    QMouseEvent onRing(QEvent::MouseMove, top, donut->mapToGlobal(top), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(donut, &onRing);
    EXPECT_EQ(donut->hover(), design.id.toString(QUuid::WithoutBraces).toUpper());
    QEvent leave(QEvent::Leave);
    // Leaving the widget clears the hover.
    QApplication::sendEvent(donut, &leave);
    EXPECT_FALSE(donut->hover());
}

// One large project and twenty of a quarter of a percent each, sectors narrower at the inner
// radius than the gap between sectors: every one stays in the ring and none reaches into the
// hole.
TEST_F(ReportPartsTest, TheDonutsSmallestSectorsKeepToTheRing)
{
    // 600 and 540 minutes make 1140; twenty calls of 3 minutes make 60, so each is 3 of 1200
    // minutes, a quarter of a percent.
    const Project large = s.project("Большой", "blue");
    s.entry("Работа", large.id, 2025, 3, 24, 8, 0, 600);
    s.entry("Работа", large.id, 2025, 3, 26, 8, 0, 540);
    for (int i = 0; i < 20; ++i) {
        const QByteArray name = QStringLiteral("Мелкий %1").arg(i + 1).toUtf8();
        const Project p = s.project(name.constData(), "orange");
        // Starts three minutes apart, so the twenty calls never overlap.
        s.entry("Звонок", p.id, 2025, 3, 25, 8, 3 * i, 3);
    }
    auto c = content(Period::week);
    c->settle();
    ProjectDonut* donut = c->donut();
    // Ends the reveal so the ring is drawn in full before it is grabbed.
    donut->finishReveal();
    // ARGB32 gives pixelColor a known format to read the saturation from.
    const QImage image = donut->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(galleryDir(QStringLiteral("reports")) + QStringLiteral("/donut-many-small.png"));
    const double dpr = image.devicePixelRatio();
    const QRectF ring = donut->ringRect();
    // The test takes the hole to begin at 0.7 of the outer radius.
    const double outer = ring.width() / 2, inner = 0.7 * outer;
    // Colour in the hole: anything saturated between the middle texts and the ring.
    int inHole = 0, onRing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel's centre in logical pixels, relative to the ring's centre.
            const QPointF d = QPointF(x + 0.5, y + 0.5) / dpr - ring.center();
            const double r = std::hypot(d.x(), d.y());
            // A saturation above 90 counts as colour; the grey middle texts stay below it.
            const bool coloured = image.pixelColor(x, y).hsvSaturation() > 90;
            // Within 0.4 of the outer radius sit the middle texts, so they are left out; the 1.5
            // pixels at each edge allow for antialiasing.
            if (r > 0.4 * outer && r < inner - 1.5 && coloured) ++inHole;
            if (r > inner + 1.5 && r < outer - 1.5 && coloured) ++onRing;
        }
    // Over a thousand coloured ring pixels show the sectors were drawn at all, so an empty hole is
    // not just an empty picture.
    EXPECT_GT(onRing, 1000);
    EXPECT_EQ(inHole, 0);
}

TEST_F(ReportPartsTest, TheTableOpensAProjectIntoItsTasks)
{
    week();
    auto c = content(Period::week);
    ReportTable* table = c->table();
    // Without the rates extra there is no money column.
    EXPECT_EQ(table->headers(), (QStringList{QStringLiteral("Проект"), QStringLiteral("Доля"),
                                             QStringLiteral("Время")}));
    QList<ReportTable::Line> lines = table->lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].name, QStringLiteral("Дизайн"));
    // 90 of 120 minutes.
    EXPECT_EQ(lines[0].share, QStringLiteral("75\u00a0%"));
    EXPECT_EQ(lines[0].time, QStringLiteral("1\u00a0ч 30\u00a0мин"));
    EXPECT_EQ(lines[0].dot, ProjectColorGui::color(ProjectColor(QStringLiteral("purple"))));
    EXPECT_EQ(lines[1].name, QStringLiteral("Без проекта"));
    EXPECT_EQ(lines[1].share, QStringLiteral("25\u00a0%"));
    // Time without a project gets the system grey dot.
    EXPECT_EQ(lines[1].dot, Theme::system(SystemColor::Gray));

    QSignalSpy opened(c.get(), &ReportContent::openChanged);
    const int closedHeight = table->height();
    // A click on the no-project row opens it and emits openChanged once.
    QTest::mouseClick(table, Qt::LeftButton, {}, lines[1].rect.center().toPoint());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(c->open(), (QSet<QString>{QStringLiteral("none")}));
    lines = table->lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isTask);
    // The untitled entry becomes a task line named "Без описания".
    EXPECT_EQ(lines[2].name, QStringLiteral("Без описания"));
    // A task's share is of the whole period.
    EXPECT_EQ(lines[2].share, QStringLiteral("25\u00a0%"));
    EXPECT_GT(table->height(), closedHeight);
    // A second click on the same row closes it and the table shrinks back.
    QTest::mouseClick(table, Qt::LeftButton, {}, lines[1].rect.center().toPoint());
    EXPECT_TRUE(c->open().isEmpty());
    EXPECT_EQ(table->height(), closedHeight);

    // The open set survives a change of period where the project is present again.
    c->setOpen({design.id.toString(QUuid::WithoutBraces).toUpper()});
    c->show(Period::month, ReportPeriod::interval(Period::month, s.clock.now(), Cal::ru()),
            QString());
    EXPECT_EQ(table->lines().size(), 4);
}

TEST_F(ReportPartsTest, TheMoneyColumn)
{
    // At 60 per hour, 60 minutes give 60 and 30 minutes give 30, so 90 for the project.
    Project hourly = s.project("Почасовой");
    hourly.rate = 60;
    s->updateProject(hourly);
    Project fixed = s.project("Фикс");
    // A fixed price wins over the rate: the row shows "фикс" instead of an amount.
    fixed.fixedPrice = 500;
    fixed.rate = 60;
    s->updateProject(fixed);
    s.entry("Час", hourly.id, 2025, 3, 24, 9, 0, 60);
    s.entry("Полчаса", hourly.id, 2025, 3, 24, 11, 0, 30);
    s.entry("Работа", fixed.id, 2025, 3, 25, 9, 0, 40);
    // The entry without a project has no price and shows a dash.
    s.entry("Без", std::nullopt, 2025, 3, 25, 11, 0, 20);
    s.setExtra(Extra::rates, true);
    auto c = content(Period::week);
    ReportTable* table = c->table();
    ASSERT_TRUE(table->showsMoney());
    EXPECT_EQ(table->headers().last(), QStringLiteral("Сумма"));
    // Opening the hourly project adds its two tasks below it: five lines.
    c->setOpen({hourly.id.toString(QUuid::WithoutBraces).toUpper()});
    const QList<ReportTable::Line> lines = table->lines();
    ASSERT_EQ(lines.size(), 5);
    const QString usd = QStringLiteral("USD");
    EXPECT_EQ(lines[0].money, Fmt::money(AppLanguage::shared(), usd, 90));
    EXPECT_EQ(lines[1].money, Fmt::money(AppLanguage::shared(), usd, 60)); // its "Час" task
    EXPECT_EQ(lines[2].money, Fmt::money(AppLanguage::shared(), usd, 30));
    EXPECT_EQ(lines[3].money, QStringLiteral("фикс"));
    EXPECT_EQ(lines[4].money, QStringLiteral("\u2014"));
}

} // namespace
