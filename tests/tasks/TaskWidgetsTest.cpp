// The task widgets' arithmetic and behaviour: the month grid, the weekday titles, the slider's
// minutes, the checkmark's flash, the emoji grid and the task menus.

#include "TaskWidgetsFixture.h"

#include "kit/MiniCalendar.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "tasks/DuePicker.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"
#include "tasks/TaskProjectMenu.h"

#include <QLayout>

namespace {

// One month's expected grid: the month and year passed in, how many cells the grid holds, and the
// day numbers of its first and last cells.
struct GridCase {
    int year, month;
    int count;
    int firstDay, lastDay; // day of month of the grid's first and last cell
};

// Lets gtest print each parameter as year-month in test names and failure messages rather than as
// raw bytes.
void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.year << '-' << c.month;
}

class MonthGridDays : public ::testing::TestWithParam<GridCase> {};

// Checks both DuePicker::days and MonthGrid::days: the grid starts on a Monday, ends on a Sunday,
// steps one calendar day per cell and holds every day of the month.
TEST_P(MonthGridDays, WholeWeeksFromMondayHoldingTheMonth)
{
    const GridCase c = GetParam();
    // The grid is asked for from the 15th at 12:00, a moment inside the month.
    const Moment mid = *Cal::date(c.year, c.month, 15, 12);
    const QList<Moment> days = DuePicker::days(mid);
    // The count is a whole number of weeks: 28 when the 1st is a Monday in a 28-day February, 42
    // when a Saturday 1st pushes 31 days into six rows.
    ASSERT_EQ(days.size(), c.count);
    EXPECT_EQ(Cal::fields(days.first()).weekday, 1);
    EXPECT_EQ(Cal::fields(days.last()).weekday, 7);
    EXPECT_EQ(Cal::fields(days.first()).day, c.firstDay);
    EXPECT_EQ(Cal::fields(days.last()).day, c.lastDay);
    int inMonth = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        // Every cell sits at the start of its day, including the weeks where clocks change (March
        // 2026).
        EXPECT_EQ(days[i], Cal::startOfDay(days[i]));
        if (i > 0) {
            // Cells are one calendar day apart rather than a fixed number of hours, so a shorter
            // or longer day cannot shift the following cells.
            EXPECT_EQ(Cal::daysBetween(days[i - 1], days[i]), 1);
        }
        if (Cal::fields(days[i]).month == c.month) ++inMonth;
    }
    // Day 0 of the following month is expected to resolve to this month's last day, so its day
    // field is the month's length, for example 28 for February 2027.
    EXPECT_EQ(inMonth, Cal::fields(*Cal::date(c.year, c.month + 1, 0)).day);
    // The form kit's calendar builds the very same grid.
    EXPECT_EQ(days, MonthGrid::days(mid));
}

// March 2025 starts on Saturday: the grid runs from Monday 24 February to Sunday 6 April, 5 + 31 +
// 6 = 42 cells.
INSTANTIATE_TEST_SUITE_P(Months, MonthGridDays,
                         ::testing::Values(GridCase{2027, 2, 28, 1, 28},  // Monday 1st, 28 days
                                           GridCase{2027, 5, 42, 26, 6},  // Saturday 1st, 31 days
                                           GridCase{2025, 3, 42, 24, 6},  // Saturday 1st
                                           GridCase{2025, 9, 35, 1, 5},   // Monday 1st, 30 days
                                           GridCase{2026, 3, 42, 23, 5},  // clocks change
                                           GridCase{2025, 8, 35, 28, 31}) // ends on a Sunday
);

// Labels come from the locale passed in, not from the app language.
TEST(WeekdayLabels, TwoCharactersFromMondayFirstUpperCased)
{
    EXPECT_EQ(
        MonthGrid::weekdayLabels(QStringLiteral("ru_RU")),
        QStringList({u8s("Пн"), u8s("Вт"), u8s("Ср"), u8s("Чт"), u8s("Пт"), u8s("Сб"), u8s("Вс")}));
    EXPECT_EQ(MonthGrid::weekdayLabels(QStringLiteral("en_US")),
              QStringList({QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                           QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                           QStringLiteral("Su")}));
}

