/*
 * Tests the month grid, the mini calendar, and the date line and date pill that open it, with a
 * fixed time zone, English as app language and a fake clock fixing today. The fixture sets zone
 * and language before each test and clears the zone afterwards so later tests do not inherit it.
 * The calendar cases cover whole Monday-to-Sunday weeks, greyed neighbouring days, paging limits
 * at the first and last writable year, keeping the time of day when a day is picked, and the Today
 * button.
 */
#include "kit/MiniCalendar.h"
#include "model/Cal.h"
#include "platform/Clock.h"
#include "platform/Language.h"

#include <QApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

Moment at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // The optional from Cal::date is dereferenced unchecked, so callers pass only valid fields.
    return *Cal::date(y, mo, d, h, mi, s);
}

class CalendarControls : public ::testing::Test {
protected:
    // Today for every control handed this clock.
    FakeClock clock{at(2026, 3, 5, 11, 0)};
    void SetUp() override
    {
        Cal::setTimeZoneForTesting(QStringLiteral("Europe/Berlin"));
        AppLanguage::shared().setCode(QStringLiteral("en"));
    }
    void TearDown() override { Cal::setTimeZoneForTesting(QString()); }
};

} // namespace

// Any moment inside a month, even its last minute, gives that month's grid; the grid is padded to
// whole weeks, giving 28, 35 or 42 days.
TEST_F(CalendarControls, MonthGridHoldsWholeWeeksFromMonday)
{
    struct Case {
        Moment month;
        int count;
        Moment first;
        Moment last;
    } cases[] = {
        {at(2027, 2, 14), 28, at(2027, 2, 1), at(2027, 2, 28)},
        {at(2026, 3, 31, 23, 59), 42, at(2026, 2, 23), at(2026, 4, 5)},
        {at(2026, 10, 1), 35, at(2026, 9, 28), at(2026, 11, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QList<Moment> days = MonthGrid::days(c.month);
        ASSERT_EQ(days.size(), c.count);
        EXPECT_EQ(days.first(), c.first);
        EXPECT_EQ(days.last(), c.last);
        for (const Moment& d : days)
            EXPECT_EQ(d, Cal::startOfDay(d));
        // Weekday 1 is the Monday every grid starts on.
        EXPECT_EQ(Cal::fields(days.first()).weekday, 1);
    }
    // Across the autumn clock change every day still starts at midnight.
    const QList<Moment> oct = MonthGrid::days(at(2026, 10, 15));
    // Index 0 is 28 September, so index 27 is day 25, the clock-change day; the next cell must
    // still start at hour 0.
    EXPECT_EQ(Cal::fields(oct[27]).day, 25);
    EXPECT_EQ(Cal::fields(oct[28]).hour, 0);
}

TEST_F(CalendarControls, WeekdayTitlesStartOnMonday)
{
    EXPECT_EQ(MiniCalendar::weekdayTitles(QStringLiteral("en_US")),
              (QStringList{QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                           QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                           QStringLiteral("Su")}));
    EXPECT_EQ(MiniCalendar::weekdayTitles(QStringLiteral("ru_RU")),
              (QStringList{QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                           QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб"),
                           QStringLiteral("Вс")}));
}

TEST_F(CalendarControls, MarksAndPaging)
{
    // Built with a selected moment, a language and the clock; the shown month starts at the first
    // of the selected month.
    MiniCalendar cal(at(2026, 3, 5, 14, 35), AppLanguage::shared(), &clock);
    EXPECT_EQ(cal.month(), at(2026, 3, 1));
    EXPECT_EQ(cal.monthTitle(), QStringLiteral("March 2026"));
    // Today and selected at once: white on the accent circle.
    const auto both = cal.flags(at(2026, 3, 5));
    EXPECT_TRUE(both.selected && both.today && both.inMonth);
    EXPECT_EQ(cal.cellColor(both), QColor(Qt::white));
    // Today is disabled while the selection already lies on today's day.
    EXPECT_FALSE(cal.isTodayEnabled());
    // Paging far and back; marks show among greyed days of a neighbouring month.
    for (int i = 0; i < 25; ++i)
        cal.step(1);
    EXPECT_EQ(cal.month(), at(2028, 4, 1));
    for (int i = 0; i < 26; ++i)
        cal.step(-1);
    EXPECT_EQ(cal.month(), at(2026, 2, 1));
    // That February starts on a Sunday, so six January days lead and one March day trails: 28 + 7
    // cells.
    EXPECT_EQ(cal.days().size(), 28 + 7); // 26 Jan ... 1 Mar
    const auto grey = cal.flags(at(2026, 3, 1));
    EXPECT_FALSE(grey.inMonth);
    // Days of a neighbouring month are drawn at about 0.28 alpha, ordinary days of the shown month
    // at about 0.85.
    EXPECT_NEAR(cal.cellColor(grey).alphaF(), 0.28, 0.01);
    EXPECT_NEAR(cal.cellColor(cal.flags(at(2026, 2, 10))).alphaF(), 0.85, 0.01);
}

// The grid pages only through the years a data file holds, and its days of the year after the
// last one cannot be picked: a day there would make every later save of the store fail.
TEST_F(CalendarControls, PagingAndPicksStayWithinTheWritableYears)
{
    // Five steps from November stop at December: paging never leaves the last writable year.
    MiniCalendar last(at(9999, 11, 20, 9, 0), AppLanguage::shared(), &clock);
    QList<Moment> picked;
    QObject::connect(&last, &MiniCalendar::picked, [&](Moment m) { picked << m; });
    for (int i = 0; i < 5; ++i)
        last.step(1);
    EXPECT_EQ(last.month(), at(9999, 12, 1));
    // December 9999 ends on a Friday: the grid's last two cells are of the year 10000.
    const QList<Moment> days = last.days();
    ASSERT_EQ(Cal::fields(days.last()).year, 10000);
    // The last cell belongs to the year 10000 and emits nothing; three cells back is the 31st,
    // which is picked once.
    last.clickDay(int(days.size()) - 1);
    last.clickDay(int(days.size()) - 3);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.front(), at(9999, 12, 31));

    // Paging back from February stops at January of year 1.
    MiniCalendar first(at(1, 2, 10), AppLanguage::shared(), &clock);
    for (int i = 0; i < 5; ++i)
        first.step(-1);
    EXPECT_EQ(Cal::fields(first.month()).year, 1);
    EXPECT_EQ(Cal::fields(first.month()).month, 1);
    EXPECT_TRUE(MiniCalendar::isWritableDay(at(9999, 12, 31, 23, 59)));
    // A NaN moment is not a writable day.
    EXPECT_FALSE(MiniCalendar::isWritableDay(Moment(std::nan(""))));
}

TEST_F(CalendarControls, PickKeepsTheTimeOfDay)
{
    // The picked day takes the hour, minute and second of the old moment.
    EXPECT_EQ(moveToDay(at(2026, 3, 3, 14, 35, 12), at(2026, 3, 10)), at(2026, 3, 10, 14, 35, 12));
    // 02:30 does not exist on 29 March 2026 in Berlin: the next existing time is taken.
    EXPECT_EQ(moveToDay(at(2026, 3, 3, 2, 30), at(2026, 3, 29)), at(2026, 3, 29, 3, 0));
}

// Picking the first, greyed cell from the previous month closes the popup, emits one change and
// keeps 14:35; reopening shows the picked day's month, and closing without a pick emits nothing.
TEST_F(CalendarControls, DateLinePicksAGreyDayAndReopensOnItsMonth)
{
    DateLine line(at(2026, 3, 3, 14, 35), AppLanguage::shared(), nullptr);
    line.setClock(&clock);
    line.show();
    QList<Moment> changes;
    QObject::connect(&line, &DateLine::dateChanged, [&](Moment m) { changes << m; });
    line.click();
    ASSERT_TRUE(line.isOpen());
    MiniCalendar* cal = line.calendar();
    ASSERT_EQ(cal->days().first(), at(2026, 2, 23));
    cal->clickDay(0);
    // Pending events run before the open state is checked.
    QApplication::processEvents();
    EXPECT_FALSE(line.isOpen());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(line.date(), at(2026, 2, 23, 14, 35));
    line.click();
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(line.calendar()->month(), at(2026, 2, 1));
    line.close();
    QApplication::processEvents();
    EXPECT_EQ(changes.size(), 1); // dismissing writes nothing
}

// Today moves the date to the clock's day keeping 08:15, the text switches to the localised word
// for today, and the button is disabled on reopening since the date is now today.
TEST_F(CalendarControls, TodayMovesTheDateToTodayAtTheSameTime)
{
    DatePill pill(at(2026, 3, 1, 8, 15), false, AppLanguage::shared());
    pill.setClock(&clock);
    pill.show();
    EXPECT_EQ(pill.text(), QStringLiteral("Sunday, March 1"));
    pill.click();
    ASSERT_TRUE(pill.isOpen());
    EXPECT_TRUE(pill.calendar()->isTodayEnabled());
    pill.calendar()->clickToday();
    QApplication::processEvents();
    EXPECT_FALSE(pill.isOpen());
    EXPECT_EQ(pill.date(), at(2026, 3, 5, 8, 15));
    EXPECT_EQ(pill.text(), L("Сегодня"));
    pill.click();
    EXPECT_FALSE(pill.calendar()->isTodayEnabled());
    pill.close();
}

TEST_F(CalendarControls, PillWithYear)
{
    DatePill pill(at(2026, 3, 5, 8, 15), true, AppLanguage::shared());
    // With the year flag the text ends with the year; the pill's height is the shared pill height.
    EXPECT_EQ(pill.text(), QStringLiteral("Thursday, March 5, 2026"));
    EXPECT_EQ(pill.height(), PillLabel::pillHeight);
}
