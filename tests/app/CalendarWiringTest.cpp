// The calendar mirror through the program: the settings page's switch and the notch's more menu
// turn it on and off, "Открыть Календарь" opens the calendars folder, and a folder that cannot
// be made brings the access alert.
#include "WiringFixture.h"
#include "app/AppDelegate.h"
#include "integrations/core/CalendarSync.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "journal/SettingsPage.h"
#include "kit/SwitchControl.h"
#include "notch/NotchController.h"
#include "notch/NotchMenus.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include "journal/JournalStore.h"
#include "support/StandInOpener.h"

#include "Printing.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the file URLs the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

class CalendarWiringTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        js.entry("Созвон", 1, 10, 0, 30);
        js.entry("Ревью", 2, 11, 0, 45);
        // What the program itself tells (WiringTest's tear-down puts the silent presenter back).
        AppDelegate::setAlertPresenter([this](const QString& message, const QString& informative) {
            told << message << informative;
        });
        delegate = std::make_unique<AppDelegate>(*js);
        if (catchAlerts)
            delegate->calendarSync().setAlertPresenter([this](const CalendarSync::Alert& a) {
                alerts << a.message;
                return openFromAlert;
            });
        delegate->startUp();
    }
    void TearDown() override
    {
        delegate.reset();
        WiringTest::TearDown();
    }

    QString dataFolder() const { return js.dataFolder(); }
    QString calendars() const { return dataFolder() + QStringLiteral("/calendars"); }
    // A file where the calendars folder should be: the folder cannot be made.
    bool blockCalendars() const
    {
        QDir().mkpath(dataFolder());
        QFile blocker(calendars());
        return blocker.open(QIODevice::WriteOnly);
    }
    bool mirrorSetting() const { return Settings::get(js.defaults, Settings::calendarSync); }
    // The events in the calendar file: its VEVENT lines.
    int eventsOnDisk() const
    {
        const QString id = Settings::get(js.defaults, Settings::calendarSyncID);
        QFile f(calendars() + u'/' + id + QStringLiteral(".ics"));
        if (id.isEmpty() || !f.open(QIODevice::ReadOnly)) return -1;
        return int(f.readAll().count("BEGIN:VEVENT\r\n"));
    }
    // Waits for the pass that the last switch started.
    void awaitPass(QSignalSpy& ended, qsizetype count)
    {
        while (ended.count() < count)
            ASSERT_TRUE(ended.wait(60000));
    }
    // Turns the mirror on from the notch's more menu and waits for its first pass, after which
    // the menu holds "Открыть Календарь".
    void turnOnFromTheMenu()
    {
        QSignalSpy ended(&delegate->calendarSync(), &CalendarSync::passEnded);
        item(delegate->notch()->moreMenu(), "Показывать в Календаре")->run();
        awaitPass(ended, 1);
    }
    SwitchControl* calendarSwitch()
    {
        delegate->shell().settings();
        JournalView* view = delegate->journal().view();
        auto* page = view ? qobject_cast<SettingsPage*>(view->pane()) : nullptr;
        if (!page) return nullptr;
        // The integrations are on the advanced tab.
        page->setTab(SettingsTab{SettingsTab::advanced});
        return page->calendarSwitch();
    }
    const NotchMenuItem* item(const NotchMenu& menu, const char* title)
    {
        for (const NotchMenuItem& i : menu)
            if (!i.separator && i.title == QString::fromUtf8(title)) return &i;
        return nullptr;
    }

    JournalStore js;
    std::unique_ptr<AppDelegate> delegate;
    QStringList alerts;
    // The program's own alerts: message, then informative text.
    QStringList told;
    bool openFromAlert = false;
    // Off: the program's own alert shows.
    bool catchAlerts = true;
};

class CalendarAlertTest : public CalendarWiringTest {
protected:
    void SetUp() override
    {
        catchAlerts = false;
        CalendarWiringTest::SetUp();
    }
    static QMessageBox* shownAlert()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
        return nullptr;
    }
};

