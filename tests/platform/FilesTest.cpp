// Whole-file reads and atomic copies of what was read: the copy always holds the bytes read,
// whether the kernel copies the file or the bytes in memory are written.
#include "platform/Files.h"
#include "support/FileModes.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

class FilesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    // Bytes of every value, different for every size.
    static QByteArray sample(qsizetype size)
    {
        std::mt19937 rng{unsigned(size)};
        QByteArray out(size, Qt::Uninitialized);
        for (char& c : out)
            c = char(rng());
        return out;
    }
    // A regular file whose size is not known before it has been read: the environment of a
    // process started with `bytes` (about that many) of it, as the system shows it. Its text
    // stays as it is while the process lives.
    static QString sizelessFile(QProcess& process, qsizetype bytes)
    {
        QProcessEnvironment env;
        // One variable holds at most 128 KB.
        const qsizetype each = 100000;
        for (qsizetype i = 0; i * each < bytes; ++i)
            env.insert(QStringLiteral("FILL%1").arg(i), QString(each, QLatin1Char('a' + i % 26)));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        EXPECT_TRUE(process.waitForStarted());
        const QString file = QStringLiteral("/proc/%1/environ").arg(process.processId());
        // The start is reported once the program is being loaded, a moment before the system
        // shows its environment: wait for the text.
        QElapsedTimer waited;
        waited.start();
        while (read(file).isEmpty() && waited.elapsed() < 10000)
            QThread::msleep(2);
        return file;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FilesTest, ReadsWholeFilesOfEverySize)
{
    const qsizetype mb = 1 << 20;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(4095), qsizetype(4096),
                                 mb / 2 - 1, mb / 2, mb, 2 * mb, 2 * mb + 1, 5 * mb + 3}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = sample(size);
        write(path(QStringLiteral("data.json")), bytes);
        tav::Files::Contents contents;
        QString reason;
        ASSERT_TRUE(contents.read(path(QStringLiteral("data.json")), &reason))
            << reason.toStdString();
        EXPECT_EQ(contents.bytes(), bytes);
        EXPECT_GE(contents.handle(), 0);
        EXPECT_TRUE(contents.unchanged());
    }
}

TEST_F(FilesTest, ReadsFilesWhoseSizeIsNotKnownBeforehand)
{
    // Many times the first guess (a page), into small and large pages alike.
    QProcess process;
    const QString file = sizelessFile(process, 1500000);
    ASSERT_EQ(QFileInfo(file).size(), 0);
    tav::Files::Contents contents;
    QString reason;
    ASSERT_TRUE(contents.read(file, &reason)) << reason.toStdString();
    EXPECT_GT(contents.bytes().size(), 1500000);
    EXPECT_EQ(contents.bytes(), read(file));
    process.kill();
    process.waitForFinished();
}

// What cannot be read is refused at once with a reason, and nothing is kept of it. Only a
// regular file is read: a pipe without a writer would hold the reader up for ever, a device may
// never end, and a file too large to be a data file is no data file.
TEST_F(FilesTest, ReadRefusesWhatItCannotReadWithAReason)
{
    struct Case {
        const char* name;
        // Puts it at `file`.
        std::function<void(const QString& file)> make;
    };
    const Case cases[] = {
        {"pipe",
         [](const QString& file) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         }},
        {"zero",
         [](const QString& file) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file)); }},
        {"null",
         [](const QString& file) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), file)); }},
        {"large",
         [](const QString& file) {
             QFile large(file);
             ASSERT_TRUE(large.open(QIODevice::WriteOnly));
             ASSERT_TRUE(large.resize(tav::Files::largestRead + 1)); // sparse: takes no room
         }},
        {"missing.json", [](const QString&) {}},
        {"folder", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        c.make(file);
        tav::Files::Contents contents;
        QString reason;
        EXPECT_FALSE(contents.read(file, &reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(contents.bytes().isEmpty());
        EXPECT_EQ(contents.handle(), -1);
    }
}

TEST_F(FilesTest, CopyHoldsTheBytesReadAndReplacesTheTarget)
{
    // The same file system as the target, and where there is one, a file system of another
    // kind (the kernel does not copy between those and the bytes in memory are written).
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tavrine-files-XXXXXX"));
    QStringList sources{path(QStringLiteral("data.json"))};
    struct stat here {
    }, there{};
    if (elsewhere.isValid() && ::stat(QFile::encodeName(m_dir.path()).constData(), &here) == 0 &&
        ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) == 0 &&
        here.st_dev != there.st_dev)
        sources << elsewhere.filePath(QStringLiteral("data.json"));

    const QByteArray bytes = sample(3 * (1 << 20) + 5);
    for (const QString& source : sources) {
        for (const QByteArray& before : {QByteArray(), QByteArray("written first|")}) {
            SCOPED_TRACE(source.toStdString() + (before.isEmpty() ? "" : ", after other bytes"));
            write(source, bytes);
            const QString target = path(QStringLiteral("data.previous.json"));
            write(target, "an older copy");
            tav::Files::Contents contents;
            ASSERT_TRUE(contents.read(source, nullptr));
            tav::Files::AtomicFile file(target);
            file.append(before);
            file.appendCopy(contents);
            QString reason;
            ASSERT_TRUE(file.commit(&reason)) << reason.toStdString();
            EXPECT_EQ(read(target), before + bytes);
        }
    }
}

