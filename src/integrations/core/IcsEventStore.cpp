/*
 * Keeps each calendar of a folder as an iCalendar file, parsed with libical into a header (the
 * calendar's own properties) and one item per component, which holds the component's text and, for
 * an event, its decoded fields. refresh() compares each file's stat stamp with the one recorded
 * and reloads only the files that changed, remembering those that would not parse by their stamp;
 * calendar(), calendars(), events(), revision() and damaged() all call it first. save() and
 * remove() change only the items in memory and mark the file dirty, and commit() writes each dirty
 * file through write(), which renders the bytes, replaces the file and then drops removed items.
 * render() reuses the bytes before the first changed item, so edits near the end rewrite little.
 * Handles and revisions each come from one counter shared by all files.
 */
#include "integrations/core/IcsEventStore.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

#include <libical/ical.h>

namespace {

const QByteArray kBegin = QByteArrayLiteral("BEGIN:VCALENDAR\r\n");
// render() relies on the written bytes ending with exactly this text: it cuts kEnd.size() bytes
// off the end to add new items before it.
const QByteArray kEnd = QByteArrayLiteral("END:VCALENDAR\r\n");
const char* const kProductID = "-//Tavrine//Tavrine//EN";
// The calendar's title is kept in this X- property, which xProperty() matches without regard to
// case.
const char* const kTitleProperty = "X-WR-CALNAME";

// Lets a unique_ptr free a parsed or built component, with its properties and subcomponents, when
// it goes out of scope.
struct FreeComponent {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, FreeComponent>;

// The _r functions hand the caller a buffer it owns; it is copied into the QByteArray and then
// freed.
QByteArray takeText(char* text)
{
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

QByteArray textOf(icalcomponent* c)
{
    return takeText(icalcomponent_as_ical_string_r(c));
}

QByteArray textOf(icalproperty* p)
{
    return takeText(icalproperty_as_ical_string_r(p));
}

// A null from libical (no such property) becomes none, so a missing field is told apart from an
// empty one.
std::optional<QString> textValue(const char* value)
{
    if (!value) return std::nullopt;
    return QString::fromUtf8(value);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A moment of the file: UTC as it stands, a zone's time in that zone, a floating time or a
// date (the start of the day) on the local clock.
std::optional<Moment> momentOf(const icaltimetype& t)
{
    // A null time means the property is absent or could not be read.
    if (icaltime_is_null_time(t)) return std::nullopt;
    // A UTC time or one with a resolved zone converts to epoch seconds directly; a date is never
    // taken this way, even when it has a zone.
    if (!t.is_date && (icaltime_is_utc(t) || t.zone))
        return Moment(double(icaltime_as_timet_with_zone(t, t.zone)));
    const QDateTime local(QDate(t.year, t.month, t.day),
                          t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second),
                          Qt::LocalTime);
    // Fields that make no valid date or time give no moment rather than a wrong one.
    if (!local.isValid()) return std::nullopt;
    return Moment(double(local.toSecsSinceEpoch()));
}

// Fractions of a second are dropped by floor, e.g. 100.7 becomes 100 and -0.5 becomes -1, matching
// the whole seconds save() keeps in memory.
icaltimetype utcTime(Moment m)
{
    return icaltime_from_timet_with_zone(time_t(std::floor(m.secs)), 0,
                                         icaltimezone_get_utc_timezone());
}

icalproperty* xProperty(icalcomponent* c, const char* name)
{
    // Returns the first X- property with the name; null when there is none.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* own = icalproperty_get_x_name(p);
        if (own && qstricmp(own, name) == 0) return p;
    }
    return nullptr;
}

void removeAll(icalcomponent* c, icalproperty_kind kind)
{
    // Takes the first property again each time, since removing one while walking with next would
    // lose the walk's place.
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// Replaces every property of the kind with `fresh` (none: removes them).
void replace(icalcomponent* c, icalproperty_kind kind, icalproperty* fresh)
{
    removeAll(c, kind);
    if (fresh) icalcomponent_add_property(c, fresh);
}

void setTitle(icalcomponent* calendar, const QString& title)
{
    // Only the first title property found is replaced; the new one goes to the end of the
    // calendar's properties.
    if (icalproperty* old = xProperty(calendar, kTitleProperty)) {
        icalcomponent_remove_property(calendar, old);
        icalproperty_free(old);
    }
    icalproperty* p = icalproperty_new_x(title.toUtf8().constData());
    // icalproperty_new_x makes an X property without a name; the name is set here.
    icalproperty_set_x_name(p, kTitleProperty);
    icalcomponent_add_property(calendar, p);
}

// BEGIN:VCALENDAR and the calendar's properties, without its components.
QByteArray headerOf(icalcomponent* calendar)
{
    QByteArray header = kBegin;
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_ANY_PROPERTY))
        header += textOf(p);
    return header;
}

// The calendar's properties with a new title and colour; the header of a new calendar when
// there is none yet.
QByteArray retitled(const QByteArray& header, const QString& title, const QString& color)
{
    // The header alone is no complete calendar, so END:VCALENDAR is added before parsing.
    const QByteArray text = header + kEnd;
    Component calendar(header.isEmpty() ? nullptr : icalparser_parse_string(text.constData()));
    // An empty header, or one that does not parse as a VCALENDAR, is replaced by a fresh calendar
    // with PRODID and VERSION, the two properties RFC 5545 requires; what the old header held is
    // lost.
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) {
        calendar.reset(icalcomponent_new_vcalendar());
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductID));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    }
    setTitle(calendar.get(), title);
    // An empty colour removes COLOR instead of writing an empty one.
    replace(calendar.get(), ICAL_COLOR_PROPERTY,
            color.isEmpty() ? nullptr : icalproperty_new_color(color.toUtf8().constData()));
    return headerOf(calendar.get());
}

