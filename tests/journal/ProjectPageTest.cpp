/*
 * Checks how ProjectEditorSheet turns amounts into text and back and applies a rate or a fixed
 * price. It also checks creating, renaming and editing projects through the store. Inside a
 * JournalWindowController, it checks that ProjectPage deletes with a confirmation and undo,
 * toggles archiving, and follows the rates switches. A page for an unknown id is expected to show
 * its placeholder. ProjectFixture turns the rates extra on in SetUp, and window() builds a fresh
 * controller only for tests that need one. Two tests save screenshots in both palettes to a
 * gallery folder next to the build.
 */
#include "journal/ProjectPage.h"
#include "JournalStore.h"
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "journal/Placeholder.h"
#include "journal/ProjectEditorSheet.h"
#include "kit/Confirmation.h"
#include "kit/ProjectEconomyStrip.h"
#include "kit/Shell.h"
#include "kit/TavrineSegments.h"
#include "kit/Theme.h"
#include "model/Extra.h"
#include "platform/Settings.h"
#include "support/Find.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The project page's money strip, null while it has none.
ProjectEconomyStrip* economyStrip(const QObject* page)
{
    // findChild searches all descendants and returns nullptr when there is no strip.
    return page->findChild<ProjectEconomyStrip*>();
}
// The toolbar's buttons, by the names the page gives them.
ToolbarButton* expensesButton(const QObject* page)
{
    return named<ToolbarButton>(page, "expenses");
}
ToolbarButton* archiveButton(const QObject* page)
{
    return named<ToolbarButton>(page, "archive");
}

// These two locales cover both decimal separators: a comma for Russian and a point for US English.
const QLocale kRu(QLocale::Russian, QLocale::Russia);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

