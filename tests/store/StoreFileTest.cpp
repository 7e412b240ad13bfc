/*
 * Tests how the store reads, checks and writes its data file through the `StoreTest` fixture,
 * which provides a fake clock and scheduler, a log, a data folder and helpers to read, write and
 * break files. A change schedules a save after `saveDelay`, which restarts with every change, and
 * `saveNow` writes at once. Loading copies a good file to data.previous.json. A file that does not
 * decode is copied aside under a data.broken name. A file that cannot be read, or whose damage
 * cannot be copied, is held and never written. The tests also fix the written format: sorted keys,
 * four-space indent, whole seconds and optional keys only when set. Other tests cover failure
 * logging and retry, backups, permission bits and data files that are links.
 */
#include "DataFiles.h"

#include "model/Json.h"
#include "platform/Files.h"
#include "platform/Uuid.h"
#include "store/Snapshot.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

QUuid uuid(const char* text)
{
    // The optional is dereferenced unchecked, so only well-formed UUID text may be passed.
    return *tav::Uuid::parse(QString::fromLatin1(text));
}

Entry finished(const char* id, Moment start, Moment end)
{
    // Only the id, title, start and end are set; every other field keeps its default.
    Entry e;
    e.id = uuid(id);
    e.title = QStringLiteral("работа");
    e.start = start;
    e.end = end;
    return e;
}

QByteArray entriesDocument(const QByteArray& entries)
{
    // Wraps the given entry objects in a version-1 document with no projects, so each case varies
    // only the entries.
    return R"({"version": 1, "projects": [], "entries": [)" + entries + "]}";
}

} // namespace

TEST_F(StoreTest, StartsEmptyWithoutDataFileAndWritesOnlyAfterQuietPeriod)
{
    auto store = open();
    EXPECT_TRUE(store->isFirstLaunch());
    EXPECT_FALSE(store->damagedDataCopy());
    EXPECT_FALSE(store->heldDataFile());
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_EQ(store->fileURL(), dataFile());
    EXPECT_TRUE(QFileInfo(folder()).isDir());

    // Time passing with no change made writes nothing.
    m_scheduler.advance(10);
    EXPECT_FALSE(exists(QStringLiteral("data.json")));

    store->setDraftDuration(1500.0);
    // One millisecond short of the delay there is still no file.
    m_scheduler.advance(Store::saveDelay - 0.001);
    EXPECT_FALSE(exists(QStringLiteral("data.json")));
    m_scheduler.advance(0.002); // a little past, clear of rounding
    ASSERT_TRUE(exists(QStringLiteral("data.json")));
    // The saved bytes decode to the value that was set.
    EXPECT_EQ(Snapshot::decode(readData(), m_clock.now()).draftDuration, 1500.0);
}

TEST_F(StoreTest, MinimalDocumentLoadsWithEmptyListsAndIsCopiedToPrevious)
{
    writeData(kMinimal);
    write(QStringLiteral("data.previous.json"), "older");
    auto store = open();
    EXPECT_FALSE(store->isFirstLaunch());
    EXPECT_FALSE(store->damagedDataCopy());
    EXPECT_TRUE(store->tasks().isEmpty());
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_TRUE(store->pins().isEmpty());
    EXPECT_TRUE(store->expenses().isEmpty());
    EXPECT_TRUE(store->archive().entries.isEmpty());
    EXPECT_FALSE(store->draftProjectID());
    EXPECT_FALSE(store->draftDuration());
    EXPECT_FALSE(store->lockedBefore());
    // Loading a good file replaces the old previous copy with the exact loaded bytes.
    EXPECT_EQ(read(QStringLiteral("data.previous.json")), kMinimal);
    // Loading announced nothing, so nothing was saved.
    m_scheduler.advance(60);
    EXPECT_EQ(readData(), kMinimal);
}

// `decodes` says whether the store is expected to accept `bytes` as a data file.
struct DocumentCase {
    const char* name;
    QByteArray bytes;
    bool decodes;
};

