// The expanded panel's rows, header, tabs, banners and the starts from pins, recent entries and
// banners.

#include "ExpandedFixture.h"

#include "kit/EmojiButton.h"
#include "kit/Motion.h"
#include "kit/UndoBar.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "notch/ExpandedHeader.h"
#include "notch/NotchBanners.h"
#include "notch/NotchControls.h"
#include "notch/NotchTabStrip.h"
#include "notch/PanelControls.h"
#include "notch/PanelFields.h"
#include "notch/RecentRow.h"

#include "notch/TimerInputRow.h"
#include "platform/Language.h"
#include <QTextDocument>

#include <QMouseEvent>
#include <QTest>

namespace {

// The rows of the panel that show, top to bottom, by the y of their top edge.
QList<QWidget*> shownInOrder(const QList<QWidget*>& rows, QWidget* panel)
{
    QList<QWidget*> shown;
    for (QWidget* w : rows)
        if (w->isVisible()) shown.append(w);
    std::sort(shown.begin(), shown.end(), [panel](QWidget* a, QWidget* b) {
        return a->mapTo(panel, QPoint(0, 0)).y() < b->mapTo(panel, QPoint(0, 0)).y();
    });
    return shown;
}

void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(ExpandedTest, IdlePanelShowsHeaderInputTabsAndRecentsIn500Points)
{
    ExpandedView& v = open();
    EXPECT_EQ(v.width(), 500);
    EXPECT_EQ(v.inputRow()->width(), 452);
    EXPECT_EQ(v.inputRow()->mapTo(&v, QPoint(0, 0)).x(), 24);
    const QList<QWidget*> rows{v.header(),     v.timeUpBanner(), v.dueBanner(), v.inputRow(),
                               v.commentRow(), v.countdownRow(), v.emojiRow(),  v.newProjectRow(),
                               v.tabStrip(),   v.recentsList(),  v.undoBar()};
    EXPECT_EQ(shownInOrder(rows, &v),
              (QList<QWidget*>{v.header(), v.inputRow(), v.tabStrip(), v.recentsList()}));
    EXPECT_TRUE(v.recentsList()->showsHint());
    // 18 points free below the last row.
    const QWidget* last = v.recentsList();
    EXPECT_EQ(v.height() - (last->mapTo(&v, QPoint(0, 0)).y() + last->height()), 18);

    // Both banners: time-up above due, both above the input row.
    Entry e;
    e.title = u8("верстка");
    e.start = clock.now() - 600;
    e.end = clock.now();
    model().setTimeUp(e);
    TodoTask t;
    t.title = u8("отчёт");
    t.emoji = u8("📝");
    model().setDueTask(t);
    settle();
    EXPECT_EQ(shownInOrder(rows, &v),
              (QList<QWidget*>{v.header(), v.timeUpBanner(), v.dueBanner(), v.inputRow(),
                               v.tabStrip(), v.recentsList()}));
    EXPECT_EQ(v.timeUpBanner()->height(), NotchBanner::bannerHeight);
    EXPECT_EQ(v.timeUpBanner()->detail(), u8("верстка"));
    EXPECT_EQ(v.dueBanner()->detail(), u8("📝 отчёт"));
}

TEST_F(ExpandedTest, HeaderShowsTodaysTotalAndTheGoal)
{
    // 1 h 30 min today, and a running entry since yesterday evening of which only the part
    // since midnight counts.
    const Moment midnight = Cal::startOfDay(clock.now());
    Entry yesterday;
    yesterday.start = midnight - 3600;
    yesterday.end = midnight + 1800;
    store->upsert(yesterday);
    addEntry("утро", std::nullopt, 3600, 0);
    const double expected = 1800 + 3600;
    // A notched screen's notch (the controller measures the pseudo-notch of the test screen).
    model().setNotchSize(QSizeF(185, 32));
    ExpandedView& v = open();
    EXPECT_EQ(v.header()->leadingText(), u8("Сегодня"));
    EXPECT_EQ(v.header()->totalText(), Fmt::short_(AppLanguage::shared(), expected));
    EXPECT_FALSE(v.header()->showsRing());
    EXPECT_EQ(v.header()->goalText(), QString());
    EXPECT_EQ(v.header()->sideBlockWidth(), 133.5);

    set("extra.goal", true);
    EXPECT_TRUE(v.header()->showsRing());
    EXPECT_DOUBLE_EQ(v.header()->ringProgress(), expected / 21600);
    EXPECT_EQ(v.header()->goalText(), u8("/ 6\u00a0ч"));
    set("extra.goal.hours", 2);
    EXPECT_EQ(v.header()->goalText(), u8("/ 2\u00a0ч"));
    // A goal of no hours would divide by zero: the default goal stands in.
    set("extra.goal.hours", 0);
    EXPECT_EQ(v.header()->goalText(), u8("/ 6\u00a0ч"));
    EXPECT_DOUBLE_EQ(v.header()->ringProgress(), expected / 21600);

    // Menu-bar mode: no middle area, 10 points on top.
    model().setMenuBarMode(true);
    model().setNotchSize(QSizeF(0, 34));
    settle();
    EXPECT_EQ(v.header()->sideBlockWidth(), 226);
    EXPECT_EQ(v.header()->height(), 44);
}

TEST_F(ExpandedTest, HeaderButtonsOpenTheJournalAfterCollapsingAndTheMoreMenu)
{
    ExpandedView& v = open();
    controller->expand();
    bool expandedWhenOpened = true;
    int opened = 0;
    shell.showJournal = [&](std::optional<SidebarItem> page) {
        EXPECT_EQ(page, SidebarItem(SidebarItem::journal));
        ++opened;
        expandedWhenOpened = model().expanded();
    };
    v.header()->journalButton()->click();
    // Both wait for the click to be handled.
    EXPECT_EQ(opened, 0);
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(expandedWhenOpened);
}

TEST_F(ExpandedTest, PinsComeBeforeTheThreeNewestRecentPairs)
{
    const Project p = addProject("клиент", "green");
    const Project archived = addProject("старый");
    addEntry("созвон", p.id, 9000, 8000);
    addEntry("созвон", p.id, 7000, 6000, "итоги");
    addEntry("почта", std::nullopt, 5000, 4000, "", u8("✉️"));
    addEntry("макет", std::nullopt, 3000, 2000);
    addEntry("ревью", std::nullopt, 1000, 500);
    store->pin(u8("стендап"), std::nullopt);
    store->pin(u8("старое"), archived.id);
    store->setArchived(true, archived.id);
    ExpandedView& v = open();

    const QList<RecentRow*>& rows = v.recentsList()->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0]->isPinned());
    EXPECT_EQ(rows[0]->mainText(), u8("стендап"));
    EXPECT_TRUE(rows[0]->showsPinMark());
    QStringList recents;
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(rows[i]->showsPinMark());
        recents << rows[i]->mainText();
    }
    EXPECT_EQ(recents, (QStringList{u8("ревью"), u8("макет"), u8("✉️ почта")}));
    // Two pins are stored (one hidden): pinning is still offered.
    const QList<PanelMenuItem> menu = rows[1]->menu;
    QStringList titles;
    for (const PanelMenuItem& item : menu)
        titles << (item.separator ? u8("—") : item.title);
    EXPECT_EQ(titles, (QStringList{u8("Продолжить"), u8("Закрепить"), u8("Добавить комментарий"),
                                   u8("—"), u8("Удалить запись")}));
    EXPECT_TRUE(menu.last().destructive);

    // Pinning the third recent moves it to the pins; now three pins exist.
    rows[3]->menu[1].action();
    settle();
    ASSERT_EQ(v.recentsList()->rows().size(), 5);
    EXPECT_EQ(v.recentsList()->rows()[1]->mainText(), u8("✉️ почта"));
    EXPECT_TRUE(v.recentsList()->rows()[1]->isPinned());
    EXPECT_EQ(v.recentsList()->rows()[4]->mainText(), u8("созвон"));
    EXPECT_EQ(v.recentsList()->rows()[4]->projectText(), u8("клиент"));
    EXPECT_TRUE(v.recentsList()->rows()[4]->showsCommentMark());
    for (const PanelMenuItem& item : v.recentsList()->rows()[4]->menu)
        EXPECT_NE(item.title, u8("Закрепить"));
    EXPECT_EQ(v.recentsList()->rows()[4]->menu[1].title, u8("Изменить комментарий"));

    // Unpinning brings the pair back among the recents.
    v.recentsList()->rows()[1]->menu[1].action();
    settle();
    EXPECT_EQ(store->pins().size(), 2);
    EXPECT_EQ(v.recentsList()->rows()[3]->mainText(), u8("✉️ почта"));

    // Comments switched off: no comment command.
    set("feature.comments", false);
    for (const PanelMenuItem& item : v.recentsList()->rows()[1]->menu)
        EXPECT_FALSE(item.title.contains(u8("комментарий")));
}

