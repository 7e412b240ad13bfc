// The journal window on a heavy user's ten years (50,000 entries over 3,652 days, 5,000 tasks,
// 2,000 notes), measured as the user waits for it: opening the window (the controller's show,
// the page and its subtitle, the first paint of the whole window with the system's fonts
// through fontconfig), a keystroke of search and clearing it, switching to the day calendar,
// scrolling the whole list, the running entry's second, a timer started and stopped with the
// journal open, the notes and tasks pages, the tasks board opened and scrolled, and the memory
// the open window takes.
//
// The tasks page is measured on the project's document (about 400 open tasks) and, when
// TAV_BENCH_DOCUMENT names a data.json (the shared generator's ten years: 3,333 open tasks), on
// that file as well; without it those cases report an error and measure nothing.
//
// The work each benchmark times is a function of its own (step…), so that its instructions can
// be counted alone, on a loaded machine too:
//   valgrind --tool=callgrind --toggle-collect='*stepOpen*' tav_journal_bench \
//       --benchmark_filter=openToFirstRows
#include "journal/EntriesList.h"
#include "journal/EntriesPage.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "journal/NoteEditor.h"
#include "journal/NotesPage.h"
#include "journal/TaskBoardView.h"
#include "journal/TasksPage.h"
#include "kit/Shell.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/BenchStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01
// Set in the process that measures the window's memory alone (see windowMemory).
const char* const kAloneVariable = "TAV_JOURNAL_BENCH_MEMORY_ALONE";
// A data.json to measure the tasks page on besides the generated document.
const char* const kDocumentVariable = "TAV_BENCH_DOCUMENT";

// A data folder holding a copy of the file TAV_BENCH_DOCUMENT names, for the process's life;
// empty when none is named or it cannot be read.
QString documentFolder()
{
    static QTemporaryDir dir;
    const QString file = qEnvironmentVariable(kDocumentVariable);
    if (file.isEmpty() || !dir.isValid()) return {};
    const QString folder = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    const QString copy = folder + QStringLiteral("/data.json");
    if (!QFile::exists(copy) && !QFile::copy(file, copy)) return {};
    return folder;
}

struct Data : BenchStore {
    Shell shell;

    // The whole document, or only its newest `entries` entries.
    explicit Data(int entries = -1)
        : BenchStore(kEnd)
    {
        TenYear::Document doc = TenYear::document(1, kEnd);
        if (entries >= 0) doc.entries = doc.entries.mid(0, entries);
        TenYear::fill(*store, doc);
        showList();
    }
    // The document in a data folder, as the program loads it.
    struct Loaded {};
    Data(Loaded, const QString& folder)
        : BenchStore(kEnd, folder)
    {
        showList();
    }
    // The entries page opens as the list.
    void showList() { Settings::set(defaults, Settings::journalMode, QStringLiteral("Список")); }
    std::unique_ptr<JournalWindowController> controller()
    {
        return std::make_unique<JournalWindowController>(
            JournalWindowController::Deps{*store, defaults, shell, AppLanguage::shared(), {}});
    }
    // Shown, laid out and painted once, with the title and subtitle the window shows.
    std::unique_ptr<JournalWindowController> open(std::optional<SidebarItem> page = std::nullopt);
    static EntriesPage* page(JournalWindowController& c)
    {
        return qobject_cast<EntriesPage*>(c.view()->pane());
    }
    static EntriesList* list(JournalWindowController& c) { return page(c)->list(); }
};

Q_NEVER_INLINE std::unique_ptr<JournalWindowController> stepOpen(Data& d,
                                                                 std::optional<SidebarItem> page)
{
    auto c = d.controller();
    c->show(page);
    benchmark::DoNotOptimize(c->view()->pane()->subtitle());
    c->window()->repaint();
    QApplication::processEvents();
    return c;
}

std::unique_ptr<JournalWindowController> Data::open(std::optional<SidebarItem> page)
{
    return stepOpen(*this, page);
}

// The processor time of this thread, in milliseconds: what a frame costs, whatever else the
// machine runs.
double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The resident size now, in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

Data& data()
{
    static Data d;
    return d;
}

