/*
 * Tests the day calendar page and its grid, using a JournalStore fixture whose clock and defaults
 * the tests set. make builds a fresh page for a day. It wires the EntrySheets callbacks into
 * lists, so tests can see which editor, split sheet or export the page asked for. Helpers turn
 * hours into canvas points through the hour height and the grid padding, and send synthetic mouse
 * events: a press, moves, then a release. After each gesture the tests check the store, the undo
 * offer and the grid's gesture state. The EntryBlockContent tests call the block and hover-card
 * content functions directly with chosen sizes, entries and placements.
 */
#include "JournalStore.h"

#include "journal/DayCalendarPage.h"
#include "journal/DayGrid.h"
#include "journal/EntryBlock.h"
#include "journal/EntrySheets.h"
#include "journal/core/CalendarDays.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "support/Find.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The page's zoom buttons, by the names it gives them.
QToolButton* zoomOutButton(const QObject* page)
{
    // Both buttons are found by object name, so renaming them on the page breaks these lookups.
    return named<QToolButton>(page, "zoomOut");
}
QToolButton* zoomInButton(const QObject* page)
{
    return named<QToolButton>(page, "zoomIn");
}

using DayGridMath::padding;

// A moment that many hours after the start of the given day. For example, at(12, 10.5) is 10:30 on
// day 12, the day the fixture's clock shows.
Moment at(int day, double hours)
{
    return *Cal::date(2026, 3, day) + hours * 3600.0;
}

void send(QWidget* w, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons)
{
    // Mirrors Qt's convention: a move event carries NoButton as its button and reports held
    // buttons through `buttons`. A press carries the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the widget, so handlers reading either position see
    // consistent values.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One request to open the editor: the entry, whether it is new, and whether the note field should
// take focus.
struct Opened {
    Entry entry;
    bool isNew = false;
    bool focusNote = false;
};

struct CalendarFixture : ::testing::Test {
    JournalStore js;
    std::unique_ptr<DayCalendarPage> page;
    QList<Opened> opened;
    QList<Entry> split;
    int exports = 0;

    // Replaces any earlier page. preview names an entry whose card shows at once. The default size
    // is 760 by 620.
    void make(Moment day, std::optional<QUuid> preview = std::nullopt, QSize size = {760, 620})
    {
        EntrySheets sheets;
        sheets.edit = [this](const Entry& e, bool isNew, bool focusNote) {
            opened.append({e, isNew, focusNote});
        };
        sheets.split = [this](const Entry& e) { split.append(e); };
        sheets.exportEntries = [this](std::optional<QUuid>) { ++exports; };
        // The page is built on the store and the fixture's defaults, so zoom and other settings
        // must be set before make.
        page = std::make_unique<DayCalendarPage>(*js, js.defaults, day, preview);
        openSheets(page.get(), sheets);
        page->resize(size);
        page->show();
        // Processes the events queued by show, so the grid's size, hour height and scroll position
        // are settled before tests measure them.
        QApplication::processEvents();
    }
    DayGrid& grid() { return *page->grid(); }
    QWidget* canvas() { return page->grid()->canvas(); }
    double hh() { return page->grid()->hourHeight(); }
    // Canvas point for a time of day: padding plus hours times the hour height. At 54 per hour,
    // 10.5 hours is padding + 567.
    QPointF point(double hours, double x = 200) { return QPointF(x, padding + hours * hh()); }
    // A press at `from`, six movements to `to` and the release there.
    void drag(QPointF from, QPointF to)
    {
        send(canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int k = 1; k <= 6; ++k)
            send(canvas(), QEvent::MouseMove, from + (to - from) * k / 6.0, Qt::LeftButton);
        send(canvas(), QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // A move with no button held, as the pointer passing over the canvas.
    void hover(QPointF p) { send(canvas(), QEvent::MouseMove, p, Qt::NoButton); }
};

} // namespace

TEST_F(CalendarFixture, DraggingABlockAnHourDownStoresItWithAnUndo)
{
    // An hour-long entry at 10:00 today (day offset 0). The checks below show today is day 12.
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    make(js.clock.now());
    // The default zoom gives 54 per hour, so a 54-point move is exactly one hour.
    ASSERT_EQ(hh(), 54);
    drag(point(10.5), point(10.5) + QPointF(0, 54));
    const Entry moved = *js->entry(e.id);
    EXPECT_EQ(moved.start, at(12, 11));
    EXPECT_EQ(moved.end, at(12, 12));
    ASSERT_TRUE(js->undoOffer());
    EXPECT_EQ(js->undoOffer()->message, QStringLiteral("Время записи изменено"));
    // The drag state is cleared once the release has stored the move.
    EXPECT_FALSE(grid().drag());
    // The undo puts the entry back at 10:00–11:00.
    js->performUndo();
    EXPECT_EQ(js->entry(e.id)->start, at(12, 10));
    EXPECT_EQ(js->entry(e.id)->end, at(12, 11));
}

TEST_F(CalendarFixture, AShortPressIsAClickThatOpensTheEditor)
{
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    make(js.clock.now());
    // A move of one point each way counts as a click: the editor opens on the entry, the entry is
    // untouched, and no undo is offered.
    drag(point(10.5), point(10.5) + QPointF(1, 1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].entry, *js->entry(e.id));
    EXPECT_FALSE(opened[0].isNew);
    EXPECT_FALSE(opened[0].focusNote);
    EXPECT_EQ(*js->entry(e.id), e);
    EXPECT_FALSE(js->undoOffer());
}

TEST_F(CalendarFixture, APressChoosesTheEdgeByWhereItLands)
{
    // At 120 pt per hour: a block of 11 minutes is 21 pt tall, one of 15 minutes 29 pt, one
    // of 6 minutes 11 pt.
    struct Case {
        int minutes;
        double d; // below the block's top
        CalendarDrag::Kind kind;
    };
    using K = CalendarDrag::Kind;
    // For example, the 15-minute block is 29 points tall. A press 7 points down grabs the top
    // edge, 8 moves the block, and 25 grabs the bottom. The 6-minute block, 11 points tall, only
    // ever moves.
    const Case cases[] = {{11, 18, K::bottom}, {11, 3, K::move}, {15, 7, K::top}, {15, 8, K::move},
                          {15, 25, K::bottom}, {6, 1, K::move},  {6, 10, K::move}};
    // Zoom 3 gives 120 per hour, matching the heights in the comment above.
    js.defaults.set(QStringLiteral("journal.calendarZoom"), 3);
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    make(js.clock.now());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes * 100 + c.d);
        Entry sized = *js->entry(e.id);
        // The block is resized to the case's length before each press; its start stays at 10:00.
        sized.end = sized.start + c.minutes * 60.0;
        js->upsert(sized);
        const double top = padding + 10 * hh();
        send(canvas(), QEvent::MouseButtonPress, QPointF(200, top + c.d), Qt::LeftButton);
        // A 3-point move is enough to start the drag, so the grid has chosen the kind by now.
        send(canvas(), QEvent::MouseMove, QPointF(200, top + c.d + 3), Qt::LeftButton);
        ASSERT_TRUE(grid().drag());
        EXPECT_EQ(grid().drag()->kind, c.kind);
        // Cancelling before the release means nothing is stored, and the next case starts from a
        // quiet grid.
        grid().cancelGesture();
        send(canvas(), QEvent::MouseButtonRelease, QPointF(200, top + c.d + 3), Qt::NoButton);
    }
}