TEST_F(ExpandedTest, RecentRowLooksUpItsProjectEveryTime)
{
    const Project p = addProject("клиент", "red");
    Project withEmoji = addProject("сайт", "green");
    withEmoji.emoji = u8("🌐");
    store->updateProject(withEmoji);
    addEntry("", withEmoji.id, 4000, 3000);
    addEntry("созвон", p.id, 2000, 1000);
    store->pin(QString(), std::nullopt);
    ExpandedView& v = open();
    const QList<RecentRow*>& rows = v.recentsList()->rows();
    ASSERT_EQ(rows.size(), 3);
    // A pin without title or project.
    EXPECT_EQ(rows[0]->mainText(), u8("Без проекта"));
    EXPECT_EQ(rows[0]->projectText(), QString());
    EXPECT_EQ(rows[0]->dotColor(), Theme::system(SystemColor::Gray));
    EXPECT_FALSE(rows[0]->showsCommentMark());
    EXPECT_EQ(rows[1]->mainText(), u8("созвон"));
    EXPECT_EQ(rows[1]->projectText(), u8("клиент"));
    EXPECT_EQ(rows[1]->dotColor(), Theme::system(SystemColor::Red));
    // Without a title the project's display name is the main text, and nothing beside it.
    EXPECT_EQ(rows[2]->mainText(), u8("🌐 сайт"));
    EXPECT_EQ(rows[2]->projectText(), QString());

    // The project is renamed and recoloured: the row shows it at once.
    Project renamed = *store->project(p.id);
    renamed.name = u8("заказчик");
    renamed.color = ProjectColor(QStringLiteral("#00FF00"));
    store->updateProject(renamed);
    settle();
    RecentRow* row = v.recentsList()->rows()[1];
    EXPECT_EQ(row->projectText(), u8("заказчик"));
    EXPECT_EQ(row->dotColor(), QColor(0, 255, 0));
    // A deleted project leaves a grey dot and no project name.
    store->deleteProject(p.id);
    settle();
    row = v.recentsList()->rows()[1];
    EXPECT_EQ(row->mainText(), u8("созвон"));
    EXPECT_EQ(row->projectText(), QString());
    EXPECT_EQ(row->dotColor(), Theme::system(SystemColor::Gray));
}

