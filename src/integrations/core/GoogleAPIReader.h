#pragma once

#include "integrations/core/GoogleEndpoints.h"
#include "integrations/core/GoogleEvent.h"
#include "integrations/core/GoogleHttp.h"
#include "integrations/core/GoogleOutcome.h"
#include "platform/Moment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

class AppLanguage;
class GoogleTokens;

// Reads the Calendar API for the refresh: the account's calendars and one calendar's events of
// an interval, every page of each list in order (GoogleAPI reads the pages). Each request
// carries a valid access token and is tried once more with a fresh one when the API refuses
// the token; a failed page fails the whole list.
class GoogleAPIReader {
public:
    struct Deps {
        GoogleHttp& http;
        GoogleTokens& tokens;
        const GoogleEndpoints& endpoints;
        // The title of an event without one.
        const AppLanguage& language;
    };

    explicit GoogleAPIReader(Deps deps);

    // Every calendar of the account, in the API's order.
    void loadCalendars(GoogleHttp::Session session,
                       GoogleOutcome<QList<GoogleCalendarInfo>>::Then then);
    // The calendar's events that meet the interval, single occurrences in order of start.
    void loadEvents(GoogleHttp::Session session, const GoogleCalendarInfo& calendar,
                    const Interval& interval, GoogleOutcome<QList<GoogleEvent>>::Then then);

private:
    // A page's items and its next-page token; none for an unreadable page (with the reason).
    template <class Item>
    using PageOf = std::optional<std::pair<QList<Item>, std::optional<QString>>>;
    template <class Item>
    using PageReader = std::function<PageOf<Item>(const QByteArray&, QString*)>;
    using PageUrl = std::function<QUrl(const std::optional<QString>& pageToken)>;

    void get(GoogleHttp::Session session, const QUrl& url, bool retrying,
             GoogleOutcome<QByteArray>::Then then);
    template <class Item>
    void loadPages(GoogleHttp::Session session, PageUrl url, PageReader<Item> read,
                   typename GoogleOutcome<QList<Item>>::Then then);

    Deps m_deps;
};
