/*
 * Tests of the journal window's controller, covering the window it builds on first show, the title
 * that follows the page shown, closing and reopening, the rows read ahead at start, the sheets
 * opened from entry lists, sidebar navigation under feature switches and language, the saved
 * frame, the undo bar and screenshots of the window. WindowFixture builds one
 * JournalWindowController from a JournalStore, a Shell, the shared AppLanguage and a menu-bar
 * callback that counts its calls. Its title() delivers pending events before reading, and its
 * destructor resets the process-wide language so one test's switch does not leak into the next.
 */
#include "JournalStore.h"

#include "journal/ArchiveView.h"
#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntriesPage.h"
#include "journal/EntryEditor.h"
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "journal/ProjectEditorSheet.h"
#include "journal/ProjectPage.h"
#include "journal/SplitEntrySheet.h"
#include "kit/Shell.h"
#include "kit/TavrineSegments.h"
#include "kit/Theme.h"
#include "kit/UndoBar.h"
#include "platform/Language.h"
#include "support/Find.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The entries page's list / calendar switch, which stands in the window's toolbar.
TavrineSegments* modeControl(const QWidget* page)
{
    // The search starts at page->window() rather than at the page, because the control is placed
    // outside the page's own widget tree.
    return named<TavrineSegments>(page->window(), "entriesMode");
}

// Turns UTF-8 literals into a QStringList in the given order, so Cyrillic texts compare against
// widget texts; S({"Журнал", "Задачи"}) gives a two-item list.
QStringList S(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// The sheet of that kind shown over the window, if any.
template <class Sheet> Sheet* shownOver(QWidget* window)
{
    // Hidden instances are skipped, so a sheet counts only while it is on screen; the first
    // visible one in findChildren order wins.
    for (Sheet* s : window->findChildren<Sheet*>())
        if (s->isVisible()) return s;
    return nullptr;
}

struct WindowFixture : ::testing::Test {
    // Declared before controller so it is initialized before make() reads it; members initialize
    // in declaration order and are destroyed in reverse.
    JournalStore js;
    Shell shell;
    // Counts calls of the menu-bar callback; the first-show test expects exactly one after the
    // window is built.
    int menus = 0;
    // Must stay the last member: make() uses js, shell and menus, which are only ready if declared
    // above it.
    std::unique_ptr<JournalWindowController> controller = make();

    std::unique_ptr<JournalWindowController> make()
    {
        // The last dependency is the menu-bar callback: it adds one top-level menu to the bar it
        // is given and bumps the counter.
        return std::make_unique<JournalWindowController>(JournalWindowController::Deps{
            *js, js.defaults, shell, AppLanguage::shared(), [this](QMenuBar* bar) {
                ++menus;
                bar->addMenu(QStringLiteral("Tavrine"));
            }});
    }
    QString title()
    {
        // Pending events are delivered first, so any title change posted to the event loop has
        // landed before the title is read.
        QApplication::processEvents();
        return controller->window()->windowTitle();
    }
    ~WindowFixture() override
    {
        // AppLanguage::shared() is process-wide; TitleFollowsTheLanguage points it at the
        // translations folder and switches to English, so both are put back here or later tests
        // would see English titles.
        AppLanguage::setTableFolder(QString());
        AppLanguage::shared().setCode(QStringLiteral("ru"));
    }
};

} // namespace

