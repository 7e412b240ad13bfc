/*
 * Exercises NotchController against the fixture's test-controlled clock, scheduler, screen list,
 * pointer and menu presenter. Each test builds a controller with make() or with its own Deps,
 * moves or presses the pointer, advances time with wait(), and checks the model's expanded state,
 * the panel's frame, visible area and mouse pass-through, and the recorded taps and sounds. The
 * cases cover placement under a real or pseudo notch, hover and collapse timing, presses outside
 * and open menus, cleanup on collapse, the once-a-second countdown and due-date banners, the
 * tray's menu-bar mode and screen changes. Deps lists clock, scheduler, screens, pointer, menus
 * and the tray predicate, then optionally a content factory, the compositor predicate and the tray
 * item's frame. Positions assume the default screen, 1512 wide with its centre at x 756.
 */
#include "NotchFixture.h"

#include "notch/ExpandedView.h"
#include "notch/MenuBarItem.h"
#include "notch/NotchRootView.h"
#include "notch/NotchTabStrip.h"
#include "notch/TasksSection.h"
#include "platform/Defaults.h"
#include "store/DueDate.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using Pattern = Haptics::Pattern;

// ---- Placement.

TEST_F(NotchTest, ShowsThePseudoNotchAtTheTopCentre)
{
    make();
    EXPECT_FALSE(model().hasNotch());
    EXPECT_EQ(model().notchSize(), QSizeF(150, 24));
    EXPECT_FALSE(model().menuBarMode());
    EXPECT_TRUE(panel().isVisible());
    // The pseudo notch is centred on the default screen, 756 − 75 = 681, flush with the top edge.
    EXPECT_EQ(panel().frame(), QRect(681, 0, 150, 24));
    EXPECT_FALSE(panel().hasShadow());
    EXPECT_TRUE(controller->isFollowingPointer());
}

TEST_F(NotchTest, HostsTheNotchRootViewByDefault)
{
    // Only the first six dependencies are given, the last reporting no tray; with no content
    // factory the controller hosts its own root view, sized to fill the panel.
    NotchController::Deps deps{clock, scheduler, screens, pointer, menus, [] { return false; }};
    NotchController c(*store, shell, deps);
    EXPECT_NE(qobject_cast<NotchRootView*>(c.panel().content()), nullptr);
    EXPECT_EQ(c.panel().content()->size(), c.panel().size());
}

TEST_F(NotchTest, ARealNotchIsMeasuredAndTheRunningPanelWidens)
{
    // On the 1512 wide screen the auxiliary areas leave 1512 − 665 − 665 = 182 points between
    // them, so the measured notch is 182 by 38 at x 665.
    NotchGeometry::Screen s = plainScreen(0, 38);
    s.topInset = 38;
    s.auxLeftWidth = 665;
    s.auxRightWidth = 665;
    screens.list = {plainScreen(), s};
    make();
    EXPECT_TRUE(model().hasNotch());
    EXPECT_EQ(model().notchSize(), QSizeF(182, 38));
    EXPECT_EQ(panel().frame(), QRect(665, 0, 182, 38));

    // A running entry widens the panel by 148 about the notch's centre: 182 + 148 = 330, placed at
    // 756 − 165 = 591.
    store->start(QStringLiteral("work"), std::nullopt, Given<double>::none());
    EXPECT_EQ(panel().frame(), QRect(591, 0, 330, 38)) << "grows at once";
    store->stop();
    EXPECT_EQ(panel().frame().size(), QSize(330, 38)) << "shrinks only later";
    // The 0.49 and 0.51 waits bracket a shrink delay of about half a second after stopping.
    wait(0.49);
    EXPECT_EQ(panel().frame().size(), QSize(330, 38));
    wait(0.02);
    EXPECT_EQ(panel().frame(), QRect(665, 0, 182, 38));

    // With the aurora style on, the running frame is 4 taller than the notch, 42 instead of 38.
    Defaults::standard().set(QStringLiteral("style.aurora"), true);
    store->start(QStringLiteral("work"), std::nullopt, Given<double>::none());
    EXPECT_EQ(panel().frame(), QRect(591, 0, 330, 42));
}

TEST_F(NotchTest, WithoutACompositorThePanelShowsOnlyItsShape)
{
    make();
    EXPECT_FALSE(panel().clipsToVisibleArea());
    // applyDisplayMode reads the fixture's compositor flag again, so clearing it switches the
    // panel to clipping to its visible area.
    composites = false;
    controller->applyDisplayMode();
    EXPECT_TRUE(panel().clipsToVisibleArea());
    EXPECT_EQ(panel().visibleArea(), QRect(0, 0, 150, 24));

    // Expanded, the frame is the 500 by 900 window centred at 756 − 250 = 506, but only the 300
    // tall shape reported by the view is visible and masked.
    controller->expand();
    controller->shapeSizeChanged(QSizeF(500, 300));
    EXPECT_EQ(panel().frame(), QRect(506, 0, 500, 900));
    EXPECT_EQ(panel().visibleArea(), QRect(0, 0, 500, 300));
    EXPECT_EQ(panel().mask(), QRegion(0, 0, 500, 300));

    controller->shapeSizeChanged(QSizeF(150, 24));
    // Collapsing keeps the 500 wide frame until the shrink delay, so the 150 wide collapsed shape
    // shows at (500 − 150) / 2 = 175 within it; after 0.5 s the frame matches the shape and the
    // offset is 0 again.
    controller->collapse();
    EXPECT_EQ(panel().visibleArea(), QRect(175, 0, 150, 24)) << "centred while the frame shrinks";
    wait(0.5);
    EXPECT_EQ(panel().visibleArea(), QRect(0, 0, 150, 24));
}

// ---- Hover.

