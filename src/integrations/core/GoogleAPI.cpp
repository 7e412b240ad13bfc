/*
 * Reads Google Calendar API pages of events and of calendars into the program's types, and does so
 * strictly. A Strict reader takes every field and keeps the first reason a page is unreadable, and
 * any such reason fails the whole page with that reason in *error. Events go from the JSON into
 * Item records and then through convert(), which drops cancelled, declined and undatable ones and
 * turns times into Moments. sorted(), color() and webLink() order events, read "#rrggbb" colours
 * and accept only absolute web links.
 */
#include "integrations/core/GoogleAPI.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <numeric>

namespace GoogleAPI {

namespace {

// Reads the fields of a page and remembers the first reason the page is unreadable.
class Strict {
public:
    bool ok() const { return m_why.isEmpty(); }
    const QString& why() const { return m_why; }

    void fail(const QString& why)
    {
        // Later failures keep the first reason, so the error names what went wrong first in the
        // page.
        if (m_why.isEmpty()) m_why = why;
    }

    // A value of the object; none when the key is missing or null, and also when the value is
    // of another type, which fails the page.
    std::optional<QString> text(const QJsonObject& o, QLatin1StringView key)
    {
        // present() has already failed the page for a wrong type; here only a string gives a
        // value.
        const QJsonValue v = present(o, key, &QJsonValue::isString, "text");
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    }
    std::optional<bool> boolean(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = present(o, key, &QJsonValue::isBool, "Boolean");
        return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
    }
    std::optional<QJsonObject> object(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = present(o, key, &QJsonValue::isObject, "object");
        return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
    }
    // The objects of an array; an element of another type fails the page.
    std::optional<QList<QJsonObject>> objects(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = present(o, key, &QJsonValue::isArray, "array");
        if (!v.isArray()) return std::nullopt;
        const QJsonArray array = v.toArray();
        QList<QJsonObject> list;
        list.reserve(array.size());
        for (const QJsonValue& element : array) {
            // One element that is not an object fails the page and gives no list at all, not a
            // partial one.
            if (!element.isObject()) {
                fail(QStringLiteral("an element of \"") + key +
                     QStringLiteral("\" is not an object"));
                return std::nullopt;
            }
            list.append(element.toObject());
        }
        return list;
    }
    // The item's id: a text that must be there.
    QString id(const QJsonObject& o)
    {
        const auto id = text(o, QLatin1StringView("id"));
        // A missing id fails the page but still gives an empty id, so reading carries on until the
        // caller checks ok().
        if (!id) fail(QStringLiteral("an item has no \"id\""));
        return id.value_or(QString());
    }

private:
    // The value under the key when it is of the expected type; undefined otherwise (a value of
    // another type also fails the page).
    QJsonValue present(const QJsonObject& o, QLatin1StringView key, bool (QJsonValue::*is)() const,
                       const char* type)
    {
        const QJsonValue v = o.value(key);
        // A null value counts as missing, not as a wrong type.
        if (v.isUndefined() || v.isNull()) return QJsonValue(QJsonValue::Undefined);
        if ((v.*is)()) return v;
        fail(QStringLiteral("\"") + key + QStringLiteral("\" is not a ") + QLatin1StringView(type));
        return QJsonValue(QJsonValue::Undefined);
    }

