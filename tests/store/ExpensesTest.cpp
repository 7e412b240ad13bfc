/*
 * Tests expense handling in the store: reading amounts and rates from text, the two settings that
 * switch expenses on, listing by project and by period, deletion, undo and restore through the
 * archive, and a project's economy. One project is added for every test, and helpers set its rate
 * or fixed price, fill the list with finished entries and build expenses that default to it. The
 * economy cases check tracked seconds, income, the fixed flag, counted expenses and the effective
 * rate together.
 */
#include "StoreOpsFixture.h"

#include <cmath>

namespace {

class ExpensesTest : public StoreOpsTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, then the project is added, so every test starts with it in
        // the store.
        StoreOpsTest::SetUp();
        m_project = store().addProject(QStringLiteral("Клиент"), ProjectColor());
    }
    void money(bool rates, bool expenses)
    {
        // expensesOn() holds only when both settings are true, as TheSwitchNeedsBothExtras checks.
        setExtra("extra.rates", rates);
        setExtra("extra.rates.expenses", expenses);
    }
    void setProject(std::optional<double> rate, std::optional<double> fixed)
    {
        // Edits a copy, so m_project keeps the values it was added with; only its id is used
        // afterwards.
        Project p = m_project;
        p.rate = rate;
        p.fixedPrice = fixed;
        store().updateProject(p);
    }
    // Finished entries of the project adding up to `seconds`, one per hour back from now.
    void work(QList<double> seconds, std::optional<QUuid> project = std::nullopt)
    {
        QList<Entry> list = store().entries();
        // The first new entry starts (n + 1) hours before now, n being the entries already stored:
        // with none, one hour back, then two, and so on.
        Moment start = m_clock.now() - 3600.0 * double(list.size() + 1);
        for (double s : seconds) {
            Entry e;
            // An explicit project wins, else the fixture project.
            e.projectID = project ? project : m_project.id;
            e.start = start;
            e.end = start + s;
            list.append(e);
            start -= 3600.0;
        }
        store().setEntries(list);
    }
    Expense expense(const char* title, double amount, Moment date,
                    std::optional<QUuid> project = std::nullopt)
    {
        return Expense{tav::Uuid::make(), project.value_or(m_project.id), QString::fromUtf8(title),
                       amount, date};
    }
    static QStringList titlesOf(const QList<Expense>& list)
    {
        QStringList out;
        for (const Expense& x : list)
            out << x.title;
        return out;
    }

    Project m_project;
};

} // namespace

TEST_F(ExpensesTest, AmountReadingTable)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Comma and point both mark decimals, surrounding spaces go and exponents are read; zero,
    // negatives, grouping, a second separator, infinities, NaN, overflow, underflow to zero,
    // hexadecimal and a signed zero all give no amount.
    const Case cases[] = {
        {"12,50", 12.5},          {"  12.5  ", 12.5},      {"1e1", 10.0},
        {"0", std::nullopt},      {"-3", std::nullopt},    {"", std::nullopt},
        {"abc", std::nullopt},    {"1 200", std::nullopt}, {"12,5,0", std::nullopt},
        {"inf", std::nullopt},    {"-inf", std::nullopt},  {"infinity", std::nullopt},
        {"nan", std::nullopt},    {"1e999", std::nullopt}, {"0x10", std::nullopt},
        {"1e-999", std::nullopt}, {"+0.0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Expense::parseAmount(QString::fromUtf8(c.text)), c.value);
    }
    // Rates share the grammar but take 0.
    EXPECT_EQ(Project::parseRate(QStringLiteral("0")), 0.0);
    // A rate still refuses overflow and NaN.
    EXPECT_FALSE(Project::parseRate(QStringLiteral("1e999")));
    EXPECT_FALSE(Project::parseRate(QStringLiteral("nan")));
}

TEST_F(ExpensesTest, TheSwitchNeedsBothExtras)
{
    struct Case {
        bool rates, expenses, on;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false},
                         Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.rates << c.expenses);
        money(c.rates, c.expenses);
        EXPECT_EQ(store().expensesOn(), c.on);
    }
}