EventStore::Event eventOf(icalcomponent* c, const QString& calendarID)
{
    // The event's availability keeps Event's default unless TRANSP below says transparent.
    EventStore::Event e;
    e.calendarID = calendarID;
    e.identifier = textValue(icalcomponent_get_uid(c));
    if (icalproperty* url = icalcomponent_get_first_property(c, ICAL_URL_PROPERTY))
        e.url = textValue(icalproperty_get_url(url));
    e.title = textValue(icalcomponent_get_summary(c));
    e.notes = textValue(icalcomponent_get_description(c));
    const icaltimetype start = icalcomponent_get_dtstart(c);
    e.start = momentOf(start);
    // icalcomponent_get_dtend falls back on DTSTART plus DURATION, so only an event with neither
    // reaches the default below.
    e.end = momentOf(icalcomponent_get_dtend(c));
    // Without an end or a length, an event lasts its day, or no time at all.
    if (e.start && !e.end) e.end = start.is_date ? *e.start + 86400.0 : *e.start;
    if (icalproperty* transp = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY)) {
        const icalproperty_transp t = icalproperty_get_transp(transp);
        if (t == ICAL_TRANSP_TRANSPARENT || t == ICAL_TRANSP_TRANSPARENTNOCONFLICT)
            e.availability = EventStore::Availability::free;
    }
    // Looking up absent properties can leave libical's global error set; it is cleared so that
    // later calls do not see it.
    icalerror_clear_errno();
    return e;
}

// Writes the event's fields into its component.
void fill(icalcomponent* c, const EventStore::Event& e, Moment now)
{
    // The caller must have checked that the event has a start and an end: both are dereferenced
    // below.
    replace(c, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(utcTime(now)));
    // DTEND is written in its place, and RFC 5545 allows only one of DTEND and DURATION in an
    // event.
    removeAll(c, ICAL_DURATION_PROPERTY);
    // Times are written in UTC, so any TZID the event had is dropped along with fractions of a
    // second.
    replace(c, ICAL_DTSTART_PROPERTY, icalproperty_new_dtstart(utcTime(*e.start)));
    replace(c, ICAL_DTEND_PROPERTY, icalproperty_new_dtend(utcTime(*e.end)));
    replace(c, ICAL_SUMMARY_PROPERTY,
            e.title ? icalproperty_new_summary(e.title->toUtf8().constData()) : nullptr);
    replace(c, ICAL_DESCRIPTION_PROPERTY,
            e.notes ? icalproperty_new_description(e.notes->toUtf8().constData()) : nullptr);
    replace(c, ICAL_URL_PROPERTY,
            e.url ? icalproperty_new_url(e.url->toUtf8().constData()) : nullptr);
    // TRANSP is always written, so a busy event carries OPAQUE explicitly.
    replace(c, ICAL_TRANSP_PROPERTY,
            icalproperty_new_transp(e.availability == EventStore::Availability::free
                                        ? ICAL_TRANSP_TRANSPARENT
                                        : ICAL_TRANSP_OPAQUE));
}

