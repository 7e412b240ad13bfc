// The automatic report: the due period, the folder and period settings, and the runs that write
// the due report once, or nothing, and what they leave in the settings and the log.

#include "export/core/AutoReport.h"
#include "export/core/ExportStorage.h"
#include "platform/Log.h"

#include "ExportFixture.h"
#include "export/core/ExportLogo.h"
#include "support/FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ExportFixture;

namespace {

struct DueCase {
    const char* name;
    AutoReportPeriod period;
    Moment now;
    const char* key;
    Moment start;
    Moment end;
};

TEST(AutoReportDue, IsThePreviousFullWeekOrMonth)
{
    const DueCase cases[] = {
        {"any day of April: March", AutoReportPeriod::month, at(2025, 4, 17, 10),
         "month-2025-03-01", at(2025, 3, 1), at(2025, 4, 1)},
        {"the first moment of April", AutoReportPeriod::month, at(2025, 4, 1), "month-2025-03-01",
         at(2025, 3, 1), at(2025, 4, 1)},
        {"the last moment of March: February", AutoReportPeriod::month, at(2025, 3, 31, 23, 59, 59),
         "month-2025-02-01", at(2025, 2, 1), at(2025, 3, 1)},
        {"January: December of the year before", AutoReportPeriod::month, at(2025, 1, 10),
         "month-2024-12-01", at(2024, 12, 1), at(2025, 1, 1)},
        {"Monday 6 January: the week over the new year", AutoReportPeriod::week, at(2025, 1, 6, 9),
         "week-2024-12-30", at(2024, 12, 30), at(2025, 1, 6)},
        {"Sunday: the week before its own", AutoReportPeriod::week, at(2025, 3, 9, 23),
         "week-2025-02-24", at(2025, 2, 24), at(2025, 3, 3)},
        {"the week the clocks went forward", AutoReportPeriod::week, at(2025, 4, 2, 12),
         "week-2025-03-24", at(2025, 3, 24), at(2025, 3, 31)},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AutoReport::Due due = AutoReport::due(c.period, c.now);
        EXPECT_EQ(due.key, QString::fromLatin1(c.key));
        EXPECT_EQ(due.interval.start, c.start);
        EXPECT_EQ(due.interval.end, c.end);
    }
}

class AutoReportRun : public Base {
protected:
    // Mid-April 2025: March is due.
    AutoReportRun()
        : Base(at(2025, 4, 15, 12))
    {
        tav::Log::setSink([this](const QString& line) { logged << line; });
        setRates(false);
        const Project p = project(ru("Дизайн"), 40);
        entry(ru("Макеты"), p.id, at(2025, 3, 10, 9), at(2025, 3, 10, 11));
        entry(ru("Звонок"), std::nullopt, at(2025, 3, 12, 15), at(2025, 3, 12, 15, 30));
        // Outside March: in no report of it.
        entry(ru("Апрель"), p.id, at(2025, 4, 2, 9), at(2025, 4, 2, 10));
        folder = out.filePath(QStringLiteral("reports/auto"));
    }
    ~AutoReportRun() override { tav::Log::setSink({}); }

