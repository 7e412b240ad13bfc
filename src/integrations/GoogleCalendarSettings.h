#pragma once

#include "integrations/core/GoogleEvent.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class AppLanguage;
class FormCard;
class GoogleCalendar;
class QLineEdit;
class QPushButton;
class QUrl;
class QVBoxLayout;
class SettingLabel;
class SwitchControl;
class TextLine;

// The Google Calendar section of a settings form: connects an account, shows which one is
// connected, disconnects it, and chooses which of its calendars feed the notch's events tab;
// under it the last Google error in red, or else the note that the connection only reads.
//
// It shows the Google client's state and acts only through the client's sign-in, sign-out and
// calendar visibility. One of three layouts shows, by the client's status: disconnected ("Google
// Календарь" and "Подключить"), connecting (waiting for the browser, "Отмена") and connected
// (the account, "Отключить" and a switch per calendar). The journal's settings page and the
// onboarding make it on their own, from the client and the language.
class GoogleCalendarSettings : public QWidget {
    Q_OBJECT
public:
    GoogleCalendarSettings(GoogleCalendar& google, const AppLanguage& language,
                           QWidget* parent = nullptr);

    enum class Layout { disconnected, connecting, connected };
    Layout layout() const { return m_layout; }

    // ---- Parts, for the checks.
    TextLine* header() const { return m_header; }
    SettingLabel* statusLabel() const { return m_status; }
    // The status row's button: "Подключить", "Отмена" or "Отключить".
    QPushButton* button() const { return m_button; }
    // While a sign-in waits for a browser that did not open: the address to open by hand.
    QLineEdit* addressField() const { return m_address; }
    // One switch per calendar of the account, in the account's order (connected only).
    const QList<SwitchControl*>& calendarSwitches() const { return m_switches; }
    QStringList calendarNames() const;
    // The calendars' colours as their dots show them; none: the accent colour.
    QList<std::optional<QColor>> calendarColours() const;
    QString footerText() const;
    bool footerIsError() const;

private:
    void refresh();
    void rebuildCard();
    QWidget* calendarRow(const GoogleCalendarInfo& calendar);
    QWidget* addressRow(const QUrl& address);
    void act(void (GoogleCalendar::*action)());

    GoogleCalendar& m_google;
    const AppLanguage& m_language;
    QVBoxLayout* m_column;
    TextLine* m_header;
    FormCard* m_card = nullptr;
    QWidget* m_footer;
    Layout m_layout = Layout::disconnected;
    SettingLabel* m_status = nullptr;
    QPushButton* m_button = nullptr;
    QLineEdit* m_address = nullptr;
    QList<SwitchControl*> m_switches;
    QList<GoogleCalendarInfo> m_shownCalendars;
    // What the card was built for: the layout, the account and the calendars.
    QString m_cardFor;
};
