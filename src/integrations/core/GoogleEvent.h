#pragma once

#include "platform/Moment.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <optional>

// One event of a Google calendar, as the events tab shows it. Two values are equal when every
// field is; lists identify an event by its id alone.
struct GoogleEvent {
    QString id;
    // The event's summary, or the caller's text for an untitled event.
    QString title;
    Moment start;
    // For an all-day event: local midnight at the start of the day after its last day.
    Moment end;
    // Given as a calendar date rather than a time.
    bool isAllDay = false;
    // The colour of the calendar it was read from ("#" and six hexadecimal digits), unchanged.
    std::optional<QString> colorHex;
    // The link for joining its video meeting; only http and https links are kept.
    std::optional<QUrl> meetingURL;
    // Its own page in Google Calendar; only http and https links are kept.
    std::optional<QUrl> link;

    bool operator==(const GoogleEvent&) const = default;
};

size_t qHash(const GoogleEvent& event, size_t seed = 0);

// One calendar of the connected account.
struct GoogleCalendarInfo {
    QString id;
    // The name to show: the user's own name for it, else its summary, else its id.
    QString name;
    std::optional<QString> colorHex;
    bool isPrimary = false;
    // Shown in Google Calendar itself.
    bool isSelectedInGoogle = false;

    bool operator==(const GoogleCalendarInfo&) const = default;
};

size_t qHash(const GoogleCalendarInfo& calendar, size_t seed = 0);