// Thai and Tamil are checked the same way.
TEST(WeekdayLabels, NeverCutInsideACharacter)
{
    // Hindi names begin with a consonant carrying a vowel sign: two user-perceived characters
    // are more than two code units, and the cut keeps every mark with its letter.
    for (const char* locale : {"hi_IN", "th_TH", "ta_IN"}) {
        SCOPED_TRACE(locale);
        const QStringList labels = MonthGrid::weekdayLabels(QString::fromLatin1(locale));
        ASSERT_EQ(labels.size(), 7);
        for (const QString& label : labels) {
            // Length is counted in graphemes rather than code units, so a label may be longer than
            // two QChars and still pass.
            EXPECT_LE(tav::Text::graphemeCount(label), 2) << label.toStdString();
            EXPECT_GE(tav::Text::graphemeCount(label), 1);
            // A trailing high surrogate would mean a surrogate pair was split by the cut.
            const QChar last = label.back();
            EXPECT_FALSE(last.isHighSurrogate());
        }
    }
}

// DueTimeSlider::value maps x over width onto 1440 minutes, rounds to the nearest 15 and clamps to
// 0..1425; a zero or negative width gives 0.
TEST(DueTimeSliderValue, FifteenMinuteStepsClampedToTheTrack)
{
    struct Case {
        double x, width;
        int minutes;
    };
    // 123 of 400 is 442.8 minutes, 29.52 steps, rounded to 30 steps = 450; 2.1 gives 7.56 minutes,
    // just past half a step, so 15, while 2.05 gives 7.38, so 0; 400 would be 1440 but is clamped
    // to 23:45.
    for (const Case c :
         {Case{0, 400, 0}, Case{-50, 400, 0}, Case{200, 400, 720}, Case{400, 400, 1425},
          Case{900, 400, 1425}, Case{123, 400, 450}, Case{5, 0, 0}, Case{5, -3, 0},
          Case{2.05, 400, 0}, Case{2.1, 400, 15}, Case{395, 400, 1425}}) {
        SCOPED_TRACE(testing::Message() << c.x << " of " << c.width);
        EXPECT_EQ(DueTimeSlider::value(c.x, c.width), c.minutes);
    }
    // Even clamped positions beyond both ends land on a 15-minute multiple.
    for (int x = -10; x <= 410; ++x)
        EXPECT_EQ(DueTimeSlider::value(x, 400) % 15, 0);
}

TEST(DueTimeSliderTrack, ThumbAndLabelPlaces)
{
    // With no time the thumb sits mid-track and the label reads noon.
    EXPECT_DOUBLE_EQ(DueTimeSlider::thumbCentre(std::nullopt, 300), 150);
    EXPECT_EQ(DueTimeSlider::label(std::nullopt), QStringLiteral("12:00"));
    // Minute 0 puts the thumb's centre 10 in from the left edge.
    EXPECT_DOUBLE_EQ(DueTimeSlider::thumbCentre(0, 300), 10);
    EXPECT_DOUBLE_EQ(DueTimeSlider::labelLeft(0, 300), 0);
    // The label, 48 wide, is kept inside the track: at 23:45 it ends flush with the right edge.
    EXPECT_DOUBLE_EQ(DueTimeSlider::labelLeft(1425, 300), 300 - 48);
    // A track narrower than its insets still reports a usable width of 1.
    EXPECT_DOUBLE_EQ(DueTimeSlider::usableWidth(10), 1);
    // The label shows the exact minutes, 9 × 60 + 5 = 545, without snapping to 15.
    EXPECT_EQ(DueTimeSlider::label(545), QStringLiteral("09:05"));
}

TEST(DueTimeSliderTrack, HourLabelsEvenlySpacedFromEdgeToEdge)
{
    EXPECT_EQ(DueTimeSlider::hourLabels(),
              (QStringList{QStringLiteral("00"), QStringLiteral("06"), QStringLiteral("12"),
                           QStringLiteral("18"), QStringLiteral("24")}));
    for (double width : {390.0, 356.0, 101.5}) {
        SCOPED_TRACE(width);
        // Five equal labels 13.5 wide: each step between lefts is label width plus gap, (width − 5
        // × 13.5) / 4 + 13.5 = (width − 13.5) / 4.
        const QList<double> widths(5, 13.5);
        const QList<double> lefts = DueTimeSlider::hourLabelLefts(width, widths);
        ASSERT_EQ(lefts.size(), 5);
        EXPECT_DOUBLE_EQ(lefts.first(), 0);
        EXPECT_DOUBLE_EQ(lefts.last() + widths.last(), width);
        for (int i = 1; i < 5; ++i)
            EXPECT_NEAR(lefts[i] - lefts[i - 1], (width - 13.5) / 4, 1e-9) << i;
    }
    // Labels of unequal widths keep equal gaps; a row too short for them leaves none.
    const QList<double> mixed = DueTimeSlider::hourLabelLefts(100, {10, 20, 10, 20, 10});
    // 100 − 70 = 30 spare, 7.5 per gap: 0, 10 + 7.5, 17.5 + 20 + 7.5 = 45, and so on up to 90.
    EXPECT_EQ(mixed, (QList<double>{0, 17.5, 45, 62.5, 90}));
    // 50 of labels in 30: the gap is 0, not negative, so the labels run past the row's end.
    EXPECT_EQ(DueTimeSlider::hourLabelLefts(30, {10, 10, 10, 10, 10}),
              (QList<double>{0, 10, 20, 30, 40}));
}