TEST_F(ExpandedTest, ARecentRowStartsItsPairAndEndsTheRunningTimerSilently)
{
    set("feature.countdown", true);
    const Project p = addProject("клиент");
    addEntry("созвон", p.id, 7200, 3600, "итоги", u8("📞"));
    store->setDraftTitle(u8("набираемое"));
    store->setDraftDuration(1500.0);
    store->start(u8("текущее"), std::nullopt, Given<double>::none());
    clock.advance(600);
    clicks.clear();
    ExpandedView& v = open();
    ASSERT_EQ(v.recentsList()->rows().size(), 1);

    QTest::mouseClick(v.recentsList()->rows()[0], Qt::LeftButton, {}, QPoint(200, 14));
    // Exactly one click: the start.
    EXPECT_EQ(clicks, QList<Sounds::Kind>{Sounds::Kind::start});
    const std::optional<Entry> running = store->running();
    ASSERT_TRUE(running);
    EXPECT_EQ(store->entries().first().id, running->id);
    EXPECT_EQ(running->title, u8("созвон"));
    EXPECT_EQ(running->projectID, p.id);
    EXPECT_EQ(running->emoji, u8("📞"));
    EXPECT_EQ(running->note, QString());
    EXPECT_EQ(running->planned, 1500.0);
    const std::optional<Entry> previous = store->entries()[1];
    EXPECT_EQ(previous->title, u8("текущее"));
    EXPECT_EQ(previous->end, clock.now());
    // The draft title stays; the draft project is the started one.
    EXPECT_EQ(store->draftTitle(), u8("набираемое"));
    EXPECT_EQ(store->draftProjectID(), p.id);
}