TEST_F(CalendarFixture, EdgeDragsStopAtTheMinimumLength)
{
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    make(js.clock.now());
    // Three points above the block's bottom edge at 11:00, which grabs that edge.
    const double bottom = padding + 11 * hh() - 3;
    drag(QPointF(200, bottom), QPointF(200, bottom - 500));
    // Dragged far upward, the end stops at start + 300 seconds rather than crossing the start.
    EXPECT_EQ(js->entry(e.id)->end, at(12, 10) + 300.0);
    // Restores the hour-long block before the top edge is tried.
    js->performUndo();
    const double top = padding + 10 * hh() + 3;
    drag(QPointF(200, top), QPointF(200, top + 500));
    // Dragged far down, the start stops 300 seconds before the end.
    EXPECT_EQ(js->entry(e.id)->start, at(12, 11) - 300.0);
}

TEST_F(CalendarFixture, ADragTheStoreRefusesOffersNoUndoAndLeavesTheBlock)
{
    // Everything before 10:30 is closed: moving 11:00 to 10:00 would start in it.
    js.defaults.set(QStringLiteral("extra.closeMonths"), true);
    const Entry e = js.entry("Код", 0, 11, 0, 60);
    // The lock only applies because the close-months setting was switched on above.
    js->setLockedBefore(at(12, 10.5));
    // Clears the offer left from creating the entry, so the check below sees only what the drag
    // did.
    js->setUndoOffer(std::nullopt);
    make(js.clock.now());
    // An hour up moves 11:00 to 10:00, inside the locked time.
    drag(point(11.5), point(10.5));
    EXPECT_EQ(*js->entry(e.id), e);
    EXPECT_FALSE(js->undoOffer());
    EXPECT_FALSE(grid().drag());
    // The grid still places the block where the store keeps it, at 11:00.
    const QList<CalendarPlacement> placed = grid().placements();
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0].start, at(12, 11));
}

