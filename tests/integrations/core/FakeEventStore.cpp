/*
 * Passes each call through to the wrapped real event store unless a test has set a failure: a
 * folder reason in `refused`, read-only calendar identifiers, or failing saves, removals, calendar
 * saves or commits. Counters record how often prepare, fetches, saves and commits run.
 */
#include "integrations/core/FakeEventStore.h"

namespace {

const QString kReadOnly = QStringLiteral("the calendar is read-only");

} // namespace

// Counted on every call; clears the reason only when preparable, and succeeds exactly when no
// reason is left.
bool FakeEventStore::prepare()
{
    ++requests;
    if (preparable) refused.clear();
    return refused.isEmpty();
}

// Takes a copy, so marking a calendar read-only changes nothing in the real store.
EventStore::Calendar FakeEventStore::marked(Calendar c) const
{
    if (readOnly.contains(c.id)) c.allowsContentModifications = false;
    return c;
}

std::optional<EventStore::Calendar> FakeEventStore::calendar(const QString& id)
{
    const std::optional<Calendar> c = m_real.calendar(id);
    if (!c) return std::nullopt;
    return marked(*c);
}

QList<EventStore::Calendar> FakeEventStore::calendars()
{
    QList<Calendar> out;
    for (const Calendar& c : m_real.calendars())
        out.append(marked(c));
    return out;
}

EventStore::Error FakeEventStore::saveCalendar(Calendar& calendar)
{
    // A failing calendar save is reported before the read-only check.
    if (failCalendarSave) return failCalendarSave;
    if (readOnly.contains(calendar.id)) return kReadOnly;
    return m_real.saveCalendar(calendar);
}

EventStore::Error FakeEventStore::remake(const Calendar& calendar, QString& setAside)
{
    if (failCalendarSave) return failCalendarSave;
    return m_real.remake(calendar, setAside);
}

QList<EventStore::Event> FakeEventStore::events(Moment start, Moment end,
                                                const QList<Calendar>& calendars)
{
    ++fetches;
    return m_real.events(start, end, calendars);
}

EventStore::Error FakeEventStore::save(Event& event)
{
    // Counted even when the save is then refused.
    ++saves;
    if (readOnly.contains(event.calendarID)) return kReadOnly;
    // A callback that returns no description lets the save through.
    if (failSave)
        if (Error error = failSave(event)) return error;
    return m_real.save(event);
}

EventStore::Error FakeEventStore::remove(const Event& event)
{
    if (readOnly.contains(event.calendarID)) return kReadOnly;
    if (failRemove)
        if (Error error = failRemove(event)) return error;
    return m_real.remove(event);
}

EventStore::Error FakeEventStore::commit()
{
    ++commits;
    // A failing commit still counts, and resets the real store so what was staged is dropped.
    if (failCommit) {
        m_real.reset();
        return failCommit;
    }
    return m_real.commit();
}