TEST_F(ExpandedTest, APinStartsACountdownOnlyWhileCountdownsAreOn)
{
    const Project p = addProject("клиент");
    store->pin(u8("  стендап\n"), p.id, u8("🎯"));
    store->setDraftDuration(1500.0);
    ExpandedView& v = open();
    ASSERT_EQ(v.recentsList()->rows().size(), 1);
    v.recentsList()->rows()[0]->click();
    ASSERT_TRUE(store->running());
    EXPECT_EQ(store->running()->title, u8("стендап"));
    EXPECT_EQ(store->running()->projectID, p.id);
    EXPECT_EQ(store->running()->emoji, u8("🎯"));
    EXPECT_EQ(store->running()->planned, 1500.0);

    set("feature.countdown", false);
    clock.advance(60);
    v.recentsList()->rows()[0]->menu[0].action(); // "Начать"
    EXPECT_EQ(store->entries().size(), 2);
    EXPECT_FALSE(store->running()->planned);
    EXPECT_EQ(v.recentsList()->rows()[0]->menu[1].title, u8("Открепить"));
}

TEST_F(ExpandedTest, ThePanelAndTheStoreReadTheSwitchesFromTheSettingsTheStoreWasGiven)
{
    // A store on a settings file of its own; the program's standard file says the opposite.
    Defaults own(dir.path() + QStringLiteral("/own-settings.json"));
    controller.reset();
    store.reset();
    store = std::make_unique<Store>(Store::Deps{dir.path() + QStringLiteral("/data"), own, clock,
                                                scheduler, AppLanguage::shared()});
    makeController();
    set("feature.countdown", true);
    set("extra.goal", false);
    own.set(QStringLiteral("feature.countdown"), false);
    own.set(QStringLiteral("extra.goal"), true);

    store->pin(u8("стендап"), std::nullopt);
    store->setDraftDuration(1500.0);
    ExpandedView& v = open();
    EXPECT_TRUE(v.header()->showsRing());
    ASSERT_EQ(v.recentsList()->rows().size(), 1);
    v.recentsList()->rows()[0]->click();
    ASSERT_TRUE(store->running());
    EXPECT_FALSE(store->running()->planned);

    // A change of the store's settings reaches the open panel.
    own.set(QStringLiteral("extra.goal"), false);
    EXPECT_FALSE(v.header()->showsRing());
}

TEST_F(ExpandedTest, TimeUpBannerCarriesOnWithFiveMinutesOrFinishes)
{
    set("feature.countdown", false);
    const Project p = addProject("клиент");
    Entry done;
    done.title = QString();
    done.projectID = p.id;
    done.emoji = u8("⏰");
    done.start = clock.now() - 1500;
    done.end = clock.now();
    done.planned = 1500;
    store->upsert(done);
    model().setTimeUp(*store->entry(done.id));
    ExpandedView& v = open();
    ASSERT_TRUE(v.timeUpBanner()->isVisible());
    EXPECT_EQ(v.timeUpBanner()->title(), u8("Время вышло"));
    EXPECT_EQ(v.timeUpBanner()->detail(), u8("клиент"));

    v.timeUpBanner()->moreButton()->click();
    EXPECT_FALSE(model().timeUp());
    ASSERT_TRUE(store->running());
    EXPECT_EQ(store->running()->planned, 300.0);
    EXPECT_EQ(store->running()->projectID, p.id);
    EXPECT_EQ(store->running()->emoji, u8("⏰"));
    EXPECT_EQ(store->entry(done.id)->end, done.end);

    model().setTimeUp(*store->entry(done.id));
    controller->expand();
    settle();
    v.timeUpBanner()->doneButton()->click();
    EXPECT_FALSE(model().timeUp());
    settle();
    EXPECT_FALSE(model().expanded());
}

