/*
 * Exercises the notch's menus both as plain item lists and as shown Qt menus. Covered are the more
 * menu's page, onboarding and quit actions, the autostart entry behind the login item, the
 * calendar switch, the timer, project and priority menus, and the presenter that turns items into
 * QActions. Most tests read a menu through layout, look an item up by title with find and run its
 * action with choose. They then check the store, the model or the fake shell callbacks. The last
 * two tests pop up a real menu for each scheme and count pixels of the ink or red colour in its
 * picture.
 */
#include "NotchFixture.h"
#include "ShownMenu.h"
#include "support/Gallery.h"

#include "kit/AppTheme.h"
#include "kit/LoginItem.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "platform/Language.h"

#include <QFile>
#include <QMenu>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The titles of a menu, separators as "-", checked items marked with "*".
QStringList layout(const NotchMenu& menu)
{
    QStringList out;
    for (const NotchMenuItem& i : menu)
        out << (i.separator ? QStringLiteral("-") : (i.checked ? u("*") : QString()) + i.title);
    return out;
}

const NotchMenuItem& find(const NotchMenu& menu, const QString& title)
{
    for (const NotchMenuItem& i : menu)
        if (!i.separator && i.title == title) return i;
    // A miss records a non-fatal failure and returns a static empty item, so callers still get a
    // valid reference and the test goes on.
    static const NotchMenuItem none;
    ADD_FAILURE() << "no item " << title.toStdString();
    return none;
}

void choose(const NotchMenu& menu, const QString& title)
{
    const NotchMenuItem& i = find(menu, title);
    // An ASSERT in a void helper leaves only this function, so an item without an action fails the
    // test without running anything.
    ASSERT_TRUE(i.run);
    i.run();
}

QString minutes(int m)
{
    // Durations are formatted in the app's language, so expected titles match whatever wording Fmt
    // produces there.
    return Fmt::short_(AppLanguage::shared(), m * 60.0);
}

class MenusTest : public NotchTest {
protected:
    void SetUp() override
    {
        NotchTest::SetUp();
        // Removing any autostart entry before make() lets every test start with the login item
        // off.
        LoginItem::disable();
        make();
    }
};