// The document TAV_BENCH_DOCUMENT names, or null.
Data* sharedData()
{
    static const QString folder = documentFolder();
    if (folder.isEmpty()) return nullptr;
    static Data d(Data::Loaded{}, folder);
    return &d;
}

// The document of a benchmark's argument: 0 the generated one, 1 the named file (null when
// none is named; the benchmark is then skipped with that error).
Data* dataOf(benchmark::State& state)
{
    if (state.range(0) == 0) return &data();
    Data* d = sharedData();
    if (!d) state.SkipWithError("TAV_BENCH_DOCUMENT names no readable data.json");
    return d;
}

void closeUntimed(benchmark::State& state, std::unique_ptr<JournalWindowController>& c)
{
    state.PauseTiming();
    c.reset();
    QApplication::processEvents();
    state.ResumeTiming();
}

void openToFirstRows(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        auto c = d.open();
        benchmark::DoNotOptimize(c.get());
        closeUntimed(state, c);
    }
}
BENCHMARK(openToFirstRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// One letter typed or taken back, the list and subtitle following, the list repainted.
Q_NEVER_INLINE void stepSearchKeystroke(QLineEdit* field, EntriesList* list, bool letter)
{
    if (letter)
        field->insert(QStringLiteral("н"));
    else
        field->backspace();
    list->view()->viewport()->repaint();
    QApplication::processEvents();
}

void searchKeystroke(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    EntriesList* list = Data::list(*c);
    QLineEdit* field = list->searchField();
    field->setText(QStringLiteral("созво"));
    QApplication::processEvents();
    bool letter = true;
    for (auto _ : state) {
        stepSearchKeystroke(field, list, letter);
        letter = !letter;
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

// The clear button: from a search back to every entry.
Q_NEVER_INLINE void stepClearSearch(EntriesList* list)
{
    list->setQuery(QString());
    list->view()->viewport()->repaint();
    QApplication::processEvents();
}

void clearSearch(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    EntriesList* list = Data::list(*c);
    for (auto _ : state) {
        state.PauseTiming();
        list->setQuery(QStringLiteral("созвон"));
        QApplication::processEvents();
        state.ResumeTiming();
        stepClearSearch(list);
    }
}
BENCHMARK(clearSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The toolbar's "Календарь": the list goes, today's day calendar is built and painted.
Q_NEVER_INLINE void stepCalendar(EntriesPage* page, JournalWindowController& c)
{
    page->setMode(JournalMode{JournalMode::calendar});
    c.window()->repaint();
    QApplication::processEvents();
}

void switchToCalendar(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    EntriesPage* page = Data::page(*c);
    for (auto _ : state) {
        stepCalendar(page, *c);
        state.PauseTiming();
        page->setMode(JournalMode{JournalMode::list});
        c->window()->repaint();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    d.showList();
}
BENCHMARK(switchToCalendar)->Unit(benchmark::kMillisecond)->Iterations(10);

// One page further down the list, painted: a frame of scrolling.
Q_NEVER_INLINE void stepScrollFrame(QAbstractItemView* view, QScrollBar* bar)
{
    bar->setValue(bar->value() + view->viewport()->height());
    view->viewport()->repaint();
    QApplication::processEvents();
}

// Every frame's processor time counts, not its wall time: on a loaded machine the wall time
// is mostly the waiting of the thread for its turn. The list is scrolled three times: the
// first pass gives the frames as a user first scrolling meets them; a frame's cost is also
// taken at its lowest of the passes, since on a shared machine another process now and then
// makes one frame cost ten times its work (always another frame), while a frame that does too
// much does it in every pass.
void scrollWholeList(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    QAbstractItemView* view = Data::list(*c)->view();
    QScrollBar* bar = view->verticalScrollBar();
    double worst = 0;
    double worstWall = 0;
    double sum = 0;
    int frames = 0;
    int slow = 0;
    std::vector<double> lowest;
    bool first = true;
    for (auto _ : state) {
        bar->setValue(0);
        QApplication::processEvents();
        // One frame per page of scrolling, top to bottom.
        size_t at = 0;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer wall;
            wall.start();
            const double before = threadMilliseconds();
            stepScrollFrame(view, bar);
            const double frame = threadMilliseconds() - before;
            if (at == lowest.size())
                lowest.push_back(frame);
            else
                lowest[at] = std::min(lowest[at], frame);
            ++at;
            if (!first) continue;
            worst = std::max(worst, frame);
            worstWall = std::max(worstWall, wall.nsecsElapsed() / 1e6);
            sum += frame;
            slow += frame > 16 ? 1 : 0;
            ++frames;
        }
        first = false;
    }
    state.counters["worst_frame_cpu_ms"] = worst;
    state.counters["mean_frame_cpu_ms"] = frames ? sum / frames : 0;
    state.counters["frames_over_16ms"] = slow;
    state.counters["worst_frame_wall_ms"] = worstWall;
    state.counters["frames"] = frames;
    state.counters["worst_frame_lowest_of_3_cpu_ms"] =
        lowest.empty() ? 0 : *std::max_element(lowest.cbegin(), lowest.cend());
}
BENCHMARK(scrollWholeList)->Unit(benchmark::kMillisecond)->Iterations(3);

// The once-a-second work of an open list with a timer running, painted.
Q_NEVER_INLINE void stepRunningSecond(Data& d, EntriesList* list)
{
    d.clock.advance(1);
    QMetaObject::invokeMethod(list->ticker(), "timeout");
    QApplication::processEvents();
}

void runningSecond(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    EntriesList* list = Data::list(*c);
    QApplication::processEvents();
    for (auto _ : state)
        stepRunningSecond(d, list);
}
BENCHMARK(runningSecond)->Unit(benchmark::kMicrosecond);

// A timer started and stopped with the journal open, on a short and on the long history.
Q_NEVER_INLINE void stepStartAndStop(Data& d, JournalWindowController& c)
{
    d.clock.advance(30);
    d.store->start(QStringLiteral("Созвон"), std::nullopt);
    QApplication::processEvents();
    d.clock.advance(30);
    d.store->stop();
    c.window()->repaint();
    QApplication::processEvents();
}

void startAndStop(benchmark::State& state)
{
    static Data few(int(state.range(0)) == 50000 ? 0 : int(state.range(0)));
    Data& d = state.range(0) == 50000 ? data() : few;
    auto c = d.open();
    for (auto _ : state)
        stepStartAndStop(d, *c);
    state.counters["entries"] = double(d.store->entries().size());
}
BENCHMARK(startAndStop)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);

void openNotes(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        auto c = d.open(SidebarItem::notes);
        benchmark::DoNotOptimize(c.get());
        closeUntimed(state, c);
    }
}
BENCHMARK(openNotes)->Unit(benchmark::kMillisecond)->Iterations(5);

// A letter typed into the selected note's title: the note is stamped, goes to the top of the
// list, and the window repaints.
Q_NEVER_INLINE void stepNotesKeystroke(Data& d, NotesPage* page, JournalWindowController& c)
{
    d.clock.advance(1);
    page->editor()->titleField()->insertPlainText(QStringLiteral("ж"));
    c.window()->repaint();
    QApplication::processEvents();
}

void notesKeystroke(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open(SidebarItem::notes);
    auto* page = qobject_cast<NotesPage*>(c->view()->pane());
    QApplication::processEvents();
    for (auto _ : state)
        stepNotesKeystroke(d, page, *c);
}
BENCHMARK(notesKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

// The tasks page opened: the window shown on it, its list laid out and painted.
void openTasks(benchmark::State& state)
{
    Data* d = dataOf(state);
    if (!d) return;
    for (auto _ : state) {
        auto c = d->open(SidebarItem::tasks);
        benchmark::DoNotOptimize(c.get());
        closeUntimed(state, c);
    }
    state.counters["open_tasks"] = double(d->store->openTasks().size());
}
BENCHMARK(openTasks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// One letter typed into the new-task field or taken back, the window repainted.
Q_NEVER_INLINE void stepTasksKeystroke(QLineEdit* field, JournalWindowController& c, bool letter)
{
    if (letter)
        field->insert(QStringLiteral("з"));
    else
        field->backspace();
    c.window()->repaint();
    QApplication::processEvents();
}

void tasksKeystroke(benchmark::State& state)
{
    Data* d = dataOf(state);
    if (!d) return;
    auto c = d->open(SidebarItem::tasks);
    auto* page = qobject_cast<TasksPage*>(c->view()->pane());
    if (!page || !page->newTaskField()) {
        state.SkipWithError("the tasks page shows no list");
        return;
    }
    QLineEdit* field = page->newTaskField();
    field->setFocus();
    QApplication::processEvents();
    bool letter = true;
    for (auto _ : state) {
        stepTasksKeystroke(field, *c, letter);
        letter = !letter;
    }
    field->clear();
    state.counters["open_tasks"] = double(d->store->openTasks().size());
}
BENCHMARK(tasksKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The tasks page opened on its board ("Канбан" the saved layout): the window shown on it, its
// columns laid out and painted.
void openBoard(benchmark::State& state)
{
    Data* d = dataOf(state);
    if (!d) return;
    Settings::set(d->defaults, Settings::tasksLayout, QStringLiteral("kanban"));
    for (auto _ : state) {
        auto c = d->open(SidebarItem::tasks);
        benchmark::DoNotOptimize(c.get());
        closeUntimed(state, c);
    }
    Settings::set(d->defaults, Settings::tasksLayout, QStringLiteral("list"));
    state.counters["cards"] = double(d->store->tasks().size());
}
BENCHMARK(openBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// One notch of the wheel over the board (120 points of the scroll bar's 20 a line, as the
// scroll area takes it), the window repainted: a frame of scrolling the board.
Q_NEVER_INLINE void stepBoardWheel(QScrollBar* bar, JournalWindowController& c)
{
    bar->setValue(bar->value() + 3 * bar->singleStep());
    c.window()->repaint();
    QApplication::processEvents();
}

void boardWheel(benchmark::State& state)
{
    Data* d = dataOf(state);
    if (!d) return;
    Settings::set(d->defaults, Settings::tasksLayout, QStringLiteral("kanban"));
    auto c = d->open(SidebarItem::tasks);
    auto* page = qobject_cast<TasksPage*>(c->view()->pane());
    auto* scroll = page && page->board() ? page->board()->findChild<QScrollArea*>() : nullptr;
    if (!scroll) {
        state.SkipWithError("the tasks page shows no board");
        return;
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    double worst = 0;
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) bar->setValue(0);
        const double before = threadMilliseconds();
        stepBoardWheel(bar, *c);
        worst = std::max(worst, threadMilliseconds() - before);
    }
    state.counters["worst_step_cpu_ms"] = worst;
    c.reset();
    Settings::set(d->defaults, Settings::tasksLayout, QStringLiteral("list"));
}
BENCHMARK(boardWheel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The window's memory: the program with the store loaded, then with the journal open and its
// list scrolled to the end. Measured in a process of its own, so that what the other
// benchmarks left behind (fonts, caches, freed memory kept by the allocator) plays no part.
void windowMemoryAlone(benchmark::State& state)
{
    Data& d = data();
    double mb = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        const double before = residentMegabytes();
        auto c = d.open();
        QScrollBar* bar = Data::list(*c)->view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        c->window()->repaint();
        QApplication::processEvents();
        mb = residentMegabytes() - before;
    }
    state.counters["window_MB"] = mb;
}

void windowMemory(benchmark::State& state)
{
    double mb = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kAloneVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=^windowMemoryAlone/"),
                     QStringLiteral("--benchmark_format=json")});
        child.waitForFinished(-1);
        const QJsonArray runs = QJsonDocument::fromJson(child.readAllStandardOutput())
                                    .object()[u"benchmarks"]
                                    .toArray();
        if (runs.isEmpty()) {
            state.SkipWithError("the measuring process reported nothing");
            return;
        }
        mb = runs.first().toObject()[u"window_MB"].toDouble();
    }
    state.counters["window_MB"] = mb;
}

const bool registered = [] {
    if (qEnvironmentVariableIsSet(kAloneVariable))
        benchmark::RegisterBenchmark("windowMemoryAlone", windowMemoryAlone)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    else
        benchmark::RegisterBenchmark("windowMemory", windowMemory)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace
