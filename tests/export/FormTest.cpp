// The export sheet's form: which rows and sections show, the column switches, the projects
// button and popover, the period's dates and the pickers' entries; every edit through the
// sheet.
#include "export/ExportForm.h"
#include "export/core/ExportSheetRules.h"
#include "kit/MiniCalendar.h"
#include "kit/Pill.h"
#include "kit/SwitchControl.h"
#include "kit/TavrineSegments.h"

#include "SheetStore.h"
#include "support/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Gives every entry's text in order, so a picker's contents compare as one list.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class FormTest : public ::testing::Test {
protected:
    // fillWeek fills the store with a week of sample work and returns its projects (site, design,
    // client), which the tests refer to by id.
    FormTest() { week = s.fillWeek(); }

    // Finds the entry by its item data, not its label, so the labels can change without breaking
    // the lookup. An ASSERT in this void helper returns from the helper only, and the calling test
    // goes on. activated is emitted by hand because setCurrentIndex does not emit it.
    void choose(QComboBox* box, const QVariant& data)
    {
        const int i = box->findData(data);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    SheetStore s;
    SheetStore::Week week;
};

TEST_F(FormTest, TheFormatRowAndThePdfHeaderComeWithClientReports)
{
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    // Without client reports, neither the format row nor the PDF header is shown.
    EXPECT_FALSE(form->rowShown(form->formatControl()));
    EXPECT_TRUE(form->pdfSection()->isHidden());

    s.setExtra(Extra::clientReport, true);
    EXPECT_TRUE(form->rowShown(form->formatControl()));
    EXPECT_FALSE(form->pdfSection()->isHidden());
    EXPECT_EQ(form->titleField()->placeholderText(), ru("Отчёт о работе"));
    EXPECT_EQ(form->authorField()->placeholderText(), ru("Не указано"));
    EXPECT_EQ(form->clientField()->placeholderText(), ru("Не указан"));

    // CSV chosen: the format row stays, the header goes.
    form->formatControl()->click(1);
    EXPECT_EQ(sheet->options().format, ExportFormat::csv);
    EXPECT_TRUE(form->rowShown(form->formatControl()));
    EXPECT_TRUE(form->pdfSection()->isHidden());
    form->formatControl()->click(0);
    EXPECT_FALSE(form->pdfSection()->isHidden());

    // The title and the client are options; each keystroke is remembered.
    form->titleField()->setText(ru("Счёт"));
    emit form->titleField()->textEdited(ru("Счёт"));
    form->clientField()->setText(ru("ООО"));
    emit form->clientField()->textEdited(ru("ООО"));
    // s.last() is the stored last options, so every keystroke is saved at once, with no export
    // needed.
    EXPECT_EQ(s.last()->title, ru("Счёт"));
    EXPECT_EQ(s.last()->client, ru("ООО"));
}

TEST_F(FormTest, EachColumnSwitchShowsTheReportsColumnAndLocksWhatTheGroupingDecides)
{
    s.setExtra(Extra::rates, true);
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    // Asks the report as it is built now, so it reflects each click right away.
    const auto written = [&](ExportColumn c) { return sheet->report().columns().contains(c); };
    for (const ExportGrouping& grouping : ExportGrouping::allCases()) {
        SCOPED_TRACE(grouping.rawValue().toStdString());
        choose(form->groupingPicker(), grouping.rawValue());
        int locked = 0;
        for (const ExportColumn& column : ExportColumn::allCases()) {
            SCOPED_TRACE(column.rawValue().toStdString());
            SwitchControl* control = form->columnSwitch(column);
            // The switch shows what the report writes.
            EXPECT_EQ(control->isChecked(), written(column));
            // A disabled switch is one the grouping decides: it is counted and never clicked.
            if (!control->isEnabled()) {
                ++locked;
                continue;
            }
            // One that can be switched adds or drops the column, and back.
            const bool before = written(column);
            // Two clicks bring the column back, so the next column and the next grouping start
            // from the grouping's own state.
            control->click();
            EXPECT_EQ(written(column), !before);
            EXPECT_EQ(control->isChecked(), !before);
            control->click();
            EXPECT_EQ(written(column), before);
        }
        // Every grouping decides some columns; the entries' list the fewest.
        EXPECT_GT(locked, 0);
    }
    // Under the entry grouping the comment starts off and the date on: the first click adds a
    // column, the second drops one.
    choose(form->groupingPicker(), ExportGrouping(ExportGrouping::entry).rawValue());
    // Switching writes the column into the options, and the report follows.
    form->columnSwitch(ExportColumn::comment)->click();
    EXPECT_TRUE(sheet->options().columns.contains(ExportColumn::comment));
    EXPECT_TRUE(sheet->report().columns().contains(ExportColumn::comment));
    form->columnSwitch(ExportColumn::date)->click();
    EXPECT_FALSE(sheet->options().columns.contains(ExportColumn::date));
    EXPECT_FALSE(form->columnSwitch(ExportColumn::date)->isChecked());

    // Rates off: the amount is off and locked whatever the options pick.
    s.setExtra(Extra::rates, false);
    // With rates off, the switch shows the report's rule (off, locked) while the options still
    // list the amount.
    EXPECT_FALSE(form->columnSwitch(ExportColumn::amount)->isChecked());
    EXPECT_FALSE(form->columnSwitch(ExportColumn::amount)->isEnabled());
    EXPECT_TRUE(sheet->options().columns.contains(ExportColumn::amount));
}

