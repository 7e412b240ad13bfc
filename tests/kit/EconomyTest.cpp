// The economy strip and the expenses sheet on a store with fake time.
#include "KitStore.h"
#include "kit/ExpensesSheet.h"
#include "kit/FormCard.h"
#include "kit/MiniCalendar.h"
#include "kit/ProjectEconomyStrip.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "platform/Defaults.h"
#include "platform/Language.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Builds a Moment from calendar parts and dereferences the optional that Cal::date returns, so
// every date passed here must be one Cal::date accepts. Hour and minute default to midnight.
Moment at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return *Cal::date(y, mo, d, h, mi);
}

// An amount as the views write it: the program's language, the currency of its settings.
QString money(double amount)
{
    // Expected amounts go through the same Fmt::money call, with the shared language and the
    // currency from Defaults::standard(). They therefore follow the language set in SetUp rather
    // than a written-out format.
    return Fmt::money(AppLanguage::shared(), Fmt::currency(Defaults::standard()), amount);
}

// Each test gets a fresh KitStore, and the time zone and program language are fixed before it.
// Dates and figures then format the same way on every machine.
class Economy : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cal::setTimeZoneForTesting(QStringLiteral("Europe/Berlin"));
        // The Russian labels and titles expected throughout the tests depend on this language
        // code.
        AppLanguage::shared().setCode(QStringLiteral("ru"));
    }
    void TearDown() override { Cal::setTimeZoneForTesting(QString()); }

    // The tests pass `*s` wherever a Store is wanted, reach the store's methods through `s->`, and
    // take the fake time from `s.clock`.
    KitStore s;
};

// A window that holds one view under a fixed 10 pt header, so the view's room can be read
// from the window's height. The window owns the view.
struct Host {
    QWidget window;
    // The layout is parented to the window, so the window owns it and every widget added to it.
    QVBoxLayout* box = new QVBoxLayout(&window);
    template <typename View> View* hold(View* view)
    {
        // With no margins and no spacing, the window's height is exactly the 10 pt header plus the
        // view. That is what lets room() subtract a plain 10.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        auto* header = new QWidget;
        header->setFixedHeight(10);
        box->addWidget(header);
        box->addWidget(view);
        // Showing the window and processing events lets the layout settle before any size or
        // visibility is read.
        window.show();
        QApplication::processEvents();
        return view;
    }
    // Reads the view's share of the window's size hint: a view hinting 40 gives a window hint of
    // 50 and a room of 40. A hidden view adds nothing, so its room is 0.
    int room() const { return window.sizeHint().height() - 10; }
};

// The sheet, shown, with its fields at hand.
struct Sheet {
    ExpensesSheet sheet;
    // The sheet receives the clock by address, so the date it gives a new expense comes from the
    // test's fake time.
    Sheet(Store& store, const QUuid& project, const Clock& clock)
        : sheet(store, project, &clock)
    {
        // The sheet is shown at once, so the isVisible checks on its list card and on itself read
        // real visibility.
        sheet.show();
        QApplication::processEvents();
    }
    // Only sets the text, with no events processed. The tests read canAdd and the add button right
    // after, so the sheet must react to setText alone.
    void type(const QString& title, const QString& amount)
    {
        sheet.titleField()->setText(title);
        sheet.amountField()->setText(amount);
    }
    // Focus comes first so the Return key goes through the field the way typed input would.
    void pressReturnIn(QLineEdit* field)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Titles are read in the sheet's own row order, which the order tests compare against
    // directly.
    QStringList rowTitles() const
    {
        QStringList out;
        for (ExpenseRow* r : sheet.rows())
            out << r->titleLine()->text();
        return out;
    }
};

// Labels are UTF-8 bytes in Item. Turning them into QStrings lets the result of the static items()
// be compared with the widget's labels().
QStringList keys(const QList<ProjectEconomyStrip::Item>& items)
{
    QStringList out;
    for (const auto& i : items)
        out << QString::fromUtf8(i.label);
    return out;
}

} // namespace