TEST_F(ExpensesTest, ListsSortedByTheirReaders)
{
    const Moment day = local(2025, 3, 5);
    const Project other = store().addProject(QStringLiteral("Другой"), ProjectColor());
    store().setExpenses({expense("b", 1, day + 100), expense("a", 1, day),
                         expense("c", 1, day + 100), expense("чужой", 1, day + 50, other.id),
                         expense("конец", 1, day + 3600)});
    // Of a project: latest first, ties in list order; whatever the switches say.
    money(false, false);
    EXPECT_EQ(titlesOf(store().expensesOf(m_project.id)), names({"конец", "b", "c", "a"}));
    // With the switches off, the period list is empty.
    EXPECT_TRUE(store().expensesIn({day, day + 3600}, {}).isEmpty());

    money(true, true);
    // Of a period: earliest first, the start inside, the end outside.
    EXPECT_EQ(titlesOf(store().expensesIn({day, day + 3600}, {})), names({"a", "чужой", "b", "c"}));
    // A project set keeps only those projects' expenses; the empty set above kept every project's.
    EXPECT_EQ(titlesOf(store().expensesIn({day, day + 3600}, {m_project.id})),
              names({"a", "b", "c"}));
    // Shifting the period by 100 seconds drops a and чужой at day and day + 50 and takes in конец
    // at day + 3600.
    EXPECT_EQ(titlesOf(store().expensesIn({day + 100, day + 3601}, {other.id, m_project.id})),
              names({"b", "c", "конец"}));
}

TEST_F(ExpensesTest, DeletingAndUndoing)
{
    const Expense a = expense("a", 5, local(2025, 3, 1));
    const Expense b = expense("b", 7, local(2025, 3, 2));
    store().setExpenses({a, b});
    // An unknown id does nothing and leaves no pending message.
    store().deleteExpense(tav::Uuid::make());
    EXPECT_EQ(pending(), QStringLiteral("<none>"));

    m_clock.advance(30);
    store().deleteExpense(a.id);
    EXPECT_EQ(store().expenses(), QList<Expense>{b});
    ASSERT_EQ(store().archive().expenses.size(), 1);
    EXPECT_EQ(store().archive().expenses.first().item, a);
    EXPECT_EQ(store().archive().expenses.first().deletedAt, m_clock.now());
    EXPECT_EQ(pending(), QStringLiteral("Расход удалён"));
    // Undo takes a back out of the archive.
    store().performUndo();
    EXPECT_EQ(store().expenses(), (QList<Expense>{b, a})); // appended at the end
    EXPECT_TRUE(store().archive().expenses.isEmpty());

    // Erased from the archive before the undo: nothing comes back.
    store().deleteExpense(b.id);
    store().setArchive({});
    store().performUndo();
    EXPECT_EQ(store().expenses(), QList<Expense>{a});
}

TEST_F(ExpensesTest, RestoreTakesEveryArchivedCopyOnce)
{
    const Expense a = expense("a", 5, local(2025, 3, 1));
    // Two archived copies of a, at deletion moments 1 and 2.
    store().setArchive(ArchiveBox{{}, {}, {}, {}, {{a, Moment(1)}, {a, Moment(2)}}});
    store().restoreExpense(a.id);
    // Restore brings back one copy and removes both from the archive.
    EXPECT_EQ(store().expenses(), QList<Expense>{a});
    EXPECT_TRUE(store().archive().expenses.isEmpty());
}

