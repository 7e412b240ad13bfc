// The daily backups of the data file, on the real data folder of the run.

#include "diagnostics/SelfCheck.h"
#include "model/Cal.h"
#include "store/Backups.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SelfCheck {

namespace {

// The names of the copies in the folder ("data-…"), sorted; empty when it cannot be listed.
QStringList copies(const QString& folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.removeIf([](const QString& n) { return !n.startsWith(QLatin1String("data-")); });
    names.sort();
    return names;
}

QString copyName(Moment day)
{
    return QStringLiteral("data-") + Backups::dayText(day) + QStringLiteral(".json");
}

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

} // namespace

void backups(Context& c)
{
    Store& store = c.store;
    store.save();
    const QString dataFile = store.fileURL();
    const QString folder = Backups::directory(dataFile);
    // Day k of the run: k calendar days after its moment.
    const auto day = [&](int k) { return Cal::addDays(c.now, k); };

    // The folder starts empty, so that only this run's copy can count: the store's own copy
    // made at start would pass any weaker test.
    QDir(folder).removeRecursively();
    Backups::run(dataFile, store.now());
    c.check(QStringLiteral("копия создаётся"),
            copies(folder) == QStringList{copyName(store.now())});

    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString foreign = QDir(folder).filePath(QStringLiteral("заметка.txt"));
    writeText(foreign, QStringLiteral("чужой"));
    QStringList newest; // the copies of days 5 to 34
    bool days = true;
    for (int k = 0; k <= 34; ++k) {
        const std::optional<Moment> m = day(k);
        if (!m) {
            days = false;
            continue;
        }
        Backups::run(dataFile, *m);
        if (k >= 5) newest << copyName(*m);
    }
    newest.sort();
    c.check(QStringLiteral("хранятся 30 последних"), days && copies(folder) == newest);

    if (const std::optional<Moment> last = day(34)) Backups::run(dataFile, *last);
    c.check(QStringLiteral("дважды за день не пишет"), days && copies(folder) == newest);

    c.check(QStringLiteral("чужой файл на месте"), QFileInfo::exists(foreign));

    const QString broken = QFileInfo(dataFile).dir().filePath(QStringLiteral("broken.json"));
    writeText(broken, QStringLiteral("не json"));
    const QStringList before = copies(folder);
    const std::optional<Moment> later = day(99);
    if (later) Backups::run(broken, *later);
    c.check(QStringLiteral("битый файл не копируется"),
            later && before.size() == Backups::kept &&
                !QFileInfo::exists(QDir(Backups::directory(broken)).filePath(copyName(*later))) &&
                copies(folder) == before);
}

} // namespace SelfCheck
