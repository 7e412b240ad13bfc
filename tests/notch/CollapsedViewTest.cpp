/*
 * Tests the collapsed notch view that shows a running timer, first through pure helpers and then
 * as a widget. The helpers turn an entry into shown seconds, time text, a countdown share and a
 * glyph, and give the pulsing dot's opacity curve and frame times. The widget tests build views
 * over the fixture's store, model and controller. They move time by hand with the fixture's clock
 * and scheduler and call tick() to redraw; one test instead uses a live store on the system clock
 * to check the view's own timer. They cover the view's size, the once-a-second text, the limits on
 * repaint and layout, the ring's motion, pause dimming, the lock button's frame and clicks, and
 * the dark scheme.
 */
#include "NotchViewsFixture.h"
#include "platform/Language.h"

#include "kit/ProjectColors.h"
#include "notch/CollapsedView.h"
#include "support/AnimationClock.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const Moment kT0(1765000000.123); // not a whole second, so rounding noise would show

// An entry started elapsed seconds before kT0; with planned set it counts down from that many
// seconds.
Entry entry(double elapsed, std::optional<double> planned = std::nullopt)
{
    Entry e;
    e.start = kT0 - elapsed;
    e.planned = planned;
    return e;
}

struct TextCase {
    const char* name;
    Entry entry;
    const char* text;
};

// Names each parameter by its case name in failure output rather than a raw dump of the struct.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class CollapsedTime : public ::testing::TestWithParam<TextCase> {};

TEST_P(CollapsedTime, ShowsTheSecondsRoundedUp)
{
    const TextCase& c = GetParam();
    // Seconds round up both ways. A stopwatch at 10.2 s shows 0:11, and at 3599.2 s it reaches
    // 1:00:00 in the hours form. A countdown of 1500 − 10.5 = 1489.5 shows 1490 s, which is 24:50.
    EXPECT_EQ(CollapsedView::timeText(CollapsedView::shownSeconds(c.entry, kT0)),
              QString::fromUtf8(c.text));
}

// Still paused: the pause opened pausedFor seconds before kT0, and time since then is not counted.
Entry paused(double elapsed, double pausedFor, std::optional<double> planned = std::nullopt)
{
    Entry e = entry(elapsed, planned);
    e.pausedAt = kT0 - pausedFor;
    return e;
}

// pausedTotal holds ended pauses, taken off the elapsed time.
Entry withPauses(double elapsed, double pausedTotal)
{
    Entry e = entry(elapsed);
    e.pausedTotal = pausedTotal;
    return e;
}