TEST_F(NotchTest, HoverExpandsAfterItsDelayAndLeavingCollapsesAfterItsOwn)
{
    make();
    moveTo(overNotch());
    EXPECT_TRUE(controller->pointerInside());
    // The 0.10 and 0.13 waits bracket the 0.12 s hover delay; the expansion plays one alignment
    // tap.
    wait(0.10);
    EXPECT_FALSE(model().expanded()) << "0.12 s have not passed yet";
    wait(0.03);
    EXPECT_TRUE(model().expanded());
    EXPECT_EQ(panel().frame(), QRect(506, 0, 500, 900));
    EXPECT_EQ(taps, QList<Pattern>{Pattern::alignment});

    // Reporting the drawn shape's size sets what counts as inside: (756, 200) lies within the 300
    // tall shape, (756, 400) below it.
    controller->shapeSizeChanged(QSizeF(500, 300));
    moveTo(QPointF(756, 200));
    EXPECT_TRUE(controller->pointerInside());
    EXPECT_FALSE(panel().ignoresMouse());
    moveTo(QPointF(756, 400));
    EXPECT_FALSE(controller->pointerInside());
    EXPECT_TRUE(panel().ignoresMouse()) << "below the shape, clicks go to the windows underneath";
    // The collapse after leaving comes later than 0.30 s and by 0.36 s; the frame keeps its
    // expanded size for a further half second.
    wait(0.30);
    EXPECT_TRUE(model().expanded());
    wait(0.06);
    EXPECT_FALSE(model().expanded());
    EXPECT_FALSE(panel().ignoresMouse()) << "a collapsed panel always takes the mouse";
    EXPECT_EQ(panel().frame().size(), QSize(500, 900)) << "the frame shrinks later";
    wait(0.5);
    EXPECT_EQ(panel().frame(), QRect(681, 0, 150, 24));
}

TEST_F(NotchTest, ThePointerIsLookedAtOftenOnlyNearTheOpenOrHoveredPanel)
{
    make();
    // Far from the notch the follow period is the idle one; near the hot rectangle, or while
    // expanded, it is the fast one.
    moveTo(away());
    wait(0.3);
    EXPECT_EQ(controller->pointerFollowPeriod(), NotchController::pointerIdlePeriod);
    moveTo(QPointF(756, 150)); // 124 below the hot rectangle
    EXPECT_EQ(controller->pointerFollowPeriod(), NotchController::pointerPeriod);
    moveTo(QPointF(1100, 10)); // 167 to its right
    EXPECT_EQ(controller->pointerFollowPeriod(), NotchController::pointerIdlePeriod);
    controller->expand();
    wait(0.3);
    EXPECT_EQ(controller->pointerFollowPeriod(), NotchController::pointerPeriod)
        << "an open panel watches for the pointer leaving and presses elsewhere";
    controller->collapse();
    // After collapsing, the fast period lasts until the shrink delay has passed.
    wait(NotchController::shrinkDelay + 0.3);
    EXPECT_EQ(controller->pointerFollowPeriod(), NotchController::pointerIdlePeriod);
    // Onto the panel between two slow looks: the window tells, and the pointer is seen at once.
    wait(0.01);
    // Between idle looks the pointer is put on the notch and the panel gets a Qt Enter event,
    // which makes the controller read the pointer at once and take the fast period.
    pointer.pos = overNotch();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&panel(), &enter);
    EXPECT_EQ(controller->lastSeenPointer(), overNotch());
    EXPECT_EQ(controller->pointerFollowPeriod(), NotchController::pointerPeriod);

    // With a tray present, menu-bar mode hides the collapsed panel and pointer following stops, a
    // period of 0.
    tray = true;
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    controller->applyDisplayMode();
    EXPECT_EQ(controller->pointerFollowPeriod(), 0) << "a hidden panel has nothing to follow";
}

// Far from the collapsed notch the program wakes only seldom to look at the pointer: a pointer
// moved elsewhere is not seen for seconds, while one that comes onto the panel is seen at once.
TEST_F(NotchTest, FarFromTheNotchThePointerIsLookedAtEveryFewSecondsOnly)
{
    make();
    moveTo(away());
    wait(0.3);
    const QPointF elsewhere(300, 800);
    // Moved without any window event, so only a poll can see it.
    pointer.pos = elsewhere;
    wait(2.0);
    // No poll fell in these two seconds, so the last seen position is still the one from before.
    EXPECT_EQ(controller->lastSeenPointer(), away()) << "looked at within two seconds";
    pointer.pos = overNotch();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&panel(), &enter);
    EXPECT_EQ(controller->lastSeenPointer(), overNotch());
    // The Enter event starts the hover, and the panel expands once the hover delay has passed.
    wait(NotchController::hoverDelay + 0.05);
    EXPECT_TRUE(controller->model().expanded());
}

TEST_F(NotchTest, APointerThatOnlyCrossesTheNotchDoesNotExpandIt)
{
    make();
    // Fifty milliseconds over the notch is under the 0.12 s hover delay: no expansion and no tap.
    moveTo(overNotch());
    wait(0.05);
    moveTo(away());
    wait(1);
    EXPECT_FALSE(model().expanded());
    EXPECT_TRUE(taps.isEmpty());
}

// The pointer is looked at every 0.05 s; one that leaves after the last look before the hover
// delay ends has crossed the notch in under 0.12 s, and the delay's end must see it gone.
TEST_F(NotchTest, APointerThatLeftSinceTheLastLookDoesNotExpandIt)
{
    make();
    moveTo(overNotch()); // seen less than 0.01 s ago
    wait(0.105);         // past the look at 0.10 s, before the delay's end at 0.12 s
    EXPECT_EQ(controller->lastSeenPointer(), overNotch()) << "still looked at inside";
    pointer.pos = away();
    wait(0.03); // past the delay's end, before the next look at 0.15 s
    EXPECT_FALSE(model().expanded()) << "crossed in about 0.11 s";
    // pointerInside is false as well, so the check at the delay's end updates the controller's
    // state, not only the decision to expand.
    EXPECT_FALSE(controller->pointerInside());
    EXPECT_TRUE(taps.isEmpty());
    wait(1);
    EXPECT_FALSE(model().expanded());

    // One that stays the whole delay still opens it.
    moveTo(overNotch());
    wait(NotchController::hoverDelay);
    EXPECT_TRUE(model().expanded());
}