TEST_F(TaskWidgetsTest, SliderReportsNewValuesAndTapsOnWholeHours)
{
    DueTimeSlider slider(std::nullopt);
    slider.resize(420, 80);
    slider.show();
    settle();
    QList<std::optional<int>> reported;
    QObject::connect(&slider, &DueTimeSlider::changed, &slider,
                     [&](std::optional<int> v) { reported.append(v); });
    // Measured from the live track, since the track's width depends on what sits beside it.
    const double usable = DueTimeSlider::usableWidth(slider.track()->width());
    // With no time set, the first touch at 12:00 still sets it.
    slider.dragTo(10 + usable / 2);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), 720);
    EXPECT_EQ(taps.size(), 1);
    // Setting the value from code reports nothing; only the drags and the clear click add to
    // reported.
    slider.setMinutes(720);
    settle(); // the clear button now takes its place beside the track
    const double narrower = DueTimeSlider::usableWidth(slider.track()->width());
    slider.dragTo(10 + narrower / 2); // the same value: nothing
    EXPECT_EQ(reported.size(), 1);
    // 735 of 1440 across the narrower track is 12:15.
    slider.dragTo(10 + narrower * (735.0 / 1440.0)); // 12:15, no whole hour: no tap
    EXPECT_EQ(reported.last(), 735);
    EXPECT_EQ(taps.size(), 1);
    EXPECT_TRUE(slider.clearButton()->isVisible());
    // The click reports no time but does not hide the button itself; it goes once the value is set
    // back to none.
    click(slider.clearButton());
    EXPECT_EQ(reported.last(), std::nullopt);
    slider.setMinutes(std::nullopt);
    EXPECT_FALSE(slider.clearButton()->isVisible());
}

// The picker only reports choices: its own day and time change through setValues, so each report
// pairs the new choice with the host's stored other half.
TEST_F(TaskWidgetsTest, PickerReportsEveryChoiceAndKeepsTheOtherHalf)
{
    // The fixture's clock reads Wednesday 12 March 2025, 10:00.
    const Moment now = clock.now();
    DuePicker picker(
        std::nullopt, std::nullopt, [&] { return clock.now(); }, AppLanguage::shared());
    picker.show();
    QList<std::pair<std::optional<Moment>, std::optional<int>>> changes;
    int done = 0;
    QObject::connect(&picker, &DuePicker::changed, &picker,
                     [&](std::optional<Moment> d, std::optional<int> m) {
                         changes.append({d, m});
                     });
    QObject::connect(&picker, &DuePicker::done, &picker, [&] { ++done; });
    EXPECT_FALSE(picker.showsNoDue());
    // 09:00 at 10:00 is tomorrow; 11:00 is today.
    picker.pickTime(540);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(Cal::sameDay(*changes.last().first, *Cal::addDays(now, 1)));
    EXPECT_EQ(changes.last().second, 540);
    picker.pickTime(660);
    EXPECT_TRUE(Cal::sameDay(*changes.last().first, now));
    // The host stores 5 April 14:30; a grey day of the next month keeps the time.
    const Moment april5 = *Cal::date(2025, 4, 5);
    // Stored values do not move the shown month, which stays at March.
    picker.setValues(april5, 870);
    EXPECT_TRUE(picker.showsNoDue());
    EXPECT_EQ(picker.month(), Cal::month(now).start); // its own state
    const QList<Moment> grid = DuePicker::days(picker.month());
    // The last cell of March 2025's grid is 6 April.
    picker.pickDay(grid.last()); // 6 April
    EXPECT_EQ(changes.last().second, 870);
    EXPECT_EQ(picker.month(), *Cal::date(2025, 4, 1));
    // The reported day is still the host's 5 April, not the 6 April just picked, because no
    // setValues followed that pick.
    picker.clearTime();
    EXPECT_EQ(changes.last().first, april5);
    EXPECT_EQ(changes.last().second, std::nullopt);
    picker.stepMonth(-1);
    EXPECT_EQ(picker.month(), *Cal::date(2025, 3, 1));
    // The month title is in the shared language, here Russian.
    EXPECT_TRUE(picker.monthTitle().startsWith(u8s("Март 2025")))
        << picker.monthTitle().toStdString();
    // Only the no-due choice emits done; days and times do not.
    EXPECT_EQ(done, 0);
    picker.pickNoDue();
    EXPECT_EQ(changes.last().first, std::nullopt);
    EXPECT_EQ(changes.last().second, std::nullopt);
    EXPECT_EQ(done, 1);
}