// Gives GoogleTest the case name to print for a parameter.
void PrintTo(const DocumentCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreDocumentTest : public StoreTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(StoreDocumentTest, DamagedFilesAreCopiedAsideAndTheStoreStartsEmpty)
{
    const DocumentCase& c = GetParam();
    const QByteArray lastGood = "last good";
    write(QStringLiteral("data.previous.json"), lastGood);
    writeData(c.bytes);
    auto store = open();
    EXPECT_FALSE(store->isFirstLaunch());
    EXPECT_FALSE(store->heldDataFile());
    // An accepted document is copied to the previous file and nothing is set aside.
    if (c.decodes) {
        EXPECT_FALSE(store->damagedDataCopy());
        EXPECT_EQ(read(QStringLiteral("data.previous.json")), c.bytes);
        return;
    }
    // The copy is named after the clock's whole seconds, rounded down: a clock at 100.9 s gives
    // data.broken-100.json.
    const QString copy =
        path(QStringLiteral("data.broken-%1.json").arg(qint64(std::floor(m_clock.now().secs))));
    ASSERT_EQ(store->damagedDataCopy(), copy);
    EXPECT_EQ(read(QFileInfo(copy).fileName()), c.bytes);
    // The previous copy still holds the last good bytes and is not overwritten by damaged ones.
    EXPECT_EQ(read(QStringLiteral("data.previous.json")), lastGood);
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(m_log.isEmpty());

    // With the copy made, the next save replaces the damaged file.
    store->setDraftTitle(QStringLiteral("x"));
    settle();
    // The save writes over data.json only because the damaged bytes are already kept in the copy.
    EXPECT_NO_THROW(Snapshot::decode(readData(), m_clock.now()));
}

// Null tasks and any whole-number version are accepted. Null projects, a missing or non-integer
// version, missing entries, a numeric start, non-array notes, cut-off JSON, an escape JSON does
// not define, a raw control byte, "1." with no fraction digits, empty input and a top-level array
// are all rejected. Standard escapes are accepted.
INSTANTIATE_TEST_SUITE_P(
    Documents, StoreDocumentTest,
    ::testing::Values(
        DocumentCase{"tasksNull", R"({"version":1,"projects":[],"entries":[],"tasks":null})", true},
        DocumentCase{"otherVersion", R"({"version":7,"projects":[],"entries":[]})", true},
        DocumentCase{"projectsNull", R"({"version":1,"projects":null,"entries":[]})", false},
        DocumentCase{"noVersion", R"({"projects":[],"entries":[]})", false},
        DocumentCase{"versionText", R"({"version":"1","projects":[],"entries":[]})", false},
        DocumentCase{"versionFraction", R"({"version":1.5,"projects":[],"entries":[]})", false},
        DocumentCase{"noEntries", R"({"version":1,"projects":[]})", false},
        DocumentCase{"startIsNumber",
                     entriesDocument(R"({"id":"11111111-1111-1111-1111-111111111111",
                        "title":"a","start":762000000})"),
                     false},
        DocumentCase{"notesWrongType", R"({"version":1,"projects":[],"entries":[],"notes":{}})",
                     false},
        DocumentCase{"notJson", "{\"version\": 1, ", false},
        DocumentCase{"unknownEscape",
                     entriesDocument(R"({"id":"11111111-1111-1111-1111-111111111111",
                        "title":"\x41","start":"2025-03-10T08:00:00Z"})"),
                     false},
        DocumentCase{"controlByteInText",
                     entriesDocument("{\"id\":\"11111111-1111-1111-1111-111111111111\","
                                     "\"title\":\"a\x01b\",\"start\":\"2025-03-10T08:00:00Z\"}"),
                     false},
        DocumentCase{"pointWithoutFraction",
                     entriesDocument(R"({"id":"11111111-1111-1111-1111-111111111111",
                        "title":"a","start":"2025-03-10T08:00:00Z","pausedTotal":1.})"),
                     false},
        DocumentCase{"escapedText", entriesDocument(R"({"id":"11111111-1111-1111-1111-111111111111",
                        "title":"\u0041\/\t","start":"2025-03-10T08:00:00Z"})"),
                     true},
        DocumentCase{"empty", "", false}, DocumentCase{"array", "[]", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AnyVersionIsSavedBackAsOneAndUnknownKeysAreDropped)
{
    // Version 2 and the unknown "theme" key still load.
    writeData(R"({"version": 2, "projects": [], "entries": [], "theme": "dark"})");
    auto store = open();
    store->setDraftTitle(QStringLiteral("x"));
    settle();
    const QJsonObject saved = QJsonDocument::fromJson(readData()).object();
    // The document is written back as version 1, and keys the reader does not know are lost.
    EXPECT_EQ(saved.value(QStringLiteral("version")), QJsonValue(1));
    EXPECT_FALSE(saved.contains(QStringLiteral("theme")));
}

TEST_F(StoreTest, FileFormatIsSortedPrettyAndWritesOptionalKeysOnlyWithValues)
{
    auto store = open();
    store->setEntries(
        {finished(kId1, utc("2025-03-01T09:00:00.750Z"), utc("2025-03-01T10:00:00Z"))});
    store->saveNow();
    const QByteArray text = readData();
    const QJsonObject doc = QJsonDocument::fromJson(text).object();
    // `QJsonObject` always lists its keys sorted, so this checks only which keys are present;
    // their order in the text is checked further down.
    EXPECT_EQ(doc.keys(), (names({"archive", "entries", "expenses", "notes", "pins", "projects",
                                  "tasks", "version"})));
    EXPECT_TRUE(text.startsWith("{\n    \""));
    EXPECT_FALSE(text.contains("null"));
    // The .750 s fraction of the start is written as a whole second.
    EXPECT_TRUE(text.contains(R"("start": "2025-03-01T09:00:00Z")")) << text.constData();

    store->setDraftProjectID(uuid(kId2));
    store->setDraftDuration(90.0);
    store->setLockedBefore(utc("2025-03-01T00:00:00Z"));
    store->saveNow();
    const QJsonObject more = QJsonDocument::fromJson(readData()).object();
    EXPECT_EQ(more.value(QStringLiteral("draftProjectID")).toString(), QLatin1String(kId2));
    EXPECT_EQ(more.value(QStringLiteral("draftDuration")).toDouble(), 90.0);
    EXPECT_EQ(more.value(QStringLiteral("lockedBefore")).toString(),
              QStringLiteral("2025-03-01T00:00:00Z"));
    // The document is written as it stands: every key of the text is in order.
    const QRegularExpression key(QStringLiteral("^    \"(\\w+)\":"),
                                 QRegularExpression::MultilineOption);
    QStringList order;
    for (auto it = key.globalMatch(QString::fromUtf8(readData())); it.hasNext();)
        order << it.next().captured(1);
    QStringList sorted = order;
    sorted.sort();
    EXPECT_EQ(order, sorted);
}

