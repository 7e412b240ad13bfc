// What the store does when data.json or its folder change under it, when a save fails, and
// when an operation would store what no save can write.

#include "DataFiles.h"

#include "model/Json.h"
#include "platform/Uuid.h"
#include "store/Snapshot.h"

#include <cmath>
#include <sys/stat.h>

namespace {

QByteArray documentWithEntry(const char* title)
{
    return QByteArrayLiteral(R"({"version": 1, "projects": [], "entries": [
        {"id": ")") +
           tav::Uuid::text(tav::Uuid::make()).toLatin1() + R"(", "title": ")" + title +
           R"(", "start": "2025-03-01T09:00:00Z", "end": "2025-03-01T10:00:00Z",
         "note": "", "pausedTotal": 0}]})";
}

QStringList entryTitles(const Snapshot& s)
{
    QStringList out;
    for (const Entry& e : s.entries)
        out << e.title;
    return out;
}

QStringList projectNames(const Snapshot& s)
{
    QStringList out;
    for (const Project& p : s.projects)
        out << p.name;
    return out;
}

// How another program puts its own data.json in place.
struct Replacement {
    const char* name;
    // Whether the file existed when the store read the folder.
    bool existedAtStart;
    // Writes `bytes` as data.json the way that program does.
    void (*replace)(const QString& dataFile, const QByteArray& bytes);
};

// What a store announced about its data file.
struct Announced {
    explicit Announced(Store& store)
    {
        QObject::connect(&store, &Store::dataFileReplaced,
                         [this](const QString& file, const QString& copy) {
                             replaced.append({file, copy});
                         });
        QObject::connect(&store, &Store::saveFailed,
                         [this](const Store::SaveFailure& f) { failed.append(f); });
        QObject::connect(&store, &Store::refusedUnwritable, [this] { ++refused; });
    }
    QList<QStringList> replaced;
    QList<Store::SaveFailure> failed;
    int refused = 0;
};

void PrintTo(const Replacement& r, std::ostream* os)
{
    *os << r.name;
}

void writeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A sync client or a restore: a new file under another name, renamed over data.json.
void renameOver(const QString& dataFile, const QByteArray& bytes)
{
    const QString temporary = dataFile + QStringLiteral(".sync-tmp");
    writeFile(temporary, bytes, 0640);
    ASSERT_EQ(
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(dataFile).constData()),
        0);
}

// An editor that writes the file in place.
void writeInPlace(const QString& dataFile, const QByteArray& bytes)
{
    writeFile(dataFile, bytes, 0640);
}

class ReplacedDataFileTest : public StoreTest, public ::testing::WithParamInterface<Replacement> {};

} // namespace

// Another program's data.json stays as it left it; this run's state goes to a conflict copy
// beside it, with the data file's permission bits, the user is told once where both are, and
// neither the backups nor the previous copy lose what the other file holds.
TEST_P(ReplacedDataFileTest, IsKeptAndThisRunsStateGoesToAConflictCopy)
{
    const Replacement& r = GetParam();
    const QByteArray ours = documentWithEntry("моя запись");
    if (r.existedAtStart) writeData(ours);
    auto store = open();
    Announced announced(*store);
    store->addProject(QStringLiteral("Моё"), ProjectColor());
    settle();
    ASSERT_FALSE(store->conflictCopy());

    // The other program writes while this one runs; this one changes something after.
    const QByteArray theirs = documentWithEntry("их запись");
    r.replace(dataFile(), theirs);
    store->addProject(QStringLiteral("Моё после"), ProjectColor());
    settle();

    EXPECT_EQ(readData(), theirs);
    const QString copy =
        path(QStringLiteral("data.conflict-%1.json").arg(qint64(std::floor(m_clock.now().secs))));
    ASSERT_EQ(store->conflictCopy(), copy);
    ASSERT_EQ(announced.replaced.size(), 1);
    EXPECT_EQ(announced.replaced[0], (QStringList{dataFile(), copy}));
    EXPECT_TRUE(announced.failed.isEmpty());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log.front().contains(dataFile()) && m_log.front().contains(copy))
        << m_log.front().toStdString();
    const Snapshot saved = Snapshot::decode(read(QFileInfo(copy).fileName()), m_clock.now());
    EXPECT_EQ(projectNames(saved), names({"Моё", "Моё после"}));
    EXPECT_EQ(entryTitles(saved), r.existedAtStart ? names({"моя запись"}) : QStringList());
    EXPECT_EQ(permissionBits(copy), mode_t(0640));

    // Later changes go on into the same copy; data.json is left alone for the run, also by the
    // hourly save and the next day's backup, which copies the other program's file.
    store->addProject(QStringLiteral("Ещё"), ProjectColor());
    settle();
    m_clock.advance(86400);
    m_scheduler.advance(Store::hourlyPeriod);
    EXPECT_TRUE(store->saveNow());
    EXPECT_EQ(readData(), theirs);
    EXPECT_EQ(projectNames(Snapshot::decode(read(QFileInfo(copy).fileName()), m_clock.now())),
              names({"Моё", "Моё после", "Ещё"}));
    QFile backedUp(backupFile(dataFile(), m_clock.now()));
    ASSERT_TRUE(backedUp.open(QIODevice::ReadOnly));
    EXPECT_EQ(backedUp.readAll(), theirs);
    if (r.existedAtStart) EXPECT_EQ(read(QStringLiteral("data.previous.json")), ours);
    EXPECT_EQ(announced.replaced.size(), 1);
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("data.conflict-*")}).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Replacements, ReplacedDataFileTest,
                         ::testing::Values(Replacement{"renamedOver", true, renameOver},
                                           Replacement{"writtenInPlace", true, writeInPlace},
                                           Replacement{"madeWhereThereWasNone", false, renameOver}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store's own saves, one after another, are no conflict; nor is a data.json that was
// removed, which the next save writes anew.
TEST_F(StoreTest, ItsOwnSavesAndARemovedFileAreNoConflict)
{
    writeData(kMinimal);
    auto store = open();
    for (const char* name : {"Первый", "Второй", "Третий"}) {
        store->addProject(QString::fromUtf8(name), ProjectColor());
        settle();
    }
    ASSERT_TRUE(QFile::remove(dataFile()));
    store->addProject(QStringLiteral("Четвёртый"), ProjectColor());
    settle();
    EXPECT_FALSE(store->conflictCopy());
    EXPECT_EQ(projectNames(Snapshot::decode(readData(), m_clock.now())),
              names({"Первый", "Второй", "Третий", "Четвёртый"}));
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u'\n').toStdString();
}