// Why the folder cannot be used: it is no folder, or not writable, or cannot be made in the
// nearest folder that is there. Empty when it can.
QString problemOf(const QString& folder)
{
    const auto refused = [](const QString& where, int error) -> QString {
        return where + QStringLiteral(": ") + systemError(error);
    };
    // Made absolute first, so a relative folder resolves against the working directory.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        // The nearest path that exists decides: it must be a folder the user can both write and
        // enter, the second needed to make files in it.
        if (::stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return refused(path, ENOTDIR);
            if (::access(native.constData(), W_OK | X_OK) != 0) return refused(path, errno);
            return QString();
        }
        // Any error but not-found, such as permission denied higher up, is reported for the path
        // where it arose.
        if (errno != ENOENT) return refused(path, errno);
        // A missing path climbs to its parent, e.g. /a/b/c missing with /a/b present makes /a/b
        // the one tested, since c could be made there.
        const QString parent = QFileInfo(path).absolutePath();
        // At the root the parent is the path itself, so a missing root ends the walk.
        if (parent == path) return refused(path, ENOENT);
        path = parent;
    }
}

} // namespace

IcsEventStore::IcsEventStore(QString folder, const Clock& clock)
    : m_folder(std::move(folder))
    , m_clock(clock)
{
}

IcsEventStore::~IcsEventStore() = default;

QString IcsEventStore::fileOf(const QString& calendarID) const
{
    // E.g. folder /x and id work give /x/work.ics; the id is used as it stands.
    return m_folder + QLatin1Char('/') + calendarID + QStringLiteral(".ics");
}

QString IcsEventStore::problem() const
{
    return problemOf(m_folder);
}

bool IcsEventStore::prepare()
{
    // The && skips the check when the folder could not be made.
    return tav::Files::makePrivateFolder(m_folder) && problem().isEmpty();
}

void IcsEventStore::reset()
{
    // Staged changes are forgotten too; the next read loads every file from disk.
    m_files.clear();
    m_unreadable.clear();
}

