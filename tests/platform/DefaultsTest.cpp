#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Uuid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(Defaults, KeepsValueTypesAcrossInstances)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.json");
    Defaults writer(path);
    ASSERT_TRUE(writer.set(QStringLiteral("flag"), false));
    ASSERT_TRUE(writer.set(QStringLiteral("text"), QStringLiteral("false")));
    ASSERT_TRUE(writer.set(QStringLiteral("yes"), QStringLiteral("YES")));
    ASSERT_TRUE(writer.set(QStringLiteral("n"), 3));
    ASSERT_TRUE(writer.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3)));

    Defaults reader(path);
    EXPECT_TRUE(reader.object(QStringLiteral("flag")).isBool());
    EXPECT_TRUE(reader.object(QStringLiteral("text")).isString());
    EXPECT_FALSE(reader.boolValue(QStringLiteral("flag")));
    EXPECT_FALSE(reader.boolValue(QStringLiteral("text")));
    EXPECT_TRUE(reader.boolValue(QStringLiteral("yes")));
    EXPECT_FALSE(reader.boolValue(QStringLiteral("missing")));
    EXPECT_EQ(reader.integerValue(QStringLiteral("n")), 3);
    EXPECT_EQ(reader.data(QStringLiteral("blob")), QByteArray("\x00\x01\xff", 3));

    // A later write by another object is seen without re-creating the reader.
    writer.set(QStringLiteral("flag"), true);
    EXPECT_TRUE(reader.boolValue(QStringLiteral("flag")));
    writer.remove(QStringLiteral("flag"));
    EXPECT_FALSE(reader.has(QStringLiteral("flag")));
}

// Edits from outside the program (a text editor saving in place or by rename, the file
// removed) are seen once the event loop has passed them on.
TEST(Defaults, SeesChangesMadeOutsideTheProgram)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.json");
    Defaults d(path);
    ASSERT_TRUE(d.set(QStringLiteral("n"), 1));
    const auto writeOutside = [&](const QByteArray& text, bool byRename) {
        const QString target = byRename ? path + QStringLiteral(".new") : path;
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        if (byRename) {
            QFile::remove(path);
            ASSERT_TRUE(QFile::rename(target, path));
        }
    };
    struct Step {
        const char* what;
        QByteArray text;
        bool byRename;
        qint64 expected;
    };
    for (const Step& step :
         {Step{"in place", "{\"n\": 22}", false, 22}, Step{"by rename", "{\"n\": 333}", true, 333},
          Step{"in place again", "{\"n\": 4444}", false, 4444}, Step{"removed", {}, false, 0}}) {
        SCOPED_TRACE(step.what);
        if (step.text.isEmpty())
            QFile::remove(path);
        else
            writeOutside(step.text, step.byRename);
        for (int i = 0; i < 200 && d.integerValue(QStringLiteral("n")) != step.expected; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_EQ(d.integerValue(QStringLiteral("n")), step.expected);
    }
}

TEST(Defaults, RefusesNonFiniteNumbers)
{
    QTemporaryDir dir;
    Defaults d(dir.path() + QStringLiteral("/s.json"));
    EXPECT_FALSE(d.set(QStringLiteral("x"), std::nan("")));
    EXPECT_FALSE(d.set(QStringLiteral("y"), QJsonArray{1, INFINITY}));
    EXPECT_FALSE(d.has(QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(d.path()));
}

// A settings file that does not read is kept aside and logged before the defaults take its
// place; the next write then replaces it with the one value written.
TEST(Defaults, ADamagedFileIsCopiedAsideAndLoggedBeforeDefaultsAreUsed)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"truncated", R"({"language": "ru", "feature.tasks": fal)"},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 16)},
        {"invalid UTF-8", "{\"language\": \"\xff\xfe\xc3\"}"},
        {"a number out of range", R"({"language": "ru", "size": 1e999})"},
        {"an array", R"([{"language": "ru"}])"},
        {"a text", R"("language")"},
        {"zero bytes", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        QStringList log;
        tav::Log::setSink([&log](const QString& line) { log << line; });
        Defaults d(path);
        EXPECT_FALSE(d.has(QStringLiteral("language")));
        EXPECT_TRUE(d.all().isEmpty());
        // Another reader of the same file keeps no second copy.
        Defaults other(path);
        EXPECT_TRUE(other.all().isEmpty());
        tav::Log::setSink({});

        const QStringList copies =
            QDir(dir.path()).entryList({QStringLiteral("settings.broken-*.json")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^settings\\.broken-\\d+\\.json$"))
                        .match(copies.front())
                        .hasMatch());
        QFile copy(dir.filePath(copies.front()));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.front().contains(path));
        EXPECT_TRUE(log.front().contains(copies.front()));

        ASSERT_TRUE(d.set(QStringLiteral("n"), 1));
        EXPECT_EQ(Defaults(path).all(), (QJsonObject{{QStringLiteral("n"), 1}}));
    }
}