// Worked time alone shows nothing. The figures appear only with a rate, a fixed price or an
// expense, and expenses count only while switched on.
TEST_F(Economy, StripFiguresForTheProjectsData)
{
    struct Case {
        const char* what;
        std::optional<double> rate;
        std::optional<double> fixedPrice;
        double seconds;
        double expense; // one expense of this amount when above 0
        bool expensesOn;
        QStringList labels;
        QStringList values;
    };
    // At 120 an hour, 30 s earns 1 and 60 s earns 2. The fixed-price case shows "За проект" in
    // place of "Сумма", even though it also has a rate of 50.
    const Case cases[] = {
        {"neither rate nor price, no expenses", {}, {}, 1800, 0, true, {}, {}},
        {"no rate, one expense of 10",
         {},
         {},
         1800,
         10,
         true,
         QStringList{QStringLiteral("Время"), QStringLiteral("Расходы")},
         QStringList{Fmt::short_(AppLanguage::shared(), 1800), money(10)}},
        {"no rate, expenses switched off", {}, {}, 1800, 10, false, {}, {}},
        // 120 an hour for 30 s earns 1; under a minute there is no hourly figure.
        {"rate, 30 s",
         120.0,
         {},
         30,
         0,
         true,
         QStringList{QStringLiteral("Время"), QStringLiteral("Сумма")},
         QStringList{Fmt::short_(AppLanguage::shared(), 30), money(1)}},
        {"rate, 60 s",
         120.0,
         {},
         60,
         0,
         true,
         QStringList{QStringLiteral("Время"), QStringLiteral("Сумма"),
                     QStringLiteral("Выходит в час")},
         QStringList{Fmt::short_(AppLanguage::shared(), 60), money(2), money(120)}},
        // A fixed price of 100 over two hours with 10 of expenses: (100 - 10) / 2 an hour.
        {"fixed price", 50.0, 100.0, 7200, 10, true,
         QStringList{QStringLiteral("Время"), QStringLiteral("За проект"),
                     QStringLiteral("Расходы"), QStringLiteral("Выходит в час")},
         QStringList{Fmt::short_(AppLanguage::shared(), 7200), money(100), money(10), money(45)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each case keeps one case's work and expenses out of the next.
        KitStore k;
        k.expensesOn(c.expensesOn);
        const Project p = k.project("Клиент", c.rate, c.fixedPrice);
        k.work(p.id, c.seconds);
        // The expense is dated with the store's own fake now, the same moment the economy is read
        // at below.
        if (c.expense > 0) k.expense(p.id, "Такси", c.expense, k.clock.now());
        Host host;
        // The host owns the strip through its window and frees it when the host leaves scope at
        // the end of each pass.
        ProjectEconomyStrip& strip = *host.hold(new ProjectEconomyStrip(*k, p.id));
        EXPECT_EQ(strip.labels(), c.labels);
        EXPECT_EQ(strip.values(), c.values);
        // The static items() computed from the store's economy must name the same figures as the
        // widget. This keeps the two paths in step.
        EXPECT_EQ(keys(ProjectEconomyStrip::items(k->economy(p.id, k.clock.now()), k->language(),
                                                  k->defaults())),
                  c.labels);
        // Nothing to show takes no room at all.
        EXPECT_EQ(strip.isHidden(), c.labels.isEmpty());
        // An empty strip must add no height to the window, not merely draw nothing.
        EXPECT_EQ(host.room() == 0, c.labels.isEmpty());
    }
}

TEST_F(Economy, StripRowLayout)
{
    // A rate, an hour of work and one expense give four figures: time, amount, expenses and the
    // hourly figure.
    s.expensesOn(true);
    const Project p = s.project("Клиент", 60.0);
    s.work(p.id, 3600);
    s.expense(p.id, "", 5, s.clock.now());
    Host host;
    ProjectEconomyStrip& strip = *host.hold(new ProjectEconomyStrip(*s, p.id));
    ASSERT_EQ(strip.labels().size(), 4);
    auto columns = strip.findChildren<TextLine*>();
    // Insets 20 left and right, 12 above and 2 below; the figures 22 apart.
    EXPECT_EQ(strip.layout()->contentsMargins(), QMargins(20, 12, 20, 2));
    // The TextLines are grouped by their parent widgets, so each figure's box is counted once.
    // Only boxes visible inside the strip count.
    QList<QWidget*> boxes;
    for (TextLine* t : columns)
        if (!boxes.contains(t->parentWidget()) && t->isVisibleTo(&strip))
            boxes << t->parentWidget();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0]->x(), 20);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(boxes[i]->x(), boxes[i - 1]->geometry().right() + 1 + 22);
}

