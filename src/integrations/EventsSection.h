#pragma once

#include "integrations/EventRow.h"
#include "integrations/core/GoogleEvent.h"
#include "notch/PanelMenu.h"
#include "platform/Moment.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QLocale>
#include <QWidget>
#include <optional>

class AppLanguage;
class GoogleCalendar;
class NotchController;
class Store;
class TextLine;
class QVBoxLayout;

// The events tab of the expanded notch panel: what is left of today's Google Calendar events,
// four at most, each of which starts a timer counting down to the event's end, joins its video
// meeting or opens it in Google Calendar. Without a connected account it shows one row that
// starts the sign-in, or gives up a sign-in that waits for the browser; under it, while the
// browser could not be opened for that sign-in, the address to open by hand.
//
// It shows the Google client's state and changes nothing of it but asking for a refresh and
// starting or ending a sign-in; the store changes only by a timer's start.
//
// While connected and shown, the list is drawn for a moment that moves on every 30 s (counted
// from when the list began to show) and again whenever the client publishes a change. Rows
// repaint only when what they show changes; hidden, the tab runs no timer.
class EventsSection : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        Store& store;
        // Told after a timer was started, so that the panel collapses to it.
        NotchController& controller;
        GoogleCalendar& google;
        const AppLanguage& language;
        // Runs the 30-second redraw.
        Scheduler& scheduler;
        // The desktop's own locale: an event's time of day reads as the system writes times,
        // whatever the program's language.
        QLocale locale = QLocale::system();
    };

    static constexpr double redrawPeriod = 30;
    // Showing the tab asks for a refresh when the last one ended longer ago than this.
    static constexpr double staleAfter = 60;

    explicit EventsSection(Deps deps, QWidget* parent = nullptr);
    ~EventsSection() override;

    // ---- What shows, for the checks.
    // The connect (or waiting) row shows in place of the list.
    bool showsConnectRow() const;
    ConnectRow* connectRow() const { return m_connect; }
    // The sign-in address shown to be copied, while the browser could not be opened for the
    // sign-in that waits; none otherwise.
    std::optional<QString> shownAddress() const;
    AddressRow* addressRow() const { return m_address; }
    // The hint of an empty list; none while events are listed or the connect row shows.
    std::optional<QString> hint() const;
    // The rows that show, in order, and the events they show.
    QList<EventRow*> rows() const;
    const QList<GoogleEvent>& listed() const { return m_listed; }
    // The moment the list is drawn for.
    Moment listMoment() const { return m_listNow; }
    // The 30-second redraw is scheduled.
    bool isRedrawing() const { return m_redraw.has_value(); }

    // The context menu of a listed event.
    QList<PanelMenuItem> menu(const GoogleEvent& event) const;

    // ---- What the rows do.
    // Starts a timer from the event, counting down from the list's moment `now`.
    void begin(const GoogleEvent& event, Moment now);
    // The connect row: the sign-in, or its end while it waits for the browser.
    void connectOrCancel();
    // The 30-second redraw: the list for the moment the clock reads now.
    void redraw();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void refresh();
    void showList();
    EventRow::Look lookOf(const GoogleEvent& event) const;
    void startRedraws();
    void stopRedraws();
    Moment now() const;
    void open(const QUrl& url) const;

    Deps m_deps;
    QVBoxLayout* m_column;
    ConnectRow* m_connect;
    AddressRow* m_address;
    QWidget* m_hintBox;
    TextLine* m_hint;
    QList<EventRow*> m_rows;
    QList<GoogleEvent> m_listed;
    Moment m_listNow;
    std::optional<Scheduler::Id> m_redraw;
    // The list showed at the last refresh (not the connect row).
    bool m_listShown = false;
};