TEST_F(ExpandedTest, RoundAndCapsuleButtonsShrinkWhilePressed)
{
    Motion::setAnimationsEnabled(false);
    addEntry("созвон", std::nullopt, 600, 0);
    model().setTimeUp(store->entries().first());
    ExpandedView& v = open();
    struct Case {
        const char* name;
        QAbstractButton* button;
    };
    const Case cases[] = {
        {"emoji", v.inputRow()->emojiButton()},
        {"start", v.inputRow()->startStopButton()},
        {"five more", v.timeUpBanner()->moreButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.button->isVisible());
        auto* effect = qobject_cast<PressScaleEffect*>(c.button->graphicsEffect());
        ASSERT_TRUE(effect);
        QTest::mousePress(c.button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(effect->scale(), PressScaleEffect::pressedScale);
        QTest::mouseRelease(c.button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(effect->scale(), 1.0);
    }
    // The header's icon buttons only brighten under the pointer.
    EXPECT_EQ(v.header()->journalButton()->graphicsEffect(), nullptr);
    Motion::setAnimationsEnabled(true);
}

TEST_F(ExpandedTest, DueBannerClosesSnoozesOrStartsTheTask)
{
    set("extra.dueDates", true);
    store->addTask(u8("отчёт"));
    TodoTask task = store->tasks().first();
    task.emoji = u8("📝");
    store->updateTask(task);
    model().setDueTask(task);
    ExpandedView& v = open();
    ASSERT_TRUE(v.dueBanner()->isVisible());
    EXPECT_EQ(v.dueBanner()->title(), u8("Время задачи"));
    EXPECT_EQ(v.dueBanner()->detail(), u8("📝 отчёт"));

    v.dueBanner()->snoozeButton()->click();
    EXPECT_FALSE(model().dueTask());
    const TodoTask snoozed = store->tasks().first();
    ASSERT_TRUE(snoozed.due);
    const Moment dueAt = *snoozed.due + double(*snoozed.dueMinutes) * 60;
    EXPECT_NEAR(dueAt - clock.now(), 15 * 60, 60);

    model().setDueTask(task);
    settle();
    v.dueBanner()->closeButton()->click();
    EXPECT_FALSE(model().dueTask());
    EXPECT_FALSE(store->running());

    model().setDueTask(task);
    settle();
    store->start(u8("секундомер"), std::nullopt, Given<double>::none());
    clock.advance(30);
    clicks.clear();
    v.dueBanner()->startButton()->click();
    EXPECT_FALSE(model().dueTask());
    EXPECT_EQ(store->running()->title, u8("отчёт"));
    EXPECT_EQ(store->running()->emoji, u8("📝"));
    EXPECT_EQ(clicks, QList<Sounds::Kind>{Sounds::Kind::start});
    EXPECT_FALSE(store->tasks().first().done);
}

TEST_F(ExpandedTest, TabTitlesAndWhichContentShows)
{
    store->addTask(u8("а"));
    store->addTask(u8("б"));
    store->addTask(u8("в"));
    ExpandedView& v = open();
    EXPECT_EQ(v.enabledTabs(), (QStringList{u8("recent"), u8("tasks"), u8("notes")}));
    EXPECT_EQ(v.tabStrip()->titles(), (QStringList{u8("Недавние"), u8("Задачи 3"), u8("Заметки")}));
    EXPECT_EQ(v.currentTab(), u8("recent"));

    // A click selects the tab and stores it.
    const QRectF notes = v.tabStrip()->drawnFrame(2);
    QTest::mouseClick(v.tabStrip(), Qt::LeftButton, {}, notes.center().toPoint());
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("notchTab")), u8("notes"));
    EXPECT_EQ(v.currentTab(), u8("notes"));
    EXPECT_FALSE(v.recentsList()->isVisible());

    // The stored tab is switched off: the first enabled one shows, the setting is kept.
    set("feature.notes", false);
    EXPECT_EQ(v.currentTab(), u8("recent"));
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("notchTab")), u8("notes"));
    set("feature.notes", true);
    EXPECT_EQ(v.currentTab(), u8("notes"));

    // One tab left: no strip, but its content.
    set("feature.tasks", false);
    set("feature.notes", false);
    EXPECT_FALSE(v.tabStrip()->isVisible());
    EXPECT_TRUE(v.recentsList()->isVisible());
    set("feature.recent", false);
    EXPECT_FALSE(v.currentTab());
    EXPECT_FALSE(v.tabContent()->isVisible());
}

