/*
 * Tests the journal's entry list widget, its row model and its row delegate against a JournalStore
 * harness whose clock the tests move by hand. ListFixture builds an EntriesList over the store,
 * records each editor request, and turns entry ids into click points through the model and view.
 * Most tests seed entries with js.entry before make(), act through mouse, keys or store calls, and
 * then check the selection, rows, texts and store state. The follow tests let one model track
 * store edits and compare it, row by row, with a model built afresh by expectAsMadeAgain, often
 * also counting model resets.
 */
#include "JournalStore.h"

#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntryDelegate.h"
#include "kit/StoreBound.h"
#include "kit/Theme.h"
#include "kit/UndoBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

// Each test gets a fresh store and at most one live list; calling make() again replaces the old
// list, which the unique_ptr then destroys.
struct ListFixture : ::testing::Test {
    JournalStore js;
    std::unique_ptr<EntriesList> list;
    QList<Entry> opened; // entries the editor was asked for

    // Entries seeded before this call make up the list's first rows. The editRequested handler is
    // connected before the list is shown, so any request the list makes from then on is recorded
    // in opened.
    void make(std::optional<QUuid> projectID = std::nullopt)
    {
        // A projectID limits the list to that project's entries; nullopt lists all of them.
        list = std::make_unique<EntriesList>(*js, projectID, QStringLiteral("Журнал"));
        QObject::connect(list.get(), &EntriesList::editRequested,
                         [this](const Entry& e, bool, bool) { opened.append(e); });
        list->resize(700, 500);
        list->show();
        // Lets show and resize take effect, so that visualRect returns laid-out geometry before
        // any click is aimed.
        QApplication::processEvents();
    }
    // Scrolls first because visualRect is in viewport coordinates: for a row off screen, the
    // centre would fall outside the viewport and a synthetic click would miss it.
    QPoint pointOf(const QUuid& id)
    {
        const QModelIndex i = list->model()->index(list->model()->row(id));
        list->view()->scrollTo(i);
        return list->view()->visualRect(i).center();
    }
    void click(const QUuid& id, Qt::KeyboardModifiers mods = {})
    {
        // Clicks on the viewport, not on the view, because the item view takes mouse events on its
        // viewport.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, mods, pointOf(id));
    }
};

} // namespace

// Two entries on day 0 and one on day 1 give two day groups, each led by a header row.
TEST_F(ListFixture, DaysAreHeaderRowsThatCannotBeSelected)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    const Entry c = js.entry("Почта", 1, 10, 0, 15);
    make();
    EntriesModel& m = *list->model();
    // Three entries plus one header per day: 3 + 2 = 5 rows, laid out as header, b, a, header, c.
    ASSERT_EQ(m.rowCount(), 5);
    const QList<EntriesModel::Kind> kinds{EntriesModel::Kind::header, EntriesModel::Kind::entry,
                                          EntriesModel::Kind::entry, EntriesModel::Kind::header,
                                          EntriesModel::Kind::entry};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(m.kind(r), kinds[r]);
        // Only entry rows carry Qt::ItemIsSelectable, which is what keeps a click or a range from
        // selecting a header.
        EXPECT_EQ(bool(m.flags(m.index(r)) & Qt::ItemIsSelectable),
                  kinds[r] == EntriesModel::Kind::entry);
    }
    EXPECT_EQ(m.entry(1)->id, b.id); // newest first within the day
    EXPECT_EQ(m.entry(2)->id, a.id);
    EXPECT_EQ(m.entry(4)->id, c.id);
    // headerRow maps an entry row to the row of its day's header: c at row 4 belongs to the header
    // at row 3.
    EXPECT_EQ(m.headerRow(4), 3);
    // A click on a header selects nothing.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                      list->view()->visualRect(m.index(3)).center());
    // selection() reports entry ids, so an empty set shows the header click selected nothing.
    EXPECT_TRUE(list->selection().isEmpty());
}