std::optional<IcsEventStore::File> IcsEventStore::load(const QString& id, const Stamp& stamp)
{
    QFile f(fileOf(id));
    // A file that cannot be opened gives none, as one that cannot be parsed does.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    Component root(icalparser_parse_string(bytes.constData()));
    // libical's global error state is cleared whether or not parsing worked.
    icalerror_clear_errno();
    if (!root) return std::nullopt;
    icalcomponent* calendar = root.get();
    // Several calendars in one file: the first one is the calendar.
    if (icalcomponent_isa(calendar) == ICAL_XROOT_COMPONENT)
        calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) return std::nullopt;
    // Removes the X-LIC-ERROR properties libical adds for parts it could not parse, so they are
    // never written back.
    icalcomponent_strip_errors(calendar);

    File file;
    file.stamp = stamp;
    // Each read gives the file a new revision, which is how revision() changes when a file is read
    // anew.
    file.revision = ++m_lastRevision;
    file.header = headerOf(calendar);
    Calendar& c = file.calendar;
    c.id = id;
    if (icalproperty* title = xProperty(calendar, kTitleProperty))
        c.title = QString::fromUtf8(icalproperty_get_x(title));
    if (icalproperty* color = icalcomponent_get_first_property(calendar, ICAL_COLOR_PROPERTY))
        c.color = QString::fromUtf8(icalproperty_get_color(color));
    // Both must allow writing for the calendar to take changes.
    c.allowsContentModifications = writable(fileOf(id)) && writable(m_folder);

    // The components first, then their contents: reading a time may look up the calendar's
    // time zones.
    std::vector<icalcomponent*> children;
    for (icalcomponent* child = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
         child; child = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
        children.push_back(child);
    QSet<QString> identifiers;
    file.items.reserve(qsizetype(children.size()));
    file.spans.reserve(children.size());
    for (icalcomponent* child : children) {
        Item item;
        // Every component keeps its text, so those the program does not decode, such as time
        // zones, are written back unchanged.
        item.text = textOf(child);
        if (icalcomponent_isa(child) == ICAL_VEVENT_COMPONENT) {
            item.isEvent = true;
            item.event = eventOf(child, id);
            // A repeated UID names no event of its own (the occurrences of a repeating event
            // share theirs); the first event keeps it.
            std::optional<QString>& identifier = item.event.identifier;
            // E.g. VEVENTs with UIDs a, a, b: the first keeps a, the second gets none, the third
            // keeps b; an empty UID also becomes none.
            if (identifier && (identifier->isEmpty() || identifiers.contains(*identifier)))
                identifier.reset();
            if (identifier) identifiers.insert(*identifier);
            // Every event gets a handle unique in the store, with or without an identifier, mapped
            // to its index: items.size() before the append below.
            item.event.handle = nextHandle();
            file.byHandle.insert(item.event.handle, file.items.size());
        }
        // spans stays aligned with items, one entry per component of any kind.
        file.spans.push_back(spanOf(item));
        file.items.append(std::move(item));
    }
    return file;
}

std::optional<IcsEventStore::Stamp> IcsEventStore::stampOf(const QString& path)
{
    // Gives none when stat fails, e.g. the file vanished since the folder was listed.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    IcsEventStore::Stamp s;
    // The inode is compared too, so a file replaced by another is seen even when its size and
    // times match.
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

IcsEventStore::Span IcsEventStore::spanOf(const Item& item)
{
    const Event& e = item.event;
    // A span that is not live is passed over by events().
    if (!item.isEvent || item.removed || !e.start || !e.end) return {};
    return {e.start->secs, e.end->secs, true};
}

void IcsEventStore::refresh()
{
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    QSet<QString> present;
    for (const QString& name : names) {
        // Drops the ".ics" suffix: "work.ics" is calendar "work".
        const QString id = name.chopped(4);
        present.insert(id);
        const std::optional<Stamp> stamp = stampOf(fileOf(id));
        // A file that vanished since the listing is skipped but stays in present, so it is not
        // forgotten below.
        if (!stamp) continue;
        const auto known = m_files.find(id);
        // A file with staged changes is never reloaded, even when it changed on disk; an unchanged
        // stamp means nothing to read.
        if (known != m_files.end() && (known->second.dirty || known->second.stamp == *stamp))
            continue;
        const auto bad = m_unreadable.constFind(id);
        // A file that failed before and still looks the same is not parsed again.
        if (known == m_files.end() && bad != m_unreadable.cend() && *bad == *stamp) continue;
        if (std::optional<File> file = load(id, *stamp)) {
            m_files.insert_or_assign(id, std::move(*file));
            m_unreadable.remove(id);
        } else {
            // A known calendar whose file no longer parses is dropped and marked unreadable, which
            // damaged() then reports.
            if (known != m_files.end()) m_files.erase(known);
            m_unreadable.insert(id, *stamp);
        }
    }
    // Clean files no longer listed are forgotten; dirty ones stay so that commit() writes them
    // again.
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (!it->second.dirty && !present.contains(it->first))
            it = m_files.erase(it);
        else
            ++it;
    }
}

std::optional<EventStore::Calendar> IcsEventStore::calendar(const QString& id)
{
    refresh();
    const auto it = m_files.find(id);
    if (it == m_files.end()) return std::nullopt;
    return it->second.calendar;
}

QList<EventStore::Calendar> IcsEventStore::calendars()
{
    refresh();
    QList<Calendar> out;
    for (const auto& [id, file] : m_files)
        out.append(file.calendar);
    return out;
}