TEST_F(StoreTest, MomentsComeBackOnWholeSeconds)
{
    auto store = open();
    Entry e = finished(kId1, utc("2025-03-01T09:00:00.750Z"), utc("2025-03-01T09:30:00.250Z"));
    store->setEntries({e});
    // In memory the fractions are kept: 09:30:00.250 − 09:00:00.750 = 1799.5 s.
    EXPECT_DOUBLE_EQ(*e.end - e.start, 1799.5);
    store->saveNow();
    store.reset();
    auto again = open();
    ASSERT_EQ(again->entries().size(), 1);
    // After a reload both ends have dropped their fraction to the whole second below: .750 becomes
    // :00 and .250 becomes :00.
    EXPECT_EQ(again->entries().front().start, utc("2025-03-01T09:00:00Z"));
    EXPECT_EQ(again->entries().front().end, utc("2025-03-01T09:30:00Z"));
}

TEST_F(StoreTest, EntriesAreListedNewestFirstKeepingFileOrderForEqualStarts)
{
    writeData(entriesDocument(R"(
        {"id":"11111111-1111-1111-1111-111111111111","title":"a","start":"2025-03-01T09:00:00Z"},
        {"id":"22222222-2222-2222-2222-222222222222","title":"b","start":"2025-03-01T10:00:00Z"},
        {"id":"33333333-3333-3333-3333-333333333333","title":"c","start":"2025-03-01T10:00:00Z"})"));
    auto store = open();
    ASSERT_EQ(store->entries().size(), 3);
    // b and c share 10:00 and keep their file order ahead of the older a.
    EXPECT_EQ(store->entries()[0].id, uuid(kId2));
    EXPECT_EQ(store->entries()[1].id, uuid(kId3));
    EXPECT_EQ(store->entries()[2].id, uuid(kId1));
}

TEST_F(StoreTest, CustomEmojiIsDroppedFromProjectsEntriesAndTasksOnly)
{
    writeData(R"({"version": 1,
        "projects": [{"id":"11111111-1111-1111-1111-111111111111","name":"p","color":"red",
                      "emoji":"custom:star"}],
        "entries": [{"id":"22222222-2222-2222-2222-222222222222","title":"e",
                     "start":"2025-03-01T09:00:00Z","emoji":"custom:x"},
                    {"id":"33333333-3333-3333-3333-333333333333","title":"f",
                     "start":"2025-03-01T08:00:00Z","emoji":"🙂"}],
        "tasks": [{"id":"11111111-1111-1111-1111-111111111111","title":"t","emoji":"custom:y"}],
        "pins": [{"id":"22222222-2222-2222-2222-222222222222","title":"p","emoji":"custom:z"}],
        "archive": {"entries": [{"item": {"id":"33333333-3333-3333-3333-333333333333",
                     "title":"g","start":"2025-03-01T07:00:00Z","emoji":"custom:w"},
                     "deletedAt": "2025-03-02T07:00:00Z"}]}})");
    auto store = open();
    ASSERT_FALSE(store->damagedDataCopy());
    EXPECT_FALSE(store->projects().front().emoji);
    // Entries are newest first, so [0] is "e" at 09:00, whose custom emoji is dropped; "f" keeps
    // its ordinary emoji.
    EXPECT_FALSE(store->entries()[0].emoji);
    EXPECT_EQ(store->entries()[1].emoji, QStringLiteral("🙂"));
    EXPECT_FALSE(store->tasks().front().emoji);
    // Custom emoji on pins and on archived entries are kept.
    EXPECT_EQ(store->pins().front().emoji, QStringLiteral("custom:z"));
    EXPECT_EQ(store->archive().entries.front().item.emoji, QStringLiteral("custom:w"));
}

TEST_F(StoreTest, OnlyStoredDraftsSurviveARestart)
{
    auto store = open();
    store->setDraftTitle(QStringLiteral("черновик"));
    store->setDraftEmoji(QStringLiteral("🙂"));
    store->setDraftProjectID(uuid(kId1));
    store->setDraftDuration(1500.0);
    store->offerUndo(QStringLiteral("Запись удалена"), [] {});
    store->saveNow();
    store.reset();
    auto again = open();
    // Draft title, draft emoji and the undo offer do not survive a restart; the draft project and
    // duration do.
    EXPECT_TRUE(again->draftTitle().isEmpty());
    EXPECT_FALSE(again->draftEmoji());
    EXPECT_FALSE(again->undoOffer());
    EXPECT_EQ(again->draftProjectID(), uuid(kId1));
    EXPECT_EQ(again->draftDuration(), 1500.0);
}

