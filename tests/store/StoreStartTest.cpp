// What the store does with the file at its start when the file was read ahead of it and the
// copies of what was read are made in the background.

#include "DataFiles.h"

#include "platform/Uuid.h"
#include "store/DataFileRead.h"
#include "store/DocumentText.h"
#include "store/Snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>

namespace {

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

// An hour a day for five thousand days, newest first; the newest runs when `running`.
Snapshot longHistory(bool running)
{
    Snapshot s;
    s.projects.append(Project{tav::Uuid::make(), QStringLiteral("Клиент"), ProjectColor()});
    const Moment newest = utc("2025-03-10T09:00:00Z");
    for (int day = 0; day < 5000; ++day) {
        Entry e;
        e.title = QStringLiteral("работа %1").arg(day);
        e.start = Moment(newest.secs - day * 86400.0);
        e.end = Moment(e.start.secs + 3600.0);
        s.entries.append(e);
    }
    if (running) s.entries[0].end.reset();
    return s;
}

QStringList ids(const QList<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.id.toString();
    return out;
}

} // namespace

// A long history is read at the start as far as the timer needs; the timer works on that front,
// and whatever needs more, a save first of all, waits for the rest, which then lies behind it.
TEST_F(StoreCopiesTest, ALongHistoryIsReadAsFarAsTheTimerAndTheRestWhenNeeded)
{
    const Snapshot doc = longHistory(true);
    writeData(DocumentText::write(doc));
    const auto readLater = [this] {
        return DataFileRead::read(Store::dataFileIn(folder()), m_clock.now(), true);
    };
    {
        auto store = openWith(readLater, {});
        ASSERT_TRUE(store->readingEntries());
        EXPECT_EQ(store->running()->id, doc.entries[0].id);
        m_clock.advance(60);
        store->setTimer(5);
        store->start(QStringLiteral("новая"), std::nullopt);
        store->togglePause();
        EXPECT_TRUE(store->readingEntries());
        EXPECT_FALSE(exists(previous()));
        // The save takes the whole history.
        EXPECT_TRUE(store->saveNow());
        EXPECT_FALSE(store->readingEntries());
        const QList<Entry> saved = Snapshot::decode(readData(), m_clock.now()).entries;
        ASSERT_EQ(saved.size(), doc.entries.size() + 1);
        EXPECT_EQ(saved[0].title, QStringLiteral("новая"));
        EXPECT_TRUE(saved[0].isPaused());
        EXPECT_EQ(saved[1].id, doc.entries[0].id);
        // Two hours and a minute run, and five minutes more.
        EXPECT_EQ(saved[1].planned, 7260.0 + 300.0);
        EXPECT_TRUE(saved[1].end);
        EXPECT_EQ(ids(saved.mid(2)), ids(doc.entries.mid(1)));
        // The file read is copied once the whole of it has decoded.
        EXPECT_EQ(read(previous()), DocumentText::write(doc));
    }
    // Anything past the front waits for the rest; read on threads of its own, the rest joins
    // the front on the store's thread.
    {
        writeData(DocumentText::write(doc));
        auto store = openWith(readLater, {});
        store->deleteEntry(doc.entries[4000].id);
        EXPECT_FALSE(store->readingEntries());
        EXPECT_EQ(store->entries().size(), doc.entries.size() - 1);
    }
    {
        writeData(DocumentText::write(doc));
        auto store = openWith(readLater, {});
        store->readRestOfEntries();
        while (store->readingEntries())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(ids(store->entries()), ids(doc.entries));
        EXPECT_EQ(store->running()->id, doc.entries[0].id);
    }
}

// A history found damaged past the front is handled as a file damaged at the start: copied
// aside, nothing of it kept, the file left as it is, and the damage announced.
TEST_F(StoreCopiesTest, AHistoryDamagedPastTheFrontIsHandledAsADamagedFile)
{
    QByteArray text = DocumentText::write(longHistory(false));
    text.insert(text.lastIndexOf("\"pausedTotal\": ") + 15, "1.2.");
    writeData(text);
    auto store = openWith(
        [this] { return DataFileRead::read(Store::dataFileIn(folder()), m_clock.now(), true); },
        {});
    ASSERT_TRUE(store->readingEntries());
    EXPECT_EQ(store->projects().size(), 1);
    int announced = 0;
    QObject::connect(store.get(), &Store::foundDamaged, [&] { ++announced; });
    // Dropped at the next turn of the event loop, once no caller holds a place in the front.
    EXPECT_FALSE(store->entries().isEmpty());
    EXPECT_FALSE(store->readingEntries());
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_FALSE(store->running());
    ASSERT_TRUE(store->damagedDataCopy());
    EXPECT_EQ(read(QFileInfo(*store->damagedDataCopy()).fileName()), text);
    EXPECT_EQ(readData(), text);
    EXPECT_FALSE(exists(previous()));
}
