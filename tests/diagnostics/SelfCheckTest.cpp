// The self-check's groups run on a store of their own in a temporary folder, on a fake clock set
// to chosen moments, so that "every check OK at any hour" is itself checked, and faults planted in
// the store show up as FAIL lines.

#include "diagnostics/SelfCheck.h"
#include "diagnostics/DebugSnapshots.h"
#include "export/core/ExportStorage.h"
#include "model/Cal.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Backups.h"
#include "store/Store.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures show the labels as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using SelfCheck::Checks;
using SelfCheck::Context;

// The labels of every check of the groups, in the order the run prints them: the file's first
// block (the checks of the window steps that follow the groups in a run of the program come after
// an empty line).
QStringList expectedLabels()
{
    QFile file(qEnvironmentVariable("TAVRINE_TEST_DATA") +
               QStringLiteral("/diagnostics/extras-checks.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList out = text.left(text.indexOf(QStringLiteral("\n\n"))).split(QLatin1Char('\n'));
    out.removeAll(QString());
    return out;
}

QStringList labels(const Checks& checks)
{
    QStringList out;
    for (const Checks::Line& line : checks.lines())
        out << line.label;
    return out;
}

QStringList failed(const Checks& checks)
{
    QStringList out;
    for (const Checks::Line& line : checks.lines())
        if (!line.ok) out << line.label;
    return out;
}

// A run of the self-check on a fresh store: its own data folder and settings, a fake clock and
// a fake scheduler. Waiting moves the clock on.
class CheckRun {
public:
    explicit CheckRun(Moment now, const QByteArray& dataFile = {})
        : m_clock(now)
        , m_scheduler(m_clock)
    {
        if (!dataFile.isEmpty()) {
            QDir().mkpath(folder());
            QFile file(folder() + QStringLiteral("/data.json"));
            file.open(QIODevice::WriteOnly);
            file.write(dataFile);
        }
        m_store = std::make_unique<Store>(
            Store::Deps{folder(), m_defaults, m_clock, m_scheduler, AppLanguage::shared()});
        m_context = std::make_unique<Context>(
            Context{*m_store,
                    m_defaults,
                    now,
                    m_dir.path() + QStringLiteral("/shots"),
                    m_checks,
                    [this](double seconds) { m_scheduler.advance(seconds); },
                    std::nullopt,
                    {}});
    }

    QString folder() const { return m_dir.path() + QStringLiteral("/data"); }
    Store& store() { return *m_store; }
    Defaults& defaults() { return m_defaults; }
    Context& context() { return *m_context; }
    const Checks& checks() const { return m_checks; }

    // The groups, the staging and the second half, as the live run has them.
    int all()
    {
        int failures = SelfCheck::runGroups(*m_context);
        SelfCheck::stage(*m_context);
        m_scheduler.advance(4.0);
        failures += SelfCheck::runSecondHalf(*m_context);
        return failures;
    }

private:
    QTemporaryDir m_dir;
    Defaults m_defaults{m_dir.path() + QStringLiteral("/settings.json")};
    FakeClock m_clock;
    FakeScheduler m_scheduler;
    std::unique_ptr<Store> m_store;
    Checks m_checks{[](bool, const QString&) {}};
    std::unique_ptr<Context> m_context;
};

// ---- Every check passes at any hour, also on the days the clocks change (in the zone the test
// program runs in: Europe/Berlin, and UTC in its second build).

struct Hour {
    int year, month, day, hour, minute;
};

void PrintTo(const Hour& h, std::ostream* os)
{
    *os << QString::asprintf("%04d-%02d-%02d %02d:%02d", h.year, h.month, h.day, h.hour, h.minute)
               .toStdString();
}

class AtAnyHour : public ::testing::TestWithParam<Hour> {};

TEST_P(AtAnyHour, EveryCheckPrintsOkInItsOrder)
{
    const Hour h = GetParam();
    const std::optional<Moment> now = Cal::date(h.year, h.month, h.day, h.hour, h.minute);
    ASSERT_TRUE(now);
    CheckRun run(*now);
    const int failures = run.all();
    EXPECT_EQ(failed(run.checks()), QStringList());
    EXPECT_EQ(failures, 0);
    const QStringList expected = expectedLabels();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(labels(run.checks()), expected);
}

INSTANTIATE_TEST_SUITE_P(SelfCheck, AtAnyHour,
                         ::testing::Values(
                             // An ordinary day: just after midnight, before dawn, noon, the last
                             // minute.
                             Hour{2026, 1, 15, 0, 5}, Hour{2026, 1, 15, 4, 59},
                             Hour{2026, 1, 15, 12, 0}, Hour{2026, 1, 15, 23, 59},
                             // The day the clocks go forward, and the day after it.
                             Hour{2026, 3, 29, 0, 30}, Hour{2026, 3, 29, 3, 30},
                             Hour{2026, 3, 29, 23, 50}, Hour{2026, 3, 30, 0, 20},
                             // The day the clocks go back (02:30 happens twice), and the day after.
                             Hour{2026, 10, 25, 0, 30}, Hour{2026, 10, 25, 2, 30},
                             Hour{2026, 10, 25, 23, 55}, Hour{2026, 10, 26, 0, 20},
                             // Across the turn of the year; inside the month the closed-month
                             // checks close.
                             Hour{2026, 12, 31, 23, 30}, Hour{2027, 1, 1, 0, 10},
                             Hour{2026, 3, 10, 14, 30}));

// ---- The checks see what their labels say.

// A data folder prepared before the start: a project whose emoji is a custom picture, which
// loading drops, and a task with an ordinary emoji, which stays.
QByteArray prepared()
{
    QFile file(qEnvironmentVariable("TAVRINE_TEST_DATA") +
               QStringLiteral("/diagnostics/prepared-data.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SelfCheckRecords, PreparedRecordsAreReadAsLoadingLeftThem)
{
    CheckRun run(*Cal::date(2026, 1, 15, 12, 0), prepared());
    ASSERT_TRUE(SelfCheck::projectNamed(run.store(), ru("СтарыйЭмодзи")));
    ASSERT_TRUE(SelfCheck::taskTitled(run.store(), ru("СтараяЗадача")));
    SelfCheck::recordCompatibility(run.context());
    EXPECT_EQ(failed(run.checks()), QStringList());
    EXPECT_EQ(run.checks().count(), 8);
}

TEST(SelfCheckRecords, EmojiThatLoadingShouldHaveTreatedOtherwiseFail)
{
    CheckRun run(*Cal::date(2026, 1, 15, 12, 0), prepared());
    // As if loading had kept the custom picture and lost the ordinary emoji.
    Project project = *SelfCheck::projectNamed(run.store(), ru("СтарыйЭмодзи"));
    project.emoji = QStringLiteral("custom:star");
    run.store().updateProject(project);
    TodoTask task = *SelfCheck::taskTitled(run.store(), ru("СтараяЗадача"));
    task.emoji.reset();
    run.store().updateTask(task);

    SelfCheck::recordCompatibility(run.context());
    EXPECT_EQ(failed(run.checks()),
              (QStringList{ru("свои эмодзи очищены при загрузке"), ru("обычный эмодзи сохранён")}));
}

TEST(SelfCheckRecords, ALostProjectFailsTheChecksThatNeedIt)
{
    // The task groups look the project up where the deletion group left it.
    CheckRun run(*Cal::date(2026, 1, 15, 12, 0));
    SelfCheck::deletionUndo(run.context());
    ASSERT_TRUE(run.context().client);
    run.context().client.reset();
    SelfCheck::taskOrder(run.context());
    EXPECT_EQ(failed(run.checks()), QStringList{ru("задаче выбран проект")});
}

// ---- A record the checks need and cannot find: FAIL for those checks, and the run goes on to
// its last check.

TEST(SelfCheckRun, RefusedFixturesFailTheirChecksAndTheRunGoesOn)
{
    CheckRun run(*Cal::date(2026, 1, 15, 12, 0));
    // Every month closed: the store refuses every finished entry the groups add.
    run.defaults().set(QStringLiteral("extra.closeMonths"), true);
    run.store().setLockedBefore(Moment::distantFuture());

    const int failures = run.all();
    // The PDF check names the pages it found: without entries the report has one.
    QStringList printed = labels(run.checks());
    for (QString& label : printed)
        if (label == ru("PDF: страниц 1")) label = ru("PDF: страниц 3");
    EXPECT_EQ(printed, expectedLabels());
    const QStringList fails = failed(run.checks());
    EXPECT_EQ(failures, fails.size());
    for (const char* label :
         {"запись удалена, есть отмена", "проект и связи вернулись",
          "запись в архиве, а не в журнале", "поиск по названию", "время до разделения",
          "сосед за день", "склеены три", "по дням: задача с задачей складываются",
          "PDF: страниц 1", "закрытый месяц: запись закрыта"})
        EXPECT_TRUE(fails.contains(ru(label))) << label;
    // Checks that need no entry still pass.
    for (const char* label :
         {"иконки читаются", "приоритет сверху", "время наступило", "задача в архиве",
          "CSV: начало и конец", "прошлый месяц раньше этого", "настройки сохраняются",
          "копия создаётся", "время: мусор не проходит",
          "расписание: прошлый месяц закончился до сегодня", "расписание: без папки не сохраняет"})
        EXPECT_FALSE(fails.contains(ru(label))) << label;
}

// The board checks without their fixture task: nine FAIL lines, and the pictures of the segment
// controls and of the report page are written all the same.
TEST(SelfCheckRun, TheBoardWithoutItsTaskFailsItsNineChecksAndStillPictures)
{
    CheckRun run(*Cal::date(2026, 1, 15, 12, 0));
    Store& store = run.store();
    const auto isFixture = [](const TodoTask& t) { return t.title == ru("Доска"); };
    QObject::connect(&store, &Store::changed, &store, [&](Store::Fields f) {
        if ((f & Store::Field::tasks) &&
            std::any_of(store.tasks().begin(), store.tasks().end(), isFixture))
            store.editTasks([&](QList<TodoTask>& tasks) { tasks.removeIf(isFixture); });
    });
    SelfCheck::taskBoard(run.context());
    ASSERT_EQ(run.checks().count(), 9);
    EXPECT_EQ(failed(run.checks()), labels(run.checks()));
    EXPECT_EQ(
        labels(run.checks()),
        expectedLabels().mid(expectedLabels().indexOf(ru("канбан: новая задача в «Сделать»")), 9));
    const QString shots = run.context().folder;
    DebugSnapshots::waitForPictures();
    EXPECT_EQ(QImage(shots + QStringLiteral("/segments.png")).size(), QSize(460, 170));
    EXPECT_EQ(QImage(shots + QStringLiteral("/report-view.png")).size(), QSize(980, 620));
    EXPECT_FALSE(QFileInfo::exists(shots + QStringLiteral("/board-kanban.png")));
}

// The report group's week keeps its clock times through a week whose clocks go forward (in the
// zone of the test program; in UTC it is an ordinary week).
TEST(SelfCheckRun, TheReportWeekKeepsItsClockTimesOverAClockChange)
{
    CheckRun run(*Cal::date(2026, 3, 29, 20, 0));
    SelfCheck::reports(run.context());
    EXPECT_EQ(failed(run.checks()), QStringList());
    QList<int> starts, ends;
    for (const Entry& e : run.store().entries()) {
        if (e.title != ru("Вёрстка")) continue;
        starts.append(Cal::fields(e.start).hour * 100 + Cal::fields(e.start).minute);
        ends.append(Cal::fields(*e.end).hour * 100 + Cal::fields(*e.end).minute);
    }
    // Newest first: Sunday, then Friday back to Monday; Saturday stays empty.
    EXPECT_EQ(starts, (QList<int>{1300, 1300, 1300, 1300, 1300, 1300}));
    EXPECT_EQ(ends, (QList<int>{1330, 1430, 1500, 1530, 1600, 1630}));
}

TEST(SelfCheckRun, WritesThePicturesOfTheSecondHalf)
{
    CheckRun run(*Cal::date(2026, 1, 15, 12, 0));
    ASSERT_EQ(run.all(), 0);
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"board-kanban", {860, 460}},       {"segments", {460, 170}},
        {"report-view", {980, 620}},        {"journal", {720, 400}},
        {"report-week", {760, 800}},        {"report-hover", {760, 620}},
        {"report-month-light", {980, 800}}, {"report-day", {760, 640}},
        {"report-narrow", {520, 1000}},     {"split", {420, 320}},
    };
    DebugSnapshots::waitForPictures();
    for (const auto& p : pictures)
        EXPECT_EQ(QImage(run.context().folder + QLatin1Char('/') + QString::fromLatin1(p.name) +
                         QStringLiteral(".png"))
                      .size(),
                  p.size)
            << p.name;
}

// ---- What the run leaves for the steps after it.

TEST(SelfCheckRun, LeavesTheStateTheLaterStepsExpect)
{
    const Moment now = *Cal::date(2026, 1, 15, 12, 0);
    CheckRun run(now);
    ASSERT_EQ(run.all(), 0);
    Store& store = run.store();

    ASSERT_TRUE(run.context().client);
    const QUuid client = run.context().client->id;
    EXPECT_TRUE(run.defaults().boolValue(QStringLiteral("extra.goal")));
    EXPECT_EQ(run.defaults().string(QStringLiteral("settings.tab")), ru("Основные"));
    EXPECT_TRUE(run.defaults().boolValue(QStringLiteral("extra.dueDates")));
    EXPECT_FALSE(run.defaults().boolValue(QStringLiteral("extra.closeMonths")));
    EXPECT_FALSE(store.running());

    // The pins: "Почта" from the pin checks, then "Созвоны" of the client.
    ASSERT_EQ(store.pins().size(), 2);
    EXPECT_EQ(store.pins()[0].title, ru("Почта"));
    EXPECT_EQ(store.pins()[1].title, ru("Созвоны"));
    EXPECT_EQ(store.pins()[1].projectID, client);

    const std::optional<Entry> call = SelfCheck::entryTitled(store, ru("Звонок"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->start, now - 1200);
    EXPECT_EQ(call->end, now - 600);

    // The archive keeps the entry for the archive picture and the entries of the merge checks.
    QStringList archived;
    for (const auto& item : store.archive().entries)
        archived << item.item.title;
    EXPECT_TRUE(archived.contains(ru("Для снимка")));
    EXPECT_TRUE(archived.contains(ru("Пачка 1")));
    EXPECT_FALSE(SelfCheck::entryTitled(store, ru("Закрытая")));

    // The backups folder: the copies of days 5 to 34 after the run, and the foreign file.
    const QString backups = Backups::directory(store.fileURL());
    QStringList copies =
        QDir(backups).entryList(QStringList{QStringLiteral("data-*.json")}, QDir::Files);
    copies.sort();
    ASSERT_EQ(copies.size(), 30);
    EXPECT_EQ(copies.first(), QStringLiteral("data-") + Backups::dayText(*Cal::addDays(now, 5)) +
                                  QStringLiteral(".json"));
    EXPECT_EQ(copies.last(), QStringLiteral("data-") + Backups::dayText(*Cal::addDays(now, 34)) +
                                 QStringLiteral(".json"));
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/заметка.txt")));
    EXPECT_TRUE(QFileInfo::exists(run.folder() + QStringLiteral("/broken.json")));

    // The export checks leave the stored options at their defaults and no template; "Звонок"
    // belongs to their project "Другой".
    const std::optional<ExportOptions> last = ExportStorage::lastOptions(run.defaults());
    ASSERT_TRUE(last);
    ExportOptions defaults(last->customStart);
    EXPECT_EQ(*last, defaults);
    EXPECT_TRUE(ExportStorage::templates(run.defaults()).isEmpty());
    const std::optional<Project> other = SelfCheck::projectNamed(store, ru("Другой"));
    ASSERT_TRUE(other);
    EXPECT_EQ(call->projectID, other->id);
    EXPECT_FALSE(SelfCheck::entryTitled(store, ru("Задача 0")));
    EXPECT_FALSE(SelfCheck::entryTitled(store, ru("=HYPERLINK(1)")));
    ASSERT_TRUE(SelfCheck::entryTitled(store, ru("Лендинг")));
    EXPECT_EQ(store.expenses().size(), 1);
    // The PDF of 73 rows and the pictures of the forms.
    const QString shots = run.context().folder;
    DebugSnapshots::waitForPictures();
    const QByteArray pdf = [&] {
        QFile f(shots + QStringLiteral("/report.pdf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    for (const char* name :
         {"form-project", "form-expenses", "form-economy", "form-entry", "form-calendar"}) {
        const QImage picture(shots + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_FALSE(picture.isNull()) << name;
    }

    // The automatic report's one file of the month of "Лендинг", and none of its settings.
    const QStringList reports = QDir(shots + QStringLiteral("/auto")).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    for (const char* key : {"extra.autoReport", "extra.autoReport.folder", "extra.autoReport.last",
                            "extra.autoReport.lastFile"})
        EXPECT_FALSE(run.defaults().has(QString::fromLatin1(key))) << key;
}

// The CSV check wants the byte-order mark and the headings of the language, not just any ";".
TEST(SelfCheckExport, TheCsvCheckWantsTheMarkAndTheHeadings)
{
    const AppLanguage russian(QStringLiteral("ru"));
    const AppLanguage english(QStringLiteral("en"), {{ru("Дата"), QStringLiteral("Date")},
                                                     {ru("Начало"), QStringLiteral("Start")},
                                                     {ru("Конец"), QStringLiteral("End")},
                                                     {ru("Задача"), QStringLiteral("Task")}});
    const QString bom(QChar(0xFEFF));
    EXPECT_TRUE(
        SelfCheck::csvBeginsWithHeader(bom + ru("Дата;Начало;Конец;Задача;Проект\n"), russian));
    EXPECT_TRUE(
        SelfCheck::csvBeginsWithHeader(bom + QStringLiteral("Date;Start;End;Task\n"), english));
    const QStringList others = {QStringLiteral("a;b\n"), ru("Дата;Начало;Конец;Задача\n"),
                                bom + ru("Дата;Задача;Проект\n"),
                                bom + QStringLiteral("Date;Start;End;Task\n")};
    for (const QString& text : others)
        EXPECT_FALSE(SelfCheck::csvBeginsWithHeader(text, russian)) << text.toStdString();
}

// ---- The printer's tally.

TEST(SelfCheckChecks, CountsFailuresAndPassesTheConditionThrough)
{
    QList<std::pair<bool, QString>> printed;
    Checks checks([&](bool ok, const QString& label) { printed.append({ok, label}); });
    EXPECT_TRUE(checks(QStringLiteral("a"), true));
    EXPECT_FALSE(checks(QStringLiteral("b"), false));
    EXPECT_FALSE(checks(QStringLiteral("c"), false));
    EXPECT_EQ(checks.failures(), 2);
    EXPECT_EQ(checks.count(), 3);
    EXPECT_EQ(printed, (QList<std::pair<bool, QString>>{{true, QStringLiteral("a")},
                                                        {false, QStringLiteral("b")},
                                                        {false, QStringLiteral("c")}}));
}

} // namespace