TEST_F(FormTest, TheExpensesSwitchShowsWhileAnExpenseOfTheProjectsLiesInThePeriod)
{
    // An expense of the site project dated 20 March, inside the default period.
    Expense fonts;
    fonts.projectID = week.site.id;
    fonts.title = ru("Шрифты");
    fonts.amount = 50;
    fonts.date = SheetStore::at(2025, 3, 20, 12);
    s->editExpenses([&](QList<Expense>& list) { list.append(fonts); });
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    // The switch needs three things at once: the expense, the rates extra and the ratesExpenses
    // setting. With only the first two it stays hidden.
    EXPECT_FALSE(form->rowShown(form->expensesSwitch()));
    s.setExtra(Extra::rates, true);
    EXPECT_FALSE(form->rowShown(form->expensesSwitch()));
    Settings::set(s.defaults, Settings::ratesExpenses, true);
    ASSERT_TRUE(form->rowShown(form->expensesSwitch()));
    // Absent counts as on.
    EXPECT_EQ(sheet->options().includeExpenses, std::nullopt);
    EXPECT_TRUE(form->expensesSwitch()->isChecked());
    form->expensesSwitch()->click();
    EXPECT_EQ(sheet->options().includeExpenses, std::optional<bool>(false));

    // Another project's expenses only, or none in the period: no switch.
    sheet->setOptions(
        ExportSheetRules::seeded(sheet->options(), week.design.id, std::nullopt, s.clock.now()));
    EXPECT_FALSE(form->rowShown(form->expensesSwitch()));
    choose(form->periodPicker(), QStringLiteral("lastMonth"));
    sheet->setOptions(
        ExportSheetRules::seeded(sheet->options(), week.site.id, std::nullopt, s.clock.now()));
    EXPECT_FALSE(form->rowShown(form->expensesSwitch()));
}

TEST_F(FormTest, TheProjectsPopoverTicksProjectsAndTheButtonNamesThem)
{
    // An archived project is still offered: 4 boxes are the week's three projects plus this one.
    Project old = s.project("Старый", "gray");
    s->setArchived(true, old.id);
    auto sheet = s.sheet();
    sheet->show();
    ExportForm* form = sheet->form();
    EXPECT_EQ(form->projectsSummary(), ru("Все проекты"));
    form->projectsButton()->click();
    ASSERT_TRUE(form->projectsOpen());
    ExportProjectsPicker* picker = form->projectsPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->count(), 4);
    // An empty set of projects means all projects, so the all button is off until something is
    // ticked.
    EXPECT_FALSE(picker->allButton()->isEnabled());
    EXPECT_EQ(picker->checkbox(old.id)->text(), ru("Старый"));

    picker->checkbox(week.design.id)->click();
    EXPECT_EQ(sheet->options().projectIDs, QSet<QUuid>{week.design.id});
    EXPECT_EQ(form->projectsSummary(), ru("Дизайн"));
    EXPECT_TRUE(picker->allButton()->isEnabled());
    picker->checkbox(week.site.id)->click();
    EXPECT_EQ(form->projectsSummary(), ru("Проектов: 2"));
    for (const QUuid& id : {week.client.id, old.id})
        picker->checkbox(id)->click();
    // Every project ticked is still a count, not "all".
    EXPECT_EQ(form->projectsSummary(), ru("Проектов: 4"));
    picker->checkbox(week.site.id)->click();
    EXPECT_EQ(form->projectsSummary(), ru("Проектов: 3"));
    // The all button empties the set and unticks every box.
    picker->allButton()->click();
    EXPECT_TRUE(sheet->options().projectIDs.isEmpty());
    EXPECT_FALSE(picker->checkbox(week.design.id)->isChecked());
    EXPECT_FALSE(picker->allButton()->isEnabled());
}

