#pragma once

#include "model/SidebarItem.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class AppLanguage;
class Defaults;
class JournalNav;
class JournalView;
#include "journal/JournalWindow.h"
class QMenuBar;
class Store;
struct Shell;

// Owns the journal window and its navigation. The window is built on the first show() and
// kept for the life of the controller; while it is open the program is an ordinary windowed
// application (in the taskbar), and shortly after it closes the program is back to its panel.
class JournalWindowController : public QObject {
    Q_OBJECT
public:
    struct Deps {
        Store& store;
        Defaults& defaults;
        Shell& shell;
        AppLanguage& language;
        // Puts the application's main menu into the window's menu bar.
        std::function<void(QMenuBar*)> fillMenu;
        // Shows the panel or the tray item for the stored display mode (the settings page).
        std::function<void()> applyDisplayMode = {};
        // Whether a Google Calendar client is configured: the settings page then offers the
        // notch's events part and the Google section.
        bool googleConfigured = false;
        // Makes the settings page's Google section (below the integrations); empty: none.
        std::function<QWidget*()> integrationRows = {};
        // The automatic report's options on the settings page (none shows nothing).
        std::function<QWidget*()> autoReportOptions = {};
    };

    explicit JournalWindowController(Deps deps, QObject* parent = nullptr);
    ~JournalWindowController() override;

    // Makes the window visible and frontmost, first switching to `page` when one is given
    // (none keeps the page shown; the very first time that is the entries page).
    void show(std::optional<SidebarItem> page = std::nullopt);

    JournalNav& nav() const { return *m_nav; }
    // Absent until the first show().
    JournalWindow* window() const { return m_window; }
    JournalView* view() const { return m_view; }
    // While true the program shows in the taskbar as a windowed application.
    bool isRegular() const { return m_regular; }

    // Runs once the window is built (later helpers register their pages here).
    std::function<void(JournalView&)> onViewBuilt;

signals:
    void regularChanged(bool regular);

private:
    void build();
    // The notes, project, archive and settings pages, and the new-project sheet.
    void registerPages();
    void retitleSoon();
    // Titles the window after its page now.
    void retitle();
    void setRegular(bool regular);

    Deps m_deps;
    JournalNav* m_nav;
    QPointer<JournalWindow> m_window;
    JournalView* m_view = nullptr;
    bool m_regular = false;
    bool m_titleQueued = false;
};
