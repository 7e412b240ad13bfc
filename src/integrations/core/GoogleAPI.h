#pragma once

#include "integrations/core/GoogleEvent.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The pages of the Google Calendar API read into events and calendars. Pages are read
// strictly: a missing or null optional key is absent and an unknown key is ignored, but a value
// of the wrong JSON type in a field that is read, a missing item id or a body that is not a JSON
// object makes the whole page unreadable. Pure functions of their arguments.
namespace GoogleAPI {

struct EventsPage {
    QList<GoogleEvent> events;
    std::optional<QString> next;
};

struct CalendarsPage {
    QList<GoogleCalendarInfo> calendars;
    std::optional<QString> next;
};

// One events-list page: its events in page order, without cancelled ones, ones the connected
// user declined and ones without a readable start and end, each with `colorHex` and with
// `untitled` for an empty or missing summary; and the page's next-page token. None when the
// page is unreadable; `error` then says why (never the page's text).
std::optional<EventsPage> events(const QByteArray& body, const std::optional<QString>& colorHex,
                                 const QString& untitled, QString* error = nullptr);
// One calendar-list page: its calendars in page order, without deleted ones.
std::optional<CalendarsPage> calendars(const QByteArray& body, QString* error = nullptr);

// The events in display order: all-day ones first, then by start, then by title (compared as
// Unicode scalars of their composed forms); a stable sort.
QList<GoogleEvent> sorted(QList<GoogleEvent> events);

// A colour given as "#" and six hexadecimal digits (a leading sign among the six is read as the
// number's sign), as red, green and blue from 0 to 1; none for anything else.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const Rgb&) const = default;
};
std::optional<Rgb> color(const std::optional<QString>& hex);

// A link of an event: an absolute http or https URL, or none. Links are written by whoever
// sent the invitation, so no other scheme reaches the desktop's handlers.
std::optional<QUrl> webLink(const QString& text);

} // namespace GoogleAPI
