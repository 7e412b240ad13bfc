// Reading and writing data.json.

#include "model/Json.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "store/Backups.h"
#include "store/Snapshot.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <tuple>

namespace {

// "data.json" → "<folder>/data.<suffix>"
QString sibling(const QString& dataFile, const QString& suffix)
{
    const QFileInfo info(dataFile);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
}

void dropCustomEmoji(std::optional<QString>& emoji)
{
    if (emoji && emoji->startsWith(QLatin1String("custom:"))) emoji.reset();
}

} // namespace

bool Store::load(DataFileRead& read)
{
    switch (read.outcome) {
    case DataFileRead::Outcome::missing:
        m_isFirstLaunch = true;
        return false;
    case DataFileRead::Outcome::unreadable:
        // The file is there but cannot be read now (permissions, a folder in its place, a
        // link to a disk that is not mounted, an I/O error): keep it as it is.
        m_heldDataFile = HeldDataFile{HeldDataFile::Why::unreadable, read.reason};
        return false;
    case DataFileRead::Outcome::damaged:
    case DataFileRead::Outcome::decoded:
        break;
    }
    // What every save first compares data.json with: another program may replace it.
    m_known = read.identity;
    if (read.outcome == DataFileRead::Outcome::damaged) {
        copyDamagedFile();
        return false;
    }
    take(std::move(*read.snapshot));
    // The rest of a long history comes later: the front holds the running entry, if any.
    m_rest = std::move(read.laterEntries);
    if (m_rest) m_runningIndex = openEntries(m_entries).first;
    return true;
}

void Store::completeLoading()
{
    if (!m_rest) {
        beginCopies();
        return;
    }
    // Read on threads of its own and joined on this thread, unless something needs it first.
    m_rest->start([this] {
        QMetaObject::invokeMethod(
            this, [this] { completeHistory(); }, Qt::QueuedConnection);
    });
}

bool Store::joinRest()
{
    std::optional<QList<Entry>> rest = std::exchange(m_rest, nullptr)->take();
    if (!rest) {
        dropHistory();
        return false;
    }
    for (Entry& e : *rest)
        dropCustomEmoji(e.emoji);
    // Behind the front, which nothing has changed; the rest keeps room before its first entry.
    for (qsizetype i = m_entries.size(); i-- > 0;)
        rest->prepend(std::move(m_entries[i]));
    m_entries = std::move(*rest);
    makeRoomForStarts();
    const OpenEntries open = openEntries(m_entries);
    m_runningIndex = open.first;
    m_openEntries = open.count;
    beginCopies();
    return true;
}

void Store::dropHistory()
{
    // As a file damaged at the start: copied aside (or left as it is when no copy can be made),
    // and nothing read from it kept.
    tav::Log::line(QStringLiteral("файл данных повреждён в середине истории: ") + m_fileURL);
    m_contentsRead.reset();
    Backups::run(m_fileURL, now());
    copyDamagedFile();
    auto held = std::make_shared<Snapshot>();
    held->projects = std::exchange(m_projects, {});
    held->entries = std::exchange(m_entries, {});
    held->tasks = std::exchange(m_tasks, {});
    held->notes = std::exchange(m_notes, {});
    held->pins = std::exchange(m_pins, {});
    held->archive = std::exchange(m_archive, {});
    held->expenses = std::exchange(m_expenses, {});
    take(Snapshot{});
    m_runningIndex = std::optional<qsizetype>();
    m_openEntries = 0;
    m_entriesSpan.reset();
    ++m_entriesRevision;
    QMetaObject::invokeMethod(
        this,
        [this, held] {
            emit changed(Field::projects | Field::entries | Field::draftProjectID |
                         Field::draftDuration | Field::tasks | Field::notes | Field::pins |
                         Field::archive | Field::expenses | Field::lockedBefore);
            emit foundDamaged();
        },
        Qt::QueuedConnection);
}

void Store::beginCopies()
{
    const std::shared_ptr<const tav::Files::Contents> contents = std::exchange(m_contentsRead, {});
    if (!contents) return;
    // Made from the file still open, whatever has become of data.json since; a failure here
    // only costs a copy. The two copies are made side by side.
    std::function<void()> copies[] = {
        [previous = sibling(m_fileURL, QStringLiteral("previous.json")), contents] {
            tav::Files::copyAtomically(previous, *contents, nullptr);
        },
        [dataFile = m_fileURL, day = now(), contents] { Backups::run(dataFile, day, *contents); },
    };
    for (std::function<void()>& copy : copies) {
        if (m_background)
            m_copiesMade.push_back(m_background(std::move(copy)));
        else
            copy();
    }
}

