#pragma once

#include "platform/Moment.h"

#include <QDateTime>
#include <QTimeZone>

// A wall time in Berlin, the zone the tests run in.
inline Moment berlin(int y, int mo, int d, int h, int mi, int s = 0)
{
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
    return Moment(double(t.toSecsSinceEpoch()));
}