TEST_F(StoreTest, UnsavedFieldsStillRewriteTheSameFile)
{
    auto store = open();
    store->setEntries({finished(kId1, utc("2025-03-01T09:00:00Z"), utc("2025-03-01T10:00:00Z"))});
    settle();
    const QByteArray first = readData();
    ASSERT_FALSE(first.isEmpty());
    // With the file removed, its reappearance shows that a change to a field that is never stored
    // still causes a full save.
    QFile::remove(dataFile());
    store->setDraftTitle(QStringLiteral("x"));
    m_scheduler.advance(Store::saveDelay - 0.001);
    EXPECT_FALSE(exists(QStringLiteral("data.json")));
    m_scheduler.advance(0.002); // a little past, clear of rounding
    // The rewrite holds the same bytes, because the draft title is not part of the file.
    EXPECT_EQ(readData(), first);
}

TEST_F(StoreTest, BurstOfChangesLeadsToOneSaveAfterTheLast)
{
    auto store = open();
    store->setDraftTitle(QStringLiteral("a"));
    // Each change 0.3 s after the last one restarts the wait, so no save happens in between.
    m_scheduler.advance(0.3);
    store->setDraftTitle(QStringLiteral("ab"));
    m_scheduler.advance(0.3);
    store->setDraftTitle(QStringLiteral("abc"));
    m_scheduler.advance(0.398);
    EXPECT_FALSE(exists(QStringLiteral("data.json")));
    m_scheduler.advance(0.002); // a little past, clear of rounding
    // The save comes 0.4 s after the last change, not after the first.
    ASSERT_TRUE(exists(QStringLiteral("data.json")));
    QFile::remove(dataFile());
    m_scheduler.advance(60);
    // A minute more with no change writes nothing, so the whole burst cost one save.
    EXPECT_FALSE(exists(QStringLiteral("data.json")));
}