// Pauses are taken off: 100 − 40 = 60 s shows 1:00, and an open pause of 30 s gives 70 s, shown as
// 1:10. A paused countdown of 1500 − (100 − 40) = 1440 s shows 24:00. A countdown past its end
// stays at 0:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollapsedTime,
    ::testing::Values(TextCase{"justStarted", entry(0), "0:00"},
                      TextCase{"tenSeconds", entry(10), "0:10"},
                      TextCase{"partSecond", entry(10.2), "0:11"},
                      TextCase{"hourReachedByRounding", entry(3599.2), "1:00:00"},
                      TextCase{"justUnderAnHour", entry(3598.2), "59:59"},
                      TextCase{"hours", entry(36300), "10:05:00"},
                      TextCase{"pausesLeftOut", withPauses(100, 40), "1:00"},
                      TextCase{"openPauseStandsStill", paused(100, 30), "1:10"},
                      TextCase{"countdown", entry(10, 1500), "24:50"},
                      TextCase{"countdownPartSecond", entry(10.5, 1500), "24:50"},
                      TextCase{"countdownOver", entry(1600, 1500), "0:00"},
                      TextCase{"pausedCountdown", paused(100, 40, 1500), "24:00"},
                      TextCase{"countdownOfHours", entry(0, 7200), "2:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollapsedTimeStill, APausedEntryShowsTheSameTimeLater)
{
    // For a stopwatch and a 900 s countdown alike, 37 more seconds inside the open pause change
    // nothing.
    for (std::optional<double> planned : {std::optional<double>(), std::optional<double>(900)}) {
        Entry e = paused(200, 20, planned);
        const QString now = CollapsedView::timeText(CollapsedView::shownSeconds(e, kT0));
        EXPECT_EQ(CollapsedView::timeText(CollapsedView::shownSeconds(e, kT0 + 37)), now);
    }
}

TEST(CountdownRing, FractionIsTheShareOfTheCountdownLeft)
{
    struct Case {
        Entry e;
        double fraction;
    };
    // Worked shares: 300 s with 100 s paused counts 200 s, leaving 400 of 600. 0.2 s into a 0.5 s
    // countdown leaves 0.3, divided by 1 s rather than by 0.5.
    for (const Case& c : {Case{entry(10, 1500), 1490.0 / 1500}, Case{entry(0, 1500), 1.0},
                          Case{entry(1600, 1500), 0.0},
                          Case{entry(0.2, 0.5), 0.3}, // under a second: counted against 1 s
                          Case{entry(5), 0.0},        // a stopwatch has no countdown
                          Case{paused(300, 100, 600), 400.0 / 600}}) {
        EXPECT_NEAR(CountdownRing::fraction(c.e, kT0), c.fraction, 1e-6);
    }
}

TEST(CollapsedGlyph, PauseWinsOverEmojiThenDotOrRing)
{
    struct Case {
        Entry e;
        CollapsedView::Glyph glyph;
    };
    Entry emoji = entry(5);
    emoji.emoji = QStringLiteral("📎");
    Entry pausedEmoji = paused(5, 1, 300);
    pausedEmoji.emoji = QStringLiteral("📎");
    Entry emptyEmoji = entry(5, 300);
    emptyEmoji.emoji = QString();
    for (const Case& c :
         {Case{entry(5), CollapsedView::Glyph::pulse},
          Case{entry(5, 300), CollapsedView::Glyph::ring}, Case{emoji, CollapsedView::Glyph::emoji},
          Case{pausedEmoji, CollapsedView::Glyph::pause},
          Case{paused(5, 1), CollapsedView::Glyph::pause},
          Case{emptyEmoji, CollapsedView::Glyph::ring}})
        EXPECT_EQ(CollapsedView::glyphFor(c.e), c.glyph);
}

TEST(PulseDot, BreathesBetweenFullAndDimOpacity)
{
    // One cycle lasts 2.8 s: full at 0, dim 0.45 at 1.4 s, and full again at 2.8 s. 0.725 is the
    // midpoint of 1.0 and 0.45, met at the quarter points.
    EXPECT_DOUBLE_EQ(PulseDot::opacityAt(0), 1.0);
    EXPECT_NEAR(PulseDot::opacityAt(1.4), 0.45, 1e-9);
    EXPECT_NEAR(PulseDot::opacityAt(2.8), 1.0, 1e-9);
    EXPECT_NEAR(PulseDot::opacityAt(0.7), 0.725, 1e-3); // halfway down the ease-in-out
    EXPECT_NEAR(PulseDot::opacityAt(2.1), 0.725, 1e-3); // halfway up again
    EXPECT_NEAR(PulseDot::opacityAt(1.4 + 2.8 * 5), 0.45, 1e-9);
    double last = 1.0;
    // Through the first half-cycle the opacity falls at every sample and never goes below dim.
    for (double t = 0.05; t <= 1.4; t += 0.05) {
        const double o = PulseDot::opacityAt(t);
        EXPECT_LT(o, last) << t;
        EXPECT_GE(o, 0.45);
        last = o;
    }
}

// The frames fall where the opacity has moved by one even step: over two cycles, 16 steps each
// way, each frame 1/16 of the way between full and dim from the last, never more than about 20
// frames a second, and the cycle's turning points (full and dim) among them.
TEST(PulseDot, FramesFallAtEvenStepsOfOpacity)
{
    // The opacity change per frame: with dim 0.45 and 16 steps each way it is 0.55 / 16 =
    // 0.034375.
    const double step = (1.0 - PulseDot::dimOpacity) / PulseDot::stepsEachWay;
    double t = 0;
    int frames = 0;
    double shortest = 1e9;
    // Two cycles are four half-periods; the 1e-6 margin keeps rounding in the summed frame times
    // from adding one more frame.
    while (t < 4 * PulseDot::halfPeriod - 1e-6) {
        const double next = PulseDot::nextFrameAfter(t);
        ASSERT_GT(next, t);
        EXPECT_NEAR(std::abs(PulseDot::opacityAt(next) - PulseDot::opacityAt(t)), step, 1e-6)
            << "from " << t << " to " << next;
        shortest = std::min(shortest, next - t);
        t = next;
        ++frames;
    }
    // 16 frames down and 16 up per cycle, over two cycles: 64 frames.
    EXPECT_EQ(frames, 4 * PulseDot::stepsEachWay);
    EXPECT_NEAR(t, 4 * PulseDot::halfPeriod, 1e-6);
    // 0.048 s is just under 1/20 s between frames.
    EXPECT_GT(shortest, 0.048) << "at most about 20 frames a second";
    // The frame right before the turning point lands exactly on the dim opacity.
    EXPECT_NEAR(PulseDot::opacityAt(PulseDot::nextFrameAfter(PulseDot::halfPeriod - 1e-4)), 0.45,
                1e-6);
}

class CollapsedViewTest : public NotchViewsTest {
protected:
    // Sized to its own hint, so the size and geometry checks see the laid-out view.
    std::unique_ptr<CollapsedView> view()
    {
        auto v = std::make_unique<CollapsedView>(store(), model(), controller());
        v->resize(v->sizeHint());
        return v;
    }
};

TEST_F(CollapsedViewTest, IdleIsExactlyTheNotchAndShowsNothing)
{
    auto v = view();
    EXPECT_EQ(v->sizeHint(), QSize(185, 32));
    EXPECT_FALSE(v->isRunning());
    EXPECT_EQ(v->glyph(), CollapsedView::Glyph::none);
    EXPECT_TRUE(v->lockButton()->isHidden());
    EXPECT_TRUE(v->text().isEmpty());
    EXPECT_FALSE(model().lockFrame);
}

TEST_F(CollapsedViewTest, RunningGrowsTwoWingsAndRoomForTheGlowOnARealNotch)
{
    struct Case {
        bool aurora;
        bool hasNotch;
        QSize size;
    };
    // The timer starts before each view is made, so each view is sized for a running entry. The
    // aurora style adds 4 points of height only with a real notch.
    start();
    for (const Case& c : {Case{false, true, {333, 32}}, Case{true, true, {333, 36}},
                          Case{true, false, {333, 32}}}) {
        SCOPED_TRACE(testing::Message() << c.aurora << c.hasNotch);
        m_defaults.set(QStringLiteral("style.aurora"), c.aurora);
        model().setHasNotch(c.hasNotch);
        auto v = view();
        EXPECT_EQ(v->sizeHint(), c.size);
    }
    store().stop();
    auto v = view();
    EXPECT_EQ(v->sizeHint(), QSize(185, 32));
}

TEST_F(CollapsedViewTest, CountsEverySecond)
{
    start();
    auto v = view();
    QStringList shown;
    // 62 texts cover the rollover from 0:59 to 1:00; removeDuplicates returning 0 shows that no
    // text repeated.
    for (int i = 0; i < 62; ++i) {
        shown << v->text();
        m_clock.advance(1);
        v->tick();
    }
    EXPECT_EQ(shown[0], QStringLiteral("0:00"));
    EXPECT_EQ(shown[1], QStringLiteral("0:01"));
    EXPECT_EQ(shown[59], QStringLiteral("0:59"));
    EXPECT_EQ(shown[60], QStringLiteral("1:00"));
    EXPECT_EQ(shown[61], QStringLiteral("1:01"));
    EXPECT_EQ(shown.removeDuplicates(), 0);
}

// The once-a-second redraw repaints the time alone: the notch is laid out again only when the
// time's width changes, and then the time keeps its full text and its right edge.
TEST_F(CollapsedViewTest, TheSecondsRedrawRepaintsOnlyTheTime)
{
    start();
    // 597.5 s rounds up to 9:58. The next seconds show 9:59, 10:00, 10:01 and 10:02, and the step
    // to 10:00 widens the text, so both the layout rule and the fixed right edge are exercised.
    m_clock.advance(597.5);
    auto v = view();
    v->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    QApplication::processEvents();
    // Counts layout requests and records each painted rect in the coordinates of the top-level
    // window, which is the shown view itself.
    struct Counter : QObject {
        int layouts = 0;
        QList<QRect> repainted;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::LayoutRequest) ++layouts;
            if (e->type() == QEvent::Paint)
                repainted << static_cast<QPaintEvent*>(e)->rect().translated(
                    static_cast<QWidget*>(o)->mapTo(static_cast<QWidget*>(o)->window(), QPoint()));
            return false;
        }
    } counter;
    v->installEventFilter(&counter);
    for (QWidget* w : v->findChildren<QWidget*>())
        w->installEventFilter(&counter);
    // The right edge before any tick; each later second must keep it.
    const int right = v->timeLabel()->geometry().right();
    for (int second = 0; second < 4; ++second) {
        counter.layouts = 0;
        counter.repainted.clear();
        const int width = v->timeLabel()->sizeHint().width();
        m_clock.advance(1);
        v->tick();
        QApplication::processEvents();
        SCOPED_TRACE(v->text().toStdString());
        // A layout is expected exactly when the label's preferred width changed.
        const bool wider = v->timeLabel()->sizeHint().width() != width;
        EXPECT_EQ(counter.layouts > 0, wider);
        EXPECT_FALSE(static_cast<TextLine*>(v->timeLabel())->isElided());
        EXPECT_EQ(v->timeLabel()->geometry().right(), right);
        for (const QRect& r : std::as_const(counter.repainted))
            EXPECT_TRUE(
                QRect(v->timeLabel()->mapTo(v.get(), QPoint()), v->timeLabel()->size()).contains(r))
                << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    EXPECT_EQ(v->text(), QStringLiteral("10:02"));
}

TEST_F(CollapsedViewTest, ItsOwnTimerRedrawsTheTimeOnceASecond)
{
    // A store on the system clock, so the view's own once-a-second timer moves the text.
    Store live(Store::Deps{folder() + QStringLiteral("-live"), m_defaults, Clock::system(),
                           Scheduler::main(), AppLanguage::shared()});
    live.start(QStringLiteral("Работа"), std::nullopt, Given<double>::none());
    CollapsedView v(live, model(), controller());
    const QString first = v.text();
    QElapsedTimer t;
    t.start();
    // Waits for the redraw, however late a busy machine brings the timer.
    while (v.text() == first && t.elapsed() < 15000)
        wait(50);
    EXPECT_NE(v.text(), first);
    EXPECT_GE(t.elapsed(), 200); // not redrawn at once, but when a second has gone by
    live.stop();
}

// The controller's once-a-second check wakes the program anyway: the time is redrawn in that
// wake-up, with the clock the check read.
TEST_F(CollapsedViewTest, TheControllersOnceASecondCheckRedrawsTheTime)
{
    start();
    auto v = view();
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        // No tick() call here: each step of the scheduler alone must redraw the text.
        m_scheduler.advance(NotchController::tickPeriod);
        shown << v->text();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0:01"), QStringLiteral("0:02"),
                                  QStringLiteral("0:03")}));
    store().stop();
    m_scheduler.advance(NotchController::tickPeriod);
    // After stop, the next check clears the text and the view stops ticking.
    EXPECT_FALSE(v->isTicking());
    EXPECT_EQ(v->text(), QString());
}