TEST_F(NotchTest, ComingBackBeforeTheCollapseKeepsThePanelOpen)
{
    make();
    // Being away for 0.2 s stays under the collapse delay, so coming back cancels the pending
    // collapse.
    expandByHover();
    moveTo(away());
    wait(0.2);
    moveTo(overNotch());
    wait(1);
    EXPECT_TRUE(model().expanded());
}

TEST_F(NotchTest, ALockedPanelIgnoresHoverButNotPeekOrTheChecks)
{
    make();
    // Locking blocks hover expansion while pointerInside still tracks the pointer; peek still
    // opens the panel.
    model().setLocked(true);
    moveTo(overNotch());
    wait(1);
    EXPECT_FALSE(model().expanded());
    EXPECT_TRUE(controller->pointerInside());

    moveTo(away());
    controller->peek();
    EXPECT_TRUE(model().expanded());
}

TEST_F(NotchTest, ThePointerOverTheLockButtonNeverExpands)
{
    make();
    model().lockFrame = QRectF(120, 4, 16, 16); // x 801 to 817 on screen
    // 681 + 128 = 809 lies on the button, which counts as outside the notch even though it is
    // inside the panel.
    moveTo(QPointF(681 + 128, 10));
    wait(1);
    EXPECT_FALSE(controller->pointerInside());
    EXPECT_FALSE(model().expanded());
    moveTo(QPointF(681 + 113, 10)); // 7 left of the button
    EXPECT_TRUE(controller->pointerInside());
    // 0.13 s is past the 0.12 s hover delay.
    wait(0.13);
    EXPECT_TRUE(model().expanded());
}

TEST_F(NotchTest, LeavingDoesNotCollapseWhileTypingInThePanelButLosingTheKeyboardDoes)
{
    make();
    expandByHover();
    // The panel becomes the key window; while it holds the keyboard, leaving does not collapse it.
    panel().makeKey();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel().isKey());
    moveTo(away());
    wait(1);
    EXPECT_TRUE(model().expanded());

    QWidget other;
    other.show();
    // Activating another window takes the keyboard from the panel, and the collapse follows
    // without the collapse delay.
    other.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model().expanded()) << "collapsed at once when another window takes the keys";
}

TEST_F(NotchTest, TheColourPanelKeepsTheNotchOpen)
{
    auto fake = std::make_unique<FakeColorPanel>();
    FakeColorPanel* colours = fake.get();
    // The fake colour panel goes into the shared bridge before the controller is built; while it
    // reports itself shown, leaving does not collapse.
    ColorPanelBridge::shared().setPanel(std::move(fake));
    colours->shown = true;
    make();
    expandByHover();
    moveTo(away());
    wait(1);
    EXPECT_TRUE(model().expanded());
    colours->shown = false;
    // Passing over the notch and away again starts the leave handling anew now that the colour
    // panel is hidden; 0.4 s covers the collapse delay.
    moveTo(overNotch());
    moveTo(away());
    wait(0.4);
    EXPECT_FALSE(model().expanded());
}

// ---- Clicks outside, menus.

TEST_F(NotchTest, APressOutsideCollapsesAndOneInsideDoesNot)
{
    make();
    // The 500 by 300 shape is centred on 756, so (756, 100) is inside it and (200, 500) far
    // outside.
    controller->shapeSizeChanged(QSizeF(500, 300));
    controller->expand();
    pointer.pos = QPointF(756, 100);
    pointer.held = Qt::LeftButton;
    // The held button is read by the pointer polling; a press inside does not collapse.
    wait(0.1);
    EXPECT_TRUE(model().expanded()) << "a press inside the panel";
    pointer.held = {};
    wait(0.1);

    pointer.pos = QPointF(200, 500);
    pointer.held = Qt::RightButton;
    // Any button counts: a right press outside collapses within one 0.05 s look.
    wait(0.05);
    EXPECT_FALSE(model().expanded()) << "a press in another program";
}

TEST_F(NotchTest, APressInAnotherWindowOfTheProgramCollapses)
{
    make();
    controller->expand();
    // The pointer sits over the test's own window, which covers 50..350 by 400..700.
    pointer.pos = QPointF(200, 500);
    QWidget journal;
    journal.setGeometry(50, 400, 300, 300);
    journal.show();
    // Qt delivers the click to another window of this program; the collapse waits for the event
    // loop, so it shows only after wait(0).
    QTest::mouseClick(&journal, Qt::LeftButton);
    EXPECT_TRUE(model().expanded()) << "not while the press is being delivered";
    wait(0);
    EXPECT_FALSE(model().expanded());
}

TEST_F(NotchTest, AnOpenMenuHoldsThePanelAndItsClosingChecksThePointer)
{
    make();
    expandByHover();
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(300, 300));
    // menuOpen turns true on popup at once, with no wait between.
    ASSERT_TRUE(controller->menuOpen());
    moveTo(away());
    pointer.held = Qt::LeftButton;
    // Leaving and a held button together for a whole second still do not collapse while the menu
    // is up.
    wait(1);
    pointer.held = {};
    EXPECT_TRUE(model().expanded()) << "neither leaving nor a press collapses while a menu shows";

    menu.hide();
    EXPECT_FALSE(controller->menuOpen());
    // A second menu within 0.05 s keeps the panel open.
    menu.popup(QPoint(300, 300));
    wait(0.1);
    EXPECT_TRUE(model().expanded());
    menu.hide();
    // The 0.04 and 0.06 waits bracket the 0.05 s check after a menu closes; the pointer is away,
    // so that check collapses.
    wait(0.04);
    EXPECT_TRUE(model().expanded());
    wait(0.02);
    EXPECT_FALSE(model().expanded()) << "the pointer had left: collapsed 0.05 s after the menu";
}

