#include "app/AppDelegate.h"
#include "app/ClickPlayer.h"
#include "app/Startup.h"
#include "diagnostics/DebugSnapshots.h"
#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "integrations/core/KeychainSecretStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Paths.h"
#include "platform/QtTexts.h"
#include "platform/Scheduler.h"
#include "platform/Threads.h"
#include "store/DataFileRead.h"
#include "store/LegacyMigration.h"
#include "store/Store.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMetaObject>
#include <QSessionManager>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    Startup::catchSignals();

    // A diagnostic mode rewrites the data and settings it works on: without a data folder of
    // its own it refuses before anything is read or written.
    if (const auto variable = DebugSnapshots::requestedVariable()) {
        if (const auto why = DebugSnapshots::refusal()) {
            std::fprintf(stderr, "Tavrine: %s: %s\n", variable->toUtf8().constData(),
                         why->toUtf8().constData());
            return 2;
        }
    }

    // Before the store exists, so it finds what the former product left; and before the lock,
    // which lives in the data folder that the taking over may make.
    LegacyMigration::runAtStart(Defaults::standard(), tav::Paths::appSupport());

    // Two programs on one data file would overwrite each other's changes.
    const QString dataFolder = Startup::dataFolderIdentity();
    Startup::SingleInstance instance(dataFolder);
    if (!instance.acquire()) {
        if (instance.error().isEmpty())
            std::fprintf(stderr, "Tavrine is already running with the data folder %s\n",
                         dataFolder.toUtf8().constData());
        else
            std::fprintf(stderr, "Tavrine: cannot lock the data folder: %s\n",
                         instance.error().toUtf8().constData());
        return 1;
    }

    // data.json is read and decoded on a thread of its own while the application connects to
    // the display and loads its plugins and fonts; the store takes what it found. A long
    // history is decoded only as far as the panel needs (the running timer): the rest is read
    // once the panel is up (AppDelegate). This thread is made known to Qt first, so that it
    // stays the main one whatever the reader makes.
    QThread::currentThread();
    DataFileRead readAhead;
    const tav::Threads::Job reading = tav::Threads::start(
        [&readAhead, dataFile = Store::dataFileIn(Startup::dataFolder()),
         now = Clock::system().now()] { readAhead = DataFileRead::read(dataFile, now, true); });
    // The font configuration, which the first font needs, is read on another meanwhile.
    Startup::FontConfigurationReading fontConfiguration;
    // The copies of the file read are made in the background; no way out cuts them short.
    std::at_quick_exit(tav::Threads::finishAll);

    Startup::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrine"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRINE_VERSION));
    QGuiApplication::setDesktopFileName(Startup::appId);
    // The panel and the tray item are the program: closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::QuitOnSignals quitOnSignals;

    // The one language, the settings, the clock and the timers of the program: everything below
    // is handed them.
    AppLanguage& language = AppLanguage::shared();
    language.reload(Defaults::standard());
    // Qt's own texts (file dialogs, an alert's buttons, a text field's menu) in that language
    // too, from the first window on and after every change of it.
    QtTexts qtTexts(language);
    // While the data file is still being read: the fonts, which the panel's first layout loads.
    fontConfiguration.finish();
    QFontMetrics(QApplication::font()).height();
    // Reading data.json; lives until the delegate and every window on it are gone.
    Store store(Store::Deps{
        .dataFolder = Startup::dataFolder(),
        .defaults = Defaults::standard(),
        .clock = Clock::system(),
        .scheduler = Scheduler::main(),
        .language = language,
        .readAhead =
            [&reading, &readAhead] {
                reading.wait();
                return std::move(readAhead);
            },
        .background =
            [](std::function<void()> job) {
                return std::function<void()>(
                    [done = tav::Threads::start(std::move(job))] { done.wait(); });
            },
    });
    // The Google Calendar client: the refresh token in the desktop's Secret Service, or only in
    // memory while the data folder is one of the caller's choosing (tests, demos, the diagnostic
    // modes), so that such a run never reads or writes the user's sign-in. Made before the
    // delegate, whose windows show it.
    const auto keychain = tav::Paths::dataDirOverride() ? std::unique_ptr<KeychainSecretStore>()
                                                        : std::make_unique<KeychainSecretStore>();
    GoogleTokenStore googleTokens(Defaults::standard(), keychain.get());
    // The sign-in page opens as everything the program opens, through the delegate's opener
    // (made below, long before a sign-in can start); a browser that turns out not to have
    // opened it leaves the address to be opened by hand.
    Opener* opener = nullptr;
    GoogleCalendar google(GoogleCalendar::Deps{
        .settings = Defaults::standard(),
        .clock = Clock::system(),
        .scheduler = Scheduler::main(),
        .language = language,
        .tokens = googleTokens,
        .config = GoogleOAuthConfig::current(),
        .fake = GoogleOAuthConfig::environment().fake,
        .endpoints = GoogleEndpoints::google(),
        .openUrl =
            [&opener, &google](const QUrl& url) {
                return opener &&
                       opener->open(url, [&google, url] { google.addressNotOpened(url); });
            },
        .random = GooglePkce::systemRandom,
        .watchSleep = true,
    });
    AppDelegate delegate(store, &google);
    opener = &delegate.opener();
    // Started by the launch sequence once the notch exists, before a damaged data file is
    // reported.
    delegate.launch().diagnostics = [&delegate] { DebugSnapshots::runIfRequested(delegate); };
    ClickPlayer clicks;
    clicks.install();

    // The final save: when it fails, this run's changes are lost, and the exit status says so.
    bool finalSaveFailed = false;
    QObject::connect(&app, &QApplication::aboutToQuit, &delegate,
                     [&] { finalSaveFailed = !delegate.saveBeforeQuit(); });
    // The session is ending: whatever happens next, the data is on disk.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.store().saveNow(); });
    QMetaObject::invokeMethod(&delegate, &AppDelegate::startUp, Qt::QueuedConnection);
    const int status = app.exec();
    return status == 0 && finalSaveFailed ? 1 : status;
}
