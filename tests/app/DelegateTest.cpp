#include "WiringFixture.h"
#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "kit/AppTheme.h"
#include "kit/Theme.h"
#include "notch/NotchController.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "platform/Settings.h"
#include "store/DataFileRead.h"
#include "store/DocumentText.h"
#include "store/Store.h"
#include "support/LongHistory.h"

#include "Printing.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <memory>

namespace {

// A delegate on a store of a temporary folder; what the launch does is recorded.
class DelegateTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        AppDelegate::setAlertPresenter([this](const QString& m, const QString& i) {
            steps << QStringLiteral("alert");
            alerts << m << i;
        });
    }
    void TearDown() override
    {
        m_delegate.reset();
        WiringTest::TearDown();
        Defaults::standard().remove(QStringLiteral("style.theme"));
        Defaults::standard().remove(QStringLiteral("onboardingDone"));
        Defaults::standard().remove(QStringLiteral("dataFile.dismissedDamagedCopies"));
        Appearance::shared().setForced(std::nullopt);
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("data")); }
    void writeData(const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        QFile f(folder() + QStringLiteral("/data.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Store& openStore()
    {
        m_store = std::make_unique<Store>(Store::Deps{folder(), Defaults::standard(), m_clock,
                                                      m_scheduler, AppLanguage::shared()});
        return *m_store;
    }
    // The store as the program's start makes it: a long history is read as far as its running
    // timer, the rest once the panel is up or something needs it.
    Store& openStoreLikeTheProgram()
    {
        m_store = std::make_unique<Store>(Store::Deps{
            .dataFolder = folder(),
            .defaults = Defaults::standard(),
            .clock = m_clock,
            .scheduler = m_scheduler,
            .language = AppLanguage::shared(),
            .readAhead =
                [this] {
                    return DataFileRead::read(Store::dataFileIn(folder()), m_clock.now(), true);
                },
        });
        return *m_store;
    }
    // A delegate on the store whose launch work records itself.
    AppDelegate& makeDelegate(Store& store)
    {
        m_delegate = std::make_unique<AppDelegate>(store);
        AppDelegate::Launch& launch = m_delegate->launch();
        launch.autoReport = [this](Store&, Moment) {
            steps << (m_delegate->notch() ? QStringLiteral("report after the notch")
                                          : QStringLiteral("report"));
        };
        launch.startIntegrations = [this](Store&) {
            steps << (m_delegate->notch() ? QStringLiteral("integrations")
                                          : QStringLiteral("integrations early"));
        };
        launch.diagnostics = [this] { steps << QStringLiteral("diagnostics"); };
        m_delegate->shell().showOnboarding = [this] { steps << QStringLiteral("onboarding"); };
        return *m_delegate;
    }

    QStringList steps;
    QStringList alerts;
    QTemporaryDir m_dir;
    FakeClock m_clock;
    FakeScheduler m_scheduler{m_clock};
    std::unique_ptr<Store> m_store;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace

TEST_F(DelegateTest, LaunchRunsItsStepsInOrder)
{
    Defaults::standard().set(QStringLiteral("style.theme"), QStringLiteral("dark"));
    AppDelegate& delegate = makeDelegate(openStore());
    EXPECT_EQ(delegate.notch(), nullptr);
    delegate.startUp();

    ASSERT_NE(delegate.notch(), nullptr);
    ASSERT_NE(delegate.mainMenu(), nullptr);
    EXPECT_EQ(Theme::appScheme(), Scheme::Dark);
    // A first start (no data file) without a finished onboarding offers it; no alert.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("report"), QStringLiteral("integrations"),
                                  QStringLiteral("onboarding"), QStringLiteral("diagnostics")}));
}

// The icon theme is not read on the way to the panel; the first window still shows the icon.
TEST_F(DelegateTest, TheProgramsIconIsFoundForItsFirstWindowNotDuringTheLaunch)
{
    QApplication::setWindowIcon(QIcon());
    AppDelegate& delegate = makeDelegate(openStore());
    delegate.startUp();
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), 0u);

    delegate.shell().showJournal(std::nullopt);
    EXPECT_NE(QApplication::windowIcon().cacheKey(), 0u);
}

