#include "integrations/core/MirrorPass.h"

#include "platform/Uuid.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MirrorPass {

QString title(const Entry& entry, const QHash<QUuid, QString>& projectNames)
{
    const auto project =
        entry.projectID ? projectNames.constFind(*entry.projectID) : projectNames.cend();
    if (project == projectNames.cend())
        return entry.title.isEmpty() ? QString::fromUtf16(calendarTitle) : entry.title;
    if (entry.title.isEmpty()) return *project;
    return *project + QStringLiteral(" \u00B7 ") + entry.title;
}

namespace {

size_t hashStep(size_t seed, const Entry& e, const QString& title)
{
    return qHashMulti(seed, e.id, title, e.note, qint64(std::trunc(e.start.secs)),
                      qint64(std::trunc(e.end->secs)));
}

} // namespace

quint64 signature(const QList<Entry>& entries, const QHash<QUuid, QString>& projectNames)
{
    size_t h = 0;
    for (const Entry& e : entries)
        if (e.end) h = hashStep(h, e, title(e, projectNames));
    return h;
}

QString link(const QUuid& entryID)
{
    return QString::fromUtf16(linkScheme) + QStringLiteral("://entry/") + tav::Uuid::text(entryID);
}

std::optional<QString> linkKey(const QString& url)
{
    const qsizetype colon = url.indexOf(u':');
    if (colon <= 0 || QStringView(url).left(colon).compare(linkScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringView rest = QStringView(url).mid(colon + 1);
    const auto tail =
        std::find_if(rest.begin(), rest.end(), [](QChar c) { return c == u'?' || c == u'#'; });
    rest = rest.left(tail - rest.begin());
    // After "//" comes the host, which is not examined.
    if (rest.startsWith(u"//")) {
        const qsizetype slash = rest.indexOf(u'/', 2);
        rest = slash < 0 ? QStringView() : rest.mid(slash);
    }
    // The last component; a slash at the end does not make an empty one.
    while (rest.size() > 1 && rest.endsWith(u'/'))
        rest.chop(1);
    const qsizetype last = rest.lastIndexOf(u'/');
    const QStringView component = last < 0 ? rest : rest.mid(last + 1);
    if (!component.contains(u'%')) return component.toString();
    return QUrl::fromPercentEncoding(component.toUtf8());
}

namespace {

// The entry id a link names, when it names one in the form the mirror writes.
std::optional<QUuid> linkedEntry(const QString& key)
{
    if (key.size() != 36) return std::nullopt;
    for (const QChar c : key)
        if (c.isLower()) return std::nullopt;
    const QUuid id = QUuid::fromString(key);
    if (id.isNull()) return std::nullopt;
    return id;
}

bool near(const std::optional<Moment>& a, Moment b)
{
    return a && std::abs(*a - b) < 1.0;
}

struct Finished {
    const Entry* entry;
    QString title;
};

class Pass {
public:
    Pass(EventStore& events, const Input& input)
        : m_events(events)
        , m_in(input)
    {
    }

    Outcome run();

private:
    std::optional<EventStore::Calendar> calendar();
    // Sets the window [lower, upper) and records its start.
    void window(Moment& lower, Moment& upper);
    void fetch(const EventStore::Calendar& calendar, Moment lower, Moment upper);
    void sort(const EventStore::Event& event);
    void mirror(const Finished& f, const EventStore::Calendar& calendar);
    std::optional<qsizetype> adoptable(const Finished& f) const;
    void removeLeftovers();
    void commit();
    void failed(const QString& what, const QString& error);
    bool stopped() const { return m_in.stop && m_in.stop->load(std::memory_order_relaxed); }

    EventStore& m_events;
    const Input& m_in;
    Outcome m_out;
    std::vector<Finished> m_finished;

    // Linked events, the first of each link, in fetch order; found by the entry they name (or
    // by the link's text when it names none in the mirror's form).
    QList<EventStore::Event> m_linked;
    std::vector<bool> m_taken;
    QHash<QUuid, qsizetype> m_byEntry;
    QHash<QString, qsizetype> m_byOtherKey;
    QList<EventStore::Event> m_duplicates;
    // Events without a link, found by their title.
    QList<EventStore::Event> m_loose;
    QHash<QString, QList<qsizetype>> m_looseByTitle;

    int m_removals = 0;
    bool m_failed = false;
    QSet<QString> m_logged;
};

Outcome Pass::run()
{
    if (m_in.reset) m_events.reset();
    for (const Entry& e : m_in.entries)
        if (e.end) m_finished.push_back({&e, title(e, m_in.projectNames)});
    size_t h = 0;
    for (const Finished& f : m_finished)
        h = hashStep(h, *f.entry, f.title);
    m_out.signature = h;
    if (m_in.lastSignature == m_out.signature) return m_out;

    const std::optional<EventStore::Calendar> cal = calendar();
    if (!cal) {
        m_out.end = Outcome::End::noCalendar;
        m_out.log << QStringLiteral("не удалось создать календарь");
        return m_out;
    }
    Moment lower, upper;
    window(lower, upper);
    fetch(*cal, lower, upper);
    for (size_t i = 0; i < m_finished.size(); ++i) {
        if (i % 256 == 0 && stopped()) {
            m_events.reset();
            m_out.end = Outcome::End::stopped;
            return m_out;
        }
        mirror(m_finished[i], *cal);
    }
    removeLeftovers();
    if (m_removals > 0 || m_out.saved > 0) commit();
    m_out.end = Outcome::End::done;
    m_out.complete = !m_failed;
    return m_out;
}

std::optional<EventStore::Calendar> Pass::calendar()
{
    const QString title = QString::fromUtf16(calendarTitle);
    if (!m_in.calendarID.isNull()) {
        if (std::optional<EventStore::Calendar> stored = m_events.calendar(m_in.calendarID)) {
            if (stored->title == QStringView(formerTitle) && stored->allowsContentModifications) {
                EventStore::Calendar renamed = *stored;
                renamed.title = title;
                // A failure leaves it under its old title, in use all the same.
                if (!m_events.saveCalendar(renamed)) stored = renamed;
            }
            return stored;
        }
    }
    for (const EventStore::Calendar& c : m_events.calendars()) {
        if (c.title == title && c.allowsContentModifications) {
            m_out.calendarID = c.id;
            return c;
        }
    }
    QStringList candidates;
    const QList<EventStore::Source> sources = m_events.sources();
    const auto local = std::find_if(sources.begin(), sources.end(),
                                    [](const EventStore::Source& s) { return s.local; });
    if (local != sources.end()) candidates << local->id;
    if (const auto fallback = m_events.defaultCalendarForNewEvents())
        candidates << fallback->sourceID;
    for (const QString& source : std::as_const(candidates)) {
        EventStore::Calendar made;
        made.title = title;
        made.color = QString::fromUtf16(calendarColor);
        made.sourceID = source;
        if (!m_events.saveCalendar(made)) {
            m_out.calendarID = made.id;
            return made;
        }
    }
    return std::nullopt;
}

void Pass::window(Moment& lower, Moment& upper)
{
    const Moment now = m_in.now;
    Moment latest = now;
    lower = m_finished.empty() ? now - emptyWindow : Moment::distantFuture();
    for (const Finished& f : m_finished) {
        lower = std::min(lower, f.entry->start);
        latest = std::max({latest, f.entry->start, *f.entry->end});
    }
    if (m_in.from && *m_in.from < lower) lower = *m_in.from;
    // Stored before the day of margin, so that the window does not grow by a day a pass.
    m_out.from = lower;
    lower -= day;
    // To a day after the latest end: an entry that ends ahead of now is found again.
    upper = latest + day;
}

void Pass::fetch(const EventStore::Calendar& calendar, Moment lower, Moment upper)
{
    // An event that reaches into the next span is found there again; only such events are
    // remembered, by their identifier (or the store's mark when they have none).
    QSet<QString> reaching;
    const auto keyOf = [](const EventStore::Event& e) -> QString {
        if (e.identifier) return *e.identifier;
        if (e.handle != 0) return QStringLiteral("#") + QString::number(e.handle);
        return QUuid::createUuid().toString();
    };
    for (Moment cursor = lower; cursor < upper;) {
        const Moment end = std::min(cursor + chunk, upper);
        for (const EventStore::Event& e : m_events.events(cursor, end, {calendar})) {
            const bool known = e.start && e.end;
            if (!known || *e.start < cursor) {
                if (reaching.contains(keyOf(e))) continue;
            }
            if (!known || (*e.end > end && *e.end > *e.start)) reaching.insert(keyOf(e));
            sort(e);
        }
        cursor = end;
    }
}

void Pass::sort(const EventStore::Event& e)
{
    const std::optional<QString> key = e.url ? linkKey(*e.url) : std::nullopt;
    if (!key) {
        if (e.title) m_looseByTitle[*e.title].append(m_loose.size());
        m_loose.append(e);
        return;
    }
    const std::optional<QUuid> entry = linkedEntry(*key);
    const bool seen = entry ? m_byEntry.contains(*entry) : m_byOtherKey.contains(*key);
    if (seen) {
        m_duplicates.append(e);
        return;
    }
    if (entry)
        m_byEntry.insert(*entry, m_linked.size());
    else
        m_byOtherKey.insert(*key, m_linked.size());
    m_linked.append(e);
    m_taken.push_back(false);
}

std::optional<qsizetype> Pass::adoptable(const Finished& f) const
{
    const auto candidates = m_looseByTitle.constFind(f.title);
    if (candidates == m_looseByTitle.cend()) return std::nullopt;
    for (const qsizetype i : *candidates) {
        const EventStore::Event& e = m_loose.at(i);
        if (near(e.start, f.entry->start) && near(e.end, *f.entry->end)) return i;
    }
    return std::nullopt;
}

void Pass::mirror(const Finished& f, const EventStore::Calendar& calendar)
{
    const Entry& entry = *f.entry;
    EventStore::Event event;
    std::optional<qsizetype> adopted;
    const qsizetype linked = m_byEntry.value(entry.id, -1);
    if (linked >= 0 && !m_taken[size_t(linked)]) {
        m_taken[size_t(linked)] = true;
        event = m_linked.at(linked);
    } else if ((adopted = adoptable(f))) {
        // Adopted events keep having no link; the next pass finds them by title and times.
        event = m_loose.at(*adopted);
    } else {
        event = EventStore::newEvent(calendar);
        event.url = link(entry.id);
    }

    if (event.title == f.title && event.notes.value_or(QString()) == entry.note &&
        near(event.start, entry.start) && near(event.end, *entry.end))
        return;

    event.title = f.title;
    event.notes = entry.note.isEmpty() ? std::nullopt : std::optional<QString>(entry.note);
    event.start = entry.start;
    event.end = *entry.end;
    event.availability = EventStore::Availability::free;
    if (const EventStore::Error error = m_events.save(event)) {
        failed(QStringLiteral("не удалось сохранить событие: "), *error);
        return;
    }
    ++m_out.saved;
    // An adopted event is one event of the store: another entry that looks for it sees it as
    // it is now.
    if (adopted) m_loose[*adopted] = event;
}

void Pass::removeLeftovers()
{
    QList<EventStore::Event> gone;
    for (qsizetype i = 0; i < m_linked.size(); ++i)
        if (!m_taken[size_t(i)]) gone.append(m_linked.at(i));
    gone += m_duplicates;
    m_removals = int(gone.size());
    for (const EventStore::Event& e : std::as_const(gone)) {
        // A failed removal says nothing in the log, but the pass is not complete.
        if (m_events.remove(e))
            m_failed = true;
        else
            ++m_out.removed;
    }
}

void Pass::commit()
{
    if (const EventStore::Error error = m_events.commit()) {
        failed(QStringLiteral("календарь не сохранён: "), *error);
        return;
    }
    m_out.committed = true;
}

void Pass::failed(const QString& what, const QString& error)
{
    m_failed = true;
    // One line for each different failure: a calendar that refuses every event says so once
    // a pass, not once an entry.
    const QString line = what + error;
    if (m_logged.contains(line)) return;
    m_logged.insert(line);
    m_out.log << line;
}

} // namespace

Outcome run(EventStore& events, const Input& input)
{
    return Pass(events, input).run();
}

} // namespace MirrorPass
