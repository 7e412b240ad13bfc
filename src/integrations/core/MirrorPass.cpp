#include "integrations/core/MirrorPass.h"

#include "platform/Uuid.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MirrorPass {

namespace {

// What an event title is made of, compared and hashed without making the title.
struct TitleParts {
    const QString* project = nullptr; // none found
    const QString* title = nullptr;

    QString text() const
    {
        if (!project) return title->isEmpty() ? QString::fromUtf16(calendarTitle) : *title;
        if (title->isEmpty()) return *project;
        return *project + QStringView(separator) + *title;
    }
    bool matches(QStringView t) const
    {
        if (!project) return t == (title->isEmpty() ? QStringView(calendarTitle) : *title);
        if (title->isEmpty()) return t == *project;
        const QStringView gap(separator);
        return t.size() == project->size() + gap.size() + title->size() && t.startsWith(*project) &&
               t.mid(project->size(), gap.size()) == gap && t.endsWith(*title);
    }

    static constexpr char16_t separator[] = u" \u00B7 ";
};

TitleParts partsOf(const Entry& entry, const QHash<QUuid, QString>& projectNames)
{
    TitleParts parts;
    parts.title = &entry.title;
    if (entry.projectID) {
        const auto project = projectNames.constFind(*entry.projectID);
        if (project != projectNames.cend()) parts.project = &*project;
    }
    return parts;
}

// The hash of what an entry's event shows: the title's parts and the note.
size_t textHash(const Entry& e, const TitleParts& title)
{
    static const QString none;
    return qHashMulti(0, title.project != nullptr, title.project ? *title.project : none,
                      *title.title, e.note);
}

// A change of the title's parts, the note, or the times in whole seconds changes the hash.
size_t hashStep(size_t seed, const Entry& e, size_t text)
{
    return qHashMulti(seed, e.id, text, qint64(std::trunc(e.start.secs)),
                      qint64(std::trunc(e.end->secs)));
}

// The last component of a mirror link's path, as it stands in the URL (percent-encoded).
std::optional<QStringView> rawLinkKey(QStringView url)
{
    const qsizetype colon = url.indexOf(u':');
    if (colon <= 0 || url.left(colon).compare(linkScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringView rest = url.mid(colon + 1);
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
    return last < 0 ? rest : rest.mid(last + 1);
}

QString decoded(QStringView key)
{
    if (!key.contains(u'%')) return key.toString();
    return QUrl::fromPercentEncoding(key.toUtf8());
}

} // namespace

QString title(const Entry& entry, const QHash<QUuid, QString>& projectNames)
{
    return partsOf(entry, projectNames).text();
}

QString link(const QUuid& entryID)
{
    return QString::fromUtf16(linkScheme) + QStringLiteral("://entry/") + tav::Uuid::text(entryID);
}

std::optional<QString> linkKey(const QString& url)
{
    const std::optional<QStringView> key = rawLinkKey(url);
    if (!key) return std::nullopt;
    return decoded(*key);
}

namespace {

// The entry id a link names, when it names one in the form the mirror writes.
std::optional<QUuid> linkedEntry(QStringView key)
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
    TitleParts title;
    // What the entry's event must show, with the exact times.
    size_t digest = 0;
};

} // namespace

// A linked event of an entry: where it is, and whether a pass found it (or wrote it) as the
// entry with this digest needs it, since when the calendar has not changed.
struct Link {
    qsizetype index = -1;
    size_t digest = 0;
    bool checked = false;
};

// The events of the window as a pass sorts them.
struct Sorted {
    // Linked events, the first of each link, in fetch order, with the entry each names (none
    // for a link that names no entry in the mirror's form); found by that entry, or by the
    // link's text.
    QList<EventStore::Event> linked;
    QList<QUuid> linkedEntry;
    QHash<QUuid, Link> byEntry;
    QHash<QString, qsizetype> byOtherKey;
    QList<EventStore::Event> duplicates;
    // Events without a link, found by their title.
    QList<EventStore::Event> loose;
    QHash<QString, QList<qsizetype>> looseByTitle;
};

struct Memory::State {
    QString calendarID;
    quint64 revision = 0;
    Interval window;
    Sorted sorted;
};

Memory::Memory() = default;
Memory::~Memory() = default;

void Memory::forget()
{
    state.reset();
}

namespace {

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
    // The program's calendar as it is made: without events, under the identifier when given.
    static EventStore::Calendar fresh(const QString& id = QString());
    // The calendar under the stored identifier made again in place of a damaged one.
    std::optional<EventStore::Calendar> remade(const QString& id);
    // Sets the window [lower, upper) and records its start.
    void window(Moment& lower, Moment& upper);
    // Reads the events of [lower, upper), but those of `known`, which were read before.
    void fetch(const EventStore::Calendar& calendar, Moment lower, Moment upper,
               std::optional<Interval> known = std::nullopt);
    void sort(EventStore::Event&& event);
    void remember(const EventStore::Calendar& calendar);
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

