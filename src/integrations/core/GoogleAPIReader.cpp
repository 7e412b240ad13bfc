/*
 * Fetches the Calendar API's calendar list and one calendar's events of an interval, every page of
 * each, with a bearer token on each request. `get` first asks the tokens for a valid access token,
 * then sends the request. On a 401 it drops that token and tries once more with a fresh one. Any
 * other status outside 200–299 is returned as an HTTP failure. `loadPages` chains these gets: each
 * body goes through a page reader into items and a next-page token, and requests continue until no
 * token comes back. `Pages` stops a list whose tokens repeat or run past the limit;
 * `loadCalendars` and `loadEvents` supply the URL builders and readers around the GoogleAPI
 * parsers.
 */
#include "integrations/core/GoogleAPIReader.h"

#include "integrations/core/GoogleAPI.h"
#include "integrations/core/GoogleTokens.h"
#include "platform/Language.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <QSet>

#include <memory>

namespace {

using Failure = GoogleFailure;

// The pages of one list that are read at most: a server that keeps sending page tokens would
// otherwise hold the pass, and every later one, for good.
constexpr int pageLimit = 1000;

QUrl apiUrl(const QString& base, const QByteArray& path,
            const QList<QPair<QByteArray, QString>>& items)
{
    // The query comes from GoogleHttp::query and is joined as raw bytes; StrictMode makes a URL
    // with characters not allowed in encoded form invalid rather than repaired.
    return QUrl::fromEncoded(base.toUtf8() + path + '?' + GoogleHttp::query(items),
                             QUrl::StrictMode);
}

QString internetTime(Moment m)
{
    // The seconds are cut toward zero by the cast, so 1.9 becomes 1; in UTC the ISO text ends in
    // "Z".
    return QDateTime::fromSecsSinceEpoch(qint64(m.secs), Qt::UTC).toString(Qt::ISODate);
}

// Tracks the page tokens of one list.
struct Pages {
    QSet<QString> seen;
    // Counts every page fetched, readable or not; loadPages raises it before calling refuse, so
    // after the 1000th page any further token is refused.
    int read = 0;
    // Why the list cannot go on to the page of `next`, or nothing.
    std::optional<QString> refuse(const QString& next)
    {
        // The first page has no token and is never in `seen`, so only tokens from the server's
        // answers can repeat.
        if (seen.contains(next)) return QStringLiteral("a page token came again");
        if (read >= pageLimit) return QStringLiteral("more than 1000 pages");
        seen.insert(next);
        return std::nullopt;
    }
};

} // namespace

GoogleAPIReader::GoogleAPIReader(Deps deps)
    : m_deps(deps)
{
}

void GoogleAPIReader::get(GoogleHttp::Session session, const QUrl& url, bool retrying,
                          GoogleOutcome<QByteArray>::Then then)
{
    using Outcome = GoogleOutcome<QByteArray>;
    const auto answered = [this, session, url, retrying, then](const GoogleHttp::Answer& answer) {
        // No status means no HTTP answer came at all; `unanswered()` gives the failure for that
        // case.
        if (!answer.status) {
            then(Outcome::failed(answer.unanswered()));
            return;
        }
        const int status = *answer.status;
        // `retrying` is true only on the first try, so a second 401 falls through to the HTTP
        // failure below instead of looping.
        if (status == 401 && retrying) {
            // The access token has expired early: once more with a fresh one.
            m_deps.tokens.dropAccessToken();
            get(session, url, false, then);
            return;
        }
        if (status < 200 || status > 299) {
            then(Outcome::failed(Failure::http(status)));
            return;
        }
        then(Outcome::ok(answer.body));
    };
    m_deps.tokens.validAccessToken(
        session, [this, session, url, then, answered](GoogleOutcome<QString> token) {
            // A failure to get a token, whether from refresh or revocation, is passed on
            // unchanged, and no request is sent.
            if (!token.value) {
                then(Outcome::failed(token.failure));
                return;
            }
            QNetworkRequest r = GoogleHttp::request(url);
            r.setRawHeader(QByteArrayLiteral("Authorization"),
                           QByteArrayLiteral("Bearer ") + token.value->toUtf8());
            m_deps.http.get(session, r, answered);
        });
}