// With a stored sign-in the launch connects the Google Calendar client (its first pass asks a
// port on 127.0.0.1 where nothing listens).
TEST_F(DelegateTest, TheLaunchStartsTheGoogleCalendarClient)
{
    QTemporaryDir dir;
    Defaults settings(dir.filePath(QStringLiteral("settings.json")));
    GoogleTokenStore tokens(settings, nullptr);
    tokens.save(QStringLiteral("1//stored"));
    const QString nowhere = QStringLiteral("http://127.0.0.1:1");
    const GoogleEndpoints endpoints{QUrl(nowhere + QStringLiteral("/auth")),
                                    QUrl(nowhere + QStringLiteral("/token")),
                                    QUrl(nowhere + QStringLiteral("/revoke")),
                                    nowhere + QStringLiteral("/calendar/v3"), QString()};
    GoogleCalendar google(
        GoogleCalendar::Deps{settings,
                             m_clock,
                             m_scheduler,
                             AppLanguage::shared(),
                             tokens,
                             GoogleOAuthConfig{QStringLiteral("id"), QStringLiteral("secret")},
                             false,
                             endpoints,
                             {}});
    m_delegate = std::make_unique<AppDelegate>(openStore(), &google);
    EXPECT_EQ(m_delegate->google(), &google);
    EXPECT_EQ(google.status(), GoogleCalendar::Status::disconnected);
    m_delegate->startUp();
    EXPECT_EQ(google.status(), GoogleCalendar::Status::connected);
    m_delegate.reset();
}

TEST_F(DelegateTest, OnboardingOnlyAtAFirstStartThatWasNotFinished)
{
    QTemporaryDir dir;
    Defaults defaults(dir.filePath(QStringLiteral("settings.json")));
    struct Case {
        bool firstLaunch;
        const char* done; // none: missing
        bool offered;
    };
    const Case cases[] = {
        {true, nullptr, true},   {true, "false", true},   {true, "true", false},
        {false, nullptr, false}, {false, "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstLaunch << " " << (c.done ? c.done : "-"));
        if (c.done)
            defaults.set(QStringLiteral("onboardingDone"),
                         QString::fromLatin1(c.done) == QStringLiteral("true"));
        else
            defaults.remove(QStringLiteral("onboardingDone"));
        EXPECT_EQ(AppDelegate::shouldOfferOnboarding(c.firstLaunch, defaults), c.offered);
    }
}

TEST_F(DelegateTest, TheMainMenuFollowsTheLanguageOnTheNextTurn)
{
    AppDelegate& delegate = makeDelegate(openStore());
    delegate.startUp();
    QMenu* first = delegate.mainMenu()->root();
    QCoreApplication::processEvents();
    // The language the program started with causes no second build.
    EXPECT_EQ(delegate.mainMenu()->root(), first);
    EXPECT_EQ(first->actions()[1]->text(), QStringLiteral("Таймер"));

    AppLanguage::shared().setCode(QStringLiteral("en"));
    EXPECT_EQ(delegate.mainMenu()->root(), first);
    QCoreApplication::processEvents();
    QMenu* second = delegate.mainMenu()->root();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->actions()[1]->text(), L("Таймер"));
    EXPECT_NE(second->actions()[1]->text(), QStringLiteral("Таймер"));
}

TEST_F(DelegateTest, TheTimerItemStartsAndStopsTheTimer)
{
    Store& store = openStore();
    AppDelegate& delegate = makeDelegate(store);
    delegate.startUp();
    QAction* startStop = delegate.mainMenu()->root()->actions()[1]->menu()->actions()[0];
    startStop->trigger();
    EXPECT_TRUE(store.running().has_value());
    m_clock.advance(5);
    startStop->trigger();
    EXPECT_FALSE(store.running().has_value());
    ASSERT_EQ(store.entries().size(), 1);
}

