#include "integrations/EventsList.h"

#include "integrations/core/GoogleAPI.h"

#include <QDateTime>

#include <algorithm>

namespace EventsList {

QList<GoogleEvent> left(const QList<GoogleEvent>& events, Moment now, int limit)
{
    QList<GoogleEvent> kept;
    for (const GoogleEvent& e : events) {
        if (kept.size() >= limit) break;
        if (e.end > now) kept.append(e);
    }
    return kept;
}

bool isOngoing(const GoogleEvent& event, Moment now)
{
    return !event.isAllDay && event.start <= now && now < event.end;
}

Given<double> countdown(const GoogleEvent& event, Moment now)
{
    if (event.isAllDay) return Given<double>::none();
    const double length = event.end - std::max(event.start, now);
    // An end before its start comes only from a malformed event: a countdown of nothing or less
    // would end the timer before it began.
    if (!(length > 0)) return Given<double>::none();
    return Given<double>(length);
}

QString timeOfDay(const QLocale& locale, Moment moment)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(qint64(moment.secs * 1000.0)).time();
    if (locale.language() == QLocale::C) return time.toString(QStringLiteral("HH:mm"));
    return locale.toString(time, QLocale::ShortFormat);
}

std::optional<QUrl> webLink(const std::optional<QUrl>& link)
{
    if (!link) return std::nullopt;
    return GoogleAPI::webLink(link->toString(QUrl::FullyEncoded));
}

} // namespace EventsList
