#include "app/Startup.h"
#include "model/Json.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"

#include "Printing.h"
#include "support/LongHistory.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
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

    // A data.json of one entry with this title.
    static QByteArray documentWithEntry(const char* title)
    {
        return QByteArrayLiteral(R"({"version": 1, "projects": [], "entries": [
            {"id": "11111111-1111-1111-1111-111111111111", "title": ")") +
               title +
               R"(", "start": "2025-03-01T09:00:00Z", "end": "2025-03-01T10:00:00Z",
             "note": "", "pausedTotal": 0}]})";
    }
    void writeDataFile(const QByteArray& bytes) const
    {
        QFile f(data.filePath(QStringLiteral("data.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static int modeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    static bool waitForFile(const QString& path)
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path) && t.elapsed() < 15000)
            QThread::msleep(20);
        return QFile::exists(path);
    }
    // Removes the data folder under the running program, again while the program's start-up
    // still writes a file into it.
    bool removeDataFolder() const
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (QDir(data.path()).removeRecursively()) return true;
            QThread::msleep(20);
        }
        return false;
    }
    // Waits until the program has read its data file (it then refreshes the previous copy).
    // Waits until the program catches SIGTERM (it does so first thing): a signal from then on
    // ends it in order.
    static bool waitForSignalsCaught(const QProcess& p)
    {
        QElapsedTimer t;
        t.start();
        const QString status = QStringLiteral("/proc/%1/status").arg(p.processId());
        while (t.elapsed() < 15000) {
            QFile f(status);
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& line : f.readAll().split('\n'))
                    if (line.startsWith("SigCgt:") &&
                        line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1)))
                        return true;
            QThread::msleep(5);
        }
        return false;
    }
    bool waitForLoad(const QProcess& p) const
    {
        return waitForLock(p) && waitForFile(data.filePath(QStringLiteral("data.previous.json")));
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
    writeDataFile(documentWithEntry("запись"));
    QProcess program;
    start(program);
    ASSERT_TRUE(waitForLoad(program));
    // A file takes the data folder's place under the running program: no folder can be made
    // there again.
    ASSERT_TRUE(removeDataFolder());
    {
        QFile inTheWay(data.path());
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QByteArray err = program.readAllStandardError();
    EXPECT_TRUE(err.contains(QFile::encodeName(data.filePath(QStringLiteral("data.json")))))
        << err.constData();
    QFile::remove(data.path());
}

// The data folder removed while the program runs: the final save makes it again, the user's
// alone, and nothing of the run is lost.
TEST_F(ProgramTest, ADataFolderRemovedWhileRunningIsSavedAgain)
{
    writeDataFile(documentWithEntry("запись"));
    QProcess program;
    start(program);
    ASSERT_TRUE(waitForLoad(program));
    ASSERT_TRUE(removeDataFolder());
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    EXPECT_EQ(modeOf(data.path()), 0700);
    EXPECT_EQ(modeOf(data.filePath(QStringLiteral("data.json"))), 0600);
    EXPECT_TRUE(readFile(data.filePath(QStringLiteral("data.json"))).contains("запись"));
}

// Another program (a sync client, a restore) puts its own data.json in place while this one
// runs: its file stays as it wrote it, and this program's state is saved beside it, with the
// data file's permissions, in a conflict copy that the log names.
TEST_F(ProgramTest, ADataFileReplacedByAnotherProgramIsKeptAndTheRunGoesToAConflictCopy)
{
    writeDataFile(documentWithEntry("наша запись"));
    QProcess program;
    start(program);
    ASSERT_TRUE(waitForLoad(program));
    const QByteArray theirs = documentWithEntry("их запись");
    const QString temporary = data.filePath(QStringLiteral(".data.json.sync"));
    {
        QFile f(temporary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(theirs);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 0640), 0);
    ASSERT_TRUE(QFile::rename(temporary, data.filePath(QStringLiteral("data.json"))) ||
                (QFile::remove(data.filePath(QStringLiteral("data.json"))) &&
                 QFile::rename(temporary, data.filePath(QStringLiteral("data.json")))));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(readFile(data.filePath(QStringLiteral("data.json"))), theirs);
    const QStringList copies =
        QDir(data.path()).entryList({QStringLiteral("data.conflict-*.json")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = data.filePath(copies.front());
    EXPECT_TRUE(readFile(copy).contains("наша запись"));
    EXPECT_FALSE(readFile(copy).contains("их запись"));
    EXPECT_EQ(modeOf(copy), 0640);
    const QByteArray err = program.readAllStandardError();
    EXPECT_TRUE(err.contains(QFile::encodeName(copy))) << err.constData();
}

// A settings file that is no file (a pipe, which would hold the start up for good; a link to
// an endless device, which would fill the memory) neither hangs nor ends the start: it is
// moved aside and the program runs on its defaults.
TEST_F(ProgramTest, ASettingsFileThatIsNoFileNeitherHangsNorEndsTheStart)
{
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link to /dev/zero");
        const QString settings = data.filePath(QStringLiteral("settings.json"));
        if (pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), settings));
        QProcess program;
        start(program);
        ASSERT_TRUE(waitForLock(program));
        // The settings are read early in the start: their damage is logged then.
        QElapsedTimer waited;
        waited.start();
        QByteArray err;
        while (!err.contains("settings.broken-") && waited.elapsed() < 15000 &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(100);
            err += program.readAllStandardError();
        }
        EXPECT_TRUE(err.contains("settings.broken-")) << err.constData();
        EXPECT_EQ(program.state(), QProcess::Running);
        program.terminate();
        const bool ended = program.waitForFinished(15000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // Moved aside as it was: a setting written since (the first start writes some) made a
        // file of the program's own, the user's alone.
        const QStringList aside =
            QDir(data.path())
                .entryList({QStringLiteral("settings.broken-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        const QFileInfo moved(data.filePath(aside.front()));
        EXPECT_EQ(moved.isSymLink(), !pipe);
        const QFileInfo own(settings);
        EXPECT_FALSE(own.isSymLink());
        if (own.exists()) {
            EXPECT_TRUE(own.isFile());
            EXPECT_EQ(modeOf(settings), 0600);
        }
        for (const QString& name : aside + QStringList{QStringLiteral("settings.json")})
            QFile::remove(data.filePath(name));
    }
}

// Under a umask that lets others read, what the program makes is still the user's alone:
// the data folder, data.json, the settings folder and file, the backups folder and its copies.
TEST_F(ProgramTest, NewFilesArePrivateAndNewFoldersTooUnderAnOpenUmask)
{
    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("TAVRINE_DATA_DIR"));
    const QString dataFolder = home.filePath(QStringLiteral("share/Tavrine"));
    const QString configFolder = home.filePath(QStringLiteral("config/Tavrine"));
    for (int run = 0; run < 2; ++run) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setChildProcessModifier([] { ::umask(022); });
        program.start(QStringLiteral(TAVRINE_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(waitForLock(program));
        // The second start reads the first one's file: its previous copy is made then.
        if (run == 1) {
            ASSERT_TRUE(waitForFile(dataFolder + QStringLiteral("/data.previous.json")));
        }
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(15000));
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    }
    EXPECT_EQ(modeOf(dataFolder), 0700);
    EXPECT_EQ(modeOf(dataFolder + QStringLiteral("/data.json")), 0600);
    EXPECT_EQ(modeOf(dataFolder + QStringLiteral("/data.previous.json")), 0600);
    EXPECT_EQ(modeOf(configFolder), 0700);
    EXPECT_EQ(modeOf(configFolder + QStringLiteral("/settings.json")), 0600);
    const QString backups = dataFolder + QStringLiteral("/backups");
    EXPECT_EQ(modeOf(backups), 0700);
    const QStringList copies = QDir(backups).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(modeOf(backups + QLatin1Char('/') + copies.front()), 0600);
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

// A fresh folder whose data or settings file is the user's own (a link to it, a hard link, or
// a link where the user has no file yet) is refused as the user's folder is: the user's files
// stay as they were.
TEST_F(ProgramTest, ADiagnosticModeRefusesAFolderWhoseFilesAreTheUsers)
{
    const QString users = home.filePath(QStringLiteral("share/Tavrine"));
    const QString usersSettings = home.filePath(QStringLiteral("config/Tavrine/settings.json"));
    ASSERT_TRUE(QDir().mkpath(users));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(usersSettings).path()));
    const QString usersData = users + QStringLiteral("/data.json");
    const QByteArray minimal = R"({"version": 1, "projects": [], "entries": []})";
    const QByteArray settings = R"({"appLanguage": "ru"})";
    struct Case {
        const char* name;
        const char* file;
        QString target;
        bool hard;
    };
    const Case cases[] = {
        {"a link to the data file", "data.json", usersData, false},
        {"a hard link to the data file", "data.json", usersData, true},
        {"a link to the settings file", "settings.json", usersSettings, false},
        {"a link to where the data file would be", "data.json", usersData, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool missing = QString::fromLatin1(c.name).contains(QStringLiteral("would be"));
        QFile::remove(usersData);
        if (!missing) {
            QFile f(usersData);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(minimal);
        }
        {
            QFile f(usersSettings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        QTemporaryDir fresh;
        const QString link = fresh.filePath(QString::fromLatin1(c.file));
        ASSERT_EQ(c.hard ? ::link(QFile::encodeName(c.target).constData(),
                                  QFile::encodeName(link).constData())
                         : ::symlink(QFile::encodeName(c.target).constData(),
                                     QFile::encodeName(link).constData()),
                  0);
        QProcess program;
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TAVRINE_DATA_DIR"), fresh.path());
        env.insert(QStringLiteral("TAVRINE_SELFTEST"), QString());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TAVRINE_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const auto [status, err] = refusedRun(program);
        EXPECT_EQ(status, 2) << err.constData();
        EXPECT_TRUE(err.contains("user's own file")) << err.constData();
        EXPECT_EQ(QFile::exists(usersData), !missing);
        if (!missing) {
            EXPECT_EQ(readFile(usersData), minimal);
        }
        EXPECT_EQ(readFile(usersSettings), settings);
        EXPECT_EQ(QDir(users).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  missing ? QStringList() : QStringList{QStringLiteral("data.json")});
    }
}

namespace {

// The document data.json holds, in the general coding's terms, or nothing.
std::optional<QByteArray> documentIn(const QByteArray& bytes)
{
    try {
        return Snapshot::decode(bytes, Moment(0)).encodeGeneral();
    } catch (const Json::DecodeError&) {
        return std::nullopt;
    }
}

} // namespace

// SIGTERM while a long history is being read, at moments from the start to well after the panel:
// the program ends at once with its final save, and data.json holds what it held, or, when the
// history turns out damaged, the run's empty document with the damaged file beside it byte for
// byte. No alert waits for an answer on the way out.
TEST_F(ProgramTest, ASignalWhileALongHistoryIsReadEndsTheProgramAndKeepsItsData)
{
    const QByteArray whole = DocumentText::write(longHistory(12000, true));
    const struct {
        int afterMs;
        const char* damage;
    } cases[] = {
        {0, nullptr}, {60, nullptr},  {200, nullptr}, {500, nullptr}, {1500, nullptr},
        {0, "title"}, {60, "escape"}, {200, "byte"},  {500, "id"},    {1500, "title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.afterMs) + " ms, damaged: " + (c.damage ? c.damage : "no"));
        for (const QString& name : QDir(data.path()).entryList(QDir::Files))
            QFile::remove(data.filePath(name));
        const QByteArray text = c.damage ? damagedAt(whole, 9000, c.damage) : whole;
        writeDataFile(text);
        QProcess program;
        start(program);
        ASSERT_TRUE(waitForSignalsCaught(program));
        QThread::msleep(c.afterMs);
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(30000)) << "still running after SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
        const QByteArray saved = readFile(data.filePath(QStringLiteral("data.json")));
        if (!c.damage) {
            EXPECT_EQ(documentIn(saved), documentIn(whole));
            continue;
        }
        EXPECT_EQ(documentIn(saved), Snapshot().encodeGeneral());
        const QStringList copies = QDir(data.path()).entryList({QStringLiteral("data.broken-*")});
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readFile(data.filePath(copies[0])), text);
    }
}

// A timer started as the program starts, before the rest of a long history is read: the history
// turns out damaged, and the run goes on from an empty document with the timer in it, saved to
// data.json, while the damaged file is kept beside it.
TEST_F(ProgramTest, ATimerStartedBeforeADamagedRestIsFoundIsKept)
{
    const QByteArray text = damagedAt(DocumentText::write(longHistory(12000, true)), 9000, "title");
    writeDataFile(text);
    QTemporaryDir out;
    QProcess program;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TAVRINE_TICKTEST"), out.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVRINE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    EXPECT_TRUE(program.readAllStandardOutput().contains("TICKTEST lockFrame"));
    const Snapshot saved =
        Snapshot::decode(readFile(data.filePath(QStringLiteral("data.json"))), Moment(0));
    ASSERT_EQ(saved.entries.size(), 1);
    EXPECT_EQ(saved.entries[0].title, QStringLiteral("Тест"));
    EXPECT_FALSE(saved.entries[0].end);
    EXPECT_TRUE(saved.projects.isEmpty());
    const QStringList copies = QDir(data.path()).entryList({QStringLiteral("data.broken-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(data.filePath(copies[0])), text);
}
