#include "notch/NotchViewsFixture.h"

#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/TimerScripts.h"
#include "notch/NotchPanel.h"
#include "notch/NotchRootView.h"
#include "notch/StopBurst.h"
#include "support/AnimationClock.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// Runs the mode scripts on the fixture's store and notch in virtual time. The notch
// controller's once-a-second check runs on the same virtual time; a test chooses where its ticks
// fall against the script's start (`tickPhase`), or stalls them.
class TimerModesTest : public NotchViewsTest {
protected:
    void SetUp() override
    {
        NotchViewsTest::SetUp();
        m_out = m_dir.path() + QStringLiteral("/out");
        QDir().mkpath(m_out);
        m_madeAt = m_clock.now();
    }
    void TearDown() override
    {
        m_ownRoot.reset(); // before the panel it sits on
        NotchViewsTest::TearDown();
    }

    TimerScripts::Host host()
    {
        return TimerScripts::Host{
            store(),
            controller(),
            [this](double s, std::function<void()> step) {
                const double late = m_lateness.isEmpty() ? 0.0 : m_lateness.takeFirst();
                m_scheduler.after(s + late, [this, step] {
                    if (!m_exitedAt) step();
                });
            },
            [this](const QString& line) { m_lines << line; },
            [](QWidget* w, const QString& path) { DebugSnapshots::capture(w, path); },
            [this] { m_exitedAt = m_clock.now() - m_startedAt; },
            [this] { m_exitedAt = m_clock.now() - m_startedAt; },
        };
    }

    // Lets the controller's ticks fall `phase` seconds after each whole second of the script.
    void tickPhase(double phase)
    {
        // The controller ticks every second from when it was made.
        const double sinceMade = std::fmod(m_clock.now() - m_madeAt, 1.0);
        m_scheduler.advance(std::fmod(1.0 - sinceMade - phase + 2.0, 1.0));
    }
    // A controller whose delayed work, its once-a-second check among it, never runs.
    void stallController() { makeController(m_stalled); }

    // Moves virtual time on until the script ends the program (or `limit` seconds pass).
    void run(double limit = 20)
    {
        while (!m_exitedAt && m_clock.now() - m_startedAt < limit)
            m_scheduler.advance(0.01);
    }

    void begin() { m_startedAt = m_clock.now(); }
    // The notch's view on the panel as the controller hosts it; made here where it hosts none,
    // `size` large.
    NotchRootView* rootView(QSize size)
    {
        if (auto* root = controller().panel().findChild<NotchRootView*>()) return root;
        m_ownRoot = std::make_unique<NotchRootView>(store(), model(), controller(), m_shell,
                                                    &controller().panel());
        if (!size.isEmpty()) {
            controller().panel().resize(size);
            m_ownRoot->resize(size);
        }
        return m_ownRoot.get();
    }
    bool png(const QString& name, QSize* size = nullptr) const
    {
        const QImage img(TimerScripts::file(m_out, name), "PNG");
        if (size) *size = img.size();
        return !img.isNull();
    }

    FakeScheduler m_stalled{m_clock};
    // How late each step runs, in the order the script asks for them; none when empty.
    QList<double> m_lateness;
    Moment m_madeAt;
    QString m_out;
    QStringList m_lines;
    Moment m_startedAt;
    std::optional<double> m_exitedAt;
    std::unique_ptr<NotchRootView> m_ownRoot;
};

TEST(TimerModeLines, FormatNumbersWithoutTheLocaleAndTheLockFrame)
{
    EXPECT_EQ(TimerScripts::decimals(2.0, 1), QStringLiteral("2.0"));
    EXPECT_EQ(TimerScripts::decimals(-1.0, 1), QStringLiteral("-1.0"));
    EXPECT_EQ(TimerScripts::decimals(2.0, 2), QStringLiteral("2.00"));
    EXPECT_EQ(TimerScripts::decimals(3.04999, 1), QStringLiteral("3.0"));
    EXPECT_EQ(TimerScripts::file(QStringLiteral("out/"), QStringLiteral("a.png")),
              QStringLiteral("out//a.png"));
    EXPECT_EQ(TimerScripts::lockFrameText(std::nullopt), QStringLiteral("нет"));
    EXPECT_EQ(TimerScripts::lockFrameText(QRectF(10.7, 5, 22, 22)), QStringLiteral("10…32"));
    EXPECT_EQ(TimerScripts::lockFrameText(QRectF(-3.5, 0, 22, 22)), QStringLiteral("-3…18"));
}

TEST(TimerModeLines, BurstWindowSitsTwoHundredPointsFromTheLowerLeftCorner)
{
    EXPECT_EQ(TimerScripts::burstWindowFrame(QRect(0, 0, 1512, 982)), QRect(200, 522, 280, 260));
    EXPECT_EQ(TimerScripts::burstWindowFrame(QRect(100, 50, 800, 600)), QRect(300, 190, 280, 260));
}