TEST_F(WindowFixture, FirstShowBuildsTheWindowOnTheAskedPage)
{
    // No window exists until the first show builds it.
    EXPECT_FALSE(controller->window());
    controller->show(SidebarItem(SidebarItem::settings));
    ASSERT_TRUE(controller->window());
    // The window title and the pane's own title both come from the page asked for.
    EXPECT_EQ(title(), QStringLiteral("Настройки"));
    EXPECT_EQ(controller->view()->pane()->title(), QStringLiteral("Настройки"));
    // The settings page is not the entries page.
    EXPECT_FALSE(qobject_cast<EntriesPage*>(controller->view()->pane()));
    // Building the window installed its menus once.
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(controller->isRegular());
    // Not a tool window: it shows in the taskbar.
    EXPECT_EQ(controller->window()->windowType(), Qt::Window);
    // The window cannot be resized below 720 by 460.
    EXPECT_EQ(controller->window()->minimumSize(), QSize(720, 460));

    JournalWindow* first = controller->window();
    // Showing with no page keeps the same window and the page already shown.
    controller->show(std::nullopt);
    EXPECT_EQ(controller->window(), first);
    EXPECT_EQ(title(), QStringLiteral("Настройки"));
    // Asking for the journal swaps the pane to the entries page and retitles the window.
    controller->show(SidebarItem(SidebarItem::journal));
    EXPECT_EQ(title(), QStringLiteral("Журнал"));
    EXPECT_TRUE(qobject_cast<EntriesPage*>(controller->view()->pane()));
}

TEST_F(WindowFixture, ClosingLeavesTheProgramInThePanelAndShowReturnsToThePage)
{
    // A project with an emoji is titled "emoji, space, name", as the next check shows.
    const Project p = js.project("Клиент", QStringLiteral("🚀"));
    controller->show(SidebarItem::forProject(p.id));
    EXPECT_EQ(title(), QStringLiteral("🚀 Клиент"));
    // Closing only hides the window; the controller keeps it for the next show.
    controller->window()->close();
    EXPECT_TRUE(controller->isRegular()); // switched on the next turn
    // Delivering events applies the deferred switch, so isRegular turns false only now.
    QApplication::processEvents();
    EXPECT_FALSE(controller->isRegular());
    EXPECT_FALSE(controller->window()->isVisible());
    // Reopening with no page returns to the project page shown before the close.
    controller->show(std::nullopt);
    EXPECT_TRUE(controller->isRegular());
    EXPECT_EQ(title(), QStringLiteral("🚀 Клиент"));
    // Archived keeps the title; deleted gives "Проект".
    js->setArchived(true, p.id);
    EXPECT_EQ(title(), QStringLiteral("🚀 Клиент"));
    // Once the project is erased the title falls back to the generic "Проект".
    js->eraseProject(p.id);
    EXPECT_EQ(title(), QStringLiteral("Проект"));
}

namespace {

// The title a window has at the moment it is shown, one a show.
struct ShownTitles : QObject {
    QStringList titles;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) titles << static_cast<QWidget*>(watched)->windowTitle();
        // Returning false lets the Show event go on to the window unchanged.
        return false;
    }
};

} // namespace