TEST_F(NotchTest, AMenuClosingOverThePanelOrWithAnEditorOpenKeepsItOpen)
{
    make();
    expandByHover();
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(300, 300));
    // The menu closes with the pointer still over the notch from expandByHover.
    menu.hide();
    wait(0.1);
    EXPECT_TRUE(model().expanded()) << "the pointer is still over the panel";

    // The custom timer editor counts as an inline editor, so closing the menu with the pointer
    // away keeps the panel open.
    model().setCustomTimer(true);
    menu.popup(QPoint(300, 300));
    pointer.pos = away();
    menu.hide();
    wait(0.1);
    EXPECT_TRUE(model().expanded()) << "an inline editor is open";
}

// ---- Collapse, peek, start.

TEST_F(NotchTest, CollapsingClosesTheEditorsClearsTheBannersAndDropsBlankNotes)
{
    make();
    // Two blank notes, one empty and one of whitespace only, and one with a visible character that
    // must survive.
    store->addNote(QString());
    store->addNote(QStringLiteral("  \n\t "));
    const Note kept = store->addNote(QStringLiteral(" . "));
    controller->expand();
    // Three inline editors and both banners are set before collapsing; collapse must clear every
    // one of them.
    model().setCreatingProject(true);
    model().setEditingNoteID(kept.id);
    model().setPickingNewEmoji(true);
    model().setTimeUp(Entry{});
    model().setDueTask(TodoTask{});
    // The archive count is taken before the collapse to show the blank notes are deleted outright.
    const int archived = store->archiveCount();

    controller->collapse();
    EXPECT_FALSE(model().isEditingInline());
    EXPECT_FALSE(model().timeUp());
    EXPECT_FALSE(model().dueTask());
    ASSERT_EQ(store->notes().size(), 1);
    EXPECT_EQ(store->notes().first().id, kept.id);
    EXPECT_EQ(store->archiveCount(), archived) << "blank notes are dropped, not archived";
}

TEST_F(NotchTest, APeekClosesAfterItsTimeUnlessThePointerCameOrABannerShows)
{
    make();
    // Without the pointer a peek stays open for more than 3.4 s and less than 3.6 s.
    controller->peek();
    EXPECT_TRUE(model().expanded());
    wait(3.4);
    EXPECT_TRUE(model().expanded());
    wait(0.2);
    EXPECT_FALSE(model().expanded());

    controller->peek();
    // A banner set during the peek keeps it open past its end; collapse() resets the panel before
    // the next case.
    model().setTimeUp(Entry{});
    wait(4);
    EXPECT_TRUE(model().expanded()) << "a time-up banner shows";
    controller->collapse();

    controller->peek();
    TodoTask due;
    due.title = QStringLiteral("Созвон");
    model().setDueTask(due);
    wait(4);
    EXPECT_TRUE(model().expanded()) << "a due banner shows";
    controller->collapse();

    // (756, 100) lies inside the 500 by 300 shape, so the pointer keeps the peek open.
    controller->shapeSizeChanged(QSizeF(500, 300));
    controller->peek();
    moveTo(QPointF(756, 100));
    wait(4);
    EXPECT_TRUE(model().expanded()) << "the pointer is over the panel";
}

TEST_F(NotchTest, AStartCollapsesAndPulsesLater)
{
    make();
    controller->expand();
    // Taps from the expansion are cleared so only the start's own tap is compared.
    taps.clear();
    // didStart collapses at once with a level-change tap; the start pulse counter goes up between
    // 0.44 and 0.46 s later.
    controller->didStart();
    EXPECT_FALSE(model().expanded());
    EXPECT_EQ(taps, QList<Pattern>{Pattern::levelChange});
    EXPECT_EQ(model().startPulse(), 0);
    wait(0.44);
    EXPECT_EQ(model().startPulse(), 0);
    wait(0.02);
    EXPECT_EQ(model().startPulse(), 1);
}

// ---- The once-a-second checks.

TEST_F(NotchTest, ACountdownEndsOnTheTickWithTheTimeUpBannerForTenSeconds)
{
    make();
    const Moment started = clock.now();
    // Timeline: 10 s running, 30 s paused, then 1489 s more reach 1529 s, one second before the
    // planned end at 1500 + 30 = 1530 s; the next 1.5 s cross it.
    store->start(QStringLiteral("focus"), std::nullopt, Given<double>(25 * 60.0));
    wait(10);
    store->togglePause();
    wait(30);
    store->togglePause();
    wait(25 * 60 - 11);
    EXPECT_TRUE(store->running()) << "not yet";
    EXPECT_FALSE(model().expanded());
    wait(1.5);
    ASSERT_FALSE(store->running());
    ASSERT_TRUE(model().timeUp());
    // The entry's end is its planned end, not the tick that noticed it.
    EXPECT_EQ(model().timeUp()->end, started + 25 * 60 + 30) << "ends at its planned end";
    EXPECT_TRUE(model().expanded());
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Glass")});
    EXPECT_TRUE(taps.contains(Pattern::levelChange));

    // The banner is cleared about ten seconds after it appears, and with the pointer away the
    // panel collapses with it.
    wait(9.0);
    EXPECT_TRUE(model().timeUp());
    wait(0.6);
    EXPECT_FALSE(model().timeUp());
    EXPECT_FALSE(model().expanded()) << "the pointer is not over the panel";
}

TEST_F(NotchTest, TheTimeUpBannerStaysOpenUnderThePointer)
{
    make();
    controller->shapeSizeChanged(QSizeF(500, 300));
    store->start(QStringLiteral("focus"), std::nullopt, Given<double>(60.0));
    wait(61);
    ASSERT_TRUE(model().timeUp());
    // (756, 100) is inside the 300 tall shape, so the panel stays expanded when the banner times
    // out.
    moveTo(QPointF(756, 100));
    wait(11);
    EXPECT_FALSE(model().timeUp());
    EXPECT_TRUE(model().expanded());
}

TEST_F(NotchTest, ACountdownFoundLongAfterItsEndIsShownSilently)
{
    make();
    store->start(QStringLiteral("focus"), std::nullopt, Given<double>(60.0));
    // The machine sleeps: the clock jumps without ticks.
    clock.advance(60 + 61);
    wait(1);
    ASSERT_TRUE(model().timeUp());
    EXPECT_TRUE(model().expanded());
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_FALSE(taps.contains(Pattern::levelChange));
}