EventStore::Error IcsEventStore::writeNew(Calendar& calendar)
{
    File file;
    file.calendar = calendar;
    // A calendar without an id gets a new UUID as its id and file name.
    if (file.calendar.id.isEmpty()) file.calendar.id = tav::Uuid::text(tav::Uuid::make());
    file.calendar.allowsContentModifications = true;
    file.header = retitled(QByteArray(), calendar.title, calendar.color);
    file.revision = ++m_lastRevision;
    // The file is written private; on failure nothing is kept and `calendar` is left as it was.
    if (Error error = write(file, true)) return error;
    calendar = file.calendar;
    // The new file reads, so any earlier unreadable mark under this id goes.
    m_unreadable.remove(calendar.id);
    m_files.insert_or_assign(calendar.id, std::move(file));
    return std::nullopt;
}

bool IcsEventStore::damaged(const QString& id)
{
    refresh();
    // True only for a file that failed to read and has no calendar in memory.
    return m_unreadable.contains(id) && m_files.find(id) == m_files.end();
}

EventStore::Error IcsEventStore::remake(const Calendar& calendar, QString& setAside)
{
    if (!damaged(calendar.id)) return QStringLiteral("no damaged calendar: ") + calendar.id;
    const QString path = fileOf(calendar.id);
    // A second name of the damaged file, so that the new one can take its place in one step. It
    // does not end in ".ics": the folder's scan, and a desktop calendar subscribed to the folder,
    // pass it by.
    const QString stem =
        path + QStringLiteral(".broken-") + QString::number(qint64(std::floor(m_clock.now().secs)));
    QString aside;
    for (int n = 0; n < 100 && aside.isEmpty(); ++n) {
        const QString name = n == 0 ? stem : stem + QLatin1Char('-') + QString::number(n);
        // link() gives the same file a second name without copying it; only EEXIST moves on to the
        // next suffix, and after 100 taken names it gives up.
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0)
            aside = name;
        else if (errno != EEXIST)
            return path + QStringLiteral(": ") + systemError(errno);
    }
    if (aside.isEmpty()) return path + QStringLiteral(": ") + systemError(EEXIST);
    Calendar fresh = calendar;
    // writeNew replaces the damaged file under its own name; when that fails the second name is
    // removed, leaving the damaged file as it was.
    if (Error error = writeNew(fresh)) {
        ::unlink(QFile::encodeName(aside).constData());
        return error;
    }
    setAside = aside;
    return std::nullopt;
}

EventStore::Error IcsEventStore::saveCalendar(Calendar& calendar)
{
    // A calendar without an id is new.
    if (calendar.id.isEmpty()) return writeNew(calendar);
    refresh();
    const auto it = m_files.find(calendar.id);
    if (it == m_files.end()) return QStringLiteral("no such calendar: ") + calendar.id;
    File& file = it->second;
    const QByteArray header = file.header;
    file.header = retitled(header, calendar.title, calendar.color);
    // Clearing the bytes makes render() rebuild the whole file, since the header at its start
    // changed.
    file.bytes.clear();
    file.revision = ++m_lastRevision;
    if (Error error = write(file)) {
        // Forgotten, so that the file is read again as it stands.
        m_files.erase(it);
        return error;
    }
    // The calendar in memory takes the title and colour only once the write succeeded.
    file.calendar.title = calendar.title;
    file.calendar.color = calendar.color;
    calendar = file.calendar;
    return std::nullopt;
}

QList<EventStore::Event> IcsEventStore::events(Moment start, Moment end,
                                               const QList<Calendar>& calendars)
{
    refresh();
    QList<Event> out;
    // Only the calendars passed are searched, in their order; ids not known are skipped.
    for (const Calendar& c : calendars) {
        const auto it = m_files.find(c.id);
        if (it == m_files.end()) continue;
        const File& file = it->second;
        for (size_t i = 0; i < file.spans.size(); ++i) {
            const Span& s = file.spans[i];
            // Runs over the compact spans instead of the items, copying only events that overlap
            // the range, in file order.
            if (s.live && overlaps(Moment(s.start), Moment(s.end), start, end))
                out.append(file.items.at(qsizetype(i)).event);
        }
    }
    return out;
}

