#pragma once

#include "integrations/core/GoogleEvent.h"
#include "platform/Moment.h"
#include "store/Given.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <optional>

// What the events tab makes of today's events at one moment, without a display: which events
// it lists, which of them are under way, what a timer started from one counts down, and which
// of an event's links it offers.
namespace EventsList {

// The tab lists no more than this many events, and says nothing of the others.
inline constexpr int shownRows = 4;

// The events still to come or under way at `now` (their end after it), in the given order, at
// most `limit` of them. One pass that stops once the list is full.
QList<GoogleEvent> left(const QList<GoogleEvent>& events, Moment now, int limit = shownRows);

// A timed event that has begun and not ended (start inclusive, end exclusive); never an all-day
// one.
bool isOngoing(const GoogleEvent& event, Moment now);

// The countdown of a timer started from the event at `now`: to the event's end, from its start
// or from `now`, whichever is later. None (a plain timer) for an all-day event, and for an
// event that would leave nothing or less to count down: one whose end is not after that moment.
Given<double> countdown(const GoogleEvent& event, Moment now);

// The time of day of a moment in the local zone, short, as the locale writes times: hours and
// minutes. (Qt's C locale, on a desktop without a language set, writes seconds too.)
QString timeOfDay(const QLocale& locale, Moment moment);

// An event's link as the tab offers it: an absolute http or https address; none for any other,
// however it came into the event, so that no other scheme reaches the desktop's handlers.
std::optional<QUrl> webLink(const std::optional<QUrl>& link);

} // namespace EventsList
