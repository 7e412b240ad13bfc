// The options' defaults, their periods in the program's calendar and the columns a report gets.

#include "ExportFixture.h"

#include "export/core/ExportOptions.h"

using namespace ExportFixture;

namespace {

TEST(ExportOptions, NewOptionsHoldTheDefaults)
{
    // Both custom bounds start as the very moment passed to the constructor.
    const Moment made = at(2025, 6, 1, 12, 0);
    const ExportOptions o(made);
    EXPECT_EQ(o.format, ExportFormat::pdf);
    EXPECT_EQ(o.preset, ExportPreset::month);
    EXPECT_EQ(o.customStart, made);
    EXPECT_EQ(o.customEnd, made);
    EXPECT_TRUE(o.projectIDs.isEmpty());
    EXPECT_TRUE(o.includeNoProject);
    EXPECT_EQ(o.grouping, ExportGrouping::day);
    // The default columns leave out time and comment. Since columns is a set, the order written
    // here does not matter.
    EXPECT_EQ(o.columns,
              (QSet<ExportColumn>{ExportColumn::date, ExportColumn::task, ExportColumn::project,
                                  ExportColumn::duration, ExportColumn::amount}));
    // Zero means no rounding. In ReportTest a 44-minute entry with a step of 0 stays at 44
    // minutes.
    EXPECT_EQ(o.roundMinutes, 0);
    EXPECT_EQ(o.timeStyle, ExportTimeStyle::text);
    EXPECT_TRUE(o.title.isEmpty());
    EXPECT_TRUE(o.client.isEmpty());
    EXPECT_TRUE(o.showLogo);
    // The expenses choice starts absent, not false. The next test shows that an absent choice and
    // an explicit true make the options unequal.
    EXPECT_EQ(o.includeExpenses, std::nullopt);
}

// Each change is undone by copying a back into b before the next one, so only one field differs at
// each comparison.
TEST(ExportOptions, EqualityTakesEveryFieldAndAnAbsentChoiceOnlyEqualsAnAbsentOne)
{
    const ExportOptions a(at(2025, 6, 1));
    ExportOptions b = a;
    EXPECT_EQ(a, b);
    b.includeExpenses = true;
    EXPECT_NE(a, b);
    b = a;
    // Columns is a set, so listing them in reverse still leaves the options equal.
    b.columns = {ExportColumn::amount, ExportColumn::duration, ExportColumn::project,
                 ExportColumn::task, ExportColumn::date};
    EXPECT_EQ(a, b);
    // Half a second added to the custom end is enough to break equality, so moments are compared
    // exactly, with no tolerance.
    b.customEnd = b.customEnd + 0.5;
    EXPECT_NE(a, b);
}

TEST(ExportOptions, TheCasesAreListedInTheirOrderWithTheirRawTextsAndTitles)
{
    QStringList raws, titles;
    // allCases yields the cases in a fixed order, and the expected lists pin it. effectiveColumns
    // below returns columns in this same order.
    for (const ExportColumn c : ExportColumn::allCases()) {
        raws << c.rawValue();
        titles << ru(c.title());
    }
    EXPECT_EQ(raws, texts({"date", "time", "task", "project", "duration", "amount", "comment"}));
    EXPECT_EQ(titles, texts({"Дата", "Начало и конец", "Задача", "Проект", "Время", "Сумма",
                             "Комментарий"}));
    raws.clear();
    titles.clear();
    for (const ExportPreset p : ExportPreset::allCases()) {
        raws << p.rawValue();
        titles << ru(p.title());
    }
    EXPECT_EQ(raws, texts({"today", "week", "month", "lastMonth", "custom"}));
    EXPECT_EQ(titles,
              texts({"Сегодня", "Эта неделя", "Этот месяц", "Прошлый месяц", "Выбрать даты"}));
    raws.clear();
    titles.clear();
    for (const ExportGrouping g : ExportGrouping::allCases()) {
        raws << g.rawValue();
        titles << ru(g.title());
    }
    EXPECT_EQ(raws, texts({"entry", "day", "task", "project"}));
    EXPECT_EQ(titles, texts({"Каждая запись", "По дням", "По задачам", "По проектам"}));
    // fromRawValue returns an optional, so the expected side wraps the enumerator in its type
    // before comparing.
    EXPECT_EQ(ExportFormat::fromRawValue(QStringLiteral("csv")), ExportFormat(ExportFormat::csv));
    EXPECT_EQ(ExportTimeStyle::fromRawValue(QStringLiteral("decimal")),
              ExportTimeStyle(ExportTimeStyle::decimal));
    // Raw values match case-sensitively: a capitalised name gives no preset at all.
    EXPECT_EQ(ExportPreset::fromRawValue(QStringLiteral("Month")), std::nullopt);
}

// One period case: the preset and custom bounds applied at now must give exactly start and end.
// Each end is the first moment after the period. The custom bounds stay default-built for presets
// that do not read them.
struct PeriodCase {
    const char* name;
    ExportPreset preset;
    Moment now;
    Moment customStart, customEnd;
    Moment start, end;
};

// Lets gtest print a failing case by its name instead of dumping its raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* os)
{
    *os << c.name;
}

class Periods : public ::testing::TestWithParam<PeriodCase> {};

// The options are made at now and interval is asked at the same now, so every preset counts from
// that one moment.
TEST_P(Periods, AreTheCalendarUnitsOfNow)
{
    const PeriodCase& c = GetParam();
    ExportOptions o(c.now);
    o.preset = c.preset;
    o.customStart = c.customStart;
    o.customEnd = c.customEnd;
    const Interval i = o.interval(c.now);
    EXPECT_EQ(i.start, c.start);
    EXPECT_EQ(i.end, c.end);
}

// The name lambda turns each case's name into the test's suffix, and gtest accepts only letters,
// digits and underscores there. In the cases, a Sunday's week runs from the Monday six days before
// to the next Monday. Swapped custom bounds are put in order. Custom bounds widen to whole days,
// so an end exactly at midnight still takes in that whole day, ending at the 6th rather than the
// 5th.
INSTANTIATE_TEST_SUITE_P(
    ExportOptions, Periods,
    ::testing::Values(
        PeriodCase{"today",
                   ExportPreset::today,
                   at(2025, 6, 1, 12),
                   {},
                   {},
                   at(2025, 6, 1),
                   at(2025, 6, 2)},
        // The clocks go forward: a day of 23 hours.
        PeriodCase{"today_spring",
                   ExportPreset::today,
                   at(2025, 3, 30, 12),
                   {},
                   {},
                   at(2025, 3, 30),
                   at(2025, 3, 31)},
        PeriodCase{"week_on_sunday",
                   ExportPreset::week,
                   at(2025, 6, 1, 12),
                   {},
                   {},
                   at(2025, 5, 26),
                   at(2025, 6, 2)},
        PeriodCase{"month",
                   ExportPreset::month,
                   at(2025, 2, 14, 9),
                   {},
                   {},
                   at(2025, 2, 1),
                   at(2025, 3, 1)},
        PeriodCase{"last_month_from_the_31st",
                   ExportPreset::lastMonth,
                   at(2025, 3, 31, 12),
                   {},
                   {},
                   at(2025, 2, 1),
                   at(2025, 3, 1)},
        PeriodCase{"last_month_leap_year",
                   ExportPreset::lastMonth,
                   at(2024, 3, 31, 12),
                   {},
                   {},
                   at(2024, 2, 1),
                   at(2024, 3, 1)},
        PeriodCase{"last_month_in_january",
                   ExportPreset::lastMonth,
                   at(2025, 1, 1, 0, 0, 1),
                   {},
                   {},
                   at(2024, 12, 1),
                   at(2025, 1, 1)},
        PeriodCase{"custom", ExportPreset::custom, at(2025, 6, 1), at(2025, 3, 3, 15),
                   at(2025, 3, 5, 9), at(2025, 3, 3), at(2025, 3, 6)},
        PeriodCase{"custom_swapped", ExportPreset::custom, at(2025, 6, 1), at(2025, 3, 5, 9),
                   at(2025, 3, 3, 15), at(2025, 3, 3), at(2025, 3, 6)},
        PeriodCase{"custom_one_day", ExportPreset::custom, at(2025, 6, 1), at(2025, 3, 5, 23),
                   at(2025, 3, 5, 1), at(2025, 3, 5), at(2025, 3, 6)},
        PeriodCase{"custom_end_at_midnight", ExportPreset::custom, at(2025, 6, 1),
                   at(2025, 3, 3, 10), at(2025, 3, 5), at(2025, 3, 3), at(2025, 3, 6)}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps of three and a half days, starting at 23:30 on the last day of a January, alternate the
// hour between 23:30 and 11:30. They cross each month end of two years, including a leap February
// and the clock changes.
TEST(ExportOptions, LastMonthAlwaysEndsWhereThisMonthBegins)
{
    for (Moment now = at(2024, 1, 31, 23, 30); now < at(2026, 1, 1); now = now + 86400 * 3.5) {
        ExportOptions last(now), month(now);
        last.preset = ExportPreset::lastMonth;
        month.preset = ExportPreset::month;
        // ASSERT stops the loop at the first bad moment and prints its seconds, so one fault is
        // not reported once per later step.
        ASSERT_EQ(last.interval(now).end, month.interval(now).start) << now.secs;
        ASSERT_LT(last.interval(now).start, last.interval(now).end);
    }
}

// One column case: the chosen set, the grouping and whether rates are on, checked against the
// exact ordered list effectiveColumns must return.
struct ColumnsCase {
    const char* name;
    QSet<ExportColumn> columns;
    ExportGrouping grouping;
    bool ratesOn;
    QList<ExportColumn> effective;
};

void PrintTo(const ColumnsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Columns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(Columns, FollowTheGroupingAndTheRates)
{
    const ColumnsCase& c = GetParam();
    ExportOptions o;
    o.columns = c.columns;
    o.grouping = c.grouping;
    // The options are default-built, so only the columns and grouping set here vary between cases.
    EXPECT_EQ(o.effectiveColumns(c.ratesOn), c.effective);
}

using C = ExportColumn;
// In every case duration is added. Grouping by project drops date and time and adds project, and
// grouping by task drops them and adds task. Grouping by day adds date, and per entry adds nothing
// else. Amount survives only when it is chosen and rates are on. The result follows allCases order
// however the set was listed.
INSTANTIATE_TEST_SUITE_P(
    ExportOptions, Columns,
    ::testing::Values(
        ColumnsCase{"by_project_without_rates",
                    {C::date, C::time, C::comment},
                    ExportGrouping::project,
                    false,
                    {C::project, C::duration, C::comment}},
        ColumnsCase{"per_entry_with_rates",
                    {C::time, C::amount},
                    ExportGrouping::entry,
                    true,
                    {C::time, C::duration, C::amount}},
        ColumnsCase{"nothing_by_day", {}, ExportGrouping::day, true, {C::date, C::duration}},
        ColumnsCase{"by_task",
                    {C::date, C::time, C::project, C::amount},
                    ExportGrouping::task,
                    true,
                    {C::task, C::project, C::duration, C::amount}},
        ColumnsCase{"every_column_per_entry",
                    {C::comment, C::amount, C::duration, C::project, C::task, C::time, C::date},
                    ExportGrouping::entry,
                    true,
                    {C::date, C::time, C::task, C::project, C::duration, C::amount, C::comment}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
