#pragma once

#include "integrations/core/EventStore.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// What the real calendar files cannot be made to do, laid over a real store that does the
// rest: a folder that cannot be used, or made; calendars that allow no changes; saves,
// removals, calendar saves and commits that fail.
class FakeEventStore final : public EventStore {
public:
    explicit FakeEventStore(EventStore& real)
        : m_real(real)
    {
    }

    // Why the folder cannot be used; empty: it can. prepare() empties it when `preparable`.
    QString refused;
    bool preparable = true;
    // How often prepare() was called.
    int requests = 0;
    // Calendars whose events may not be changed (by identifier).
    QSet<QString> readOnly;
    // While set, every commit fails with this description (and drops what was staged, as a
    // failed commit does).
    std::optional<QString> failCommit;
    // While set, every calendar save (and remake) fails with this description.
    std::optional<QString> failCalendarSave;
    // The saves and removals that fail, with the description they fail with.
    std::function<std::optional<QString>(const Event&)> failSave;
    std::function<std::optional<QString>(const Event&)> failRemove;
    int commits = 0;
    int saves = 0;
    int fetches = 0;

    QString problem() const override { return refused; }
    bool prepare() override;
    void reset() override { m_real.reset(); }
    std::optional<Calendar> calendar(const QString& id) override;
    QList<Calendar> calendars() override;
    Error saveCalendar(Calendar& calendar) override;
    bool damaged(const QString& id) override { return m_real.damaged(id); }
    Error remake(const Calendar& calendar, QString& setAside) override;
    QList<Event> events(Moment start, Moment end, const QList<Calendar>& calendars) override;
    Error save(Event& event) override;
    Error remove(const Event& event) override;
    Error commit() override;
    std::optional<quint64> revision(const Calendar& calendar) override
    {
        return m_real.revision(calendar);
    }

private:
    Calendar marked(Calendar c) const;

    EventStore& m_real;
};