TEST_F(NotchTest, CollapsingByHandClearsTheBannerAndItsTimeoutThenDoesNothing)
{
    make();
    store->start(QStringLiteral("focus"), std::nullopt, Given<double>(60.0));
    wait(61);
    ASSERT_TRUE(model().timeUp());
    wait(5);
    controller->collapse();
    EXPECT_FALSE(model().timeUp());
    int changes = 0;
    // Connected after the collapse, so any model change in the next 6 s would come from the old
    // banner's time-out, due about ten seconds after the banner.
    QObject::connect(&model(), &NotchModel::changed, [&] { ++changes; });
    wait(6);
    EXPECT_FALSE(model().expanded());
    EXPECT_EQ(changes, 0) << "the time-out found its banner gone";
}

TEST_F(NotchTest, ANewerCountdownEndReplacesTheBannerAndRestartsItsTimeout)
{
    make();
    // The first banner appears at about 60 s; the second 5 s countdown starts at 61 and ends at
    // 66, so by 67 its banner has replaced the first.
    store->start(QStringLiteral("first"), std::nullopt, Given<double>(60.0));
    wait(61);
    const QUuid first = model().timeUp()->id;
    store->start(QStringLiteral("second"), std::nullopt, Given<double>(5.0));
    wait(6);
    ASSERT_TRUE(model().timeUp());
    EXPECT_NE(model().timeUp()->id, first);
    // At 72 the first banner's time-out would have passed; by 77 the second's has.
    wait(5);
    EXPECT_TRUE(model().timeUp()) << "the first banner's time-out was cancelled";
    wait(5);
    EXPECT_FALSE(model().timeUp());
}

TEST_F(NotchTest, ABannerWhoseTimeoutWasCancelledStaysUntilClosed)
{
    make();
    store->start(QStringLiteral("focus"), std::nullopt, Given<double>(60.0));
    wait(61);
    ASSERT_TRUE(model().timeUp());
    const Entry shown = *model().timeUp();
    // cancelTimeUpWork drops the pending time-out, so the banner and the expansion stay past the
    // ten seconds.
    controller->cancelTimeUpWork();
    wait(11);
    EXPECT_EQ(model().timeUp(), shown);
    EXPECT_TRUE(model().expanded());

    Defaults::standard().set(QStringLiteral("extra.dueDates"), true);
    model().setTimeUp(std::nullopt);
    store->addTask(QStringLiteral("call"));
    // Due one minute after the start of the next minute; the loop waits at most 61 one-second
    // steps for the banner.
    store->snoozeDue(store->tasks().last().id, 1, clock.now());
    for (int i = 0; i < 61 && !model().dueTask(); ++i)
        wait(1);
    ASSERT_TRUE(model().dueTask());
    // cancelDueWork drops the due banner's twenty-second time-out in the same way.
    controller->cancelDueWork();
    wait(21);
    EXPECT_TRUE(model().dueTask());
}

class DueTest : public NotchTest {
protected:
    // An open task due at the start of the next minute plus `minutes`.
    QUuid dueTask(int minutes = 1)
    {
        Defaults::standard().set(QStringLiteral("extra.dueDates"), true);
        store->addTask(QStringLiteral("call"));
        const QUuid id = store->tasks().last().id;
        // snoozeDue is given the fixture clock's now, so the due moment is counted on the same
        // clock that wait() advances and untilDue reads.
        store->snoozeDue(id, minutes, clock.now());
        return id;
    }
    double untilDue(const QUuid& id)
    {
        // Seconds from the fixture clock to the task's due moment, built from its due day and
        // minutes; 0 when the task is gone, and a due day is taken to be set.
        const std::optional<TodoTask> t = store->task(id);
        return t ? DueDate::moment(*t->due, t->dueMinutes) - clock.now() : 0;
    }
};

TEST_F(DueTest, ADueTaskIsAnnouncedOnceWithItsBannerForTwentySeconds)
{
    make();
    const QUuid id = dueTask();
    // Half a second before the due moment nothing shows; half a second after, the once-a-second
    // check has announced it.
    wait(untilDue(id) - 0.5);
    EXPECT_FALSE(model().dueTask());
    wait(1);
    ASSERT_TRUE(model().dueTask());
    EXPECT_EQ(model().dueTask()->id, id);
    EXPECT_TRUE(model().expanded());
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Glass")});
    // taskDueNow is false afterwards, so the store records the reminder and a later tick cannot
    // announce it again.
    EXPECT_FALSE(store->taskDueNow(clock.now())) << "marked reminded in the store";

    // The due banner lasts about twenty seconds: present at 19.5 s, gone at 20.1 s after the due
    // moment.
    wait(19.0);
    EXPECT_TRUE(model().dueTask());
    wait(0.6);
    EXPECT_FALSE(model().dueTask());
    EXPECT_FALSE(model().expanded());
    wait(60);
    EXPECT_EQ(sounds.size(), 1) << "never announced twice";
}

TEST_F(DueTest, AReminderWaitsForAnOpenEditorAndAMenu)
{
    make();
    const QUuid id = dueTask();
    // An open inline note editor holds the reminder back, even 30 s past the due moment.
    model().setEditingNoteID(QUuid::createUuid());
    wait(untilDue(id) + 30);
    EXPECT_FALSE(model().dueTask());
    model().setEditingNoteID(std::nullopt);

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(300, 300));
    wait(30);
    EXPECT_FALSE(model().dueTask());
    // Closing the menu lets the next tick announce it, about 61 s after the due moment.
    menu.hide();
    wait(1);
    EXPECT_TRUE(model().dueTask()) << "within five minutes of the due moment it still comes";
}