TEST_F(MenusTest, MoreMenuItemsAndTheirActions)
{
    QList<std::optional<SidebarItem>> opened;
    int onboarding = 0;
    int quits = 0;
    shell.showJournal = [&](std::optional<SidebarItem> p) {
        // The callback checks that the panel has already collapsed by the time the journal is
        // asked to open.
        EXPECT_FALSE(model().expanded()) << "the panel collapses before the journal opens";
        opened << p;
    };
    shell.showOnboarding = [&] { ++onboarding; };
    shell.quit = [&] { ++quits; };

    const NotchMenu menu = controller->moreMenu();
    EXPECT_EQ(layout(menu),
              (QStringList{u("Журнал"), u("Отчёт"), u("Настройки…"), u("-"),
                           u("Открывать при входе в систему"), u("Показывать в Календаре"), u("-"),
                           u("Знакомство с Tavrine"), u("Завершить Tavrine")}));
    // Only the quit item is marked destructive.
    for (const NotchMenuItem& i : menu)
        EXPECT_EQ(i.destructive, i.title == u("Завершить Tavrine")) << i.title.toStdString();

    const QList<std::pair<QString, SidebarItem>> pages = {{u("Журнал"), SidebarItem::journal},
                                                          {u("Отчёт"), SidebarItem::report},
                                                          {u("Настройки…"), SidebarItem::settings}};
    for (const auto& [title, page] : pages) {
        // Each page item is run from an expanded panel so that its collapsing can be seen.
        controller->expand();
        choose(menu, title);
        EXPECT_FALSE(model().expanded());
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.takeLast(), page);
    }
    choose(menu, u("Знакомство с Tavrine"));
    choose(menu, u("Завершить Tavrine"));
    EXPECT_EQ(onboarding, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(MenusTest, TheLoginItemIsTheAutostartFile)
{
    const QString path = LoginItem::path();
    // The entry lives under XDG_CONFIG_HOME/autostart. The first choice of the item writes it, the
    // second removes it, and the check mark follows the file.
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + u("/autostart/")));
    EXPECT_FALSE(find(controller->moreMenu(), u("Открывать при входе в систему")).checked);

    choose(controller->moreMenu(), u("Открывать при входе в систему"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(find(controller->moreMenu(), u("Открывать при входе в систему")).checked);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(u("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(u("\nType=Application\n")));
    // Exec carries the running binary's path through execArgument, the quoting pinned down by the
    // next test.
    EXPECT_TRUE(text.contains(
        u("\nExec=") + LoginItem::execArgument(QCoreApplication::applicationFilePath()) + u("\n")));
    f.close();

    choose(controller->moreMenu(), u("Открывать при входе в систему"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(find(controller->moreMenu(), u("Открывать при входе в систему")).checked);
}

TEST_F(MenusTest, AnAutostartEntryThatHidesItselfIsOff)
{
    ASSERT_TRUE(LoginItem::enable(u("/usr/bin/tavrine")));
    QFile f(LoginItem::path());
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A Hidden key written with spaces around the equals sign still turns the entry off.
    f.write("Hidden = true\n");
    f.close();
    EXPECT_FALSE(LoginItem::isEnabled());
}

TEST(LoginItemExec, QuotesThePathAsOneArgument)
{
    // The path is wrapped in double quotes. Dollar, backquote and double quote get a backslash
    // that is itself doubled, a backslash becomes four, and % is doubled. A path with a line break
    // gives an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/tavrine", "\"/usr/bin/tavrine\""},
        {"/home/a b/tavrine", "\"/home/a b/tavrine\""},
        {"/opt/$HOME/`x`/\"q\"", "\"/opt/\\\\$HOME/\\\\`x\\\\`/\\\\\"q\\\\\"\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/t", "\"/opt/100%%/t\""},
        {"/opt/line\nbreak", ""},
    };
    for (const auto& [path, exec] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoginItem::execArgument(u(path)), u(exec));
    }
}

TEST_F(MenusTest, TheCalendarItemsFollowTheMirror)
{
    bool on = true;
    QList<bool> switched;
    int openedCalendar = 0;
    // The fake shell reports the mirror through on. Choosing the switch while on is true asks for
    // false, and after on turns false it asks for true. The open-calendar item shows only while
    // the mirror is on.
    shell.calendarMirrorOn = [&] { return on; };
    shell.setCalendarMirror = [&](bool v, const std::function<void(bool)>&) { switched << v; };
    shell.openCalendar = [&] { ++openedCalendar; };

    NotchMenu menu = controller->moreMenu();
    EXPECT_TRUE(find(menu, u("Показывать в Календаре")).checked);
    choose(menu, u("Открыть Календарь"));
    choose(menu, u("Показывать в Календаре"));
    on = false;
    menu = controller->moreMenu();
    EXPECT_FALSE(layout(menu).contains(u("Открыть Календарь")));
    choose(menu, u("Показывать в Календаре"));
    EXPECT_EQ(switched, (QList<bool>{false, true}));
    EXPECT_EQ(openedCalendar, 1);

    // Without a calendar layer the switch reads as off; switching off stores it.
    shell = {};
    // Even with calendarSync.enabled stored as true, an empty shell leaves the switch unchecked.
    Defaults::standard().set(QStringLiteral("calendarSync.enabled"), true);
    menu = controller->moreMenu();
    EXPECT_FALSE(find(menu, u("Показывать в Календаре")).checked);
}

TEST_F(MenusTest, TimerMenuWhileIdleOffersDraftLengths)
{
    struct Case {
        std::optional<double> draft;
        QString checked; // empty: none
    };
    // A draft is matched by whole minutes, so 25 minutes 59 seconds still checks 25. 20 minutes is
    // not offered and checks nothing, and no draft checks the stopwatch. The offered lengths are
    // the same in every case.
    const Case cases[] = {
        {std::nullopt, u("Секундомер")}, {25 * 60.0, minutes(25)},   {25 * 60.0 + 59, minutes(25)},
        {20 * 60.0, QString()},          {120 * 60.0, minutes(120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft.value_or(-1));
        store->setDraftDuration(c.draft);
        const NotchMenu menu = NotchMenus::timer(*store, model());
        QStringList titles;
        for (const NotchMenuItem& i : menu)
            titles << (i.separator ? u("-") : i.title);
        EXPECT_EQ(titles,
                  (QStringList{u("Секундомер"), u("-"), minutes(15), minutes(25), minutes(45),
                               minutes(60), minutes(90), minutes(120), u("-"), u("Другое время")}));
        QStringList on;
        for (const NotchMenuItem& i : menu)
            if (i.checked) on << i.title;
        EXPECT_EQ(on, c.checked.isEmpty() ? QStringList() : QStringList{c.checked});
    }
    // Choosing a length sets the draft in seconds and the stopwatch clears it. The last item only
    // opens the custom-timer editor in the model.
    choose(NotchMenus::timer(*store, model()), minutes(45));
    EXPECT_EQ(store->draftDuration(), 45 * 60.0);
    choose(NotchMenus::timer(*store, model()), u("Секундомер"));
    EXPECT_EQ(store->draftDuration(), std::nullopt);
    choose(NotchMenus::timer(*store, model()), u("Другое время"));
    EXPECT_TRUE(model().customTimer());
}

TEST_F(MenusTest, TimerMenuWhileRunningLengthensOrEndsTheCountdown)
{
    // A run started with no planned length shows the no-limit item checked and offers 5 to 60 more
    // minutes.
    store->start(u("work"), std::nullopt, Given<double>::none());
    NotchMenu menu = NotchMenus::timer(*store, model());
    const auto more = [](int m) { return formatL("Ещё %@", {minutes(m)}); };
    QStringList expected{u("*Без ограничения"), u("-")};
    for (int m : {5, 15, 25, 45, 60})
        expected << more(m);
    expected << u("-") << u("Другое время");
    EXPECT_EQ(layout(menu), expected);

    // After 100 s, adding 15 counts 15 minutes from now, not from the start. The clock does not
    // move again, so adding 5 leaves 15 + 5 = 20 minutes remaining.
    clock.advance(100);
    choose(menu, more(15));
    ASSERT_TRUE(store->running());
    EXPECT_DOUBLE_EQ(*store->running()->remaining(clock.now()), 15 * 60.0)
        << "a stopwatch becomes a countdown ending 15 minutes from now";

    menu = NotchMenus::timer(*store, model());
    EXPECT_FALSE(find(menu, u("Без ограничения")).checked);
    choose(menu, more(5));
    EXPECT_DOUBLE_EQ(*store->running()->remaining(clock.now()), 20 * 60.0) << "5 more minutes";
    choose(menu, u("Без ограничения"));
    EXPECT_FALSE(store->running()->planned);
}

TEST_F(MenusTest, ProjectMenus)
{
    EXPECT_EQ(layout(NotchMenus::project(*store, model())),
              (QStringList{u("*Без проекта"), u("-"), u("Новый проект…")}))
        << "no separator above \"no project\" without projects";

    const Project plain = store->addProject(u("Клиент"), ProjectColor(u("green")));
    Project withEmoji = store->addProject(u("Дом"), ProjectColor(u("#112233")));
    withEmoji.emoji = u("🏠");
    store->updateProject(withEmoji);
    const Project old = store->addProject(u("Старый"), ProjectColor(u("red")));
    // The archived project is left out, the draft project decides the check mark, and a project's
    // emoji is put before its title.
    store->setArchived(true, old.id);
    store->setDraftProjectID(plain.id);

    const NotchMenu menu = NotchMenus::project(*store, model());
    EXPECT_EQ(layout(menu), (QStringList{u("*Клиент"), u("🏠 Дом"), u("-"), u("Без проекта"), u("-"),
                                         u("Новый проект…")}));
    // The second item's image is a dot of that project's colour, so its centre pixel is 0x112233.
    const QImage dot = menu[1].image;
    ASSERT_FALSE(dot.isNull());
    EXPECT_EQ(dot.pixelColor(dot.width() / 2, dot.height() / 2).rgb(),
              QColor(0x11, 0x22, 0x33).rgb());
    // Choosing a project sets the current project, the no-project item clears it, and the last
    // item starts creating a project in the model.
    choose(menu, u("🏠 Дом"));
    EXPECT_EQ(store->currentProjectID(), withEmoji.id);
    choose(menu, u("Без проекта"));
    EXPECT_EQ(store->currentProjectID(), std::nullopt);
    choose(menu, u("Новый проект…"));
    EXPECT_TRUE(model().creatingProject());

    // With a callback: the same projects, checked by the given one, no "new project".
    QList<std::optional<QUuid>> picked;
    const NotchMenu chooser =
        NotchMenus::project(*store, withEmoji.id, [&](std::optional<QUuid> id) { picked << id; });
    EXPECT_EQ(layout(chooser), (QStringList{u("Клиент"), u("*🏠 Дом"), u("-"), u("Без проекта")}));
    choose(chooser, u("Клиент"));
    choose(chooser, u("Без проекта"));
    EXPECT_EQ(picked, (QList<std::optional<QUuid>>{plain.id, std::nullopt}));

    // A task's menu sets the task's project.
    store->addTask(u("письмо"));
    const TodoTask task = store->tasks().last();
    // The fake presenter picks the first project from the shown menu. The task has no project yet,
    // so nothing in its menu is checked.
    menus.pick = u("Клиент");
    controller->showProjectMenu(task);
    EXPECT_EQ(store->tasks().last().projectID, plain.id);
    ASSERT_FALSE(menus.shown.isEmpty());
    EXPECT_EQ(layout(menus.shown.last()).first(), u("Клиент")) << "nothing checked: no project";
}

TEST_F(MenusTest, PriorityMenu)
{
    QList<int> picked;
    // Items run from high to none and call back with 3 down to 0; 2 checks the middle one, and
    // each item carries a 14 by 14 image.
    const NotchMenu menu = NotchMenus::priority(2, [&](int p) { picked << p; });
    EXPECT_EQ(layout(menu),
              (QStringList{u("Высокий"), u("*Средний"), u("Низкий"), u("Без приоритета")}));
    for (const NotchMenuItem& i : menu) {
        EXPECT_FALSE(i.image.isNull());
        EXPECT_EQ(i.image.deviceIndependentSize(), QSizeF(14, 14));
        i.run();
    }
    EXPECT_EQ(picked, (QList<int>{3, 2, 1, 0}));
}

TEST(NotchMenuPresenter, BuildsTheQMenuFromTheItems)
{
    NotchMenu menu;
    NotchMenuItem a;
    a.title = u("A");
    a.checked = true;
    a.image = NotchMenus::dotImage(Qt::red, 12);
    NotchMenuItem b;
    b.title = u("B");
    menu << a << NotchMenuItem::line() << b;
    QMenu qmenu;
    // The checked item becomes a checked action with an icon and the line becomes a separator. The
    // unchecked item is neither checkable nor given a shortcut.
    QtMenuPresenter::fill(qmenu, menu);
    const auto actions = qmenu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), u("A"));
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isCheckable());
    EXPECT_TRUE(actions[2]->shortcut().isEmpty());
}

TEST(NotchMenuDot, IsAnInsetDotOfTheColour)
{
    // A 12-point dot at device pixel ratio 2 is 24 pixels square. It is coloured at its centre and
    // transparent at the corner and in the 4 pixels nearest the left edge.
    const QImage img = NotchMenus::dotImage(QColor(0, 122, 255), 12, 2.0);
    EXPECT_EQ(img.size(), QSize(24, 24));
    EXPECT_EQ(img.pixelColor(12, 12), QColor(0, 122, 255));
    EXPECT_EQ(img.pixelColor(2, 12).alpha(), 0) << "2 pt (4 px) inset";
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
}

} // namespace

