// The application's journal window, reached the ways the program offers: the shell the windows
// are handed, the notch's more menu, the main menu's shortcut; and the sheets it opens.
#include "WiringFixture.h"
#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "journal/ArchiveView.h"
#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntriesPage.h"
#include "journal/EntryEditor.h"
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "journal/NotesPage.h"
#include "journal/ProjectPage.h"
#include "journal/SettingsPage.h"
#include "journal/SplitEntrySheet.h"
#include "journal/TasksPage.h"
#include "notch/NotchController.h"
#include "notch/NotchPanel.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "reports/ReportView.h"

#include "journal/JournalStore.h"

#include "Printing.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class JournalWiringTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        delegate = std::make_unique<AppDelegate>(*js);
        delegate->startUp();
    }
    void TearDown() override
    {
        delegate.reset();
        WiringTest::TearDown();
    }

    Shell& shell() { return delegate->shell(); }
    JournalWindowController& journal() { return delegate->journal(); }
    JournalWindow* window() { return journal().window(); }
    // The window's title once the queued retitling has run.
    QString title()
    {
        QApplication::processEvents();
        return window() ? window()->windowTitle() : QString();
    }
    JournalPane* pane() { return journal().view() ? journal().view()->pane() : nullptr; }
    // The page's dialog over the journal window, shown at the moment.
    template <class Sheet> Sheet* sheet()
    {
        if (!window()) return nullptr;
        for (Sheet* s : window()->findChildren<Sheet*>())
            if (s->isVisible()) return s;
        return nullptr;
    }

    JournalStore js;
    std::unique_ptr<AppDelegate> delegate;
};

const NotchMenuItem* itemTitled(const NotchMenu& menu, const QString& title)
{
    for (const NotchMenuItem& item : menu)
        if (!item.separator && item.title == title) return &item;
    return nullptr;
}

} // namespace

TEST_F(JournalWiringTest, TheShellShowsTheJournalAtEachPage)
{
    const Project site = js.project("Сайт");
    EXPECT_FALSE(delegate->hasJournal());

    struct Case {
        SidebarItem page;
        const char* title;
        std::function<bool(JournalPane*)> isPage;
    };
    const Case cases[] = {
        {SidebarItem(SidebarItem::tasks), "Задачи",
         [](JournalPane* p) { return qobject_cast<TasksPage*>(p); }},
        {SidebarItem(SidebarItem::journal), "Журнал",
         [](JournalPane* p) { return qobject_cast<EntriesPage*>(p); }},
        {SidebarItem(SidebarItem::notes), "Заметки",
         [](JournalPane* p) { return qobject_cast<NotesPage*>(p); }},
        {SidebarItem(SidebarItem::archive), "Архив",
         [](JournalPane* p) { return qobject_cast<ArchiveView*>(p); }},
        {SidebarItem(SidebarItem::settings), "Настройки",
         [](JournalPane* p) { return qobject_cast<SettingsPage*>(p); }},
        {SidebarItem::forProject(site.id), "Сайт",
         [](JournalPane* p) { return qobject_cast<ProjectPage*>(p); }},
        {SidebarItem(SidebarItem::report), "Отчёт",
         [](JournalPane* p) { return qobject_cast<ReportView*>(p); }},
    };
    JournalWindow* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        shell().journal(c.page);
        ASSERT_TRUE(window());
        if (!first) first = window();
        // One window for the life of the program.
        EXPECT_EQ(window(), first);
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(journal().isRegular());
        EXPECT_EQ(journal().nav().page(), c.page);
        EXPECT_EQ(title(), QString::fromUtf8(c.title));
        EXPECT_EQ(journal().view()->shownTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(c.isPage(pane()));
    }
    // None keeps the page shown.
    shell().journal(std::nullopt);
    EXPECT_EQ(journal().nav().page(), SidebarItem(SidebarItem::report));

    // The window carries the application's main menu, in step with its rebuilds.
    const QList<QAction*> bar = window()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("Tavrine"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("Таймер"));
    AppLanguage::shared().setCode(QStringLiteral("en"));
    QApplication::processEvents();
    ASSERT_EQ(window()->menuBar()->actions().size(), 4);
    EXPECT_EQ(window()->menuBar()->actions()[1]->text(), L("Таймер"));
    EXPECT_NE(window()->menuBar()->actions()[1]->text(), QStringLiteral("Таймер"));
    // The title follows the language too.
    EXPECT_EQ(title(), L("Отчёт"));
    EXPECT_NE(title(), QStringLiteral("Отчёт"));
}