    void turnOn(const QString& target)
    {
        Settings::set(t.defaults, Settings::extra[Extra::autoReport], true);
        Settings::set(t.defaults, Settings::autoReportFolder, target);
    }
    std::optional<QString> run(const AutoReport::PdfMaker& pdf = {})
    {
        return AutoReport::run(*store, t.clock.now(), pdf);
    }
    QString last() const { return Settings::get(t.defaults, Settings::autoReportLast); }
    QString lastFile() const { return Settings::get(t.defaults, Settings::autoReportLastFile); }
    QStringList written() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir out;
    QString folder;
    QStringList logged;
};

TEST_F(AutoReportRun, WritesTheDueMonthOnceAndRemembersIt)
{
    turnOn(folder);
    const std::optional<QString> path = run();
    ASSERT_TRUE(path);
    const QString name = ru("Отчёт о работе 1 марта – 31 марта.csv");
    EXPECT_EQ(*path, QDir(folder).filePath(name));
    EXPECT_EQ(written(), QStringList{name});
    EXPECT_EQ(last(), QStringLiteral("month-2025-03-01"));
    EXPECT_EQ(lastFile(), name);

    // The file is the CSV of March over all projects, the entries without one among them.
    ExportOptions march = days(at(2025, 3, 1), at(2025, 3, 31));
    march.format = ExportFormat::csv;
    EXPECT_EQ(readFile(*path), build(march).csv().toUtf8());
    EXPECT_TRUE(QString::fromUtf8(readFile(*path)).contains(ru("Звонок")));
    EXPECT_FALSE(QString::fromUtf8(readFile(*path)).contains(ru("Апрель")));

    // The same month again, an hour or a week later: nothing.
    QFile::remove(*path);
    t.clock.advance(3600);
    EXPECT_FALSE(run());
    t.clock.advance(7 * 86400);
    EXPECT_FALSE(run());
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(AutoReportRun, DoesNothingWhileOffOrWithoutAFolder)
{
    Settings::set(t.defaults, Settings::autoReportFolder, folder);
    EXPECT_FALSE(run());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(last(), QString());

    // On, but no folder: nothing is written and nothing remembered, so a folder set later
    // still gets the month.
    Settings::set(t.defaults, Settings::extra[Extra::autoReport], true);
    t.defaults.remove(Settings::autoReportFolder.key());
    EXPECT_FALSE(run());
    EXPECT_EQ(last(), QString());
    turnOn(folder);
    EXPECT_TRUE(run());
}

// An empty, blank or relative folder names no folder: nothing is written anywhere (a relative
// path would land wherever the program was started) and nothing is remembered.
TEST_F(AutoReportRun, AnEmptyBlankOrRelativeFolderIsNoFolder)
{
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("reports"),
                                QStringLiteral("./reports"), QStringLiteral("~/reports")}) {
        SCOPED_TRACE(text.toStdString());
        turnOn(text);
        EXPECT_EQ(AutoReport::folder(t.defaults), std::nullopt);
        EXPECT_FALSE(run());
        EXPECT_EQ(last(), QString());
    }
    EXPECT_TRUE(QDir(cwd.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    QDir::setCurrent(before);
    turnOn(QStringLiteral("/srv/reports"));
    EXPECT_EQ(AutoReport::folder(t.defaults), QStringLiteral("/srv/reports"));
}

TEST_F(AutoReportRun, AMonthWithoutRecordsIsHandledWithoutAFile)
{
    turnOn(folder);
    Settings::set(t.defaults, Settings::autoReportLastFile, ru("прошлый.csv"));
    t.clock.set(at(2025, 6, 3, 8));
    EXPECT_FALSE(run());
    EXPECT_EQ(last(), QStringLiteral("month-2025-05-01"));
    EXPECT_EQ(lastFile(), ru("прошлый.csv"));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(AutoReportRun, WeeklyAfterMonthlyWritesTheWeekAndBackTheMonthAgain)
{
    turnOn(folder);
    ASSERT_TRUE(run());
    Settings::set(t.defaults, Settings::autoReportPeriod, QStringLiteral("week"));
    // On Monday 17 March the week of 10 March is due.
    t.clock.set(at(2025, 3, 17, 12));
    const std::optional<QString> week = run();
    ASSERT_TRUE(week);
    EXPECT_EQ(last(), QStringLiteral("week-2025-03-10"));
    EXPECT_EQ(QFileInfo(*week).fileName(), ru("Отчёт о работе 10 марта – 16 марта.csv"));

    // Back to monthly in April: March again, replacing its file.
    Settings::set(t.defaults, Settings::autoReportPeriod, QStringLiteral("Week"));
    EXPECT_EQ(AutoReport::period(t.defaults), AutoReportPeriod::month);
    t.clock.set(at(2025, 4, 20, 12));
    const std::optional<QString> month = run();
    ASSERT_TRUE(month);
    EXPECT_EQ(last(), QStringLiteral("month-2025-03-01"));
    EXPECT_EQ(written().size(), 2);
}

TEST_F(AutoReportRun, StartsFromTheLastOptionsButCoversEveryProject)
{
    turnOn(folder);
    const Project other = project(ru("Другой"));
    ExportOptions stored(t.clock.now());
    stored.projectIDs = {other.id};
    stored.includeNoProject = false;
    stored.preset = ExportPreset::today;
    stored.grouping = ExportGrouping::project;
    stored.title = ru("Итоги: A/B");
    ExportStorage::setLastOptions(t.defaults, stored);
    const std::optional<QString> path = run();
    ASSERT_TRUE(path);
    // "/" and ":" of the title become "-" in the name; the title in the file keeps them.
    EXPECT_EQ(QFileInfo(*path).fileName(), ru("Итоги- A-B 1 марта – 31 марта.csv"));
    const QString csv = QString::fromUtf8(readFile(*path));
    EXPECT_TRUE(readFile(*path).startsWith(
        QByteArray(QByteArray("\xEF\xBB\xBF") + ru("Проект;Время\n").toUtf8())));
    EXPECT_TRUE(csv.contains(ru("\"Дизайн\";\"2\u00a0ч\"")));
    EXPECT_TRUE(csv.contains(ru("\"Без проекта\";\"30\u00a0мин\"")));
}

TEST_F(AutoReportRun, WithClientReportsItWritesThePdf)
{
    turnOn(folder);
    Settings::set(t.defaults, Settings::extra[Extra::clientReport], true);
    const std::optional<QString> path = run();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(readFile(*path).startsWith("%PDF-"));
    EXPECT_EQ(lastFile(), QFileInfo(*path).fileName());
}

// A folder that cannot be made, and a PDF that cannot be made, are logged and leave the month
// due: the next run (an hour later) tries again and writes it.
TEST_F(AutoReportRun, AFailureIsLoggedAndTheNextRunTriesAgain)
{
    QFile blocker(out.filePath(QStringLiteral("reports")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    turnOn(folder);
    EXPECT_FALSE(run());
    EXPECT_EQ(last(), QString());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(ru("Tavrine: не удалось сохранить отчёт: ")));

    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    Settings::set(t.defaults, Settings::extra[Extra::clientReport], true);
    EXPECT_FALSE(run([](const ExportReport&) { return std::nullopt; }));
    EXPECT_EQ(last(), QString());
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[1].startsWith(ru("Tavrine: не удалось сохранить отчёт: ")));
    EXPECT_TRUE(written().isEmpty());

    t.clock.advance(3600);
    EXPECT_TRUE(run());
    EXPECT_EQ(last(), QStringLiteral("month-2025-03-01"));
}

// The report's folder, with the parents it makes, is the user's alone whatever the umask, and
// so is the report.
TEST_F(AutoReportRun, TheFolderItMakesIsPrivate)
{
    const mode_t oldMask = ::umask(022);
    turnOn(folder);
    const std::optional<QString> path = run();
    ::umask(oldMask);
    ASSERT_TRUE(path);
    for (const QString& made : {out.filePath(QStringLiteral("reports")), folder})
        EXPECT_EQ(permissionBits(made), mode_t(0700)) << made.toStdString();
    EXPECT_EQ(permissionBits(*path), mode_t(0600));
}

// A link planted at the report's name (in a shared folder, by another user) is replaced by the
// report: the file it points to keeps its bytes and its bits.
TEST_F(AutoReportRun, ALinkAtTheReportsNameIsReplacedAndItsTargetIsUntouched)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("thesis.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own file");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = ru("Отчёт о работе 1 марта – 31 марта.csv");
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(name)));
    turnOn(folder);
    const std::optional<QString> path = run();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, QDir(folder).filePath(name));
    EXPECT_FALSE(QFileInfo(*path).isSymLink());
    EXPECT_TRUE(readFile(*path).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(permissionBits(*path), mode_t(0600));
    EXPECT_EQ(readFile(victim), "the user's own file");
    EXPECT_EQ(permissionBits(victim), mode_t(0644));
}