// The window shows under its page's title, not a turn later: the window manager and the
// taskbar never see it untitled, nor under the page it showed before it was closed.
TEST_F(WindowFixture, TheWindowShowsUnderItsPagesTitle)
{
    const Project client = js.project("Клиент", QStringLiteral("🚀"));
    ShownTitles shown;
    // The hook runs when a view is built, ahead of its window's first Show, so even the first
    // title is caught.
    controller->onViewBuilt = [&shown](JournalView& view) {
        view.window()->installEventFilter(&shown);
    };
    // The nullopt case expects the project's title because a show with no page returns to the page
    // shown before the close.
    const struct {
        std::optional<SidebarItem> page;
        const char* title;
    } cases[] = {
        {SidebarItem(SidebarItem::settings), "Настройки"},
        {SidebarItem(SidebarItem::journal), "Журнал"},
        {SidebarItem::forProject(client.id), "🚀 Клиент"},
        {std::nullopt, "🚀 Клиент"},
        {SidebarItem(SidebarItem::archive), "Архив"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        controller->show(c.page);
        // Closing and delivering events after each show makes the next show a fresh Show event, so
        // each case adds exactly one title.
        controller->window()->close();
        QApplication::processEvents();
        expected << QString::fromUtf8(c.title);
    }
    // Exactly five titles in case order: a missing, extra, empty or stale title breaks the match.
    EXPECT_EQ(shown.titles, expected);
}

// The warm-up after the start makes no widget; the journal's first open then shows the rows
// it read ahead, in list mode only.
TEST_F(WindowFixture, WarmingUpMakesNoWidgetAndTheFirstOpenTakesItsRows)
{
    // One entry, so a model read ahead has one row to show.
    js.entry("Созвон", 0, 9, 0, 30);
    for (const char* mode : {"Календарь", "Список"}) {
        SCOPED_TRACE(mode);
        // The stored mode decides whether warmUp reads ahead; "Список" is list mode and
        // "Календарь" calendar mode.
        js.defaults.set(QStringLiteral("journal.mode"), QString::fromUtf8(mode));
        const qsizetype before = QApplication::allWidgets().size();
        JournalView::warmUp(*js);
        // The widget count is unchanged, so warming up creates no widget.
        EXPECT_EQ(QApplication::allWidgets().size(), before);
        EXPECT_FALSE(controller->window());
        EntriesModel* ready = EntriesModel::takePrepared(*js);
        // A prepared model is left only in list mode; in calendar mode takePrepared returns null.
        EXPECT_EQ(ready != nullptr, std::strcmp(mode, "Список") == 0);
        // takePrepared hands the model to its caller, so the test deletes what it took.
        delete ready;
    }
    // The last mode set was "Список", so this warm-up leaves a model for the journal's first open.
    JournalView::warmUp(*js);
    controller->show(SidebarItem(SidebarItem::journal));
    // Nothing is left to take once the page has used the prepared model.
    EXPECT_EQ(EntriesModel::takePrepared(*js), nullptr);
    auto* page = qobject_cast<EntriesPage*>(controller->view()->pane());
    ASSERT_TRUE(page && page->list());
    // The page's list shows the single entry read ahead.
    EXPECT_EQ(page->list()->model()->entryCount(), 1);
}

// Whatever hosts the journal, its lists open the entry editor and the split sheet over the
// journal window without being told to.
TEST_F(WindowFixture, ListsOpenTheEditorAndTheSplitSheetOverTheWindowByDefault)
{
    const Project p = js.project("Клиент");
    const Entry e = js.entry("Созвон", 1, 10, 0, 60, p.id);
    controller->show(SidebarItem::forProject(p.id));
    auto* page = qobject_cast<ProjectPage*>(controller->view()->pane());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->entries());
    // No export sheet is set on the view, so the actions below run on the lists' own defaults.
    EXPECT_FALSE(controller->view()->entrySheets().exportEntries);
    const struct {
        const char* item;
        bool editor;
    } cases[] = {{"Изменить…", true}, {"Разделить…", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EntriesList& list = *page->entries();
        // The entry's row is located through the model, and the menu is asked for at the centre of
        // that row's rectangle.
        const QModelIndex i = list.model()->index(list.model()->row(e.id));
        const QList<MenuAction> menu = list.menuAt(list.view()->visualRect(i).center());
        const auto it = std::find_if(menu.begin(), menu.end(), [&](const MenuAction& a) {
            return a.title == QString::fromUtf8(c.item);
        });
        ASSERT_NE(it, menu.end());
        // A matching title is not enough; the action must carry a callable.
        ASSERT_TRUE(it->run);
        it->run();
        if (c.editor) {
            // The sheet is looked for over the journal window, though nobody told the list where
            // to show it.
            auto* editor = shownOver<EntryEditor>(controller->window());
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->draft().id, e.id);
            // The editor holds the existing entry, not a new draft.
            EXPECT_FALSE(editor->isNew());
            editor->reject();
        } else {
            auto* sheet = shownOver<SplitEntrySheet>(controller->window());
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->entry().id, e.id);
            sheet->reject();
        }
        // Rejecting and delivering events leaves no sheet visible before the next case looks for
        // one.
        QApplication::processEvents();
    }
}

