// The export sheet's rules: seeding from where it was opened, the column switches, the projects
// button, the total, the proposed file name, the preview's scale and the template list.

#include "export/core/ExportSheetRules.h"

#include "ExportFixture.h"

using namespace ExportFixture;

namespace {

// Each case calls seeded(stored, project, interval, now). With nothing stored, the defaults are
// built at now. Otherwise the stored options are the base, and each opener narrows only its own
// fields. The base is built at a moment other than now and has a non-default grouping and two
// projects, so a test can tell a field that was kept from one that was replaced.
TEST(SheetSeeding, NarrowsTheStoredOptionsToTheOpenersProjectAndPeriod)
{
    const Moment now = at(2025, 6, 1, 12);
    const QUuid project = QUuid::createUuid();
    // Monday 00:00 to the next Monday 00:00, over the night the clocks go forward.
    const Interval week{at(2025, 3, 24), at(2025, 3, 31)};
    ExportOptions stored(at(2025, 1, 5));
    stored.grouping = ExportGrouping::task;
    stored.projectIDs = {QUuid::createUuid(), QUuid::createUuid()};

    // Nothing stored: the defaults made now, not narrowed.
    EXPECT_EQ(ExportSheetRules::seeded(std::nullopt, std::nullopt, std::nullopt, now),
              ExportOptions(now));
    // With no project and no period the stored options come back unchanged, even though they were
    // built at another moment than now.
    EXPECT_EQ(ExportSheetRules::seeded(stored, std::nullopt, std::nullopt, now), stored);

    const ExportOptions fromProject = ExportSheetRules::seeded(stored, project, std::nullopt, now);
    // Opening from a project keeps only that project and drops entries without a project; the
    // grouping and the preset are not touched.
    EXPECT_EQ(fromProject.projectIDs, QSet<QUuid>{project});
    EXPECT_FALSE(fromProject.includeNoProject);
    EXPECT_EQ(fromProject.grouping, ExportGrouping::task);
    EXPECT_EQ(fromProject.preset, stored.preset);

    const ExportOptions fromReport = ExportSheetRules::seeded(stored, std::nullopt, week, now);
    // The period becomes a custom range whose end is the last included second: 31 March 00:00
    // minus one second is 30 March 23:59:59. interval(now) must turn that back into the same
    // half-open week.
    EXPECT_EQ(fromReport.preset, ExportPreset::custom);
    EXPECT_EQ(fromReport.customStart, at(2025, 3, 24));
    EXPECT_EQ(fromReport.customEnd, at(2025, 3, 30, 23, 59, 59));
    EXPECT_EQ(fromReport.interval(now), week);
    // A period opener leaves the project selection and the no-project flag as stored.
    EXPECT_EQ(fromReport.projectIDs, stored.projectIDs);
    EXPECT_TRUE(fromReport.includeNoProject);

    // Both openers apply independently: the project narrows the selection and the week sets the
    // range.
    const ExportOptions both = ExportSheetRules::seeded(stored, project, week, now);
    EXPECT_EQ(both.projectIDs, QSet<QUuid>{project});
    EXPECT_EQ(both.interval(now), week);
}

// isPDF is true only when the format is PDF and client reports are on. working() gives CSV while
// they are off and the options unchanged while they are on, so the format stored in the options is
// never rewritten.
TEST(SheetFormat, IsCsvWhileClientReportsAreOffAndTheStoredFormatStays)
{
    ExportOptions o(at(2025, 3, 1));
    ASSERT_EQ(o.format, ExportFormat::pdf);
    EXPECT_TRUE(ExportSheetRules::isPDF(o, true));
    EXPECT_FALSE(ExportSheetRules::isPDF(o, false));
    EXPECT_EQ(ExportSheetRules::working(o, false).format, ExportFormat::csv);
    EXPECT_EQ(ExportSheetRules::working(o, true), o);
    o.format = ExportFormat::csv;
    EXPECT_FALSE(ExportSheetRules::isPDF(o, true));
}

// One row of the column table: for one grouping and rates setting, the expected state of every
// column.
struct SwitchCase {
    ExportGrouping grouping;
    bool ratesOn;
    // Per column in the order of the cases: shown, enabled.
    const char* shown;
    const char* enabled;
};

// Columns: date, time, task, project, duration, amount, comment. Picked: the defaults (date,
// task, project, duration, amount).
TEST(SheetColumnSwitches, ShowTheReportsColumnsAndLockWhatTheGroupingDecides)
{
    // Reading a row: task grouping with rates shows task, project, duration and amount
    // ("0011110"), but enables only project, amount and comment ("0001011"), so the task and
    // duration switches are shown yet locked. With rates off, amount is hidden and locked (the
    // sixth character is 0 in both strings).
    const SwitchCase cases[] = {
        {ExportGrouping::day, true, "1011110", "0011011"},
        {ExportGrouping::task, true, "0011110", "0001011"},
        {ExportGrouping::project, true, "0001110", "0000011"},
        {ExportGrouping::entry, true, "1011110", "1111011"},
        {ExportGrouping::entry, false, "1011100", "1111001"},
        {ExportGrouping::day, false, "1011100", "0011001"},
    };
    for (const SwitchCase& c : cases) {
        // Names the grouping and rates setting in any failure, because the loop reuses one set of
        // checks for every row.
        SCOPED_TRACE(c.grouping.rawValue().toStdString() + (c.ratesOn ? " rates" : " no rates"));
        ExportOptions o(at(2025, 3, 1));
        o.grouping = c.grouping;
        const QList<ExportColumn>& all = ExportColumn::allCases();
        // The index i picks both the column and the character at i in each string, which is why
        // the strings must follow allCases().
        for (qsizetype i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i].rawValue().toStdString());
            const ExportSheetRules::ColumnSwitch s =
                ExportSheetRules::columnSwitch(o, all[i], c.ratesOn);
            EXPECT_EQ(s.shown, c.shown[i] == '1');
            EXPECT_EQ(s.enabled, c.enabled[i] == '1');
            // The switch's shown state must agree with the columns the export actually uses, so
            // the sheet never shows a column the file leaves out.
            EXPECT_EQ(s.shown, o.effectiveColumns(c.ratesOn).contains(all[i]));
        }
    }
}