TEST_F(CollapsedViewTest, RedrawsOnlyWhileATimerRuns)
{
    auto v = view();
    EXPECT_FALSE(v->isTicking());
    start();
    EXPECT_TRUE(v->isTicking());
    store().stop();
    EXPECT_FALSE(v->isTicking());
    start();
    // A view made while a timer already runs ticks from the start.
    EXPECT_TRUE(view()->isTicking());
}

TEST_F(CollapsedViewTest, StopwatchShowsThePulsingDotInTheProjectColour)
{
    const Project p =
        store().addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("green")));
    start(QStringLiteral("Работа"), p.id);
    auto v = view();
    ASSERT_EQ(v->glyph(), CollapsedView::Glyph::pulse);
    ASSERT_TRUE(v->pulseDot());
    // "green" maps to the system green. Once the project list is cleared, the entry's id finds
    // nothing and the same dot turns gray.
    EXPECT_EQ(v->pulseDot()->color(), Theme::system(SystemColor::Green));
    EXPECT_DOUBLE_EQ(v->textOpacity(), 1.0);
    // A deleted project leaves the entry with an id that matches nothing: gray.
    store().editProjects([](QList<Project>& list) { list.clear(); });
    EXPECT_EQ(v->pulseDot()->color(), Theme::system(SystemColor::Gray));
}

