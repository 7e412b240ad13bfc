/*
 * Tests the one-time takeover of a former application's data folder and settings. dataFolder
 * chooses which folder to use, and copyData copies the former folder into ours through a staging
 * folder. moveSettings merges the former settings once, and runAtStart runs both steps unless the
 * data-directory override is set. MigrationTest builds files under a temporary data home and takes
 * byte-for-byte snapshots of folder trees, links included, so a copy can be compared with its
 * source. MigrationAtStartTest works on the real paths and puts the override variable back after
 * each test.
 */
#include "StoreFixture.h"

#include "platform/Paths.h"
#include "platform/Settings.h"
#include "store/LegacyMigration.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Helpers that work on paths relative to the temporary data home, so each test names files as they
// would sit under the data folder.
class MigrationTest : public StoreTest {
protected:
    // The data home of these tests (in place of ~/.local/share).
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    // Joins a relative name onto home() with a single slash; put, get and tree all build their
    // paths through it.
    QString in(const QString& name) const { return home() + QLatin1Char('/') + name; }
    // Creates every missing parent folder before writing, so a test can drop a file several levels
    // deep in one call.
    void put(const QString& relative, const QByteArray& bytes)
    {
        const QString p = in(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns a fixed marker instead of empty bytes for an absent file, so a test can tell a
    // missing file from an empty one.
    QByteArray get(const QString& relative) const
    {
        QFile f(in(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every file below a folder with its bytes, and links with their targets.
    QMap<QString, QByteArray> tree(const QString& folder) const
    {
        QMap<QString, QByteArray> out;
        const QDir base(in(folder));
        // Held in a std::function because the lambda calls itself for each subfolder, and a plain
        // lambda cannot name itself.
        const std::function<void(const QString&)> walk = [&](const QString& dir) {
            for (const QFileInfo& info : QDir(dir).entryInfoList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                // Keys are relative to the walked folder, so the trees of the former folder and of
                // our folder compare equal when their contents match.
                const QString rel = base.relativeFilePath(info.filePath());
                // Checked before isDir so that a link to a folder is recorded with its stored
                // target rather than followed. read_symlink gives the relative target as written,
                // such as "data.json", not the resolved path.
                if (info.isSymLink())
                    out.insert(rel,
                               "link:" + QByteArray::fromStdString(
                                             std::filesystem::read_symlink(
                                                 QFile::encodeName(info.filePath()).toStdString())
                                                 .string()));
                else if (info.isDir())
                    walk(info.filePath());
                else {
                    QFile f(info.filePath());
                    f.open(QIODevice::ReadOnly);
                    out.insert(rel, f.readAll());
                }
            }
        };
        walk(base.path());
        return out;
    }
};

} // namespace

// The choice runs in three steps: with neither folder present our folder is named, with only the
// former one present the former is used, and once ours exists it wins even though the former is
// still there.
TEST_F(MigrationTest, DefaultDataFolderPrefersOurOwnThenTheFormer)
{
    QDir().mkpath(home());
    EXPECT_EQ(LegacyMigration::dataFolder(home()), in(QStringLiteral("Tavrine")));
    QDir().mkpath(in(QStringLiteral("Mivra")));
    EXPECT_EQ(LegacyMigration::dataFolder(home()), in(QStringLiteral("Mivra")));
    QDir().mkpath(in(QStringLiteral("Tavrine")));
    EXPECT_EQ(LegacyMigration::dataFolder(home()), in(QStringLiteral("Tavrine")));
}

// The former folder holds a nested file, binary bytes with a zero byte, and a relative link. All
// of them must arrive unchanged, and the source must be untouched afterwards.
TEST_F(MigrationTest, FormerFolderIsCopiedWholeAndLeftAsItWas)
{
    put(QStringLiteral("Mivra/data.json"), R"({"version": 1})");
    put(QStringLiteral("Mivra/backups/data-2024-01-01.json"), "{}");
    put(QStringLiteral("Mivra/export-logo.png"), QByteArray("\x89PNG\0\1", 6));
    QFile::link(QStringLiteral("data.json"), in(QStringLiteral("Mivra/current.json")));
    // A half-made staging folder of an earlier attempt.
    put(QStringLiteral("Tavrine.migrating/stale.txt"), "stale");
    // Captured before the copy so the same snapshot can check both the new folder and that the
    // former one was left as it was.
    const auto former = tree(QStringLiteral("Mivra"));

    LegacyMigration::copyData(home());
    EXPECT_EQ(tree(QStringLiteral("Tavrine")), former);
    EXPECT_EQ(tree(QStringLiteral("Mivra")), former);
    // The leftover staging folder from the earlier attempt must be gone after a successful copy.
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("Tavrine.migrating"))));
    EXPECT_TRUE(QFileInfo(in(QStringLiteral("Tavrine/current.json"))).isSymLink());
    // No error was logged for the successful copy.
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_EQ(LegacyMigration::dataFolder(home()), in(QStringLiteral("Tavrine")));

    // Once our folder exists nothing is copied again.
    put(QStringLiteral("Mivra/later.txt"), "later");
    LegacyMigration::copyData(home());
    EXPECT_EQ(get(QStringLiteral("Tavrine/later.txt")), "<missing>");
}

// Without a former folder, the data home must stay completely empty afterwards: no folder of ours
// and no staging folder is created.
TEST_F(MigrationTest, NothingHappensWithoutAFormerFolder)
{
    QDir().mkpath(home());
    LegacyMigration::copyData(home());
    EXPECT_TRUE(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The pipe makes the copy fail midway. The test then expects one log line, no folder of ours, the
// former folder still chosen by dataFolder, and its file unchanged.
TEST_F(MigrationTest, FailedCopyIsLoggedAndTheFormerFolderStaysInUse)
{
    put(QStringLiteral("Mivra/data.json"), "{}");
    // A named pipe cannot be copied, whoever runs the copy.
    ASSERT_EQ(::mkfifo(QFile::encodeName(in(QStringLiteral("Mivra/pipe"))).constData(), 0600), 0);
    LegacyMigration::copyData(home());
    ASSERT_EQ(m_log.size(), 1);
    // Only the fixed start of the message is checked; the failure detail that follows it may vary.
    EXPECT_TRUE(m_log.front().startsWith(QStringLiteral("Tavrine: не удалось перенести данные: ")));
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("Tavrine"))));
    EXPECT_EQ(LegacyMigration::dataFolder(home()), in(QStringLiteral("Mivra")));
    EXPECT_EQ(get(QStringLiteral("Mivra/data.json")), "{}");
}