TEST_F(StoreTest, EveryPublishedWriteIsAnnouncedBeforeItTakesEffect)
{
    auto store = open();
    std::vector<int> sizesSeen;
    std::vector<Store::Fields> fields;
    QObject::connect(store.get(), &Store::aboutToChange,
                     [&] { sizesSeen.push_back(int(store->notes().size())); });
    QObject::connect(store.get(), &Store::changed, [&](Store::Fields f) { fields.push_back(f); });
    store->editNotes([&](QList<Note>& notes) {
        notes.append(Note{tav::Uuid::make(), {}, {}, {}});
    });
    store->setNotes(store->notes());
    store->setLockedBefore(std::nullopt);
    // Sizes 0, 1, 1: each call announces before it writes, even `setNotes` with the same list and
    // clearing a `lockedBefore` that was never set.
    EXPECT_EQ(sizesSeen, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(fields, (std::vector<Store::Fields>{Store::Field::notes, Store::Field::notes,
                                                  Store::Field::lockedBefore}));
    settle();
    EXPECT_TRUE(exists(QStringLiteral("data.json")));
}

TEST_F(StoreTest, NonFiniteNumberFailsTheSaveAndLeavesTheFile)
{
    writeData(kMinimal);
    auto store = open();
    Entry e = finished(kId1, utc("2025-03-01T09:00:00Z"), utc("2025-03-01T10:00:00Z"));
    // An infinite `planned` cannot be coded, so the save fails before it writes and the old file
    // is kept.
    e.planned = INFINITY;
    store->setEntries({e});
    settle();
    EXPECT_EQ(m_log, names({"Tavrine: не удалось подготовить данные к сохранению"}));
    EXPECT_EQ(readData(), kMinimal);

    store->setEntries({});
    // A NaN draft duration fails the same way, and `saveNow` returns false and logs a second line.
    store->setDraftDuration(std::nan(""));
    EXPECT_FALSE(store->saveNow());
    EXPECT_EQ(m_log.size(), 2);
    EXPECT_EQ(readData(), kMinimal);

    // The next change tries again.
    store->setDraftDuration(60.0);
    settle();
    // A finite value makes the next save succeed with no null written in place of the number.
    EXPECT_FALSE(readData().contains("null"));
    EXPECT_EQ(Snapshot::decode(readData(), m_clock.now()).draftDuration, 60.0);
}

TEST_F(StoreTest, FailedWriteIsLoggedKeepsTheOldFileAndIsRetriedOnTheNextChange)
{
    writeData(kMinimal);
    auto store = open();
    store->setEntries({finished(kId1, utc("2025-03-01T09:00:00Z"), utc("2025-03-01T10:00:00Z"))});

    withFailingWrites([&] { settle(); });

    ASSERT_EQ(m_log.size(), 1);
    // The log line carries a reason after the prefix, which the next check requires to be
    // non-empty.
    EXPECT_TRUE(m_log.front().startsWith(QStringLiteral("Tavrine: не удалось сохранить данные: ")));
    EXPECT_GT(m_log.front().size(),
              QStringLiteral("Tavrine: не удалось сохранить данные: ").size());
    EXPECT_EQ(readData(), kMinimal);
    // No temporary file is left beside the data file and its previous copy.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), names({"data.json", "data.previous.json"}));

    store->setDraftTitle(QStringLiteral("x"));
    settle();
    // The failed change is not lost: the next change saves it together with the entry.
    EXPECT_EQ(Snapshot::decode(readData(), m_clock.now()).entries.size(), 1);
}

// Whoever waits for a change to reach the file hears when a save has run, and whether it wrote.
TEST_F(StoreTest, EverySaveIsAnnouncedWithWhetherItWrote)
{
    auto store = open();
    QList<bool> saves;
    QObject::connect(store.get(), &Store::saved, [&](bool written) {
        saves << written;
        // When `saved` reports true, data.json must already exist.
        if (written) EXPECT_TRUE(exists(QStringLiteral("data.json"))) << "announced once written";
    });
    store->setDraftTitle(QStringLiteral("a"));
    m_scheduler.advance(Store::saveDelay - 0.001);
    EXPECT_TRUE(saves.isEmpty());
    m_scheduler.advance(0.002); // a little past, clear of rounding
    EXPECT_EQ(saves, QList<bool>{true});
    store->setDraftTitle(QStringLiteral("b"));
    withFailingWrites([&] { settle(); });
    EXPECT_EQ(saves, (QList<bool>{true, false}));
    // `saveNow` also announces its result.
    EXPECT_TRUE(store->saveNow());
    EXPECT_EQ(saves, (QList<bool>{true, false, true}));
}

// A large document goes to the disk in pieces while it is coded: a write that fails on an
// early piece still leaves a document that cannot be coded reported as such.
TEST_F(StoreTest, LargeSaveThatFailsPartWayKeepsTheOldFileAndTellsWhy)
{
    struct Case {
        const char* name;
        bool codable;
        const char* line;
    };
    for (const Case& c : {Case{"disk fails", true, "Tavrine: не удалось сохранить данные: "},
                          Case{"disk fails, a number cannot be coded", false,
                               "Tavrine: не удалось подготовить данные к сохранению"}}) {
        SCOPED_TRACE(c.name);
        writeData(kMinimal);
        // The log is shared across both cases within this test, so it is cleared to make each
        // count start at zero.
        m_log.clear();
        auto store = open();
        QList<Entry> entries;
        // 5000 entries with distinct ids and notes make the document large.
        for (int i = 0; i < 5000; ++i) {
            Entry e = finished(kId1, utc("2025-03-01T09:00:00Z"), utc("2025-03-01T10:00:00Z"));
            e.id = tav::Uuid::make();
            e.note = QStringLiteral("запись номер %1").arg(i);
            entries.append(e);
        }
        store->setEntries(entries);
        // Tasks come after the entries in the file.
        TodoTask task;
        task.title = QStringLiteral("задача");
        // An infinite rank is the one value that cannot be coded, and it sits in the tasks, which
        // come late in the file.
        if (!c.codable) task.rank = INFINITY;
        store->setTasks({task});

        withFailingWrites([&] { settle(); });
        // Each case logs exactly one line, and its prefix shows which failure was reported.
        ASSERT_EQ(m_log.size(), 1);
        EXPECT_TRUE(m_log.front().startsWith(QString::fromUtf8(c.line)))
            << m_log.front().toStdString();
        EXPECT_EQ(readData(), kMinimal);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
                  names({"data.json", "data.previous.json"}));
    }
}