    QString m_why;
};

// The root object of a page, or none with the reason.
std::optional<QJsonObject> root(const QByteArray& body, Strict& read)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // The reason carries the parser's message and the offset of the error.
    if (error.error != QJsonParseError::NoError) {
        read.fail(QStringLiteral("the page is not JSON (") + error.errorString() +
                  QStringLiteral(" at ") + QString::number(error.offset) + QLatin1Char(')'));
        return std::nullopt;
    }
    if (!doc.isObject()) {
        read.fail(QStringLiteral("the page is not a JSON object"));
        return std::nullopt;
    }
    return doc.object();
}

struct When {
    std::optional<QString> date;
    std::optional<QString> dateTime;
};

struct Attendee {
    std::optional<bool> self;
    std::optional<QString> responseStatus;
};

struct EntryPoint {
    std::optional<QString> type;
    std::optional<QString> uri;
};

struct Item {
    QString id;
    std::optional<QString> status;
    std::optional<QString> summary;
    std::optional<When> start;
    std::optional<When> end;
    std::optional<QList<Attendee>> attendees;
    std::optional<QString> hangoutLink;
    std::optional<QString> htmlLink;
    // Present when the item has conference data with entry points.
    std::optional<QList<EntryPoint>> entryPoints;
};

constexpr QLatin1StringView key(const char* k)
{
    return QLatin1StringView(k);
}

std::optional<When> readWhen(const QJsonObject& item, const char* name, Strict& read)
{
    // A missing start or end gives none; within it, date and dateTime are each optional.
    const auto o = read.object(item, key(name));
    if (!o) return std::nullopt;
    return When{read.text(*o, key("date")), read.text(*o, key("dateTime"))};
}

Item readItem(const QJsonObject& o, Strict& read)
{
    Item item;
    item.id = read.id(o);
    item.status = read.text(o, key("status"));
    item.summary = read.text(o, key("summary"));
    item.start = readWhen(o, "start", read);
    item.end = readWhen(o, "end", read);
    // Attendees are kept only when the array is present; an empty array gives an empty list, not
    // none.
    if (const auto list = read.objects(o, key("attendees"))) {
        item.attendees.emplace();
        for (const QJsonObject& a : *list)
            item.attendees->append(
                {read.boolean(a, key("self")), read.text(a, key("responseStatus"))});
    }
    item.hangoutLink = read.text(o, key("hangoutLink"));
    item.htmlLink = read.text(o, key("htmlLink"));
    // Entry points are read only inside conferenceData; without it the item has none.
    if (const auto conference = read.object(o, key("conferenceData"))) {
        if (const auto list = read.objects(*conference, key("entryPoints"))) {
            item.entryPoints.emplace();
            for (const QJsonObject& p : *list)
                item.entryPoints->append(
                    {read.text(p, key("entryPointType")), read.text(p, key("uri"))});
        }
    }
    // Read with the item, so that a wrong type fails the page, though nothing consults it.
    read.text(o, key("eventType"));
    return item;
}

// An internet date-time: a date, "T", a time with seconds, an optional fraction of a second
// and a zone designator, Z or an offset with a colon.
std::optional<Moment> internetDateTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(\\.[0-9]+)?"
        "(?:Z|([+-])([0-9]{2}):([0-9]{2}))$"));
    // The pattern requires seconds and a zone and allows a fraction of any length.
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&](int group) { return m.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // Out-of-range fields such as month 13, hour 24 or second 60 give none.
    if (!day.isValid() || !time.isValid()) return std::nullopt;
    int offset = 0;
    if (m.capturedLength(8) > 0) {
        const int hours = number(9), minutes = number(10);
        // Offsets past 23 hours or 59 minutes give none.
        if (hours > 23 || minutes > 59) return std::nullopt;
        // The offset counts seconds east of UTC and is subtracted below: 09:30:00+02:00 becomes
        // 07:30 UTC.
        offset = (hours * 3600 + minutes * 60) * (m.capturedView(8) == u'-' ? -1 : 1);
    }
    const double fraction =
        m.capturedLength(7) > 0 ? QString(QStringLiteral("0") + m.capturedView(7)).toDouble() : 0.0;
    const qint64 utc = QDateTime(day, time, QTimeZone::utc()).toSecsSinceEpoch() - offset;
    return Moment(double(utc) + fraction);
}

