#pragma once

#include "platform/Moment.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>
#include <optional>

// Hashing of record fields, consistent with the records' field-by-field equality: numbers hash
// as numbers (0 and -0 alike), an optional field as a mark for absent or present followed by
// its value.
namespace RecordHash {

inline size_t of(double d)
{
    return qHash(d + 0.0);
}
inline size_t of(Moment m)
{
    return of(m.secs);
}
inline size_t of(int i)
{
    return qHash(i);
}
inline size_t of(bool b)
{
    return qHash(b);
}
inline size_t of(const QString& s)
{
    return qHash(s);
}
inline size_t of(const QUuid& u)
{
    return qHash(u);
}
template <typename T> size_t of(const std::optional<T>& o)
{
    return o ? qHashMulti(1, of(*o)) : size_t(0x5bd1e995);
}

template <typename... T> size_t combine(size_t seed, const T&... fields)
{
    return qHashMulti(seed, of(fields)...);
}

} // namespace RecordHash