TEST_F(DelegateTest, ADamagedDataFileIsReportedOnceAndLast)
{
    writeData("{ this is not json");
    AppLanguage::shared().setCode(QStringLiteral("en"));
    Store& store = openStore();
    ASSERT_TRUE(store.damagedDataCopy().has_value());
    AppDelegate& delegate = makeDelegate(store);
    delegate.startUp();
    ASSERT_EQ(steps.count(QStringLiteral("alert")), 1);
    EXPECT_EQ(steps.last(), QStringLiteral("alert"));
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], L("Не удалось прочитать данные Tavrine"));
    EXPECT_NE(alerts[0], QStringLiteral("Не удалось прочитать данные Tavrine"));
    EXPECT_TRUE(alerts[1].endsWith(*store.damagedDataCopy())) << alerts[1].toStdString();
    EXPECT_FALSE(alerts[1].contains(QStringLiteral("%@")));
}

// A history found damaged once the panel is up is told as a damaged file at the start, in an
// alert that waits for nothing; found by the final save, it is told to nobody: the program is
// ending, and an alert there would keep it from ending.
TEST_F(DelegateTest, AHistoryFoundDamagedLaterIsToldUnlessTheProgramIsEnding)
{
    const QByteArray text =
        damagedAt(DocumentText::write(longHistory(5000, true)), 4000, QByteArray("title"));
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "found by the final save" : "found once the panel is up");
        m_delegate.reset();
        m_store.reset();
        QDir(folder()).removeRecursively();
        writeData(text);
        alerts.clear();
        openStoreLikeTheProgram();
        ASSERT_TRUE(m_store->readingEntries());
        AppDelegate& delegate = makeDelegate(*m_store);
        delegate.startUp();
        EXPECT_TRUE(alerts.isEmpty());
        if (ending) {
            delegate.saveBeforeQuit();
            ASSERT_TRUE(m_store->damagedDataCopy());
            for (int turn = 0; turn < 10; ++turn)
                QCoreApplication::processEvents();
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 30000));
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts[0], L("Не удалось прочитать данные Tavrine"));
        ASSERT_TRUE(m_store->damagedDataCopy());
        EXPECT_TRUE(alerts[1].endsWith(*m_store->damagedDataCopy()));
    }
}

TEST_F(DelegateTest, AReadableDataFileRaisesNoAlert)
{
    {
        Store& first = openStore();
        first.addProject(QStringLiteral("Клиент"), ProjectColor());
        ASSERT_TRUE(first.saveNow());
    }
    Store& store = openStore();
    EXPECT_FALSE(store.isFirstLaunch());
    AppDelegate& delegate = makeDelegate(store);
    delegate.startUp();
    EXPECT_FALSE(steps.contains(QStringLiteral("alert")));
    EXPECT_FALSE(steps.contains(QStringLiteral("onboarding")));
}

TEST_F(DelegateTest, TheProgramEndingSavesTheStore)
{
    Store& store = openStore();
    AppDelegate& delegate = makeDelegate(store);
    store.addProject(QStringLiteral("Несохранённый"), ProjectColor());
    ASSERT_FALSE(QFile::exists(store.fileURL()));
    delegate.saveBeforeQuit();
    QFile f(store.fileURL());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Несохранённый")));
}

TEST_F(DelegateTest, ADataFileThatCannotBeReadIsReportedAsKept)
{
    // A folder where the data file should be: there, but not readable.
    QDir().mkpath(folder() + QStringLiteral("/data.json"));
    Store& store = openStore();
    ASSERT_TRUE(store.heldDataFile().has_value());
    ASSERT_FALSE(store.damagedDataCopy().has_value());
    AppDelegate& delegate = makeDelegate(store);
    delegate.startUp();
    ASSERT_EQ(steps.count(QStringLiteral("alert")), 1);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], QStringLiteral("Не удалось прочитать данные Tavrine"));
    // It names the file that was kept, and does not claim a copy was made.
    EXPECT_TRUE(alerts[1].contains(store.fileURL())) << alerts[1].toStdString();
    EXPECT_TRUE(alerts[1].startsWith(QStringLiteral("Файл данных оставлен как есть")));
    EXPECT_FALSE(alerts[1].contains(QStringLiteral("Копия")));
}

