#pragma once

#include "journal/JournalPane.h"
#include "model/Feature.h"

#include <QHash>
#include <QPointer>
#include <functional>

class AppLanguage;
class Defaults;
class ExtrasSection;
class QComboBox;
class QScrollArea;
class QVBoxLayout;
class SwitchControl;
class TavrineSegments;
struct Shell;

// The settings page's two tabs. The raw values are stored under "settings.tab" and are the
// tabs' titles (translation keys).
struct SettingsTab {
    enum Case { main, advanced };
    Case value = main;
    const char* rawValue() const;
    // "Дополнительно" opens the advanced tab; any other text, or none, the main tab.
    static SettingsTab stored(const Defaults& defaults);
    bool operator==(const SettingsTab&) const = default;
};

// The journal's settings: the main tab (language, display mode, login item, the notch's parts)
// and the advanced tab (the extras, appearance, integrations). Every switch writes its setting
// at once; the program follows through the settings' change signal.
class SettingsPage : public JournalPane {
    Q_OBJECT
public:
    struct Deps {
        Defaults& defaults;
        const AppLanguage& language;
        // Shows the panel or the tray item for the stored display mode.
        std::function<void()> applyDisplayMode;
        // The calendar mirror's switch and state (none: the switch reads as off).
        Shell* shell = nullptr;
        // Whether a Google Calendar client is configured (the events part needs one).
        bool googleConfigured = false;
        // The rows the integrations add below the calendar switch, and the automatic report's
        // options; none shows nothing.
        std::function<QWidget*()> integrationRows;
        std::function<QWidget*()> autoReportOptions;
    };

    explicit SettingsPage(Deps deps, QWidget* parent = nullptr);

    QString title() const override;

    SettingsTab tab() const { return m_tab; }
    // What the tab bar does: stores the tab and builds its sections anew.
    void setTab(SettingsTab tab);

    TavrineSegments* tabBar() const { return m_tabBar; }
    // Controls of the tab shown (null on the other tab).
    QComboBox* displayModePicker() const { return m_displayMode; }
    SwitchControl* loginSwitch() const { return m_login; }
    SwitchControl* featureSwitch(Feature f) const { return m_features.value(int(f.value)); }
    int featureSwitchCount() const { return int(m_features.size()); }
    ExtrasSection* extras() const { return m_extras; }
    SwitchControl* auroraSwitch() const { return m_aurora; }
    SwitchControl* glassSwitch() const { return m_glass; }
    SwitchControl* calendarSwitch() const { return m_calendar; }
    QWidget* content() const { return m_content; }

    // What the login switch does: registers or unregisters the autostart entry and then shows
    // the entry's real state (a failure logs its reason and reads as off).
    void setLaunchAtLogin(bool on);
    void chooseDisplayMode(int index);

private:
    void build();
    QWidget* buildMain(QWidget* top);
    QWidget* buildAdvanced(QWidget* top);

    Deps m_deps;
    SettingsTab m_tab;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    TavrineSegments* m_tabBar = nullptr;
    QComboBox* m_displayMode = nullptr;
    SwitchControl* m_login = nullptr;
    QHash<int, SwitchControl*> m_features;
    ExtrasSection* m_extras = nullptr;
    SwitchControl* m_aurora = nullptr;
    SwitchControl* m_glass = nullptr;
    SwitchControl* m_calendar = nullptr;
};
