#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

size_t roundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

// Memory of at least `size` bytes, null when there is none. Large amounts start on a
// large-page boundary and are marked for large pages (a hint the system may ignore); small ones
// would only waste a large page.
char* allocate(size_t size, size_t& capacity)
{
    if (size < kLargePage / 2) {
        capacity = roundUp(std::max<size_t>(size, 1), size_t(::sysconf(_SC_PAGESIZE)));
        void* map =
            ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return map == MAP_FAILED ? nullptr : static_cast<char*>(map);
    }
    capacity = roundUp(size, kLargePage);
    const size_t mapped = capacity + kLargePage;
    void* map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    // Only the aligned part is kept.
    char* const start = static_cast<char*>(map);
    char* const aligned =
        reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(start), kLargePage));
    if (aligned != start) ::munmap(start, size_t(aligned - start));
    if (aligned + capacity != start + mapped)
        ::munmap(aligned + capacity, size_t(start + mapped - (aligned + capacity)));
    ::madvise(aligned, capacity, MADV_HUGEPAGE);
    return aligned;
}

bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

namespace tav::Files {

Identity Identity::of(const struct stat& st)
{
    return Identity{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec),
                    qint64(st.st_mtim.tv_nsec)};
}

std::optional<Identity> identity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return Identity::of(st);
}

bool makePrivateFolder(const QString& path, QString* reason, int* error)
{
    const std::filesystem::path folder =
        native(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    const auto failed = [&](int e) {
        if (reason) *reason = errorText(e);
        if (error) *error = e;
        return false;
    };
    // Every folder made here, a missing parent too, is the user's alone: a data folder made
    // again after it was removed, or by the backups' first write, is never open to others.
    std::filesystem::path at;
    for (const std::filesystem::path& part : folder) {
        at /= part;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return failed(errno);
    }
    if (std::filesystem::is_directory(folder, ec)) return true;
    return failed(ENOTDIR);
}

void removeStaleWrites(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    static const QRegularExpression tail(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QStringList names =
        folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!tail.match(QStringView(name).mid(info.fileName().size())).hasMatch()) continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        // Only a regular file of that name, never what a link points to.
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.constData());
    }
}

Contents::~Contents()
{
    release();
}

void Contents::release()
{
    m_bytes = QByteArray();
    if (m_memory) ::munmap(m_memory, m_capacity);
    m_memory = nullptr;
    m_capacity = 0;
    m_file.close();
}

bool Contents::read(const QString& path, QString* reason, qint64 limit)
{
    release();
    m_notRegular = false;
    m_tooLarge = false;
    limit = std::min(limit, largestRead);
    const auto failed = [&](const QString& why) {
        if (reason) *reason = why;
        release();
        return false;
    };
    // Opened without waiting, so that a pipe in the file's place cannot hold the program up;
    // only a regular file is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(errorText(errno));
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(errorText(error));
    }
    if (!S_ISREG(before.st_mode) || before.st_size > limit) {
        ::close(fd);
        m_notRegular = true;
        m_tooLarge = S_ISREG(before.st_mode);
        return failed(S_ISDIR(before.st_mode)    ? errorText(EISDIR)
                      : !S_ISREG(before.st_mode) ? QStringLiteral("not a regular file")
                                                 : errorText(EFBIG));
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(errorText(error));
    }
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(m_file.errorString());
    }
    // One byte more than the size, so that the end of the file is seen by the first reads. A
    // size of 0 may also be a file whose size is not known beforehand.
    size_t wanted = size_t(std::max<off_t>(before.st_size, 0)) + 1;
    m_memory = allocate(wanted, m_capacity);
    if (!m_memory) return failed(errorText(ENOMEM));
    size_t done = 0;
    for (;;) {
        if (done > size_t(limit)) {
            m_notRegular = true;
            m_tooLarge = true;
            return failed(errorText(EFBIG));
        }
        if (done == m_capacity) {
            // The file grew while it was read: move to memory twice the size.
            size_t capacity = 0;
            char* const larger = allocate(m_capacity * 2, capacity);
            if (!larger) return failed(errorText(ENOMEM));
            std::memcpy(larger, m_memory, done);
            ::munmap(m_memory, m_capacity);
            m_memory = larger;
            m_capacity = capacity;
        }
        const ssize_t n = ::read(fd, m_memory + done, m_capacity - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errorText(errno));
        if (n == 0) break;
        done += size_t(n);
    }
    if (::fstat(fd, &m_read) != 0) return failed(errorText(errno));
    m_bytes = QByteArray::fromRawData(m_memory, qsizetype(done));
    return true;
}