TEST_F(CalendarFixture, ADragBackToItsPlaceStoresNothingUnlessOffTheGrid)
{
    const Entry onGrid = js.entry("Код", 0, 10, 0, 60);
    // Starts at 14:02, off the grid's steps.
    const Entry offGrid = js.entry("Почта", 0, 14, 2, 30);
    make(js.clock.now());
    js->setUndoOffer(std::nullopt);
    // Out and back: on the grid nothing changes, off it the entry lands on the grid.
    send(canvas(), QEvent::MouseButtonPress, point(10.5), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(10.5) + QPointF(0, 20), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(10.5), Qt::LeftButton);
    send(canvas(), QEvent::MouseButtonRelease, point(10.5), Qt::NoButton);
    EXPECT_EQ(*js->entry(onGrid.id), onGrid);
    EXPECT_FALSE(js->undoOffer());
    send(canvas(), QEvent::MouseButtonPress, point(14.2), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(14.2) + QPointF(0, 20), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(14.2), Qt::LeftButton);
    send(canvas(), QEvent::MouseButtonRelease, point(14.2), Qt::NoButton);
    // Out and back onto the same spot still stores the entry snapped to 14:00, and that store
    // offers an undo.
    EXPECT_EQ(js->entry(offGrid.id)->start, at(12, 14));
    EXPECT_TRUE(js->undoOffer());
}

TEST_F(CalendarFixture, DrawingOnEmptyTimeProposesANewEntry)
{
    const Project client = js.project("Клиент");
    js->setDraftProjectID(client.id);
    // Day 11, while the clock stands on day 12.
    make(at(11, 12)); // another day
    struct Case {
        double hh;
        double from, to; // hours
        std::optional<std::pair<double, double>> proposed;
    };
    // At 54 per hour, 10:02 to 11:31 proposes 10:00–11:30 in either direction. At 120 per hour, a
    // 4.5-point draw proposes nothing, while a 6-point one (three minutes) proposes 10:00–10:05.
    // Draws past either end of the day are clamped to 24:00 or 0:00.
    const Case cases[] = {
        {54, 10 + 2 / 60.0, 11 + 31 / 60.0, std::pair(10.0, 11.5)},
        {54, 11 + 31 / 60.0, 10 + 2 / 60.0, std::pair(10.0, 11.5)},
        {120, 10, 10 + 4.5 / 120, std::nullopt},
        {120, 10, 10 + 6 / 120.0, std::pair(10.0, 10 + 5 / 60.0)},
        {54, 22, 30, std::pair(22.0, 24.0)},
        {54, 1, -3, std::pair(0.0, 1.0)},
    };
    const qsizetype count = js->entries().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.to);
        // Zoom 3 gives 120 per hour and zoom 1 gives 54, as the zoom test checks.
        page->setZoom(c.hh == 120 ? 3 : 1);
        opened.clear();
        drag(point(c.from), point(c.to));
        // The drawing state is always cleared after the release, whether or not an entry was
        // proposed.
        EXPECT_FALSE(grid().creating());
        if (!c.proposed) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].isNew);
        EXPECT_EQ(opened[0].entry.start, at(11, c.proposed->first));
        EXPECT_EQ(opened[0].entry.end, at(11, c.proposed->second));
        // A proposed entry takes the draft project set above and has an empty title.
        EXPECT_EQ(opened[0].entry.projectID, client.id);
        EXPECT_TRUE(opened[0].entry.title.isEmpty());
    }
    // Proposing only opens the editor; no entry is added to the store.
    EXPECT_EQ(js->entries().size(), count);
}

TEST_F(CalendarFixture, ADoubleClickOnEmptyTimeProposesHalfAnHour)
{
    make(at(11, 12));
    // A double-click at 10:12 proposes 10:10–10:40. At 23:50 it proposes 23:30–24:00, which keeps
    // the half hour inside the day.
    const std::pair<double, std::pair<double, double>> cases[] = {
        {10.2, {10 + 10 / 60.0, 10 + 40 / 60.0}}, {23 + 50 / 60.0, {23.5, 24}}};
    for (const auto& [hours, span] : cases) {
        SCOPED_TRACE(hours);
        opened.clear();
        send(canvas(), QEvent::MouseButtonPress, point(hours), Qt::LeftButton);
        send(canvas(), QEvent::MouseButtonRelease, point(hours), Qt::NoButton);
        EXPECT_TRUE(opened.isEmpty()); // a single click on empty time does nothing
        // Press, release, double-click, release is the order Qt delivers for a double click.
        send(canvas(), QEvent::MouseButtonDblClick, point(hours), Qt::LeftButton);
        send(canvas(), QEvent::MouseButtonRelease, point(hours), Qt::NoButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].entry.start, at(11, span.first));
        EXPECT_EQ(opened[0].entry.end, at(11, span.second));
    }
}