TEST_F(ExpandedTest, DraggingATabStoresTheNewOrderWithOneTapPerMove)
{
    ExpandedView& v = open();
    NotchTabStrip* strip = v.tabStrip();
    const QRectF recent = strip->drawnFrame(0);
    const QRectF tasks = strip->drawnFrame(1);
    const QPointF start = recent.center();
    mouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Under three points: no drag yet.
    mouse(strip, QEvent::MouseMove, start + QPointF(2, 0), Qt::LeftButton);
    EXPECT_FALSE(strip->draggingTab());
    // Not yet past the middle of "tasks".
    const double toMiddle = tasks.center().x() - recent.center().x();
    mouse(strip, QEvent::MouseMove, start + QPointF(toMiddle - 1, 0), Qt::LeftButton);
    EXPECT_EQ(strip->draggingTab(), u8("recent"));
    EXPECT_TRUE(haptics.isEmpty());
    EXPECT_FALSE(Defaults::standard().has(QStringLiteral("notchTabOrder")));
    // Past it.
    mouse(strip, QEvent::MouseMove, start + QPointF(toMiddle + 1, 0), Qt::LeftButton);
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("notchTabOrder")),
              u8("tasks,recent,notes,events"));
    EXPECT_EQ(haptics, QList<bool>{true});
    EXPECT_EQ(strip->ids(), (QStringList{u8("tasks"), u8("recent"), u8("notes")}));
    // The dragged button stays under the pointer.
    EXPECT_NEAR(strip->drawnFrame(1).center().x(), start.x() + toMiddle + 1, 0.5);

    // Back to the left of the "tasks" button, now laid out first.
    const double tasksMiddle = strip->drawnFrame(0).center().x();
    mouse(strip, QEvent::MouseMove, QPointF(tasksMiddle - 1, start.y()), Qt::LeftButton);
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("notchTabOrder")),
              u8("recent,tasks,notes,events"));
    EXPECT_EQ(haptics, (QList<bool>{true, true}));
    mouse(strip, QEvent::MouseButtonRelease, QPointF(tasksMiddle - 1, start.y()), Qt::NoButton);
    EXPECT_FALSE(strip->draggingTab());
    // A drag is no click: the tab stays as it was.
    EXPECT_FALSE(Defaults::standard().has(QStringLiteral("notchTab")));

    // With "tasks" off, "events" (shown with a calendar only) stays behind; moving notes to the
    // front stores the disabled tab last.
    set("feature.tasks", false);
    const QRectF notesFrame = strip->drawnFrame(1);
    mouse(strip, QEvent::MouseButtonPress, notesFrame.center(), Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, QPointF(0, notesFrame.center().y()), Qt::LeftButton);
    mouse(strip, QEvent::MouseButtonRelease, QPointF(0, notesFrame.center().y()), Qt::NoButton);
    EXPECT_EQ(Defaults::standard().string(QStringLiteral("notchTabOrder")),
              u8("notes,recent,tasks,events"));
}

TEST_F(ExpandedTest, UndoBarShowsTheOfferAndUndoes)
{
    const Entry e = addEntry("удалить", std::nullopt, 600, 0);
    ExpandedView& v = open();
    EXPECT_FALSE(v.undoBar()->isVisible());
    v.recentsList()->rows()[0]->menu.last().action();
    EXPECT_FALSE(store->entry(e.id));
    ASSERT_TRUE(v.undoBar()->isVisible());
    EXPECT_EQ(v.undoBar()->offer(), u8("Запись удалена"));
    static_cast<QAbstractButton*>(v.undoBar()->button())->click();
    EXPECT_TRUE(store->entry(e.id));
    EXPECT_FALSE(v.undoBar()->isVisible());
}