// The data folder removed while the program runs (with the lock file and everything in it):
// the next save makes it again, the user's alone, and writes the whole state.
TEST_F(StoreTest, ADataFolderRemovedWhileRunningIsMadeAgainAndSaved)
{
    writeData(documentWithEntry("запись"));
    auto store = open();
    Announced announced(*store);
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    store->addProject(QStringLiteral("Новый"), ProjectColor());
    settle();
    ASSERT_TRUE(QFileInfo::exists(dataFile()));
    EXPECT_EQ(permissionBits(folder()), mode_t(0700));
    EXPECT_EQ(permissionBits(dataFile()), mode_t(0600));
    const Snapshot saved = Snapshot::decode(readData(), m_clock.now());
    EXPECT_EQ(entryTitles(saved), names({"запись"}));
    EXPECT_EQ(projectNames(saved), names({"Новый"}));
    EXPECT_TRUE(announced.failed.isEmpty());
    EXPECT_FALSE(store->saveFailure());
    EXPECT_FALSE(store->conflictCopy());
}

// A failed save is announced for the application to show, once per cause: the same failure on
// every later save is not announced again, a save that works clears it, and another cause is
// announced anew. Every failure is still logged.
TEST_F(StoreTest, SaveFailuresAreAnnouncedOncePerCause)
{
    writeData(kMinimal);
    auto store = open();
    Announced announced(*store);
    const QList<Store::SaveFailure>& failed = announced.failed;
    const auto lastFailure = [&] { return failed.last(); };

    // A file in the data folder's place: the folder cannot be made again.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    {
        QFile inTheWay(folder());
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < 3; ++i) {
        store->setDraftTitle(QString::number(i));
        settle();
    }
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(lastFailure().path, dataFile());
    EXPECT_EQ(lastFailure().error, ENOTDIR);
    EXPECT_FALSE(lastFailure().reason.isEmpty());
    EXPECT_EQ(store->saveFailure(), lastFailure());
    EXPECT_EQ(m_log.size(), 3);

    // The way is clear again: the next change is saved.
    ASSERT_TRUE(QFile::remove(folder()));
    store->setDraftTitle(QStringLiteral("x"));
    settle();
    EXPECT_FALSE(store->saveFailure());
    EXPECT_NO_THROW(Snapshot::decode(readData(), m_clock.now()));

    // A full disk (here a size limit): announced, once.
    store->addProject(QStringLiteral("Проект"), ProjectColor());
    withFailingWrites([&] {
        settle();
        store->setDraftTitle(QStringLiteral("y"));
        settle();
    });
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(lastFailure().error, EFBIG);

    // A document that cannot be coded: announced with no system error.
    store->setDraftDuration(std::nan(""));
    settle();
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(lastFailure().error, 0);
    store->setDraftDuration(60.0);
    settle();
    EXPECT_FALSE(store->saveFailure());
    EXPECT_EQ(projectNames(Snapshot::decode(readData(), m_clock.now())), names({"Проект"}));
}

