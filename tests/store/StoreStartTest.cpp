// What the store does with the file at its start when the file was read ahead of it and the
// copies of what was read are made in the background.

#include "DataFiles.h"
#include "support/LongHistory.h"

#include "platform/Uuid.h"
#include "store/DataFileRead.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>

namespace {

// Every moment a test's entries take.
constexpr Interval kEver{Moment(-1e11), Moment(1e11)};

const QByteArray kOneEntry =
    R"({"version": 1, "projects": [], "entries": [{"id": "11111111-1111-1111-1111-111111111111",
        "title": "работа", "start": "2025-03-10T08:00:00Z", "end": "2025-03-10T09:00:00Z"}]})";

} // namespace

// A store given what was read ahead of it, or a background that holds each job until something
// waits for it; the test sees what the store did before and after.
class StoreCopiesTest : public StoreTest {
protected:
    std::unique_ptr<Store> openWith(std::function<DataFileRead()> readAhead,
                                    Store::Background background)
    {
        return std::make_unique<Store>(Store::Deps{
            .dataFolder = folder(),
            .defaults = m_defaults,
            .clock = m_clock,
            .scheduler = m_scheduler,
            .language = m_language,
            .readAhead = std::move(readAhead),
            .background = std::move(background),
        });
    }
    // What the program's start reads: a long history only as far as the running timer.
    std::function<DataFileRead()> readLater()
    {
        return
            [this] { return DataFileRead::read(Store::dataFileIn(folder()), m_clock.now(), true); };
    }
    std::unique_ptr<Store> openDeferred()
    {
        return openWith({}, [this](std::function<void()> job) {
            m_jobs.push_back(std::move(job));
            return std::function<void()>([this, k = m_jobs.size() - 1] { runJob(k); });
        });
    }
    void runJob(size_t k)
    {
        ++m_waits;
        if (!m_jobs[k]) return;
        // What data.json held when the copies were made.
        m_dataWhenCopied = readData();
        std::exchange(m_jobs[k], nullptr)();
    }
    QString previous() const { return QStringLiteral("data.previous.json"); }
    QString backup() const
    {
        return QDir(folder()).relativeFilePath(backupFile(dataFile(), m_clock.now()));
    }

    std::vector<std::function<void()>> m_jobs;
    int m_waits = 0;
    QByteArray m_dataWhenCopied;
};

// The copies are off the start's path: none is made while the store is made, and data.json
// is written only once both exist and hold the file as it was read.
TEST_F(StoreCopiesTest, TheFirstWriteWaitsForTheCopiesOfTheFileRead)
{
    struct Case {
        const char* name;
        std::function<void(Store&)> write;
    };
    const Case cases[] = {
        {"delayedSave",
         [this](Store& s) {
             s.setDraftTitle(QStringLiteral("x"));
             settle();
         }},
        {"saveNow", [](Store& s) { EXPECT_TRUE(s.saveNow()); }},
        {"hourlyTick", [this](Store&) { m_scheduler.advance(Store::hourlyPeriod); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        m_dataWhenCopied.clear();
        m_jobs.clear();
        writeData(kOneEntry);
        auto store = openDeferred();
        ASSERT_EQ(store->entries().size(), 1);
        EXPECT_FALSE(exists(previous()));
        EXPECT_FALSE(exists(backup()));

        c.write(*store);
        EXPECT_EQ(m_dataWhenCopied, kOneEntry);
        EXPECT_EQ(read(previous()), kOneEntry);
        EXPECT_EQ(read(backup()), kOneEntry);
        EXPECT_NE(readData(), kOneEntry);
        EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u'\n').toStdString();
    }
}

// A run that ends without writing still leaves both copies.
TEST_F(StoreCopiesTest, TheEndWaitsForTheCopies)
{
    writeData(kOneEntry);
    auto store = openDeferred();
    EXPECT_FALSE(exists(previous()));
    store.reset();
    EXPECT_EQ(m_waits, 2);
    EXPECT_EQ(read(previous()), kOneEntry);
    EXPECT_EQ(read(backup()), kOneEntry);
    EXPECT_EQ(readData(), kOneEntry);
}

// What was read ahead of the store is taken as the store's own reading would be, for every
// kind of file; the store does not read the file again.
TEST_F(StoreCopiesTest, AFileReadAheadIsTakenAsTheStoresOwnReading)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        bool firstLaunch;
        bool held;
        bool damaged;
        qsizetype entries;
    };
    const Case cases[] = {
        {"none", [] {}, true, false, false, 0},
        {"decoded", [this] { writeData(kOneEntry); }, false, false, false, 1},
        {"damaged", [this] { writeData("{\"version\": 1, "); }, false, false, true, 0},
        {"folderInItsPlace", [this] { QDir().mkpath(dataFile()); }, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        c.make();
        int reads = 0;
        auto store = openWith(
            [&] {
                ++reads;
                return DataFileRead::read(Store::dataFileIn(folder()), m_clock.now());
            },
            {});
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(store->isFirstLaunch(), c.firstLaunch);
        EXPECT_EQ(store->heldDataFile().has_value(), c.held);
        EXPECT_EQ(store->damagedDataCopy().has_value(), c.damaged);
        EXPECT_EQ(store->entries().size(), c.entries);
        EXPECT_EQ(exists(QStringLiteral("data.previous.json")), c.entries > 0);
        // The identity of what was read: the first save replaces the file read, no conflict.
        store->setDraftTitle(QStringLiteral("x"));
        EXPECT_EQ(store->saveNow(), !c.held);
        EXPECT_FALSE(store->conflictCopy());
    }
}