TEST_F(ExpensesTest, EconomyTable)
{
    struct Case {
        const char* what;
        std::optional<double> rate, fixed;
        QList<double> seconds;
        QList<double> amounts;
        bool expensesOn;
        std::optional<double> income;
        bool isFixed;
        double expenses;
        std::optional<double> effective;
    };
    // Worked rows: a rate of 50 over 90 minutes earns 75, an effective 75 / 1.5 h = 50; a fixed
    // 1000 less expenses 60 + 40 over 20 hours gives 900 / 20 = 45, or 1000 / 20 = 50 with
    // expenses off; a rate of 3600 over 59 seconds earns 59 with no effective rate, while 60
    // seconds gives 3600.
    const Case cases[] = {
        {"fixed price beats the rate", 50, 1000, {3600}, {}, true, 1000, true, 0, 1000},
        {"rate 50, 90 minutes", 50, std::nullopt, {3600, 1800}, {}, true, 75, false, 0, 50},
        {"rate 0 is an income of 0", 0, std::nullopt, {3600}, {}, true, 0, false, 0, 0},
        {"neither",
         std::nullopt,
         std::nullopt,
         {120},
         {},
         true,
         std::nullopt,
         false,
         0,
         std::nullopt},
        {"fixed 1000, expenses 100, 20 hours",
         std::nullopt,
         1000,
         {36000, 36000},
         {60, 40},
         true,
         1000,
         true,
         100,
         45},
        {"expenses off", std::nullopt, 1000, {36000, 36000}, {60, 40}, false, 1000, true, 0, 50},
        {"59 seconds", 3600, std::nullopt, {59}, {}, true, 59, false, 0, std::nullopt},
        {"60 seconds", 3600, std::nullopt, {60}, {}, true, 60, false, 0, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setProject(c.rate, c.fixed);
        // Each case starts from an empty list, so work() places its entries from one hour back.
        store().setEntries({});
        work(c.seconds);
        QList<Expense> list;
        for (double a : c.amounts)
            list.append(expense("x", a, local(2025, 3, 1)));
        store().setExpenses(list);
        // Rates stay on in every case; only the expenses switch varies.
        money(true, c.expensesOn);
        const ProjectEconomy e = store().economy(m_project.id, m_clock.now());
        double total = 0;
        for (double s : c.seconds)
            total += s;
        // The tracked seconds are the sum of the case's entries whatever the price.
        EXPECT_EQ(e.seconds, total);
        EXPECT_EQ(e.income, c.income);
        EXPECT_EQ(e.isFixed, c.isFixed);
        EXPECT_EQ(e.expenses, c.expenses);
        ASSERT_EQ(e.effectiveRate().has_value(), c.effective.has_value());
        if (c.effective) {
            EXPECT_DOUBLE_EQ(*e.effectiveRate(), *c.effective);
        }
    }
}

TEST_F(ExpensesTest, EconomyOfNoProjectStillSumsItsEntries)
{
    const QUuid gone = tav::Uuid::make();
    // Entries under an id with no project behind it.
    work({100, 200}, gone);
    work({400}); // another project's
    Entry loose;
    loose.start = m_clock.now() - 50000;
    loose.end = loose.start + 999;
    store().editEntries([&](QList<Entry>& list) { list.append(loose); });
    const ProjectEconomy e = store().economy(gone, m_clock.now());
    // Only that id's entries count, 100 + 200; the other project's 400 and the 999 seconds without
    // a project do not.
    EXPECT_EQ(e.seconds, 300);
    EXPECT_FALSE(e.income);
    // No project means no income, no fixed price and no effective rate.
    EXPECT_FALSE(e.isFixed);
    EXPECT_FALSE(e.effectiveRate());
}

TEST_F(ExpensesTest, ARunningEntryCountsUpToTheMomentAsked)
{
    setProject(36, std::nullopt);
    Entry running;
    running.projectID = m_project.id;
    // Started 100 seconds ago with 40 paused: 60 seconds now, which at 36 per hour earns 36 × 60 /
    // 3600 = 0.6.
    running.start = m_clock.now() - 100;
    running.pausedTotal = 40;
    store().setEntries({running});
    const ProjectEconomy at = store().economy(m_project.id, m_clock.now());
    EXPECT_EQ(at.seconds, 60);
    EXPECT_DOUBLE_EQ(*at.income, 0.6);
    // Asked 100 seconds later the running entry counts 160.
    const ProjectEconomy later = store().economy(m_project.id, m_clock.now() + 100);
    EXPECT_EQ(later.seconds, 160);
}

TEST_F(ExpensesTest, ArchivedEntriesAndExpensesDoNotCount)
{
    setProject(std::nullopt, 100);
    money(true, true);
    Entry e;
    e.projectID = m_project.id;
    e.start = Moment(0);
    e.end = Moment(7200);
    const Expense x = expense("x", 10, Moment(5));
    // The entry and the expense are placed only in the archive.
    store().setArchive(ArchiveBox{{{e, Moment(1)}}, {}, {}, {}, {{x, Moment(1)}}});
    const ProjectEconomy eco = store().economy(m_project.id, m_clock.now());
    EXPECT_EQ(eco.seconds, 0);
    EXPECT_EQ(eco.expenses, 0);
    // With no seconds counted there is no effective rate despite the fixed price of 100.
    EXPECT_FALSE(eco.effectiveRate());
}
