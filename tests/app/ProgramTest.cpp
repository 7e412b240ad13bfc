#include "app/Startup.h"

#include "Printing.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <utility>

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
    // Waits until the program holds a lock (the one of its data folder: it takes no other).
    static bool waitForLock(const QProcess& p)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (holdsLock(p.processId())) return true;
            QThread::msleep(20);
        }
        return false;
    }
    static bool holdsLock(qint64 pid)
    {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly)) return false;
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:00:5678 0 EOF"
        for (const QByteArray& line : locks.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 4 && fields[1] == "FLOCK" && fields[4].toLongLong() == pid)
                return true;
        }
        return false;
    }
    // Whether the data folder's lock is free now (taken and given back at once).
    bool lockIsFree() const
    {
        Startup::SingleInstance probe(data.path());
        return probe.acquire();
    }
    // The status of a program that should refuse to start, and what it wrote to stderr.
    static std::pair<int, QByteArray> refusedRun(QProcess& p)
    {
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished();
            return {-1, QByteArray("still running")};
        }
        return {p.exitCode(), p.readAllStandardError()};
    }
    // A bind mount needs the privileged user and a mount namespace of its own.
    static bool canBindMount()
    {
        if (::geteuid() != 0) return false;
        QTemporaryDir a, b;
        return QProcess::execute(QStringLiteral("unshare"),
                                 {QStringLiteral("-m"), QStringLiteral("--propagation"),
                                  QStringLiteral("private"), QStringLiteral("mount"),
                                  QStringLiteral("--bind"), a.path(), b.path()}) == 0;
    }
    // Starts the program in a mount namespace of its own in which `alias` shows `folder`.
    static void startThroughBindMount(QProcess& p, const QString& folder, const QString& alias)
    {
        p.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind \"$1\" \"$2\" && exec \"$3\""), QStringLiteral("sh"),
                 folder, alias, QStringLiteral(TAVRINE_PROGRAM)});
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    QTemporaryDir data;
    QTemporaryDir home;
};

} // namespace

TEST_F(ProgramTest, ASecondStartOnTheSameDataFolderIsRefused)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock(first));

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
    ASSERT_TRUE(waitForLock(third));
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
    EXPECT_TRUE(lockIsFree());
}

// The lock lives in the data folder: any path to the folder finds it, whatever the runtime
// folder of the environment.
TEST_F(ProgramTest, ASecondStartThroughAnotherPathOrEnvironmentIsRefused)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock(first));
    EXPECT_FALSE(lockIsFree());

    const QString alias = home.filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(data.path(), alias));
    QTemporaryDir runtime;
    struct Case {
        const char* name;
        QString dataDir;
        std::optional<QString> runtimeDir;
    };
    const Case cases[] = {
        {"another runtime folder", data.path(), runtime.path()},
        {"no runtime folder", data.path(), std::nullopt},
        {"a link to the folder", alias, runtime.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TAVRINE_DATA_DIR"), c.dataDir);
        if (c.runtimeDir)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), *c.runtimeDir);
        else
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TAVRINE_PROGRAM), {});
        ASSERT_TRUE(second.waitForStarted(10000));
        const auto [status, err] = refusedRun(second);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(err.contains("already running")) << err.constData();
    }
    if (canBindMount()) {
        SCOPED_TRACE("a bind mount of the folder");
        QTemporaryDir mountPoint;
        QProcess second;
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TAVRINE_DATA_DIR"), mountPoint.path());
        second.setProcessEnvironment(env);
        startThroughBindMount(second, data.path(), mountPoint.path());
        const auto [status, err] = refusedRun(second);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(err.contains("already running")) << err.constData();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(15000));
}

// A program that was killed holds nothing: the next start goes through.
TEST_F(ProgramTest, AKilledProgramLeavesNoLockBehind)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock(first));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_TRUE(QFile::exists(Startup::SingleInstance::lockPathFor(data.path())));

    QProcess second;
    start(second);
    ASSERT_TRUE(waitForLock(second));
    second.terminate();
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
}

// The final save failed: the user's changes of the run are lost, and the exit status and the
// log line say so, naming the file.
TEST_F(ProgramTest, AFailedFinalSaveEndsWithAnErrorStatus)
{
    // A first run leaves a data file, so the next start copies it aside once the store has
    // opened the folder: the folder is taken away only after that (the lock comes earlier).
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock(first));
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(15000));
    ASSERT_TRUE(QFile::exists(data.filePath(QStringLiteral("data.json"))));

    QProcess program;
    start(program);
    ASSERT_TRUE(waitForLock(program));
    QElapsedTimer opened;
    opened.start();
    while (!QFile::exists(data.filePath(QStringLiteral("data.previous.json"))) &&
           opened.elapsed() < 15000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(data.filePath(QStringLiteral("data.previous.json"))));
    // The data folder goes away under the running program.
    ASSERT_TRUE(QDir(data.path()).removeRecursively());
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QByteArray err = program.readAllStandardError();
    EXPECT_TRUE(err.contains(QFile::encodeName(data.filePath(QStringLiteral("data.json")))))
        << err.constData();
}

// A diagnostic mode never runs on the user's own folder, also when it is reached through a bind
// mount, which no path comparison sees.
TEST_F(ProgramTest, ADiagnosticModeRefusesABindMountOfTheUsersFolder)
{
    if (!canBindMount()) GTEST_SKIP() << "a bind mount needs the privileged user";
    const QString users = home.filePath(QStringLiteral("share/Tavrine"));
    ASSERT_TRUE(QDir().mkpath(users));
    const QString dataFile = users + QStringLiteral("/data.json");
    const QByteArray minimal = R"({"version": 1, "projects": [], "entries": []})";
    {
        QFile f(dataFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(minimal);
    }
    QProcess program;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TAVRINE_SELFTEST"), QString());
    program.setProcessEnvironment(env);
    startThroughBindMount(program, users, data.path());
    const auto [status, err] = refusedRun(program);
    EXPECT_EQ(status, 2) << err.constData();
    EXPECT_TRUE(err.contains("user's own data folder")) << err.constData();
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), minimal);
    EXPECT_EQ(QDir(users).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("data.json")});
}