TEST_F(CollapsedViewTest, CountdownShowsTheRingAndCountsDown)
{
    const Project p =
        store().addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("#336699")));
    start(QStringLiteral("Созвон"), p.id, 1500.0);
    auto v = view();
    ASSERT_EQ(v->glyph(), CollapsedView::Glyph::ring);
    // A custom hex colour is used as given.
    EXPECT_EQ(v->ring()->color(), QColor(0x33, 0x66, 0x99));
    m_clock.advance(10);
    v->tick();
    EXPECT_EQ(v->text(), QStringLiteral("24:50"));
    EXPECT_NEAR(v->ring()->target(), 1490.0 / 1500, 1e-9);
    // Here shown equals target at once; after the countdown runs out, the text and the ring both
    // sit at zero.
    EXPECT_NEAR(v->ring()->shown(), 1490.0 / 1500, 1e-9);
    m_clock.advance(1500);
    v->tick();
    EXPECT_EQ(v->text(), QStringLiteral("0:00"));
    EXPECT_DOUBLE_EQ(v->ring()->shown(), 0.0);
}

TEST_F(CollapsedViewTest, RingMovesLinearlyOverASecondToItsNewShare)
{
    // A stepped clock drives the animations, so the test sets how much animation time passes.
    SteppedAnimationClock animations;
    Motion::setAnimationsEnabled(true);
    start(QStringLiteral("Созвон"), std::nullopt, 10.0);
    auto v = view();
    m_clock.advance(5);
    v->tick();
    EXPECT_NEAR(v->ring()->target(), 0.5, 1e-9);
    // A 10 s countdown 5 s in has target 0.5; shown moves linearly from 1.0 over a second,
    // reaching 0.5 and staying there.
    EXPECT_NEAR(v->ring()->shown(), 1.0, 1e-9); // just started towards it
    animations.step(500);
    EXPECT_NEAR(v->ring()->shown(), 0.75, 0.02) << "half way in half a second";
    animations.step(700);
    EXPECT_NEAR(v->ring()->shown(), 0.5, 1e-9);
}