// Uses the same three entries: rows are header, b (1), a (2), header, c (4).
TEST_F(ListFixture, ClickShiftClickAndCtrlClickSelectAndTheBarShowsFromTwo)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    const Entry c = js.entry("Почта", 1, 10, 0, 15);
    make();
    click(b.id);
    EXPECT_EQ(list->selection(), QSet<QUuid>{b.id});
    // A single selected entry does not bring up the selection bar.
    EXPECT_FALSE(list->selectionBar()->isVisible());
    // Shift-click over the day header takes both days' rows, never the header.
    click(c.id, Qt::ShiftModifier);
    EXPECT_EQ(list->selection(), (QSet<QUuid>{a.id, b.id, c.id}));
    EXPECT_TRUE(list->selectionBar()->isVisible());
    // The total adds the last js.entry argument of each selected entry: 30 + 60 + 15 = 105
    // minutes, shown as 1 ч 45 мин.
    EXPECT_EQ(list->selectionText(), QStringLiteral("Выбрано: 3, всего 1\u00A0ч 45\u00A0мин"));
    EXPECT_FALSE(list->mergeButton()->isEnabled()); // two days
    EXPECT_EQ(list->mergeButton()->toolTip(),
              QStringLiteral("Склеить можно завершённые записи подряд за один день"));
    // Ctrl-click toggles c off, which leaves a and b: finished, next to each other, and on the
    // same day, so merging is allowed again.
    click(c.id, Qt::ControlModifier);
    EXPECT_EQ(list->selection(), (QSet<QUuid>{a.id, b.id}));
    EXPECT_TRUE(list->mergeButton()->isEnabled());
    EXPECT_TRUE(list->mergeButton()->toolTip().isEmpty());
    // Merging from the bar empties the selection and joins the two.
    list->mergeButton()->click();
    EXPECT_TRUE(list->selection().isEmpty());
    // The three entries become two, because the merge joins a and b into one.
    EXPECT_EQ(js->entries().size(), 2);
    EXPECT_EQ(js->undoOffer()->message, QStringLiteral("Записи склеены"));
}

// With only two entries the rows are header (0), a (1), header (2), c (3).
TEST_F(ListFixture, ArrowKeysPassOverDayHeaders)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry c = js.entry("Почта", 1, 10, 0, 15);
    make();
    click(a.id);
    // Down from row 1 skips the header at row 2 and lands on c at row 3.
    QTest::keyClick(list->view(), Qt::Key_Down);
    EXPECT_EQ(list->selection(), QSet<QUuid>{c.id});
    QTest::keyClick(list->view(), Qt::Key_Up);
    EXPECT_EQ(list->selection(), QSet<QUuid>{a.id});
    QTest::keyClick(list->view(), Qt::Key_Up); // the first header: stays on the first entry
    EXPECT_EQ(list->selection(), QSet<QUuid>{a.id});
}

// The undo bar is bound to the store, so its offer follows the store's undo offer and not the list
// itself.
TEST_F(ListFixture, DeleteKeyDeletesTheSelectionAndTheUndoBarRestoresIt)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    make();
    // The window style and the list as parent put the bar inside the list widget under test.
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::window, *js, list.get());
    click(a.id);
    QTest::keyClick(list->view(), Qt::Key_Delete);
    EXPECT_FALSE(js->contains(a.id));
    EXPECT_TRUE(js->contains(b.id));
    // With a removed, only today's header and b remain.
    EXPECT_EQ(list->model()->rowCount(), 2);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->offer(), QStringLiteral("Запись удалена"));
    // The undo button is taken as a QPushButton so it can be clicked directly.
    static_cast<QPushButton*>(bar->button())->click();
    EXPECT_TRUE(js->contains(a.id));
    // Undo puts a back in its old place: header, b, a.
    EXPECT_EQ(list->model()->rowCount(), 3);
    // Once its offer has been used, the bar hides itself.
    EXPECT_FALSE(bar->isVisible());
    // With nothing selected the key changes nothing and offers nothing.
    QTest::keyClick(list->view(), Qt::Key_Backspace);
    // Both entries are still there after the undo, so Backspace with no selection removed nothing.
    EXPECT_EQ(js->entries().size(), 2);
    EXPECT_FALSE(js->undoOffer());
}