// The menus as they show: the palette of the scheme, the current project's check mark beside its
// colour dot, the destructive item in red.
TEST_F(MenusTest, ShownMenusFollowTheSchemeMarkTheCurrentProjectAndRedDestructiveItems)
{
    // Clears the forced scheme on every exit from the test, including an ASSERT that returns
    // early.
    struct Restore {
        ~Restore() { Appearance::shared().setForced(std::nullopt); }
    } restore;
    const Project client = store->addProject(u("Клиент"), ProjectColor(u("green")));
    store->addProject(u("Дом"), ProjectColor(u("blue")));
    store->setCurrentProjectID(client.id);
    QtMenuPresenter presenter;
    // For each scheme the menu must take that scheme's palette and text colour. Only the current
    // project's row may show ink in the last 28 of its width, where the tick is drawn.
    for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        SCOPED_TRACE(scheme == Scheme::Dark ? "dark" : "light");
        Appearance::shared().setForced(scheme);
        const QColor ink = Theme::color(Role::Primary, scheme);
        // The checks run inside whileMenuShows' second callback; shown is what whileMenuShows
        // reports, and the ASSERT below fails the test if it is false.
        const bool shown = whileMenuShows(
            [&] { presenter.popUp(NotchMenus::project(*store, model())); },
            [&](QMenu& m) {
                EXPECT_EQ(Theme::schemeOf(m.palette()), scheme);
                EXPECT_EQ(m.palette().color(QPalette::Text), ink);
                const QImage image = menuImage(m);
                QMap<QString, int> marks;
                for (QAction* a : m.actions()) {
                    if (a->isSeparator()) continue;
                    const QRect r = m.actionGeometry(a);
                    // The right end of the item, where the mark goes.
                    marks[a->text()] = pixelsNear(image, r.adjusted(r.width() - 28, 0, 0, 0), ink);
                }
                EXPECT_GT(marks.value(u("Клиент")), 4) << "the current project is checked";
                EXPECT_EQ(marks.value(u("Дом")), 0);
                EXPECT_EQ(marks.value(u("Без проекта")), 0);
            });
        ASSERT_TRUE(shown);

        ASSERT_TRUE(whileMenuShows([&] { presenter.popUp(controller->moreMenu()); },
                                   [&](QMenu& m) {
                                       const QImage image = menuImage(m);
                                       const QColor red = Theme::system(SystemColor::Red);
                                       // In the more menu only the quit row may contain red; red
                                       // pixels in any other row fail the test.
                                       for (QAction* a : m.actions()) {
                                           if (a->isSeparator()) continue;
                                           const int n =
                                               pixelsNear(image, m.actionGeometry(a), red);
                                           if (a->text() == u("Завершить Tavrine"))
                                               EXPECT_GT(n, 10) << "quitting is shown in red";
                                           else
                                               EXPECT_EQ(n, 0) << a->text().toStdString();
                                       }
                                   }));
    }
}