// A pipe in the logo's place is left out of the PDF, which is made and written at once: nothing
// waits for a writer that never comes. (Should the read wait all the same, a watchdog writes to
// the pipe after a while so that the test ends, and fails.)
TEST_F(AutoReportRun, APipeInTheLogosPlaceGivesThePdfWithoutALogo)
{
    const QByteArray pipe = QFile::encodeName(ExportLogo(store->fileURL()).path());
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool unblocked = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; })) return;
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            unblocked = ::write(fd, "x", 1) == 1;
            ::close(fd);
        }
    });
    turnOn(folder);
    Settings::set(t.defaults, Settings::extra[Extra::clientReport], true);
    const std::optional<QString> path = run();
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    EXPECT_FALSE(unblocked) << "the run waited for the pipe";
    ASSERT_TRUE(path);
    EXPECT_TRUE(readFile(*path).startsWith("%PDF-"));
    EXPECT_EQ(last(), QStringLiteral("month-2025-03-01"));
}

TEST(AutoReportFileName, ReplacesSlashesColonsAndNulByDashes)
{
    TestStore t(at(2025, 4, 15, 12), nullptr, russian());
    const std::unique_ptr<Store> store = t.open();
    ExportOptions o(t.clock.now());
    o.preset = ExportPreset::lastMonth;
    o.title = QStringLiteral("a/b:c") + QChar(u'\0') + QStringLiteral("d");
    const ExportReport r = ExportReport::build(*store, o, t.clock.now(), russian());
    EXPECT_EQ(AutoReport::fileName(r, false), ru("a-b-c-d Март 2025\u202fг..csv"));
    EXPECT_EQ(AutoReport::fileName(r, true), ru("a-b-c-d Март 2025\u202fг..pdf"));
}

// A store that runs without its data file (damaged and copied aside, or held untouched) has
// none of the user's records: a run then marks no period, so the report is written once the
// data are back.
class AutoReportWithoutData : public ::testing::Test {
protected:
    void SetUp() override
    {
        tav::Log::setSink([](const QString&) {});
    }
    void TearDown() override { tav::Log::setSink({}); }
};

TEST_F(AutoReportWithoutData, MarksNothingWhileTheDataFileIsDamagedOrHeld)
{
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "held");
        TestStore t(at(2025, 4, 15, 12), nullptr, russian());
        QDir().mkpath(t.dataFolder());
        const QString file = t.dataFolder() + QStringLiteral("/data.json");
        if (damaged) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{ not json");
        } else {
            // There, but no file that can be read.
            ASSERT_TRUE(QDir().mkpath(file));
        }
        const std::unique_ptr<Store> store = t.open();
        ASSERT_TRUE(damaged ? bool(store->damagedDataCopy()) : bool(store->heldDataFile()));
        QTemporaryDir out;
        Settings::set(t.defaults, Settings::extra[Extra::autoReport], true);
        Settings::set(t.defaults, Settings::autoReportFolder, out.path());
        EXPECT_FALSE(AutoReport::run(*store, t.clock.now()));
        EXPECT_EQ(Settings::get(t.defaults, Settings::autoReportLast), QString());
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

} // namespace