IcsEventStore::File* IcsEventStore::fileFor(const Event& event, Error& error)
{
    // Refreshes only when the calendar is not known, so saving into a known one does not rescan
    // the folder.
    auto it = m_files.find(event.calendarID);
    if (it == m_files.end()) {
        refresh();
        it = m_files.find(event.calendarID);
    }
    if (it == m_files.end()) {
        error = QStringLiteral("no such calendar: ") + event.calendarID;
        return nullptr;
    }
    File& file = it->second;
    if (!file.calendar.allowsContentModifications) {
        error = QStringLiteral("the calendar is read-only: ") + fileOf(file.calendar.id);
        return nullptr;
    }
    return &file;
}

EventStore::Error IcsEventStore::save(Event& event)
{
    Error error;
    File* file = fileFor(event, error);
    if (!file) return error;
    if (!event.start || !event.end) return QStringLiteral("an event needs a start and an end");
    // An equal start and end is allowed: an event of no length.
    if (*event.end < *event.start) return QStringLiteral("the event ends before it starts");

    Component c;
    qsizetype index = -1;
    // A non-zero handle names an existing event; its stored text is parsed again so that
    // properties the program does not know survive the edit.
    if (event.handle != 0) {
        index = file->byHandle.value(event.handle, -1);
        if (index < 0 || file->items.at(index).removed) return QStringLiteral("no such event");
        c.reset(icalparser_parse_string(file->items.at(index).text.constData()));
        icalerror_clear_errno();
        if (!c || icalcomponent_isa(c.get()) != ICAL_VEVENT_COMPONENT)
            return QStringLiteral("the event cannot be read");
    } else {
        // A new event gets a fresh UUID as its UID.
        c.reset(icalcomponent_new_vevent());
        const QByteArray uid = tav::Uuid::text(tav::Uuid::make()).toLatin1();
        icalcomponent_add_property(c.get(), icalproperty_new_uid(uid.constData()));
    }
    fill(c.get(), event, m_clock.now());

    Item item;
    item.isEvent = true;
    item.text = textOf(c.get());
    item.event = event;
    // Kept in whole seconds, as written, e.g. 90.9 becomes 90.
    item.event.start = Moment(std::floor(event.start->secs));
    item.event.end = Moment(std::floor(event.end->secs));
    // A new event goes to the end, so changedFrom need not move: render() adds every item past its
    // offsets.
    if (index < 0) {
        item.event.identifier = QString::fromUtf8(icalcomponent_get_uid(c.get()));
        item.event.handle = nextHandle();
        index = file->items.size();
        file->byHandle.insert(item.event.handle, index);
        file->spans.push_back(spanOf(item));
        file->items.append(std::move(item));
    } else {
        file->spans[size_t(index)] = spanOf(item);
        file->items[index] = std::move(item);
        // An edit in place marks the file changed from this item on.
        changed(*file, index);
    }
    file->dirty = true;
    file->revision = ++m_lastRevision;
    // The caller gets back the identifier and handle it needs to edit or remove the event later.
    event.identifier = file->items.at(index).event.identifier;
    event.handle = file->items.at(index).event.handle;
    return std::nullopt;
}

EventStore::Error IcsEventStore::remove(const Event& event)
{
    Error error;
    File* file = fileFor(event, error);
    if (!file) return error;
    const qsizetype index = file->byHandle.value(event.handle, -1);
    if (event.handle == 0 || index < 0 || file->items.at(index).removed)
        return QStringLiteral("no such event");
    // The item stays, marked removed, so indices and handles keep their places until write() drops
    // it.
    file->items[index].removed = true;
    file->spans[size_t(index)].live = false;
    changed(*file, index);
    file->dirty = true;
    file->hasRemovals = true;
    file->revision = ++m_lastRevision;
    return std::nullopt;
}

EventStore::Error IcsEventStore::commit()
{
    Error first;
    // Every dirty file is written, going on after a failure; the first error is returned.
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (!it->second.dirty) {
            ++it;
            continue;
        }
        if (Error error = write(it->second)) {
            if (!first) first = error;
            // Forgotten with its staged changes: read again as it stands on disk.
            it = m_files.erase(it);
            continue;
        }
        ++it;
    }
    return first;
}

