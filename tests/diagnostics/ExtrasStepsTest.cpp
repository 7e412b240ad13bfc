// The timed chain of the self-check's window steps on virtual time, and the checks of those steps
// whose windows may not be as they expect: each prints its line, FAIL when what it needs is
// missing, and the colour panel's two lines say FAIL when the panel did not do what was asked.

#include "diagnostics/ExtrasSteps.h"
#include "diagnostics/SelfCheck.h"
#include "kit/ColorPanelBridge.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <ostream>

// GoogleTest picks up this overload when it prints QString values, so a failed comparison shows
// the lines as quoted text instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using SelfCheck::Checks;

// The lines a printer received, as "OK label" or "FAIL label".
struct Printed {
    QStringList lines;
    // The lambda captures this, so a copied or moved Printed would still append to the original's
    // list; each test uses its Printed where it was made.
    Checks checks{[this](bool ok, const QString& label) {
        lines << (ok ? QStringLiteral("OK ") : QStringLiteral("FAIL ")) + label;
    }};
};

// ---- A check whose window is not as it expects still prints its line, as FAIL.

TEST(WindowStepChecks, SelectionNeedsTheKeyWindowAndThreeRows)
{
    struct Case {
        bool key;
        int selected;
        bool ok;
    };
    // Only the key window with exactly three selected rows passes; two rows, -1 rows or a window
    // that is not key each fail, alone or together.
    for (const Case c : {Case{true, 3, true}, Case{false, 3, false}, Case{true, 2, false},
                         Case{true, -1, false}, Case{false, -1, false}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " selected " << c.selected);
        Printed p;
        EXPECT_EQ(ExtrasSteps::selectionCheck(p.checks, c.key, c.selected), c.ok);
        // Whatever the outcome, exactly one line is printed and its label stays the same; only the
        // OK or FAIL prefix follows the result, which is also returned.
        EXPECT_EQ(p.lines, QStringList{(c.ok ? QStringLiteral("OK ") : QStringLiteral("FAIL ")) +
                                       QStringLiteral("щелчок и ⇧: выделены три строки")});
    }
}

TEST(WindowStepChecks, CalendarNeedsTheOpenPanel)
{
    struct Case {
        bool expanded;
        double shape, window;
        bool ok;
    };
    // Each failing case changes one field from the passing one: the panel closed, a shape of 300
    // instead of 420, or a window of 520 instead of 600.
    for (const Case c : {Case{true, 420, 600, true}, Case{false, 420, 600, false},
                         Case{true, 300, 600, false}, Case{true, 420, 520, false}}) {
        SCOPED_TRACE(testing::Message() << c.expanded << " " << c.shape << " " << c.window);
        Printed p;
        ExtrasSteps::calendarCheck(p.checks, c.expanded, c.shape, c.window);
        ASSERT_EQ(p.lines.size(), 1);
        EXPECT_EQ(p.lines[0].startsWith(QStringLiteral("OK ")), c.ok);
        EXPECT_TRUE(p.lines[0].endsWith(QStringLiteral("календарь не растягивает Notch")));
    }
}