namespace {

QStringList ids(const QList<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.id.toString();
    return out;
}

} // namespace

// A long history is read at the start as far as the running timer, which the panel shows from
// that front; every change, the timer's own first, waits for the rest, and the file read is
// copied only once the whole of it has decoded.
TEST_F(StoreCopiesTest, ALongHistoryIsWholeBeforeAnythingChanges)
{
    const Snapshot doc = longHistory(5000, true);
    const QByteArray text = DocumentText::write(doc);
    struct Case {
        const char* what;
        std::function<void(Store&)> change;
    };
    const Case cases[] = {
        {"timer", [](Store& s) { s.setTimer(5); }},
        {"start", [](Store& s) { s.start(QStringLiteral("новая"), std::nullopt); }},
        {"task", [](Store& s) { s.addTask(QStringLiteral("задача")); }},
        {"draft", [](Store& s) { s.setDraftTitle(QStringLiteral("черновик")); }},
        {"save", [](Store& s) { EXPECT_TRUE(s.saveNow()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        writeData(text);
        auto store = openWith(readLater(), {});
        ASSERT_TRUE(store->readingEntries());
        EXPECT_EQ(store->running()->id, doc.entries[0].id);
        EXPECT_EQ(store->currentTitle(), doc.entries[0].title);
        EXPECT_TRUE(store->readingEntries());
        EXPECT_FALSE(exists(previous()));
        c.change(*store);
        EXPECT_FALSE(store->readingEntries());
        EXPECT_EQ(read(previous()), text);
        // The change is made on the whole history and saved with it.
        EXPECT_TRUE(store->saveNow());
        const QList<Entry> saved = Snapshot::decode(readData(), m_clock.now()).entries;
        const bool started = QByteArray(c.what) == "start";
        ASSERT_EQ(saved.size(), doc.entries.size() + (started ? 1 : 0));
        EXPECT_EQ(ids(saved.mid(started ? 2 : 1)), ids(doc.entries.mid(1)));
        if (started) EXPECT_EQ(saved[0].title, QStringLiteral("новая"));
    }
}

// Reading the rest once the panel is up: on threads of its own, joined on the store's thread;
// every reader of the history but the panel's waits for it when it comes first.
TEST_F(StoreCopiesTest, TheRestOfALongHistoryIsReadInTheBackgroundOrWhenNeeded)
{
    const Snapshot doc = longHistory(5000, true);
    writeData(DocumentText::write(doc));
    {
        auto store = openWith(readLater(), {});
        store->completeLoading();
        while (store->readingEntries())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(ids(store->entries()), ids(doc.entries));
        EXPECT_EQ(store->runningIndex(), 0);
        EXPECT_EQ(read(previous()), DocumentText::write(doc));
    }
    const std::function<qsizetype(Store&)> readers[] = {
        [](Store& s) { return s.entries().size(); },
        [](Store& s) { return s.runningIndex().value_or(-1); },
        [this](Store& s) { return qsizetype(s.total(kEver, m_clock.now()) > 0); },
    };
    for (const auto& reader : readers) {
        auto store = openWith(readLater(), {});
        reader(*store);
        EXPECT_FALSE(store->readingEntries());
        EXPECT_EQ(ids(store->entries()), ids(doc.entries));
    }
}

// A history found damaged past the front is handled as a file damaged at the start: copied
// aside byte for byte, and the run goes on from an empty document with what was done in it.
TEST_F(StoreCopiesTest, AHistoryDamagedPastTheFrontKeepsWhatTheRunDid)
{
    QByteArray text = DocumentText::write(longHistory(5000, true));
    text.insert(text.lastIndexOf("\"pausedTotal\": ") + 15, "1.2.");
    writeData(text);
    auto store = openWith(readLater(), {});
    ASSERT_TRUE(store->readingEntries());
    ASSERT_TRUE(store->running());
    EXPECT_EQ(store->projects().size(), 1);
    int announced = 0;
    Store::Fields told;
    QObject::connect(store.get(), &Store::foundDamaged, [&] { ++announced; });
    QObject::connect(store.get(), &Store::changed, [&](Store::Fields f) { told |= f; });

    // The start ends the running entry, which is found damaged first: the new timer runs on
    // the empty document.
    store->start(QStringLiteral("новая"), std::nullopt);
    EXPECT_FALSE(store->readingEntries());
    ASSERT_EQ(store->entries().size(), 1);
    EXPECT_EQ(store->running()->title, QStringLiteral("новая"));
    EXPECT_TRUE(store->projects().isEmpty());
    ASSERT_TRUE(store->damagedDataCopy());
    EXPECT_EQ(read(QFileInfo(*store->damagedDataCopy()).fileName()), text);
    EXPECT_EQ(readData(), text);
    EXPECT_EQ(announced, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(told.testFlag(Store::Field::projects));
    EXPECT_TRUE(told.testFlag(Store::Field::tasks));

    EXPECT_TRUE(store->saveNow());
    const Snapshot saved = Snapshot::decode(readData(), m_clock.now());
    ASSERT_EQ(saved.entries.size(), 1);
    EXPECT_EQ(saved.entries[0].title, QStringLiteral("новая"));
    EXPECT_FALSE(saved.entries[0].end);
    EXPECT_TRUE(saved.projects.isEmpty());
    EXPECT_EQ(read(QFileInfo(*store->damagedDataCopy()).fileName()), text);
    EXPECT_FALSE(exists(previous()));
    EXPECT_EQ(announced, 1);
}

// Found damaged by a reader, the history is dropped at once: the entries are empty from then on,
// while a caller that still holds a list of the document dropped reads on undisturbed; an edit
// or a new value worked out on the dropped document is not made.
TEST_F(StoreCopiesTest, AHistoryDroppedUnderACallerLeavesItsListsReadable)
{
    Snapshot doc = longHistory(5000, false);
    for (int i = 0; i < 3; ++i)
        doc.projects.append(
            Project{tav::Uuid::make(), QStringLiteral("П%1").arg(i), ProjectColor()});
    doc.tasks.append(TodoTask{});
    QByteArray text = DocumentText::write(doc);
    text.insert(text.lastIndexOf("\"title\": \"работа") + 10, "\\x41");
    writeData(text);
    {
        auto store = openWith(readLater(), {});
        ASSERT_TRUE(store->readingEntries());
        QStringList names;
        for (const Project& p : store->projects()) {
            names << p.name;
            EXPECT_EQ(store->total(kEver, m_clock.now()), 0.0);
        }
        EXPECT_EQ(names.size(), 4);
        EXPECT_FALSE(store->readingEntries());
        EXPECT_TRUE(store->entries().isEmpty());
        EXPECT_TRUE(store->projects().isEmpty());
        ASSERT_TRUE(store->damagedDataCopy());
    }
    {
        writeData(text);
        auto store = openWith(readLater(), {});
        ASSERT_EQ(store->tasks().size(), 1);
        bool edited = false;
        store->editTasks([&](QList<TodoTask>& tasks) {
            edited = true;
            tasks[0].title = QStringLiteral("x");
        });
        EXPECT_FALSE(edited);
        EXPECT_TRUE(store->tasks().isEmpty());
    }
    // A list handed to a setter: the tasks, the projects and the entries, each read before the
    // history was completed.
    for (int field = 0; field < 3; ++field) {
        SCOPED_TRACE(field);
        writeData(text);
        auto store = openWith(readLater(), {});
        int changes = 0;
        QObject::connect(store.get(), &Store::aboutToChange, [&] { ++changes; });
        if (field == 0) {
            QList<TodoTask> tasks = store->tasks();
            ASSERT_EQ(tasks.size(), 1);
            tasks[0].title = QStringLiteral("x");
            store->setTasks(tasks);
        } else if (field == 1) {
            QList<Project> projects = store->projects();
            ASSERT_EQ(projects.size(), 4);
            projects.removeLast();
            store->setProjects(projects);
        } else {
            store->setEntries({Entry{}});
        }
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(store->tasks().isEmpty());
        EXPECT_TRUE(store->projects().isEmpty());
        EXPECT_TRUE(store->entries().isEmpty());
        // After it, the store takes values again.
        store->setProjects({Project{tav::Uuid::make(), QStringLiteral("Новый"), ProjectColor()}});
        EXPECT_EQ(store->projects().size(), 1);
    }
}