// What the store announces about its data file while the program runs reaches the user in an
// alert in the interface language, on the next turn of the event loop (never inside the save):
// a failed save once per cause, with the file and the reason; another program's data file,
// with both files; a refused date.
TEST_F(DelegateTest, StoreNoticesAreShownInTheInterfaceLanguage)
{
    AppLanguage::shared().setCode(QStringLiteral("en"));
    Store& store = openStore();
    AppDelegate& delegate = makeDelegate(store);
    delegate.startUp();
    steps.clear();
    alerts.clear();

    // A file where the data folder should be: every save fails for the same reason.
    QDir(folder()).removeRecursively();
    {
        QFile inTheWay(folder());
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < 3; ++i) {
        const qsizetype shown = alerts.size();
        store.setDraftTitle(QString::number(i));
        m_scheduler.advance(Store::saveDelay);
        EXPECT_EQ(alerts.size(), shown); // not inside the save
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], QStringLiteral("Couldn’t save the Tavrine data"));
    EXPECT_TRUE(alerts[1].contains(store.fileURL())) << alerts[1].toStdString();
    EXPECT_TRUE(alerts[1].contains(QStringLiteral("the data folder is not available")))
        << alerts[1].toStdString();
    EXPECT_FALSE(alerts[1].contains(QStringLiteral("%@")));

    // The folder is back; then another program replaces the data file.
    ASSERT_TRUE(QFile::remove(folder()));
    store.setDraftTitle(QStringLiteral("x"));
    m_scheduler.advance(Store::saveDelay);
    ASSERT_TRUE(QFile::remove(store.fileURL()));
    {
        QFile theirs(store.fileURL());
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write(R"({"version": 1, "projects": [], "entries": []})");
    }
    store.setDraftTitle(QStringLiteral("y"));
    m_scheduler.advance(Store::saveDelay);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 4);
    EXPECT_EQ(alerts[2], QStringLiteral("Another app changed the data file"));
    ASSERT_TRUE(store.conflictCopy());
    EXPECT_TRUE(alerts[3].contains(store.fileURL()) && alerts[3].contains(*store.conflictCopy()))
        << alerts[3].toStdString();

    // A date no file can hold.
    Entry far;
    far.start = Moment(6.25e12);
    store.upsert(far);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 6);
    EXPECT_EQ(alerts[4], QStringLiteral("The change was not saved"));
    EXPECT_TRUE(alerts[5].contains(QStringLiteral("9999"))) << alerts[5].toStdString();
    EXPECT_EQ(steps.count(QStringLiteral("alert")), 3);
}

TEST_F(DelegateTest, TheReasonOfAFailedSaveIsToldInTheInterfaceLanguage)
{
    AppLanguage::shared().setCode(QStringLiteral("en"));
    struct Case {
        int error;
        const char* reason;
    };
    for (const Case& c :
         {Case{ENOSPC, "the disk is full"}, Case{EDQUOT, "the disk is full"},
          Case{EFBIG, "the file is too large for this disk"},
          Case{EACCES, "no permission to write"}, Case{EROFS, "the disk is read-only"},
          Case{ENOENT, "the data folder is not available"},
          Case{0, "the data holds a value that cannot be written"}, Case{EIO, "system text"}}) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(AppDelegate::saveFailureReason(c.error, QStringLiteral("system text")),
                  QString::fromUtf8(c.reason));
    }
}