// A checked item shows one mark, the tick at its right end: nothing at its left but what an
// unchecked item of the same kind shows there (the style's own check box would stand there on an
// item without an image).
TEST_F(MenusTest, ACheckedItemShowsOneMark)
{
    struct Restore {
        ~Restore() { Appearance::shared().setForced(std::nullopt); }
    } restore;
    const QImage dot = NotchMenus::dotImage(Qt::red, 14);
    // Four items, each after a separator line: checked then unchecked without an image, then the
    // same pair with the red dot. Rows 0 and 1, and rows 2 and 3, therefore pair up below.
    NotchMenu menu;
    for (const bool withImage : {false, true})
        for (const bool checked : {true, false}) {
            NotchMenuItem i;
            i.title = u("Пункт");
            i.checked = checked;
            if (withImage) i.image = dot;
            menu << NotchMenuItem::line() << i;
        }
    QtMenuPresenter presenter;
    for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        SCOPED_TRACE(scheme == Scheme::Dark ? "dark" : "light");
        Appearance::shared().setForced(scheme);
        const QColor ink = Theme::color(Role::Primary, scheme);
        ASSERT_TRUE(
            whileMenuShows([&] { presenter.popUp(menu); },
                           [&](QMenu& m) {
                               const QImage image = menuImage(m);
                               // The static counter numbers the saved pictures across both
                               // schemes, so the second picture does not overwrite the first.
                               static int shot = 0;
                               image.save(galleryDir(QStringLiteral("notch")) +
                                          QStringLiteral("/menu-checked-%1.png").arg(shot++));
                               QList<QRect> rows;
                               for (QAction* a : m.actions())
                                   if (!a->isSeparator()) rows << m.actionGeometry(a);
                               ASSERT_EQ(rows.size(), 4);
                               for (const int pair : {0, 2}) {
                                   SCOPED_TRACE(pair == 0 ? "without an image" : "with an image");
                                   const QRect checked = rows[pair], plain = rows[pair + 1];
                                   // The left part, up to where the title starts, is the same in
                                   // both rows.
                                   int differ = 0;
                                   // Compares the first 22 columns of each pair, skipping 3 rows
                                   // at the top and bottom. Any differing pixel means the checked
                                   // row drew a second mark at its left.
                                   for (int y = 3; y < checked.height() - 3; ++y)
                                       for (int x = 0; x < 22; ++x)
                                           if (image.pixel(checked.left() + x, checked.top() + y) !=
                                               image.pixel(plain.left() + x, plain.top() + y))
                                               ++differ;
                                   EXPECT_EQ(differ, 0);
                                   // The tick at the right end.
                                   const auto right = [](const QRect& r) {
                                       return r.adjusted(r.width() - 28, 0, 0, 0);
                                   };
                                   // The checked row shows ink at its right end, and the unchecked
                                   // row shows none.
                                   EXPECT_GT(pixelsNear(image, right(checked), ink), 4);
                                   EXPECT_EQ(pixelsNear(image, right(plain), ink), 0);
                               }
                           }));
    }
}