// Under entry grouping, comment and date are both enabled in the table above, so picking or
// dropping them is visible in columns and in the switch, here with rates off.
TEST(SheetColumnSwitches, PickOrDropAColumn)
{
    ExportOptions o(at(2025, 3, 1));
    o.grouping = ExportGrouping::entry;
    const ExportOptions on = ExportSheetRules::withColumn(o, ExportColumn::comment, true);
    EXPECT_TRUE(on.columns.contains(ExportColumn::comment));
    EXPECT_TRUE(ExportSheetRules::columnSwitch(on, ExportColumn::comment, false).shown);
    const ExportOptions off = ExportSheetRules::withColumn(on, ExportColumn::date, false);
    EXPECT_FALSE(off.columns.contains(ExportColumn::date));
    EXPECT_FALSE(ExportSheetRules::columnSwitch(off, ExportColumn::date, false).shown);
}

// Uses the fixture's Base for the store, the project and entry helpers, build() and the language
// objects.
class SheetTexts : public Base {};

TEST_F(SheetTexts, TheProjectsButtonCountsTheProjectsFound)
{
    const Project a = project(ru("Альфа"));
    const Project b = project(ru("Бета"));
    // An id with no project in the store, standing for a stored selection that outlived its
    // project.
    const QUuid gone = QUuid::createUuid();
    const auto summary = [&](const QSet<QUuid>& ids) {
        return ExportSheetRules::projectsSummary(ids, store->projects(), russian());
    };
    // An empty set means all projects; one found project gives its name; several give a count.
    EXPECT_EQ(summary({}), ru("Все проекты"));
    EXPECT_EQ(summary({a.id}), ru("Альфа"));
    EXPECT_EQ(summary({a.id, b.id}), ru("Проектов: 2"));
    // Ids not in the store are not counted: {b, gone} finds only "Бета", so the one-project text
    // is used.
    EXPECT_EQ(summary({b.id, gone}), ru("Бета"));
    // A stored selection whose only project no longer exists.
    EXPECT_EQ(summary({gone}), ru("Все проекты"));
    EXPECT_EQ(ExportSheetRules::projectsSummary({a.id, b.id}, store->projects(), english()),
              QStringLiteral("2 projects"));
}

TEST_F(SheetTexts, TheTotalIsInTheReportsTimeStyleAndEmptyWithoutRows)
{
    // A one-day range with no entries yet, so the report has no rows and the total text is empty.
    ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
    EXPECT_EQ(ExportSheetRules::total(build(o)), QString());
    entry(ru("Работа"), std::nullopt, at(2025, 3, 10, 9), at(2025, 3, 10, 10, 30));
    // A 90-minute entry: 1 h 30 min with no-break spaces in the default style, 1.5 hours with a
    // decimal comma in the decimal style.
    EXPECT_EQ(ExportSheetRules::total(build(o)), ru("Итого: 1\u00a0ч 30\u00a0мин"));
    o.timeStyle = ExportTimeStyle::decimal;
    EXPECT_EQ(ExportSheetRules::total(build(o)), ru("Итого: 1,50"));
}