// What the pause mode prints when every step waits for what it needs.
QStringList pauseLines()
{
    return {
        QStringLiteral("PAUSETEST stopwatch: 2.0"),
        QStringLiteral("PAUSETEST saved: 2.0"),
        QStringLiteral("PAUSETEST timer still running at 4s wall/2s net: true"),
        QStringLiteral("PAUSETEST timer finished: true net: 3.0 wall: 5.0"),
    };
}

class PauseModeByTickPhase : public TimerModesTest, public ::testing::WithParamInterface<double> {};

TEST_P(PauseModeByTickPhase, ReportsTheCountdownEndedWhereverTheTickFalls)
{
    tickPhase(GetParam());
    begin();
    TimerScripts::pause(host(), m_out);
    run();
    EXPECT_EQ(m_lines, pauseLines());
    ASSERT_TRUE(m_exitedAt);
    // At 9.6 s, or at the tick that ends the countdown when that comes later.
    const double tickAfterEnd = 9.0 + std::fmod(GetParam() - 9.0 + 100.0, 1.0);
    EXPECT_NEAR(*m_exitedAt, std::max(9.6, tickAfterEnd), 0.011);
    EXPECT_TRUE(model().locked());
    EXPECT_TRUE(store().defaults().boolValue(QStringLiteral("notchLocked")));
    for (const char* name :
         {"p1-collapsed-paused.png", "p2-expanded-paused.png", "p3-collapsed-locked.png"})
        EXPECT_TRUE(png(QString::fromLatin1(name))) << name;
    ASSERT_GE(store().entries().size(), 2);
    EXPECT_EQ(store().entries()[0].title, QStringLiteral("Таймер"));
    EXPECT_EQ(store().entries()[1].title, QStringLiteral("Пауза"));
}

INSTANTIATE_TEST_SUITE_P(Phases, PauseModeByTickPhase,
                         ::testing::Values(0.05, 0.3, 0.55, 0.65, 0.8, 0.95));

// A busy machine runs a step late: the steps after it still wait for what they need (a pause of
// two seconds, a stopwatch that has run two), so the lines report the script's times.
TEST_F(TimerModesTest, PauseModeStepsWaitForWhatTheyNeedWhenOneRunsLate)
{
    tickPhase(0.5);
    m_lateness = {0.5}; // the pause at 1.0 s comes at 1.5 s
    begin();
    TimerScripts::pause(host(), m_out);
    run();
    EXPECT_EQ(m_lines, pauseLines());
    ASSERT_GE(store().entries().size(), 2);
    const Entry& stopwatch = store().entries()[1];
    EXPECT_NEAR(stopwatch.pausedTotal, 2.0, 1e-6) << "paused for the whole two seconds";
}

TEST_F(TimerModesTest, PauseModeWithoutTheNotchCheckReportsTheCountdownStillRunning)
{
    stallController();
    begin();
    TimerScripts::pause(host(), m_out);
    run();
    ASSERT_EQ(m_lines.size(), 4);
    EXPECT_EQ(m_lines[3], QStringLiteral("PAUSETEST timer finished: false net: 5.0 wall: -1.0"));
    ASSERT_TRUE(m_exitedAt);
    EXPECT_NEAR(*m_exitedAt, TimerScripts::pauseFinishDeadline, 0.011);
}

TEST_F(TimerModesTest, PauseModeWithoutAFolderStillPrintsEveryLine)
{
    tickPhase(0.5);
    m_out = m_dir.path() + QStringLiteral("/missing");
    begin();
    TimerScripts::pause(host(), m_out);
    run();
    EXPECT_EQ(m_lines.size(), 4);
    EXPECT_FALSE(QFileInfo::exists(m_out));
}

TEST_F(TimerModesTest, PauseModePausesTheCollapsedTimerAndOpensThePanelOnItsScript)
{
    // The panel shows the notch as the controller hosts it.
    rootView(QSize());
    tickPhase(0.5);
    begin();
    TimerScripts::pause(host(), m_out);
    m_scheduler.advance(1.05);
    EXPECT_TRUE(store().running()->isPaused());
    m_scheduler.advance(0.6);
    EXPECT_TRUE(model().expanded());
    m_scheduler.advance(1.4);
    EXPECT_FALSE(model().expanded());
    EXPECT_FALSE(store().running()->isPaused());
    run();
}

// Where the notch controller's checks fall while the timer mode runs, what the mode prints and
// when it ends.
struct TimerModeCase {
    const char* name;
    // Where the controller's ticks fall after each whole second of the script; none: its checks
    // are stalled.
    std::optional<double> tickPhase;
    // When the stalled checks all run at once; none: never.
    std::optional<double> lateChecksAt;
    const char* line;
    double exitedAt;
};