// Entry a belongs to a project and b does not, so a search can match one of them by project name
// alone.
TEST_F(ListFixture, SearchFiltersEmptiesTheSelectionAndWordsTheSubtitle)
{
    const Project p = js.project("Клиент");
    const Entry a = js.entry("Созвон", 0, 9, 0, 30, p.id);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    make();
    // Before any search the subtitle sums every listed entry: 30 + 60 = 90 minutes, shown as 1 ч
    // 30 мин.
    EXPECT_EQ(list->subtitle(), QStringLiteral("Всего 1\u00A0ч 30\u00A0мин"));
    list->setSelection({a.id, b.id});
    // The query is lower case and the project name is capitalised, so the match ignores case.
    list->setQuery(QStringLiteral("клиент")); // matches by project name
    // Changing the query clears the selection, even though a is still listed.
    EXPECT_TRUE(list->selection().isEmpty());
    EXPECT_EQ(list->model()->entryCount(), 1);
    // While a search is active the subtitle counts the matches and sums only their durations: one
    // entry of 30 minutes.
    EXPECT_EQ(list->subtitle(), QStringLiteral("Найдено: 1, всего 30\u00A0мин"));
    list->setQuery(QStringLiteral("   ")); // blanks are no search
    EXPECT_EQ(list->model()->entryCount(), 2);
    EXPECT_EQ(list->subtitle(), QStringLiteral("Всего 1\u00A0ч 30\u00A0мин"));
    list->setQuery(QStringLiteral("нет такого"));
    // With no match the list shows an empty-state widget, and the subtitle still reports zero
    // found.
    ASSERT_TRUE(list->emptyState());
    EXPECT_EQ(list->subtitle(), QStringLiteral("Найдено: 0, всего 0\u00A0мин"));
    // Escape clears the text and gives up the focus.
    list->searchField()->setFocus();
    QTest::keyClick(list->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(list->query().isEmpty());
    EXPECT_EQ(list->emptyState(), nullptr);
}

// The store first holds one entry that has no project, so the project named Мой has none of its
// own.
TEST_F(ListFixture, WithoutEntriesThereIsNoSearchAndExportIsOff)
{
    const Project mine = js.project("Мой");
    js.entry("Чужое", 0, 9, 0, 30);
    for (bool project : {false, true}) {
        SCOPED_TRACE(project);
        // The first pass empties the store before the list is made; the second pass keeps the
        // entry that the first pass added back.
        if (!project) js->setEntries({});
        make(project ? std::optional<QUuid>(mine.id) : std::nullopt);
        // The entry is added after make(), so the visibility check below shows the list reacting
        // to entries that appear later.
        if (!project) js.entry("Чужое", 0, 9, 0, 30); // entries appear afterwards
        if (!project) {
            EXPECT_TRUE(list->searchField()->isVisibleTo(list.get()));
            continue;
        }
        // A project list with no entries of its own hides search, turns export off, leaves the
        // subtitle empty and shows the empty state.
        EXPECT_FALSE(list->searchField()->isVisibleTo(list.get()));
        EXPECT_FALSE(list->exportAction()->isEnabled());
        EXPECT_TRUE(list->subtitle().isEmpty());
        ASSERT_TRUE(list->emptyState());
    }
}

// The store's draft project is the value that the add action is expected to copy into the new
// entry.
TEST_F(ListFixture, AddPresetsTheProjectAndCoversTheLastHour)
{
    const Project p = js.project("Клиент");
    js->setDraftProjectID(p.id);
    make();
    list->addAction()->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].projectID, p.id);
    // The new entry spans 3600 seconds, one hour, and ends at the store clock's current time.
    EXPECT_EQ(*opened[0].end - opened[0].start, 3600.0);
    EXPECT_EQ(*opened[0].end, js.clock.now());
    // The entry is only offered to the editor; it does not reach the store until it is saved from
    // there.
    EXPECT_FALSE(js->contains(opened[0].id));
}

TEST_F(ListFixture, DoubleClickOpensTheEditor)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    make();
    // A single click comes before the double click on the same point, as a user's would.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, pointOf(a.id));
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, pointOf(a.id));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().id, a.id);
}

// Clicking the row's own button is meant to act on the entry without touching the selection.
TEST_F(ListFixture, RowButtonStopsARunningEntryAndContinuesAFinishedOne)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    make();
    const auto buttonOf = [&](const QUuid& id) {
        const QRect row = list->view()->visualRect(list->model()->index(list->model()->row(id)));
        // buttonRect derives the button's place from the row rect alone, so the test can aim at it
        // without painting.
        return EntryDelegate::buttonRect(row).center();
    };
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, buttonOf(a.id));
    // On a finished entry the button starts a new running entry with the same title.
    ASSERT_TRUE(js->running());
    EXPECT_EQ(js->running()->title, QStringLiteral("Созвон"));
    EXPECT_TRUE(list->selection().isEmpty()); // the button does not select
    js.clock.advance(60);
    // The running entry is a new row with its own id, so the button is looked up again for that
    // row.
    const QUuid runningId = js->running()->id;
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, buttonOf(runningId));
    // After 60 seconds on the clock, pressing that row's button stops the timer.
    EXPECT_FALSE(js->running());
}

TEST_F(ListFixture, OnlyVisibleRowsOfTheRunningEntryRepaintEachSecond)
{
    // Days 1 to 39 give enough rows that scrolling to the bottom moves the running entry's rows
    // out of view.
    for (int d = 1; d < 40; ++d)
        js.entry("Старое", d, 10, 0, 30);
    js.running("Сейчас", 5);
    make();
    ASSERT_TRUE(list->ticker()->isActive());
    EXPECT_EQ(list->ticker()->interval(), 1000);
    // Firing timeout by hand runs one tick at once instead of waiting a second.
    QMetaObject::invokeMethod(list->ticker(), "timeout");
    const int running = list->model()->row(js->running()->id);
    // The tick repaints the running entry's row and row 0, the first row of this list, whose time
    // depends on the running entry.
    EXPECT_EQ(list->lastTicked(), (QList<int>{running, 0}));
    // Scrolled away, nothing is repainted.
    list->view()->scrollToBottom();
    QApplication::processEvents();
    QMetaObject::invokeMethod(list->ticker(), "timeout");
    EXPECT_TRUE(list->lastTicked().isEmpty());
    // Hidden, the ticker stops.
    list->hide();
    // Hiding the list stops the timer, so a hidden list does no work each second.
    EXPECT_FALSE(list->ticker()->isActive());
}