namespace {

// A pipe at the path. Opening it for reading would wait for a writer: one comes after two
// seconds and writes a settings object, so that a reader that waits reads a value (and fails
// the test) instead of hanging it. A reader that never opens the pipe sees none.
bool makePipe(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0) return false;
    std::thread([name] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return;
        static const char settings[] = R"({"fromThePipe": true})";
        [[maybe_unused]] const ssize_t n = ::write(fd, settings, sizeof settings - 1);
        ::close(fd);
    }).detach();
    return true;
}

} // namespace

// Something in the settings file's place that is no file of settings is never read: a pipe
// would hold the program up (no writer ever comes here), a link to an endless device would
// fill its memory. It is moved aside as it is, the defaults are used and it is logged; the next
// write makes a file of its own (and never writes through the link).
TEST(Defaults, WhatIsNoFileIsMovedAsideUnreadAndDefaultsAreUsed)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> make;
    };
    const Case cases[] = {
        {"a pipe", makePipe},
        {"a link to an endless device",
         [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
        {"a link to an empty device",
         [](const QString& p) { return QFile::link(QStringLiteral("/dev/null"), p); }},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }},
        {"a file too large to be settings",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write("{}") == 2 &&
                    f.resize(qint64(1) << 30); // sparse
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        ASSERT_TRUE(c.make(path));
        const bool wasLink = QFileInfo(path).isSymLink();
        const bool wasFolder = QFileInfo(path).isDir();
        QStringList log;
        tav::Log::setSink([&log](const QString& line) { log << line; });
        Defaults d(path);
        EXPECT_TRUE(d.all().isEmpty());
        EXPECT_FALSE(d.boolValue(QStringLiteral("feature.tasks")));
        tav::Log::setSink({});

        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
        const QStringList aside = QDir(dir.path())
                                      .entryList({QStringLiteral("settings.broken-*.json")},
                                                 QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        const QFileInfo moved(dir.filePath(aside.front()));
        EXPECT_EQ(moved.isSymLink(), wasLink);
        EXPECT_EQ(moved.isDir(), wasFolder);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.front().contains(path) && log.front().contains(aside.front()))
            << log.front().toStdString();

        ASSERT_TRUE(d.set(QStringLiteral("n"), 1));
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        EXPECT_EQ(Defaults(path).all(), (QJsonObject{{QStringLiteral("n"), 1}}));
    }
}

// What cannot be moved aside (no free name for it) is still never read, and never written
// through: a write would follow the link and replace what it points to.
TEST(Defaults, WhatCannotBeMovedAsideIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    const QString pipe = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(makePipe(pipe));
    ASSERT_TRUE(QFile::link(pipe, path));
    // Every name a copy could take in the next minute is in use, however slowly this runs.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (qint64 second = now - 1; second <= now + 60; ++second)
        for (int n = 0; n < 100; ++n) {
            QFile taken(dir.filePath(QStringLiteral("settings.broken-%1%2.json")
                                         .arg(second)
                                         .arg(n == 0 ? QString() : QStringLiteral("-%1").arg(n))));
            ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        }
    QStringList log;
    tav::Log::setSink([&log](const QString& line) { log << line; });
    Defaults d(path);
    EXPECT_TRUE(d.all().isEmpty());
    EXPECT_FALSE(d.set(QStringLiteral("n"), 1));
    tav::Log::setSink({});
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.front().contains(path));
}