TEST_F(JournalWiringTest, SettingsOpenFromTheShellTheDelegateAndCtrlCommaInTheJournal)
{
    shell().settings();
    ASSERT_TRUE(window());
    EXPECT_EQ(journal().nav().page(), SidebarItem(SidebarItem::settings));
    EXPECT_TRUE(qobject_cast<SettingsPage*>(pane()));
    EXPECT_EQ(title(), QStringLiteral("Настройки"));

    shell().journal(SidebarItem(SidebarItem::notes));
    delegate->openSettings();
    EXPECT_EQ(journal().nav().page(), SidebarItem(SidebarItem::settings));

    // The settings shortcut, pressed in the journal window itself.
    shell().journal(SidebarItem(SidebarItem::notes));
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(journal().nav().page(), SidebarItem(SidebarItem::settings));
    EXPECT_EQ(title(), QStringLiteral("Настройки"));
}

TEST_F(JournalWiringTest, TheNotchMoreMenuOpensTheJournalAtItsItemsPage)
{
    const struct {
        const char* item;
        SidebarItem page;
    } cases[] = {
        {"Отчёт", SidebarItem(SidebarItem::report)},
        {"Журнал", SidebarItem(SidebarItem::journal)},
        {"Настройки…", SidebarItem(SidebarItem::settings)},
    };
    ASSERT_NE(delegate->notch(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const NotchMenu menu = delegate->notch()->moreMenu();
        const NotchMenuItem* item = itemTitled(menu, L(c.item));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->run);
        item->run();
        QApplication::processEvents();
        ASSERT_TRUE(window());
        EXPECT_TRUE(window()->isVisible());
        EXPECT_EQ(journal().nav().page(), c.page);
    }
}

TEST_F(JournalWiringTest, TheEntriesListOpensTheEditorAndTheSplitSheetOverTheJournal)
{
    const Entry e = js.entry("Вёрстка", 1, 10, 0, 60);
    shell().journal(SidebarItem(SidebarItem::journal));
    auto* page = qobject_cast<EntriesPage*>(pane());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->list());
    EntriesList& list = *page->list();
    window()->resize(JournalWindow::contentWidth, JournalWindow::contentHeight);
    QApplication::processEvents();

    // A double click on the row.
    const int row = list.model()->row(e.id);
    ASSERT_GE(row, 0);
    const QRect rect = list.view()->visualRect(list.model()->index(row, 0));
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, rect.center());
    EntryEditor* editor = sheet<EntryEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isNew());
    EXPECT_EQ(editor->draft().id, e.id);
    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("Вёрстка"));
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    // Saving writes through the store.
    editor->titleField()->setText(QStringLiteral("Вёрстка шапки"));
    editor->save();
    QApplication::processEvents();
    EXPECT_EQ(js->entry(e.id)->title, QStringLiteral("Вёрстка шапки"));
    EXPECT_EQ(sheet<EntryEditor>(), nullptr);

    // The row's menu: "Разделить…" opens the split sheet on that entry.
    const QList<MenuAction> actions = list.menuAt(rect.center());
    const auto split = std::find_if(actions.begin(), actions.end(),
                                    [](const MenuAction& a) { return a.title == L("Разделить…"); });
    ASSERT_NE(split, actions.end());
    ASSERT_TRUE(split->run);
    split->run();
    SplitEntrySheet* splitter = sheet<SplitEntrySheet>();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->entry().id, e.id);
    splitter->reject();
    QApplication::processEvents();

    // The toolbar's add opens a new entry that is not stored until it is saved.
    const qsizetype before = js->entries().size();
    ASSERT_TRUE(list.addAction());
    list.addAction()->trigger();
    EntryEditor* added = sheet<EntryEditor>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isNew());
    EXPECT_EQ(js->entries().size(), before);
    added->reject();
}

