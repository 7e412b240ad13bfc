#include "JournalStore.h"

#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntryDelegate.h"
#include "kit/StoreBound.h"
#include "kit/UndoBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct ListFixture : ::testing::Test {
    JournalStore js;
    std::unique_ptr<EntriesList> list;
    QList<Entry> opened; // entries the editor was asked for

    void make(std::optional<QUuid> projectID = std::nullopt)
    {
        EntriesList::Sheets sheets;
        sheets.edit = [this](const Entry& e, bool, bool) { opened.append(e); };
        list = std::make_unique<EntriesList>(*js, projectID, QStringLiteral("Журнал"), sheets);
        list->resize(700, 500);
        list->show();
        QApplication::processEvents();
    }
    QPoint pointOf(const QUuid& id)
    {
        const QModelIndex i = list->model()->index(list->model()->row(id));
        list->view()->scrollTo(i);
        return list->view()->visualRect(i).center();
    }
    void click(const QUuid& id, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, mods, pointOf(id));
    }
};

} // namespace

TEST_F(ListFixture, DaysAreHeaderRowsThatCannotBeSelected)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    const Entry c = js.entry("Почта", 1, 10, 0, 15);
    make();
    EntriesModel& m = *list->model();
    ASSERT_EQ(m.rowCount(), 5);
    const QList<EntriesModel::Kind> kinds{EntriesModel::Kind::header, EntriesModel::Kind::entry,
                                          EntriesModel::Kind::entry, EntriesModel::Kind::header,
                                          EntriesModel::Kind::entry};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(m.kind(r), kinds[r]);
        EXPECT_EQ(bool(m.flags(m.index(r)) & Qt::ItemIsSelectable),
                  kinds[r] == EntriesModel::Kind::entry);
    }
    EXPECT_EQ(m.entry(1)->id, b.id); // newest first within the day
    EXPECT_EQ(m.entry(2)->id, a.id);
    EXPECT_EQ(m.entry(4)->id, c.id);
    EXPECT_EQ(m.headerRow(4), 3);
    // A click on a header selects nothing.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {},
                      list->view()->visualRect(m.index(3)).center());
    EXPECT_TRUE(list->selection().isEmpty());
}

TEST_F(ListFixture, ClickShiftClickAndCtrlClickSelectAndTheBarShowsFromTwo)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    const Entry c = js.entry("Почта", 1, 10, 0, 15);
    make();
    click(b.id);
    EXPECT_EQ(list->selection(), QSet<QUuid>{b.id});
    EXPECT_FALSE(list->selectionBar()->isVisible());
    // Shift-click over the day header takes both days' rows, never the header.
    click(c.id, Qt::ShiftModifier);
    EXPECT_EQ(list->selection(), (QSet<QUuid>{a.id, b.id, c.id}));
    EXPECT_TRUE(list->selectionBar()->isVisible());
    EXPECT_EQ(list->selectionText(), QStringLiteral("Выбрано: 3, всего 1\u00A0ч 45\u00A0мин"));
    EXPECT_FALSE(list->mergeButton()->isEnabled()); // two days
    EXPECT_EQ(list->mergeButton()->toolTip(),
              QStringLiteral("Склеить можно завершённые записи подряд за один день"));
    click(c.id, Qt::ControlModifier);
    EXPECT_EQ(list->selection(), (QSet<QUuid>{a.id, b.id}));
    EXPECT_TRUE(list->mergeButton()->isEnabled());
    EXPECT_TRUE(list->mergeButton()->toolTip().isEmpty());
    // Merging from the bar empties the selection and joins the two.
    list->mergeButton()->click();
    EXPECT_TRUE(list->selection().isEmpty());
    EXPECT_EQ(js->entries().size(), 2);
    EXPECT_EQ(js->undoOffer()->message, QStringLiteral("Записи склеены"));
}

TEST_F(ListFixture, ArrowKeysPassOverDayHeaders)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry c = js.entry("Почта", 1, 10, 0, 15);
    make();
    click(a.id);
    QTest::keyClick(list->view(), Qt::Key_Down);
    EXPECT_EQ(list->selection(), QSet<QUuid>{c.id});
    QTest::keyClick(list->view(), Qt::Key_Up);
    EXPECT_EQ(list->selection(), QSet<QUuid>{a.id});
    QTest::keyClick(list->view(), Qt::Key_Up); // the first header: stays on the first entry
    EXPECT_EQ(list->selection(), QSet<QUuid>{a.id});
}

TEST_F(ListFixture, DeleteKeyDeletesTheSelectionAndTheUndoBarRestoresIt)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    make();
    UndoBar* bar = StoreBound::undoBar(UndoBar::Style::window, *js, list.get());
    click(a.id);
    QTest::keyClick(list->view(), Qt::Key_Delete);
    EXPECT_FALSE(js->contains(a.id));
    EXPECT_TRUE(js->contains(b.id));
    EXPECT_EQ(list->model()->rowCount(), 2);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->offer(), QStringLiteral("Запись удалена"));
    static_cast<QPushButton*>(bar->button())->click();
    EXPECT_TRUE(js->contains(a.id));
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_FALSE(bar->isVisible());
    // With nothing selected the key changes nothing and offers nothing.
    QTest::keyClick(list->view(), Qt::Key_Backspace);
    EXPECT_EQ(js->entries().size(), 2);
    EXPECT_FALSE(js->undoOffer());
}

