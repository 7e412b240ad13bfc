#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <filesystem>
#include <system_error>

// Small file-system helpers of the store.
namespace Files {

inline std::filesystem::path native(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// True when anything is at the path: a file, a folder, a link (also a dangling one) or an
// entry that cannot be looked at. False only when nothing is there.
inline bool exists(const QString& path)
{
    std::error_code ec;
    return std::filesystem::symlink_status(native(path), ec).type() !=
           std::filesystem::file_type::not_found;
}

// Writes the bytes to a new file that then replaces the one at `path` in a single step, so a
// reader sees the old file or the whole new one. Unbuffered, so that a short write (a full
// disk, a size limit) is seen and the new file is dropped instead of replacing the old one.
inline bool writeAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ok && file.commit();
    if (!ok) {
        if (reason) *reason = file.errorString();
        file.cancelWriting();
    }
    return ok;
}

} // namespace Files
