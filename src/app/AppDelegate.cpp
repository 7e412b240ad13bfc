#include "app/AppDelegate.h"

#include "app/MainMenu.h"
#include "integrations/core/CalendarSync.h"
#include "integrations/core/IcsEventStore.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "kit/AppTheme.h"
#include "notch/NotchController.h"
#include "notch/NotchPanel.h"
#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "store/Files.h"
#include "store/Store.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

AppDelegate* g_shared = nullptr;

AppDelegate::AlertPresenter& presenter()
{
    static AppDelegate::AlertPresenter p;
    return p;
}

void showAlert(const QString& message, const QString& informative)
{
    if (presenter()) {
        presenter()(message, informative);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrine"), message, QMessageBox::Ok);
    box.setInformativeText(informative);
    box.exec();
}

// The calendar's access alert, brought to the front over every other window.
bool showCalendarAlert(const CalendarSync::Alert& alert)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrine"), alert.message);
    box.setInformativeText(alert.informative);
    QPushButton* open = box.addButton(alert.open, QMessageBox::AcceptRole);
    box.addButton(alert.cancel, QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == open;
}

// The folder itself, or the nearest folder above it that exists.
QString nearestFolder(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path) break;
        path = parent;
    }
    return path;
}

void openFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

void AppDelegate::setAlertPresenter(AlertPresenter p)
{
    presenter() = std::move(p);
}

AppDelegate::AppDelegate(Store& store)
    : m_store(store)
{
    // Every way into the journal window: the notch's more menu, header button and tab footers,
    // the tray item's panel, the main menu's settings item (Ctrl+,).
    m_shell.showJournal = [this](std::optional<SidebarItem> page) { journal().show(page); };
    m_shell.openSettings = [this] { journal().show(SidebarItem(SidebarItem::settings)); };
    // The store says when a click is due; the shell's player makes it heard.
    connect(&m_store, &Store::soundRequested, this, [](Store::Sound sound) {
        Sounds::play(sound == Store::Sound::start ? Sounds::Kind::start : Sounds::Kind::stop);
    });
    makeCalendarSync();
}

void AppDelegate::makeCalendarSync()
{
    // The calendar lives beside the data file it mirrors.
    const QString folder =
        QFileInfo(m_store.fileURL()).absolutePath() + QStringLiteral("/calendars");
    auto events = std::make_shared<IcsEventStore>(folder, Clock::system());
    m_calendarSync = std::make_unique<CalendarSync>(CalendarSync::Deps{
        m_store.defaults(),
        AppLanguage::shared(),
        events,
        // Access is the folder's: the alert opens where it is, or would be.
        [folder] { openFolder(nearestFolder(folder)); },
        [events] { return events->accessProblem(); },
    });
    m_calendarSync->setAlertPresenter(showCalendarAlert);
    CalendarSync* sync = m_calendarSync.get();
    m_shell.calendarMirrorOn = [sync] { return sync->isOn(); };
    m_shell.setCalendarMirror = [sync](bool on) { sync->setEnabled(on); };
    // "Открыть Календарь": the folder of the calendar files, which a desktop calendar
    // subscribes to.
    m_shell.openCalendar = [folder] {
        tav::Files::makePrivateFolder(folder);
        openFolder(folder);
    };
    m_launch.startIntegrations = [sync](Store& store) { sync->start(store); };
}

AppDelegate::~AppDelegate()
{
    if (g_shared == this) g_shared = nullptr;
    m_journal.reset();
    delete m_mainMenu;
    m_calendarSync.reset();
}

AppDelegate* AppDelegate::shared()
{
    return g_shared;
}

bool AppDelegate::shouldOfferOnboarding(bool isFirstLaunch, const Defaults& defaults)
{
    return isFirstLaunch && !Settings::get(defaults, Settings::onboardingDone);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // 1. The automatic report, when one is due.
    if (m_launch.autoReport) m_launch.autoReport(m_store, m_store.now());

    // 2. Reachable from everywhere from now on.
    g_shared = this;

    // 3. The stored appearance.
    AppTheme::stored().apply();

    // 4-5. The main menu, rebuilt on the next turn after each change of language (the
    // language at launch causes no second build).
    m_mainMenu = new MainMenu({[this] { openSettings(); }, [this] { toggleTimer(); }});
    m_mainMenu->rebuild();
    connect(&AppLanguage::shared(), &AppLanguage::changed, this, &AppDelegate::rebuildMainMenuSoon);

    // 6. The notch controller shows the panel or the tray item.
    m_notch = new NotchController(m_store, m_shell, this);
    m_mainMenu->attach(&m_notch->panel());

    // 7-8. The calendar integrations.
    if (m_launch.startIntegrations) m_launch.startIntegrations(m_store);

    // 9. The onboarding, at the first start.
    if (m_shell.showOnboarding &&
        shouldOfferOnboarding(m_store.isFirstLaunch(), Defaults::standard()))
        m_shell.onboarding();

    // 10. The diagnostic mode, when one was asked for.
    if (m_launch.diagnostics) m_launch.diagnostics();

    // 11. Last, a data file that could not be used.
    reportUnreadableData();
}

void AppDelegate::rebuildMainMenuSoon()
{
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        if (m_mainMenu) m_mainMenu->rebuild();
    });
}

void AppDelegate::reportUnreadableData()
{
    const QString message = L("Не удалось прочитать данные Tavrine");
    if (const auto& copy = m_store.damagedDataCopy()) {
        showAlert(message, formatL("Копия файла сохранена, ничего не потеряно: %@", {*copy}));
        return;
    }
    // The file is there but could not be read, or could not be copied aside: the store leaves
    // it untouched for this run, and the user must know that this run's changes are not kept.
    if (const auto& held = m_store.heldDataFile()) {
        QString text = formatL(
            "Файл данных оставлен как есть, изменения до перезапуска в него не запишутся: %@",
            {m_store.fileURL()});
        if (!held->reason.isEmpty()) text += QStringLiteral("\n\n") + held->reason;
        showAlert(message, text);
    }
}

bool AppDelegate::applicationWillTerminate()
{
    return m_store.saveNow();
}

void AppDelegate::toggleTimer()
{
    m_store.toggle();
}

void AppDelegate::openSettings()
{
    m_shell.settings();
}

JournalWindowController& AppDelegate::journal()
{
    if (m_journal) return *m_journal;
    JournalWindowController::Deps deps{
        m_store,
        m_store.defaults(),
        m_shell,
        AppLanguage::shared(),
        [this](QMenuBar* bar) {
            if (m_mainMenu) m_mainMenu->fill(bar);
        },
        [this] {
            if (m_notch) m_notch->applyDisplayMode();
        },
    };
    m_journal = std::make_unique<JournalWindowController>(std::move(deps));
    // The menu's shortcuts work while the journal has the focus, whatever shows the panel.
    m_journal->onViewBuilt = [this](JournalView& view) {
        if (m_mainMenu) m_mainMenu->attach(view.window());
    };
    return *m_journal;
}