TEST_F(ListFixture, SearchFiltersEmptiesTheSelectionAndWordsTheSubtitle)
{
    const Project p = js.project("Клиент");
    const Entry a = js.entry("Созвон", 0, 9, 0, 30, p.id);
    const Entry b = js.entry("Код", 0, 11, 0, 60);
    make();
    EXPECT_EQ(list->subtitle(), QStringLiteral("Всего 1\u00A0ч 30\u00A0мин"));
    list->setSelection({a.id, b.id});
    list->setQuery(QStringLiteral("клиент")); // matches by project name
    EXPECT_TRUE(list->selection().isEmpty());
    EXPECT_EQ(list->model()->entryCount(), 1);
    EXPECT_EQ(list->subtitle(), QStringLiteral("Найдено: 1, всего 30\u00A0мин"));
    list->setQuery(QStringLiteral("   ")); // blanks are no search
    EXPECT_EQ(list->model()->entryCount(), 2);
    EXPECT_EQ(list->subtitle(), QStringLiteral("Всего 1\u00A0ч 30\u00A0мин"));
    list->setQuery(QStringLiteral("нет такого"));
    ASSERT_TRUE(list->emptyState());
    EXPECT_EQ(list->subtitle(), QStringLiteral("Найдено: 0, всего 0\u00A0мин"));
    // Escape clears the text and gives up the focus.
    list->searchField()->setFocus();
    QTest::keyClick(list->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(list->query().isEmpty());
    EXPECT_EQ(list->emptyState(), nullptr);
}

TEST_F(ListFixture, WithoutEntriesThereIsNoSearchAndExportIsOff)
{
    const Project mine = js.project("Мой");
    js.entry("Чужое", 0, 9, 0, 30);
    for (bool project : {false, true}) {
        SCOPED_TRACE(project);
        if (!project) js->setEntries({});
        make(project ? std::optional<QUuid>(mine.id) : std::nullopt);
        if (!project) js.entry("Чужое", 0, 9, 0, 30); // entries appear afterwards
        if (!project) {
            EXPECT_TRUE(list->searchField()->isVisibleTo(list.get()));
            continue;
        }
        EXPECT_FALSE(list->searchField()->isVisibleTo(list.get()));
        EXPECT_FALSE(list->exportAction()->isEnabled());
        EXPECT_TRUE(list->subtitle().isEmpty());
        ASSERT_TRUE(list->emptyState());
    }
}

TEST_F(ListFixture, AddPresetsTheProjectAndCoversTheLastHour)
{
    const Project p = js.project("Клиент");
    js->setDraftProjectID(p.id);
    make();
    list->addAction()->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].projectID, p.id);
    EXPECT_EQ(*opened[0].end - opened[0].start, 3600.0);
    EXPECT_EQ(*opened[0].end, js.clock.now());
    EXPECT_FALSE(js->contains(opened[0].id));
}

TEST_F(ListFixture, DoubleClickOpensTheEditor)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    make();
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, pointOf(a.id));
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, pointOf(a.id));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().id, a.id);
}

TEST_F(ListFixture, RowButtonStopsARunningEntryAndContinuesAFinishedOne)
{
    const Entry a = js.entry("Созвон", 0, 9, 0, 30);
    make();
    const auto buttonOf = [&](const QUuid& id) {
        const QRect row = list->view()->visualRect(list->model()->index(list->model()->row(id)));
        return EntryDelegate::buttonRect(row).center();
    };
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, buttonOf(a.id));
    ASSERT_TRUE(js->running());
    EXPECT_EQ(js->running()->title, QStringLiteral("Созвон"));
    EXPECT_TRUE(list->selection().isEmpty()); // the button does not select
    js.clock.advance(60);
    const QUuid runningId = js->running()->id;
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, buttonOf(runningId));
    EXPECT_FALSE(js->running());
}

TEST_F(ListFixture, OnlyVisibleRowsOfTheRunningEntryRepaintEachSecond)
{
    for (int d = 1; d < 40; ++d)
        js.entry("Старое", d, 10, 0, 30);
    js.running("Сейчас", 5);
    make();
    ASSERT_TRUE(list->ticker()->isActive());
    EXPECT_EQ(list->ticker()->interval(), 1000);
    QMetaObject::invokeMethod(list->ticker(), "timeout");
    const int running = list->model()->row(js->running()->id);
    EXPECT_EQ(list->lastTicked(), (QList<int>{running, 0}));
    // Scrolled away, nothing is repainted.
    list->view()->scrollToBottom();
    QApplication::processEvents();
    QMetaObject::invokeMethod(list->ticker(), "timeout");
    EXPECT_TRUE(list->lastTicked().isEmpty());
    // Hidden, the ticker stops.
    list->hide();
    EXPECT_FALSE(list->ticker()->isActive());
}

TEST(EntryDelegate, TextsAndDayTotal)
{
    Entry e;
    e.start = *Cal::date(2026, 3, 11, 23, 30);
    e.end = e.start + 75 * 60.0;
    EXPECT_EQ(EntryDelegate::titleText(e), QStringLiteral("Без описания"));
    EXPECT_EQ(EntryDelegate::durationText(e, e.start), QStringLiteral("1\u00A0ч 15\u00A0мин"));
    Entry run;
    run.start = e.start;
    run.pausedAt = e.start + 600.0;
    run.emoji = QStringLiteral("🚀");
    run.title = QStringLiteral("Идёт");
    EXPECT_EQ(EntryDelegate::titleText(run), QStringLiteral("🚀 Идёт"));
    // A paused running entry stands still.
    EXPECT_EQ(EntryDelegate::durationText(run, e.start + 3600.0), QStringLiteral("0:10:00"));
    EXPECT_EQ(EntryDelegate::durationText(run, e.start + 7200.0), QStringLiteral("0:10:00"));
    EXPECT_EQ(EntryDelegate::dayTotal({e, run}, e.start + 7200.0), 75 * 60.0 + 600.0);
}