TEST(EntryDelegate, TextsAndDayTotal)
{
    Entry e;
    // The date is built by Cal::date, and the entry lasts 75 minutes, shown as 1 ч 15 мин.
    e.start = *Cal::date(2026, 3, 11, 23, 30);
    e.end = e.start + 75 * 60.0;
    // An empty title is replaced by a placeholder text.
    EXPECT_EQ(EntryDelegate::titleText(e), QStringLiteral("Без описания"));
    EXPECT_EQ(EntryDelegate::durationText(AppLanguage::shared(), e, e.start),
              QStringLiteral("1\u00A0ч 15\u00A0мин"));
    Entry run;
    run.start = e.start;
    // Pausing 600 seconds after the start freezes the elapsed time at ten minutes.
    run.pausedAt = e.start + 600.0;
    run.emoji = QStringLiteral("🚀");
    run.title = QStringLiteral("Идёт");
    // The emoji comes before the title, separated by a space.
    EXPECT_EQ(EntryDelegate::titleText(run), QStringLiteral("🚀 Идёт"));
    // A paused running entry stands still.
    EXPECT_EQ(EntryDelegate::durationText(AppLanguage::shared(), run, e.start + 3600.0),
              QStringLiteral("0:10:00"));
    EXPECT_EQ(EntryDelegate::durationText(AppLanguage::shared(), run, e.start + 7200.0),
              QStringLiteral("0:10:00"));
    // The day total adds 4500 seconds from e and 600 from the paused entry, 5100 in all.
    EXPECT_EQ(EntryDelegate::dayTotal({e, run}, e.start + 7200.0), 75 * 60.0 + 600.0);
}

// Every store change below must arrive as fine-grained insert, remove or change signals; the reset
// counter is checked at the end.
TEST_F(ListFixture, StoreChangesReachTheViewAsInsertedRemovedAndChangedRows)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Почта", 1, 10, 0, 15);
    make();
    EntriesModel& m = *list->model();
    int resets = 0;
    QList<std::pair<int, int>> inserted;
    QList<std::pair<int, int>> removed;
    QList<std::pair<int, int>> changed;
    // told reports whether any recorded dataChanged range covers the given row.
    const auto told = [&](int row) {
        return std::any_of(changed.begin(), changed.end(),
                           [row](const auto& r) { return r.first <= row && row <= r.second; });
    };
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int f, int l) {
        inserted.append({f, l});
    });
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int f, int l) {
        removed.append({f, l});
    });
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& f, const QModelIndex& l) {
                         changed.append({f.row(), l.row()});
                     });
    // A timer started today: one row under today's header.
    js->start(QStringLiteral("Новое"), std::nullopt);
    // Rows before the start were header, a, header, b; the new entry goes in at row 1, just under
    // today's header.
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(m.row(js->running()->id), 1);
    EXPECT_EQ(m.rowCount(), 5);
    // Stopped an hour later: the same row, changed.
    inserted.clear();
    js.clock.advance(3600);
    js->stop();
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
    // Stopping changes the running row in place rather than removing and inserting it.
    EXPECT_TRUE(told(1));
    // The only entry of its day deleted: its row and its day's header go.
    changed.clear();
    js->deleteEntries({b.id});
    // Rows were header, new, a, header, b; b was its day's only entry, so one removal takes rows 3
    // to 4 together.
    EXPECT_EQ(removed, (QList<std::pair<int, int>>{{3, 4}}));
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.entry(2)->id, a.id);
    // A comment added: that row changed, and it grows by the comment's line.
    const int before = list->view()->visualRect(m.index(2)).height();
    js->setNote(QStringLiteral("Первая строка\nвторая"), a.id);
    EXPECT_TRUE(told(2));
    EXPECT_GT(list->view()->visualRect(m.index(2)).height(), before);
    // CommentRole splits the note at its line breaks into a list of lines.
    EXPECT_EQ(m.data(m.index(2), EntriesModel::CommentRole).toStringList(),
              (QStringList{QStringLiteral("Первая строка"), QStringLiteral("вторая")}));
    EXPECT_EQ(resets, 0);
}

