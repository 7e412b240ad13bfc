#include "NotchViewsFixture.h"

#include "kit/IntelligenceGlow.h"
#include "kit/NotchBackground.h"
#include "notch/CollapsedView.h"
#include "notch/DirectPaint.h"
#include "notch/ExpandedView.h"
#include "notch/NotchRootView.h"
#include "notch/StopBurst.h"
#include "notch/TodayStrip.h"
#include "support/AnimationClock.h"

#include <QBackingStore>

#include <cmath>

namespace {

// Counts the paint events of a window and its widgets.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget& window)
    {
        window.installEventFilter(this);
        for (QWidget* w : window.findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    QHash<QObject*, int> paints;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints[o];
        return false;
    }
};

// What the window's buffer shows in `around` is what it shows once the whole window is painted
// again as any widget is.
void expectShownAsRepainted(QWidget& window, const QRect& around)
{
    const auto* shown = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    ASSERT_TRUE(shown);
    const QImage before = shown->copy(around);
    window.update();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(before, shown->copy(around));
}

class NotchRootViewTest : public NotchViewsTest {
protected:
    std::unique_ptr<NotchRootView> root()
    {
        auto r = std::make_unique<NotchRootView>(store(), model(), controller(), m_shell);
        r->resize(800, 600);
        r->show();
        return r;
    }
    // A small notch on screen with a stopwatch running, whose dot is about to breathe; null
    // when the notch does not come on screen.
    std::unique_ptr<NotchRootView> breathingRoot()
    {
        start();
        auto r = root();
        r->resize(400, 60);
        r->layoutNow();
        if (!QTest::qWaitForWindowExposed(r.get())) return nullptr;
        QApplication::processEvents();
        Motion::setAnimationsEnabled(true);
        return r;
    }
    void expand(NotchRootView& r)
    {
        controller().expand();
        r.layoutNow();
    }
};

TEST_F(NotchRootViewTest, IdleShowsTheEmptyCollapsedNotchAndReportsItsSize)
{
    auto r = root();
    ASSERT_TRUE(r->collapsedView());
    EXPECT_EQ(r->targetSize(), QSizeF(185, 32));
    EXPECT_EQ(r->currentShape(), (NotchShape{6, 10, false}));
    EXPECT_FALSE(r->reportedSize()) << "the first size goes out on the next turn";
    QApplication::processEvents();
    EXPECT_EQ(r->reportedSize(), QSizeF(185, 32));
    EXPECT_EQ(model().shapeSize(), QSizeF(185, 32));
    // Hung from the top centre of the panel.
    EXPECT_EQ(r->notch()->geometry(), QRect(308, 0, 185, 32));
}

TEST_F(NotchRootViewTest, AStartGrowsTheWingsWithTheWobble)
{
    auto r = root();
    r->layoutNow();
    start();
    r->layoutNow();
    EXPECT_EQ(r->lastMotion(), NotchRootView::Motion::wobble);
    EXPECT_EQ(r->targetSize(), QSizeF(333, 32));
    EXPECT_EQ(model().shapeSize(), QSizeF(333, 32));
    store().stop();
    r->layoutNow();
    EXPECT_EQ(r->lastMotion(), NotchRootView::Motion::wobble);
    EXPECT_EQ(model().shapeSize(), QSizeF(185, 32));
}

TEST_F(NotchRootViewTest, OpeningSwapsInAFreshExpandedViewWithTheSpringAndBigRadii)
{
    auto r = root();
    r->layoutNow();
    expand(*r);
    ExpandedView* first = r->expandedView();
    ASSERT_TRUE(first);
    EXPECT_FALSE(r->collapsedView());
    EXPECT_EQ(r->lastMotion(), NotchRootView::Motion::spring);
    EXPECT_EQ(r->targetShape(), (NotchShape{12, 26, false}));
    EXPECT_EQ(model().shapeSize(), r->targetSize());
    EXPECT_FALSE(model().lockFrame);

    controller().collapse();
    r->layoutNow();
    EXPECT_TRUE(r->collapsedView());
    EXPECT_EQ(r->targetShape(), (NotchShape{6, 10, false}));
    expand(*r);
    EXPECT_TRUE(r->expandedView());
}

TEST_F(NotchRootViewTest, OpeningAndStartingTogetherUseTheSpring)
{
    auto r = root();
    r->layoutNow();
    controller().expand();
    start();
    r->layoutNow();
    EXPECT_EQ(r->lastMotion(), NotchRootView::Motion::spring);
}

TEST_F(NotchRootViewTest, ChangesPickTheSpringOfTheLowestBinding)
{
    using S = NotchRootView::State;
    using M = NotchRootView::Motion;
    const S base;
    struct Case {
        const char* name;
        std::function<void(S&)> change;
        M motion;
    };
    const QUuid id = QUuid::createUuid();
    const QList<Case> cases{
        {"nothing", [](S&) {}, M::none},
        {"expanded", [](S& s) { s.expanded = true; }, M::spring},
        {"running", [](S& s) { s.running = true; }, M::wobble},
        {"runningAndExpanded", [](S& s) { s.running = s.expanded = true; }, M::spring},
        {"runningAndTimeUp",
         [&](S& s) {
             s.running = true;
             s.timeUp = id;
         },
         M::wobble},
        {"creatingProject", [](S& s) { s.creatingProject = true; }, M::spring},
        {"commenting", [&](S& s) { s.commentingEntryID = id; }, M::spring},
        {"timeUp", [&](S& s) { s.timeUp = id; }, M::spring},
        {"dueTask", [&](S& s) { s.dueTask = id; }, M::spring},
        {"editingNote", [&](S& s) { s.editingNoteID = id; }, M::spring},
        {"customTimer", [](S& s) { s.customTimer = true; }, M::spring},
        {"pickingEmoji", [](S& s) { s.pickingEmoji = true; }, M::spring},
        {"dueFor", [&](S& s) { s.dueFor = id; }, M::spring},
        {"pickingNewDue", [](S& s) { s.pickingNewDue = true; }, M::spring},
        {"pickingNewEmoji", [](S& s) { s.pickingNewEmoji = true; }, M::spring},
        {"undoOffer", [&](S& s) { s.undoOffer = id; }, M::spring},
        {"settingsAlone", [](S& s) { s.aurora = s.glass = true; }, M::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S changed = base;
        c.change(changed);
        EXPECT_EQ(NotchRootView::motionFor(base, changed), c.motion);
    }
}

TEST_F(NotchRootViewTest, MenuBarModeDrawsARoundedRectangle)
{
    auto r = root();
    model().setMenuBarMode(true);
    r->layoutNow();
    EXPECT_TRUE(r->targetShape().isPanel);
    EXPECT_EQ(r->targetShape().bottomRadius, 10);
    expand(*r);
    EXPECT_EQ(r->targetShape(), (NotchShape{12, 26, true}));
}

TEST_F(NotchRootViewTest, AuroraGlowByState)
{
    m_defaults.set(QStringLiteral("style.aurora"), true);
    auto r = root();
    r->layoutNow();
    EXPECT_FALSE(r->glow()) << "collapsed without a timer";
    start();
    r->layoutNow();
    ASSERT_TRUE(r->glow());
    EXPECT_DOUBLE_EQ(r->glow()->strength(), 0.85);
    EXPECT_DOUBLE_EQ(r->glow()->scale(), 0.3);
    EXPECT_FALSE(r->glow()->animated());
    QPointer<IntelligenceGlow> collapsedGlow = r->glow();
    expand(*r);
    ASSERT_TRUE(r->glow());
    EXPECT_FALSE(collapsedGlow) << "a new glow for the expanded look";
    EXPECT_DOUBLE_EQ(r->glow()->strength(), 1.0);
    EXPECT_DOUBLE_EQ(r->glow()->scale(), 1.0);
    EXPECT_TRUE(r->glow()->animated());
    m_defaults.set(QStringLiteral("style.aurora"), false);
    r->layoutNow();
    EXPECT_FALSE(r->glow());
}

TEST_F(NotchRootViewTest, ShinesWhenTheStartPulseChangesOnly)
{
    auto r = root();
    r->layoutNow();
    start();
    r->layoutNow();
    EXPECT_EQ(r->shineCount(), 0);
    model().setStartPulse(model().startPulse() + 1);
    r->layoutNow();
    EXPECT_EQ(r->shineCount(), 1);
    r->layoutNow();
    EXPECT_EQ(r->shineCount(), 1);
}

TEST_F(NotchRootViewTest, GlassSettingReachesTheBackdrop)
{
    auto r = root();
    r->layoutNow();
    EXPECT_FALSE(r->background()->current().glassGroup);
    m_defaults.set(QStringLiteral("style.glass"), true);
    r->layoutNow();
    EXPECT_TRUE(r->background()->current().glassGroup);
}

TEST_F(NotchRootViewTest, TheSilhouetteSpringsToItsSizeWhileTheContentStaysInPlace)
{
    SteppedAnimationClock animations;
    Motion::setAnimationsEnabled(true);
    auto r = root();
    r->layoutNow();
    start();
    r->layoutNow();
    EXPECT_TRUE(r->isAnimating());
    EXPECT_EQ(r->currentSize().width(), 185) << "nothing moves before time passes";
    const QPoint contentAt = r->content()->mapTo(r.get(), QPoint(0, 0));
    // The wobble (0.48 s, damping 0.62) is about half way after 0.1 s and overshoots its size by
    // about 8 % at 0.3 s.
    const auto wobbleAt = [](double t) {
        return 185 + (333 - 185) * ::Motion::spring(NotchMotion::wobble.response,
                                                    NotchMotion::wobble.damping, t);
    };
    animations.step(100);
    const double early = r->currentSize().width();
    EXPECT_NEAR(early, wobbleAt(0.1), 8);
    EXPECT_GT(early, 185);
    EXPECT_LT(early, 333);
    EXPECT_EQ(r->content()->mapTo(r.get(), QPoint(0, 0)), contentAt);
    animations.step(200);
    EXPECT_NEAR(r->currentSize().width(), wobbleAt(0.3), 8);
    EXPECT_GT(r->currentSize().width(), 333) << "the wobble overshoots";
    EXPECT_EQ(r->content()->mapTo(r.get(), QPoint(0, 0)), contentAt);
    EXPECT_TRUE(r->isAnimating());
    animations.step(int(std::ceil(
        ::Motion::settleTime(NotchMotion::wobble.response, NotchMotion::wobble.damping) * 1000)));
    EXPECT_FALSE(r->isAnimating());
    EXPECT_EQ(r->currentSize(), QSizeF(333, 32));
    EXPECT_EQ(r->notch()->geometry(), QRect(234, 0, 333, 32));
    EXPECT_EQ(r->content()->mapTo(r.get(), QPoint(0, 0)), contentAt);
}

// The size a start or a stop brings may arrive after the change itself (the collapsed view lays
// out its wings once it has seen the change); however long the machine takes meanwhile, the
// wings still come and go with the wobble. Once the event loop has seen the change through, its
// spring lapses.
TEST_F(NotchRootViewTest, ABusyMachineStillMovesTheWingsWithTheWobble)
{
    auto r = root();
    r->layoutNow();
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running);
        if (running)
            start();
        else
            store().stop();
        QTest::qSleep(300); // other work holds the machine between the change and the layout
        r->layoutNow();
        ASSERT_EQ(r->targetSize(), QSizeF(running ? 333 : 185, 32));
        EXPECT_EQ(r->lastMotion(), NotchRootView::Motion::wobble);
        QCoreApplication::sendPostedEvents();
    }

