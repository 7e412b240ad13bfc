/*
 * Tests MainMenu: its four menus with their items, titles and shortcuts after rebuild, that a
 * rebuild relabels every menu bar it filled, that shortcuts reach their handlers from any active
 * window while the attached window is shown, that edit commands and Ctrl+Z go to the focused field
 * before a window-style UndoBar, and the Window menu's list of open windows. The fixture builds
 * the menu with two callbacks that count settings and timer toggles, switches to Russian so titles
 * compare with the Russian texts, and restores the language in TearDown.
 */
#include "app/MainMenu.h"
#include "kit/KitStore.h"
#include "kit/StoreBound.h"
#include "kit/UndoBar.h"
#include "platform/Defaults.h"
#include "platform/Language.h"

#include "Printing.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override { AppLanguage::shared().setCode(QStringLiteral("ru")); }
    void TearDown() override
    {
        AppLanguage::setTableFolder(QString());
        AppLanguage::shared().reload(Defaults::standard());
    }

    // The first callback answers "Настройки…" (Ctrl+,), the second "Старт / Стоп" (Ctrl+T); the
    // counters are declared after the menu, which is harmless because the callbacks only run once
    // a test presses a key.
    MainMenu menu{{[this] { ++settings; }, [this] { ++toggles; }}};
    int settings = 0;
    int toggles = 0;
};

// Top-level menu i, in order: the program's menu, the timer, editing, windows.
QMenu* submenu(MainMenu& m, int i)
{
    return m.root()->actions().at(i)->menu();
}

// A shown window that has the keyboard focus.
void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    // The ASSERT only returns from this helper; the calling test goes on even if the window never
    // became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST_F(MainMenuTest, ItemsTitlesAndShortcuts)
{
    menu.rebuild();
    ASSERT_EQ(menu.root()->actions().size(), 4);
    struct Item {
        int menu;
        const char* title; // none: a separator
        const char* shortcut;
    };
    // Rows are read in order per menu, with a null title for a separator.
    const Item items[] = {
        {0, "О программе Tavrine", ""},
        {0, nullptr, ""},
        {0, "Настройки…", "Ctrl+,"},
        {0, nullptr, ""},
        {0, "Скрыть Tavrine", "Ctrl+H"},
        {0, nullptr, ""},
        {0, "Завершить Tavrine", "Ctrl+Q"},
        {1, "Старт / Стоп", "Ctrl+T"},
        {2, "Отменить", "Ctrl+Z"},
        {2, "Повторить", "Ctrl+Shift+Z"},
        {2, nullptr, ""},
        {2, "Вырезать", "Ctrl+X"},
        {2, "Скопировать", "Ctrl+C"},
        {2, "Вставить", "Ctrl+V"},
        {2, "Выбрать все", "Ctrl+A"},
        {3, "Свернуть", "Ctrl+M"},
        {3, "Закрыть", "Ctrl+W"},
    };
    const char* titles[] = {"Tavrine", "Таймер", "Правка", "Окно"};
    // Counts the rows seen per menu, so the check below also catches items the table does not
    // list.
    int next[4] = {0, 0, 0, 0};
    for (const Item& item : items) {
        const QList<QAction*> actions = submenu(menu, item.menu)->actions();
        const int index = next[item.menu]++;
        SCOPED_TRACE(testing::Message() << item.menu << ":" << index);
        ASSERT_LT(index, actions.size());
        QAction* a = actions[index];
        if (!item.title) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->text(), QString::fromUtf8(item.title));
        // PortableText gives the same text, such as "Ctrl+,", on every platform.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText),
                  QString::fromLatin1(item.shortcut));
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu.root()->actions()[i]->text(), QString::fromUtf8(titles[i]));
        EXPECT_EQ(submenu(menu, i)->actions().size(), next[i]);
    }
    EXPECT_EQ(menu.windowsMenu(), submenu(menu, 3));
}

