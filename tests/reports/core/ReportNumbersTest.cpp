/*
 * Tests ReportNumbers against a TestStore: which tiles a day, week or year report shows, with
 * their captions, numbers and hints, the body chosen, the project totals and when money is shown.
 * The fixture builds each report from the store, the period's interval around an anchor date in
 * the Russian calendar, the test clock's present and a rates switch. Every fixture case runs once
 * per zone of kZones. The last two tests call the static rules directly, without a store.
 */
#include "reports/core/ReportNumbers.h"
#include "model/Extra.h"
#include "model/Fmt.h"
#include "platform/Settings.h"
#include "reports/core/ReportPeriod.h"
#include "reports/core/ReportTesting.h"
#include "support/TestStore.h"

using namespace ReportTesting;

namespace {

using Kind = ReportTileSpec::Kind;

class ReportNumbersTest : public ZoneTest {
protected:
    void SetUp() override
    {
        ZoneTest::SetUp();
        // The clock stands at 18:00 on Wednesday 26 March 2025; the running entry in the day test
        // is measured up to it. The store is opened from the TestStore, and TearDown drops it
        // before the TestStore.
        t = std::make_unique<TestStore>(at(2025, 3, 26, 18), nullptr, ru);
        store = t->open();
    }
    void TearDown() override
    {
        store.reset();
        t.reset();
        ZoneTest::TearDown();
    }

    Entry add(const QString& title, std::optional<QUuid> project, Moment start,
              std::optional<Moment> end)
    {
        Entry e;
        e.title = title;
        e.projectID = project;
        e.start = start;
        e.end = end;
        store->upsert(e);
        return e;
    }
    ReportNumbers numbers(Period period, Moment anchor, bool ratesOn = false)
    {
        // The interval comes from ReportPeriod for the anchor. A week anchored on the 26th covers
        // Monday 24 to Sunday 30 March in the Russian calendar, as the week test's entries show.
        return ReportNumbers::make({*store, period,
                                    ReportPeriod::interval(period, anchor, Cal::ru()),
                                    t->clock.now(), ratesOn, ru, Cal::ru()});
    }
    // Turns an optional feature on or off in the TestStore's defaults through its Settings key.
    void setExtra(Extra extra, bool on) { Settings::set(t->defaults, Settings::extra[extra], on); }