void Store::finishCopies()
{
    // Never while part of the history is unread: the file is copied once the whole of it has
    // decoded.
    if (!m_rest) beginCopies();
    for (const std::function<void()>& wait : std::exchange(m_copiesMade, {}))
        wait();
}

QString Store::freeSibling(const QString& stem) const
{
    // When the name of this second is taken (a second start within it), "-1", "-2" and so on.
    const QString base = stem + QLatin1Char('-') + QString::number(qint64(std::floor(now().secs)));
    for (int n = 0; n < 100; ++n) {
        const QString suffix = n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
        const QString target = sibling(m_fileURL, suffix + QStringLiteral(".json"));
        if (!tav::Files::exists(target)) return target;
    }
    return {};
}

void Store::copyDamagedFile()
{
    // "data.broken-<seconds>.json".
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = freeSibling(QStringLiteral("broken"));
        if (target.isEmpty()) break;
        QFile source(m_fileURL);
        if (source.copy(target)) {
            m_damagedDataCopy = target;
            return;
        }
        reason = source.errorString();
        if (!tav::Files::exists(target)) break;
    }
    if (reason.isEmpty()) reason = QStringLiteral("no free name for the copy");
    m_heldDataFile = HeldDataFile{HeldDataFile::Why::damagedNotCopied, reason};
}

void Store::take(Snapshot&& s)
{
    m_projects = std::move(s.projects);
    for (Project& p : m_projects)
        dropCustomEmoji(p.emoji);
    m_entries = std::move(s.entries);
    m_runningIndex.reset();
    m_openEntries.reset();
    for (Entry& e : m_entries)
        dropCustomEmoji(e.emoji);
    // Newest first, equal starts in file order; a file the store wrote is in order already.
    const auto newerFirst = [](const Entry& a, const Entry& b) { return a.start > b.start; };
    if (!std::is_sorted(m_entries.cbegin(), m_entries.cend(), newerFirst))
        std::stable_sort(m_entries.begin(), m_entries.end(), newerFirst);
    makeRoomForStarts();
    m_draftProjectID = s.draftProjectID;
    m_draftDuration = s.draftDuration;
    m_tasks = std::move(s.tasks);
    for (TodoTask& t : m_tasks)
        dropCustomEmoji(t.emoji);
    m_notes = std::move(s.notes);
    m_pins = std::move(s.pins);
    m_expenses = std::move(s.expenses);
    m_archive = std::move(s.archive);
    m_lockedBefore = s.lockedBefore;
}

Snapshot Store::snapshot() const
{
    Snapshot s;
    s.projects = m_projects;
    s.entries = allEntries();
    s.draftProjectID = m_draftProjectID;
    s.draftDuration = m_draftDuration;
    s.tasks = m_tasks;
    s.notes = m_notes;
    s.pins = m_pins;
    s.archive = m_archive;
    s.expenses = m_expenses;
    s.lockedBefore = m_lockedBefore;
    return s;
}

bool Store::save()
{
    const bool written = write();
    emit saved(written);
    return written;
}

namespace {

template <typename Record> bool codable(const Record& record)
{
    try {
        Json::encode(record, Json::Coder{});
        return true;
    } catch (const Json::EncodeError&) {
        return false;
    }
}

} // namespace

bool Store::isWritable(const Entry& entry)
{
    return codable(entry);
}

bool Store::isWritable(const TodoTask& task)
{
    return codable(task);
}

bool Store::isWritable(const Project& project)
{
    return codable(project);
}

void Store::refuseUnwritable()
{
    // Stored, it would make every later save fail: the file would keep nothing of the run.
    tav::Log::line(
        QStringLiteral("изменение отклонено: дата или число не может быть записано в файл данных"));
    emit refusedUnwritable();
}

bool Store::replacedByAnother() const
{
    const std::optional<tav::Files::Identity> present = tav::Files::identity(m_fileURL);
    // A file removed (also with its folder) is written anew: nothing of another's is lost.
    if (!present) return false;
    // A file where there was none, or another file (or this one changed) since the last read or
    // write.
    return !m_known || *present != *m_known;
}