TEST_F(Economy, StripFollowsTheStore)
{
    s.expensesOn(true);
    const Project p = s.project("Клиент");
    s.work(p.id, 600);
    Host host;
    ProjectEconomyStrip& strip = *host.hold(new ProjectEconomyStrip(*s, p.id));
    // 600 s of work with no rate and no expense leaves the strip hidden.
    EXPECT_TRUE(strip.isHidden());
    EXPECT_EQ(host.room(), 0);

    // The strip is not rebuilt here. It must follow the store's changes by itself.
    const Expense x = s.expense(p.id, "Подписка", 7.5, s.clock.now());
    EXPECT_FALSE(strip.isHidden());
    EXPECT_GT(host.room(), 0);
    EXPECT_EQ(strip.values(), (QStringList{Fmt::short_(AppLanguage::shared(), 600), money(7.5)}));

    // A rate set elsewhere shows the income and the hourly figure at once.
    Project rated = *s->project(p.id);
    // 36 an hour for 600 s earns 6. The hourly figure is (6 − 7.5) / (1/6 h) = −9, so it can go
    // below zero.
    rated.rate = 36.0;
    s->updateProject(rated);
    EXPECT_EQ(strip.values(), (QStringList{Fmt::short_(AppLanguage::shared(), 600), money(6),
                                           money(7.5), money((6 - 7.5) / (600.0 / 3600))}));
    // The strip hides again only once both the rate and the expense are gone.
    rated.rate.reset();
    s->updateProject(rated);
    s->deleteExpense(x.id);
    EXPECT_TRUE(strip.isHidden());
    EXPECT_EQ(host.room(), 0);
}

TEST_F(Economy, SheetTitleAndAProjectWithoutExpenses)
{
    const Project p = s.project("Клиент", {}, {}, QStringLiteral("🚀"));
    Sheet f(*s, p.id, s.clock);
    // The title joins the prefix, the project's emoji and its name.
    EXPECT_EQ(f.sheet.sheet()->titleLine()->text(), QStringLiteral("Расходы: 🚀 Клиент"));
    EXPECT_EQ(f.sheet.sheet()->width(), ExpensesSheet::sheetWidth);
    // With no expenses, the list card is hidden and the total line is blank.
    EXPECT_FALSE(f.sheet.listCard()->isVisible());
    EXPECT_TRUE(f.sheet.rows().isEmpty());
    EXPECT_TRUE(f.sheet.totalLine()->text().isEmpty());
    EXPECT_EQ(f.sheet.titleField()->placeholderText(),
              QStringLiteral("Такси, подписка, подрядчик"));
    EXPECT_EQ(f.sheet.amountField()->placeholderText(), QStringLiteral("Сумма"));
    EXPECT_EQ(f.sheet.amountField()->width(), 70);
    EXPECT_EQ(f.sheet.date(), s.clock.now()); // a new sheet dates the next expense now
    // The add button is disabled while both fields are empty.
    EXPECT_FALSE(f.sheet.addButton()->isEnabled());
}