TEST_F(CalendarFixture, TheGridGoingAwayDropsTheGestureWithoutStoring)
{
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    make(js.clock.now());
    send(canvas(), QEvent::MouseButtonPress, point(10.5), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(11.5), Qt::LeftButton);
    ASSERT_TRUE(grid().drag());
    // Hiding the page drops the drag in progress.
    page->hide();
    EXPECT_FALSE(grid().drag());
    // The release after the hide stores nothing and offers no undo.
    send(canvas(), QEvent::MouseButtonRelease, point(11.5), Qt::NoButton);
    EXPECT_EQ(*js->entry(e.id), e);
    EXPECT_FALSE(js->undoOffer());
    page->show();
    send(canvas(), QEvent::MouseButtonPress, point(15), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(16), Qt::LeftButton);
    ASSERT_TRUE(grid().creating());
    // Moving to another day drops the entry being drawn, so its release opens no editor.
    page->shift(1); // another day
    EXPECT_FALSE(grid().creating());
    send(canvas(), QEvent::MouseButtonRelease, point(16), Qt::NoButton);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CalendarFixture, TheHoverCardShowsAfterTheDelayAndHidesOnLeaving)
{
    const Entry a = js.entry("Код", 0, 10, 0, 60);
    const Entry b = js.entry("Почта", 0, 12, 0, 60);
    make(js.clock.now());
    // The delay is the grid's own timer; the test lets it run out instead of waiting for it.
    QTimer* delay = grid().hoverTimer();
    const auto delayEnds = [delay] {
        ASSERT_TRUE(delay->isActive());
        delay->stop();
        // Emits timeout synchronously, as if the 350 ms delay had run out.
        QMetaObject::invokeMethod(delay, "timeout");
    };
    EXPECT_EQ(delay->interval(), 350);
    hover(point(10.5));
    // Right after the move, before the delay runs out, no block counts as hovered.
    EXPECT_FALSE(grid().hovered());
    hover(point(13)); // left the block before the delay
    // Leaving the block before the delay ends stops the timer.
    EXPECT_FALSE(delay->isActive());
    EXPECT_FALSE(grid().hovered());
    hover(point(10.5));
    delayEnds();
    EXPECT_EQ(grid().hovered(), a.id);
    EXPECT_TRUE(grid().cardShown());
    hover(point(12.5)); // straight onto the other block: the first card goes at once
    EXPECT_FALSE(grid().hovered());
    delayEnds();
    EXPECT_EQ(grid().hovered(), b.id);
    send(canvas(), QEvent::MouseButtonPress, point(12.5), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(13), Qt::LeftButton);
    EXPECT_FALSE(grid().cardShown()); // hidden while dragging, still hovered
    // The pill shows during the drag.
    EXPECT_TRUE(grid().pillShown());
    EXPECT_EQ(grid().hovered(), b.id);
    grid().cancelGesture();
    send(canvas(), QEvent::MouseButtonRelease, point(13), Qt::NoButton);
    // Once the gesture is cancelled and released, the card comes back for the still-hovered block.
    EXPECT_TRUE(grid().cardShown());
}

TEST_F(CalendarFixture, TheResizeCursorIsPushedOnceAndAlwaysPopped)
{
    const Entry a = js.entry("Код", 0, 10, 0, 60, std::nullopt);
    js.entry("Почта", 0, 12, 0, 60);
    const Entry running = js.running("Идёт", 60);
    make(js.clock.now());
    // The stack depth before any hover. Checks are relative to it, so cursors pushed elsewhere do
    // not matter.
    const int base = CursorStack::depth();
    hover(point(10.5));
    EXPECT_EQ(CursorStack::depth(), base);
    // Three points above 11:00 is in the first block's bottom resize zone.
    hover(point(11) - QPointF(0, 3)); // bottom zone of the first
    EXPECT_EQ(CursorStack::depth(), base + 1);
    hover(point(13) - QPointF(0, 3)); // bottom zone of the second
    // Passing straight from one resize zone to another keeps a single pushed cursor, not two.
    EXPECT_EQ(CursorStack::depth(), base + 1);
    hover(point(15) - QPointF(0, 1)); // a running entry has no zones
    EXPECT_EQ(CursorStack::depth(), base);
    Q_UNUSED(running);
    hover(point(11) - QPointF(0, 3));
    EXPECT_EQ(CursorStack::depth(), base + 1);
    js->deleteEntry(a.id); // the block vanishes under the pointer
    EXPECT_EQ(CursorStack::depth(), base);
    hover(point(13) - QPointF(0, 3));
    EXPECT_EQ(CursorStack::depth(), base + 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas(), &leave);
    // Leaving the canvas pops the resize cursor.
    EXPECT_EQ(CursorStack::depth(), base);
}

TEST_F(CalendarFixture, TheContextMenuOpensTheEditorOnTheNoteOrTheSplitSheet)
{
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    make(js.clock.now());
    // The menu for the point over the block. Over empty time at 16:00 the menu is empty.
    const QList<MenuAction> items = grid().menuAt(point(10.5));
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(grid().menuAt(point(16)).isEmpty());
    // Runs both actions. Adding a comment opens the editor with the note focused; splitting hands
    // the entry to the split sheet.
    for (const MenuAction& item : items)
        if (item.title == QStringLiteral("Добавить комментарий…") ||
            item.title == QStringLiteral("Разделить…"))
            item.run();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].focusNote);
    EXPECT_EQ(opened[0].entry.id, e.id);
    ASSERT_EQ(split.size(), 1);
    EXPECT_EQ(split[0].id, e.id);
}