// A second of a long countdown moves the arc by far less than a pixel: the ring takes the new
// share at once and is drawn again only when its arc has gone a quarter of a device pixel; a
// short countdown's arc, which moves visibly each second, still moves there over the second.
TEST_F(CollapsedViewTest, RingDrawsOnlyArcMovesTheEyeCanSee)
{
    SteppedAnimationClock animations;
    Motion::setAnimationsEnabled(true);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    struct Case {
        double planned;
        bool moving;
        int drawings; // in 60 seconds
    };
    // An hour's arc moves 0.0096 pixels a second, a quarter of a pixel in 26 seconds; a
    // minute's 0.58 pixels a second.
    for (const Case& c : {Case{3600, false, 2}, Case{60, true, 60}}) {
        SCOPED_TRACE(c.planned);
        start(QStringLiteral("Созвон"), std::nullopt, c.planned);
        // A ring on its own, built from the running entry, so only its paints are counted.
        CountdownRing ring(*store().running(), Qt::white, m_clock.now());
        ring.resize(ring.sizeHint());
        ring.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ring));
        QApplication::processEvents();
        // The pixel thresholds assume one device pixel per point.
        ASSERT_EQ(ring.devicePixelRatioF(), 1.0);
        PaintCounter counter;
        ring.installEventFilter(&counter);
        for (int second = 0; second < 60; ++second) {
            m_clock.advance(1);
            ring.tick(m_clock.now());
            // A long countdown takes each new share at once without moving; a short one moves
            // toward it.
            EXPECT_EQ(ring.isMoving(), c.moving);
            animations.step(1000);
            QApplication::processEvents();
            EXPECT_FALSE(ring.isMoving());
            EXPECT_DOUBLE_EQ(ring.shown(), ring.target());
        }
        // The hour ring repaints at least twice in 60 s and no more. The minute ring repaints at
        // least once a second, and at most 8 times in each second of motion.
        EXPECT_GE(counter.paints, c.drawings);
        EXPECT_LE(counter.paints, c.moving ? 60 * 8 : c.drawings);
        store().stop();
    }
}

TEST_F(CollapsedViewTest, EmojiThenPauseSignWithDimmedStillTime)
{
    // A 600 s countdown with an emoji: after 30 s, pausing leaves 570 s, shown as 9:30.
    start(QStringLiteral("Тест"), std::nullopt, 600.0, QStringLiteral("📎"));
    auto v = view();
    EXPECT_EQ(v->glyph(), CollapsedView::Glyph::emoji);
    m_clock.advance(30);
    store().togglePause();
    EXPECT_EQ(v->glyph(), CollapsedView::Glyph::pause);
    EXPECT_DOUBLE_EQ(v->textOpacity(), 0.4);
    const QString still = v->text();
    EXPECT_EQ(still, QStringLiteral("9:30"));
    m_clock.advance(45);
    // 45 s inside the pause leave the text unchanged; one second after resuming, 569 s shows 9:29.
    v->tick();
    EXPECT_EQ(v->text(), still);
    store().togglePause();
    EXPECT_EQ(v->glyph(), CollapsedView::Glyph::emoji);
    EXPECT_DOUBLE_EQ(v->textOpacity(), 1.0);
    m_clock.advance(1);
    v->tick();
    EXPECT_EQ(v->text(), QStringLiteral("9:29"));
}