    AppLanguage ru{QStringLiteral("ru")};
    std::unique_ptr<TestStore> t;
    std::unique_ptr<Store> store;
};

// Tile kinds in display order, for comparing a whole tile layout at once.
QList<Kind> kinds(const ReportNumbers& n)
{
    QList<Kind> out;
    for (const ReportTileSpec& s : n.tiles)
        out.append(s.kind);
    return out;
}

TEST_P(ReportNumbersTest, AnEmptyWeekShowsItsTilesOnly)
{
    const ReportNumbers n = numbers(Period::week, at(2025, 3, 26));
    // With no entries the body is empty, yet the total and average tiles stay; the average is 0
    // and has no hint.
    EXPECT_EQ(n.body, ReportNumbers::Body::empty);
    ASSERT_EQ(kinds(n), (QList<Kind>{Kind::total, Kind::average}));
    EXPECT_EQ(n.tiles[0].caption, QStringLiteral("Всего"));
    EXPECT_EQ(n.tiles[1].caption, QStringLiteral("В среднем за день"));
    EXPECT_EQ(n.tiles[1].number, 0);
    EXPECT_FALSE(n.tiles[1].hint);
    EXPECT_TRUE(n.totals.isEmpty());
}

TEST_P(ReportNumbersTest, AWeekAveragesOverItsDaysWithRecords)
{
    const Project design = store->addProject(QStringLiteral("Дизайн"), ProjectColor());
    add(QStringLiteral("Макеты"), design.id, at(2025, 3, 24, 9), at(2025, 3, 24, 11));
    add(QStringLiteral("Созвон"), std::nullopt, at(2025, 3, 25, 9), at(2025, 3, 25, 10));
    // Saturday to Sunday over midnight and the clock change: two days of the week.
    add(QStringLiteral("Ночь"), design.id, at(2025, 3, 29, 23), at(2025, 3, 30, 4));
    // The next week's Monday does not count.
    add(QStringLiteral("Потом"), design.id, at(2025, 3, 31, 9), at(2025, 3, 31, 10));

    const ReportNumbers n = numbers(Period::week, at(2025, 3, 26));
    // The night entry runs 23:00 Saturday to 04:00 Sunday. That is four real hours in Berlin,
    // where 02:00 jumps to 03:00 that night, and five in UTC. The other two entries add 2 + 1
    // hours.
    const double night = summerTime() ? 4 * 3600 : 5 * 3600;
    EXPECT_EQ(n.body, ReportNumbers::Body::charts);
    EXPECT_DOUBLE_EQ(n.sum, 3 * 3600 + night);
    // The days with records are 24, 25, 29 and 30 March. The Saturday-to-Sunday entry counts on
    // both days, and the 31st lies outside the week.
    EXPECT_EQ(n.average.days, 4);
    EXPECT_DOUBLE_EQ(n.tiles[1].number, n.sum / 4);
    EXPECT_EQ(n.tiles[1].hint, QStringLiteral("Дней с записями: 4"));
    ASSERT_EQ(n.totals.size(), 2);
    // The project's total comes first; time without a project is keyed by the literal "none".
    EXPECT_EQ(n.order(), (QStringList{n.totals[0].id(), QStringLiteral("none")}));
    EXPECT_EQ(n.totals[0].projectID, design.id);
}

TEST_P(ReportNumbersTest, ADayCountsItsEntriesTheRunningOneToo)
{
    add(QStringLiteral("A"), std::nullopt, at(2025, 3, 26, 9), at(2025, 3, 26, 10));
    // B runs from 23:00 to 01:00 across midnight, so only its last hour falls on the 26th. The
    // running entry counts from 17:00 to the clock's 18:00. That makes three entries and three
    // hours, while yesterday's entry is left out.
    add(QStringLiteral("B"), std::nullopt, at(2025, 3, 25, 23), at(2025, 3, 26, 1));
    add(QStringLiteral("Идёт"), std::nullopt, at(2025, 3, 26, 17), std::nullopt);
    add(QStringLiteral("Вчера"), std::nullopt, at(2025, 3, 25, 9), at(2025, 3, 25, 10));
    const ReportNumbers n = numbers(Period::day, at(2025, 3, 26));
    ASSERT_EQ(kinds(n), (QList<Kind>{Kind::total, Kind::entries}));
    EXPECT_EQ(n.tiles[1].caption, QStringLiteral("Записей"));
    EXPECT_EQ(n.tiles[1].number, 3);
    EXPECT_DOUBLE_EQ(n.sum, 3 * 3600);
}

TEST_P(ReportNumbersTest, TheAmountTileFollowsRatesAndExpenses)
{
    Project hourly = store->addProject(QStringLiteral("Почасовой"), ProjectColor());
    hourly.rate = 60;
    store->updateProject(hourly);
    Project fixed = store->addProject(QStringLiteral("Фикс"), ProjectColor());
    fixed.fixedPrice = 1000;
    store->updateProject(fixed);
    add(QStringLiteral("Час"), hourly.id, at(2025, 3, 24, 9), at(2025, 3, 24, 10, 30));
    add(QStringLiteral("Работа"), fixed.id, at(2025, 3, 25, 9), at(2025, 3, 25, 12));

    // With rates off, only the two standard tiles appear.
    EXPECT_EQ(kinds(numbers(Period::week, at(2025, 3, 26), false)).size(), 2);
    const ReportNumbers on = numbers(Period::week, at(2025, 3, 26), true);
    ASSERT_EQ(kinds(on).size(), 3);
    EXPECT_EQ(on.tiles[2].caption, QStringLiteral("Сумма"));
    // The amount is 1.5 hours at rate 60, which is 90. The fixed price of 1000 adds nothing to
    // this tile.
    EXPECT_DOUBLE_EQ(on.tiles[2].number, 90);
    EXPECT_FALSE(on.tiles[2].hint);
    EXPECT_TRUE(on.showMoney);

    // Only the fixed price in the period: no tile.
    EXPECT_EQ(kinds(numbers(Period::day, at(2025, 3, 25), true)).size(), 2);
    EXPECT_FALSE(numbers(Period::day, at(2025, 3, 25), true).showMoney);

    // No hourly time but expenses of 20 (expenses switched on).
    setExtra(Extra::rates, true);
    Settings::set(t->defaults, Settings::ratesExpenses, true);
    // The expense is dated 25 March 12:00, inside the day, and belongs to the fixed project. The
    // amount tile now appears with 0 earned and the expenses, formatted as USD money, as its hint.
    store->editExpenses([&](QList<Expense>& list) {
        list.append(Expense{tav::Uuid::make(), fixed.id, QStringLiteral("Билеты"), 20,
                            at(2025, 3, 25, 12)});
    });
    const ReportNumbers day = numbers(Period::day, at(2025, 3, 25), true);
    ASSERT_EQ(kinds(day), (QList<Kind>{Kind::total, Kind::entries, Kind::amount}));
    EXPECT_EQ(day.tiles[2].number, 0);
    EXPECT_EQ(day.tiles[2].hint,
              QStringLiteral("Расходы: ") + Fmt::money(ru, QStringLiteral("USD"), 20));
}

TEST_P(ReportNumbersTest, AYearWithTimeShowsTheYearSection)
{
    add(QStringLiteral("A"), std::nullopt, at(2025, 1, 1, 9), at(2025, 1, 1, 10));
    add(QStringLiteral("B"), std::nullopt, at(2025, 7, 1, 9), at(2025, 7, 1, 12));
    // 1 January and 1 July carry 1 and 3 hours, so the year body averages 4 hours over 2 days to
    // 7200 seconds and keeps no per-day points. 2024 has no entries and gets the empty body.
    const ReportNumbers n = numbers(Period::year, at(2025, 5, 5));
    EXPECT_EQ(n.body, ReportNumbers::Body::year);
    EXPECT_TRUE(n.points.isEmpty());
    EXPECT_EQ(n.average.days, 2);
    EXPECT_DOUBLE_EQ(n.tiles[1].number, 2 * 3600);
    EXPECT_EQ(numbers(Period::year, at(2024, 5, 5)).body, ReportNumbers::Body::empty);
}

INSTANTIATE_TEST_SUITE_P(Zones, ReportNumbersTest, ::testing::ValuesIn(kZones));

TEST(ReportNumbersRules, MoneyCells)
{
    Project both;
    both.rate = 60;
    both.fixedPrice = 500;
    Project rate;
    rate.rate = 60;
    Project neither;
    struct Case {
        const char* name;
        std::optional<Project> project;
        ReportMoney money;
    } const cases[] = {
        {"fixed price wins", both, {ReportMoney::Kind::fixed, 0}},
        {"rate", rate, {ReportMoney::Kind::amount, 30}},
        {"neither", neither, {}},
        {"no project", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1800 seconds is half an hour, and at rate 60 that gives 30. A fixed price takes
        // precedence and reports a zero amount. No rate and no project both give a default
        // ReportMoney.
        EXPECT_EQ(ReportNumbers::money(c.project, 1800), c.money);
    }
}

TEST(ReportNumbersRules, SharesAndColumns)
{
    // 5400 of 7200 seconds is 0.75.
    EXPECT_DOUBLE_EQ(ReportNumbers::share(5400, 7200), 0.75);
    EXPECT_DOUBLE_EQ(ReportNumbers::share(0.5, 0.5), 0.5); // a sum under a second counts as 1
    // 20 of 36000 seconds is about 0.06 %, which formats as "<1" with a no-break space before the
    // percent sign.
    EXPECT_EQ(Fmt::percent(ReportNumbers::share(20, 36000)), QStringLiteral("<1\u00a0%"));
    // The width threshold lies between 683 and 684: only from 684 up are the charts side by side.
    EXPECT_FALSE(ReportNumbers::chartsSideBySide(683));
    EXPECT_TRUE(ReportNumbers::chartsSideBySide(684));

    Project fixedOnly;
    fixedOnly.fixedPrice = 100;
    Project hourly;
    hourly.rate = 10;
    ProjectTotal a{fixedOnly.id, 100, {}}, b{hourly.id, 100, {}}, none{std::nullopt, 100, {}};
    // The money column needs rates on and a listed total whose project has an hourly rate. A
    // fixed-price total plus time without a project is not enough.
    EXPECT_FALSE(ReportNumbers::moneyColumn(true, {a, none}, {fixedOnly, hourly}));
    EXPECT_TRUE(ReportNumbers::moneyColumn(true, {a, b}, {fixedOnly, hourly}));
    EXPECT_FALSE(ReportNumbers::moneyColumn(false, {a, b}, {fixedOnly, hourly}));
}

} // namespace
