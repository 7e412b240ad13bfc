// Whole-file reads and atomic copies of what was read: the copy always holds the bytes read,
// whether the kernel copies the file or the bytes in memory are written.
#include "store/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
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
    // A named pipe that `bytes` are written into once a reader opens it: a file whose size is
    // not known before it has been read.
    std::thread pipe(const QString& file, const QByteArray& bytes)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        return std::thread([file, bytes] {
            QFile f(file);
            if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        });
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
        Files::Contents contents;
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
    // Several times the first guess, into small and large pages alike.
    const QByteArray bytes = sample(3 * (1 << 20) + 17);
    std::thread writer = pipe(path(QStringLiteral("pipe")), bytes);
    Files::Contents contents;
    const bool read = contents.read(path(QStringLiteral("pipe")), nullptr);
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(contents.bytes(), bytes);
}

TEST_F(FilesTest, ReadFailsWithAReason)
{
    QDir().mkpath(path(QStringLiteral("folder")));
    for (const char* name : {"missing.json", "folder"}) {
        SCOPED_TRACE(name);
        Files::Contents contents;
        QString reason;
        EXPECT_FALSE(contents.read(path(QString::fromLatin1(name)), &reason));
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
            Files::Contents contents;
            ASSERT_TRUE(contents.read(source, nullptr));
            Files::AtomicFile file(target);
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
        Files::Contents contents;
        ASSERT_TRUE(contents.read(source, nullptr));
        c.change(source);
        const QString target = path(QStringLiteral("copy.json"));
        ASSERT_TRUE(Files::copyAtomically(target, contents, nullptr));
        EXPECT_EQ(read(target), bytes);
    }
}

TEST_F(FilesTest, CopyOfAFileWithoutASizeHoldsTheBytesRead)
{
    const QByteArray bytes = sample(300000);
    std::thread writer = pipe(path(QStringLiteral("pipe")), bytes);
    Files::Contents contents;
    const bool read = contents.read(path(QStringLiteral("pipe")), nullptr);
    writer.join();
    ASSERT_TRUE(read);
    ASSERT_TRUE(Files::copyAtomically(path(QStringLiteral("copy.json")), contents, nullptr));
    EXPECT_EQ(FilesTest::read(path(QStringLiteral("copy.json"))), bytes);
}

TEST_F(FilesTest, FailureIsReportedAndLeavesNothingBehind)
{
    const QString source = path(QStringLiteral("data.json"));
    write(source, "{}");
    Files::Contents contents;
    ASSERT_TRUE(contents.read(source, nullptr));
    // Into a folder that is not there: nothing can be written, and the commit says why.
    Files::AtomicFile file(path(QStringLiteral("missing/copy.json")));
    file.append("some bytes");
    file.appendCopy(contents);
    QString reason;
    EXPECT_FALSE(file.commit(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("data.json")});
}