// b starts at row 3 (header, a, header, b) and moves to row 4 when a new row is inserted above it.
TEST_F(ListFixture, ASelectionSurvivesTheRowsMovingUnderIt)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Почта", 1, 10, 0, 15);
    make();
    list->setSelection({b.id});
    js->start(QStringLiteral("Новое"), std::nullopt); // a row comes above it
    EXPECT_EQ(list->selection(), QSet<QUuid>{b.id});
    // The view's selection model must move to b's new row as well, not only the list's set of ids.
    const QModelIndexList shown = list->view()->selectionModel()->selectedIndexes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().row(), list->model()->row(b.id));
    (void)a;
}

TEST_F(ListFixture, RowsLieEndToEndAndThePointFindsItsRow)
{
    // Thirty days of one entry each give sixty rows, more than the view can show at once.
    for (int d = 0; d < 30; ++d)
        js.entry("Старое", d, 10, 0, 30);
    make();
    const EntriesModel& m = *list->model();
    EntriesView* view = list->view();
    int bottom = view->visualRect(m.index(0)).top();
    for (int r = 0; r < m.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const QRect rect = view->visualRect(m.index(r));
        // Each row starts at the pixel after the previous row's bottom, so rows neither overlap
        // nor leave gaps.
        EXPECT_EQ(rect.top(), bottom);
        EXPECT_GT(rect.height(), 0);
        bottom = rect.bottom() + 1;
        if (rect.intersects(view->viewport()->rect())) {
            // Only rows that intersect the viewport are hit-tested, since indexAt works on visible
            // points.
            EXPECT_EQ(view->indexAt(rect.center()).row(), r);
        }
    }
    // contentHeight equals the sum of all row heights.
    EXPECT_EQ(view->contentHeight(), bottom - view->visualRect(m.index(0)).top());
    view->scrollToBottom();
    const QRect last = view->visualRect(m.index(m.rowCount() - 1));
    // After scrolling to the bottom, the last row ends exactly at the viewport's last pixel row.
    EXPECT_EQ(last.bottom(), view->viewport()->height() - 1);
    // A point just below the last row finds no row.
    EXPECT_FALSE(view->indexAt(QPoint(10, last.bottom() + 1)).isValid());
}