// A run that saved to a conflict copy (another program had replaced data.json) is told of at
// every later start, in the words of that run's alert and with the copy's place, until its alert
// was answered once; a copy that appears later is told of in turn. A copy the user removed is
// forgotten.
TEST_F(DelegateTest, AConflictCopyOfAnEarlierRunIsToldAtStartUntilDismissed)
{
    AppLanguage::shared().setCode(QStringLiteral("en"));
    Defaults::standard().remove(QStringLiteral("dataFile.dismissedConflictCopies"));
    // The run that writes the copy: another program replaces data.json while it runs.
    {
        Store& store = openStore();
        store.addProject(QStringLiteral("Клиент"), ProjectColor());
        ASSERT_TRUE(store.saveNow());
        ASSERT_TRUE(QFile::remove(store.fileURL()));
        QFile theirs(store.fileURL());
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write(R"({"version": 1, "projects": [], "entries": []})");
        theirs.close();
        store.addProject(QStringLiteral("Только в копии"), ProjectColor());
        ASSERT_TRUE(store.saveNow());
        ASSERT_TRUE(store.conflictCopy());
    }
    m_store.reset();
    const QString copy =
        folder() +
        QStringLiteral("/data.conflict-%1.json").arg(qint64(std::floor(m_clock.now().secs)));
    ASSERT_TRUE(QFile::exists(copy));

    // The start tells the user where it is; the test's answer dismisses it.
    const auto start = [&] {
        m_delegate.reset();
        steps.clear();
        alerts.clear();
        Store& store = openStore();
        makeDelegate(store).startUp();
        QCoreApplication::processEvents();
    };
    AppDelegate::setAlertPresenter([this](const QString& m, const QString& i) {
        steps << QStringLiteral("alert");
        alerts << m << i;
    });
    start();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], QStringLiteral("Another app changed the data file"));
    EXPECT_TRUE(alerts[1].contains(m_store->fileURL()) && alerts[1].contains(copy))
        << alerts[1].toStdString();
    start();
    EXPECT_TRUE(alerts.isEmpty());

    // A second copy: only it is told of, and only until dismissed.
    const QString second = folder() + QStringLiteral("/data.conflict-99-1.json");
    ASSERT_TRUE(QFile::copy(copy, second));
    start();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts[1].contains(second)) << alerts[1].toStdString();
    start();
    EXPECT_TRUE(alerts.isEmpty());

    // An alert closed by the program's quit, unanswered, is shown again at the next start.
    const QString third = folder() + QStringLiteral("/data.conflict-100.json");
    ASSERT_TRUE(QFile::copy(copy, third));
    AppDelegate::setAlertPresenter({});
    start();
    QMessageBox* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) shown = box;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->informativeText().contains(third)) << shown->informativeText().toStdString();
    shown->close(); // what the program's quit does to every window
    EXPECT_FALSE(Settings::get(Defaults::standard(), Settings::dismissedConflicts)
                     .contains(QStringLiteral("data.conflict-100.json")));
    start();
    shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) shown = box;
    ASSERT_NE(shown, nullptr);
    shown->button(QMessageBox::Ok)->click(); // answered
    QCoreApplication::processEvents();
    EXPECT_TRUE(Settings::get(Defaults::standard(), Settings::dismissedConflicts)
                    .contains(QStringLiteral("data.conflict-100.json")));

    // Removed copies are forgotten.
    ASSERT_TRUE(QFile::remove(second) && QFile::remove(third));
    AppDelegate::setAlertPresenter([this](const QString& m, const QString& i) {
        steps << QStringLiteral("alert");
        alerts << m << i;
    });
    start();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(Settings::get(Defaults::standard(), Settings::dismissedConflicts),
              QStringList{QFileInfo(copy).fileName()});
    Defaults::standard().remove(QStringLiteral("dataFile.dismissedConflictCopies"));
}

namespace {

// The alerts on the screen now, as the user sees them: no test presenter.
QList<QMessageBox*> shownAlerts()
{
    QList<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) out << box;
    return out;
}