TEST_F(FilesTest, CopyOfAFileChangedSinceItWasReadHoldsTheBytesRead)
{
    struct Case {
        const char* what;
        std::function<void(const QString& file)> change;
    };
    const Case cases[] = {
        {"grown",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("and more");
         }},
        {"rewritten in place to the same size",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(4096, 'x'));
             f.close();
             // Told apart by its time of change, not by the clock's ticks in between.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                       QFileDevice::FileModificationTime));
         }},
        {"cut short",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(100));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = path(QStringLiteral("data.json"));
        const QByteArray bytes = sample(1 << 20);
        write(source, bytes);
        tav::Files::Contents contents;
        ASSERT_TRUE(contents.read(source, nullptr));
        c.change(source);
        const QString target = path(QStringLiteral("copy.json"));
        ASSERT_TRUE(tav::Files::copyAtomically(target, contents, nullptr));
        EXPECT_EQ(read(target), bytes);
    }
}

TEST_F(FilesTest, CopyOfAFileWithoutASizeHoldsTheBytesRead)
{
    QProcess process;
    const QString file = sizelessFile(process, 300000);
    tav::Files::Contents contents;
    ASSERT_TRUE(contents.read(file, nullptr));
    ASSERT_TRUE(tav::Files::copyAtomically(path(QStringLiteral("copy.json")), contents, nullptr));
    EXPECT_EQ(FilesTest::read(path(QStringLiteral("copy.json"))), read(file));
    process.kill();
    process.waitForFinished();
}

// A copy has the permission bits of the file read, also where it replaces a file that had
// others: a private data file has private copies.
TEST_F(FilesTest, CopyKeepsThePermissionBitsOfTheFileRead)
{
    const QString source = path(QStringLiteral("data.json"));
    const QString target = path(QStringLiteral("copy.json"));
    write(source, "{}");
    write(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    for (const mode_t bits : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0600)}) {
        SCOPED_TRACE(bits);
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), bits), 0);
        tav::Files::Contents contents;
        ASSERT_TRUE(contents.read(source, nullptr));
        EXPECT_EQ(contents.permissions(), bits);
        for (const QString& copy : {target, path(QStringLiteral("new-%1.json").arg(bits))}) {
            ASSERT_TRUE(tav::Files::copyAtomically(copy, contents, nullptr));
            EXPECT_EQ(permissionBits(copy), bits) << copy.toStdString();
        }
    }
}