TEST_F(CollapsedViewTest, LockButtonSitsAfterTheGlyphAndItsFrameGoesToTheModel)
{
    struct Case {
        std::optional<double> planned;
        std::optional<QString> emoji;
        double glyphWidth;
    };
    // The stopwatch gets the pulse dot and the countdown gets the ring; the lock follows whichever
    // glyph is shown.
    for (const Case& c : {Case{std::nullopt, std::nullopt, PulseDot::side},
                          Case{300.0, std::nullopt, CountdownRing::side}}) {
        start(QStringLiteral("Работа"), std::nullopt, c.planned, c.emoji);
        // Placed 100 points into a host window, as inside the panel.
        QWidget host;
        host.resize(600, 40);
        auto* v = new CollapsedView(store(), model(), controller(), &host);
        v->setGeometry(100, 0, 333, 32);
        host.show();
        // Host offset 100 plus the leading padding, the glyph's width and the lock padding,
        // rounded to whole points.
        const double x =
            100 + CollapsedView::leadingPadding + c.glyphWidth + CollapsedView::lockPadding;
        ASSERT_TRUE(model().lockFrame);
        EXPECT_EQ(*model().lockFrame, QRectF(std::round(x), 5, 22, 22));
        // It follows the view when the view moves in the window.
        v->move(150, 0);
        // Moving the view 50 points moves the frame by the same 50.
        EXPECT_EQ(model().lockFrame->left(), std::round(x) + 50);
        store().stop();
        EXPECT_FALSE(model().lockFrame) << "no lock button without a timer";
        start();
        EXPECT_TRUE(model().lockFrame);
        // host owns the view; deleting the view first takes it out of host and must clear the
        // model's frame.
        delete v;
        EXPECT_FALSE(model().lockFrame) << "gone with the view";
        store().stop();
    }
}

TEST_F(CollapsedViewTest, LockButtonTogglesTheLockWithoutOpeningThePanel)
{
    start();
    auto v = view();
    v->show();
    LockButton* lock = v->lockButton();
    EXPECT_FALSE(model().locked());
    EXPECT_EQ(lock->icon(), QStringLiteral("lock-open"));
    // An open lock is dimmer (0.22) than a closed one (0.55). Each click flips the lock, stores
    // notchLocked in the defaults and plays one alignment tap, and never expands the panel.
    EXPECT_DOUBLE_EQ(lock->iconOpacity(), 0.22);
    EXPECT_EQ(lock->toolTip(), QStringLiteral("Не раскрывать при наведении"));

    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(model().locked());
    EXPECT_TRUE(store().defaults().boolValue(QStringLiteral("notchLocked")));
    EXPECT_EQ(lock->icon(), QStringLiteral("lock"));
    EXPECT_DOUBLE_EQ(lock->iconOpacity(), 0.55);
    EXPECT_EQ(lock->toolTip(), QStringLiteral("Раскрывать при наведении"));
    EXPECT_FALSE(model().expanded());
    EXPECT_EQ(m_taps, QList<Haptics::Pattern>{Haptics::Pattern::alignment});

    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(model().locked());
    EXPECT_FALSE(store().defaults().boolValue(QStringLiteral("notchLocked")));
    EXPECT_FALSE(model().expanded());
    EXPECT_EQ(m_taps.size(), 2);
}

TEST_F(CollapsedViewTest, AClickElsewhereOpensThePanelAlsoWhenIdle)
{
    for (bool running : {false, true}) {
        if (running) start();
        // Collapse first, so each pass starts from a closed panel.
        controller().collapse();
        auto v = view();
        v->show();
        // A point 5 pixels from the right edge, away from the lock button near the glyph, opens
        // the panel whether or not a timer runs.
        QTest::mouseClick(v.get(), Qt::LeftButton, {}, QPoint(v->width() - 5, 10));
        EXPECT_TRUE(model().expanded()) << running;
    }
}

TEST_F(CollapsedViewTest, DrawsInTheDarkSchemeWhateverTheAppearance)
{
    auto v = view();
    // The dark scheme and white ink hold whatever the system appearance is.
    EXPECT_EQ(Theme::schemeOf(v.get()), Scheme::Dark);
    EXPECT_EQ(Theme::color(Role::NotchInk, v.get()), QColor(Qt::white));
}

} // namespace
