#pragma once

#include "model/Cal.h"
#include "platform/Language.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QDateTime>
#include <ostream>

// Failures show moments as UTC text.
inline void PrintTo(const Moment& m, std::ostream* os)
{
    *os << QDateTime::fromMSecsSinceEpoch(qint64(m.secs * 1000), Qt::UTC)
               .toString(Qt::ISODateWithMs)
               .toStdString()
        << "Z (" << m.secs << ")";
}

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const Interval& i, std::ostream* os)
{
    PrintTo(i.start, os);
    *os << " – ";
    PrintTo(i.end, os);
}

namespace ModelTesting {

// A moment from wall-clock fields in the calendar's zone (Europe/Berlin in these tests).
inline Moment at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    const std::optional<Moment> m = Cal::date(y, mo, d, h, mi, s);
    EXPECT_TRUE(m.has_value());
    return m.value_or(Moment());
}

// A moment from UTC fields, independent of the calendar.
inline Moment utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // Days from 1970-01-01 to the civil date (proleptic Gregorian).
    y -= mo <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 719468;
    return Moment(double(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s);
}

// Switches the interface language for the life of the object.
class LanguageScope {
public:
    explicit LanguageScope(const QString& code)
        : m_previous(AppLanguage::shared().code())
    {
        AppLanguage::shared().setCode(code);
    }
    ~LanguageScope() { AppLanguage::shared().setCode(m_previous); }

private:
    QString m_previous;
};

// Switches the calendar's zone for the life of the object (back to the system's zone).
class ZoneScope {
public:
    explicit ZoneScope(const QString& zone) { Cal::setTimeZoneForTesting(zone); }
    ~ZoneScope() { Cal::setTimeZoneForTesting(QString()); }
};

} // namespace ModelTesting
