#include "app/Startup.h"

#include "Printing.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The program, started headless on a data folder of its own.
class ProgramTest : public ::testing::Test {
protected:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVRINE_DATA_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        return env;
    }
    void start(QProcess& p) const
    {
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(TAVRINE_PROGRAM), {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // Waits until the program holds the lock of its data folder.
    bool waitForLock() const
    {
        const QString lock =
            Startup::SingleInstance::lockPathFor(QFileInfo(data.path()).canonicalFilePath());
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (QFile::exists(lock)) return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir data;
    QTemporaryDir home;
};

} // namespace

TEST_F(ProgramTest, ASecondStartOnTheSameDataFolderIsRefused)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock());

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("already running"));
    EXPECT_EQ(first.state(), QProcess::Running);

    // SIGTERM ends the first one in order: its final save writes the data file.
    ASSERT_FALSE(QFile::exists(data.filePath(QStringLiteral("data.json"))));
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("data.json"))));

    // Once it has ended the folder is free again.
    QProcess third;
    start(third);
    ASSERT_TRUE(waitForLock());
    third.terminate();
    ASSERT_TRUE(third.waitForFinished(15000));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST_F(ProgramTest, AModeThatEndsAtOnceLeavesNoLockBehind)
{
    QProcess program;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TAVRINE_ADDTEST"), QString());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVRINE_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("ADDTEST 900 1200 900\n"));
    EXPECT_FALSE(QFile::exists(
        Startup::SingleInstance::lockPathFor(QFileInfo(data.path()).canonicalFilePath())));
}
