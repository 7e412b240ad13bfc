// Building a report from the store: rows by grouping, rounding, amounts, filters, expenses, the
// order of the rows and the texts of the header.

#include "ExportFixture.h"

#include <cmath>

using namespace ExportFixture;

namespace {

// rowWithTask returns a pointer to the first row with that task inside the given report, or
// nullptr when none matches. The report must therefore outlive the pointer.
class Report : public Base {
protected:
    const ExportRow* rowWithTask(const ExportReport& r, const QString& task)
    {
        for (const ExportRow& row : r.rows())
            if (row.task == task) return &row;
        return nullptr;
    }
};

TEST_F(Report, AnEntryOverMidnightStaysWholeInTheRowOfTheDayItStarted)
{
    // With both days in the period, all 7200 seconds stay in one row dated by the day the entry
    // starts, rather than being split at midnight.
    entry(ru("Ночь"), std::nullopt, at(2025, 3, 3, 23), at(2025, 3, 4, 1));
    const ExportReport both = build(days(at(2025, 3, 3), at(2025, 3, 4)));
    ASSERT_EQ(both.rows().size(), 1);
    EXPECT_EQ(both.rows()[0].day, at(2025, 3, 3));
    EXPECT_EQ(both.rows()[0].seconds, 7200);

    // Started before the period: its part in the period, in the row of the period's first day.
    const ExportReport second = build(days(at(2025, 3, 4), at(2025, 3, 4)));
    ASSERT_EQ(second.rows().size(), 1);
    // Only the 3600 seconds after midnight fall inside this period, and the row takes the period's
    // first day.
    EXPECT_EQ(second.rows()[0].day, at(2025, 3, 4));
    EXPECT_EQ(second.rows()[0].seconds, 3600);
}

TEST_F(Report, ARunningEntryCountsUpToNowAndHasNoEnd)
{
    const Moment now = t.clock.now();
    // No end marks the entry as running. Its length is measured to the fixture clock, 1800 seconds
    // later.
    entry(ru("Идёт"), std::nullopt, now - 1800, std::nullopt, ru("заметка"));
    ExportOptions o = days(now, now);
    o.grouping = ExportGrouping::entry;
    o.columns.insert(ExportColumn::time);
    const ExportReport r = build(o);
    ASSERT_EQ(r.rows().size(), 1);
    const ExportRow& row = r.rows()[0];
    EXPECT_EQ(row.start, now - 1800);
    EXPECT_EQ(row.end, std::nullopt);
    EXPECT_EQ(row.seconds, 1800);
    // The time cell shows the start and a word for now instead of an end. The CSV writes the start
    // and leaves the following end field empty.
    EXPECT_EQ(r.cell(row, ExportColumn::time), ru("17:30–сейчас"));
    EXPECT_TRUE(r.csv().contains(QStringLiteral(";17:30;;")));
}

TEST_F(Report, RoundingTakesTheNearestStepAndNeverLessThanOne)
{
    const Project p = project(ru("Клиент"), 120);
    // Traced cases: 22 minutes is nearer 15 than 30, and 22.5 sits halfway and goes up to 30. Both
    // 7 and 0.1 minutes are lifted to one whole step. A step of 0 leaves 44 minutes untouched.
    const struct {
        double minutes;
        qint64 step;
        double rounded;
    } cases[] = {{7, 15, 15},  {22, 15, 15},  {22.5, 15, 30}, {52.5, 15, 60},
                 {50, 60, 60}, {0.1, 30, 30}, {44, 0, 44},    {89.9, 30, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " / " + std::to_string(c.step));
        // Each case starts from an empty store, so the report holds only that case's single entry.
        store->setEntries({});
        entry(ru("Работа"), p.id, at(2025, 3, 10, 9), at(2025, 3, 10, 9) + c.minutes * 60);
        ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
        o.roundMinutes = c.step;
        const ExportReport r = build(o);
        ASSERT_EQ(r.rows().size(), 1);
        EXPECT_DOUBLE_EQ(r.rows()[0].seconds, c.rounded * 60);
        // The amount follows the rounded time: 120 an hour.
        ASSERT_TRUE(r.rows()[0].amount);
        // At 2 a minute, 89.9 minutes rounded to 90 give an amount of 180.
        EXPECT_NEAR(*r.rows()[0].amount, c.rounded * 2, 1e-9);
    }
}

TEST_F(Report, AMixedDayRowCarriesOnlyTheSharesOfProjectsWithARate)
{
    const Project paid = project(ru("Платный"), 60);
    const Project free = project(ru("Свой"));
    entry(ru("А"), paid.id, at(2025, 3, 10, 9), at(2025, 3, 10, 9, 30));
    entry(ru("Б"), free.id, at(2025, 3, 10, 10), at(2025, 3, 10, 10, 20));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    o.columns = {ExportColumn::date, ExportColumn::duration, ExportColumn::amount};
    // The row's 50-minute total is rounded, not each entry. Rounding entries one by one would lift
    // 30 and 20 minutes to 60 each and give 7200 seconds.
    o.roundMinutes = 60;
    const ExportReport r = build(o);
    ASSERT_EQ(r.rows().size(), 1);
    // 50 minutes rounded to 60: the paid half hour (30.0) grows by 60/50.
    EXPECT_EQ(r.rows()[0].seconds, 3600);
    ASSERT_TRUE(r.rows()[0].amount);
    EXPECT_NEAR(*r.rows()[0].amount, 36.0, 1e-9);
    // The chosen columns come back in canonical order, and amount stays because rates are on.
    EXPECT_EQ(r.columns(), (QList<ExportColumn>{ExportColumn::date, ExportColumn::duration,
                                                ExportColumn::amount}));
}

TEST_F(Report, WithoutRatesThereIsNoAmountColumnAndNoAmount)
{
    const Project paid = project(ru("Платный"), 60);
    entry(ru("А"), paid.id, at(2025, 3, 10, 9), at(2025, 3, 10, 9, 30));
    // With rates off, the amount column goes even though the project has a rate. The row's amount
    // is absent rather than zero, while the total reads 0.
    setRates(false);
    const ExportReport r = build(days(at(2025, 3, 10), at(2025, 3, 10)));
    EXPECT_FALSE(r.columns().contains(ExportColumn::amount));
    ASSERT_EQ(r.rows().size(), 1);
    EXPECT_EQ(r.rows()[0].amount, std::nullopt);
    EXPECT_EQ(r.totalAmount(), 0);
}

TEST_F(Report, WithRatesButNoRateTheTotalLineLeavesTheAmountEmpty)
{
    const Project free = project(ru("Свой"));
    entry(ru("А"), free.id, at(2025, 3, 10, 9), at(2025, 3, 10, 9, 30));
    const ExportReport r = build(days(at(2025, 3, 10), at(2025, 3, 10)));
    EXPECT_TRUE(r.columns().contains(ExportColumn::amount));
    EXPECT_FALSE(r.hasAmounts());
    // With rates on but no project rate, the amount column stays, hasAmounts is false and a row's
    // amount cell shows an em dash.
    EXPECT_EQ(r.cell(r.rows()[0], ExportColumn::amount), QString(QChar(0x2014)));
    // The CSV total line puts the label in the date column and leaves task and project empty. Then
    // come the duration and an empty amount field after the last separator.
    EXPECT_TRUE(r.csv().endsWith(ru("\"Итого\";;;\"30\u00a0мин\";\n")));
}

TEST_F(Report, TheProjectFilterAndEntriesWithoutProject)
{
    const Project a = project(QStringLiteral("A"));
    const Project b = project(QStringLiteral("B"));
    entry(ru("один"), a.id, at(2025, 3, 10, 9), at(2025, 3, 10, 10));
    entry(ru("два"), b.id, at(2025, 3, 10, 11), at(2025, 3, 10, 12));
    entry(ru("три"), std::nullopt, at(2025, 3, 10, 13), at(2025, 3, 10, 14));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    // Turning off includeNoProject drops the project-less entry even when no project filter is
    // set.
    o.includeNoProject = false;
    const auto tasks = [&] {
        const ExportReport r = build(o);
        QStringList out;
        for (const ExportRow& row : r.rows())
            out << row.task + u'/' + row.project;
        return out;
    };
    EXPECT_EQ(tasks(), texts({"один/A", "два/B"}));

    // In Russian order Cyrillic comes before Latin.
    o.projectIDs = {b.id};
    // A filter of one project still lets project-less entries through while includeNoProject is
    // on. Their project cell reads Без проекта.
    o.includeNoProject = true;
    EXPECT_EQ(tasks(), texts({"три/Без проекта", "два/B"}));
}

TEST_F(Report, EntriesWithoutTitleCountAsNoDescriptionAndNotesJoinInTheOrderMet)
{
    // Three untitled entries on one day merge into a single day row under the no-description
    // label.
    entry(QString(), std::nullopt, at(2025, 3, 10, 9), at(2025, 3, 10, 10), ru("первая"));
    entry(QString(), std::nullopt, at(2025, 3, 10, 11), at(2025, 3, 10, 12), ru("вторая"));
    entry(QString(), std::nullopt, at(2025, 3, 10, 13), at(2025, 3, 10, 14), ru("первая"));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    o.columns.insert(ExportColumn::comment);
    const ExportReport r = build(o);
    ASSERT_EQ(r.rows().size(), 1);
    EXPECT_EQ(r.rows()[0].task, ru("Без описания"));
    EXPECT_EQ(r.rows()[0].seconds, 3 * 3600);
    // The entries are met newest first.
    EXPECT_EQ(r.rows()[0].comment, ru("первая; вторая"));
}

TEST_F(Report, ExpensesFollowTheEntryRowsWithEmptyTimeCells)
{
    // Expenses need this setting, rates on and includeExpenses not false. The end of the test
    // turns each of these off in turn.
    setExpenses(true);
    const Project p = project(ru("Клиент"), 60);
    entry(ru("Макет"), p.id, at(2025, 3, 10, 9), at(2025, 3, 10, 10));
    expense(p.id, ru("Шрифт"), 100, at(2025, 3, 10, 15, 30));
    expense(p.id, QString(), 5.5, at(2025, 3, 9, 8));
    expense(p.id, ru("Вне периода"), 7, at(2025, 3, 11, 8));
    ExportOptions o = days(at(2025, 3, 9), at(2025, 3, 10));
    ExportReport r = build(o);
    // The expense on the 11th falls outside the period. The other two follow the entry row even
    // though one is a day older, and they are ordered by their own dates.
    ASSERT_EQ(r.rows().size(), 3);
    EXPECT_FALSE(r.rows()[0].isExpense);
    EXPECT_TRUE(r.rows()[1].isExpense);
    // An expense without a note gets the bare label. One with a note gets the label, a colon and
    // the note.
    EXPECT_EQ(r.rows()[1].task, ru("Расход"));
    EXPECT_EQ(r.rows()[1].project, ru("Клиент"));
    // An expense row's day keeps its full moment, time included, not the start of its day.
    EXPECT_EQ(r.rows()[1].day, at(2025, 3, 9, 8));
    EXPECT_EQ(r.rows()[2].task, ru("Расход: Шрифт"));
    EXPECT_EQ(r.rows()[2].amount, 100);
    // Expense rows carry no seconds and an empty duration cell. The total amount is the hour at 60
    // plus 100 plus 5.5, while the total time counts only the hour.
    EXPECT_EQ(r.rows()[2].seconds, 0);
    EXPECT_EQ(r.cell(r.rows()[2], ExportColumn::duration), QString());
    EXPECT_NEAR(r.totalAmount(), 165.5, 1e-9);
    EXPECT_EQ(r.totalSeconds(), 3600);
    // In the CSV an expense has an empty duration field. Its amount has two decimals, a decimal
    // comma and a no-break space before the currency sign.
    EXPECT_TRUE(r.csv().contains(ru("\n09.03.2025;\"Расход\";\"Клиент\";;\"5,50\u00a0$\"\n")));

    // Without the task column the label stands in the project column.
    o.columns.remove(ExportColumn::task);
    r = build(o);
    EXPECT_EQ(r.rows()[2].task, QString());
    EXPECT_EQ(r.rows()[2].project, ru("Расход: Шрифт"));

    // Not without amounts, nor when asked not to, nor while expenses are off.
    o.includeExpenses = false;
    EXPECT_EQ(build(o).rows().size(), 1);
    o.includeExpenses = true;
    setExpenses(false);
    EXPECT_EQ(build(o).rows().size(), 1);
    setExpenses(true);
    setRates(false);
    EXPECT_EQ(build(o).rows().size(), 1);
}

TEST_F(Report, RowsGoByDateThenProjectThenTaskAsTheLanguageSortsThem)
{
    const Project apple = project(ru("Яблоко"));
    const Project apricot = project(ru("абрикос"));
    const Project banana = project(ru("Банан"));
    entry(ru("б"), banana.id, at(2025, 3, 10, 9), at(2025, 3, 10, 10));
    entry(ru("Я"), apple.id, at(2025, 3, 10, 11), at(2025, 3, 10, 12));
    entry(ru("а"), apricot.id, at(2025, 3, 10, 13), at(2025, 3, 10, 14));
    entry(ru("В"), banana.id, at(2025, 3, 10, 15), at(2025, 3, 10, 16));
    // The only entry on the 9th comes first, whatever its project and task.
    entry(ru("а"), banana.id, at(2025, 3, 9, 15), at(2025, 3, 9, 16));
    // Within the 10th, projects sort in the language's order ignoring case: абрикос, Банан,
    // Яблоко. Tasks within Банан sort the same way, б before В.
    const ExportReport r = build(days(at(2025, 3, 9), at(2025, 3, 10)));
    QStringList order;
    for (const ExportRow& row : r.rows())
        order << row.project + u'/' + row.task;
    // By binary order "Банан" and "Яблоко" would come before "абрикос".
    EXPECT_EQ(order, texts({"Банан/а", "абрикос/а", "Банан/б", "Банан/В", "Яблоко/Я"}));
}

TEST_F(Report, RowsTheOrderFindsEqualKeepTheOrderTheyWereMet)
{
    // Six entries with the same task, times and no project give rows the sort cannot tell apart.
    // Only their notes, 0 to 5, differ.
    for (int i = 0; i < 6; ++i)
        entry(ru("Созвон"), std::nullopt, at(2025, 3, 10, 9), at(2025, 3, 10, 10),
              QString::number(i));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    o.grouping = ExportGrouping::entry;
    const auto comments = [&] {
        const ExportReport r = build(o);
        QStringList out;
        for (const ExportRow& row : r.rows())
            out << row.comment;
        return out;
    };
    const QStringList first = comments(), again = comments();
    QStringList stored;
    for (const Entry& e : store->entries())
        stored << e.note;
    // Both builds keep the order of store->entries(), so equal rows are never reshuffled.
    EXPECT_EQ(first, stored);
    EXPECT_EQ(again, stored);
}

TEST_F(Report, EveryRowHasANewId)
{
    entry(ru("а"), std::nullopt, at(2025, 3, 10, 9), at(2025, 3, 10, 10));
    const ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    // Row ids are made fresh on each build: never null, and different on a rebuild of the same
    // options. They cannot match rows across builds.
    const QUuid first = build(o).rows()[0].id;
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(build(o).rows()[0].id, first);
}

TEST_F(Report, TheProjectsLineNamesUpToThreeChosenProjects)
{
    QList<Project> p;
    for (const char* name : {"Дельта", "Альфа", "Гамма", "Бета"})
        p << project(ru(name));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    EXPECT_EQ(build(o).projectsTitle(), ru("Все проекты"));
    o.projectIDs = {tav::Uuid::make()};
    // A filter made only of an unknown id reads like no filter at all, so the title says all
    // projects.
    EXPECT_EQ(build(o).projectsTitle(), ru("Все проекты"));
    o.projectIDs = {p[0].id, p[1].id, tav::Uuid::make()};
    EXPECT_EQ(build(o).projectsTitle(), ru("Альфа, Дельта"));
    o.projectIDs = {p[0].id, p[1].id, p[2].id};
    EXPECT_EQ(build(o).projectsTitle(), ru("Альфа, Гамма, Дельта"));
    o.projectIDs = {p[0].id, p[1].id, p[2].id, p[3].id};
    // Unknown ids are skipped and the known names are sorted. Up to three names are listed, and
    // four become a count.
    EXPECT_EQ(build(o).projectsTitle(), ru("Проектов: 4"));
    // The count's wording follows the language.
    EXPECT_EQ(build(o, english()).projectsTitle(), QStringLiteral("4 projects"));
}

TEST_F(Report, ThePeriodTitleIsADayAMonthOrARange)
{
    ExportOptions o = days(at(2025, 3, 1), at(2025, 3, 31));
    const ExportReport range = build(o);
    // A range shows both days without the year. The month preset shows the clock's month,
    // lastMonth shows the month before, and the Russian year abbreviation follows a narrow
    // no-break space.
    EXPECT_EQ(range.period(), ru("1 марта – 31 марта"));
    EXPECT_EQ(build(o, english()).period(), QStringLiteral("March 1 – March 31"));

    o.preset = ExportPreset::month;
    EXPECT_EQ(build(o).period(), ru("Март 2025\u202fг."));
    EXPECT_EQ(build(o, english()).period(), QStringLiteral("March 2025"));
    o.preset = ExportPreset::lastMonth;
    EXPECT_EQ(build(o).period(), ru("Февраль 2025\u202fг."));

    // Reversed bounds on one day still make a single day, titled with its weekday. The today
    // preset gives the English form of the same title because the clock stands on that day.
    o = days(at(2025, 3, 10, 14), at(2025, 3, 10, 8));
    EXPECT_EQ(build(o).period(), ru("Понедельник, 10 марта 2025\u202fг."));
    o.preset = ExportPreset::today;
    EXPECT_EQ(build(o, english()).period(), QStringLiteral("Monday, March 10, 2025"));
}

TEST_F(Report, TheTitleIsTrimmedOrTheDefault)
{
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    o.title = QStringLiteral(" \t\n ");
    // A title of only spaces, a tab and a newline falls back to the default. Any other title is
    // trimmed at both ends.
    EXPECT_EQ(build(o).title(), ru("Отчёт о работе"));
    o.title = ru("  Счёт за март \n");
    EXPECT_EQ(build(o).title(), ru("Счёт за март"));
}

TEST_F(Report, TheAuthorIsTheStoredNameAsTyped)
{
    const ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    EXPECT_EQ(build(o).author(), QString());
    Settings::set(t.defaults, Settings::clientReportName, ru("  Тевран "));
    // Unlike the title, the author is not trimmed, and it is empty while no name is stored.
    EXPECT_EQ(build(o).author(), ru("  Тевран "));
}

TEST_F(Report, TimesAreWrittenInTheChosenStyle)
{
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    // For 5400 seconds, the text style writes hours and minutes with no-break spaces. The decimal
    // style writes 1.5 hours with two decimals and the language's decimal mark.
    EXPECT_EQ(build(o).time(5400), ru("1\u00a0ч 30\u00a0мин"));
    o.timeStyle = ExportTimeStyle::decimal;
    EXPECT_EQ(build(o).time(5400), QStringLiteral("1,50"));
    EXPECT_EQ(build(o, english()).time(5400), QStringLiteral("1.50"));
}

TEST_F(Report, WithTheDurationFirstItsTotalTakesTheFirstCellOfTheTotalLine)
{
    const Project p = project(ru("Клиент"), 60);
    entry(ru("а"), p.id, at(2025, 3, 10, 9), at(2025, 3, 10, 10));
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    o.grouping = ExportGrouping::entry;
    o.columns = {ExportColumn::duration, ExportColumn::amount};
    // With duration as the first column, its total takes the first cell, so the total line has no
    // label. It reads the 1-hour total, then 60,00 at the project's 60 an hour.
    const QString csv = build(o).csv();
    EXPECT_FALSE(csv.contains(ru("Итого")));
    EXPECT_TRUE(csv.endsWith(ru("\n\"1\u00a0ч\";\"60,00\u00a0$\"\n"))) << csv.toStdString();
}

TEST_F(Report, AnEmptyReportStillHasItsHeaderAndTotalLines)
{
    const ExportReport r = build(days(at(2025, 3, 10), at(2025, 3, 10)));
    EXPECT_TRUE(r.rows().isEmpty());
    // The CSV starts with the UTF-8 byte order mark. Header names are unquoted while total-line
    // texts are quoted, and the empty amount leaves a trailing separator.
    EXPECT_EQ(r.csv().toUtf8(),
              QByteArray("\xef\xbb\xbf") +
                  ru("Дата;Задача;Проект;Время;Сумма\n\"Итого\";;;\"0\u00a0мин\";\n").toUtf8());
}

} // namespace