TEST_F(CalendarWiringTest, TheSettingsSwitchTurnsTheMirrorOnAndOff)
{
    QSignalSpy ended(&delegate->calendarSync(), &CalendarSync::passEnded);
    SwitchControl* toggle = calendarSwitch();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isChecked());

    toggle->click();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(mirrorSetting());
    awaitPass(ended, 1);
    EXPECT_EQ(eventsOnDisk(), 2);

    // A timer stopped later is written after the store's change settles.
    js->start(QStringLiteral("Почта"), std::nullopt);
    js.clock.advance(600);
    js->stop();
    js.scheduler.advance(1.5);
    awaitPass(ended, 2);
    EXPECT_EQ(eventsOnDisk(), 3);

    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(mirrorSetting());
    // Off leaves the calendar as it is.
    EXPECT_EQ(eventsOnDisk(), 3);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(CalendarWiringTest, TheMoreMenuTurnsTheMirrorOnOpensTheFolderAndTurnsItOff)
{
    OpenedUrls opened;
    QSignalSpy ended(&delegate->calendarSync(), &CalendarSync::passEnded);
    NotchMenu menu = delegate->notch()->moreMenu();
    const NotchMenuItem* show = item(menu, "Показывать в Календаре");
    ASSERT_TRUE(show);
    EXPECT_FALSE(show->checked);
    EXPECT_FALSE(item(menu, "Открыть Календарь"));
    show->run();
    EXPECT_TRUE(mirrorSetting());
    awaitPass(ended, 1);
    EXPECT_EQ(eventsOnDisk(), 2);

    menu = delegate->notch()->moreMenu();
    ASSERT_TRUE(item(menu, "Показывать в Календаре"));
    EXPECT_TRUE(item(menu, "Показывать в Календаре")->checked);
    const NotchMenuItem* open = item(menu, "Открыть Календарь");
    ASSERT_TRUE(open);
    open->run();
    EXPECT_EQ(opened.paths, QStringList{calendars()});

    item(menu, "Показывать в Календаре")->run();
    EXPECT_FALSE(mirrorSetting());
    menu = delegate->notch()->moreMenu();
    EXPECT_FALSE(item(menu, "Показывать в Календаре")->checked);
    EXPECT_FALSE(item(menu, "Открыть Календарь"));
}

// With no file manager to show it, "Открыть Календарь" says so and where the folder is.
TEST_F(CalendarWiringTest, OpeningTheCalendarWithoutAFileManagerSaysWhereTheFolderIs)
{
    delegate->opener().catchOpens([](const QString&) { return false; });
    turnOnFromTheMenu();
    const NotchMenu menu = delegate->notch()->moreMenu();
    const NotchMenuItem* open = item(menu, "Открыть Календарь");
    ASSERT_TRUE(open);
    open->run();
    EXPECT_EQ(delegate->opener().opened(), QStringList{calendars()});
    EXPECT_EQ(told, (QStringList{QStringLiteral("Не удалось открыть папку"),
                                 QDir::toNativeSeparators(calendars())}));
}

// With xdg-open there but no file manager for it to start (it ends with 3), "Открыть Календарь"
// says so and where the folder is once the helper has ended: after the click, and once.
TEST_F(CalendarWiringTest, AFileManagerTheDesktopCannotStartIsSaidAfterTheClick)
{
    StandInOpener standIn(3);
    ASSERT_TRUE(standIn.ready());
    turnOnFromTheMenu();
    const NotchMenu menu = delegate->notch()->moreMenu();
    const NotchMenuItem* open = item(menu, "Открыть Календарь");
    ASSERT_TRUE(open);
    open->run();
    EXPECT_TRUE(told.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !told.isEmpty(); }, 20000));
    EXPECT_EQ(told, (QStringList{QStringLiteral("Не удалось открыть папку"),
                                 QDir::toNativeSeparators(calendars())}));
    EXPECT_EQ(standIn.calls(), QStringList{calendars()});
    ASSERT_TRUE(QTest::qWaitFor([this] { return delegate->opener().running() == 0; }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(told.size(), 2);
}

TEST_F(CalendarWiringTest, AFolderThatCannotBeMadeBringsTheAlert)
{
    OpenedUrls opened;
    ASSERT_TRUE(blockCalendars());

    SwitchControl* toggle = calendarSwitch();
    ASSERT_TRUE(toggle);
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(mirrorSetting());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Нет доступа к Календарю")});
    EXPECT_TRUE(opened.paths.isEmpty());

    // Its first button opens the place where the folder should be.
    openFromAlert = true;
    item(delegate->notch()->moreMenu(), "Показывать в Календаре")->run();
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(opened.paths, QStringList{dataFolder()});
    EXPECT_FALSE(mirrorSetting());
}

// The access alert waits for the click that switched the mirror on to end: no loop of its own
// runs inside it, and the program goes on while it shows.
TEST_F(CalendarAlertTest, TheAccessAlertShowsAfterTheClickWithoutALoopOfItsOwn)
{
    OpenedUrls opened;
    ASSERT_TRUE(blockCalendars());

    SwitchControl* toggle = calendarSwitch();
    ASSERT_TRUE(toggle);
    // A loop run inside the click would find this; it closes what it finds, so that the click
    // returns.
    bool clicking = true;
    bool modalInsideTheClick = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalInsideTheClick = clicking;
            modal->close();
        }
    });
    toggle->click();
    clicking = false;
    EXPECT_FALSE(modalInsideTheClick);
    EXPECT_FALSE(shownAlert());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(mirrorSetting());

    QApplication::processEvents();
    QMessageBox* box = shownAlert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Нет доступа к Календарю"));
    EXPECT_FALSE(box->isModal());
    EXPECT_FALSE(QApplication::activeModalWidget());
    // Its first button opens the place where the folder should be.
    ASSERT_TRUE(box->defaultButton());
    box->defaultButton()->click();
    EXPECT_EQ(opened.paths, QStringList{dataFolder()});
    QApplication::processEvents();
    EXPECT_FALSE(shownAlert());
}

} // namespace

#include "CalendarWiringTest.moc"