// The amount the editor shows reads back as the very same number, in either separator.
TEST(ProjectAmount, ShownAmountsReadBackExactly)
{
    struct Case {
        double amount;
        const char* ru;
        const char* en;
    };
    // The text carries as many digits as the double needs. 0.1+0.2 shows 17 significant digits
    // rather than 0.3, and whole numbers such as 1e7 appear without a fraction or an exponent.
    for (const Case& c : {Case{12.5, "12,5", "12.5"}, Case{1500, "1500", "1500"}, Case{0, "0", "0"},
                          Case{12.3456, "12,3456", "12.3456"},
                          Case{0.1 + 0.2, "0,30000000000000004", "0.30000000000000004"},
                          Case{1e7, "10000000", "10000000"}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(ProjectEditorSheet::amountText(c.amount, kRu), QString::fromUtf8(c.ru));
        EXPECT_EQ(ProjectEditorSheet::amountText(c.amount, kEn), QString::fromUtf8(c.en));
    }
    // Exact double equality is required across magnitudes from 1e-7 to 2.5e15, in both locales.
    for (double x : {12.5, 1.0 / 3, 123456.789, 1e-7, 99999999.99, 2.5e15}) {
        SCOPED_TRACE(x);
        for (const QLocale& l : {kRu, kEn})
            EXPECT_EQ(Project::parseRate(ProjectEditorSheet::amountText(x, l)), x);
    }
}

// Only plain decimal numbers become amounts: infinities, NaN, overflow and hex are no amount.
TEST(ProjectAmount, PaymentFieldsTakeOnlyFiniteDecimalAmounts)
{
    struct Case {
        const char* typed;
        std::optional<double> amount;
    };
    // Either separator is accepted in any locale and surrounding blanks are ignored. Negatives,
    // digit grouping, empty text, inf, NaN, overflow and hex all give no amount.
    for (const Case& c : {Case{"12,5", 12.5}, Case{"12.5", 12.5}, Case{" 12.5 ", 12.5},
                          Case{"0", 0.0}, Case{"-3", {}}, Case{"abc", {}}, Case{"1 000", {}},
                          Case{"1.000,5", {}}, Case{"", {}}, Case{"inf", {}}, Case{"infinity", {}},
                          Case{"nan", {}}, Case{"1e999", {}}, Case{"0x10", {}}, Case{"-inf", {}}}) {
        SCOPED_TRACE(c.typed);
        Project hourly;
        hourly.fixedPrice = 7;
        ProjectEditorSheet::applyMoney(hourly, true, false, QString::fromUtf8(c.typed));
        // With the third argument false, the typed value goes to rate and a previous fixed price
        // is cleared, even when the text is rejected. Setting it true does the mirror image.
        EXPECT_EQ(hourly.rate, c.amount);
        EXPECT_FALSE(hourly.fixedPrice);
        Project fixed;
        fixed.rate = 7;
        ProjectEditorSheet::applyMoney(fixed, true, true, QString::fromUtf8(c.typed));
        EXPECT_EQ(fixed.fixedPrice, c.amount);
        EXPECT_FALSE(fixed.rate);
    }
    Project off;
    off.rate = 3;
    off.fixedPrice = 4;
    // With the second argument false, neither stored amount changes, even though "9" is a valid
    // amount.
    ProjectEditorSheet::applyMoney(off, false, true, QStringLiteral("9"));
    EXPECT_EQ(off.rate, 3.0);
    EXPECT_EQ(off.fixedPrice, 4.0);
}

struct ProjectFixture : ::testing::Test {
    JournalStore js;
    Shell shell;
    std::unique_ptr<JournalWindowController> controller;

    // Runs before each test; a test that needs the rates extra off sets it itself.
    void SetUp() override { Settings::set(js.defaults, Settings::extra[Extra::rates], true); }
    JournalWindowController& window()
    {
        // Assigning to the unique_ptr destroys any earlier controller first. The menu-bar hook is
        // a no-op.
        controller = std::make_unique<JournalWindowController>(JournalWindowController::Deps{
            *js, js.defaults, shell, AppLanguage::shared(), [](QMenuBar*) {}});
        controller->show(std::nullopt);
        QApplication::processEvents();
        return *controller;
    }
    QJsonObject settingsFile() const
    {
        QFile f(js.defaults.path());
        // An unreadable file gives an empty object, and so does invalid JSON, through
        // QJsonDocument::object().
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
};

// A new project typed with blanks around its name and a rate with a decimal comma: the sidebar
// lists the trimmed name, the page opens, and the editor shows the rate as typed.
TEST_F(ProjectFixture, CreatesAProjectAndShowsItsRateAgain)
{
    JournalWindowController& c = window();
    std::optional<Project> created;
    // With no project given, the sheet creates one. The `created` handler below selects it in the
    // sidebar.
    ProjectEditorSheet sheet(*js, js.defaults, std::nullopt, kRu);
    QObject::connect(&sheet, &ProjectEditorSheet::created, [&](const Project& p) {
        created = p;
        c.nav().setSelection(SidebarItem::forProject(p.id));
    });
    // Save stays disabled while the name is empty.
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    sheet.nameField()->setText(QStringLiteral(" Сайт "));
    sheet.amountField()->setText(QStringLiteral("12,5"));
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    sheet.saveButton()->click();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, QStringLiteral("Сайт"));
    EXPECT_EQ(created->rate, 12.5);
    EXPECT_EQ(js->project(created->id)->rate, 12.5);
    QApplication::processEvents();
    EXPECT_TRUE(c.view()->sidebarTitles().contains(QStringLiteral("Сайт")));
    auto* page = qobject_cast<ProjectPage*>(c.view()->pane());
    ASSERT_TRUE(page);
    EXPECT_EQ(c.view()->shownTitle(), QStringLiteral("Сайт"));

    // Reopened on the stored project, the sheet shows the amount in Russian form and the trimmed
    // name.
    ProjectEditorSheet again(*js, js.defaults, js->project(created->id), kRu);
    EXPECT_EQ(again.amountField()->text(), QStringLiteral("12,5"));
    EXPECT_EQ(again.nameField()->text(), QStringLiteral("Сайт"));
}

// Saving only a rename keeps the rate to the last digit, in either locale.
TEST_F(ProjectFixture, RenamingNeverChangesTheRate)
{
    for (const QLocale& locale : {kRu, kEn}) {
        Project p = js.project("Клиент");
        // Saving only a rename still parses the amount field back, so this value must round-trip
        // to the last digit.
        p.rate = 12.3456789;
        js->updateProject(p);
        ProjectEditorSheet sheet(*js, js.defaults, js->project(p.id), locale);
        sheet.nameField()->setText(QStringLiteral("Клиент 2"));
        sheet.save();
        EXPECT_EQ(js->project(p.id)->rate, 12.3456789);
        EXPECT_EQ(js->project(p.id)->name, QStringLiteral("Клиент 2"));
    }
}

TEST_F(ProjectFixture, FixedPriceAndRateReplaceEachOther)
{
    Project p = js.project("Лендинг");
    ProjectEditorSheet fixed(*js, js.defaults, p, kEn);
    fixed.setFixed(true);
    fixed.amountField()->setText(QStringLiteral("800"));
    fixed.save();
    EXPECT_EQ(js->project(p.id)->fixedPrice, 800.0);
    EXPECT_FALSE(js->project(p.id)->rate);
    ProjectEditorSheet reopened(*js, js.defaults, js->project(p.id), kEn);
    EXPECT_TRUE(reopened.isFixed());
    EXPECT_EQ(reopened.paymentControl()->selection(), QVariant(true));
    // Switching back to hourly without retyping moves 800 from the fixed price into the rate.
    reopened.setFixed(false);
    reopened.save();
    EXPECT_EQ(js->project(p.id)->rate, 800.0);
    EXPECT_FALSE(js->project(p.id)->fixedPrice);
    // With the rates extra off the card is gone and the amounts stay.
    Settings::set(js.defaults, Settings::extra[Extra::rates], false);
    ProjectEditorSheet off(*js, js.defaults, js->project(p.id), kEn);
    // With the rates extra off there is no payment card, and saving leaves the stored rate alone.
    EXPECT_FALSE(off.paymentCard());
    off.save();
    EXPECT_EQ(js->project(p.id)->rate, 800.0);
}

// Deleting leaves for the entries page first, then the store files the project with its undo.
TEST_F(ProjectFixture, DeletesWithConfirmationAndUndo)
{
    const Project p = js.project("Сайт", QStringLiteral("🚀"));
    js.entry("Вёрстка", 0, 9, 0, 60, p.id);
    JournalWindowController& c = window();
    c.nav().setSelection(SidebarItem::forProject(p.id));
    QApplication::processEvents();
    auto* page = qobject_cast<ProjectPage*>(c.view()->pane());
    ASSERT_TRUE(page && page->entries());
    EXPECT_EQ(c.view()->shownTitle(), QStringLiteral("🚀 Сайт"));
    QString asked;
    bool placeholderSeen = false;
    // Replaces the modal question with a lambda that records the title and answers yes.
    page->setConfirm([&](const QString& title, const QString&) {
        asked = title;
        return true;
    });
    // Records whether the page ever showed its placeholder when the selection changed. The page is
    // the context object, so the connection ends when the page is destroyed.
    QObject::connect(&c.nav(), &JournalNav::selectionChanged, page,
                     [&] { placeholderSeen = placeholderSeen || page->placeholder(); });
    page->deleteButton()->click();
    EXPECT_EQ(asked, QStringLiteral("Удалить проект «Сайт»?"));
    // Navigation moves to the journal before the project leaves the store, so the page never
    // reaches its not-found placeholder.
    EXPECT_FALSE(placeholderSeen);
    EXPECT_EQ(c.nav().page(), SidebarItem(SidebarItem::journal));
    EXPECT_FALSE(js->project(p.id));
    // The entry survives but loses its project.
    EXPECT_EQ(js->entries().first().projectID, std::nullopt);
    QApplication::processEvents();
    EXPECT_FALSE(c.view()->sidebarTitles().contains(QStringLiteral("🚀 Сайт")));
    js->performUndo();
    QApplication::processEvents();
    EXPECT_TRUE(js->project(p.id));
    EXPECT_TRUE(c.view()->sidebarTitles().contains(QStringLiteral("🚀 Сайт")));
}

TEST_F(ProjectFixture, TheDeleteQuestionIsWholeAndReturnKeepsTheProject)
{
    const Project p = js.project("Quarterly planning for ACME Corporation");
    JournalWindowController& c = window();
    c.nav().setSelection(SidebarItem::forProject(p.id));
    QApplication::processEvents();
    auto* page = qobject_cast<ProjectPage*>(c.view()->pane());
    ASSERT_TRUE(page);
    const QString question =
        QStringLiteral("Удалить проект «Quarterly planning for ACME Corporation»?");
    bool asked = false;
    // Return, pressed on the question as it comes up, answers "Отмена".
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<DestructiveConfirmation*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        asked = true;
        EXPECT_EQ(box->text(), question);
        EXPECT_EQ(box->windowTitle(), question);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // Return and Escape both land on cancel, so the key press below keeps the project.
        EXPECT_EQ(box->defaultButton(), box->cancelButton());
        EXPECT_EQ(box->escapeButton(), box->cancelButton());
        EXPECT_EQ(box->confirmButton()->text(), QStringLiteral("Удалить"));
        // The box is at least as wide as the question needs, measured by titleWidth.
        EXPECT_GE(box->width(), DestructiveConfirmation::titleWidth(question));
        QTest::keyClick(box, Qt::Key_Return);
    });
    page->deleteButton()->click();
    // Confirms that the timer ran while the box was up. Cancelling leaves both the project and the
    // navigation in place.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(js->project(p.id));
    EXPECT_EQ(c.nav().page(), SidebarItem::forProject(p.id));
}

