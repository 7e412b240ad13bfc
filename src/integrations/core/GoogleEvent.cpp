#include "integrations/core/GoogleEvent.h"

namespace {

// An optional field hashes as a mark for absent or present, then its value.
template <class T> size_t optionalHash(const std::optional<T>& value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

} // namespace

size_t qHash(const GoogleEvent& e, size_t seed)
{
    // 0 and -0 are equal moments, so they hash alike.
    seed = qHashMulti(seed, e.id, e.title, e.start.secs + 0.0, e.end.secs + 0.0, e.isAllDay);
    seed = optionalHash(e.colorHex, seed);
    seed = optionalHash(e.meetingURL, seed);
    return optionalHash(e.link, seed);
}

size_t qHash(const GoogleCalendarInfo& c, size_t seed)
{
    seed = qHashMulti(seed, c.id, c.name);
    seed = optionalHash(c.colorHex, seed);
    return qHashMulti(seed, c.isPrimary, c.isSelectedInGoogle);
}