    Sorted m_s;
    // Which linked events an entry has taken.
    std::vector<bool> m_taken;
    Interval m_window;

    int m_removals = 0;
    bool m_failed = false;
    QSet<QString> m_logged;
};

Outcome Pass::run()
{
    if (m_in.reset) m_events.reset();
    size_t h = 0;
    for (const Entry& e : m_in.entries) {
        if (!e.end) continue;
        Finished f{&e, partsOf(e, m_in.projectNames)};
        const size_t text = textHash(e, f.title);
        h = hashStep(h, e, text);
        f.digest = qHashMulti(text, e.start.secs, e.end->secs);
        m_finished.push_back(f);
    }
    m_out.signature = h;
    if (m_in.lastSignature == m_out.signature) return m_out;
    // What the last pass left is taken out: it is there again only when this one completes.
    std::unique_ptr<Memory::State> kept = m_in.memory ? std::move(m_in.memory->state) : nullptr;
    if (m_in.reset) kept.reset();

    const std::optional<EventStore::Calendar> cal = calendar();
    if (!cal) {
        m_out.end = Outcome::End::noCalendar;
        m_out.log << QStringLiteral("не удалось создать календарь");
        return m_out;
    }
    Moment lower, upper;
    window(lower, upper);
    m_window = {lower, upper};
    if (kept && kept->calendarID == cal->id && kept->window.start == lower &&
        kept->window.end <= upper && m_events.revision(*cal) == kept->revision) {
        m_s = std::move(kept->sorted);
        m_out.remembered = true;
        if (kept->window.end < upper) fetch(*cal, kept->window.end, upper, kept->window);
    } else {
        m_s.linked.reserve(qsizetype(m_finished.size()));
        m_s.linkedEntry.reserve(qsizetype(m_finished.size()));
        m_s.byEntry.reserve(qsizetype(m_finished.size()));
        fetch(*cal, lower, upper);
    }
    kept.reset();
    m_taken.assign(size_t(m_s.linked.size()), false);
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
    if (m_out.complete && m_in.memory) remember(*cal);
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
        // A damaged file keeps its name: a desktop calendar subscribed to it goes on reading it.
        if (m_events.damaged(m_in.calendarID)) return remade(m_in.calendarID);
    }
    for (const EventStore::Calendar& c : m_events.calendars()) {
        if (c.title == title && c.allowsContentModifications) {
            m_out.calendarID = c.id;
            return c;
        }
    }
    EventStore::Calendar made = fresh();
    if (m_events.saveCalendar(made)) return std::nullopt;
    m_out.calendarID = made.id;
    return made;
}

EventStore::Calendar Pass::fresh(const QString& id)
{
    EventStore::Calendar c;
    c.id = id;
    c.title = QString::fromUtf16(calendarTitle);
    c.color = QString::fromUtf16(calendarColor);
    return c;
}

std::optional<EventStore::Calendar> Pass::remade(const QString& id)
{
    QString aside;
    if (const EventStore::Error error = m_events.remake(fresh(id), aside)) {
        m_out.log << QStringLiteral("файл календаря повреждён и не записан заново: ") + *error;
        return std::nullopt;
    }
    m_out.log << QStringLiteral(
                     "файл календаря повреждён и записан заново, прежний сохранён как ") +
                     aside;
    return m_events.calendar(id);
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

void Pass::fetch(const EventStore::Calendar& calendar, Moment lower, Moment upper,
                 std::optional<Interval> known)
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
        QList<EventStore::Event> found = m_events.events(cursor, end, {calendar});
        for (EventStore::Event& e : found) {
            const bool timed = e.start && e.end;
            if (known &&
                (!timed || EventStore::overlaps(*e.start, *e.end, known->start, known->end)))
                continue;
            if (!timed || *e.start < cursor) {
                if (reaching.contains(keyOf(e))) continue;
            }
            if (!timed || (*e.end > end && *e.end > *e.start)) reaching.insert(keyOf(e));
            sort(std::move(e));
        }
        cursor = end;
    }
}

void Pass::sort(EventStore::Event&& e)
{
    const std::optional<QStringView> raw = e.url ? rawLinkKey(*e.url) : std::nullopt;
    if (!raw) {
        if (e.title) m_s.looseByTitle[*e.title].append(m_s.loose.size());
        m_s.loose.append(std::move(e));
        return;
    }
    // The links the mirror writes name their entry plainly; any other text is taken decoded.
    std::optional<QUuid> entry = linkedEntry(*raw);
    QString other;
    if (!entry) {
        other = decoded(*raw);
        entry = linkedEntry(other);
    }
    const bool seen = entry ? m_s.byEntry.contains(*entry) : m_s.byOtherKey.contains(other);
    if (seen) {
        m_s.duplicates.append(std::move(e));
        return;
    }
    if (entry)
        m_s.byEntry.insert(*entry, Link{m_s.linked.size()});
    else
        m_s.byOtherKey.insert(other, m_s.linked.size());
    m_s.linked.append(std::move(e));
    m_s.linkedEntry.append(entry.value_or(QUuid()));
}