// A data.json that exists but cannot be read is not a first launch, and no save replaces it.
struct UnreadableCase {
    const char* name;
    std::function<void(const QString& dataFile)> make;
    bool needsUnprivileged;
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnreadableDataTest : public StoreTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDataTest, IsHeldUntouchedForTheRun)
{
    // The root user ignores permission bits, so a file with none would still be readable and the
    // case would prove nothing.
    if (GetParam().needsUnprivileged && runningAsRoot())
        GTEST_SKIP() << "permissions do not apply to this user";
    QDir().mkpath(folder());
    GetParam().make(dataFile());
    const QFileInfo before(dataFile());
    auto store = open();
    EXPECT_FALSE(store->isFirstLaunch());
    EXPECT_FALSE(store->damagedDataCopy());
    ASSERT_TRUE(store->heldDataFile());
    EXPECT_EQ(store->heldDataFile()->why, Store::HeldDataFile::Why::unreadable);
    EXPECT_FALSE(store->heldDataFile()->reason.isEmpty());

    // A change, a save, an hourly tick and an explicit save together try every path that writes.
    store->setDraftTitle(QStringLiteral("x"));
    settle();
    m_scheduler.advance(Store::hourlyPeriod);
    EXPECT_FALSE(store->saveNow());
    const QFileInfo after(dataFile());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.size(), before.size());
    // The one log line names the held file, and repeated saves do not log again.
    EXPECT_EQ(m_log.size(), 1) << m_log.join(u'\n').toStdString();
    EXPECT_TRUE(m_log.front().contains(dataFile()));
    // Never through a link: that could reach a device of the system.
    if (before.isFile() && !before.isSymLink() && before.size() < 100) {
        // Restores owner read and write so the test can check that the small file still holds the
        // bytes it was given.
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readData(), kMinimal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableDataTest,
    ::testing::Values(
        UnreadableCase{"folderInItsPlace", [](const QString& f) { QDir().mkpath(f); }, false},
        UnreadableCase{
            "danglingLink",
            [](const QString& f) { QFile::link(f + QStringLiteral(".on-unmounted-disk"), f); },
            false},
        UnreadableCase{"noPermission",
                       [](const QString& f) {
                           QFile file(f);
                           file.open(QIODevice::WriteOnly);
                           file.write(kMinimal);
                           file.close();
                           // Empty permissions leave the file unreadable to its owner.
                           QFile::setPermissions(f, QFileDevice::Permissions());
                       },
                       true},
        // Opening a pipe for reading waits for a writer: one comes after two
        // seconds, so that a reader that waits sees an empty file instead.
        UnreadableCase{"pipe",
                       [](const QString& f) {
                           const QByteArray name = QFile::encodeName(f);
                           ::mkfifo(name.constData(), 0600);
                           std::thread([name] {
                               std::this_thread::sleep_for(std::chrono::seconds(2));
                               // Opening with O_NONBLOCK fails rather than waits when no reader is
                               // present; if a reader is waiting, it opens and closes at once, so
                               // the reader sees end of file.
                               const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                               if (fd >= 0) ::close(fd);
                           }).detach();
                       },
                       false},
        UnreadableCase{"linkToAnEmptyDevice",
                       [](const QString& f) { QFile::link(QStringLiteral("/dev/null"), f); },
                       false},
        UnreadableCase{"linkToAnEndlessDevice",
                       [](const QString& f) { QFile::link(QStringLiteral("/dev/zero"), f); },
                       false},
        UnreadableCase{"largerThanADataFileCanBe",
                       [](const QString& f) {
                           QFile file(f);
                           file.open(QIODevice::WriteOnly);
                           file.write(kMinimal);
                           // Resizing to one byte past `largestRead` makes the file too large
                           // while writing almost no data.
                           file.resize(tav::Files::largestRead + 1); // sparse
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever date the reader takes can be written back: a date just past the last year, given
// with an offset, no longer makes every save of the run fail.
TEST_F(StoreTest, DatesAtTheEdgesOfTheYearsLoadAndSave)
{
    // The year-0 start at +23:59 lies before year 0 in UTC, and the end at −05:00 is 04:59:59 UTC
    // on the first day of year 10000; both must load and save.
    writeData(R"({"version": 1, "projects": [], "entries": [
        {"id": "11111111-1111-1111-1111-111111111111", "title": "", "start": "0000-01-01T00:00:00+23:59",
         "end": "9999-12-31T23:59:59-05:00", "note": "", "pausedTotal": 0}],
        "lockedBefore": "9999-12-31T23:59:59-23:59"})");
    auto store = open();
    ASSERT_FALSE(store->damagedDataCopy());
    ASSERT_EQ(store->entries().size(), 1);
    const Entry before = store->entries().front();
    const std::optional<Moment> locked = store->lockedBefore();
    store->setDraftTitle(QStringLiteral("x"));
    EXPECT_TRUE(store->saveNow()) << m_log.join(u'\n').toStdString();
    EXPECT_TRUE(m_log.isEmpty());
    // The end is written back with its own offset, in the form it was read.
    EXPECT_TRUE(readData().contains(R"("end": "9999-12-31T23:59:59-05:00")"));
    store.reset();
    auto again = open();
    ASSERT_EQ(again->entries().size(), 1);
    // After a reload the entry and `lockedBefore` compare equal to what was loaded.
    EXPECT_EQ(again->entries().front(), before);
    EXPECT_EQ(again->lockedBefore(), locked);
}

// A private data file stays private: the saved file, the previous copy and the backups keep
// its permission bits, and a new data folder is the user's alone.
TEST_F(StoreTest, CopiesKeepThePermissionBitsOfTheDataFile)
{
    {
        auto store = open();
        // A data folder the store creates is mode 0700.
        EXPECT_EQ(permissionBits(folder()), mode_t(0700));
    }
    writeData(kMinimal);
    ASSERT_EQ(::chmod(QFile::encodeName(dataFile()).constData(), 0600), 0);
    auto store = open();
    const QString backup = backupFile(dataFile(), m_clock.now());
    EXPECT_EQ(permissionBits(path(QStringLiteral("data.previous.json"))), mode_t(0600));
    // Opening makes the previous copy and today's backup with the data file's 0600 bits.
    EXPECT_EQ(permissionBits(backup), mode_t(0600));
    store->setDraftTitle(QStringLiteral("x"));
    settle();
    EXPECT_NE(readData(), kMinimal);
    EXPECT_EQ(permissionBits(dataFile()), mode_t(0600));
    // The next day's backup is a copy of the saved file.
    m_clock.advance(86400);
    // A day later, the hourly tick adds a second backup, which must also be 0600.
    m_scheduler.advance(Store::hourlyPeriod);
    const QStringList backups = backupFiles(dataFile());
    ASSERT_EQ(backups.size(), 2);
    for (const QString& backup : backups)
        EXPECT_EQ(permissionBits(backup), mode_t(0600)) << backup.toStdString();
}

TEST_F(StoreTest, NewFilesLeftByAnInterruptedSaveAreRemovedAtStart)
{
    writeData(kMinimal);
    // Leftovers carry a random suffix after the data file or previous-copy name; the large size
    // shows that their content is not checked.
    write(QStringLiteral("data.json.Ab12Cd"), QByteArray(100000, 'x'));
    write(QStringLiteral("data.previous.json.zz99ZZ"), "x");
    write(QStringLiteral("notes.json.Ab12Cd"), "not ours");
    auto store = open();
    EXPECT_FALSE(exists(QStringLiteral("data.json.Ab12Cd")));
    EXPECT_FALSE(exists(QStringLiteral("data.previous.json.zz99ZZ")));
    // A suffixed file under another base name is not the store's and stays.
    EXPECT_TRUE(exists(QStringLiteral("notes.json.Ab12Cd")));
    // Cleaning up does not touch data.json itself.
    EXPECT_EQ(readData(), kMinimal);
}

// A save that fails names the file it could not write, whatever stands in the way.
TEST_F(StoreTest, AFailedSaveNamesTheDataFile)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> spoil;
    };
    const Case cases[] = {
        {"a file in the folder's place",
         [](const QString& f) {
             // Replacing the folder with an empty file leaves no folder in which the data file
             // could be written.
             QDir(f).removeRecursively();
             QFile file(f);
             file.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        // Clears the folder, or a file left in its place by a previous case, so the store can open
        // normally.
        QDir(folder()).removeRecursively();
        QFile::remove(folder());
        auto store = open();
        c.spoil(folder());
        store->setDraftTitle(QStringLiteral("x"));
        EXPECT_FALSE(store->saveNow());
        ASSERT_EQ(m_log.size(), 1);
        // The log line puts the full data file path, followed by ": ", right after the prefix.
        EXPECT_TRUE(
            m_log.front().startsWith(QStringLiteral("Tavrine: не удалось сохранить данные: ") +
                                     dataFile() + QStringLiteral(": ")))
            << m_log.front().toStdString();
        // Removes the file that took the folder's place, before the next case.
        QFile::remove(folder());
    }
}

TEST_F(StoreTest, DamagedCopyTakesAFreeNameWithinTheSameSecond)
{
    const QString taken =
        QStringLiteral("data.broken-%1.json").arg(qint64(std::floor(m_clock.now().secs)));
    write(taken, "first damaged file");
    writeData("second damaged file");
    auto store = open();
    const QString expected =
        path(QStringLiteral("data.broken-%1-1.json").arg(qint64(std::floor(m_clock.now().secs))));
    // The base name for this second is taken, so the copy takes the "-1" suffix and both damaged
    // files are kept.
    EXPECT_EQ(store->damagedDataCopy(), expected);
    EXPECT_EQ(read(QFileInfo(expected).fileName()), "second damaged file");
    EXPECT_EQ(read(taken), "first damaged file");
    EXPECT_FALSE(store->heldDataFile());
}

TEST_F(StoreTest, DamagedFileThatCannotBeCopiedIsKeptAndReported)
{
    const qint64 seconds = qint64(std::floor(m_clock.now().secs));
    writeData("damaged");
    // Every name the copy could take is already in use.
    write(QStringLiteral("data.broken-%1.json").arg(seconds), "x");
    // The base name and suffixes 1 to 99 are all filled, and the test expects this to leave the
    // copy no free name.
    for (int n = 1; n < 100; ++n)
        write(QStringLiteral("data.broken-%1-%2.json").arg(seconds).arg(n), "x");
    auto store = open();
    EXPECT_FALSE(store->isFirstLaunch());
    EXPECT_FALSE(store->damagedDataCopy());
    ASSERT_TRUE(store->heldDataFile());
    // A damaged file that could not be copied aside is held with `damagedNotCopied`, not
    // `unreadable`.
    EXPECT_EQ(store->heldDataFile()->why, Store::HeldDataFile::Why::damagedNotCopied);

    store->setDraftTitle(QStringLiteral("x"));
    settle();
    store->saveNow();
    // The damaged bytes stay even after a debounced save and an explicit one.
    EXPECT_EQ(readData(), "damaged");
}

TEST_F(StoreTest, DamagedFileInAReadOnlyFolderIsKept)
{
    if (runningAsRoot()) GTEST_SKIP() << "permissions do not apply to this user";
    writeData("damaged");
    // Without write permission on the folder, the copy cannot be made, so the file is held.
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
    auto store = open();
    ASSERT_TRUE(store->heldDataFile());
    EXPECT_EQ(store->heldDataFile()->why, Store::HeldDataFile::Why::damagedNotCopied);
    // Write permission is restored before the change, so only the hold can keep the file
    // unchanged.
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    store->setDraftTitle(QStringLiteral("x"));
    settle();
    EXPECT_EQ(readData(), "damaged");
}

TEST_F(StoreTest, StartMakesTodaysBackupAndTheHourlyTickSavesBacksUpAndReports)
{
    // 23:30 in Berlin: the first hourly tick falls on the next day.
    m_clock.set(utc("2025-03-10T22:30:00Z"));
    writeData(kMinimal);
    auto store = open();
    // Opening already made a backup named after today's local date.
    const QString backups = Backups::directory(dataFile());
    const QString today = QStringLiteral("data-2025-03-10.json");
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList{today});

    std::vector<std::pair<Store*, Moment>> calls;
    QByteArray seenFile;
    bool seenBackup = false;
    store->setHourlyHook([&](Store& s, Moment now) {
        calls.push_back({&s, now});
        seenFile = readData();
        // The hook records what it sees: whether the tick had saved and backed up before calling
        // it.
        seenBackup = QFileInfo::exists(backupFile(dataFile(), now));
    });
    m_scheduler.advance(Store::hourlyPeriod - 0.001);
    EXPECT_TRUE(calls.empty());
    m_scheduler.advance(0.002); // a little past, clear of rounding
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, store.get());
    // The tick comes one hourly period after the 22:30Z start, at 23:30Z, which is past midnight
    // in Berlin.
    EXPECT_EQ(calls[0].second, utc("2025-03-10T23:30:00Z"));
    // The tick saved even though no change was made.
    EXPECT_NE(seenFile, kMinimal); // saved by the tick, with no change made
    EXPECT_TRUE(seenBackup);
    EXPECT_EQ(QDir(backups).entryList(QDir::Files),
              (QStringList{today, QStringLiteral("data-2025-03-11.json")}));
}