TEST(EntryDelegate, MeasuresAndPaintsFromTheRolesOfAnyModel)
{
    // Not the journal's model: rows that carry the roles are enough.
    QStandardItemModel model;
    auto* header = new QStandardItem;
    header->setData(int(EntriesModel::Kind::header), EntriesModel::KindRole);
    header->setData(QStringLiteral("Сегодня"), EntriesModel::DayTitleRole);
    header->setData(QStringLiteral("1\u00A0ч"), EntriesModel::DayTotalRole);
    auto* plain = new QStandardItem;
    plain->setData(int(EntriesModel::Kind::entry), EntriesModel::KindRole);
    plain->setData(0, EntriesModel::ShapeRole);
    plain->setData(QStringLiteral("Созвон"), EntriesModel::TitleRole);
    // The clone copies the entry kind and title, and the lines below add project and comment data
    // on top.
    auto* full = plain->clone();
    // Sets a shape value different from plain's 0, so this row is measured and painted with the
    // other shape.
    full->setData(1 + 2 * 3, EntriesModel::ShapeRole);
    full->setData(QStringLiteral("Клиент"), EntriesModel::ProjectRole);
    full->setData(QColor(Qt::blue), EntriesModel::ProjectColorRole);
    full->setData(QStringList{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")},
                  EntriesModel::CommentRole);
    model.appendRow(header);
    model.appendRow(plain);
    model.appendRow(full);
    // The delegate takes every field from item roles, so it can measure and paint without an
    // EntriesModel.
    EntryDelegate delegate;
    // A default option with an empty rect is enough for sizeHint here.
    const QStyleOptionViewItem option;
    const int headerHeight = delegate.sizeHint(option, model.index(0, 0)).height();
    const int plainHeight = delegate.sizeHint(option, model.index(1, 0)).height();
    const int fullHeight = delegate.sizeHint(option, model.index(2, 0)).height();
    EXPECT_GT(headerHeight, 0);
    EXPECT_GE(plainHeight, EntryDelegate::buttonSide);
    // The row with three comment lines must be taller than the plain row by more than three lines
    // of the 12-point theme font.
    EXPECT_GT(fullHeight, plainHeight + 3 * QFontMetrics(Theme::font(12)).height());
    QImage image(400, fullHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem row;
    row.rect = image.rect();
    delegate.paint(&painter, row, model.index(2, 0));
    painter.end();
    // The project's dot is drawn in its colour.
    bool blue = false;
    // Only the left 60 pixels are searched, where the loop expects the project dot to be drawn.
    for (int y = 0; y < image.height() && !blue; ++y)
        for (int x = 0; x < 60 && !blue; ++x)
            blue = image.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_TRUE(blue);
}

namespace {

// The model following the store's edits shows what a model made afresh shows.
void expectAsMadeAgain(const EntriesModel& m, Store& store, const QString& query)
{
    EntriesModel fresh(store, m.projectID());
    fresh.setQuery(query);
    // ASSERT in a helper returns from the helper only; the caller's loop then goes on to its next
    // step.
    ASSERT_EQ(m.rowCount(), fresh.rowCount());
    for (int r = 0; r < m.rowCount(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(m.kind(r), fresh.kind(r));
        const int roles[] = {EntriesModel::TitleRole, EntriesModel::DurationRole,
                             EntriesModel::ShapeRole, EntriesModel::DayTitleRole,
                             EntriesModel::DayTotalRole};
        for (int role : roles)
            EXPECT_EQ(m.data(m.index(r), role), fresh.data(fresh.index(r), role));
        // Header rows carry no entry, so only entry rows go on to the id and header checks.
        if (m.kind(r) == EntriesModel::Kind::header) continue;
        ASSERT_TRUE(m.entry(r));
        EXPECT_EQ(m.entry(r)->id, fresh.entry(r)->id);
        // Checks that the followed model's id-to-row lookup was updated along with its rows.
        EXPECT_EQ(m.row(m.entry(r)->id), r);
        EXPECT_EQ(m.headerRow(r), fresh.headerRow(r));
    }
    EXPECT_EQ(m.entryCount(), fresh.entryCount());
    EXPECT_EQ(m.groups().size(), fresh.groups().size());
    EXPECT_EQ(m.runningRows(), fresh.runningRows());
    // Both totals are read at the same store time, so a running entry counts alike in both.
    EXPECT_DOUBLE_EQ(m.listedTotal(store.now()), fresh.listedTotal(store.now()));
}

// One instantiation of the follow test: whether the model is limited to the project, and which
// query it uses.
struct Scope {
    const char* name;
    bool project;
    const char* query;
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const Scope& s, std::ostream* os)
{
    *os << s.name;
}

// Holds only the store; each test builds its own model from the Scope parameter.
struct FollowFixture : ::testing::TestWithParam<Scope> {
    JournalStore js;
};

} // namespace

TEST_P(FollowFixture, TimerEditsFollowedRowByRowShowWhatTheWholeListShows)
{
    const Project p = js.project("Клиент");
    // Six days each with a project entry and a non-project entry give both project and search
    // scopes rows to keep or drop.
    for (int d = 0; d < 6; ++d) {
        js.entry("Созвон с клиентом", d, 9, 0, 30, p.id);
        js.entry("Почта", d, 11, 0, 20);
    }
    // One entry lies ahead of now: new timers go below it.
    Entry later = js.entry("Завтра", -1, 10, 0, 30, p.id);
    const Scope scope = GetParam();
    EntriesModel m(*js, scope.project ? std::optional<QUuid>(p.id) : std::nullopt);
    const QString query = QString::fromUtf8(scope.query);
    m.setQuery(query);
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Picks the fourth stored entry for the note step; which entry that is depends on how the
    // store orders them.
    const QUuid third = js->entries()[3].id;
    // The steps run in order, and each builds on the previous step's timer state.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"start", [&] { js->start(QStringLiteral("Созвон"), p.id); }},
        {"pause", [&] { js.clock.advance(300), js->togglePause(); }},
        {"resume", [&] { js.clock.advance(60), js->togglePause(); }},
        {"retitle", [&] { js->setCurrentTitle(QStringLiteral("Почта")); }},
        {"no project", [&] { js->setCurrentProjectID(std::nullopt); }},
        {"stop", [&] { js.clock.advance(600), js->stop(); }},
        {"start again", [&] { js->start(QStringLiteral("Почта клиенту"), p.id); }},
        {"dropped", [&] { js->stop(); }}, // under a second: the entry goes
        {"comment below", [&] { js->setNote(QStringLiteral("клиент ждёт"), third); }},
        {"over midnight", [&] { js.clock.advance(10 * 3600), js->start(QString(), p.id); }},
        {"stopped tomorrow", [&] { js.clock.advance(1800), js->stop(); }},
    };
    // After each step the followed model must match a fresh one; ASSERT failures in the helper end
    // only that comparison.
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        expectAsMadeAgain(m, *js, query);
    }
    // No step may have reset the model; each is expected to name the rows it touched.
    EXPECT_EQ(resets, 0);
    // An edit that does not say where it fell reads the whole list again, also correctly.
    later.title = QStringLiteral("Послезавтра");
    // upsert of an existing entry is the edit the comment above describes as reading the whole
    // list again.
    js->upsert(later);
    expectAsMadeAgain(m, *js, query);
}

// Each Scope's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Scopes, FollowFixture,
                         ::testing::Values(Scope{"all", false, ""}, Scope{"project", true, ""},
                                           Scope{"search", false, "клиент"},
                                           Scope{"projectSearch", true, "почта"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FollowEntries, EntriesOutOfOrderAreFollowedAsTheWholeListReadsThem)
{
    // Stored out of order (by another program), a day is split where consecutive entries
    // differ, and a search can join what lay apart: a change next to them shows what reading
    // the whole list shows.
    for (const char* query : {"", "созвон"}) {
        SCOPED_TRACE(query);
        JournalStore js;
        const Entry a = js.entry("Созвон", 0, 9, 0, 30);
        const Entry b = js.entry("Почта", 1, 9, 0, 30);
        const Entry c = js.entry("Созвон утром", 0, 7, 0, 30);
        // The stored order is a, b, c: c falls on a's day but comes after b, so day 0 is split in
        // the list.
        js->setEntries({a, b, c});
        EntriesModel m(*js, std::nullopt);
        m.setQuery(QString::fromUtf8(query));
        // The new timer's row lands next to these out-of-order rows, and the followed model must
        // place it as a rebuild would.
        js->start(QStringLiteral("Созвон"), std::nullopt);
        expectAsMadeAgain(m, *js, QString::fromUtf8(query));
        js.clock.advance(60);
        js->stop();
        expectAsMadeAgain(m, *js, QString::fromUtf8(query));
    }
}

TEST_F(ListFixture, RowsFollowedAtTheTopLieWhereAFreshListPutsThem)
{
    for (int d = 0; d < 30; ++d) {
        const Entry e = js.entry("Старое", d, 10, 0, 30);
        if (d % 3 == 0) js->setNote(QStringLiteral("первая\nвторая"), e.id);
    }
    make();
    // Scrolled to the bottom, every row inserted at the top lies outside the visible area.
    list->view()->scrollToBottom();
    js->start(QStringLiteral("Новое"), std::nullopt);
    js.clock.advance(600);
    // The running entry gets a three-line note, so its row grows while it is out of view.
    js->setNote(QStringLiteral("одна\nдве\nтри"), js->running()->id);
    js->stop();
    js->start(QStringLiteral("Ещё"), std::nullopt);
    EntriesList fresh(*js, std::nullopt, QStringLiteral("Журнал"), {});
    fresh.resize(list->size());
    fresh.show();
    QApplication::processEvents();
    const EntriesModel& m = *list->model();
    ASSERT_EQ(m.rowCount(), fresh.model()->rowCount());
    // The followed list is scrolled and the fresh one is not, so each rect is shifted by the
    // scroll offset before comparing.
    const int offset = list->view()->verticalScrollBar()->value();
    for (int r = 0; r < m.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(list->view()->visualRect(m.index(r)).translated(0, offset),
                  fresh.view()->visualRect(fresh.model()->index(r)));
    }
    EXPECT_EQ(list->view()->contentHeight(), fresh.view()->contentHeight());
    EXPECT_EQ(list->subtitle(), fresh.subtitle());
}

TEST(FollowEntries, RandomEditsOfRandomListsShowWhatTheWholeListShows)
{
    // Lists in and out of order, a project or a search, and the edits that say where they fell,
    // drawn from a fixed seed.
    std::mt19937 draw(3);
    // below(n) yields a value from 0 to n − 1 as the draw modulo n.
    const auto below = [&](size_t n) { return size_t(draw() % n); };
    const char* const titles[] = {"Созвон", "Почта", "созвон утром", "Код"};
    const char* const queries[] = {"", "созвон", "почта"};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        JournalStore js;
        const Project p = js.project("Клиент");
        const auto someProject = [&] {
            return below(2) ? std::optional<QUuid>(p.id) : std::nullopt;
        };
        QList<Entry> list;
        // Each round stores 1 to 12 entries.
        for (size_t i = 0, n = 1 + below(12); i < n; ++i) {
            Entry e;
            e.id = QUuid::createUuid();
            e.title = QString::fromUtf8(titles[below(4)]);
            e.projectID = someProject();
            // Each entry starts at least an hour before now and up to five days earlier, and lasts
            // 600 seconds.
            e.start = js.clock.now() - double(below(5 * 86400)) - 3600;
            e.end = e.start + 600;
            list.append(e);
        }
        // About half the rounds store the list newest first, and the rest keep the random order.
        if (below(2))
            std::stable_sort(list.begin(), list.end(),
                             [](const Entry& x, const Entry& y) { return x.start > y.start; });
        js->setEntries(list);
        const QString query = QString::fromUtf8(queries[below(3)]);
        EntriesModel m(*js, below(3) == 0 ? std::optional<QUuid>(p.id) : std::nullopt);
        m.setQuery(query);
        // The steps stop after the first failure, so one bad round does not flood the output.
        for (int step = 0; step < 12 && !::testing::Test::HasFailure(); ++step) {
            SCOPED_TRACE(step);
            // Moves the clock up to 40000 seconds, which can carry a running timer past midnight.
            js.clock.advance(double(below(40000)));
            switch (below(5)) {
            case 0:
                js->start(QString::fromUtf8(titles[below(4)]), someProject());
                break;
            case 1:
                js->stop();
                break;
            case 2:
                js->togglePause();
                break;
            case 3:
                js->setNote(QStringLiteral("созвон"),
                            js->entries()[qsizetype(below(size_t(js->entries().size())))].id);
                break;
            default:
                js->setCurrentTitle(QString::fromUtf8(titles[below(4)]));
                break;
            }
            expectAsMadeAgain(m, *js, query);
        }
    }
}

// The entry has an emoji and its project has another, so each must come through a role of its own.
TEST(EntriesModelRoles, EmojiComeApartFromTheTextsTheyStandBefore)
{
    // The delegate draws an emoji from its picture and the text after it.
    JournalStore js;
    const Project p = js.project("Клиент", QStringLiteral("🚀"));
    // An empty title makes the model report the placeholder text and flag the row as untitled.
    Entry e = js.entry("", 0, 9, 0, 30, p.id);
    e.emoji = QStringLiteral("☕");
    js->upsert(e);
    EntriesModel m(*js, std::nullopt);
    const QModelIndex row = m.index(m.row(e.id));
    EXPECT_EQ(m.data(row, EntriesModel::EmojiRole).toString(), QStringLiteral("☕"));
    EXPECT_EQ(m.data(row, EntriesModel::TitleRole).toString(), QStringLiteral("Без описания"));
    EXPECT_TRUE(m.data(row, EntriesModel::UntitledRole).toBool());
    EXPECT_EQ(m.data(row, EntriesModel::ProjectEmojiRole).toString(), QStringLiteral("🚀"));
    EXPECT_EQ(m.data(row, EntriesModel::ProjectRole).toString(), QStringLiteral("Клиент"));
    Project plain = p;
    plain.emoji.reset();
    js->updateProject(plain);
    // After the project loses its emoji, the model's role reports no value, so the model follows
    // project updates too.
    EXPECT_FALSE(m.data(row, EntriesModel::ProjectEmojiRole).isValid());
}

// The rows read ahead in a quiet moment follow the store while they wait, and go to the next
// list of all entries made, once: a project's list, and the lists after it, read their own.
TEST(PreparedEntries, TheNextListOfAllEntriesTakesTheRowsReadAheadAsTheStoreLeftThem)
{
    JournalStore js;
    const Project p = js.project("Клиент");
    for (int d = 0; d < 4; ++d)
        js.entry("Созвон с клиентом", d, 9, 0, 30, p.id);
    // Reads rows ahead for this store before any list asks for them.
    EntriesModel::prepare(*js);
    // The store changes while the rows wait.
    js->start(QStringLiteral("Почта"), p.id);
    // Both the timer start and the note happen after prepare, so the waiting rows have to follow
    // them.
    js->setNote(QStringLiteral("клиент ждёт"), js->entries()[1].id);

    EntriesList project(*js, p.id, QStringLiteral("Клиент"));
    EntriesList all(*js, std::nullopt, QStringLiteral("Журнал"));
    EntriesList again(*js, std::nullopt, QStringLiteral("Журнал"));
    // The project list, built first, does not take the prepared rows; the first all-entries list
    // does, leaving none for the next one.
    EXPECT_EQ(EntriesModel::takePrepared(*js), nullptr);
    // The list that took the prepared model becomes its parent.
    EXPECT_EQ(all.model()->parent(), &all);
    // Shows the taken rows include the start and note made while they waited.
    expectAsMadeAgain(*all.model(), *js, QString());
    EXPECT_EQ(all.subtitle(), again.subtitle());
    EXPECT_EQ(all.model()->rowCount(), again.model()->rowCount());
    EXPECT_EQ(project.model()->projectID(), p.id);

    // Rows read ahead for one store are no other store's, and go with their store.
    EntriesModel::prepare(*js);
    {
        JournalStore other;
        // Rows prepared for js are not given to another store.
        EXPECT_EQ(EntriesModel::takePrepared(*other), nullptr);
        EntriesModel::prepare(*other);
    }
    // After another store's rows were prepared and that store destroyed, js has nothing left to
    // take either.
    EXPECT_EQ(EntriesModel::takePrepared(*js), nullptr);
}