TEST_F(CalendarFixture, ZoomStepsTheStoredValueAndTheGridClampsIt)
{
    struct Case {
        std::optional<int> stored;
        double height;
        bool outEnabled, inEnabled;
    };
    // No stored value gives 54. Zoom 0 gives 36 and dims zoom-out; zoom 3 gives 120 and dims
    // zoom-in. Stored values past the ends (7 and -2) are clamped to the same heights.
    const Case cases[] = {{std::nullopt, 54, true, true},
                          {0, 36, false, true},
                          {3, 120, true, false},
                          {7, 120, true, false},
                          {-2, 36, false, true}};
    const QString key = QStringLiteral("journal.calendarZoom");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(99));
        if (c.stored)
            js.defaults.set(key, *c.stored);
        else
            js.defaults.remove(key);
        make(js.clock.now());
        EXPECT_EQ(hh(), c.height);
        EXPECT_EQ(zoomOutButton(&*page)->isEnabled(), c.outEnabled);
        EXPECT_EQ(zoomInButton(&*page)->isEnabled(), c.inEnabled);
    }
    js.defaults.set(key, 7);
    make(js.clock.now());
    // From a stored 7, zoom-out stores 6: it steps the stored value, not the clamped one, so the
    // grid stays at 120.
    zoomOutButton(&*page)->click();
    EXPECT_EQ(js.defaults.integerValue(key), 6);
    EXPECT_EQ(hh(), 120);
    // Changed without rebuilding the page: zoom-in reads the stored -2 at the click and stores -1,
    // and the height stays at 36.
    js.defaults.set(key, -2);
    zoomInButton(&*page)->click();
    EXPECT_EQ(js.defaults.integerValue(key), -1);
    EXPECT_EQ(hh(), 36);
}

TEST_F(CalendarFixture, TheHeaderFollowsTheDayAndItsTotal)
{
    make(js.clock.now());
    EXPECT_EQ(page->titleLine()->text(), QStringLiteral("Сегодня"));
    EXPECT_FALSE(page->todayButton()->isEnabled());
    // With no entries on the day, the total line shows a hint about drawing on the grid, and
    // export is disabled.
    EXPECT_EQ(page->totalText()->text(),
              QStringLiteral("Протяните по сетке, чтобы добавить запись"));
    EXPECT_FALSE(page->exportAction()->isEnabled());
    // Ctrl+Left steps back one day.
    QTest::keyClick(page->grid()->canvas(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(page->titleLine()->text(), QStringLiteral("Вчера"));
    EXPECT_TRUE(page->todayButton()->isEnabled());
    // A 90-minute entry yesterday updates the shown total to 5400 seconds without rebuilding the
    // page.
    js.entry("Код", 1, 10, 0, 90);
    EXPECT_EQ(page->totalText()->text(), Fmt::short_(AppLanguage::shared(), 5400));
    EXPECT_TRUE(page->totalText()->fits());
    EXPECT_TRUE(page->exportAction()->isEnabled());
    page->todayButton()->click();
    EXPECT_EQ(page->titleLine()->text(), QStringLiteral("Сегодня"));
    // Export stays enabled on today, because the entries of other days count.
    EXPECT_TRUE(page->exportAction()->isEnabled()); // entries on other days count
    // Too narrow for the hint beside the title and the buttons: it is hidden, not cut.
    page->resize(330, 400);
    QApplication::processEvents();
    EXPECT_FALSE(page->totalText()->fits());
    page->resize(760, 400);
    QApplication::processEvents();
    EXPECT_TRUE(page->totalText()->fits());
    // Ctrl+Right from today moves on, so the title is no longer "today".
    QTest::keyClick(page->grid()->canvas(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NE(page->titleLine()->text(), QStringLiteral("Сегодня"));
}

TEST_F(CalendarFixture, TheAddButtonProposesTheHourEndingNowOrNineToTen)
{
    const Project client = js.project("Клиент");
    js->setDraftProjectID(client.id);
    make(js.clock.now());
    // On today, the add action proposes the hour ending at the clock's current moment.
    page->addAction()->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isNew);
    EXPECT_EQ(opened[0].entry.end, js.clock.now());
    EXPECT_EQ(opened[0].entry.start, js.clock.now() - 3600.0);
    EXPECT_EQ(opened[0].entry.projectID, client.id);
    // On another day, it proposes 09:00 to 10:00.
    page->shift(-1);
    page->addAction()->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].entry.start, at(11, 9));
    EXPECT_EQ(opened[1].entry.end, at(11, 10));
    // Enabled by hand, since no entries exist. Triggering it calls the export callback once.
    page->exportAction()->setEnabled(true);
    page->exportAction()->trigger();
    EXPECT_EQ(exports, 1);
    EXPECT_TRUE(js->entries().isEmpty());
}

// The days the clock changes have 23 and 25 hours; the add button still proposes 09:00 to 10:00
// by their clock.
TEST_F(CalendarFixture, TheAddButtonProposesNineToTenOnTheDaysTheClockChanges)
{
    // The zone is switched for this test only and reset at its end with an empty string.
    Cal::setTimeZoneForTesting(QStringLiteral("Europe/Berlin"));
    const auto berlin = [](int month, int day, int hour) {
        return *Cal::date(2026, month, day, hour);
    };
    for (const int month : {3, 10}) {
        SCOPED_TRACE(month);
        // Uses the clock-change day in each of the two months.
        const int day = month == 3 ? 29 : 25;
        opened.clear();
        make(berlin(month, day, 12));
        page->addAction()->trigger();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].entry.start, berlin(month, day, 9));
        EXPECT_EQ(opened[0].entry.end, berlin(month, day, 10));
        // On a 23- or 25-hour day, 10:00 on the clock is not ten hours after midnight. The
        // proposal follows the clock, not elapsed time.
        EXPECT_NE(*opened[0].entry.end - CalendarDays::startOfDay(Cal::ru(), opened[0].entry.start),
                  10 * 3600.0)
            << "not ten hours after midnight";
    }
    Cal::setTimeZoneForTesting(QString());
}