TEST_F(StoreTest, DestroyedStoreLeavesNoWorkAndItsRestoreActionsDoNothing)
{
    auto store = open();
    int ran = 0;
    // `weakly` wraps the callback so that it only runs while the store exists.
    const std::function<void()> restore = store->weakly([&](Store&) { ++ran; });
    store->offerUndo(QStringLiteral("Запись удалена"), restore);
    store->setDraftTitle(QStringLiteral("x"));
    // Three jobs are pending once the change is made, and destroying the store must cancel all of
    // them.
    EXPECT_EQ(m_scheduler.pending(), 3u);
    store.reset();
    EXPECT_EQ(m_scheduler.pending(), 0u);
    restore();
    // The wrapped callback does nothing once the store is gone.
    EXPECT_EQ(ran, 0);
}

TEST_F(StoreTest, FullDocumentLoadsAndIsWrittenBackByteForByte)
{
    // The reference document is read from the folder named by TAVRINE_TEST_DATA.
    QFile golden(qEnvironmentVariable("TAVRINE_TEST_DATA") + QStringLiteral("/store/data.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray text = golden.readAll();
    writeData(text);
    auto store = open();
    ASSERT_FALSE(store->damagedDataCopy());
    EXPECT_EQ(store->entries().size(), 2);
    EXPECT_TRUE(store->entries().front().pausedAt);
    EXPECT_EQ(store->archive().projects.size(), 1);
    EXPECT_EQ(store->lockedBefore(), utc("2025-02-28T23:00:00Z"));
    EXPECT_EQ(store->tasks().front().rank, 0.5);
    store->saveNow();
    // Saving unchanged data reproduces the reference text exactly, so the reader and writer agree
    // on every value.
    EXPECT_EQ(QString::fromUtf8(readData()), QString::fromUtf8(text));
}

// A data.json the user made a link to a file in another folder (a synced one) stays a link:
// every save replaces the file it points to, with that file's bits, and a later save sees no
// other program's file there.
TEST_F(StoreTest, ADataFileTheUserLinkedElsewhereIsWrittenWhereTheLinkPoints)
{
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("tavrine-data.json"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kMinimal);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    QDir().mkpath(folder());
    ASSERT_TRUE(QFile::link(target, dataFile()));
    auto store = open();
    // Two rounds make the second save run over the file the first one wrote, which must not count
    // as a conflict.
    for (const double minutes : {25.0, 50.0}) {
        store->setDraftDuration(minutes * 60);
        ASSERT_TRUE(store->saveNow());
        EXPECT_FALSE(store->conflictCopy());
        EXPECT_TRUE(QFileInfo(dataFile()).isSymLink());
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(Snapshot::decode(f.readAll(), m_clock.now()).draftDuration, minutes * 60);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        // The target keeps its 0640 bits, and data.json stays a link after each save.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    }
}
