#pragma once

#include "model/Entry.h"

#include <QList>

// One day of the journal's entry list.
class DayGroup {
public:
    explicit DayGroup(Moment day, QList<Entry> entries = {})
        : entries(std::move(entries))
        , m_day(day)
    {
    }

    // The start of the day in the shared calendar; fixed when the group is made.
    Moment day() const { return m_day; }
    Moment id() const { return m_day; }

    QList<Entry> entries;

private:
    Moment m_day;
};