TEST_F(Economy, AddingThroughTheSheet)
{
    s.expensesOn(true);
    const Project p = s.project("Клиент");
    Host host;
    ProjectEconomyStrip& strip = *host.hold(new ProjectEconomyStrip(*s, p.id));
    Sheet f(*s, p.id, s.clock);
    // The date is taken before typing and must be the date the added expense carries.
    const Moment date = f.sheet.date();

    // Return in the amount field: the description is trimmed, 12,50 reads as 12.5.
    f.type(QStringLiteral("  Такси \n"), QStringLiteral("12,50"));
    EXPECT_TRUE(f.sheet.addButton()->isEnabled());
    f.pressReturnIn(f.sheet.amountField());
    ASSERT_EQ(s->expenses().size(), 1);
    const Expense added = s->expenses().last();
    EXPECT_EQ(added.projectID, p.id);
    EXPECT_EQ(added.title, QStringLiteral("Такси"));
    EXPECT_EQ(added.amount, 12.5);
    EXPECT_EQ(added.date, date);
    EXPECT_FALSE(s->undoOffer().has_value()); // adding offers no undo
    // Both fields empty, the same date for the next one.
    EXPECT_TRUE(f.sheet.titleField()->text().isEmpty());
    EXPECT_TRUE(f.sheet.amountField()->text().isEmpty());
    EXPECT_FALSE(f.sheet.addButton()->isEnabled());
    // The fields clear after adding but the date stays, so the next expense gets the same date.
    EXPECT_EQ(f.sheet.date(), date);
    // The list, the total and the strip show it at once.
    EXPECT_EQ(f.rowTitles(), QStringList{QStringLiteral("Такси")});
    EXPECT_TRUE(f.sheet.listCard()->isVisible());
    EXPECT_EQ(f.sheet.totalLine()->text(), QStringLiteral("Итого: ") + money(12.5));
    EXPECT_EQ(strip.labels(), (QStringList{QStringLiteral("Время"), QStringLiteral("Расходы")}));

    // Return in the description field, and the button, add too; the description may be empty.
    f.type(QStringLiteral("Подписка"), QStringLiteral("1e1"));
    f.pressReturnIn(f.sheet.titleField());
    // The spaces around 2.5 are trimmed. An empty title is still accepted.
    f.type(QString(), QStringLiteral(" 2.5 "));
    f.sheet.addButton()->click();
    ASSERT_EQ(s->expenses().size(), 3);
    EXPECT_EQ(s->expenses()[1].amount, 10.0);
    EXPECT_EQ(s->expenses()[2].title, QString());
    EXPECT_EQ(s->expenses()[2].amount, 2.5);
    // 12.5 + 10 + 2.5 = 25. With no rate, the strip's last figure is this expense total.
    EXPECT_EQ(f.sheet.totalLine()->text(), QStringLiteral("Итого: ") + money(25));
    EXPECT_EQ(strip.values().last(), money(25));

    // The untitled one reads "Без описания" in the secondary colour; titles in the primary.
    const QList<ExpenseRow*> rows = f.sheet.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2]->titleLine()->text(), QStringLiteral("Без описания"));
    EXPECT_EQ(rows[2]->titleLine()->tint().role, Role::Secondary);
    EXPECT_EQ(rows[0]->titleLine()->tint().role, Role::Primary);
    EXPECT_EQ(rows[0]->amountLine()->text(), money(12.5));
    // Row dates use the "dMMM" pattern in the program's language.
    EXPECT_EQ(
        rows[0]->dateLine()->text(),
        Fmt::formatter(AppLanguage::shared(), QString(), QStringLiteral("dMMM")).format(date));
    EXPECT_EQ(rows[0]->height(), ExpenseRow::rowHeight);
}