TEST_F(CalendarFixture, TheGridScrollsToTheFirstInterestingHour)
{
    struct Case {
        Moment now;
        Moment day;
        std::optional<double> firstEntry; // hours of day 11
        int hour;
    };
    // Viewing today at 14:20 scrolls to 11:00, and at 01:10 to 0:00. On the day before, an entry
    // at 9:40 gives 8:00, an entry starting the day before that gives 0:00, and no entry gives
    // 8:00.
    const Case cases[] = {
        {at(12, 14 + 20 / 60.0), at(12, 12), std::nullopt, 11},
        {at(12, 1 + 10 / 60.0), at(12, 12), std::nullopt, 0},
        {at(12, 15), at(11, 12), 9 + 40 / 60.0, 8},
        {at(12, 15), at(11, 12), -2, 0},
        {at(12, 15), at(11, 12), std::nullopt, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        // Entries and clock are reset for each case, so only that case's entry affects the scroll.
        js->setEntries({});
        js.clock.set(c.now);
        if (c.firstEntry) {
            Entry e;
            e.start = at(11, *c.firstEntry);
            e.end = e.start + 4 * 3600.0;
            js->upsert(e);
        }
        // A height of 400 leaves the grid room to scroll.
        make(c.day, std::nullopt, {760, 400});
        QApplication::processEvents();
        // The expected position is the top of that hour, padding + hour × hour height, rounded to
        // whole pixels.
        EXPECT_EQ(grid().verticalScrollBar()->value(), qRound(padding + c.hour * hh()));
    }
}

TEST(EntryBlockContent, LinesFollowTheBlockSize)
{
    JournalStore js;
    const Project design = js.project("Дизайн");
    Entry titled;
    titled.title = QStringLiteral("Макет");
    titled.projectID = design.id;
    titled.start = at(12, 10);
    titled.end = at(12, 11);
    Entry untitled = titled;
    untitled.title.clear();
    Entry loose = untitled;
    loose.projectID.reset();
    struct Case {
        const Entry* entry;
        double height, width;
        bool text;
        double inset;
        const char* title;
        bool duration, project, range;
    };
    // Below 16 points the block shows no text. Up to 25 points the inset is 1, and from 26 it is
    // 4. At 170 wide the duration is dropped, while 171 keeps it. Height 34 adds the range, and 50
    // adds the project. Untitled entries fall back to the project name, or to a no-project label.
    const Case cases[] = {
        {&titled, 15, 300, false, 0, "", false, false, false},
        {&titled, 16, 300, true, 1, "Макет", true, false, false},
        {&titled, 25, 170, true, 1, "Макет", false, false, false},
        {&titled, 26, 171, true, 4, "Макет", true, false, false},
        {&titled, 34, 100, true, 4, "Макет", false, false, true},
        {&titled, 50, 100, true, 4, "Макет", false, true, true},
        {&untitled, 80, 300, true, 4, "Дизайн", true, false, true},
        {&loose, 80, 300, true, 4, "Без проекта", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height * 1000 + c.width);
        // The placement covers the whole entry, from its start to its end.
        const CalendarPlacement p{*c.entry, c.entry->start, *c.entry->end, 0, 1};
        const EntryBlock::Content content = EntryBlock::content(p, c.height, c.width, *js);
        EXPECT_EQ(content.text, c.text);
        if (!c.text) continue;
        EXPECT_EQ(content.inset, c.inset);
        EXPECT_EQ(content.title, QString::fromUtf8(c.title));
        EXPECT_EQ(content.duration.has_value(), c.duration);
        EXPECT_EQ(content.project.has_value(), c.project);
        EXPECT_EQ(content.range.has_value(), c.range);
    }
}

TEST(EntryBlockContent, RunningAndCrossingEntriesShowTheirWholeTime)
{
    JournalStore js;
    Entry night;
    night.title = QStringLiteral("Ночь");
    // The entry runs from 22:00 on day 11 to 02:00 on day 12, with 600 seconds paused.
    night.start = at(11, 22);
    night.end = at(12, 2);
    night.pausedTotal = 600;
    const Interval day = CalendarDays::day(Cal::ru(), at(12, 12));
    const QList<CalendarPlacement> placed = CalendarMath::place({night}, day, at(12, 15));
    ASSERT_EQ(placed.size(), 1);
    const EntryBlock::Content c = EntryBlock::content(placed[0], 80, 300, *js);
    // Placed on day 12, the block's range shows only that day's part.
    EXPECT_EQ(*c.range, QStringLiteral("00:00 – 02:00"));
    // The duration covers the whole entry: four hours less the 600 paused seconds.
    EXPECT_EQ(*c.duration, Fmt::short_(AppLanguage::shared(), 4 * 3600 - 600));
    // The hover card shows the real start, 22:00 on the previous day.
    EXPECT_EQ(HoverCard::content(night, at(12, 15), *js, false).start, QStringLiteral("22:00"));

    Entry running;
    running.title = QStringLiteral("Идёт");
    running.start = at(12, 14);
    const CalendarPlacement live = CalendarMath::place({running}, day, at(12, 15))[0];
    const EntryBlock::Content r = EntryBlock::content(live, 80, 300, *js);
    EXPECT_TRUE(r.border);
    // With the grid's clock at 15:00, a running entry started at 14:00 shows a one-hour duration
    // and a range ending in "now".
    EXPECT_EQ(*r.range, QStringLiteral("14:00 – сейчас"));
    EXPECT_EQ(*r.duration, Fmt::short_(AppLanguage::shared(), 3600));

    Entry midnight;
    midnight.start = at(12, 23);
    midnight.end = at(13, 0);
    const CalendarPlacement m = CalendarMath::place({midnight}, day, at(12, 15))[0];
    // An entry ending at midnight ends its range with 00:00.
    EXPECT_EQ(*EntryBlock::content(m, 80, 300, *js).range, QStringLiteral("23:00 – 00:00"));
}

TEST(EntryBlockContent, TheCardShowsAnAmountOnlyForAnHourlyRateWithRatesOn)
{
    JournalStore js;
    Project paid = js.project("Клиент");
    paid.rate = 1200;
    js->updateProject(paid);
    Project fixed = js.project("Сайт");
    fixed.fixedPrice = 50000;
    js->updateProject(fixed);
    Entry e;
    e.start = at(12, 10);
    e.end = at(12, 11.5);
    e.note = QStringLiteral("раз\nдва\nтри\nчетыре\nпять");
    struct Case {
        std::optional<QUuid> project;
        bool ratesOn;
        bool amount;
    };
    // Only the hourly project with rates on shows an amount: 1200 per hour times 1.5 hours is
    // 1800. A fixed price, rates off, or no project shows none.
    const Case cases[] = {{paid.id, true, true},
                          {paid.id, false, false},
                          {fixed.id, true, false},
                          {std::nullopt, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        e.projectID = c.project;
        const HoverCard::Content card = HoverCard::content(e, at(12, 15), *js, c.ratesOn);
        EXPECT_EQ(card.amount.has_value(), c.amount);
        if (c.amount) {
            EXPECT_EQ(*card.amount,
                      Fmt::money(AppLanguage::shared(), Fmt::currency(js->defaults()), 1800));
        }
        // An entry with no title shows a fixed no-description label on its card.
        EXPECT_EQ(card.title, QStringLiteral("Без описания"));
    }
}

// Pictures of the day calendar for looking at: both schemes and every zoom, overlapping
// entries, the hover card, a running entry and the day the clocks go forward.
TEST_F(CalendarFixture, Pictures)
{
    // Images go to a gallery folder beside the test binary's folder, created if missing. The test
    // only checks that each image saves.
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    const Project design = js.project("Дизайн");
    Project site = js->addProject(QStringLiteral("Сайт"), ProjectColor(QStringLiteral("orange")));
    Project client =
        js->addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("purple")));
    client.rate = 1500;
    js->updateProject(client);
    js.defaults.set(QStringLiteral("extra.rates"), true);
    const Entry main = js.entry("Макет главной", 0, 9, 0, 150, design.id);
    js->setNote(QStringLiteral("Правки после созвона\nи ещё одна строка"), main.id);
    js.entry("Созвон", 0, 11, 30, 30, client.id);
    js.entry("Вёрстка", 0, 12, 0, 120, site.id);
    js.entry("Почта", 0, 12, 30, 15);
    js.entry("", 0, 13, 0, 40, client.id);
    js.entry("Короткая", 0, 14, 30, 6, client.id);
    js.running("Код ревью", 25);
    // The night the clocks go forward in Berlin (2026-03-29): the day is 23 hours long.
    Entry spring;
    spring.title = QStringLiteral("Через перевод часов");
    spring.projectID = site.id;
    // Runs from 01:00 to 04:00 across the clock change, as the comment above notes.
    spring.start = *Cal::date(2026, 3, 29, 1, 0);
    spring.end = *Cal::date(2026, 3, 29, 4, 0);
    js->upsert(spring);

    struct Shot {
        const char* name;
        Moment day;
        int zoom;
        std::optional<QUuid> hover;
        Scheme scheme;
        int scroll; // hour at the top, or -1 for the page's own
    };
    const Shot shots[] = {
        {"cal-test-dark", js.clock.now(), 1, std::nullopt, Scheme::Dark, 8},
        {"cal-test-light", js.clock.now(), 1, std::nullopt, Scheme::Light, 8},
        {"cal-test-hover", js.clock.now(), 1, main.id, Scheme::Dark, 8},
        {"cal-test-zoom0", js.clock.now(), 0, std::nullopt, Scheme::Dark, 6},
        {"cal-test-zoom2", js.clock.now(), 2, std::nullopt, Scheme::Light, 9},
        {"cal-test-zoom3", js.clock.now(), 3, std::nullopt, Scheme::Dark, 11},
        {"cal-test-spring", *Cal::date(2026, 3, 29, 12), 1, std::nullopt, Scheme::Dark, 0},
        {"cal-test-empty", *Cal::date(2026, 3, 1, 12), 1, std::nullopt, Scheme::Light, -1},
    };
    for (const Shot& s : shots) {
        // The palette is set for the whole application before make, so the page is built in that
        // scheme.
        QApplication::setPalette(s.scheme == Scheme::Dark ? Theme::darkPalette()
                                                          : Theme::lightPalette());
        js.defaults.set(QStringLiteral("journal.calendarZoom"), s.zoom);
        make(s.day, s.hover);
        // A scroll of -1 keeps the page's own first interesting hour, as tested above.
        if (s.scroll >= 0) grid().verticalScrollBar()->setValue(qRound(padding + s.scroll * hh()));
        QApplication::processEvents();
        QImage image = page->grab().toImage();
        EXPECT_TRUE(image.save(dir + u'/' + QString::fromUtf8(s.name) + QStringLiteral(".png")));
    }
    // A drag in progress with its pill, and a new entry being drawn.
    QApplication::setPalette(Theme::darkPalette());
    js.defaults.set(QStringLiteral("journal.calendarZoom"), 1);
    make(js.clock.now());
    grid().verticalScrollBar()->setValue(qRound(padding + 8 * hh()));
    // A drag pressed on the 12:00 block, at x 600 rather than the default 200.
    send(canvas(), QEvent::MouseButtonPress, point(12.5, 600), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(13.1, 600), Qt::LeftButton);
    QImage dragging = page->grab().toImage();
    EXPECT_TRUE(dragging.save(dir + QStringLiteral("/cal-test-drag.png")));
    // Cancelling stops the drag from being stored before the next gesture.
    grid().cancelGesture();
    send(canvas(), QEvent::MouseButtonPress, point(16), Qt::LeftButton);
    send(canvas(), QEvent::MouseMove, point(17.5), Qt::LeftButton);
    QImage drawing = page->grab().toImage();
    EXPECT_TRUE(drawing.save(dir + QStringLiteral("/cal-test-new.png")));
    grid().cancelGesture();
    // Puts the light palette back for the tests that follow.
    QApplication::setPalette(Theme::lightPalette());
}