template <class Item>
void GoogleAPIReader::loadPages(GoogleHttp::Session session, PageUrl url, PageReader<Item> read,
                                typename GoogleOutcome<QList<Item>>::Then then)
{
    using Outcome = GoogleOutcome<QList<Item>>;
    // The pages one after another, each asked for when the one before was read. The step
    // holds itself only through the request under way, so a dropped list leaves nothing.
    struct List {
        QList<Item> items;
        Pages pages;
        std::function<void(const std::optional<QString>&)> step;
    };
    // `list` owns `step`. If `step` held `list` strongly, each would keep the other alive, so
    // `step` keeps only a weak pointer.
    auto list = std::make_shared<List>();
    const std::weak_ptr<List> weak = list;
    list->step = [this, session, weak, url = std::move(url), read = std::move(read),
                  then = std::move(then)](const std::optional<QString>& token) {
        // Locking succeeds on each call: the first call comes while `list` is still in scope, and
        // later ones come from a callback that holds `held`. That capture keeps the list alive
        // until the request answers.
        const auto held = weak.lock();
        get(session, url(token), true, [held, read, then](GoogleOutcome<QByteArray> body) {
            if (!body.value) {
                then(Outcome::failed(body.failure));
                return;
            }
            QString why;
            const auto page = read(*body.value, &why);
            // Counted before the unreadable check, so a failed page still counts toward the limit.
            ++held->pages.read;
            if (!page) {
                then(Outcome::failed(Failure::of(Failure::Kind::unreadable, why)));
                return;
            }
            held->items.append(page->first);
            if (!page->second) {
                // A page without a next token ends the list; every item gathered so far goes to
                // `then` in page order.
                then(Outcome::ok(held->items));
                return;
            }
            if (const auto refused = held->pages.refuse(*page->second)) {
                then(Outcome::failed(Failure::of(Failure::Kind::paging, *refused)));
                return;
            }
            // The next request captures its own `held` before this callback's copy is released, so
            // the list lives through every page.
            held->step(page->second);
        });
    };
    list->step(std::nullopt);
}

void GoogleAPIReader::loadCalendars(GoogleHttp::Session session,
                                    GoogleOutcome<QList<GoogleCalendarInfo>>::Then then)
{
    const QString base = m_deps.endpoints.apiBase;
    loadPages<GoogleCalendarInfo>(
        session,
        [base](const std::optional<QString>& token) {
            // Page size is 250 calendars per request; only the token changes between pages.
            QList<QPair<QByteArray, QString>> items = {{"maxResults", QStringLiteral("250")}};
            if (token) items.append({"pageToken", *token});
            return apiUrl(base, "/users/me/calendarList", items);
        },
        [](const QByteArray& body, QString* why) -> PageOf<GoogleCalendarInfo> {
            auto page = GoogleAPI::calendars(body, why);
            if (!page) return std::nullopt;
            return std::make_pair(std::move(page->calendars), std::move(page->next));
        },
        std::move(then));
}

void GoogleAPIReader::loadEvents(GoogleHttp::Session session, const GoogleCalendarInfo& calendar,
                                 const Interval& interval,
                                 GoogleOutcome<QList<GoogleEvent>>::Then then)
{
    // Only letters, digits and "-._~" stay: an e-mail id goes with %40, a group id with %23.
    const QByteArray path =
        QByteArrayLiteral("/calendars/") + QUrl::toPercentEncoding(calendar.id) + "/events";
    const QString base = m_deps.endpoints.apiBase;
    // Every page repeats the same interval.
    const QString from = internetTime(interval.start);
    const QString to = internetTime(interval.end);
    // Translated once per call, and the same title goes into every page of this calendar.
    const QString untitled = m_deps.language.translate("Без названия");
    const std::optional<QString> colorHex = calendar.colorHex;
    loadPages<GoogleEvent>(
        session,
        [base, path, from, to](const std::optional<QString>& token) {
            QList<QPair<QByteArray, QString>> items = {
                {"timeMin", from},
                {"timeMax", to},
                {"singleEvents", QStringLiteral("true")},
                {"orderBy", QStringLiteral("startTime")},
                {"maxResults", QStringLiteral("100")},
            };
            if (token) items.append({"pageToken", *token});
            return apiUrl(base, path, items);
        },
        [colorHex, untitled](const QByteArray& body, QString* why) -> PageOf<GoogleEvent> {
            auto page = GoogleAPI::events(body, colorHex, untitled, why);
            if (!page) return std::nullopt;
            return std::make_pair(std::move(page->events), std::move(page->next));
        },
        std::move(then));
}