std::optional<qsizetype> Pass::adoptable(const Finished& f) const
{
    if (m_s.looseByTitle.isEmpty()) return std::nullopt;
    const auto candidates = m_s.looseByTitle.constFind(f.title.text());
    if (candidates == m_s.looseByTitle.cend()) return std::nullopt;
    for (const qsizetype i : *candidates) {
        const EventStore::Event& e = m_s.loose.at(i);
        if (near(e.start, f.entry->start) && near(e.end, *f.entry->end)) return i;
    }
    return std::nullopt;
}

void Pass::mirror(const Finished& f, const EventStore::Calendar& calendar)
{
    const Entry& entry = *f.entry;
    const EventStore::Event* found = nullptr;
    std::optional<qsizetype> adopted;
    Link* linked = nullptr;
    const auto it = m_s.byEntry.find(entry.id);
    if (it != m_s.byEntry.end() && !m_taken[size_t(it->index)]) {
        linked = &*it;
        m_taken[size_t(linked->index)] = true;
        // Found as this entry needs it before, and nothing has changed since.
        if (linked->checked && linked->digest == f.digest) return;
        found = &m_s.linked.at(linked->index);
    } else if ((adopted = adoptable(f))) {
        // Adopted events keep having no link; the next pass finds them by title and times.
        found = &m_s.loose.at(*adopted);
    }
    if (found && found->title && f.title.matches(*found->title) &&
        QStringView(found->notes ? *found->notes : QString()) == entry.note &&
        near(found->start, entry.start) && near(found->end, *entry.end)) {
        if (linked) *linked = {linked->index, f.digest, true};
        return;
    }

    EventStore::Event event;
    if (found) {
        event = *found;
    } else {
        event = EventStore::newEvent(calendar);
        event.url = link(entry.id);
    }
    event.title = f.title.text();
    event.notes = entry.note.isEmpty() ? std::nullopt : std::optional<QString>(entry.note);
    event.start = entry.start;
    event.end = *entry.end;
    event.availability = EventStore::Availability::free;
    if (const EventStore::Error error = m_events.save(event)) {
        failed(QStringLiteral("не удалось сохранить событие: "), *error);
        return;
    }
    ++m_out.saved;
    // The event as it is now, for the entries after this one and for the next pass: an adopted
    // event is one event of the store, which another entry may find as well.
    if (adopted) {
        m_s.loose[*adopted] = std::move(event);
    } else if (linked) {
        m_s.linked[linked->index] = std::move(event);
        *linked = {linked->index, f.digest, true};
    } else {
        m_s.byEntry.insert(entry.id, Link{m_s.linked.size(), f.digest, true});
        m_s.linked.append(std::move(event));
        m_s.linkedEntry.append(entry.id);
        m_taken.push_back(true);
    }
}

void Pass::removeLeftovers()
{
    QList<EventStore::Event> gone;
    for (qsizetype i = 0; i < m_s.linked.size(); ++i)
        if (!m_taken[size_t(i)]) gone.append(m_s.linked.at(i));
    gone += m_s.duplicates;
    m_removals = int(gone.size());
    for (const EventStore::Event& e : std::as_const(gone)) {
        // A failed removal says nothing in the log, but the pass is not complete.
        if (m_events.remove(e))
            m_failed = true;
        else
            ++m_out.removed;
    }
}

void Pass::remember(const EventStore::Calendar& calendar)
{
    const std::optional<quint64> revision = m_events.revision(calendar);
    if (!revision) return;
    auto state = std::make_unique<Memory::State>();
    state->calendarID = calendar.id;
    state->revision = *revision;
    state->window = m_window;
    // What is left after the removals: the events the entries took, and the loose ones. When
    // nothing was removed, that is all of it as it stands.
    if (m_removals == 0) {
        state->sorted = std::move(m_s);
        m_in.memory->state = std::move(state);
        return;
    }
    Sorted& next = state->sorted;
    next.linked.reserve(m_s.linked.size());
    next.linkedEntry.reserve(m_s.linked.size());
    next.byEntry.reserve(m_s.linked.size());
    for (qsizetype i = 0; i < m_s.linked.size(); ++i) {
        if (!m_taken[size_t(i)]) continue;
        Link link = m_s.byEntry.value(m_s.linkedEntry.at(i));
        link.index = next.linked.size();
        next.byEntry.insert(m_s.linkedEntry.at(i), link);
        next.linkedEntry.append(m_s.linkedEntry.at(i));
        next.linked.append(std::move(m_s.linked[i]));
    }
    next.loose = std::move(m_s.loose);
    next.looseByTitle = std::move(m_s.looseByTitle);
    m_in.memory->state = std::move(state);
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