TEST_F(CalendarFixture, APreviewHoverShowsItsCardAtOnce)
{
    const Entry e = js.entry("Код", 0, 10, 0, 60);
    // The preview id makes the entry's card show without any hover or delay.
    make(js.clock.now(), e.id);
    EXPECT_TRUE(grid().cardShown());
    hover(point(10.5));
    hover(point(16)); // leaving the block hides it like any hovered card
    EXPECT_FALSE(grid().cardShown());
}

TEST_F(CalendarFixture, TheClockMovesRunningEntriesEveryThirtySeconds)
{
    js.running("Идёт", 30);
    make(js.clock.now());
    // The clock timer ticks every 30 seconds and is already running.
    EXPECT_EQ(grid().clockTimer()->interval(), 30000);
    EXPECT_TRUE(grid().clockTimer()->isActive());
    const Moment before = grid().now();
    js.clock.advance(600);
    // Advancing the fixture's clock alone does not move the running block. Its end changes only
    // when the timer ticks and the grid reads the clock.
    EXPECT_EQ(grid().placements()[0].end, before);
    QMetaObject::invokeMethod(grid().clockTimer(), "timeout");
    EXPECT_EQ(grid().now(), before + 600.0);
    EXPECT_EQ(grid().placements()[0].end, before + 600.0);
}