TEST_F(ProjectFixture, ToolbarAndStripFollowTheSwitches)
{
    const Project p = js.project("Сайт");
    Settings::set(js.defaults, Settings::extra[Extra::rates], false);
    JournalNav nav;
    // A standalone page with its own JournalNav, used to check that it follows settings changes
    // without being rebuilt.
    ProjectPage page(*js, js.defaults, nav, p.id, {});
    EXPECT_FALSE(economyStrip(&page));
    EXPECT_FALSE(page.toolbarWidgets().contains(expensesButton(&page)));
    Settings::set(js.defaults, Settings::extra[Extra::rates], true);
    EXPECT_TRUE(economyStrip(&page));
    EXPECT_FALSE(page.toolbarWidgets().contains(expensesButton(&page)));
    // The expenses button appears only with both the rates extra and ratesExpenses on.
    Settings::set(js.defaults, Settings::ratesExpenses, true);
    EXPECT_TRUE(page.toolbarWidgets().contains(expensesButton(&page)));
    EXPECT_EQ(archiveButton(&page)->text(), QStringLiteral("В архив"));
    archiveButton(&page)->click();
    EXPECT_TRUE(js->project(p.id)->isArchived());
    EXPECT_EQ(archiveButton(&page)->text(), QStringLiteral("Вернуть из архива"));
    archiveButton(&page)->click();
    EXPECT_FALSE(js->project(p.id)->isArchived());

    // A random id is not in the store, so the page shows a placeholder and has no toolbar.
    ProjectPage missing(*js, js.defaults, nav, QUuid::createUuid(), {});
    ASSERT_TRUE(missing.placeholder());
    EXPECT_EQ(missing.placeholder()->labelText(), QStringLiteral("Проект не найден"));
    EXPECT_TRUE(missing.toolbarWidgets().isEmpty());
}