// The page shown asks the window for the sheets it has now, set after the page was made: the
// entries page for all entries, a project's page narrowed to its project.
TEST_F(WindowFixture, ThePageShownAsksForTheSheetsOfTheMoment)
{
    const Project p = js.project("Клиент");
    const Entry e = js.entry("Созвон", 1, 10, 0, 60, p.id);
    const struct {
        const char* name;
        std::optional<SidebarItem> page;
        std::optional<QUuid> narrowedTo;
    } cases[] = {{"entries", std::nullopt, std::nullopt},
                 {"project", SidebarItem::forProject(p.id), p.id}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller->show(c.page);
        JournalView& view = *controller->view();
        QList<std::optional<QUuid>> exports;
        QList<QUuid> edited;
        EntrySheets sheets;
        sheets.exportEntries = [&](std::optional<QUuid> id) { exports.append(id); };
        sheets.edit = [&](const Entry& entry, bool isNew, bool) {
            EXPECT_FALSE(isNew);
            edited.append(entry.id);
        };
        // The sheets are set after the page was built, so the list must look them up when an
        // action fires.
        view.setEntrySheets(sheets);
        EntriesList* list = view.pane()->findChild<EntriesList*>();
        ASSERT_TRUE(list);
        // One export call, carrying nullopt on the entries page or the project id on its page.
        list->exportAction()->trigger();
        EXPECT_EQ(exports, (QList<std::optional<QUuid>>{c.narrowedTo}));
        const QModelIndex i = list->model()->index(list->model()->row(e.id));
        const QPoint at = list->view()->visualRect(i).center();
        // The single click selects without editing; only the double click that follows asks the
        // edit sheet, so edited holds the id once.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(edited, QList<QUuid>{e.id});
        // The handlers capture this iteration's locals by reference, so they are cleared before
        // those locals end.
        view.setEntrySheets({});
    }
}

