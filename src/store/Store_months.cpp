// The month lock: finished entries that start before lockedBefore are closed while the extra
// "extra.closeMonths" is on.

#include "model/Extra.h"
#include "store/Store.h"

std::optional<Moment> Store::closedBefore() const
{
    if (!extraOn(Extra::closeMonths)) return std::nullopt;
    return m_lockedBefore;
}

bool Store::isClosed(const Entry& entry) const
{
    if (!entry.end) return false;
    const std::optional<Moment> lock = closedBefore();
    return lock && entry.start < *lock;
}

bool Store::isMonthClosed(const Interval& interval) const
{
    const std::optional<Moment> lock = closedBefore();
    return lock && *lock >= interval.end;
}