TEST_F(ProjectFixture, WritesPicturesOfThePageAndTheEditor)
{
    Project p = js.project("Сайт", QStringLiteral("🚀"));
    p.rate = 40;
    js->updateProject(p);
    js.entry("Вёрстка", 0, 9, 0, 90, p.id);
    js.entry("Созвон", 1, 11, 0, 30, p.id);
    Settings::set(js.defaults, Settings::ratesExpenses, true);
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    for (Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        QApplication::setPalette(scheme == Scheme::Dark ? Theme::darkPalette()
                                                        : Theme::lightPalette());
        const QString name =
            scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Each scheme gets a fresh controller, closed and reset at the end of the loop.
        JournalWindowController& c = window();
        c.nav().setSelection(SidebarItem::forProject(p.id));
        c.window()->resize(980, 560);
        QApplication::processEvents();
        // Flushes widgets scheduled with deleteLater before the window is grabbed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(c.window()->grab().save(dir + QStringLiteral("/project-") + name +
                                            QStringLiteral(".png")));
        ProjectEditorSheet sheet(*js, js.defaults, js->project(p.id), kRu);
        sheet.show();
        QApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(dir + QStringLiteral("/project-editor-") + name +
                                      QStringLiteral(".png")));
        c.window()->close();
        controller.reset();
    }
    // Puts the light palette back for the tests that run after this one.
    QApplication::setPalette(Theme::lightPalette());
}

} // namespace