// The sidebar's "Новый проект" row opens the project sheet over the window; the project created
// there becomes the page shown.
TEST_F(WindowFixture, TheNewProjectRowOpensTheSheetAndShowsTheNewProject)
{
    controller->show(std::nullopt);
    JournalView& view = *controller->view();
    int requests = 0;
    QObject::connect(&view, &JournalView::newProjectRequested, [&] { ++requests; });
    QListWidgetItem* row =
        view.sidebar()->findItems(QStringLiteral("Новый проект"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(row);
    QTest::mouseClick(view.sidebar()->viewport(), Qt::LeftButton, {},
                      view.sidebar()->visualItemRect(row).center());
    // The click raised the view's request signal once.
    EXPECT_EQ(requests, 1);
    auto* sheet = shownOver<ProjectEditorSheet>(controller->window());
    ASSERT_TRUE(sheet);
    sheet->nameField()->setText(QStringLiteral("Сайт"));
    // Saving creates the project, and the controller moves the page to it.
    sheet->save();
    ASSERT_EQ(js->activeProjects().size(), 1);
    EXPECT_EQ(controller->nav().page(), SidebarItem::forProject(js->activeProjects()[0].id));
}

TEST_F(WindowFixture, TheArchivePageIsAPageOfTheWindowAndOpensArchivedProjects)
{
    const Project p = js.project("Клиент");
    js->setArchived(true, p.id);
    controller->show(SidebarItem(SidebarItem::archive));
    auto* archive = qobject_cast<ArchiveView*>(controller->view()->pane());
    ASSERT_TRUE(archive);
    EXPECT_EQ(title(), QStringLiteral("Архив"));
    // The window header shows the archive page's own title and subtitle.
    EXPECT_EQ(controller->view()->shownTitle(), archive->title());
    EXPECT_EQ(controller->view()->shownSubtitle(), archive->subtitle());
    EXPECT_FALSE(archive->subtitle().isEmpty());
    // Its clear button sits in the window's header.
    EXPECT_TRUE(archive->clearButton()->isVisible());
    // Archived projects are not cleared by it: it is disabled, and looks it (not red).
    EXPECT_FALSE(archive->clearButton()->isEnabled());
    const QPalette& pal = archive->clearButton()->palette();
    // The disabled text colour differs from the active one, so the disabled button does not look
    // like an enabled one.
    EXPECT_NE(pal.color(QPalette::Disabled, QPalette::ButtonText),
              pal.color(QPalette::Active, QPalette::ButtonText));
    // A double click on the archived project's row opens its page.
    ArchiveRow* row = nullptr;
    // Keeps the last openable row; only the archived project's row can open, as the archive rows
    // tests show.
    for (ArchiveRow* r : archive->rows())
        if (r->canOpen()) row = r;
    ASSERT_TRUE(row);
    // Opening the row moves navigation to that project's page.
    row->open();
    EXPECT_EQ(controller->nav().page(), SidebarItem::forProject(p.id));
    EXPECT_TRUE(qobject_cast<ProjectPage*>(controller->view()->pane()));
}

TEST_F(WindowFixture, TitleFollowsTheLanguage)
{
    const Project p = js.project("Клиент");
    controller->show(std::nullopt);
    EXPECT_EQ(title(), QStringLiteral("Журнал"));
    // English needs the translation tables, read from the source tree's resources folder.
    AppLanguage::setTableFolder(QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations"));
    AppLanguage::shared().setCode(QStringLiteral("en"));
    EXPECT_EQ(title(), QStringLiteral("Journal"));
    EXPECT_EQ(controller->view()->shownTitle(), QStringLiteral("Journal"));
    controller->nav().setSelection(SidebarItem::forProject(p.id));
    // A project's name is not translated; with no emoji the title is the bare name.
    EXPECT_EQ(title(), QStringLiteral("Клиент"));
}

TEST_F(WindowFixture, SidebarListsThePagesAndFollowsTheFeatureSwitches)
{
    // The archived project is left out of the projects listed in the sidebar; it appears under
    // "Архив".
    js.project("Клиент");
    const Project archived = js.project("Старый");
    js->setArchived(true, archived.id);
    controller->show(SidebarItem(SidebarItem::tasks));
    JournalView& view = *controller->view();
    // Fixed order of the sidebar rows: pages, the projects header and active projects, the
    // new-project row, the archive and settings.
    EXPECT_EQ(view.sidebarTitles(), (S({"Журнал", "Задачи", "Заметки", "Отчёт", "Проекты", "Клиент",
                                        "Новый проект", "Архив", "Настройки"})));
    ASSERT_EQ(view.sidebar()->selectedItems().size(), 1);
    EXPECT_EQ(view.sidebar()->selectedItems()[0]->text(), QStringLiteral("Задачи"));
    // Off while its page shows: back to the entries page.
    js.defaults.set(QStringLiteral("feature.tasks"), false);
    EXPECT_EQ(controller->nav().page(), SidebarItem(SidebarItem::journal));
    EXPECT_FALSE(view.sidebarTitles().contains(QStringLiteral("Задачи")));
    // Off while another page shows: the page stays.
    controller->nav().setSelection(SidebarItem(SidebarItem::report));
    // Turning off a feature whose page is not shown leaves the current page alone.
    js.defaults.set(QStringLiteral("feature.notes"), false);
    EXPECT_EQ(controller->nav().page(), SidebarItem(SidebarItem::report));
    // Clicking a row selects its page.
    QListWidgetItem* archive =
        view.sidebar()->findItems(QStringLiteral("Архив"), Qt::MatchExactly)[0];
    // Making a row current is enough to select its page; no click is needed.
    view.sidebar()->setCurrentItem(archive);
    EXPECT_EQ(controller->nav().page(), SidebarItem(SidebarItem::archive));
    EXPECT_EQ(title(), QStringLiteral("Архив"));
}

TEST_F(WindowFixture, TheFrameIsKeptUnderJournal)
{
    controller->show(std::nullopt);
    // A new window opens at the content width.
    EXPECT_EQ(controller->window()->size().width(), JournalWindow::contentWidth);
    controller->window()->setGeometry(QRect(50, 60, 1000, 700));
    controller->window()->close();
    // Closing writes the frame to the defaults under the "Journal" key.
    EXPECT_FALSE(js.defaults.data(QStringLiteral("Journal")).isEmpty());
    // A second controller on the same defaults reads that frame back; only the size is compared.
    auto second = make();
    second->show(std::nullopt);
    EXPECT_EQ(second->window()->geometry().size(), QSize(1000, 700));
}

TEST_F(WindowFixture, EntriesPageModeIsStoredAndUnknownValuesReadAsTheList)
{
    js.entry("Код", 0, 9, 0, 30);
    controller->show(std::nullopt);
    auto* page = qobject_cast<EntriesPage*>(controller->view()->pane());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mode(), JournalMode{JournalMode::list});
    ASSERT_TRUE(page->list());
    // The subtitle totals the 30-minute entry, with a non-breaking space before the unit.
    EXPECT_EQ(controller->view()->shownSubtitle(), QStringLiteral("Всего 30\u00A0мин"));
    // Segment 1 is the calendar; choosing it stores "Календарь" and drops the list.
    modeControl(&*page)->click(1);
    EXPECT_EQ(js.defaults.string(QStringLiteral("journal.mode")), QStringLiteral("Календарь"));
    EXPECT_FALSE(page->list());
    // Leaving for another page and coming back rebuilds the entries page from the stored mode.
    controller->nav().setSelection(SidebarItem(SidebarItem::report));
    controller->nav().setSelection(SidebarItem(SidebarItem::journal));
    page = qobject_cast<EntriesPage*>(controller->view()->pane());
    EXPECT_EQ(page->mode(), JournalMode{JournalMode::calendar});
    // Only exact stored values count: an empty string, a lowercase "список" and the English
    // "Calendar" all read as the list.
    for (const char* raw : {"", "список", "Calendar"}) {
        SCOPED_TRACE(raw);
        js.defaults.set(QStringLiteral("journal.mode"), QString::fromUtf8(raw));
        EXPECT_EQ(JournalMode::stored(js.defaults), JournalMode{JournalMode::list});
    }
}

TEST_F(WindowFixture, UndoBarAppearsNearTheBottomEdgeAndRestores)
{
    const Entry e = js.entry("Код", 0, 9, 0, 30);
    controller->show(std::nullopt);
    // Deleting an entry while the window is open offers the undo bar.
    js->deleteEntries({e.id});
    UndoBar* bar = controller->view()->undoBar();
    ASSERT_TRUE(bar->isVisible());
    // Its bottom edge sits 18 px above the view's bottom; the extra 1 is because QRect::bottom()
    // is top + height - 1.
    EXPECT_EQ(bar->geometry().bottom(), controller->view()->height() - 18 - 1);
    // Advancing the test scheduler by 6.5 lets the offer lapse and the bar hide.
    js.scheduler.advance(6.5);
    EXPECT_FALSE(bar->isVisible());
}

// An offer made before the window opened shows at the bottom edge from the first paint, not in
// the corner until the window is resized.
TEST_F(WindowFixture, UndoBarOfferedBeforeTheWindowOpensIsPlacedAtOnce)
{
    const Entry e = js.entry("Код", 0, 9, 0, 30);
    // The offer is made before any window or view exists.
    js->deleteEntries({e.id});
    controller->show(std::nullopt);
    QApplication::processEvents();
    const JournalView& view = *controller->view();
    UndoBar* bar = view.undoBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().bottom(), view.height() - 18 - 1);
    // Centred horizontally: with a view 1000 wide and a bar 400 wide, x is 300.
    EXPECT_EQ(bar->x(), (view.width() - bar->width()) / 2);
    // The bar takes its full height at once, without waiting for a resize.
    EXPECT_EQ(bar->height(), UndoBar::windowHeight);
}

// The current row (framed while the sidebar has the focus, where the arrow keys start) is
// the selected page's, however the page was chosen.
TEST_F(WindowFixture, SidebarCurrentRowFollowsTheSelectedPage)
{
    const Project client = js.project("Клиент");
    controller->show(std::nullopt);
    JournalView& view = *controller->view();
    QListWidget* sidebar = view.sidebar();
    // An active window and a focused sidebar make the current row meaningful, as the arrow keys
    // start from it.
    QApplication::setActiveWindow(controller->window());
    sidebar->setFocus();
    QApplication::processEvents();
    // Returns an empty string when the sidebar has no current row.
    const auto current = [sidebar] {
        return sidebar->currentItem() ? sidebar->currentItem()->text() : QString();
    };
    EXPECT_EQ(current(), QStringLiteral("Журнал"));
    const std::pair<SidebarItem, const char*> pages[] = {
        {SidebarItem(SidebarItem::settings), "Настройки"},
        {SidebarItem::forProject(client.id), "Клиент"},
        {SidebarItem(SidebarItem::report), "Отчёт"},
        {SidebarItem(SidebarItem::archive), "Архив"},
    };
    for (const auto& [page, row] : pages) {
        SCOPED_TRACE(row);
        // Each page is chosen through navigation, not the sidebar, and both the selection and the
        // current row must follow.
        controller->nav().setSelection(page);
        ASSERT_EQ(sidebar->selectedItems().size(), 1);
        EXPECT_EQ(sidebar->selectedItems()[0]->text(), QString::fromUtf8(row));
        EXPECT_EQ(current(), QString::fromUtf8(row));
    }
    // A rebuilt sidebar (a new project) keeps the current row on the page shown.
    js.project("Дизайн");
    EXPECT_EQ(current(), QStringLiteral("Архив"));
    // The keys move on from the selected row.
    QTest::keyClick(sidebar, Qt::Key_Down);
    // On failure, the current row's text is printed beside the page.
    EXPECT_EQ(controller->nav().page(), SidebarItem(SidebarItem::settings))
        << current().toStdString();
    // A page whose row is hidden leaves no current row behind.
    controller->nav().setSelection(SidebarItem(SidebarItem::tasks));
    js.defaults.set(QStringLiteral("feature.tasks"), false);
    // Asking again for the page whose row is hidden selects no row and leaves no current row.
    controller->nav().setSelection(SidebarItem(SidebarItem::tasks));
    EXPECT_TRUE(sidebar->selectedItems().isEmpty());
    EXPECT_EQ(current(), QString());
}

// The window in both appearances with a running entry, a selection and a search, for review.
TEST_F(WindowFixture, WritesPicturesOfTheWindow)
{
    // Entries on two days, two projects, a note, an untitled entry and a running one give the
    // pictures varied rows.
    const Project client = js.project("Клиент", QStringLiteral("🚀"));
    const Project design = js.project("Дизайн");
    js.entry("Созвон с командой", 0, 9, 0, 45, client.id);
    const Entry b = js.entry("Макет главной", 0, 10, 0, 90, design.id);
    const Entry c = js.entry("Правки по макету", 0, 12, 0, 50, design.id);
    js->setNote(QStringLiteral("Согласовать цвета\nи отступы"), c.id);
    js.entry("", 1, 14, 0, 25);
    js.entry("Отчёт за неделю", 1, 16, 0, 40, client.id);
    js.running("Код ревью", 12);
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        // The application palette is set before building, and a new controller is made so its
        // widgets are built under that palette.
        QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
        auto c2 = make();
        c2->show(std::nullopt);
        QApplication::processEvents();
        auto* page = qobject_cast<EntriesPage*>(c2->view()->pane());
        ASSERT_TRUE(page && page->list());
        // Two rows are selected before the plain picture is grabbed.
        page->list()->setSelection({b.id, c.id});
        QImage plain = c2->window()->grab().toImage();
        page->list()->setQuery(QStringLiteral("макет"));
        // The selection is set again after the query, so the search picture shows both rows
        // selected too.
        page->list()->setSelection({b.id, c.id});
        QApplication::processEvents();
        QImage search = c2->window()->grab().toImage();
        const QString name =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Files are named by scheme, as journal-dark.png, journal-search-dark.png and their light
        // twins.
        EXPECT_TRUE(plain.save(dir + QStringLiteral("/journal-") + name + QStringLiteral(".png")));
        EXPECT_TRUE(
            search.save(dir + QStringLiteral("/journal-search-") + name + QStringLiteral(".png")));
        c2->window()->close();
    }
    // The light palette is put back for the tests that follow.
    QApplication::setPalette(Theme::lightPalette());
}