// A calendar date: local midnight at its start, in the time zone in force now.
std::optional<Moment> calendarDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate day(m.capturedView(1).toInt(), m.capturedView(2).toInt(),
                    m.capturedView(3).toInt());
    if (!day.isValid()) return std::nullopt;
    // Midnight at the start of that day in the machine's current zone, as seconds, so all-day
    // dates follow the local zone.
    return Moment(double(day.startOfDay().toMSecsSinceEpoch()) / 1000.0);
}

struct Time {
    Moment at;
    bool allDay = false;
};

// A start or end: its date-time when given (its date is then not looked at), else its date.
std::optional<Time> date(const std::optional<When>& when)
{
    if (!when) return std::nullopt;
    // A dateTime that does not parse gives none, even when a date is present as well.
    if (when->dateTime) {
        const auto at = internetDateTime(*when->dateTime);
        return at ? std::optional<Time>(Time{*at, false}) : std::nullopt;
    }
    if (when->date) {
        const auto at = calendarDate(*when->date);
        return at ? std::optional<Time>(Time{*at, true}) : std::nullopt;
    }
    return std::nullopt;
}

// Whether the first attendee marked as the connected user declined.
bool declined(const Item& item)
{
    if (!item.attendees) return false;
    // Only the first attendee marked self decides; later ones are not looked at.
    for (const Attendee& a : *item.attendees)
        if (a.self.value_or(false)) return a.responseStatus == QStringLiteral("declined");
    return false;
}

std::optional<QUrl> meetingLink(const Item& item)
{
    // A hangoutLink decides alone: if it is not a web link there is no meeting link, and entry
    // points are not tried.
    if (item.hangoutLink) return webLink(*item.hangoutLink);
    if (!item.entryPoints) return std::nullopt;
    for (const EntryPoint& p : *item.entryPoints)
        if (p.type == QStringLiteral("video")) return p.uri ? webLink(*p.uri) : std::nullopt;
    return std::nullopt;
}

std::optional<GoogleEvent> convert(const Item& item, const std::optional<QString>& colorHex,
                                   const QString& untitled)
{
    // An event is dropped when it is cancelled, declined by the user, or has a start or end that
    // is missing or unreadable.
    if (item.status == QStringLiteral("cancelled") || declined(item)) return std::nullopt;
    const auto start = date(item.start);
    if (!start) return std::nullopt;
    const auto end = date(item.end);
    if (!end) return std::nullopt;
    GoogleEvent event;
    event.id = item.id;
    // An empty or missing summary gets the untitled text.
    event.title = item.summary && !item.summary->isEmpty() ? *item.summary : untitled;
    event.start = start->at;
    event.end = end->at;
    // Whether the event is all-day follows the start alone.
    event.isAllDay = start->allDay;
    event.colorHex = colorHex;
    event.meetingURL = meetingLink(item);
    event.link = item.htmlLink ? webLink(*item.htmlLink) : std::nullopt;
    return event;
}

void setError(QString* error, const Strict& read)
{
    if (error) *error = read.why();
}

} // namespace

std::optional<EventsPage> events(const QByteArray& body, const std::optional<QString>& colorHex,
                                 const QString& untitled, QString* error)
{
    Strict read;
    const auto page = root(body, read);
    QList<Item> items;
    std::optional<QString> next;
    if (page) {
        if (const auto list = read.objects(*page, key("items"))) {
            items.reserve(list->size());
            for (const QJsonObject& o : *list) {
                items.append(readItem(o, read));
                // Reading stops at the first bad item; the error is reported below.
                if (!read.ok()) break;
            }
        }
        // next stays none when the page has no token.
        next = read.text(*page, key("nextPageToken"));
    }
    if (!read.ok()) {
        setError(error, read);
        return std::nullopt;
    }
    EventsPage result;
    result.next = next;
    result.events.reserve(items.size());
    for (const Item& item : items)
        if (auto event = convert(item, colorHex, untitled)) result.events.append(std::move(*event));
    return result;
}

