// A change of theme while the journal is open: every part of the window, and a sheet open over
// it, takes the new scheme at once and stays readable.
#include "JournalStore.h"

#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntriesPage.h"
#include "journal/EntryEditor.h"
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "kit/AppTheme.h"
#include "kit/Shell.h"
#include "kit/Theme.h"
#include "platform/Language.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

double luminance(QColor c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    c = c.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 (equal) to 21 (black on white).
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a part of the window shows: its background (the colour at `ground`, a point of the part
// where nothing is drawn) and the strongest contrast any pixel of `area` has to it.
struct Look {
    QColor ground;
    double strongest = 1;
};

Look lookOf(const QImage& shot, const QRect& area, const QPoint& ground)
{
    Look look;
    look.ground = shot.pixelColor(ground);
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            look.strongest = std::max(look.strongest, contrast(shot.pixelColor(x, y), look.ground));
    return look;
}

bool isDark(const QColor& c)
{
    return c.lightness() < 100;
}

// The rectangle of `w` in `top`'s coordinates.
QRect within(const QWidget* w, const QWidget* top)
{
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

struct ThemeSwitchTest : ::testing::Test {
    JournalStore js;
    Shell shell;
    std::unique_ptr<JournalWindowController> controller =
        std::make_unique<JournalWindowController>(JournalWindowController::Deps{
            *js, js.defaults, shell, AppLanguage::shared(), [](QMenuBar*) {}});

    ThemeSwitchTest() { Appearance::shared().setForced(Scheme::Light); }
    ~ThemeSwitchTest() override { Appearance::shared().setForced(std::nullopt); }

    // Every part of the window in the scheme, each readable.
    void expectReadable(Scheme scheme)
    {
        const bool dark = scheme == Scheme::Dark;
        JournalView& view = *controller->view();
        const QImage shot = view.grab().toImage();
        const auto check = [&](const char* part, const QRect& area, const QPoint& ground,
                               double least) {
            SCOPED_TRACE(part);
            const Look look = lookOf(shot, area, ground);
            EXPECT_EQ(isDark(look.ground), dark)
                << "background " << look.ground.name().toStdString();
            EXPECT_GE(look.strongest, least)
                << "nothing readable on " << look.ground.name().toStdString();
        };

        // The sidebar: a row's title and icon (not the selected one, which lies on the accent),
        // on the sidebar's own ground.
        QListWidget* sidebar = view.sidebar();
        const QRect firstRow = sidebar->visualItemRect(sidebar->item(1))
                                   .translated(within(sidebar->viewport(), &view).topLeft());
        const QRect sidebarArea = within(sidebar->viewport(), &view);
        check("sidebar", firstRow, QPoint(sidebarArea.left() + 4, sidebarArea.bottom() - 4), 4.5);
        // The header's title and the toolbar's buttons, on the page's ground.
        auto* page = qobject_cast<EntriesPage*>(view.pane());
        ASSERT_TRUE(page && page->list());
        const QRect pane = within(view.pane(), &view);
        const QPoint paneGround(pane.right() - 4, pane.bottom() - 60);
        for (QWidget* w : page->toolbarWidgets()) {
            if (!qobject_cast<QToolButton*>(w) || !w->isVisible()) continue;
            // The icons are drawn in the secondary colour: faint, but there.
            check("toolbar button", within(w, &view), paneGround, 2);
        }
        // The list: the row of the entry.
        EntriesList& list = *page->list();
        const QModelIndex row = list.model()->index(1, 0);
        const QRect rowRect = list.view()->visualRect(row).translated(
            within(list.view()->viewport(), &view).topLeft());
        check("entry row", rowRect, paneGround, 4.5);
        // The page's title above.
        const QRect header(pane.left(), within(view.sidebar(), &view).top(), pane.width(),
                           pane.top() - within(view.sidebar(), &view).top());
        check("header", header, QPoint(header.right() - 2, header.top() + 2), 4.5);

        // The sheet open over the window: its ground and its title field's text.
        auto* editor = controller->window()->findChild<EntryEditor*>();
        ASSERT_TRUE(editor);
        const QImage sheet = editor->grab().toImage();
        const QRect field = within(editor->titleField(), editor);
        {
            SCOPED_TRACE("sheet");
            EXPECT_EQ(isDark(sheet.pixelColor(2, sheet.height() / 2)), dark);
            const Look text = lookOf(sheet, field, field.topLeft() + QPoint(1, 1));
            EXPECT_GE(text.strongest, 4.5);
        }
    }
};

} // namespace

TEST_F(ThemeSwitchTest, EveryPartOfTheOpenJournalFollowsTheThemeBothWays)
{
    js.entry("Вёрстка шапки", 1, 10, 0, 60);
    controller->show(SidebarItem(SidebarItem::journal));
    controller->window()->resize(JournalWindow::contentWidth, JournalWindow::contentHeight);
    auto* page = qobject_cast<EntriesPage*>(controller->view()->pane());
    ASSERT_TRUE(page && page->list());
    const Entry entry = js->entries().first();
    EntryEditor::present(*js, entry, false, false, controller->window());
    QApplication::processEvents();
    expectReadable(Scheme::Light);

    for (const Scheme scheme : {Scheme::Dark, Scheme::Light, Scheme::Dark}) {
        SCOPED_TRACE(scheme == Scheme::Dark ? "dark" : "light");
        Appearance::shared().setForced(scheme);
        QApplication::processEvents();
        expectReadable(scheme);
    }
}

TEST_F(ThemeSwitchTest, APageBuiltAfterTheChangeIsInTheNewScheme)
{
    js.entry("Вёрстка шапки", 1, 10, 0, 60);
    controller->show(SidebarItem(SidebarItem::notes));
    controller->window()->resize(JournalWindow::contentWidth, JournalWindow::contentHeight);
    Appearance::shared().setForced(Scheme::Dark);
    controller->nav().setSelection(SidebarItem(SidebarItem::journal));
    const Entry entry = js->entries().first();
    EntryEditor::present(*js, entry, false, false, controller->window());
    QApplication::processEvents();
    expectReadable(Scheme::Dark);
}