TEST_F(JournalWiringTest, AFreshlyOpenedJournalTakesTheKeyboard)
{
    const Entry older = js.entry("Старая", 2, 9, 0, 30);
    const Entry newer = js.entry("Новая", 1, 10, 0, 60);
    // Opened from the panel, never clicked into: the page has the keys.
    shell().journal(SidebarItem(SidebarItem::journal));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    auto* page = qobject_cast<EntriesPage*>(pane());
    ASSERT_TRUE(page && page->list());
    EntriesList& list = *page->list();
    ASSERT_EQ(QApplication::focusWidget(), list.view());

    // The arrows move the selection from the top, past the day headers.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list.selection(), QSet<QUuid>{newer.id});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list.selection(), QSet<QUuid>{older.id});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(list.selection(), QSet<QUuid>{newer.id});

    // Return opens the selected entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EntryEditor* editor = sheet<EntryEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->draft().id, newer.id);
    editor->reject();
    QApplication::processEvents();

    // Ctrl+F searches, also while the sidebar has the keyboard.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    journal().view()->sidebar()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), list.searchField());

    // Opened again on another page and back: the page has the keys again.
    shell().journal(SidebarItem(SidebarItem::notes));
    shell().journal(SidebarItem(SidebarItem::journal));
    auto* again = qobject_cast<EntriesPage*>(pane());
    ASSERT_TRUE(again && again->list());
    EXPECT_EQ(QApplication::focusWidget(), again->list()->view());

    // A project's page gives its keys to its entries; the settings page keeps them itself, so
    // an arrow changes neither a setting nor the sidebar's page.
    const Project p = js.project("Клиент");
    js.entry("Макет", 1, 12, 0, 30, p.id);
    shell().journal(SidebarItem::forProject(p.id));
    auto* project = qobject_cast<ProjectPage*>(pane());
    ASSERT_TRUE(project && project->entries());
    EXPECT_EQ(QApplication::focusWidget(), project->entries()->view());
    shell().settings();
    EXPECT_EQ(QApplication::focusWidget(), pane());
    const QString language = AppLanguage::shared().code();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(journal().nav().page(), SidebarItem(SidebarItem::settings));
    EXPECT_EQ(AppLanguage::shared().code(), language);
}

TEST_F(JournalWiringTest, CtrlZInTheJournalUndoesTheOfferedChange)
{
    const Entry e = js.entry("Удаляемая", 1, 10, 0, 60);
    shell().journal(SidebarItem(SidebarItem::journal));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    js->deleteEntries({e.id});
    ASSERT_TRUE(js->undoOffer().has_value());
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(js->entry(e.id).has_value());
    EXPECT_FALSE(js->undoOffer().has_value());
}

TEST_F(JournalWiringTest, ClosingTheWindowLeavesTheProgramRunningInThePanel)
{
    // The program's own rule (main): its last window closing never quits it.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const bool panelShown = delegate->notch()->panel().isVisible();

    bool closedRegular = true;
    QTimer::singleShot(0, [&] {
        shell().journal(SidebarItem(SidebarItem::notes));
        // "Закрыть" (Ctrl+W) of the main menu closes the active window.
        window()->activateWindow();
        QTest::qWaitForWindowActive(window());
        QTest::keyClick(window(), Qt::Key_W, Qt::ControlModifier);
        // The window goes, and the program leaves the regular mode, on later turns of the event
        // loop: waits for both, however long a busy machine takes.
        QTest::qWaitFor([&] { return !window()->isVisible() && !journal().isRegular(); }, 10000);
        closedRegular = journal().isRegular();
        QCoreApplication::exit(7);
    });
    // The loop ends by the test's own exit: nothing on the way quit the program.
    EXPECT_EQ(QApplication::exec(), 7);
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);

    ASSERT_TRUE(window());
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(closedRegular);
    EXPECT_EQ(delegate->notch()->panel().isVisible(), panelShown);

    // The next show brings back the same window on the page it had.
    JournalWindow* closed = window();
    shell().journal(std::nullopt);
    EXPECT_EQ(window(), closed);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(journal().nav().page(), SidebarItem(SidebarItem::notes));
    EXPECT_TRUE(journal().isRegular());
}