TEST_F(FormTest, ChosenDatesShowOnlyForACustomPeriodAndAreKept)
{
    // Custom dates are stored while the period is not custom, so the pills stay hidden until the
    // custom period is chosen.
    ExportOptions stored(s.clock.now());
    stored.customStart = SheetStore::at(2025, 3, 3, 10);
    stored.customEnd = SheetStore::at(2025, 3, 9, 18);
    s.setLast(stored);
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    EXPECT_EQ(items(form->periodPicker()),
              (QStringList{ru("Сегодня"), ru("Эта неделя"), ru("Этот месяц"), ru("Прошлый месяц"),
                           ru("Выбрать даты")}));
    EXPECT_FALSE(form->rowShown(form->startPill()));
    choose(form->periodPicker(), QStringLiteral("custom"));
    EXPECT_TRUE(form->rowShown(form->startPill()));
    EXPECT_TRUE(form->rowShown(form->endPill()));
    EXPECT_EQ(form->startPill()->date(), stored.customStart);
    EXPECT_EQ(form->endPill()->date(), stored.customEnd);
    // The date is written with a narrow no-break space before the year's abbreviation.
    EXPECT_EQ(form->startPill()->text(), ru("Понедельник, 3 марта 2025\u202fг."));

    // A day picked in the grid keeps the time of day.
    form->startPill()->open();
    ASSERT_TRUE(form->startPill()->calendar());
    // The grid gives a bare day; the option keeps the 10:00 of the stored start, giving 5 March at
    // 10:00.
    emit form->startPill()->calendar()->picked(SheetStore::at(2025, 3, 5));
    EXPECT_EQ(sheet->options().customStart, SheetStore::at(2025, 3, 5, 10));

    // Leaving the custom period hides the pills but keeps both dates in the options.
    choose(form->periodPicker(), QStringLiteral("week"));
    EXPECT_FALSE(form->rowShown(form->startPill()));
    EXPECT_EQ(sheet->options().customStart, SheetStore::at(2025, 3, 5, 10));
    EXPECT_EQ(sheet->options().customEnd, stored.customEnd);
}

// The date pills' "today" is the store's, the same clock the period is counted from.
TEST_F(FormTest, TheDatePillsCalendarMarksTheStoresToday)
{
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    choose(form->periodPicker(), QStringLiteral("custom"));
    form->startPill()->open();
    ASSERT_TRUE(form->startPill()->calendar());
    // Today is 26 March 2025 by the store's clock, not the machine's.
    EXPECT_TRUE(form->startPill()->calendar()->flags(SheetStore::at(2025, 3, 26)).today);
    EXPECT_FALSE(form->startPill()->calendar()->flags(SheetStore::at(2025, 3, 25)).today);
}

TEST_F(FormTest, RoundingAndTimeStyleOfferTheirValuesInTheirOwnWords)
{
    auto sheet = s.sheet();
    ExportForm* form = sheet->form();
    // Number and unit are joined by a no-break space in each rounding label.
    EXPECT_EQ(items(form->roundingPicker()),
              (QStringList{ru("Без округления"), ru("До 5\u00a0мин"), ru("До 15\u00a0мин"),
                           ru("До 30\u00a0мин")}));
    // The data is matched as a qint64, the type the entries hold; 15 becomes 15 minutes in the
    // options.
    choose(form->roundingPicker(), qint64(15));
    EXPECT_EQ(sheet->options().roundMinutes, 15);
    const QList<TavrineSegments::Item>& styles = form->timeStyleControl()->items();
    ASSERT_EQ(styles.size(), 2);
    EXPECT_EQ(styles[0].title, ru("1\u00a0ч 30\u00a0мин"));
    EXPECT_EQ(styles[1].title, ru("1,50"));
    // Segment 1 is the decimal style ("1,50"), segment 0 hours and minutes.
    form->timeStyleControl()->click(1);
    EXPECT_EQ(sheet->options().timeStyle, ExportTimeStyle::decimal);
    EXPECT_EQ(items(form->groupingPicker()), (QStringList{ru("Каждая запись"), ru("По дням"),
                                                          ru("По задачам"), ru("По проектам")}));
    // Entries without a project are included at first; one click turns them off.
    form->noProjectSwitch()->click();
    EXPECT_FALSE(sheet->options().includeNoProject);
}

} // namespace
