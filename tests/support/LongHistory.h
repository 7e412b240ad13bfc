#pragma once

#include "platform/Uuid.h"
#include "store/Snapshot.h"

#include <QByteArray>
#include <QString>

// A history long enough for the start to read only its front: an hour a day for `days` days up to
// 10 March 2025, newest first, of one project; the newest entry runs when `running`.
inline Snapshot longHistory(int days, bool running)
{
    Snapshot s;
    s.projects.append(Project{tav::Uuid::make(), QStringLiteral("Клиент"), ProjectColor()});
    const double newest = 1741597200; // 2025-03-10 09:00 UTC
    for (int day = 0; day < days; ++day) {
        Entry e;
        e.title = QStringLiteral("работа %1").arg(day);
        e.projectID = s.projects[0].id;
        e.start = Moment(newest - day * 86400.0);
        e.end = Moment(e.start.secs + 3600.0);
        s.entries.append(e);
    }
    if (running) s.entries[0].end.reset();
    return s;
}

// The text of a document with its `entry`-th entry damaged so that a look through the list for
// starts and ends passes it: "title" (a number for a title), "escape" (an escape JSON does not
// have), "byte" (a byte that is no UTF-8), "id" (an id that is no UUID), "number" (a number
// with two points).
inline QByteArray damagedAt(const QByteArray& text, int entry, const QByteArray& kind)
{
    qsizetype at = text.indexOf("\n    \"entries\"");
    for (int i = 0; i <= entry; ++i)
        at = text.indexOf("\"title\": \"", at + 1);
    QByteArray damaged = text;
    const qsizetype title = at + 9; // its opening quote
    if (kind == "title")
        damaged.replace(title, text.indexOf('"', title + 1) + 1 - title, "5");
    else if (kind == "escape")
        damaged.insert(title + 1, "\\x41");
    else if (kind == "byte")
        damaged.insert(title + 1, '\xff');
    else if (kind == "id")
        damaged.replace(text.lastIndexOf("\"id\": \"", at) + 7, 8, "notauuid");
    else if (kind == "number")
        damaged.insert(text.lastIndexOf("\"pausedTotal\": ", at) + 15, "0.0.");
    return damaged;
}