TEST_F(ExpandedTest, TheCollapseAClickAsksForMayTakeThePanelAwayAtOnce)
{
    addEntry("созвон", std::nullopt, 600, 0);
    model().setTimeUp(store->entries().first());
    int opened = 0;
    shell.showJournal = [&](std::optional<SidebarItem>) { ++opened; };
    // A host that drops the panel the moment it collapses, and notes whether the click that
    // asked for it had been handled by then.
    bool clickHandled = false;
    bool droppedAfterClick = false;
    QObject::connect(&model(), &NotchModel::changed, [&] {
        if (model().expanded() || !view) return;
        droppedAfterClick = clickHandled;
        delete view.data();
    });
    struct Case {
        const char* name;
        std::function<QAbstractButton*(ExpandedView&)> button;
    };
    const Case cases[] = {
        {"Готово", [](ExpandedView& v) { return v.timeUpBanner()->doneButton(); }},
        {"Открыть окно", [](ExpandedView& v) { return v.header()->journalButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        controller->expand();
        clickHandled = droppedAfterClick = false;
        QAbstractButton* button = c.button(*view);
        QObject::connect(button, &QAbstractButton::clicked, [&] { clickHandled = true; });
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(view.isNull());
        EXPECT_TRUE(droppedAfterClick);
        model().setTimeUp(store->entries().first());
    }
    EXPECT_EQ(opened, 1);
}

// The comment's tool tip shows the note as stored, whatever it holds: Qt reads a tip as markup
// only when it looks like markup, so escaping alone shows "&amp;" for "&".
TEST_F(ExpandedTest, ACommentsToolTipShowsTheNoteLiterally)
{
    for (const char* note : {"Tom & Jerry", "<b>bold</b>", "a < b > c", "two\nlines", "&amp;"}) {
        SCOPED_TRACE(note);
        Recent r;
        r.title = u8("t");
        r.note = u8(note);
        RecentRow row(*store, r, false);
        const QString tip = row.commentTooltip();
        // What the tool tip's label shows.
        QString shown = tip;
        if (Qt::mightBeRichText(tip)) {
            QTextDocument doc;
            doc.setHtml(tip);
            shown = doc.toPlainText();
        }
        EXPECT_EQ(shown, u8(note));
    }
}

namespace {

// A day with nothing recorded takes no room for its strip: the panel is exactly as tall as with
// the strip switched off. Once something is recorded the strip (and its gap) comes back.
TEST_F(ExpandedTest, AnEmptyTodayStripTakesNoSpace)
{
    set("feature.today", false);
    const int without = open().sizeHint().height();
    delete view.data();
    set("feature.today", true);
    ExpandedView& v = open();
    EXPECT_EQ(v.sizeHint().height(), without);
    addEntry("Работа", std::nullopt, 3600, 60);
    settle();
    EXPECT_GT(v.sizeHint().height(), without + 12);
}

// Unfocused, a long title shows its beginning.
TEST_F(ExpandedTest, AnUnfocusedLongTitleShowsItsBeginning)
{
    store->start(u8("A rather long title of the running entry that does not fit the field"),
                 std::nullopt, Given<double>(std::nullopt), std::nullopt);
    ExpandedView& v = open();
    PanelLineField* title = v.inputRow()->titleField();
    title->setFocus();
    title->end(false);
    title->clearFocus();
    EXPECT_EQ(title->cursorPosition(), 0) << "left after typing";
    title->setText(u8("Another long title that the running entry was given in the journal"));
    EXPECT_EQ(title->cursorPosition(), 0) << "changed elsewhere";

    // Drawn as its beginning with an ellipsis: the same picture as a field holding just that.
    const QString text = title->text();
    const QString elided =
        title->fontMetrics().elidedText(text, Qt::ElideRight, title->width() - 4);
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    ASSERT_NE(elided, text);
    PanelLineField same("Чем вы заняты?", 15, 0.35, store->language(), title->parentWidget());
    same.setGeometry(title->geometry());
    same.setText(elided);
    same.setCursorPosition(0);
    EXPECT_EQ(title->grab().toImage(), same.grab().toImage());
    EXPECT_EQ(title->shownText(), elided);

    // With the keyboard the whole text is there to edit.
    title->setFocus();
    EXPECT_EQ(title->shownText(), text);
}

} // namespace