TEST_F(FilesTest, ANewFolderIsPrivateAndAnExistingOneKeepsItsBits)
{
    const QString folder = path(QStringLiteral("a/b/data"));
    QString reason;
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(tav::Files::makePrivateFolder(folder, &reason)) << reason.toStdString();
    ::umask(oldMask);
    // The missing parents it made too.
    for (const char* made : {"a", "a/b", "a/b/data"}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(permissionBits(path(QString::fromLatin1(made))), mode_t(0700));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_TRUE(tav::Files::makePrivateFolder(folder, nullptr));
    EXPECT_EQ(permissionBits(folder), mode_t(0755));
    // A file in its place is no folder.
    write(path(QStringLiteral("file")), "x");
    EXPECT_FALSE(tav::Files::makePrivateFolder(path(QStringLiteral("file")), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(FilesTest, StaleNewFilesOfAnInterruptedWriteAreRemoved)
{
    QDir().mkpath(path(QStringLiteral("data.json.Folder")));
    for (const char* name : {"data.json", "data.json.aB3xY9", "data.json.000000", "data.json.abc",
                             "data.json.abcdefg", "data.json.ab-d_f", "other.json.aB3xY9",
                             "data.previous.json.aB3xY9", "data.json.aB3xY9.json"})
        write(path(QString::fromLatin1(name)), "x");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("other.json.aB3xY9")),
                            path(QStringLiteral("data.json.Link00"))));
    tav::Files::removeStaleWrites(path(QStringLiteral("data.json")));
    QStringList left =
        QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    left.sort();
    QStringList kept{QStringLiteral("data.json"),
                     QStringLiteral("data.json.Folder"),
                     QStringLiteral("data.json.Link00"),
                     QStringLiteral("data.json.ab-d_f"),
                     QStringLiteral("data.json.aB3xY9.json"),
                     QStringLiteral("data.json.abc"),
                     QStringLiteral("data.json.abcdefg"),
                     QStringLiteral("data.previous.json.aB3xY9"),
                     QStringLiteral("other.json.aB3xY9")};
    kept.sort();
    EXPECT_EQ(left, kept);
}

TEST_F(FilesTest, FailureIsReportedAndLeavesNothingBehind)
{
    const QString source = path(QStringLiteral("data.json"));
    write(source, "{}");
    tav::Files::Contents contents;
    ASSERT_TRUE(contents.read(source, nullptr));
    // Into a folder that is not there: nothing can be written, and the commit says why.
    tav::Files::AtomicFile file(path(QStringLiteral("missing/copy.json")));
    file.append("some bytes");
    file.appendCopy(contents);
    QString reason;
    EXPECT_FALSE(file.commit(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("data.json")});
}

// A new file is the user's alone whatever the umask; a file it replaces passes its bits on.
TEST_F(FilesTest, ANewFileIsPrivateAndAReplacedOneKeepsItsBits)
{
    const mode_t oldMask = ::umask(022);
    const QString file = path(QStringLiteral("data.json"));
    for (const mode_t before : {mode_t(-1), mode_t(0644), mode_t(0600)}) {
        SCOPED_TRACE(before);
        if (before != mode_t(-1)) {
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), before), 0);
        }
        tav::Files::AtomicFile f(file);
        f.append("{}");
        ASSERT_TRUE(f.commit(nullptr));
        EXPECT_EQ(permissionBits(file), before == mode_t(-1) ? mode_t(0600) : before);
    }
    ::umask(oldMask);
}

// What a commit reports of the file it put in place is what the path shows afterwards, and
// differs from what it replaced; a file changed in place or replaced shows another identity.
TEST_F(FilesTest, TheIdentityOfAWrittenFileIsWhatThePathShows)
{
    const QString file = path(QStringLiteral("data.json"));
    EXPECT_FALSE(tav::Files::identity(file));
    tav::Files::Identity first;
    {
        tav::Files::AtomicFile f(file);
        f.append("{}");
        ASSERT_TRUE(f.commit(nullptr, &first));
    }
    EXPECT_EQ(tav::Files::identity(file), first);
    tav::Files::Contents contents;
    ASSERT_TRUE(contents.read(file, nullptr));
    EXPECT_EQ(contents.identity(), first);

    tav::Files::Identity second;
    {
        tav::Files::AtomicFile f(file);
        f.append("{}");
        ASSERT_TRUE(f.commit(nullptr, &second));
    }
    EXPECT_NE(second, first); // a new file, renamed into place
    EXPECT_EQ(tav::Files::identity(file), second);
    write(file, "{ }"); // changed in place
    EXPECT_NE(tav::Files::identity(file), second);
}

