#pragma once

#include "platform/FileIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>

// Small file-system helpers of the data and settings files.
namespace tav::Files {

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

// The identity of what is at the path now (links followed); none when nothing is there (or it
// cannot be looked at).
std::optional<Identity> identity(const QString& path);

// Makes a folder with any missing parents; every folder it makes is private to the user
// (0700). False when it is not there afterwards; `reason` then says why and `error`
// gives the system's error number.
bool makePrivateFolder(const QString& path, QString* reason = nullptr, int* error = nullptr);

// Removes what an interrupted atomic write of `path` left behind: regular files beside it named
// "<name>.XXXXXX" (six letters or digits), the form the new file has until it is renamed.
// Only for a file no other running program writes (the data folder's lock is held).
void removeStaleWrites(const QString& path);

// The largest file read whole: a data file larger than this is no data file of ours.
inline constexpr qint64 largestRead = qint64(1) << 30;

// The whole of a file read at once, with the file kept open so that copies of what was read
// can be made by the kernel without passing the bytes through the program again.
//
// A data file is tens of megabytes. The bytes go into memory of their own, asked for in large
// pages where the system gives them: touching a fresh page for the first time is what a large
// read costs most on a virtual machine, and a large page takes the place of 512 small ones.
class Contents {
public:
    Contents() = default;
    ~Contents();
    Contents(const Contents&) = delete;
    Contents& operator=(const Contents&) = delete;

    // Opens the file and reads it to its end. False when it cannot be opened or read, when it
    // is not a regular file (a folder, a pipe, a device: it is opened without waiting and never
    // read) or larger than `limit`; `reason` then says why, and notRegular() whether it was
    // what stood at the path, not the reading, that failed.
    bool read(const QString& path, QString* reason, qint64 limit = largestRead);
    // After a failed read: the path holds something other than a regular file of at most the
    // limit (a folder, a pipe, a device, a file too large).
    bool notRegular() const { return m_notRegular; }
    // After a failed read: a regular file larger than the limit.
    bool tooLarge() const { return m_tooLarge; }

    // What was read; valid while this object lives.
    const QByteArray& bytes() const { return m_bytes; }
    // The file read, still open (-1 before a successful read).
    int handle() const { return m_file.isOpen() ? m_file.handle() : -1; }
    // True while the open file still looks as it did at the end of the read: the same size and
    // the same times of change. A file changed in place since no longer holds what was read.
    bool unchanged() const;
    // The permission bits of the file read.
    mode_t permissions() const { return m_read.st_mode & 07777; }
    // The file read as it was at the end of the read.
    Identity identity() const { return Identity::of(m_read); }

private:
    void release();

    QFile m_file;
    char* m_memory = nullptr;
    size_t m_capacity = 0;
    QByteArray m_bytes;
    struct stat m_read {};
    bool m_notRegular = false;
    bool m_tooLarge = false;
};

// Writes a file that replaces the one at a path in a single step: the bytes go to a new file
// beside it, "<name>.XXXXXX", made the user's alone (0600), which is synced to the disk and then
// renamed over the old one, so a reader (or the disk after a crash) sees the old file or the whole
// new one. Unbuffered, so that a short write (a full disk, a size limit) is seen and the new file
// is dropped. Without commit() the new file is dropped and the old one stays.
//
// A symbolic link at the path is replaced by the new file: the file it points to is neither
// written nor changed, so that a link planted at the name of one of the program's files (in a
// shared report folder, say) cannot make the program overwrite another file. Only a file the
// user linked in their own private folder on purpose (data.json kept in a synced folder, a
// settings file linked by a dotfile manager) is written where the link points, with
// `Links::follow`.
//
// The new file keeps the permission bits of the regular file it replaces (the file the link points
// to, when it is followed); it is 0600 where there was none, and where a link or anything else
// but a regular file is replaced.
class AtomicFile {
public:
    enum class Links { replace, follow };

    explicit AtomicFile(const QString& path, Links links = Links::replace);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Adds bytes. After a failure the rest is dropped and commit() reports the failure.
    void append(const char* data, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    // Adds what `from` read. The kernel copies it from the open file when it can; when it cannot
    // (files on two kinds of file system, an old kernel, a file changed in place since it was
    // read) the bytes in memory are written instead, so the result is always what was read.
    void appendCopy(const Contents& from);
    // Gives the new file these permission bits (else it keeps those of the file it replaces,
    // or a new file's usual ones).
    void setPermissions(mode_t bits);

    // Replaces the file. False when anything failed; `reason` then says why, and the old file
    // is left as it was. `written`, when given, receives the identity of the file now in place.
    bool commit(QString* reason, Identity* written = nullptr);
    // The system's error number of the failure (0 when none is known).
    int error() const { return m_error; }

private:
    void fail(int error);
    bool kernelCopy(const Contents& from);
    void drop();

    // The name the new file takes, and the new file beside it while it is written.
    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_ok = true;
    QString m_reason;
    int m_error = 0;
};

// A copy of what `from` read, written atomically to `path` with the permission bits of the file
// read (a private data file has private copies).
inline bool copyAtomically(const QString& path, const Contents& from, QString* reason)
{
    AtomicFile file(path);
    file.setPermissions(from.permissions());
    file.appendCopy(from);
    return file.commit(reason);
}

} // namespace tav::Files