TEST_F(SheetTexts, TheRoundingStepsAreNoneAndUpToFiveFifteenAndThirtyMinutes)
{
    // Each step returned by roundingSteps() is titled in order, so the list's order and length are
    // checked too.
    QStringList titles;
    for (const qint64 m : ExportSheetRules::roundingSteps())
        titles << ExportSheetRules::roundingTitle(m, russian());
    EXPECT_EQ(titles,
              texts({"Без округления", "До 5\u00a0мин", "До 15\u00a0мин", "До 30\u00a0мин"}));
}

// The proposed name keeps the title, but a "/" (or NUL) in it would make the save dialog read
// a folder into the name: those become "-". A colon is a file name's character here and stays.
TEST_F(SheetTexts, TheProposedNameHasNoSlash)
{
    // One entry is enough for a report. The name is the title, a space, the period's date text and
    // the extension; the date text ends in "г.", hence the "..csv".
    entry(ru("Работа"), std::nullopt, at(2025, 3, 10, 9), at(2025, 3, 10, 10));
    const struct {
        QString title;
        QString csv;
    } cases[] = {
        {QString(), ru("Отчёт о работе Понедельник, 10 марта 2025\u202fг..csv")},
        {ru("Счёт 3/2025: итоги"), ru("Счёт 3-2025: итоги Понедельник, 10 марта 2025\u202fг..csv")},
        {ru("../../etc/x"), ru("..-..-etc-x Понедельник, 10 марта 2025\u202fг..csv")},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"),
         ru("a-b Понедельник, 10 марта 2025\u202fг..csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ExportOptions o = days(at(2025, 3, 10), at(2025, 3, 10));
        o.title = c.title;
        const ExportReport r = build(o);
        EXPECT_EQ(ExportSheetRules::proposedName(r, false), c.csv);
        // The PDF name differs only by its extension; no title here contains ".csv", so replace()
        // changes only the end.
        QString pdf = c.csv;
        pdf.replace(QStringLiteral(".csv"), QStringLiteral(".pdf"));
        EXPECT_EQ(ExportSheetRules::proposedName(r, true), pdf);
        // The report's own title is untouched.
        if (!c.title.isEmpty()) EXPECT_EQ(r.title(), c.title);
    }
}

// Worked numbers: 20 points on each side take 40 from each dimension. 635 - 40 = 595 fits the
// width at 1.0, and 882 - 40 fixes the page height used below. 335 wide leaves 295/595. 461 high
// leaves 421, half of 842, so 0.5. An area of 30 leaves less than nothing, and the scale stops at
// 0.
TEST(SheetPreview, ThePageFitsTwentyPointsInsideTheArea)
{
    EXPECT_DOUBLE_EQ(ExportSheetRules::previewScale(QSizeF(635, 882)), 1.0);
    EXPECT_DOUBLE_EQ(ExportSheetRules::previewScale(QSizeF(335, 1000)), 295.0 / 595.0);
    EXPECT_DOUBLE_EQ(ExportSheetRules::previewScale(QSizeF(1000, 461)), 0.5);
    EXPECT_DOUBLE_EQ(ExportSheetRules::previewScale(QSizeF(30, 30)), 0.0);
}

// A name is trimmed before it is compared. A blank name saves nothing (nullopt). A name already in
// the list is removed and re-added at the end with a new id. Names are compared with case.
TEST(SheetTemplates, SavingReplacesTheSameNameAtTheEndAndDeletingRemovesById)
{
    ExportOptions a(at(2025, 3, 1));
    // b differs from a only in grouping, so the saved entry's options show that b replaced a.
    ExportOptions b = a;
    b.grouping = ExportGrouping::project;
    const ExportTemplate first{QUuid::createUuid(), ru("Клиент"), a};
    const ExportTemplate second{QUuid::createUuid(), ru("Месяц"), a};
    const QList<ExportTemplate> list{first, second};

    EXPECT_EQ(ExportSheetRules::savingTemplate(list, QStringLiteral("  \n "), b), std::nullopt);

    const auto saved = ExportSheetRules::savingTemplate(list, ru("  Клиент \n"), b);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 2);
    EXPECT_EQ(saved->at(0), second);
    EXPECT_EQ(saved->at(1).name, ru("Клиент"));
    EXPECT_EQ(saved->at(1).options, b);
    // The replaced template gets a new id, not the old one, so it reads as a new template.
    EXPECT_NE(saved->at(1).id, first.id);

    // Another letter case is another name.
    const auto other = ExportSheetRules::savingTemplate(list, ru("клиент"), b);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->size(), 3);

    EXPECT_EQ(ExportSheetRules::deletingTemplate(list, first.id), QList<ExportTemplate>{second});
    // Deleting an unknown id returns the list unchanged.
    EXPECT_EQ(ExportSheetRules::deletingTemplate(list, QUuid::createUuid()), list);
}

} // namespace