std::optional<CalendarsPage> calendars(const QByteArray& body, QString* error)
{
    Strict read;
    const auto page = root(body, read);
    CalendarsPage result;
    if (page) {
        if (const auto list = read.objects(*page, key("items"))) {
            for (const QJsonObject& o : *list) {
                GoogleCalendarInfo calendar;
                calendar.id = read.id(o);
                const auto summary = read.text(o, key("summary"));
                const auto own = read.text(o, key("summaryOverride"));
                calendar.colorHex = read.text(o, key("backgroundColor"));
                calendar.isPrimary = read.boolean(o, key("primary")).value_or(false);
                calendar.isSelectedInGoogle = read.boolean(o, key("selected")).value_or(false);
                const bool deleted = read.boolean(o, key("deleted")).value_or(false);
                if (!read.ok()) break;
                // The user's own name comes first, then the summary, then the id.
                calendar.name = own ? *own : summary ? *summary : calendar.id;
                // Deleted calendars are still read, so their fields' types are checked, but they
                // are not listed.
                if (!deleted) result.calendars.append(calendar);
            }
        }
        result.next = read.text(*page, key("nextPageToken"));
    }
    if (!read.ok()) {
        setError(error, read);
        return std::nullopt;
    }
    return result;
}

QList<GoogleEvent> sorted(QList<GoogleEvent> events)
{
    // The composed form of each title once, not once per comparison.
    struct Key {
        qsizetype index;
        QList<uint> title;
    };
    // Each title is normalized to NFC and turned into code points once.
    std::vector<Key> keys(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        keys[size_t(i)] = {i, events[i].title.normalized(QString::NormalizationForm_C).toUcs4()};
    // All-day events come first, then earlier starts, then titles compared by code point;
    // stable_sort keeps equal events in input order.
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& ka, const Key& kb) {
        const GoogleEvent& a = events[ka.index];
        const GoogleEvent& b = events[kb.index];
        if (a.isAllDay != b.isAllDay) return a.isAllDay;
        if (a.start != b.start) return a.start < b.start;
        return std::lexicographical_compare(ka.title.begin(), ka.title.end(), kb.title.begin(),
                                            kb.title.end());
    });
    QList<GoogleEvent> result;
    result.reserve(events.size());
    // Events are moved out in the sorted order of their indexes.
    for (const Key& k : keys)
        result.append(std::move(events[k.index]));
    return result;
}

std::optional<Rgb> color(const std::optional<QString>& hex)
{
    // Only a seven-character text starting with '#' is read.
    if (!hex || hex->size() != 7 || !hex->startsWith(u'#')) return std::nullopt;
    const QStringView digits = QStringView(*hex).mid(1);
    qsizetype at = 0;
    bool negative = false;
    // A leading sign is accepted and leaves five digits: "#-00001" reads as 1, is negated, and its
    // low three bytes are all ff, which gives white.
    if (digits[0] == u'+' || digits[0] == u'-') {
        negative = digits[0] == u'-';
        at = 1;
    }
    qint64 value = 0;
    for (; at < digits.size(); ++at) {
        const QChar c = digits[at];
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
        if (c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
        // Any character that is not a hex digit gives none.
        if (d < 0) return std::nullopt;
        value = value * 16 + d;
    }
    // The bits of the two's complement form when the sign made it negative.
    const quint64 bits = quint64(negative ? -value : value);
    // For "#ff8000" the value is 0xff8000: red 1.0, green 128/255 (about 0.502), blue 0.
    return Rgb{double((bits >> 16) & 0xff) / 255.0, double((bits >> 8) & 0xff) / 255.0,
               double(bits & 0xff) / 255.0};
}

std::optional<QUrl> webLink(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    // StrictMode rejects text with characters a URL may not hold.
    const QUrl url(text, QUrl::StrictMode);
    // Relative URLs and URLs without a host, such as mailto: ones, give none.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme();
    // Only http and https are accepted.
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return std::nullopt;
    return url;
}

} // namespace GoogleAPI