bool Contents::unchanged() const
{
    struct stat now {};
    return handle() >= 0 && ::fstat(handle(), &now) == 0 && sameState(now, m_read) &&
           now.st_size == m_bytes.size();
}

AtomicFile::AtomicFile(const QString& path, Links links)
    : m_target(QFile::encodeName(path))
{
    if (links == Links::follow) {
        // The file at the end of the links; a dangling link is replaced by the new file.
        if (char* resolved = ::realpath(m_target.constData(), nullptr)) {
            m_target = resolved;
            ::free(resolved);
        }
    }
    // Only a regular file passes its bits on: a link's target keeps its own, untouched.
    struct stat old {};
    const bool replacesFile = ::lstat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    // Made the user's alone whatever the umask, under a name no other file has.
    m_temporary = m_target + ".XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temporary.clear();
        fail(errno);
        return;
    }
    if (replacesFile) setPermissions(old.st_mode & 07777);
}

AtomicFile::~AtomicFile()
{
    drop();
}

void AtomicFile::drop()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
    m_temporary.clear();
}

void AtomicFile::fail(int error)
{
    if (!m_ok) return;
    m_ok = false;
    m_reason = errorText(error);
    m_error = error;
}

void AtomicFile::append(const char* data, qsizetype size)
{
    while (m_ok && size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing is one the disk had no room for.
            fail(n < 0 ? errno : ENOSPC);
            return;
        }
        data += n;
        size -= n;
        m_written += n;
    }
}

bool AtomicFile::kernelCopy(const Contents& from)
{
    const qint64 size = from.bytes().size();
    if (from.handle() < 0 || !from.unchanged()) return false;
    loff_t in = 0;
    loff_t out = m_written;
    while (in < size) {
        const ssize_t n = ::copy_file_range(from.handle(), &in, m_fd, &out, size_t(size - in), 0);
        if (n < 0 && errno == EINTR) continue;
        // Refused, failed, or the file is shorter than it was.
        if (n <= 0) return false;
    }
    // The file may have changed while it was copied.
    return from.unchanged();
}

void AtomicFile::appendCopy(const Contents& from)
{
    if (!m_ok) return;
    const qint64 start = m_written;
    const qint64 end = start + from.bytes().size();
    // The kernel's copy leaves the file's offset where it was.
    if (kernelCopy(from) && ::lseek(m_fd, end, SEEK_SET) == end) {
        m_written = end;
        return;
    }
    // Whatever the kernel wrote goes, and the bytes in memory take its place.
    if (::ftruncate(m_fd, start) != 0 || ::lseek(m_fd, start, SEEK_SET) != start) {
        fail(errno);
        return;
    }
    append(from.bytes());
}

void AtomicFile::setPermissions(mode_t bits)
{
    if (m_ok && ::fchmod(m_fd, bits) != 0) fail(errno);
}

bool AtomicFile::commit(QString* reason, Identity* written)
{
    if (m_ok && m_fd < 0) fail(EBADF); // committed already
    if (m_ok && ::fsync(m_fd) != 0) fail(errno);
    // The new file as it will be in place: renaming it changes none of what identifies it.
    struct stat st {};
    if (m_ok && written && ::fstat(m_fd, &st) != 0) fail(errno);
    if (m_fd >= 0 && ::close(m_fd) != 0) fail(errno);
    m_fd = -1;
    // The name itself is replaced, whatever stands there: a link is not followed.
    if (m_ok && ::rename(m_temporary.constData(), m_target.constData()) != 0) fail(errno);
    if (!m_ok) {
        drop();
        if (reason) *reason = m_reason;
        return false;
    }
    m_temporary.clear();
    if (written) *written = Identity::of(st);
    return true;
}

} // namespace tav::Files
