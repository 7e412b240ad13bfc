#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <filesystem>
#include <sys/stat.h>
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

    // Opens the file and reads it to its end. False when it cannot be opened or read (also a
    // folder in its place); `reason` then says why.
    bool read(const QString& path, QString* reason);

    // What was read; valid while this object lives.
    const QByteArray& bytes() const { return m_bytes; }
    // The file read, still open (-1 before a successful read).
    int handle() const { return m_file.isOpen() ? m_file.handle() : -1; }
    // True while the open file still looks as it did at the end of the read: the same size and
    // the same times of change. A file changed in place since no longer holds what was read.
    bool unchanged() const;

private:
    void release();

    QFile m_file;
    char* m_memory = nullptr;
    size_t m_capacity = 0;
    QByteArray m_bytes;
    struct stat m_read {};
};

// Writes a file that replaces the one at a path in a single step: the bytes go to a new file
// beside it, which is synced to the disk and then renamed over the old one, so a reader (or
// the disk after a crash) sees the old file or the whole new one. Unbuffered, so that a short
// write (a full disk, a size limit) is seen and the new file is dropped. Without commit() the
// new file is dropped and the old one stays.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Adds bytes. After a failure the rest is dropped and commit() reports the failure.
    void append(const char* data, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    // Adds what `from` read. The kernel copies it from the open file when it can; when it cannot
    // (files on two kinds of file system, an old kernel, a file changed in place since it was
    // read) the bytes in memory are written instead, so the result is always what was read.
    void appendCopy(const Contents& from);

    // Replaces the file. False when anything failed; `reason` then says why, and the old file
    // is left as it was.
    bool commit(QString* reason);

private:
    void fail(const QString& reason);
    bool kernelCopy(const Contents& from);

    QSaveFile m_file;
    qint64 m_written = 0;
    bool m_ok = true;
    QString m_reason;
};

// A copy of what `from` read, written atomically to `path`.
inline bool copyAtomically(const QString& path, const Contents& from, QString* reason)
{
    AtomicFile file(path);
    file.appendCopy(from);
    return file.commit(reason);
}

} // namespace Files
