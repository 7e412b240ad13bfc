// Reading and writing data.json.

#include "model/Json.h"
#include "platform/Log.h"
#include "store/Files.h"
#include "store/Snapshot.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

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

bool Store::load(tav::Files::Contents& contents)
{
    if (!tav::Files::exists(m_fileURL)) {
        m_isFirstLaunch = true;
        return false;
    }
    QString reason;
    if (!contents.read(m_fileURL, &reason)) {
        // The file is there but cannot be read now (permissions, a folder in its place, a
        // link to a disk that is not mounted, an I/O error): keep it as it is.
        m_heldDataFile = HeldDataFile{HeldDataFile::Why::unreadable, reason};
        return false;
    }
    Snapshot snapshot;
    try {
        snapshot = Snapshot::decode(contents.bytes(), now());
    } catch (const Json::DecodeError&) {
        copyDamagedFile();
        return false;
    }
    // A failure here only costs the previous copy.
    tav::Files::copyAtomically(sibling(m_fileURL, QStringLiteral("previous.json")), contents,
                               nullptr);
    take(std::move(snapshot));
    return true;
}

void Store::copyDamagedFile()
{
    // "data.broken-<seconds>.json"; when that name is taken (a second start within the same
    // second), "data.broken-<seconds>-1.json" and so on.
    const qint64 seconds = qint64(std::floor(now().secs));
    const QString base = QStringLiteral("broken-") + QString::number(seconds);
    QString reason;
    for (int n = 0; n < 100; ++n) {
        const QString suffix = n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
        const QString target = sibling(m_fileURL, suffix + QStringLiteral(".json"));
        if (tav::Files::exists(target)) continue;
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
    for (Entry& e : m_entries)
        dropCustomEmoji(e.emoji);
    // Newest first, equal starts in file order; a file the store wrote is in order already.
    const auto newerFirst = [](const Entry& a, const Entry& b) { return a.start > b.start; };
    if (!std::is_sorted(m_entries.cbegin(), m_entries.cend(), newerFirst))
        std::stable_sort(m_entries.begin(), m_entries.end(), newerFirst);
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
    s.entries = m_entries;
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

bool Store::write()
{
    if (m_heldDataFile) {
        if (!m_heldLogged) {
            m_heldLogged = true;
            tav::Log::line(QStringLiteral("не удалось сохранить данные: ") + m_fileURL +
                           QStringLiteral(" оставлен без изменений до перезапуска: ") +
                           m_heldDataFile->reason);
        }
        return false;
    }
    // The text goes into the new file piece by piece as it is made. A failure to write drops
    // the rest but the coding goes on to its end, so that a document that cannot be coded is
    // reported as such whatever the disk did.
    tav::Files::AtomicFile file(m_fileURL);
    try {
        snapshot().encode([&file](const char* data, qsizetype size) { file.append(data, size); });
    } catch (const Json::EncodeError&) {
        tav::Log::line(QStringLiteral("не удалось подготовить данные к сохранению"));
        return false;
    }
    QString reason;
    if (!file.commit(&reason)) {
        tav::Log::line(QStringLiteral("не удалось сохранить данные: ") + m_fileURL +
                       QStringLiteral(": ") + reason);
        return false;
    }
    return true;
}