// The picker lies in frames 390 wide (the notch's rows, the journal's popovers): in every
// language, with and without a day and a time, nothing of it may stick out on the right.
TEST_F(TaskWidgetsTest, PickerFitsItsFrameInEveryLanguage)
{
    // Loads the real translation tables so every language's text is measured; the folder and the
    // previous code are restored at the end.
    AppLanguage::setTableFolder(QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations"));
    const QString before = AppLanguage::shared().code();
    const Moment now = clock.now();
    struct Values {
        std::optional<Moment> date;
        std::optional<int> minutes;
    } values[] = {{std::nullopt, std::nullopt}, {now, std::nullopt}, {now, 870}};
    for (const QString& code : AppLanguage::codes()) {
        AppLanguage::shared().setCode(code);
        for (const Values& v : values) {
            SCOPED_TRACE(code.toStdString() + (v.date ? " with a day" : " without a day") +
                         (v.minutes ? " and a time" : ""));
            DuePicker picker(
                v.date, v.minutes, [&] { return clock.now(); }, AppLanguage::shared());
            picker.setFixedWidth(390);
            picker.show();
            // Activates the layout so children have their geometry before they are measured.
            picker.layout()->activate();
            EXPECT_LE(picker.minimumSizeHint().width(), 390);
            for (QWidget* child : picker.findChildren<QWidget*>()) {
                // Hidden children take no room and are skipped.
                if (!child->isVisibleTo(&picker)) continue;
                const QRect r(child->mapTo(&picker, QPoint(0, 0)), child->size());
                EXPECT_LE(r.right(), picker.rect().right())
                    << child->metaObject()->className() << " " << r.x() << "+" << r.width();
            }
        }
    }
    AppLanguage::shared().setCode(before);
    AppLanguage::setTableFolder(QString());
}

TEST_F(TaskWidgetsTest, CheckmarkFlashesOnlyWhenItTurnsDoneWhileShown)
{
    // Arguments here: priority, done, size and two colours. Shown already done: no ring is visible
    // and no tap is made.
    TaskCheckmark shownDone(0, true, 14, Qt::white, Qt::gray);
    shownDone.show();
    settle();
    EXPECT_TRUE(shownDone.flash());
    EXPECT_EQ(shownDone.ringOpacity(), 0);
    EXPECT_TRUE(taps.isEmpty());

    // Priority 2: its accessible name is the medium priority title and its tint is orange.
    TaskCheckmark mark(2, false, 14, Qt::white, Qt::gray);
    mark.show();
    settle();
    EXPECT_EQ(mark.accessibleName(), u8s("Средний"));
    EXPECT_EQ(mark.tint(), Theme::system(SystemColor::Orange));
    // Turning done while shown taps once and flashes.
    mark.setDone(true);
    EXPECT_EQ(taps.size(), 1);
    EXPECT_TRUE(mark.flash());
    // The ring grows to 1.9 times its size while fading to nothing.
    EXPECT_DOUBLE_EQ(mark.ringScale(), 1.9); // animations are off: at its end at once
    EXPECT_DOUBLE_EQ(mark.ringOpacity(), 0);
    mark.setDone(false);
    EXPECT_EQ(taps.size(), 1);
    EXPECT_FALSE(mark.flash());

    // With reduced motion the tap still comes but there is no flash.
    Motion::setReduceMotion(true);
    mark.setDone(true);
    Motion::setReduceMotion(false);
    EXPECT_EQ(taps.size(), 2);
    EXPECT_FALSE(mark.flash());
    // Priority 0 falls back to the colour passed in; 1, 2 and 3 map to yellow, orange and red.
    EXPECT_EQ(TaskCheckmark::tint(0, Qt::blue), QColor(Qt::blue));
    EXPECT_EQ(TaskCheckmark::tint(3, Qt::blue), Theme::system(SystemColor::Red));
    EXPECT_EQ(TaskCheckmark::tint(1, Qt::blue), Theme::system(SystemColor::Yellow));
}

TEST_F(TaskWidgetsTest, EmojiGridToggleAndNone)
{
    // Cell 2 is the warning sign with its variation selector.
    EXPECT_EQ(taskEmojis().size(), 24);
    EXPECT_EQ(taskEmojis().at(2), QString::fromUcs4(U"\u26A0\uFE0F"));
    EmojiGrid grid(std::nullopt);
    // The outer optional tells a missing emission from an emitted "none".
    std::optional<std::optional<QString>> picked;
    QObject::connect(&grid, &EmojiGrid::picked, &grid,
                     [&](const std::optional<QString>& e) { picked = e; });
    EXPECT_EQ(grid.selectedCell(), -1);
    EXPECT_FALSE(grid.noneEnabled());
    // With nothing selected the none button is disabled, so the click emits nothing.
    grid.clickNone();
    EXPECT_FALSE(picked.has_value());
    // A cell click only reports; the grid's selection changes when the host calls setSelection.
    grid.clickCell(5); // 🔥
    EXPECT_EQ(*picked, taskEmojis().at(5));
    grid.setSelection(taskEmojis().at(5));
    EXPECT_EQ(grid.selectedCell(), 5);
    EXPECT_TRUE(grid.noneEnabled());
    // Clicking the selected cell again reports none.
    grid.clickCell(5);
    EXPECT_EQ(*picked, std::nullopt);
    // The bare warning sign is not the grid's cell.
    grid.setSelection(QString(QChar(0x26A0)));
    EXPECT_EQ(grid.selectedCell(), -1);
    // An emoji is joined to the title with a space; without one the title stands alone.
    EXPECT_EQ(EmojiText::text(u8s("🔥"), u8s("Отчёт")), u8s("🔥 Отчёт"));
    EXPECT_EQ(EmojiText::text(std::nullopt, u8s("Отчёт")), u8s("Отчёт"));
}

TEST_F(TaskWidgetsTest, ProjectAndPriorityMenus)
{
    const Project active = store->addProject(u8s("Сайт"), ProjectColor(QStringLiteral("blue")));
    Project archived = store->addProject(u8s("Старый"), ProjectColor(QStringLiteral("red")));
    archived.emoji = u8s("📦");
    store->updateProject(archived);
    store->setArchived(true, archived.id);
    // The task is reloaded after setProject so mine carries the new project for the menu.
    TodoTask mine = addTask("Моя");
    store->setProject(archived.id, mine.id);
    mine = *task(u8s("Моя"));
    const TodoTask other = addTask("Другая");

    auto titles = [](const TaskMenuItem& m) {
        QStringList out;
        for (const TaskMenuItem& i : m.children)
            out << i.title + (i.checked ? QStringLiteral(" *") : QString());
        return out;
    };
    // An archived project is listed only for a task already in it, with its emoji before its name
    // and marked as chosen.
    EXPECT_EQ(titles(TaskProjectMenu::menu(mine, *store)),
              QStringList({u8s("Без проекта"), u8s("Сайт"), u8s("📦 Старый *")}));
    EXPECT_EQ(titles(TaskProjectMenu::menu(other, *store)),
              QStringList({u8s("Без проекта *"), u8s("Сайт")}));
    // Each item's action writes to the store; children[1] is the first project after the
    // no-project entry.
    TaskProjectMenu::menu(other, *store).children[1].action();
    EXPECT_EQ(task(u8s("Другая"))->projectID, active.id);

    // Priority items run from high to none, the current one marked.
    const TaskMenuItem priority = PriorityPicker::menu(other, *store);
    EXPECT_EQ(titles(priority), QStringList({u8s("Высокий"), u8s("Средний"), u8s("Низкий"),
                                             u8s("Без приоритета *")}));
    priority.children[0].action();
    EXPECT_EQ(task(u8s("Другая"))->priority, 3);
    // Now at priority 3 the task comes ahead of the other open task, which has none.
    EXPECT_EQ(store->openTasks().first().title, u8s("Другая"));
}

} // namespace
