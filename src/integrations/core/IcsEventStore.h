#pragma once

#include "integrations/core/EventStore.h"

#include <QByteArray>
#include <QHash>
#include <map>
#include <sys/types.h>
#include <vector>

class Clock;

// The desktop's calendars as iCalendar files (RFC 5545): one file "<id>.ics" per calendar in
// one folder, read and written with libical. A calendar is the file's VCALENDAR, titled by
// X-WR-CALNAME and coloured by COLOR; its events are its VEVENTs, with UID (the identifier),
// URL, SUMMARY, DESCRIPTION, DTSTART and DTEND in UTC, and TRANSP (transparent for free).
// Any desktop calendar that subscribes to such a file shows them.
//
// A file is read when it is first asked for and again whenever it changed on disk. Saved and
// removed events stay in memory until commit(), which replaces every changed file atomically.
// What the program does not know of a file (other properties, other components, time zones)
// is kept as it was read.
//
// The folder can be used while it is there and writable, or can be made.
class IcsEventStore final : public EventStore {
public:
    // `clock` stamps the events (DTSTAMP) as they are saved.
    IcsEventStore(QString folder, const Clock& clock);
    ~IcsEventStore() override;

    const QString& folder() const { return m_folder; }
    // The file of a calendar.
    QString fileOf(const QString& calendarID) const;

    QString problem() const override;
    bool prepare() override;
    void reset() override;

    std::optional<Calendar> calendar(const QString& id) override;
    QList<Calendar> calendars() override;
    Error saveCalendar(Calendar& calendar) override;
    bool damaged(const QString& id) override;
    // Keeps the damaged file as "<id>.ics.broken-<seconds>" beside it ("-1", "-2"... when that
    // name is taken) and replaces it with the calendar in one step.
    Error remake(const Calendar& calendar, QString& setAside) override;

    QList<Event> events(Moment start, Moment end, const QList<Calendar>& calendars) override;
    // Stores the start and the end in whole seconds (rounded down), as the file holds them.
    Error save(Event& event) override;
    Error remove(const Event& event) override;
    Error commit() override;
    // Changes when the calendar's file is read anew and with every save and removal.
    std::optional<quint64> revision(const Calendar& calendar) override;

private:
    struct Stamp {
        ino_t inode = 0;
        off_t size = -1;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    // One component of a calendar file, with its iCalendar text.
    struct Item {
        bool isEvent = false;
        bool removed = false;
        Event event;
        QByteArray text;
    };
    // Where an item lies in time, beside the items so that a fetch runs through little memory;
    // not live for an item that is no event, is removed or has no times.
    struct Span {
        double start = 0;
        double end = 0;
        bool live = false;
    };
    struct File {
        Calendar calendar;
        // BEGIN:VCALENDAR and the calendar's properties.
        QByteArray header;
        QList<Item> items;
        std::vector<Span> spans;
        QHash<quint64, qsizetype> byHandle;
        Stamp stamp;
        quint64 revision = 0;
        bool dirty = false;
        bool hasRemovals = false;
        // The file's bytes as last written, where each item's text begins in them, and the
        // first item changed since: a write keeps the bytes before it.
        QByteArray bytes;
        std::vector<qsizetype> offsets;
        qsizetype changedFrom = 0;
    };

    // Reads the files that are new or changed on disk since they were read, and forgets those
    // that are gone; a file with staged changes is kept as it is.
    void refresh();
    static std::optional<Stamp> stampOf(const QString& path);
    std::optional<File> load(const QString& id, const Stamp& stamp);
    // Writes the file; a new one (`fresh`) is private to the user whatever stood there before.
    Error write(File& file, bool fresh = false);
    // Writes a calendar without events under its identifier, or a new one when it has none.
    Error writeNew(Calendar& calendar);
    File* fileFor(const Event& event, Error& error);
    static Span spanOf(const Item& item);
    quint64 nextHandle() { return ++m_lastHandle; }
    void changed(File& file, qsizetype from);
    // The file's bytes with the items as they are now.
    static void render(File& file);

    QString m_folder;
    const Clock& m_clock;
    std::map<QString, File> m_files;
    // Files that did not read as a calendar, with how they looked then: not read again until
    // they change.
    QHash<QString, Stamp> m_unreadable;
    quint64 m_lastHandle = 0;
    quint64 m_lastRevision = 0;
};