// A limit smaller than a data file's applies, and what stands at the path is told apart from a
// failure to read it.
TEST_F(FilesTest, ReadTellsWhatIsNoFileFromAFailedRead)
{
    const QString file = path(QStringLiteral("settings.json"));
    write(file, QByteArray(100, ' '));
    tav::Files::Contents contents;
    QString reason;
    EXPECT_TRUE(contents.read(file, &reason, 100));
    EXPECT_FALSE(contents.read(file, &reason, 99));
    EXPECT_TRUE(contents.notRegular());
    EXPECT_TRUE(contents.tooLarge());
    EXPECT_FALSE(contents.read(path(QStringLiteral("missing.json")), &reason));
    EXPECT_FALSE(contents.notRegular());
    EXPECT_FALSE(contents.tooLarge());
    EXPECT_FALSE(contents.read(m_dir.path(), &reason));
    EXPECT_TRUE(contents.notRegular());
    EXPECT_FALSE(contents.tooLarge());
}

// What stands at the name is replaced, never written through: a link's target keeps its bytes and
// its bits, and the new file is the user's alone. Only a link followed on purpose (a data file
// the user keeps elsewhere) has its target replaced, with the target's bits.
TEST_F(FilesTest, ALinkAtTheNameIsReplacedAndItsTargetIsUntouched)
{
    using Links = tav::Files::AtomicFile::Links;
    struct Case {
        const char* what;
        Links links;
        // Puts it at `file`, pointing to `target` where it is a link.
        std::function<void(const QString& file, const QString& target)> make;
        bool followed;
    };
    const auto link = [](const QString& file, const QString& target) {
        ASSERT_TRUE(QFile::link(target, file));
    };
    const Case cases[] = {
        {"link", Links::replace, link, false},
        {"dangling link", Links::replace,
         [](const QString& file, const QString& target) {
             ASSERT_TRUE(QFile::link(target + QStringLiteral(".gone"), file));
         },
         false},
        {"link to a link", Links::replace,
         [&](const QString& file, const QString& target) {
             link(file + QStringLiteral(".hop"), target);
             link(file, file + QStringLiteral(".hop"));
         },
         false},
        {"pipe", Links::replace,
         [](const QString& file, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
         },
         false},
        {"followed link", Links::follow, link, true},
        {"followed link to a link", Links::follow,
         [&](const QString& file, const QString& target) {
             link(file + QStringLiteral(".hop"), target);
             link(file, file + QStringLiteral(".hop"));
         },
         true},
    };
    QTemporaryDir elsewhere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path(QString::fromLatin1(c.what).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target =
            elsewhere.filePath(QFileInfo(folder).fileName() + QStringLiteral(".ics"));
        write(target, "someone else's file");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
        const QString file = folder + QStringLiteral("/calendar.ics");
        c.make(file, target);

        tav::Files::AtomicFile f(file, c.links);
        f.append("BEGIN:VCALENDAR");
        QString reason;
        ASSERT_TRUE(f.commit(&reason)) << reason.toStdString();

        const QFileInfo info(file);
        if (c.followed) {
            EXPECT_TRUE(info.isSymLink());
            EXPECT_EQ(read(target), "BEGIN:VCALENDAR");
            EXPECT_EQ(permissionBits(target), mode_t(0664));
        } else {
            EXPECT_FALSE(info.isSymLink());
            EXPECT_TRUE(info.isFile());
            EXPECT_EQ(read(file), "BEGIN:VCALENDAR");
            EXPECT_EQ(permissionBits(file), mode_t(0600));
            EXPECT_EQ(read(target), "someone else's file");
            EXPECT_EQ(permissionBits(target), mode_t(0664));
        }
        // Nothing of the write stays beside either.
        for (const QString& beside : {folder, elsewhere.path()})
            EXPECT_TRUE(QDir(beside).entryList({QStringLiteral("*.??????")}, QDir::Files).isEmpty())
                << beside.toStdString();
    }
}

// A write that the disk takes only in part (here a size limit of the process) fails the commit
// and leaves the old file as it was; dropping a file without a commit leaves nothing either.
TEST_F(FilesTest, AShortWriteFailsAndTheOldFileStays)
{
    const QString file = path(QStringLiteral("report.pdf"));
    write(file, "old report");
    {
        tav::Files::AtomicFile dropped(file);
        dropped.append("never committed");
    }
    EXPECT_EQ(read(file), "old report");

    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = before;
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    tav::Files::AtomicFile f(file);
    f.append(sample(10000));
    QString reason;
    const bool committed = f.commit(&reason);
    const int error = f.error();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(read(file), "old report");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}
