#pragma once

#include "platform/Moment.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

// Items of the Calendar API's pages, for a local fake Google to serve.
namespace GoogleItems {

inline QJsonObject calendar(const char* id, const char* name, const char* color, bool primary,
                            bool selected)
{
    return {{QStringLiteral("id"), QString::fromUtf8(id)},
            {QStringLiteral("summary"), QString::fromUtf8(name)},
            {QStringLiteral("backgroundColor"), QString::fromUtf8(color)},
            {QStringLiteral("primary"), primary},
            {QStringLiteral("selected"), selected}};
}

// A start or an end given as a time, written in UTC.
inline QJsonObject at(Moment moment)
{
    return {{QStringLiteral("dateTime"),
             QDateTime::fromMSecsSinceEpoch(qint64(moment.secs * 1000.0), QTimeZone::utc())
                 .toString(Qt::ISODate)}};
}

// An event from one moment to another.
inline QJsonObject timed(const QString& id, const QString& summary, Moment start, Moment end)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("summary"), summary},
            {QStringLiteral("start"), at(start)},
            {QStringLiteral("end"), at(end)}};
}

// An event of a whole day, given as dates ("2025-03-12" to the day after).
inline QJsonObject allDay(const QString& id, const QString& summary, const QDate& day)
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("summary"), summary},
        {QStringLiteral("start"), QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)}}},
        {QStringLiteral("end"),
         QJsonObject{{QStringLiteral("date"), day.addDays(1).toString(Qt::ISODate)}}}};
}

} // namespace GoogleItems