// Our own "dark" theme must survive the former "light" one, while keys we lack are taken over with
// their values, false included. The second call adds a new former key but changes nothing, because
// the takeover flag is already set.
TEST_F(MigrationTest, FormerSettingsAreTakenOverOnceWithoutOverwriting)
{
    Defaults own(m_dir.path() + QStringLiteral("/own.json"));
    own.set(QStringLiteral("style.theme"), QStringLiteral("dark"));
    const QJsonObject former{{QStringLiteral("style.theme"), QStringLiteral("light")},
                             {QStringLiteral("extra.rates"), true},
                             {QStringLiteral("onboardingDone"), false}};
    LegacyMigration::moveSettings(own, former);
    EXPECT_EQ(own.string(QStringLiteral("style.theme")), QStringLiteral("dark"));
    EXPECT_EQ(own.object(QStringLiteral("extra.rates")), QJsonValue(true));
    EXPECT_EQ(own.object(QStringLiteral("onboardingDone")), QJsonValue(false));
    EXPECT_EQ(own.object(Settings::formerSettingsTaken.key()), QJsonValue(true));

    QJsonObject later = former;
    later.insert(QStringLiteral("appLanguage"), QStringLiteral("ru"));
    LegacyMigration::moveSettings(own, later);
    EXPECT_FALSE(own.has(QStringLiteral("appLanguage")));
}

// An empty former object still sets the flag, and it is the only key stored afterwards.
TEST_F(MigrationTest, EmptyFormerSettingsStillSetTheFlag)
{
    Defaults own(m_dir.path() + QStringLiteral("/own.json"));
    LegacyMigration::moveSettings(own, {});
    EXPECT_TRUE(own.boolValue(Settings::formerSettingsTaken.key()));
    EXPECT_EQ(own.all().size(), 1);
}

// The start-up step on the real folders, which the test program points at temporary ones.
class MigrationAtStartTest : public ::testing::Test {
protected:
    // Saves the override variable for TearDown, wipes the application-support and config folders,
    // then writes a former data file and a former settings file for runAtStart to find.
    void SetUp() override
    {
        m_override = qgetenv("TAVRINE_DATA_DIR");
        QDir(tav::Paths::appSupport()).removeRecursively();
        QDir(tav::Paths::configHome()).removeRecursively();
        const QString former = tav::Paths::appSupport() + QStringLiteral("/Mivra");
        QDir().mkpath(former);
        QFile data(former + QStringLiteral("/data.json"));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write("{}");
        const QString settings = tav::Paths::domainSettingsFile(QStringLiteral("Mivra"));
        QDir().mkpath(QFileInfo(settings).path());
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"extra.rates": true})");
    }
    // Puts back the override value saved in SetUp, because the second test unsets it.
    void TearDown() override { qputenv("TAVRINE_DATA_DIR", m_override); }

    QByteArray m_override;
};

// The ASSERT ensures the override is active. runAtStart must then leave both the data folder and
// the settings untouched, without even setting the takeover flag.
TEST_F(MigrationAtStartTest, DataDirOverrideSkipsBothTakeOvers)
{
    ASSERT_TRUE(tav::Paths::dataDirOverride());
    LegacyMigration::runAtStart(Defaults::standard(), tav::Paths::appSupport());
    EXPECT_FALSE(QFileInfo::exists(tav::Paths::appSupport() + QStringLiteral("/Tavrine")));
    EXPECT_FALSE(Defaults::standard().has(Settings::formerSettingsTaken.key()));
    EXPECT_FALSE(Defaults::standard().has(QStringLiteral("extra.rates")));
}

// With the override removed, runAtStart moves the standard settings to our domain file and takes
// over the former key. It also copies the former data, after which dataFolder without an argument
// resolves to our folder under application support.
TEST_F(MigrationAtStartTest, WithoutOverrideSettingsThenDataAreTakenOver)
{
    qunsetenv("TAVRINE_DATA_DIR");
    LegacyMigration::runAtStart(Defaults::standard(), tav::Paths::appSupport());
    EXPECT_EQ(Defaults::standard().path(),
              tav::Paths::domainSettingsFile(QStringLiteral("Tavrine")));
    EXPECT_TRUE(Defaults::standard().boolValue(QStringLiteral("extra.rates")));
    EXPECT_TRUE(Defaults::standard().boolValue(Settings::formerSettingsTaken.key()));
    QFile copied(tav::Paths::appSupport() + QStringLiteral("/Tavrine/data.json"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "{}");
    EXPECT_EQ(LegacyMigration::dataFolder(), tav::Paths::appSupport() + QStringLiteral("/Tavrine"));
}
