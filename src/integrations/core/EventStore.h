#pragma once

#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <optional>

// Where the calendar mirror keeps its calendar: a folder of calendar files, one a calendar, each
// holding events. A calendar is found by its identifier or among all of them, made, or made again
// in place of a damaged one; events are read by the time they lie in, staged by save() and
// remove(), and made permanent together by commit(). problem() says why the folder cannot be
// used, while it cannot.
//
// One thread at a time works with a store, except problem(), which any thread may call.
class EventStore {
public:
    enum class Availability { busy, free };

    struct Calendar {
        // Empty until the calendar is first saved.
        QString id;
        QString title;
        // "#" and six hexadecimal digits; empty for none.
        QString color;
        bool allowsContentModifications = true;
    };

    struct Event {
        // The store's identifier of a saved event; absent before the first save, and for an
        // event the store cannot name.
        std::optional<QString> identifier;
        // The store's own mark of a saved event, by which save() and remove() find it again;
        // 0 for an event never saved.
        quint64 handle = 0;
        QString calendarID;
        // The URL as text, as stored; absent for none.
        std::optional<QString> url;
        std::optional<QString> title;
        std::optional<QString> notes;
        std::optional<Moment> start;
        std::optional<Moment> end;
        Availability availability = Availability::busy;
    };

    // What an operation that may fail gives: nothing, or the error's description.
    using Error = std::optional<QString>;

    virtual ~EventStore() = default;

    // Why no calendar can be kept in the folder: the place and the system's reason. Empty while
    // the folder is there and writable, or can be made.
    virtual QString problem() const = 0;
    // Makes the folder where it is missing (private to the user); true when it can be used
    // then, else problem() says why.
    virtual bool prepare() = 0;
    // Forgets every calendar and event read so far and every change not committed: what is
    // asked next is read afresh.
    virtual void reset() = 0;

    // The calendar with this identifier; none when there is no such calendar.
    virtual std::optional<Calendar> calendar(const QString& id) = 0;
    // Every calendar, in an order that stays the same while they do.
    virtual QList<Calendar> calendars() = 0;
    // Creates the calendar (one without an identifier, which it then gets) or stores a changed
    // title or colour, and commits at once.
    virtual Error saveCalendar(Calendar& calendar) = 0;
    // Whether what stands under the identifier does not read as a calendar: an empty, cut or
    // otherwise unreadable file.
    virtual bool damaged(const QString& id) = 0;
    // Makes the damaged calendar under `calendar.id` again, without events, with the calendar's
    // title and colour, and commits at once. The damaged one is kept aside, never removed:
    // `setAside` receives where.
    virtual Error remake(const Calendar& calendar, QString& setAside) = 0;

    // The events of the calendars that overlap [start, end): those that start before `end` and
    // end after `start`, and those of no length (or ending before they start) whose start
    // lies in the interval, so that every event is found in exactly one of a row of adjacent
    // intervals. In the store's order.
    virtual QList<Event> events(Moment start, Moment end, const QList<Calendar>& calendars) = 0;
    // Stages the event, without committing: a new one (handle 0) gets its identifier and
    // handle. Refused for a calendar that does not allow modifications.
    virtual Error save(Event& event) = 0;
    // Stages the removal of a saved event, without committing.
    virtual Error remove(const Event& event) = 0;
    // Makes every staged change permanent. When it fails, the calendars are left as they were
    // last committed and the staged changes are dropped.
    virtual Error commit() = 0;

    // A number that changes whenever the calendar's events change, through this store or
    // outside it; none when the store cannot tell.
    virtual std::optional<quint64> revision(const Calendar&) { return std::nullopt; }

    // A new event on the calendar, not yet saved.
    static Event newEvent(const Calendar& calendar)
    {
        Event e;
        e.calendarID = calendar.id;
        return e;
    }
    // Whether an event of [start, end) lies in the interval [from, to) as events() finds it.
    static bool overlaps(Moment start, Moment end, Moment from, Moment to)
    {
        if (end <= start) return start >= from && start < to;
        return start < to && end > from;
    }
};