TEST(WindowStepChecks, ClickNeedsTheOpenPanelAndOneTaskFewer)
{
    struct Case {
        bool expanded;
        int before, after;
        bool ok;
    };
    // From four tasks, exactly three afterwards passes; four or two afterwards fail, as a closed
    // panel does.
    for (const Case c : {Case{true, 4, 3, true}, Case{false, 4, 3, false}, Case{true, 4, 4, false},
                         Case{true, 4, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.expanded << " " << c.before << " " << c.after);
        Printed p;
        ExtrasSteps::clickCheck(p.checks, c.expanded, c.before, c.after);
        ASSERT_EQ(p.lines.size(), 1);
        EXPECT_EQ(p.lines[0].startsWith(QStringLiteral("OK ")), c.ok);
    }
}

// ---- The colour panel's lines.

// A panel that shows when asked, or (broken) never shows, or never goes.
class FakePanel : public ColorPanel {
public:
    // neverShows makes orderFront leave the panel hidden, and neverHides makes orderOut leave it
    // visible; none behaves as asked.
    enum class Fault { none, neverShows, neverHides };
    explicit FakePanel(Fault fault)
        : m_fault(fault)
    {
    }
    bool exists() const override { return m_created; }
    bool isVisible() const override { return m_visible; }
    void create() override { m_created = true; }
    void setColor(const QColor& c) override { m_color = c; }
    QColor color() const override { return m_color; }
    void orderFront() override
    {
        if (m_fault != Fault::neverShows) m_visible = true;
    }
    void orderOut() override
    {
        if (m_fault != Fault::neverHides) m_visible = false;
    }
    void setTarget(std::function<void(const QColor&)>) override {}

private:
    Fault m_fault;
    bool m_created = false;
    bool m_visible = false;
    QColor m_color;
};

class ColorPanelLines : public ::testing::Test {
protected:
    // The bridge is shared by the whole program, so each test puts a QtColorPanel back; otherwise
    // the FakePanel would stay installed for later tests.
    void TearDown() override
    {
        ColorPanelBridge::shared().setPanel(std::make_unique<QtColorPanel>());
    }
    // Each call installs a new FakePanel, which starts hidden and not created, so the two runs in
    // one test do not see each other's state.
    QStringList run(FakePanel::Fault fault)
    {
        ColorPanelBridge::shared().setPanel(std::make_unique<FakePanel>(fault));
        Printed p;
        ExtrasSteps::colorPanelChecks(p.checks, ColorPanelBridge::shared());
        return p.lines;
    }
};

TEST_F(ColorPanelLines, SayOkWhenThePanelOpensAndCloses)
{
    EXPECT_EQ(run(FakePanel::Fault::none),
              (QStringList{QStringLiteral("OK панель цветов открыта: true"),
                           QStringLiteral("OK панель цветов закрыта: true")}));
}

TEST_F(ColorPanelLines, SayFailWhenThePanelDoesNotDoWhatWasAsked)
{
    // A panel that never shows fails the open line but passes the close line, since it is already
    // hidden when asked to go.
    EXPECT_EQ(run(FakePanel::Fault::neverShows),
              (QStringList{QStringLiteral("FAIL панель цветов открыта: false"),
                           QStringLiteral("OK панель цветов закрыта: true")}));
    // A panel that never hides passes the open line and fails the close line, which ends in false
    // because the panel is still visible.
    EXPECT_EQ(run(FakePanel::Fault::neverHides),
              (QStringList{QStringLiteral("OK панель цветов открыта: true"),
                           QStringLiteral("FAIL панель цветов закрыта: false")}));
}

// ---- The chain on virtual time.

// Steps due at virtual moments; running one may take virtual time (a busy machine).
class VirtualTime {
public:
    void later(double seconds, std::function<void()> step)
    {
        m_due.emplace(m_now + seconds, std::move(step));
    }
    double now() const { return m_now; }
    void spend(double seconds) { m_now += seconds; }
    void runAll()
    {
        while (!m_due.empty()) {
            auto first = m_due.begin();
            // A step never runs before the current time: after a step at 4.0 that spent 0.9, a
            // step due at 4.3 starts at 4.9.
            m_now = std::max(m_now, first->first);
            // The step is moved out and erased before it runs, so steps it schedules are simply
            // added to the map and picked up on a later pass.
            auto step = std::move(first->second);
            m_due.erase(first);
            step();
        }
    }

private:
    double m_now = 0;
    std::multimap<double, std::function<void()>> m_due;
};

void expectNear(const QList<double>& got, const QList<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "step " << i;
}

struct ChainRun {
    VirtualTime time;
    QList<std::pair<double, double>> late;
    QStringList order;
    ExtrasSteps::Chain chain{
        [this](double s, std::function<void()> step) { time.later(s, std::move(step)); },
        [this] { return time.now(); },
        [this](double at, double by) {
            late.append({at, by});
        }};
};

TEST(StepChain, RunsTheStepsAtTheirMomentsInOrder)
{
    ChainRun r;
    QList<double> started;
    // The moments include 3.9 and 4.0, a tenth apart, and each still starts exactly when due, with
    // nothing reported late.
    for (double at : {0.5, 3.9, 4.0, 4.3})
        r.chain.add(at, [&r, &started] { started << r.time.now(); });
    r.chain.start();
    r.time.runAll();
    expectNear(started, {0.5, 3.9, 4.0, 4.3});
    EXPECT_TRUE(r.late.isEmpty());
    EXPECT_LT(r.chain.latest(), 1e-9);
}

TEST(StepChain, ALongStepDelaysTheNextOnesAndTheLateOnesAreReported)
{
    ChainRun r;
    QList<double> started;
    r.chain.add(4.0, [&r] { r.time.spend(0.9); }); // the second half, slow
    r.chain.add(4.3, [&r, &started] { started << r.time.now(); });
    r.chain.add(4.95, [&r, &started] { started << r.time.now(); });
    r.chain.add(5.0, [&r, &started] { started << r.time.now(); });
    r.chain.start();
    r.time.runAll();
    // The 4.0 step ends at 4.9, so the 4.3 step starts 0.6 late; the 4.95 and 5.0 steps are not
    // yet due then and run on time, so only one late step is reported.
    expectNear(started, {4.9, 4.95, 5.0});
    ASSERT_EQ(r.late.size(), 1);
    EXPECT_DOUBLE_EQ(r.late[0].first, 4.3);
    EXPECT_NEAR(r.late[0].second, 0.6, 1e-9);
    EXPECT_NEAR(r.chain.latest(), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(r.chain.latestAt(), 4.3);
}

TEST(StepChain, TheTraceTellsWhenEachStepStartedAndFinished)
{
    ChainRun r;
    QList<std::array<double, 3>> traced;
    r.chain.setTrace([&traced](double at, double started, double finished) {
        traced.append({at, started, finished});
    });
    r.chain.add(4.0, [&r] { r.time.spend(0.9); });
    r.chain.addWaiting(4.3, [&r](ExtrasSteps::Chain::Done done) {
        r.time.later(0.25, std::move(done)); // finishes once what it waits for has come
    });
    r.chain.add(5.0, [] {});
    r.chain.start();
    r.time.runAll();
    ASSERT_EQ(traced.size(), 3);
    // Each row is planned moment, start, finish: the waiting step starts at 4.9 and finishes 0.25
    // later at 5.15 when done runs, and only then does the step due at 5.0 start.
    const double want[3][3] = {{4.0, 4.0, 4.9}, {4.3, 4.9, 5.15}, {5.0, 5.15, 5.15}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(traced[i][size_t(k)], want[i][k], 1e-9) << "step " << i << " value " << k;
}

TEST(StepChain, AWaitingStepHoldsTheNextUntilItIsDone)
{
    ChainRun r;
    bool ready = false;
    r.time.later(12.0, [&ready] { ready = true; }); // what the step waits for comes late
    QList<double> started;
    // The condition turns true only at 12.0; waitFor may notice it a little later, so the first
    // start may be 0.051 seconds off, and the 12.5 step still runs on time.
    r.chain.addWaiting(11.3, [&r, &ready, &started](ExtrasSteps::Chain::Done done) {
        ExtrasSteps::waitFor(
            [&r](double s, std::function<void()> step) { r.time.later(s, std::move(step)); },
            [&ready] { return ready; }, 3.0,
            [&r, &started, done] {
                started << r.time.now();
                done();
            });
    });
    r.chain.add(12.5, [&r, &started] { started << r.time.now(); });
    r.chain.start();
    r.time.runAll();
    ASSERT_EQ(started.size(), 2);
    EXPECT_NEAR(started[0], 12.0, 0.051);
    EXPECT_NEAR(started[1], 12.5, 1e-9);
    EXPECT_TRUE(r.late.isEmpty());
}

TEST(StepChain, AWaitGivesUpAtItsLimit)
{
    VirtualTime time;
    double at = -1;
    // The condition never turns true, yet the final callback still runs, at about the one-second
    // limit.
    ExtrasSteps::waitFor(
        [&time](double s, std::function<void()> step) { time.later(s, std::move(step)); },
        [] { return false; }, 1.0, [&] { at = time.now(); });
    time.runAll();
    EXPECT_NEAR(at, 1.0, 0.051);
}

} // namespace