    model().setNotchSize(QSizeF(200, 32));
    r->layoutNow();
    EXPECT_EQ(r->targetSize(), QSizeF(200, 32));
    EXPECT_EQ(r->lastMotion(), NotchRootView::Motion::none) << "a size change of its own";
}

TEST_F(NotchRootViewTest, PaintsABlackSilhouetteWithTheTimerInside)
{
    start(QStringLiteral("Тест"), std::nullopt, 600.0);
    auto r = root();
    r->resize(400, 60);
    r->layoutNow();
    QImage img(r->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    r->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // Left and right of the silhouette the panel stays clear; inside it is black.
    EXPECT_EQ(qAlpha(img.pixel(10, 10)), 0);
    EXPECT_EQ(qAlpha(img.pixel(390, 10)), 0);
    EXPECT_EQ(img.pixelColor(200, 28), QColor(Qt::black));
    EXPECT_EQ(qAlpha(img.pixel(200, 45)), 0) << "nothing below the notch";
    // The time text draws white pixels in the right wing.
    int white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 400 / 2 + 185 / 2; x < 400 / 2 + 333 / 2; ++x)
            if (img.pixelColor(x, y).lightness() > 200) ++white;
    EXPECT_GT(white, 10);
}

// A frame of the running stopwatch's breathing dot redraws the dot's own square, no widget of
// the notch paints for it, and it leaves the picture a full redraw at the same opacity leaves.
TEST_F(NotchRootViewTest, ThePulseDotsFramesRedrawOnlyItsOwnSquare)
{
    auto r = breathingRoot();
    ASSERT_TRUE(r) << "the notch is on screen";
    PulseDot* dot = r->collapsedView()->pulseDot();
    ASSERT_TRUE(dot);

    PaintCounter counter(*r);
    // Each frame's update goes out as the event loop would send it.
    const auto frame = [dot](double t) {
        dot->showFrame(t);
        QCoreApplication::sendPostedEvents();
    };
    frame(0.3);
    counter.paints.clear();
    const double times[] = {0.4, 0.5, 0.7, 0.9, 1.1, 1.3};
    for (double t : times)
        frame(t);
    for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it)
        ADD_FAILURE() << it.key()->metaObject()->className() << " painted " << it.value()
                      << " times for the dot's frames";
    EXPECT_DOUBLE_EQ(dot->opacity(), PulseDot::opacityAt(1.3));

    // What the window shows around and in the dot is what a full redraw draws.
    const QRect around =
        QRect(dot->mapTo(r.get(), QPoint(0, 0)), dot->size()).adjusted(-3, -3, 3, 3);
    const auto* shown = dynamic_cast<QImage*>(r->backingStore()->paintDevice());
    ASSERT_TRUE(shown);
    QImage full(r->size(), QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    r->render(&full, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shown->copy(around).convertToFormat(QImage::Format_ARGB32_Premultiplied),
              full.copy(around));
    EXPECT_NE(shown->copy(around).pixelColor(around.width() / 2, around.height() / 2),
              full.pixelColor(0, 0))
        << "the dot is drawn";
}