void PrintTo(const TimerModeCase& c, std::ostream* out)
{
    *out << c.name;
}

const char* const kTimerEnded =
    "TIMERTEST running: false duration: 2.00 banner: Тест таймера expanded: true";

const TimerModeCase timerModeCases[] = {
    {"tickJustAfterTheSecond", 0.01, std::nullopt, kTimerEnded, 3.5},
    {"tickHalfwayThroughTheSecond", 0.5, std::nullopt, kTimerEnded, 3.5},
    {"tickJustBeforeTheSecond", 0.99, std::nullopt, kTimerEnded, 3.5},
    // Without the notch's check the countdown is shown running on.
    {"withoutTheNotchCheck", std::nullopt, std::nullopt,
     "TIMERTEST running: true duration: 6.00 banner: нет expanded: false",
     TimerScripts::timerDeadline},
    // On a busy machine the notch's checks can all come late, after the line's 3.5 s: the line
    // waits for the check that ends the countdown and reports what it brought.
    {"notchCheckComingLate", std::nullopt, 4.2, kTimerEnded, 4.2},
};

class TimerModeRun : public TimerModesTest, public ::testing::WithParamInterface<TimerModeCase> {};

TEST_P(TimerModeRun, PrintsTheCountdownItsBannerAndThePanelAndEnds)
{
    const TimerModeCase& c = GetParam();
    if (c.tickPhase)
        tickPhase(*c.tickPhase);
    else
        stallController();
    begin();
    TimerScripts::timer(host());
    if (c.lateChecksAt) m_scheduler.after(*c.lateChecksAt, [this] { m_stalled.advance(0); });
    run();
    EXPECT_EQ(m_lines, QStringList{QString::fromUtf8(c.line)});
    ASSERT_TRUE(m_exitedAt);
    EXPECT_NEAR(*m_exitedAt, c.exitedAt, 0.011);
}

INSTANTIATE_TEST_SUITE_P(Checks, TimerModeRun, ::testing::ValuesIn(timerModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerModesTest, TickModeTakesFortyPicturesAndPrintsTheLockButtonAndPanelWidth)
{
    rootView(QSize(400, 40));
    controller().panel().show();
    begin();
    TimerScripts::tick(host(), m_out);
    ASSERT_TRUE(store().running());
    EXPECT_EQ(store().running()->title, QStringLiteral("Тест"));
    EXPECT_EQ(store().running()->emoji, QStringLiteral("📎"));
    QApplication::processEvents(); // the panel follows the new entry
    m_scheduler.advance(1.49);
    EXPECT_FALSE(png(QStringLiteral("tick-00.png"))) << "none before 1.5 s";
    run();
    ASSERT_TRUE(m_exitedAt);
    EXPECT_NEAR(*m_exitedAt, 4.0, 0.011);
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("tick-%1.png").arg(i, 2, 10, QLatin1Char('0'));
        QSize size;
        EXPECT_TRUE(png(name, &size)) << name.toStdString();
        EXPECT_EQ(size, controller().panel().size());
    }
    EXPECT_FALSE(png(QStringLiteral("tick-40.png")));
    ASSERT_EQ(m_lines.size(), 1);
    ASSERT_TRUE(model().lockFrame);
    EXPECT_EQ(m_lines[0],
              TimerScripts::tickLine(model(), controller().panel().frameGeometry().width()));
    EXPECT_FALSE(m_lines[0].contains(QStringLiteral("нет")));
}

TEST_F(TimerModesTest, BurstModeWritesThePictureOfTheBurstWindowAndEnds)
{
    SteppedAnimationClock animations;
    begin();
    std::unique_ptr<QWidget> window(TimerScripts::burst(host(), m_out));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(280, 260));
    QApplication::processEvents(); // the burst fires on the turn after it is shown
    const StopBurst* burst = window->findChild<StopBurst*>();
    ASSERT_TRUE(burst && burst->hasFired());
    animations.step(100); // the confetti flies a little before the picture
    run();
    ASSERT_TRUE(m_exitedAt);
    EXPECT_NEAR(*m_exitedAt, 0.8, 0.011);
    QSize size;
    ASSERT_TRUE(png(QStringLiteral("6-burst.png"), &size));
    EXPECT_EQ(size, QSize(280, 260));
    const QImage img(TimerScripts::file(m_out, QStringLiteral("6-burst.png")));
    int black = 0, orange = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == QColor(Qt::black))
                ++black;
            else if (c.red() > 150 && c.green() > 60 && c.green() < 160 && c.blue() < 40)
                ++orange;
        }
    EXPECT_GT(black, 280 * 260 / 2);
    EXPECT_GT(orange, 10);
}

} // namespace