void IcsEventStore::changed(File& file, qsizetype from)
{
    // Keeps the lowest index changed, e.g. edits at 5 and then 2 leave 2.
    file.changedFrom = std::min(file.changedFrom, from);
}

void IcsEventStore::render(File& file)
{
    // The bytes before the first changed item stay; a new item only adds to the end.
    qsizetype from = 0;
    // With bytes from an earlier write, only the tail from the first changed item is redone.
    if (!file.bytes.isEmpty()) {
        from = std::min(file.changedFrom, qsizetype(file.offsets.size()));
        // E.g. offsets 120, 300, 410 and changedFrom 1 keep the first 300 bytes; changedFrom 3 or
        // more cuts only the closing END:VCALENDAR line.
        file.bytes.truncate(from < qsizetype(file.offsets.size())
                                ? file.offsets[size_t(from)]
                                : file.bytes.size() - kEnd.size());
    } else {
        // A full build reserves the exact size: header, live items and the closing line.
        qsizetype size = file.header.size() + kEnd.size();
        for (const Item& item : std::as_const(file.items))
            if (!item.removed) size += item.text.size();
        file.bytes.clear();
        file.bytes.reserve(size);
        file.bytes += file.header;
    }
    file.offsets.resize(size_t(from));
    for (qsizetype i = from; i < file.items.size(); ++i) {
        // A removed item still gets an offset, equal to the next item's, so offsets stay aligned
        // with items.
        file.offsets.push_back(file.bytes.size());
        const Item& item = file.items.at(i);
        if (!item.removed) file.bytes += item.text;
    }
    file.bytes += kEnd;
    // Nothing is changed now; a later change lowers this again.
    file.changedFrom = file.items.size();
}

std::optional<quint64> IcsEventStore::revision(const Calendar& calendar)
{
    refresh();
    const auto it = m_files.find(calendar.id);
    if (it == m_files.end()) return std::nullopt;
    return it->second.revision;
}

EventStore::Error IcsEventStore::write(File& file, bool fresh)
{
    QString reason;
    // The folder is made again when it went missing.
    if (!tav::Files::makePrivateFolder(m_folder, &reason))
        return m_folder + QStringLiteral(": ") + reason;
    const QString path = fileOf(file.calendar.id);
    tav::Files::removeStaleWrites(path);

    render(file);
    tav::Files::AtomicFile out(path);
    // Only a new file is set to owner read and write.
    if (fresh) out.setPermissions(0600);
    out.append(file.bytes);
    if (!out.commit(&reason)) return path + QStringLiteral(": ") + reason;

    // Removed items are dropped now that the disk no longer holds them; handles and spans are
    // rebuilt for the new indices.
    if (file.hasRemovals) {
        // A removed item has no bytes: the others keep where they begin.
        QList<Item> kept;
        kept.reserve(file.items.size());
        std::vector<qsizetype> offsets;
        offsets.reserve(file.offsets.size());
        file.byHandle.clear();
        file.spans.clear();
        for (qsizetype i = 0; i < file.items.size(); ++i) {
            Item& item = file.items[i];
            if (item.removed) continue;
            if (item.isEvent) file.byHandle.insert(item.event.handle, kept.size());
            file.spans.push_back(spanOf(item));
            // A removed item had no bytes, so each kept item's offset is still right.
            offsets.push_back(file.offsets[size_t(i)]);
            kept.append(std::move(item));
        }
        file.items = std::move(kept);
        file.offsets = std::move(offsets);
        file.changedFrom = file.items.size();
        file.hasRemovals = false;
    }
    file.dirty = false;
    // The new stamp keeps the next refresh() from reading the file just written; a failed stat
    // leaves an empty stamp, size -1, so the file is read again then.
    file.stamp = stampOf(path).value_or(Stamp{});
    // Checked again after the write, since the file may have been made or replaced.
    file.calendar.allowsContentModifications = writable(path) && writable(m_folder);
    return std::nullopt;
}