TEST_F(DueTest, ADueTaskAndACountdownEndInTheSameTickShowBothBanners)
{
    make();
    const QUuid id = dueTask();
    const double until = untilDue(id);
    // Its planned end falls between the last tick before the due moment and the due tick.
    store->start(QStringLiteral("focus"), std::nullopt, Given<double>(until - 0.25));
    wait(until - 0.5);
    EXPECT_FALSE(model().expanded());
    wait(1);
    EXPECT_TRUE(model().dueTask());
    EXPECT_TRUE(model().timeUp());
    // Two announcements bring two sounds but one expansion and a single alignment tap.
    EXPECT_EQ(sounds.size(), 2);
    EXPECT_EQ(taps.count(Pattern::alignment), 1) << "one expansion";
}

// ---- Display mode and screens.

TEST_F(NotchTest, MenuBarModeUsesTheTrayAndHidesTheCollapsedPanel)
{
    // Menu-bar mode needs both the setting and a tray; the collapsed notch size is then 0 wide and
    // 34 tall, and the panel is hidden.
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    tray = true;
    make();
    EXPECT_TRUE(model().menuBarMode());
    EXPECT_EQ(model().notchSize(), QSizeF(0, 34));
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(controller->menuBarItem().isVisible());
    EXPECT_FALSE(controller->isFollowingPointer()) << "nothing to follow while hidden";

    // Left clicks on the item toggle the panel, open with a shadow, then closed and hidden again;
    // hover plays no part.
    emit controller->menuBarItem().leftClicked();
    EXPECT_TRUE(model().expanded());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(panel().hasShadow());
    moveTo(away());
    wait(1);
    EXPECT_TRUE(model().expanded()) << "hover does nothing in this mode";
    emit controller->menuBarItem().leftClicked();
    EXPECT_FALSE(model().expanded());
    EXPECT_FALSE(panel().isVisible());

    // A right click hands a menu to the fixture's menu presenter; the first entry of the first
    // menu shown is checked.
    emit controller->menuBarItem().rightClicked();
    ASSERT_EQ(menus.shown.size(), 1);
    EXPECT_EQ(menus.shown.first().first().title, QStringLiteral("Журнал"));
}

// Trays that tell no geometry: the item is where it was clicked. The press that clicked it
// is still down when the panel opens, and is not a press outside.
TEST_F(NotchTest, ATrayClickOpensThePanelUnderTheItemAndIsNotAClickOutside)
{
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    tray = true;
    struct Case {
        QPointF click;
        QRect frame;
    };
    // 1512 wide screen: the panel keeps 8 from the sides and hangs 6 under the item; an item
    // near the bottom has no room below, and the panel stands 6 above it.
    for (const Case& c :
         {Case{{1400, 10}, QRect(1004, 28, 500, 900)}, Case{{30, 950}, QRect(8, 32, 500, 900)},
          Case{{700, 12}, QRect(450, 30, 500, 900)}}) {
        SCOPED_TRACE(c.click.x());
        make();
        pointer.pos = c.click;
        // The button is still held as the panel opens, as it is during the click on the item.
        pointer.held = Qt::LeftButton;
        emit controller->menuBarItem().leftClicked();
        EXPECT_EQ(panel().frame(), c.frame);
        // 0.3 s of that held press is not taken as a press outside.
        wait(0.3);
        EXPECT_TRUE(model().expanded()) << "the item's own press closed it";
        pointer.held = Qt::NoButton;
        wait(0.1);
        // Left of a panel on the right, right of one on the left.
        pointer.pos = QPointF(c.frame.left() > 700 ? 100 : 1400, 600);
        pointer.held = Qt::LeftButton;
        wait(0.3);
        EXPECT_FALSE(model().expanded()) << "a press elsewhere still closes it";
        pointer.held = Qt::NoButton;
    }
}

TEST_F(NotchTest, TheTraysOwnFrameWinsOverTheClickPoint)
{
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    tray = true;
    // Deps in full: the content factory makes a bare QWidget and the last function reports the
    // tray item's frame, 1200..1224 by 0..24.
    NotchController::Deps deps{clock,
                               scheduler,
                               screens,
                               pointer,
                               menus,
                               [this] { return tray; },
                               [](Store&, NotchModel&, NotchController&) { return new QWidget; },
                               [this] { return composites; },
                               [] { return std::optional<QRectF>(QRectF(1200, 0, 24, 24)); }};
    controller = std::make_unique<NotchController>(*store, shell, deps);
    // The pointer is far below the item, yet the frame centres on the item, 1212 − 250 = 962, and
    // hangs 6 under its bottom, 24 + 6 = 30.
    pointer.pos = QPointF(1212, 400); // a tray that reports the click late or elsewhere
    emit controller->menuBarItem().leftClicked();
    EXPECT_EQ(panel().frame(), QRect(962, 30, 500, 900));
}

