// Writes a calendar of the mirror into a folder for a second reader: two thousand finished
// entries over six years, with texts that need escaping and folding, mirrored by one pass and
// then edited, deleted and restored by more. Writes beside it what the program reads back
// ("expected.json": the calendar's title and every event's UID, URL, UTC times, summary and
// description, in file order) after checking that it matches the entries.
//   tav_ics_fixture <folder>
#include "integrations/core/IcsEventStore.h"
#include "integrations/core/MirrorPass.h"
#include "platform/Clock.h"
#include "platform/Uuid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <random>

namespace {

const Moment kNow(1767225600.0); // 2026-01-01 00:00 UTC

QString iso(Moment m)
{
    return QDateTime::fromSecsSinceEpoch(qint64(m.secs), Qt::UTC).toString(Qt::ISODate);
}

QList<Entry> entries(QHash<QUuid, QString>& projects)
{
    std::mt19937_64 random(7);
    const QStringList names = {QStringLiteral("Сайт"), QStringLiteral("Клиент, ООО «Ромашка»"),
                               QStringLiteral("R&D; прототипы"), QStringLiteral("🚀 Запуск")};
    QList<QUuid> ids;
    for (const QString& name : names) {
        ids << tav::Uuid::make();
        projects.insert(ids.last(), name);
    }
    const QStringList titles = {
        QString(),
        QStringLiteral("Созвон"),
        QStringLiteral("Очень длинное название записи, в котором много слов, чтобы строка "
                       "файла непременно переносилась на следующую: ещё, ещё и ещё"),
        QStringLiteral("back\\slash; semi, comma"),
        QStringLiteral("Эмодзи ☕🐛 и «кавычки»"),
    };
    const QStringList notes = {QString(), QStringLiteral("итог"),
                               QStringLiteral("строка 1\nстрока 2, с запятой; и \\ чертой"),
                               QStringLiteral("Tab\tand long text ") + QString(120, u'ж')};
    QList<Entry> out;
    Moment start = kNow - 6 * 365 * 86400.0;
    for (int i = 0; i < 2000; ++i) {
        Entry e;
        e.title = titles.at(int(random() % titles.size()));
        if (random() % 3) e.projectID = ids.at(int(random() % ids.size()));
        e.note = notes.at(int(random() % notes.size()));
        start += 3600.0 + double(random() % 200000) + double(random() % 1000) / 1000.0;
        e.start = start;
        e.end = start + 60.0 + double(random() % 20000);
        out.prepend(e);
    }
    Entry running;
    running.title = QStringLiteral("Идёт");
    running.start = kNow - 600;
    out.prepend(running);
    return out;
}

bool fail(const QString& why)
{
    std::fprintf(stderr, "tav_ics_fixture: %s\n", why.toUtf8().constData());
    return false;
}

bool pass(IcsEventStore& store, MirrorPass::Input& in)
{
    const MirrorPass::Outcome o = MirrorPass::run(store, in);
    if (o.end != MirrorPass::Outcome::End::done || !o.complete)
        return fail(QStringLiteral("a pass did not complete: ") + o.log.join(u'|'));
    if (o.calendarID) in.calendarID = *o.calendarID;
    in.from = o.from;
    return true;
}

// The events as a fresh store reads them, checked against the finished entries.
bool expectation(const QString& folder, const MirrorPass::Input& in, QJsonObject& out)
{
    FakeClock clock(kNow);
    IcsEventStore fresh(folder, clock);
    const std::optional<EventStore::Calendar> cal = fresh.calendar(in.calendarID);
    if (!cal) return fail(QStringLiteral("no calendar"));
    const QList<EventStore::Event> events =
        fresh.events(Moment::distantPast(), Moment::distantFuture(), {*cal});
    QHash<QString, const Entry*> byLink;
    for (const Entry& e : in.entries)
        if (e.end) byLink.insert(MirrorPass::link(e.id), &e);
    if (events.size() != byLink.size())
        return fail(
            QStringLiteral("%1 events for %2 entries").arg(events.size()).arg(byLink.size()));
    QJsonArray list;
    for (const EventStore::Event& ev : events) {
        const Entry* e = byLink.value(ev.url.value_or(QString()));
        if (!e) return fail(QStringLiteral("an event without its entry"));
        if (ev.title != MirrorPass::title(*e, in.projectNames) ||
            ev.notes.value_or(QString()) != e->note || std::abs(*ev.start - e->start) >= 1 ||
            std::abs(*ev.end - *e->end) >= 1)
            return fail(QStringLiteral("an event unlike its entry: ") + *ev.url);
        list.append(QJsonObject{
            {QStringLiteral("uid"), *ev.identifier},
            {QStringLiteral("url"), *ev.url},
            {QStringLiteral("start"), iso(*ev.start)},
            {QStringLiteral("end"), iso(*ev.end)},
            {QStringLiteral("summary"), *ev.title},
            {QStringLiteral("description"),
             ev.notes ? QJsonValue(*ev.notes) : QJsonValue(QJsonValue::Null)},
        });
    }
    out = {{QStringLiteral("calendar"), cal->title},
           {QStringLiteral("file"), fresh.fileOf(cal->id)},
           {QStringLiteral("events"), list}};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tav_ics_fixture <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/calendars");
    FakeClock clock(kNow);
    IcsEventStore store(folder, clock);
    MirrorPass::Input in;
    in.entries = entries(in.projectNames);
    in.now = kNow;
    if (!pass(store, in)) return 1;
    // Edits, a deletion and a restore, each mirrored by a pass of its own.
    in.entries[5].note = QStringLiteral("правка, после\nпервого прохода");
    in.projectNames[in.projectNames.keys().first()] = QStringLiteral("Переименован");
    if (!pass(store, in)) return 1;
    const Entry gone = in.entries.takeAt(10);
    if (!pass(store, in)) return 1;
    in.entries.insert(10, gone);
    if (!pass(store, in)) return 1;

    // As after a launch: a store that reads the file afresh finds every event as it should be
    // and writes nothing.
    QFile file(store.fileOf(in.calendarID));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray before = file.readAll();
    file.close();
    IcsEventStore fresh(folder, clock);
    const MirrorPass::Outcome again = MirrorPass::run(fresh, in);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    if (again.saved + again.removed != 0 || again.committed || file.readAll() != before) {
        fail(QStringLiteral("a pass over unchanged entries wrote the file again"));
        return 1;
    }

    QJsonObject expected;
    if (!expectation(folder, in, expected)) return 1;
    QFile out(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/expected.json"));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(QJsonDocument(expected).toJson());
    return 0;
}