QStringList Store::copiesBeside(const QString& stem) const
{
    // "data.<stem>-<seconds>.json", or "-1", "-2"… after the seconds.
    const QFileInfo info(m_fileURL);
    const QRegularExpression name(QStringLiteral("^%1\\.%2-(\\d+)(?:-(\\d+))?\\.json$")
                                      .arg(QRegularExpression::escape(info.completeBaseName()),
                                           QRegularExpression::escape(stem)));
    struct Found {
        qint64 seconds;
        int n;
        QString path;
    };
    QList<Found> found;
    const QDir folder = info.dir();
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = name.match(file);
        if (m.hasMatch())
            found.append(
                {m.captured(1).toLongLong(), m.captured(2).toInt(), folder.filePath(file)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.seconds, a.n) < std::tie(b.seconds, b.n);
    });
    QStringList paths;
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

bool Store::divertToConflictCopy()
{
    const QString copy = freeSibling(QStringLiteral("conflict"));
    if (copy.isEmpty()) return false;
    struct stat st {};
    if (::stat(QFile::encodeName(m_fileURL).constData(), &st) == 0)
        m_conflictBits = st.st_mode & 07777;
    m_conflictCopy = copy;
    tav::Log::line(QStringLiteral("файл данных изменён другой программой и оставлен как есть: ") +
                   m_fileURL + QStringLiteral("; данные этого запуска сохраняются в ") + copy);
    emit dataFileReplaced(m_fileURL, copy);
    return true;
}

void Store::reportSaveFailure(SaveFailure failure)
{
    if (failure.error == 0)
        tav::Log::line(QStringLiteral("не удалось подготовить данные к сохранению"));
    else
        tav::Log::line(QStringLiteral("не удалось сохранить данные: ") + failure.path +
                       QStringLiteral(": ") + failure.reason);
    if (m_saveFailure == failure) return;
    m_saveFailure = failure;
    emit saveFailed(failure);
}

bool Store::write()
{
    // Nothing is written before the whole history is in, or found damaged and dropped.
    completeHistory();
    // The previous copy holds the file as it was before this run's first write.
    finishCopies();
    if (m_heldDataFile) {
        if (!m_heldLogged) {
            m_heldLogged = true;
            tav::Log::line(QStringLiteral("не удалось сохранить данные: ") + m_fileURL +
                           QStringLiteral(" оставлен без изменений до перезапуска: ") +
                           m_heldDataFile->reason);
        }
        return false;
    }
    // A data folder removed while the program runs is made again, so the state still reaches
    // the disk.
    QString reason;
    int error = 0;
    if (!tav::Files::makePrivateFolder(m_dataFolder, &reason, &error)) {
        reportSaveFailure({m_fileURL, error, reason});
        return false;
    }
    // Another program (a sync client, a restore) put its own data.json in place: that file
    // stays, and this run's state goes beside it.
    if (!m_conflictCopy && replacedByAnother() && !divertToConflictCopy()) {
        reportSaveFailure({m_fileURL, EEXIST, QStringLiteral("no free name for the copy")});
        return false;
    }
    const QString target = m_conflictCopy.value_or(m_fileURL);
    // The text goes into the new file piece by piece as it is made. A failure to write drops
    // the rest but the coding goes on to its end, so that a document that cannot be coded is
    // reported as such whatever the disk did.
    // data.json is written where a link the user made in their private data folder points (the
    // file kept in a synced folder); a conflict copy is a new file of the program's own.
    tav::Files::AtomicFile file(target, m_conflictCopy ? tav::Files::AtomicFile::Links::replace
                                                       : tav::Files::AtomicFile::Links::follow);
    if (m_conflictCopy) file.setPermissions(m_conflictBits);
    try {
        snapshot().encode([&file](const char* data, qsizetype size) { file.append(data, size); });
    } catch (const Json::EncodeError& e) {
        reportSaveFailure({target, 0, QString::fromUtf8(e.what())});
        return false;
    }
    tav::Files::Identity written;
    if (!file.commit(&reason, &written)) {
        reportSaveFailure({target, file.error(), reason});
        return false;
    }
    if (!m_conflictCopy) m_known = written;
    m_saveFailure.reset();
    return true;
}
