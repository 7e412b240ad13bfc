#pragma once

#include "integrations/core/FakeEventStore.h"
#include "integrations/core/IcsEventStore.h"
#include "integrations/core/MirrorPass.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A moment from UTC text such as "2025-03-10T11:00:00Z" (fractions allowed).
inline Moment utc(const char* text)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    return Moment(double(t.toMSecsSinceEpoch()) / 1000.0);
}

inline QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The content lines of iCalendar text, unfolded.
inline QStringList contentLines(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n "), QString());
    text.replace(QStringLiteral("\r\n\t"), QString());
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The lines of each VEVENT of iCalendar text, in file order.
inline QList<QStringList> eventBlocks(const QByteArray& bytes)
{
    QList<QStringList> out;
    QStringList* open = nullptr;
    for (const QString& line : contentLines(bytes)) {
        if (line == QStringLiteral("BEGIN:VEVENT")) {
            out.append(QStringList());
            open = &out.last();
        } else if (line == QStringLiteral("END:VEVENT")) {
            open = nullptr;
        } else if (open) {
            open->append(line);
        }
    }
    return out;
}

// The value of the first line of a block that begins with "<name>:" or "<name>;".
inline QString valueOf(const QStringList& block, const char* name)
{
    const QString key = QString::fromLatin1(name);
    for (const QString& line : block)
        if (line.startsWith(key + u':') || line.startsWith(key + u';'))
            return line.mid(line.indexOf(u':') + 1);
    return QString();
}

// The calendars folder of a temporary folder, its real store, a fake laid over it, and the
// mirror's settings kept between passes the way the program keeps them. The clock stands at
// Monday 2025-03-17 12:00 UTC.
class MirrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tav::Log::setSink([this](const QString& line) { log << line; });
    }
    void TearDown() override { tav::Log::setSink({}); }

    QString folder() const { return dir.filePath(QStringLiteral("calendars")); }

    // A finished entry, `minutes` long.
    Entry finished(const char* title, Moment start, double minutes,
                   std::optional<QUuid> projectID = std::nullopt, const char* note = "")
    {
        Entry e;
        e.title = u(title);
        e.projectID = projectID;
        e.start = start;
        e.end = start + minutes * 60.0;
        e.note = u(note);
        return e;
    }
    QUuid project(const char* name)
    {
        const QUuid id = tav::Uuid::make();
        projects.insert(id, u(name));
        return id;
    }

    // One pass over the entries; what it says to store is stored, its log lines logged, its
    // signature recorded when it was complete.
    MirrorPass::Outcome pass(EventStore& store)
    {
        MirrorPass::Input in;
        in.entries = entries;
        in.projectNames = projects;
        in.now = clock.now();
        in.calendarID = calendarID;
        in.from = from;
        in.lastSignature = last;
        in.memory = &memory;
        MirrorPass::Outcome o = MirrorPass::run(store, in);
        for (const QString& line : o.log)
            tav::Log::line(line);
        if (o.calendarID) calendarID = *o.calendarID;
        if (o.from) from = o.from;
        if (o.end == MirrorPass::Outcome::End::done && o.complete) last = o.signature;
        return o;
    }
    MirrorPass::Outcome pass() { return pass(ics); }
    // A pass that does the whole work, as after a launch.
    MirrorPass::Outcome fullPass(EventStore& store)
    {
        last.reset();
        memory.forget();
        return pass(store);
    }
    MirrorPass::Outcome fullPass() { return fullPass(ics); }

    QString calendarFile() const { return folder() + u'/' + calendarID + QStringLiteral(".ics"); }
    QByteArray fileBytes() const
    {
        QFile f(calendarFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The calendar's events as a store that reads the folder afresh finds them.
    QList<EventStore::Event> stored() const
    {
        IcsEventStore fresh(folder(), clock);
        const std::optional<EventStore::Calendar> c = fresh.calendar(calendarID);
        if (!c) return {};
        return fresh.events(Moment::distantPast(), Moment::distantFuture(), {*c});
    }
    // The stored events' titles, in file order.
    QStringList storedTitles() const
    {
        QStringList out;
        for (const EventStore::Event& e : stored())
            out << e.title.value_or(QStringLiteral("(none)"));
        return out;
    }
    // The stored event linked to the entry.
    std::optional<EventStore::Event> eventOf(const Entry& entry) const
    {
        for (const EventStore::Event& e : stored())
            if (e.url == MirrorPass::link(entry.id)) return e;
        return std::nullopt;
    }

    QTemporaryDir dir;
    FakeClock clock{Moment(1742212800.0)}; // 2025-03-17 12:00 UTC
    IcsEventStore ics{folder(), clock};
    FakeEventStore fake{ics};
    QList<Entry> entries;
    QHash<QUuid, QString> projects;
    QString calendarID;
    std::optional<Moment> from;
    std::optional<quint64> last;
    MirrorPass::Memory memory;
    QStringList log;
};