// What the program's quit does to every window left open.
void closeAlerts()
{
    for (QMessageBox* box : shownAlerts())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The copy aside of a damaged data file holds the history, and only there: it is told at every
// start while it is there, until its alert has been answered once, whether the damage was found at
// the start, once the rest of a long history was read, or by the final save (which tells nobody).
// An alert the quit closes is no answer.
TEST_F(DelegateTest, ADamagedFilesCopyIsToldAtEveryStartUntilAnswered)
{
    enum class Found { atStart, later, byTheFinalSave };
    struct Case {
        Found found;
        bool answered; // the alert of the run that found it
        bool toldAtTheNextStart;
    };
    const Case cases[] = {
        {Found::atStart, true, false},       {Found::atStart, false, true},
        {Found::later, true, false},         {Found::later, false, true},
        {Found::byTheFinalSave, true, true}, {Found::byTheFinalSave, false, true},
    };
    const QByteArray damagedRest =
        damagedAt(DocumentText::write(longHistory(5000, true)), 4000, QByteArray("title"));
    AppDelegate::setAlertPresenter({});
    // A start of the program on the data folder, reading a long history as the program does.
    const auto run = [this] {
        openStoreLikeTheProgram();
        // Its alerts are up when the launch ends, those of a damaged rest once it is read.
        makeDelegate(*m_store).startUp();
    };
    const auto quit = [this] {
        m_delegate->saveBeforeQuit();
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        closeAlerts();
        m_delegate.reset();
        m_store.reset();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "found " << int(c.found) << ", answered " << c.answered);
        Defaults::standard().remove(QStringLiteral("dataFile.dismissedDamagedCopies"));
        QDir(folder()).removeRecursively();
        writeData(c.found == Found::atStart ? QByteArray("{ this is not json") : damagedRest);

        // The run that finds the damage.
        run();
        if (c.found == Found::later)
            ASSERT_TRUE(QTest::qWaitFor([] { return !shownAlerts().isEmpty(); }, 30000));
        if (c.found == Found::byTheFinalSave) {
            EXPECT_TRUE(shownAlerts().isEmpty());
            m_delegate->saveBeforeQuit();
            for (int turn = 0; turn < 10; ++turn)
                QCoreApplication::processEvents();
        }
        ASSERT_TRUE(m_store->damagedDataCopy());
        const QString copy = *m_store->damagedDataCopy();
        const QList<QMessageBox*> first = shownAlerts();
        ASSERT_EQ(first.size(), c.found == Found::byTheFinalSave ? 0 : 1);
        if (!first.isEmpty()) {
            EXPECT_TRUE(first[0]->informativeText().endsWith(copy));
            if (c.answered) first[0]->button(QMessageBox::Ok)->click();
        }
        quit();

        // The next start, and the one after it.
        run();
        const QList<QMessageBox*> next = shownAlerts();
        ASSERT_EQ(next.size(), c.toldAtTheNextStart ? 1 : 0);
        if (!next.isEmpty()) {
            EXPECT_EQ(next[0]->text(), L("Не удалось прочитать данные Tavrine"));
            EXPECT_TRUE(next[0]->informativeText().endsWith(copy))
                << next[0]->informativeText().toStdString();
            quit();
            run();
            ASSERT_EQ(shownAlerts().size(), 1);
            shownAlerts()[0]->button(QMessageBox::Ok)->click();
        }
        quit();
        run();
        EXPECT_TRUE(shownAlerts().isEmpty());
        quit();
        EXPECT_EQ(Settings::get(Defaults::standard(), Settings::dismissedDamaged),
                  QStringList{QFileInfo(copy).fileName()});
    }
    // An answer is forgotten with its copy.
    for (const QString& name : QDir(folder()).entryList({QStringLiteral("data.broken-*")}))
        ASSERT_TRUE(QFile::remove(QDir(folder()).filePath(name)));
    run();
    quit();
    EXPECT_TRUE(Settings::get(Defaults::standard(), Settings::dismissedDamaged).isEmpty());
}