// A tray on the bottom or a side edge of the screen: the panel opens above the item or beside
// it, always inside the visible area, its drawing on the side of the item.
TEST_F(NotchTest, ATrayAtTheBottomOrASideOpensThePanelAboveOrBesideTheItem)
{
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    tray = true;
    struct Case {
        const char* name;
        NotchGeometry::Screen screen;
        QRectF item;
        QRect frame;
        bool upward;
    };
    // Three 1512 by 982 screens whose visible areas give up 24 at the bottom, the left or the
    // right.
    NotchGeometry::Screen bottom, left, right;
    bottom.frame = left.frame = right.frame = QRectF(0, 0, 1512, 982);
    bottom.visible = QRectF(0, 0, 1512, 958);
    left.visible = QRectF(24, 0, 1488, 982);
    right.visible = QRectF(0, 0, 1488, 982);
    // Above the item the panel ends 6 over its top, 958 − 6 − 900 = 52 and 960 − 6 − 900 = 54,
    // centred on the item but 8 from the right edge, 1504 − 500 = 1004, or 710 − 250 = 460. Beside
    // it the panel keeps 6 from the item, 24 + 6 = 30 and 1488 − 6 − 500 = 982, its top level with
    // the item's or lifted to end at the visible bottom, 982 − 900 = 82.
    const Case cases[] = {
        {"bottom right", bottom, {1480, 958, 24, 24}, {1004, 52, 500, 900}, true},
        {"bottom middle", bottom, {700, 960, 20, 20}, {460, 54, 500, 900}, true},
        {"left side", left, {0, 10, 24, 24}, {30, 10, 500, 900}, false},
        {"right side", right, {1488, 300, 24, 24}, {982, 82, 500, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens.list = {c.screen};
        const QRectF item = c.item;
        NotchController::Deps deps{
            clock,
            scheduler,
            screens,
            pointer,
            menus,
            [this] { return tray; },
            [](Store&, NotchModel&, NotchController&) { return new QWidget; },
            [this] { return composites; },
            [item] { return std::optional<QRectF>(item); }};
        // A new controller for each case, so the item-frame function holds this case's rectangle.
        controller = std::make_unique<NotchController>(*store, shell, deps);
        pointer.pos = c.item.center();
        emit controller->menuBarItem().leftClicked();
        ASSERT_TRUE(model().expanded());
        EXPECT_EQ(panel().frame(), c.frame);
        EXPECT_EQ(model().opensUpward(), c.upward);
        EXPECT_TRUE(c.screen.visible.toRect().contains(panel().frame()));
        // The open part is the drawing's, at the panel's bottom when it opens upward.
        model().setShapeSize(QSizeF(500, 400));
        const QRectF hot = controller->hotRect();
        const QRectF frame(panel().frame());
        // The hot rectangle reaches 8 beyond the frame on the item's side: above the top when
        // opening downward, below the bottom when opening upward.
        EXPECT_DOUBLE_EQ(c.upward ? hot.bottom() - 8 : hot.top() + 8,
                         c.upward ? frame.bottom() : frame.top());
    }
}

TEST_F(NotchTest, WithoutATrayThePanelStaysAndTheTrayIsLookedForAgain)
{
    // Both the menuBar and auto modes fall back to the panel when no tray is found, and find the
    // tray again after one recheck period.
    for (const char* mode : {"menuBar", "auto"}) {
        SCOPED_TRACE(mode);
        Defaults::standard().set(QStringLiteral("display.mode"), QString::fromLatin1(mode));
        tray = false;
        make();
        EXPECT_FALSE(model().menuBarMode());
        EXPECT_TRUE(panel().isVisible());
        tray = true;
        wait(NotchController::trayRecheckPeriod);
        EXPECT_TRUE(model().menuBarMode()) << "the tray came up later";
        EXPECT_FALSE(panel().isVisible());
    }
}

// A tray that ends or restarts while the program runs takes the item with it: the panel comes
// back at the next look, and the item returns with the tray.
TEST_F(NotchTest, ATrayThatGoesAwayGivesWayToThePanelUntilItComesBack)
{
    for (const char* mode : {"menuBar", "auto"}) {
        SCOPED_TRACE(mode);
        Defaults::standard().set(QStringLiteral("display.mode"), QString::fromLatin1(mode));
        tray = true;
        make();
        ASSERT_TRUE(model().menuBarMode());
        // Expanded from menu-bar mode when the tray disappears: the next recheck collapses the
        // panel, hides the item and puts the notch back at the top centre.
        controller->expand();
        tray = false;
        wait(NotchController::trayRecheckPeriod);
        EXPECT_FALSE(model().menuBarMode()) << "the tray went away";
        EXPECT_FALSE(model().expanded()) << "the panel opened from the tray closes first";
        EXPECT_FALSE(controller->menuBarItem().isVisible());
        EXPECT_TRUE(panel().isVisible());
        EXPECT_EQ(panel().frame(), QRect(681, 0, 150, 24)) << "the notch at the top centre";
        wait(NotchController::trayRecheckPeriod);
        EXPECT_FALSE(model().menuBarMode());
        tray = true;
        wait(NotchController::trayRecheckPeriod);
        EXPECT_TRUE(model().menuBarMode()) << "the tray came back";
        EXPECT_TRUE(controller->menuBarItem().isVisible());
        EXPECT_FALSE(panel().isVisible());
    }
}

TEST_F(NotchTest, SwitchingToTheMenuBarWhileExpandedCollapsesFirst)
{
    make();
    controller->expand();
    tray = true;
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    bool collapsedBeforeSwitch = false;
    // On the first change that shows menu-bar mode, records whether the panel was already
    // collapsed at that moment.
    QObject::connect(&model(), &NotchModel::changed, [&] {
        if (model().menuBarMode() && !collapsedBeforeSwitch)
            collapsedBeforeSwitch = !model().expanded();
    });
    controller->applyDisplayMode();
    EXPECT_TRUE(collapsedBeforeSwitch);
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(NotchTest, ARemovedScreenMovesThePanelToOneThatExists)
{
    // The second screen, 1920 wide at x 1512, is primary, so its 30 tall notch centres at 1512 +
    // 960 − 75 = 2397.
    screens.list = {plainScreen(0), plainScreen(1512, 30, 1920, 1080)};
    screens.primaryIndex = 1;
    make();
    EXPECT_EQ(panel().frame(), QRect(1512 + 960 - 75, 0, 150, 30));

    controller->expand();
    // screens.set replaces the list and the primary index; the test lets the event loop run with
    // wait(0) before checking.
    screens.set({plainScreen(0)}, 0);
    wait(0);
    EXPECT_EQ(panel().frame(), QRect(506, 0, 500, 900)) << "expanded, on the remaining screen";
    controller->collapse();
    wait(1);
    EXPECT_EQ(panel().frame(), QRect(681, 0, 150, 24));
}

TEST_F(NotchTest, NoScreenAtAllKeepsThePanelWhereItWas)
{
    make();
    const QRect before = panel().frame();
    // With no screens at all, expanding, starting an entry and collapsing leave the frame where it
    // was and screen() empty.
    screens.set({}, std::nullopt);
    wait(0);
    controller->expand();
    store->start(QStringLiteral("x"), std::nullopt, Given<double>::none());
    controller->collapse();
    wait(2);
    EXPECT_EQ(panel().frame(), before);
    EXPECT_EQ(controller->screen(), std::nullopt);

    // A 1000 wide screen at x 200: the running panel, 150 + 148 = 298 wide, centres at 200 + 500 −
    // 149 = 551.
    screens.set({plainScreen(200, 24, 1000, 700)}, 0);
    wait(0);
    EXPECT_EQ(panel().frame(), QRect(200 + 500 - 149, 0, 298, 24)) << "placed on the new screen";
}

} // namespace

// A task's due calendar open in the panel: the panel leaves more than 100 points of its window
// free below its drawing on a laptop's screen and on one 800 points tall alike. Where the whole
// tab does not fit, its content scrolls, with the calendar scrolled into view.
TEST_F(NotchTest, TheDueCalendarLeavesTheFreeBandBelowThePanelOnAShortScreen)
{
    struct Case {
        double screenHeight;
        bool scrolls;
    };
    // Screens 982, 900 and 800 tall; only on the 800 one does the tab need to scroll.
    for (const Case c : {Case{982, false}, Case{900, false}, Case{800, true}}) {
        SCOPED_TRACE(c.screenHeight);
        Defaults::standard().set(QStringLiteral("extra.dueDates"), true);
        Defaults::standard().set(QStringLiteral("notchTab"), QStringLiteral("tasks"));
        screens.list = {plainScreen(0, 24, 1440, c.screenHeight)};
        // A fresh store with five tasks for each case.
        store = TestStore::open();
        for (const char* title : {"один", "два", "три", "четыре", "пять"})
            store->addTask(QString::fromUtf8(title));
        // No content factory, so the root view and its tasks section are the ones checked below.
        NotchController::Deps deps{clock, scheduler, screens, pointer, menus, [] { return false; }};
        controller = std::make_unique<NotchController>(*store, shell, deps);
        controller->expand();
        // The calendar of the next task, under the rows, the footer and the add-task row.
        model().setPickingNewDue(true);
        // Twenty rounds of events and 0.05 s steps give the layout time to settle after the due
        // picker opens.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            wait(0.05);
        }
        auto* root = qobject_cast<NotchRootView*>(panel().content());
        ASSERT_TRUE(root && root->expandedView());
        ExpandedView& view = *root->expandedView();
        // The card is the tasks section's open calendar; it must be shown before its geometry
        // means anything.
        QWidget* card = view.tasksSection() ? view.tasksSection()->openCard() : nullptr;
        ASSERT_TRUE(card && card->isVisible());
        const double window = panel().frame().height();
        const double shape = model().shapeSize().height();
        EXPECT_GT(shape, 300);
        // The drawn shape must end more than 100 points above the window's bottom.
        EXPECT_GT(window - 100, shape) << "panel " << shape << " in a window of " << window;
        QScrollArea& viewport = *view.tabViewport();
        EXPECT_EQ(viewport.verticalScrollBar()->maximum() > 0, c.scrolls);
        // The whole calendar shows in the viewport.
        const QRect cardInViewport(card->mapTo(viewport.viewport(), QPoint(0, 0)), card->size());
        EXPECT_TRUE(viewport.viewport()->rect().contains(cardInViewport))
            << "the calendar at " << cardInViewport.top() << ".." << cardInViewport.bottom()
            << " in a viewport of " << viewport.viewport()->height();
    }
}

// The panel opened from the tray takes clicks on its tabs like the one opened at the notch.
TEST_F(NotchTest, APanelOpenedFromTheTraySwitchesTabsOnAClick)
{
    Defaults::standard().set(QStringLiteral("display.mode"), QStringLiteral("menuBar"));
    // With no stored tab, the tasks value checked at the end can only be written by the click.
    Defaults::standard().remove(QStringLiteral("notchTab"));
    tray = true;
    NotchController::Deps deps{clock,
                               scheduler,
                               screens,
                               pointer,
                               menus,
                               [this] { return tray; },
                               {},
                               [this] { return composites; },
                               [] { return std::optional<QRectF>(QRectF(1200, 0, 24, 24)); }};
    controller = std::make_unique<NotchController>(*store, shell, deps);
    // Clicked at the item's centre, so the panel opens under the item.
    pointer.pos = QPointF(1212, 12);
    emit controller->menuBarItem().leftClicked();
    wait(0.5);
    QApplication::processEvents();
    ASSERT_TRUE(model().expanded());
    EXPECT_FALSE(panel().ignoresMouse())
        << "a press that follows the pointer from the item at once passes through the panel";
    auto* strip = panel().findChild<NotchTabStrip*>();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->isVisible());
    ASSERT_TRUE(strip->tabFrames().contains(QStringLiteral("tasks")));
    // The local point is the tab frame's centre shifted right by NotchTabStrip::leading, then
    // mapped to global for the polled pointer.
    const QPointF local = strip->tabFrames().value(QStringLiteral("tasks")).center() +
                          QPointF(NotchTabStrip::leading, 0);
    const QPoint global = strip->mapToGlobal(local.toPoint());
    pointer.pos = global;
    wait(0.3);
    EXPECT_FALSE(panel().ignoresMouse()) << "the panel lets the click through to what is below";
    // The polled button state and the widget press are given together, as a real click gives both.
    pointer.held = Qt::LeftButton;
    QTest::mousePress(strip, Qt::LeftButton, {}, local.toPoint());
    wait(0.1);
    pointer.held = Qt::NoButton;
    QTest::mouseRelease(strip, Qt::LeftButton, {}, local.toPoint());
    wait(0.3);
    EXPECT_TRUE(model().expanded());
    EXPECT_EQ(Defaults::standard().all().value(QStringLiteral("notchTab")).toString(),
              QStringLiteral("tasks"));

    // A press on the panel's clear part under the content is a press outside.
    const QPoint below(panel().width() / 2, panel().height() - 10);
    pointer.pos = panel().mapToGlobal(below);
    wait(0.1);
    pointer.held = Qt::LeftButton;
    QTest::mousePress(&panel(), Qt::LeftButton, {}, below);
    wait(0.3);
    pointer.held = Qt::NoButton;
    QTest::mouseRelease(&panel(), Qt::LeftButton, {}, below);
    // That press counts as outside and collapses the panel, though it landed on the panel's own
    // window.
    EXPECT_FALSE(model().expanded());
}
