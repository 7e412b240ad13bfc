#pragma once

#include "model/Cal.h"
#include "platform/Moment.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// Failures show moments as UTC text.
inline void PrintTo(const Moment& m, std::ostream* os)
{
    *os << QDateTime::fromMSecsSinceEpoch(qint64(m.secs * 1000), Qt::UTC)
               .toString(Qt::ISODateWithMs)
               .toStdString()
        << "Z";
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

namespace ReportTesting {

// The zones every table runs in: one with summer time and one without.
inline const char* const kZones[] = {"Europe/Berlin", "UTC"};

// Puts the program's calendar into a zone for the life of the object.
class Zone {
public:
    explicit Zone(const char* zone) { Cal::setTimeZoneForTesting(QString::fromLatin1(zone)); }
    ~Zone() { Cal::setTimeZoneForTesting(QString()); }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
};

// A wall time in the calendar's present zone.
inline Moment at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    const std::optional<Moment> m = Cal::date(y, mo, d, h, mi, s);
    EXPECT_TRUE(m.has_value());
    return m.value_or(Moment());
}

// A fixture whose tests run once per zone, the program's calendar switched to it.
class ZoneTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Cal::setTimeZoneForTesting(QString::fromLatin1(GetParam())); }
    void TearDown() override { Cal::setTimeZoneForTesting(QString()); }
    bool summerTime() const { return QString::fromLatin1(GetParam()) != QStringLiteral("UTC"); }
};

} // namespace ReportTesting
