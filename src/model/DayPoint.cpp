/*
 * Builds a chart point's id from its day's seconds and its key.
 */
#include "model/DayPoint.h"

#include <charconv>
#include <cmath>

QString DayPoint::secondsText(double secs)
{
    if (std::isnan(secs)) return QStringLiteral("nan");
    if (std::isinf(secs)) return secs > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buf[64];
    const double magnitude = std::fabs(secs);
    // Zero counts as plain, so it prints as "0.0".
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    // With no precision given, to_chars writes the shortest text that reads back to the same
    // double: 1733875200 gives "1733875200".
    const auto result =
        std::to_chars(buf, buf + sizeof buf, secs,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buf, result.ptr - buf);
    // Only fixed output gets ".0"; exponent form is left as it is.
    if (plain && !text.contains(QLatin1Char('.'))) text += QLatin1String(".0");
    return text;
}

QString DayPoint::id() const
{
    return secondsText(day.secs) + QLatin1Char('|') + key;
}
