/*
 * Checks the daily copies of the data file into its backups folder. Each test fills that folder
 * through the fixture's file helpers, calls Backups::run directly or opens a store, and compares
 * the sorted folder listing with the expected names. Together the tests pin down four rules: a
 * copy is made only from readable JSON, there is at most one copy per local day, only the newest
 * thirty dated copies are kept, and leftovers of an interrupted copy are removed when a store
 * opens.
 */
#include "StoreFixture.h"

#include "store/Backups.h"

namespace {

class BackupsTest : public StoreTest {
protected:
    QString backups() const { return Backups::directory(dataFile()); }
    // Lists files, folders and links alike, sorted, so that tests compare whole folder contents
    // regardless of the order the directory returns.
    QStringList listed() const
    {
        QStringList names = QDir(backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    void addBackup(const QString& name, const QByteArray& bytes = "{}")
    {
        write(QStringLiteral("backups/") + name, bytes);
    }
};

} // namespace

TEST_F(BackupsTest, NothingToCopyMakesNoFolder)
{
    // With no data file, or one that is not JSON, there is nothing to copy: no folder appears and
    // nothing is logged.
    Backups::run(dataFile(), m_clock.now());
    EXPECT_FALSE(QFileInfo::exists(backups()));
    writeData("not json");
    Backups::run(dataFile(), m_clock.now());
    EXPECT_FALSE(QFileInfo::exists(backups()));
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(BackupsTest, AnyJsonIsCopiedOncePerDay)
{
    // JSON, but not a store document: it is backed up all the same.
    writeData(R"({"version": "damaged"})");
    Backups::run(dataFile(), utc("2025-03-10T08:00:00Z"));
    EXPECT_EQ(listed(), names({"data-2025-03-10.json"}));
    EXPECT_EQ(read(QStringLiteral("backups/data-2025-03-10.json")), R"({"version": "damaged"})");

    // The first copy of the day stays, even when the file changed since.
    writeData("[1, 2]");
    // A second run on the same day does not overwrite the existing copy, so the day keeps the
    // earliest state.
    Backups::run(dataFile(), utc("2025-03-10T20:00:00Z"));
    EXPECT_EQ(read(QStringLiteral("backups/data-2025-03-10.json")), R"({"version": "damaged"})");
    EXPECT_EQ(listed().size(), 1);
}

TEST_F(BackupsTest, DayFollowsTheLocalTimeZone)
{
    struct Case {
        const char* at;
        const char* day;
    };
    // The day changes at 23:00Z in March and at 22:00Z in July, matching a zone one hour ahead of
    // UTC in winter and two hours ahead in summer.
    for (const Case& c :
         {Case{"2025-03-10T22:59:59Z", "2025-03-10"},
          Case{"2025-03-10T23:00:30Z", "2025-03-11"}, // 00:00:30 in Berlin
          Case{"2025-07-01T21:59:59Z", "2025-07-01"}, Case{"2025-07-01T22:00:00Z", "2025-07-02"}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(Backups::dayText(utc(c.at)), QLatin1String(c.day));
    }
}

TEST_F(BackupsTest, KeepsTheNewestThirtyAndNeverTouchesOtherFiles)
{
    // None of these names has the exact data-YYYY-MM-DD.json form with a real date, so none counts
    // toward the thirty and none is ever deleted.
    const QStringList others =
        names({"notes.txt", "data-.json", "data-yesterday.json", "data-2025-02-30.json",
               "data-2025-1-05.json", "copy-2020-01-01.json"});
    for (const QString& name : others)
        addBackup(name);
    QStringList dated;
    for (int day = 1; day <= 30; ++day) {
        const QString name =
            QStringLiteral("data-2025-01-%1.json").arg(day, 2, 10, QLatin1Char('0'));
        addBackup(name);
        dated << name;
    }
    writeData("{}");
    Backups::run(dataFile(), utc("2025-03-10T12:00:00Z"));

    // Thirty dated copies plus today's make thirty-one. Only the oldest, data-2025-01-01.json, is
    // dropped, which is why the list starts at index 1.
    QStringList expected = others + dated.mid(1) + names({"data-2025-03-10.json"});
    expected.sort();
    EXPECT_EQ(listed(), expected);
}

TEST_F(BackupsTest, WithFewerThanThirtyNothingIsDeleted)
{
    addBackup(QStringLiteral("data-2024-12-31.json"));
    writeData("{}");
    Backups::run(dataFile(), utc("2025-03-10T12:00:00Z"));
    EXPECT_EQ(listed(), names({"data-2024-12-31.json", "data-2025-03-10.json"}));
}

TEST_F(BackupsTest, FailedWriteIsLoggedAndNothingIsPruned)
{
    // A file where the backups folder should be.
    writeData("{}");
    // A plain file named backups blocks the folder from being created. The run logs exactly one
    // line and leaves the file as it was.
    write(QStringLiteral("backups"), "in the way");
    Backups::run(dataFile(), m_clock.now());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(
        m_log.front().startsWith(QStringLiteral("Tavrine: не удалось сохранить копию данных: ")));
    EXPECT_EQ(read(QStringLiteral("backups")), "in the way");
}

// A copy cut short by the end of an earlier run (a hard kill) leaves its new file beside the
// backup it was to become; the next start removes those and nothing else, not even what a link
// of that form points to.
TEST_F(BackupsTest, TheStartRemovesTheCopiesAnEarlierRunCutShort)
{
    // The leftovers are a backup's name followed by a dot and six letters or digits. The kept
    // names differ in suffix length or characters, or in the base name.
    const QStringList cutShort =
        names({"data-2025-03-09.json.aB3xY9", "data-2025-03-10.json.Qw12e0",
               "data-2025-03-10.json.000000"});
    const QStringList kept =
        names({"data-2025-03-09.json", "notes.txt.aB3xY9", "data-2025-03-09.json.abc",
               "data-2025-03-09.json.ab-d_f", "data-yesterday.json.aB3xY9",
               "data-2025-03-09.json.aB3xY9.json", "data.json.aB3xY9", "target.json"});
    for (const QString& name : cutShort + kept)
        addBackup(name);
    // A folder and a symbolic link with the leftover form survive, because the cleanup removes
    // only regular files and does not follow links to their targets.
    QDir().mkpath(backups() + QStringLiteral("/data-2025-03-08.json.Folder"));
    ASSERT_TRUE(QFile::link(backups() + QStringLiteral("/target.json"),
                            backups() + QStringLiteral("/data-2025-03-08.json.Link00")));
    writeData("{}");
    // Opening a store both clears the leftovers and makes today's copy, which appears as
    // data-2025-03-10.json.
    auto store = open();

    QStringList expected = kept + names({"data-2025-03-08.json.Folder",
                                         "data-2025-03-08.json.Link00", "data-2025-03-10.json"});
    expected.sort();
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(read(QStringLiteral("backups/target.json")), "{}");
}