// The breathing repeats its frames, each drawn once over what lies beneath: a frame shown again
// a cycle later, and after the dot has changed colour, is the picture a full redraw at the same
// opacity and colour draws.
TEST_F(NotchRootViewTest, TheDotsRepeatedFramesShowItsOpacityAndColourOfTheMoment)
{
    auto r = breathingRoot();
    ASSERT_TRUE(r) << "the notch is on screen";
    PulseDot* dot = r->collapsedView()->pulseDot();
    ASSERT_TRUE(dot);
    const QRect around =
        QRect(dot->mapTo(r.get(), QPoint(0, 0)), dot->size()).adjusted(-3, -3, 3, 3);
    // What the window shows around the dot, and what it shows once the dot and what lies
    // beneath it are painted again as any widget is.
    const auto shownEqualsFullRedraw = [&] {
        const auto* shown = dynamic_cast<QImage*>(r->backingStore()->paintDevice());
        ASSERT_TRUE(shown);
        const QImage framed = shown->copy(around);
        dot->update();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(framed, shown->copy(around));
    };
    const auto frame = [dot](double t) {
        dot->showFrame(t);
        QCoreApplication::sendPostedEvents();
    };
    const double period = 2 * PulseDot::halfPeriod;
    struct Step {
        double t;
        QColor color;
    };
    // Moments of a cycle in the first colour, the same moments a cycle later, the second of them
    // in another colour.
    for (const Step& step : {Step{0.3, Qt::green}, Step{0.5, Qt::green}, Step{0.7, Qt::green},
                             Step{0.3 + period, Qt::green}, Step{0.5 + period, Qt::red},
                             Step{0.7 + period, Qt::red}, Step{0.3 + 2 * period, Qt::red}}) {
        SCOPED_TRACE(step.t);
        if (dot->color() != step.color) {
            dot->setColor(step.color);
            QCoreApplication::sendPostedEvents();
        }
        frame(step.t);
        EXPECT_DOUBLE_EQ(dot->opacity(), PulseDot::opacityAt(step.t));
        shownEqualsFullRedraw();
    }
}