namespace {

TEST(MenuBarModeLines, NameTextAndColourOfTheEightSampleStates)
{
    const QStringList expected{
        QStringLiteral("MENUBAR нет записи nil/blue"),
        QStringLiteral("MENUBAR секундомер 0 мин 00:00:30/blue"),
        QStringLiteral("MENUBAR секундомер 25 мин 00:25:30/project"),
        QStringLiteral("MENUBAR секундомер 1:25 01:25:00/blue"),
        QStringLiteral("MENUBAR секундомер 10:05 10:05:00/blue"),
        QStringLiteral("MENUBAR таймер, осталось 24:30 00:24:30/blue"),
        QStringLiteral("MENUBAR таймер, осталось 0:30 00:00:30/red"),
        QStringLiteral("MENUBAR пауза 00:12:00/gray/paused"),
    };
    // Whole and fractional moments alike.
    for (double now : {1765000000.0, 1765000000.123, 1765000000.999})
        EXPECT_EQ(TimerScripts::menuBarStateLines(Moment(now)), expected) << now;
}

TEST(MenuBarModeLines, RectanglesInTheirTextForm)
{
    EXPECT_EQ(TimerScripts::rectText(QRectF(8, 0, 500, 900)),
              QStringLiteral("(8.0, 0.0, 500.0, 900.0)"));
    EXPECT_EQ(TimerScripts::rectText(QRectF(-0.5, 12.25, 1512, 982)),
              QStringLiteral("(-0.5, 12.25, 1512.0, 982.0)"));
}

TEST(MenuBarModeIcons, FiveSamplesOnADarkRowOverALightRowThreeTimesEnlarged)
{
    const QImage img = TimerScripts::menuBarIcons();
    ASSERT_EQ(img.size(), QSize(1650, 168));
    const QRgb dark = qRgb(10, 28, 56);     // 0.04, 0.11, 0.22
    const QRgb light = qRgb(237, 237, 237); // white 0.93
    EXPECT_EQ(img.pixel(1, 1), dark);
    EXPECT_EQ(img.pixel(1, 167), light);
    // Every cell holds a drawing, in the middle of the cell and 66 pixels high at most.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            const QRgb ground = row == 0 ? dark : light;
            int drawn = 0, top = 84, bottom = -1;
            for (int y = 0; y < 84; ++y)
                for (int x = 0; x < 330; ++x)
                    if (img.pixel(i * 330 + x, row * 84 + y) != ground) {
                        ++drawn;
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_GT(drawn, 50) << row << i;
            EXPECT_GE(top, 9) << row << i;
            EXPECT_LE(bottom, 84 - 9) << row << i;
        }
}

TEST_F(TimerModesTest, MenuBarModePrintsItsLinesDrawsTheIconsAndDrivesThePanel)
{
    begin();
    TimerScripts::menuBar(host(), m_out);
    ASSERT_EQ(m_lines.size(), 9);
    EXPECT_EQ(m_lines.mid(0, 8), TimerScripts::menuBarStateLines(m_startedAt));
    // No tray here: the notch shows as the panel, which stays on screen.
    EXPECT_EQ(m_lines[8], QStringLiteral("MENUBAR mode: false panel visible collapsed: true"));
    EXPECT_TRUE(png(QStringLiteral("icons.png")));
    ASSERT_FALSE(store().openTasks().isEmpty());
    EXPECT_EQ(store().openTasks().first().title, QStringLiteral("Позвонить в банк"));
    EXPECT_EQ(store().openTasks().first().priority, 2);
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("notchTab")), QStringLiteral("tasks"));

    m_scheduler.advance(0.79);
    EXPECT_FALSE(model().expanded());
    m_scheduler.advance(0.02);
    EXPECT_TRUE(model().expanded());
    m_scheduler.advance(1.2);
    ASSERT_EQ(m_lines.size(), 11);
    EXPECT_EQ(m_lines[9], QStringLiteral("MENUBAR expanded visible: true frame: ") +
                              TimerScripts::rectText(QRectF(controller().panel().frameGeometry())) +
                              QStringLiteral(" screen: (0.0, 0.0, 1512.0, 982.0)"));
    EXPECT_EQ(m_lines[10], QStringLiteral("MENUBAR collapsed visible: true"));
    EXPECT_FALSE(model().expanded());
    EXPECT_TRUE(png(QStringLiteral("panel.png")));
    ASSERT_TRUE(store().running());
    EXPECT_EQ(store().running()->title, QStringLiteral("Тест"));
    EXPECT_FALSE(store().running()->planned);
    run();
    ASSERT_TRUE(m_exitedAt);
    EXPECT_NEAR(*m_exitedAt, 2.6, 0.011);
    Defaults::standard().remove(QStringLiteral("notchTab"));
}

} // namespace