TEST_F(MainMenuTest, RebuildingTakesTheNewLanguageEverywhereTheMenuIsShown)
{
    // The real translation tables, so the English titles differ from the Russian keys.
    AppLanguage::setTableFolder(QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations"));
    menu.rebuild();
    QMenuBar bar;
    menu.fill(&bar);
    ASSERT_EQ(bar.actions().size(), 4);
    EXPECT_EQ(bar.actions()[1]->text(), QStringLiteral("Таймер"));

    AppLanguage::shared().setCode(QStringLiteral("en"));
    menu.rebuild();
    ASSERT_EQ(bar.actions().size(), 4);
    EXPECT_EQ(bar.actions()[0]->text(), QStringLiteral("Tavrine"));
    for (int i = 1; i < 4; ++i) {
        // The bar holds the very actions of the root menu for the last three menus, so a rebuild
        // relabels them in place rather than leaving stale copies.
        EXPECT_EQ(bar.actions()[i], menu.root()->actions()[i]);
        EXPECT_NE(bar.actions()[i]->text(), QString());
    }
    EXPECT_EQ(bar.actions()[1]->text(), L("Таймер"));
    EXPECT_NE(L("Таймер"), QStringLiteral("Таймер"));
    EXPECT_EQ(submenu(menu, 1)->actions()[0]->text(), L("Старт / Стоп"));
}

TEST_F(MainMenuTest, ShortcutsWorkWhileAnyWindowOfTheProgramHasTheFocus)
{
    menu.rebuild();
    QWidget panel;
    panel.resize(100, 30);
    panel.show();
    // The menu is attached to a window that does not have the focus; the key presses go to
    // another, unattached window.
    menu.attach(&panel);
    QWidget other;
    activate(other);

    QTest::keyClick(&other, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(toggles, 1);
    QTest::keyClick(&other, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settings, 1);

    // Still after a rebuild, which replaces every item.
    menu.rebuild();
    QTest::keyClick(&other, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(toggles, 2);

    // Not while the window the menu is attached to is gone.
    panel.hide();
    QTest::keyClick(&other, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(toggles, 2);
}

TEST_F(MainMenuTest, EditCommandsGoToTheFocusedField)
{
    menu.rebuild();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QStringLiteral("текст"));
    layout->addWidget(field);
    activate(window);
    field->setFocus();
    // Nothing selected, so "Выбрать все" has a visible effect.
    field->deselect();
    menu.attach(&window);

    QMenu* edit = submenu(menu, 2);
    const auto item = [edit](const char* title) {
        for (QAction* a : edit->actions())
            if (a->text() == QString::fromUtf8(title)) return a;
        return static_cast<QAction*>(nullptr);
    };
    item("Выбрать все")->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("текст"));
    item("Вырезать")->trigger();
    EXPECT_EQ(field->text(), QString());
    // Undo of the edit menu reaches the field's own undo and brings back the cut text.
    item("Отменить")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("текст"));
}

TEST_F(MainMenuTest, CtrlZUndoesTheTypingFirstThenTheOfferTheWindowShows)
{
    menu.rebuild();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    auto* bar = new UndoBar(UndoBar::Style::window, AppLanguage::shared(), &window);
    int undone = 0;
    QObject::connect(bar, &UndoBar::undoRequested, [&undone] { ++undone; });
    menu.attach(&window);
    activate(window);
    field->setFocus();

    // No offer, nothing typed: nothing happens.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 0);

    // The offer stands: the key presses the bar's button, once.
    bar->setOffer(QStringLiteral("Запись удалена"));
    bar->show();
    // Pressed in the field with nothing typed, the key goes to the bar, and undoRequested fires
    // once.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);

    // Typing in the field is undone before the offer.
    QTest::keyClicks(field, QStringLiteral("abc"));
    // The first Ctrl+Z undoes the three typed letters in one step; only the second reaches the
    // bar.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(undone, 1);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 2);

    // A bar in the notch's look answers no key.
    bar->setOffer(std::nullopt);
    UndoBar notch(UndoBar::Style::notch, AppLanguage::shared(), &window);
    notch.setOffer(QStringLiteral("Задача удалена"));
    notch.show();
    QObject::connect(&notch, &UndoBar::undoRequested, [&undone] { ++undone; });
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 2);
}

TEST_F(MainMenuTest, TheWindowMenuListsTheOpenWindows)
{
    menu.rebuild();
    QWidget journal;
    journal.setWindowTitle(QStringLiteral("Журнал"));
    activate(journal);
    QWidget untitled;
    untitled.show();

    QMenu* windows = menu.windowsMenu();
    // Shown twice, to check that each showing rebuilds the list rather than adding the windows
    // again; the untitled window is not listed.
    emit windows->aboutToShow();
    emit windows->aboutToShow();
    QStringList titles;
    for (QAction* a : windows->actions())
        if (!a->isSeparator()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Свернуть"), QStringLiteral("Закрыть"),
                                   QStringLiteral("Журнал")}));
}

// The undo bar bound to the store, in a window the menu is attached to, as the program has it.
TEST_F(MainMenuTest, OnlyTheWindowLookOfTheUndoBarAnswersCtrlZ)
{
    KitStore s;
    menu.rebuild();
    const Project p = s.project("Клиент");
    for (UndoBar::Style style : {UndoBar::Style::window, UndoBar::Style::notch}) {
        SCOPED_TRACE(int(style));
        const Expense x = s.expense(p.id, "Такси", 3, s.clock.now());
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        // The bar is bound to the store, so deleting the expense puts up its offer and an undo
        // through it restores the expense.
        UndoBar* bar = StoreBound::undoBar(style, *s, &window);
        box->addWidget(bar);
        menu.attach(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        s->deleteExpense(x.id);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        // The expense back in the store means the key reached the bar.
        const bool undone = !s->expensesOf(p.id).isEmpty();
        EXPECT_EQ(undone, style == UndoBar::Style::window);
        // After an undo the window bar hides itself; the notch bar keeps showing its offer.
        EXPECT_EQ(bar->isHidden(), undone);
        // Clears the archive and the expenses so the next style starts from an empty store.
        s->eraseArchive();
        s->setExpenses({});
    }
}