// Files and folders the store makes are the user's alone, whatever the umask: a new data.json
// in an existing open folder, the backups folder, and the copies of a private data file.
TEST_F(StoreTest, NewFilesAndFoldersArePrivateWhateverTheUmask)
{
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    {
        auto store = open();
        store->setDraftTitle(QStringLiteral("x"));
        settle();
    }
    EXPECT_EQ(permissionBits(dataFile()), mode_t(0600));
    EXPECT_EQ(permissionBits(folder()), mode_t(0755)); // an existing folder keeps its bits
    auto store = open();
    EXPECT_EQ(permissionBits(Backups::directory(dataFile())), mode_t(0700));
    EXPECT_EQ(permissionBits(path(QStringLiteral("data.previous.json"))), mode_t(0600));
    for (const QString& backup : backupFiles(dataFile()))
        EXPECT_EQ(permissionBits(backup), mode_t(0600)) << backup.toStdString();
    // A file the user opened up on purpose keeps its bits when it is saved over.
    ASSERT_EQ(::chmod(QFile::encodeName(dataFile()).constData(), 0644), 0);
    store->setDraftTitle(QStringLiteral("y"));
    settle();
    EXPECT_EQ(permissionBits(dataFile()), mode_t(0644));
    ::umask(oldMask);
}

// ---- Operations whose result no save could write.

namespace {

// Far beyond the last year a data file holds, and not a number at all.
const Moment kYear200000{6.25e12};
const Moment kNotANumber{std::nan("")};

} // namespace

TEST_F(StoreTest, AnOperationWhoseResultCannotBeWrittenIsRefusedAndAnnounced)
{
    writeData(kMinimal);
    auto store = open();
    store->addTask(QStringLiteral("Задача"));
    const QUuid task = store->tasks().front().id;
    const Project project = store->addProject(QStringLiteral("Проект"), ProjectColor());
    Entry stored;
    stored.title = QStringLiteral("запись");
    stored.start = utc("2025-03-01T09:00:00Z");
    stored.end = utc("2025-03-01T10:00:00Z");
    store->upsert(stored);
    ASSERT_TRUE(store->saveNow());
    const QByteArray before = readData();
    const QList<Entry> entries = store->entries();
    const QList<TodoTask> tasks = store->tasks();
    const QList<Project> projects = store->projects();
    Announced announced(*store);

    struct Case {
        const char* name;
        std::function<void()> operation;
    };
    const Case cases[] = {
        {"a new entry in the year 200000",
         [&] {
             Entry e;
             e.start = kYear200000;
             store->upsert(e);
         }},
        {"an entry moved to a day that is no number",
         [&] {
             Entry e = stored;
             e.start = kNotANumber;
             store->upsert(e);
         }},
        {"an entry ending after the last year",
         [&] {
             Entry e = stored;
             e.end = kYear200000;
             store->upsert(e);
         }},
        {"a task due in the year 200000", [&] { store->setDue(kYear200000, std::nullopt, task); }},
        {"a task snoozed past the last year", [&] { store->snoozeDue(task, 60, kYear200000); }},
        {"a task changed as a whole",
         [&] {
             TodoTask t = tasks.front();
             t.created = kNotANumber;
             store->updateTask(t);
         }},
        {"a new task due in the year 200000",
         [&] { store->addTask(QStringLiteral("Потом"), std::nullopt, kYear200000); }},
        {"a project with a rate that is no number",
         [&] {
             Project p = project;
             p.rate = std::nan("");
             store->updateProject(p);
         }},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        c.operation();
        EXPECT_EQ(announced.refused, ++expected);
        EXPECT_EQ(m_log.size(), 1);
        EXPECT_EQ(store->entries(), entries);
        EXPECT_EQ(store->tasks(), tasks);
        EXPECT_EQ(store->projects(), projects);
    }
    // Nothing was changed, so every later save still writes the whole document.
    EXPECT_TRUE(store->saveNow());
    EXPECT_EQ(readData(), before);
    EXPECT_FALSE(store->saveFailure());

    // The last day a file holds is taken.
    Entry last = stored;
    last.start = utc("9999-12-31T10:00:00Z");
    last.end = utc("9999-12-31T11:00:00Z");
    store->upsert(last);
    EXPECT_EQ(announced.refused, expected);
    EXPECT_TRUE(store->saveNow());
}