// The accepted forms are a positive decimal with a point or a comma, spaces around it and an
// optional exponent. Zero, negatives, empty text, letters, grouped thousands, two commas, infinity
// or nan words, overflow and hex are all refused.
TEST_F(Economy, AmountsThatCannotBeAddedAreRefused)
{
    const Project p = s.project("Клиент");
    Sheet f(*s, p.id, s.clock);
    struct Case {
        const char* amount;
        bool valid;
    } cases[] = {
        {"12,50", true},   {"  12.5  ", true}, {"1e1", true},       {"0", false},
        {"-3", false},     {"", false},        {"abc", false},      {"1 200", false},
        {"12,5,0", false}, {"inf", false},     {"infinity", false}, {"nan", false},
        {"1e999", false},  {"0x10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        f.type(QStringLiteral("Такси"), QString::fromUtf8(c.amount));
        EXPECT_EQ(f.sheet.canAdd(), c.valid);
        EXPECT_EQ(f.sheet.addButton()->isEnabled(), c.valid);
        // Valid amounts are never added, so the store stays empty for the cases that follow.
        if (c.valid) continue;
        // Every route is tried: Return in each field, the button and a direct add(). None may add
        // anything.
        f.pressReturnIn(f.sheet.amountField());
        f.pressReturnIn(f.sheet.titleField());
        f.sheet.addButton()->click();
        f.sheet.add();
        EXPECT_TRUE(s->expenses().isEmpty());
        // The fields keep what was typed.
        EXPECT_EQ(f.sheet.titleField()->text(), QStringLiteral("Такси"));
        EXPECT_EQ(f.sheet.amountField()->text(), QString::fromUtf8(c.amount));
        EXPECT_TRUE(f.sheet.isVisible()); // Return never closes the sheet
    }
}

TEST_F(Economy, ListOrderAndHeight)
{
    // Newest dates come first. Expenses of the same date keep their order of adding, and the other
    // project's expense is left out.
    const Project p = s.project("Клиент");
    const Project other = s.project("Другой");
    s.expense(p.id, "Второе", 1, at(2026, 3, 10, 9));
    s.expense(p.id, "Старое", 1, at(2026, 3, 1, 9));
    s.expense(other.id, "Чужое", 1, at(2026, 3, 11, 9));
    s.expense(p.id, "Новое", 1, at(2026, 3, 11, 9));
    s.expense(p.id, "Третье", 1, at(2026, 3, 10, 9)); // same date as "Второе", added later
    Sheet f(*s, p.id, s.clock);
    EXPECT_EQ(f.rowTitles(), (QStringList{QStringLiteral("Новое"), QStringLiteral("Второе"),
                                          QStringLiteral("Третье"), QStringLiteral("Старое")}));
    // Four rows of 38 with three lines between them; the card is no taller than that.
    EXPECT_EQ(f.sheet.list()->height(), 4 * 38 + 3);
    // Six more make ten rows, and the list's height stops at listMaxHeight.
    for (int i = 0; i < 6; ++i)
        s.expense(p.id, "Ещё", 1, at(2026, 2, 1));
    EXPECT_EQ(f.sheet.rows().size(), 10);
    EXPECT_EQ(f.sheet.list()->height(), ExpensesSheet::listMaxHeight);
}

TEST_F(Economy, DeletingFromTheListAndUndoing)
{
    s.expensesOn(true);
    const Project p = s.project("Клиент");
    s.expense(p.id, "Новое", 3, at(2026, 3, 11));
    const Expense middle = s.expense(p.id, "Среднее", 4, at(2026, 3, 5));
    s.expense(p.id, "Старое", 5, at(2026, 3, 1));
    Host host;
    ProjectEconomyStrip& strip = *host.hold(new ProjectEconomyStrip(*s, p.id));
    Sheet f(*s, p.id, s.clock);
    ASSERT_EQ(f.sheet.rows().size(), 3);
    EXPECT_EQ(f.sheet.rows()[1]->deleteButton()->toolTip(), QStringLiteral("Удалить"));
    // The delete button is a fixed 22 by 22.
    EXPECT_EQ(f.sheet.rows()[1]->deleteButton()->size(), QSize(22, 22));

    // The click lands at (2, 2), inside the 22 by 22 button.
    QTest::mouseClick(f.sheet.rows()[1]->deleteButton(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(f.rowTitles(), (QStringList{QStringLiteral("Новое"), QStringLiteral("Старое")}));
    ASSERT_TRUE(s->undoOffer().has_value());
    EXPECT_EQ(s->undoOffer()->message, QStringLiteral("Расход удалён"));
    // The deleted expense goes into the archive as its first expense, the one the undo offer
    // restores.
    EXPECT_EQ(s->archive().expenses.first().item.id, middle.id);
    // 3 + 5 = 8 once the middle expense of 4 is gone.
    EXPECT_EQ(f.sheet.totalLine()->text(), QStringLiteral("Итого: ") + money(8));
    EXPECT_EQ(strip.values().last(), money(8));
    QApplication::processEvents(); // the old rows go

    // Undo puts the expense back in date order, and the total returns to 3 + 4 + 5 = 12.
    s->performUndo();
    EXPECT_EQ(f.rowTitles(), (QStringList{QStringLiteral("Новое"), QStringLiteral("Среднее"),
                                          QStringLiteral("Старое")}));
    EXPECT_EQ(f.sheet.totalLine()->text(), QStringLiteral("Итого: ") + money(12));

    // Deleting the last one takes the list card away and empties the total.
    for (const Expense& x : s->expensesOf(p.id))
        s->deleteExpense(x.id);
    EXPECT_FALSE(f.sheet.listCard()->isVisible());
    EXPECT_TRUE(f.sheet.totalLine()->text().isEmpty());
    EXPECT_TRUE(strip.isHidden());
}

TEST_F(Economy, PickedDateIsKeptForTheNextExpenses)
{
    const Project p = s.project("Клиент");
    Sheet f(*s, p.id, s.clock);
    // Clicking the date pill opens its mini calendar.
    f.sheet.datePill()->click();
    ASSERT_TRUE(f.sheet.datePill()->isOpen());
    MiniCalendar* cal = f.sheet.datePill()->calendar();
    const QList<Moment> days = cal->days();
    // Days hold midnight moments, so the 3rd is looked up at midnight. The ASSERT stops the test
    // if the shown days do not include it.
    const int third = int(days.indexOf(at(2026, 3, 3)));
    ASSERT_GE(third, 0);
    cal->clickDay(third);
    QApplication::processEvents();
    // The clock's time of day, 10:00 here, is kept on the picked day.
    EXPECT_EQ(f.sheet.date(), at(2026, 3, 3, 10, 0)); // the day changes, the time stays
    f.type(QStringLiteral("А"), QStringLiteral("1"));
    // Adding does not reset the picked date, so both expenses carry it.
    f.sheet.add();
    f.type(QStringLiteral("Б"), QStringLiteral("2"));
    f.sheet.add();
    ASSERT_EQ(s->expenses().size(), 2);
    EXPECT_EQ(s->expenses()[0].date, at(2026, 3, 3, 10, 0));
    EXPECT_EQ(s->expenses()[1].date, at(2026, 3, 3, 10, 0));
}

TEST_F(Economy, EscapeClosesLikeDoneAndDropsTheInput)
{
    const Project p = s.project("Клиент");
    // Each pass builds a fresh sheet, so the state left by Escape does not reach the Done pass.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        Sheet f(*s, p.id, s.clock);
        f.type(QStringLiteral("Такси"), QStringLiteral("5"));
        if (escape) {
            f.sheet.amountField()->setFocus();
            QTest::keyClick(f.sheet.amountField(), Qt::Key_Escape);
        } else {
            f.sheet.doneButton()->click();
        }
        // Closing adds nothing and empties both fields, whichever way it happens.
        EXPECT_FALSE(f.sheet.isVisible());
        EXPECT_TRUE(s->expenses().isEmpty());
        EXPECT_TRUE(f.sheet.titleField()->text().isEmpty());
        EXPECT_TRUE(f.sheet.amountField()->text().isEmpty());
    }
}