// The breathing goes on cycle after cycle with no widget of the notch painting for it while
// nothing beneath the dot changes.
TEST_F(NotchRootViewTest, TheDotBreathesOnWithoutRepaintingTheNotch)
{
    auto r = breathingRoot();
    ASSERT_TRUE(r) << "the notch is on screen";
    PulseDot* dot = r->collapsedView()->pulseDot();
    ASSERT_TRUE(dot);
    dot->showFrame(0);
    QCoreApplication::sendPostedEvents();
    PaintCounter counter(*r);
    int frames = 0;
    for (double t = PulseDot::nextFrameAfter(0); t < 4 * PulseDot::halfPeriod;
         t = PulseDot::nextFrameAfter(t), ++frames) {
        dot->showFrame(t);
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_GT(frames, 2 * PulseDot::stepsEachWay);
    EXPECT_TRUE(counter.paints.isEmpty()) << counter.paints.size() << " widgets painted";
    expectShownAsRepainted(*r, QRect(dot->mapTo(r.get(), QPoint(0, 0)), dot->size()));
}

// The second's new time, as wide as the last, goes to the screen as the time's own rectangle
// alone: no widget paints for it, and the window's buffer shows it as a full redraw draws it.
// A time of another width, or one under the glow, is drawn as any widget is.
TEST_F(NotchRootViewTest, TheSecondsTimeGoesStraightToTheScreenWhereItCan)
{
    struct Case {
        const char* name;
        double elapsed;
        bool aurora;
        bool direct;
    };
    for (const Case& c :
         {Case{"as wide", 61.5, false, true}, Case{"ten minutes", 598.5, false, false},
          Case{"an hour", 3598.5, false, false},
          Case{"as wide, under the glow", 61.5, true, false}}) {
        SCOPED_TRACE(c.name);
        m_defaults.set(QStringLiteral("style.aurora"), c.aurora);
        start();
        m_clock.advance(c.elapsed);
        auto r = root();
        r->resize(400, 60);
        r->layoutNow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(r.get()));
        QApplication::processEvents();
        ASSERT_EQ(bool(r->glow()), c.aurora);
        QWidget* time = r->collapsedView()->timeLabel();
        const QString before = r->collapsedView()->text();

        QList<QRect> puts;
        DirectPaint::setScreen([&puts](QWindow*, const QRect& at, const QImage&) {
            puts << at;
            return true;
        });
        PaintCounter counter(*r);
        m_clock.advance(1);
        r->collapsedView()->tick();
        QApplication::processEvents();
        QApplication::processEvents();
        DirectPaint::setScreen({});

        EXPECT_NE(r->collapsedView()->text(), before);
        const QRect own(time->mapTo(r.get(), QPoint(0, 0)), time->size());
        EXPECT_EQ(puts, c.direct ? QList<QRect>{own} : QList<QRect>{});
        if (c.direct)
            EXPECT_TRUE(counter.paints.isEmpty()) << counter.paints.size() << " widgets painted";
        else
            EXPECT_EQ(counter.paints.value(time), 1);
        expectShownAsRepainted(*r, own.adjusted(-2, 0, 2, 0));
        r.reset();
        store().stop();
    }
}

} // namespace

namespace {

// The panel the root view opens makes the notch's own pieces: the today strip, the stop burst
// and the haptic tap.
TEST_F(NotchRootViewTest, TheExpandedPanelMakesTheTodayStripTheStopBurstAndTheTap)
{
    start();
    auto r = root();
    r->layoutNow();
    expand(*r);
    ASSERT_TRUE(r->expandedView());
    EXPECT_TRUE(r->expandedView()->findChild<TodayStrip*>());

    // The same panel on its own, so that nothing collapses it while the burst flies.
    ExpandedView v(store(), model(), controller(), m_shell);
    v.show();
    EXPECT_TRUE(v.findChild<TodayStrip*>());
    m_taps.clear();
    v.stop();
    ASSERT_TRUE(v.burst());
    auto* burst = v.findChild<StopBurst*>();
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->spec().color, v.burst()->colour);
    EXPECT_EQ(burst->geometry(), burst->parentWidget()->rect());
    QApplication::processEvents();
    EXPECT_TRUE(burst->hasFired());
    EXPECT_EQ(m_taps, QList<Haptics::Pattern>{Haptics::Pattern::levelChange});
}

} // namespace
