// The export as the application wires it: the sheet opened from the entries page, a project's
// page, the day calendar and the report page, each seeded as its opener says; the automatic
// report's block on the settings page; and the automatic report at launch and every hour.
#include "WiringFixture.h"
#include "app/AppDelegate.h"
#include "export/AutoReportOptions.h"
#include "export/ExportSheet.h"
#include "export/core/ExportStorage.h"
#include "journal/DayCalendarPage.h"
#include "journal/EntriesList.h"
#include "journal/EntriesPage.h"
#include "journal/ExtrasSection.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "journal/Placeholder.h"
#include "journal/ProjectPage.h"
#include "journal/SettingsPage.h"
#include "model/Extra.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "reports/ReportView.h"

#include "journal/JournalStore.h"

#include "Printing.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ExportWiringTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        site = js.project("Сайт");
        js.entry("Вёрстка", 1, 10, 0, 90, site.id);
        js.entry("Звонок", 1, 14, 0, 30);
        // Stored last options that every opener starts from.
        ExportOptions stored(js.clock.now());
        stored.grouping = ExportGrouping::task;
        ExportStorage::setLastOptions(js.defaults, stored);
    }
    void TearDown() override
    {
        delegate.reset();
        WiringTest::TearDown();
    }
    void launch()
    {
        delegate = std::make_unique<AppDelegate>(*js);
        delegate->startUp();
    }

    Shell& shell() { return delegate->shell(); }
    JournalWindowController& journal() { return delegate->journal(); }
    JournalPane* pane() { return journal().view() ? journal().view()->pane() : nullptr; }
    // The export sheet shown over the journal window, if there is one.
    ExportSheet* sheet()
    {
        QApplication::processEvents();
        if (!journal().window()) return nullptr;
        for (ExportSheet* s : journal().window()->findChildren<ExportSheet*>())
            if (s->isVisible()) return s;
        return nullptr;
    }
    void closeSheet()
    {
        if (ExportSheet* s = sheet()) s->reject();
        QApplication::processEvents();
    }

    JournalStore js;
    Project site;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(ExportWiringTest, TheEntriesPageAndTheDayCalendarOpenTheSheetOnTheLastOptions)
{
    launch();
    shell().journal(SidebarItem(SidebarItem::journal));
    auto* page = qobject_cast<EntriesPage*>(pane());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->list());
    page->list()->exportAction()->trigger();
    ExportSheet* opened = sheet();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
    EXPECT_EQ(opened->options(), *ExportStorage::lastOptions(js.defaults));
    EXPECT_EQ(opened->report().rows().size(), 2);
    closeSheet();
    EXPECT_FALSE(sheet());

    page->setMode(JournalMode{JournalMode::calendar});
    page = qobject_cast<EntriesPage*>(pane());
    ASSERT_TRUE(page);
    auto* calendar = qobject_cast<DayCalendarPage*>(page->content());
    ASSERT_TRUE(calendar);
    calendar->exportAction()->trigger();
    opened = sheet();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->options().projectIDs.isEmpty());
    EXPECT_TRUE(opened->options().includeNoProject);
    EXPECT_EQ(opened->options().preset, ExportPreset::month);
}

TEST_F(ExportWiringTest, AProjectsPageOpensTheSheetOnThatProjectAlone)
{
    launch();
    shell().journal(SidebarItem::forProject(site.id));
    auto* page = qobject_cast<ProjectPage*>(pane());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->entries());
    page->entries()->exportAction()->trigger();
    ExportSheet* opened = sheet();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->options().projectIDs, QSet<QUuid>{site.id});
    EXPECT_FALSE(opened->options().includeNoProject);
    EXPECT_EQ(opened->options().grouping, ExportGrouping::task);
    ASSERT_EQ(opened->report().rows().size(), 1);
    EXPECT_EQ(opened->report().rows()[0].task, QStringLiteral("Вёрстка"));
    // Seeding alone stores nothing.
    EXPECT_TRUE(ExportStorage::lastOptions(js.defaults)->projectIDs.isEmpty());
}

TEST_F(ExportWiringTest, TheReportPageOpensTheSheetOnTheDaysItShows)
{
    Settings::set(js.defaults, Settings::extra[Extra::clientReport], true);
    launch();
    shell().journal(SidebarItem(SidebarItem::report));
    auto* report = qobject_cast<ReportView*>(pane());
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->toolbarWidgets().contains(static_cast<QWidget*>(report->exportButton())));
    report->choosePeriod(Period(Period::week));
    const Interval shown = report->interval();
    report->openExportSheet();
    ExportSheet* opened = sheet();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->options().preset, ExportPreset::custom);
    EXPECT_EQ(opened->options().customStart, shown.start);
    EXPECT_EQ(opened->options().customEnd, shown.end - 1);
    EXPECT_EQ(opened->options().interval(js.clock.now()), shown);
    EXPECT_EQ(opened->options().grouping, ExportGrouping::task);
    EXPECT_TRUE(opened->isPDF());
}

TEST_F(ExportWiringTest, TheSettingsPageShowsTheAutomaticReportsOptionsWhileItIsOn)
{
    launch();
    shell().settings();
    auto* settings = qobject_cast<SettingsPage*>(pane());
    ASSERT_TRUE(settings);
    settings->setTab(SettingsTab{SettingsTab::advanced});
    settings = qobject_cast<SettingsPage*>(pane());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->findChildren<AutoReportOptions*>().isEmpty());
    Settings::set(js.defaults, Settings::extra[Extra::autoReport], true);
    QApplication::processEvents();
    const QList<AutoReportOptions*> shown = settings->findChildren<AutoReportOptions*>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->isVisibleTo(settings));
}

// The launch writes the due report before anything else; the hourly timer, after its save,
// writes the next one that falls due.
TEST_F(ExportWiringTest, TheAutomaticReportRunsAtLaunchAndEveryHour)
{
    QTemporaryDir out;
    Settings::set(js.defaults, Settings::extra[Extra::autoReport], true);
    Settings::set(js.defaults, Settings::autoReportPeriod, QStringLiteral("week"));
    Settings::set(js.defaults, Settings::autoReportFolder, out.path());
    // Thursday 12 March 2026: the entries of Wednesday are in this week, none in the last.
    js.entry("Прошлая неделя", 5, 9, 0, 60, site.id);
    launch();
    EXPECT_EQ(Settings::get(js.defaults, Settings::autoReportLast),
              QStringLiteral("week-2026-03-02"));
    const QStringList first = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].endsWith(QStringLiteral(".csv")));

    // On to Monday 16 March: this week is done, and the hour writes it. The machine sleeps
    // through Thursday's afternoon to Sunday 23:00 (stepping every second of it through the
    // panel's tick would take minutes); the hours after run as they come.
    js.scheduler.sleep(3 * 86400 + 8 * 3600);
    EXPECT_EQ(Settings::get(js.defaults, Settings::autoReportLast),
              QStringLiteral("week-2026-03-02"));
    js.scheduler.advance(7200);
    EXPECT_EQ(Settings::get(js.defaults, Settings::autoReportLast),
              QStringLiteral("week-2026-03-09"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(Settings::get(js.defaults, Settings::autoReportLastFile),
              QStringLiteral("Отчёт о работе 9 марта – 15 марта.csv"));
}

} // namespace