// Another program's settings (the former product's) are read the same way, and never moved.
TEST(Defaults, AnotherDomainsPipeIsNotRead)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("Mivra"))));
    const QString pipe = config.filePath(QStringLiteral("Mivra/settings.json"));
    ASSERT_TRUE(makePipe(pipe));
    EXPECT_TRUE(Defaults::persistentDomain(QStringLiteral("Mivra")).isEmpty());
    EXPECT_TRUE(QFileInfo(pipe).exists());
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The settings are the user's alone, whatever the umask: a new file 0600 in a new folder 0700.
// A file the user opened up on purpose keeps its bits.
TEST(Defaults, ANewFileAndFolderArePrivateWhateverTheUmask)
{
    const mode_t oldMask = ::umask(022);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/Tavrine"));
    const QString path = folder + QStringLiteral("/settings.json");
    Defaults d(path);
    ASSERT_TRUE(d.set(QStringLiteral("n"), 1));
    const auto bits = [](const QString& p) {
        return QFile::permissions(p) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    };
    EXPECT_EQ(bits(path), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(bits(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(d.set(QStringLiteral("n"), 2));
    EXPECT_EQ(bits(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ::umask(oldMask);
}

TEST(Defaults, AGoodFileIsNeitherCopiedNorLogged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    QStringList log;
    tav::Log::setSink([&log](const QString& line) { log << line; });
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"language": "ru", "list": [1, 2], "empty": {}})");
    }
    Defaults d(path);
    EXPECT_EQ(d.string(QStringLiteral("language")), QStringLiteral("ru"));
    QFile::remove(path); // a missing file is no damage either
    for (int i = 0; i < 200 && d.has(QStringLiteral("language")); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_FALSE(d.has(QStringLiteral("language")));
    tav::Log::setSink({});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(Defaults, StandardLivesInTheDataDirWhileOverridden)
{
    ASSERT_TRUE(tav::Paths::dataDirOverride().has_value());
    EXPECT_EQ(Defaults::standard().path(),
              *tav::Paths::dataDirOverride() + QStringLiteral("/settings.json"));
}

TEST(Language, ResolvesCodesAndLocales)
{
    EXPECT_EQ(AppLanguage::resolve(QStringLiteral("zh-Hans")), QStringLiteral("zh-Hans"));
    EXPECT_EQ(AppLanguage::resolve(QStringLiteral("de")), QStringLiteral("en"));
    EXPECT_EQ(AppLanguage::localeFor(QStringLiteral("pt-BR")), QStringLiteral("pt_BR"));
    EXPECT_EQ(AppLanguage::localeFor(QStringLiteral("xx")), QStringLiteral("en_US"));
    EXPECT_EQ(AppLanguage::codes().size(), 8);
    EXPECT_EQ(L("Новая заметка"), QStringLiteral("Новая заметка"));
}

TEST(Uuid, StrictParseAndUpperCaseText)
{
    const auto id = tav::Uuid::parse(QStringLiteral("123e4567-e89b-12d3-a456-426614174000"));
    ASSERT_TRUE(id);
    EXPECT_EQ(tav::Uuid::text(*id), QStringLiteral("123E4567-E89B-12D3-A456-426614174000"));
    for (const char* bad :
         {"{123e4567-e89b-12d3-a456-426614174000}", "123e4567e89b12d3a456426614174000",
          "123e4567-e89b-12d3-a456-42661417400g", ""})
        EXPECT_FALSE(tav::Uuid::parse(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(tav::Uuid::idText(std::nullopt), QStringLiteral("none"));
}
