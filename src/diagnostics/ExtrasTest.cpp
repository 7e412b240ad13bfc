// The extended self-check: the groups of checks over the model and the live store, the staging
// for the later steps, the timed chain of pictures and window steps, and the end of the run.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/ExtrasSteps.h"
#include "diagnostics/Modes.h"
#include "diagnostics/OnboardingSnapshots.h"
#include "diagnostics/SelfCheck.h"
#include "export/AutoReportOptions.h"
#include "export/ExportSheet.h"
#include "export/core/ExportStorage.h"
#include "journal/EntriesList.h"
#include "journal/EntriesModel.h"
#include "journal/EntryEditor.h"
#include "journal/JournalWindowController.h"
#include "journal/SettingsPage.h"
#include "kit/ColorPanelBridge.h"
#include "kit/Motion.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/TasksSection.h"
#include "onboarding/OnboardingDeps.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"
#include "tasks/TaskCheckmark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <memory>

namespace DebugSnapshots {

namespace {

QString boolText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// A height as a decimal number with a fractional part ("212.0").
QString decimal(double v)
{
    // The shortest round-trip form prints 212 without a point, so ".0" is appended; 212.5 or an
    // exponent form such as 1e+20 is left as it is.
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
    return s;
}

QString intList(const QList<int>& list)
{
    QStringList items;
    for (int i : list)
        items << QString::number(i);
    // For example, [3, 5, 7] prints as "[3, 5, 7]", and an empty list prints as "[]".
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// What the steps share.
struct Run {
    AppDelegate& delegate;
    Store& store;
    Defaults& defaults;
    QString folder;
    std::shared_ptr<SelfCheck::Checks> checks;
    std::shared_ptr<SelfCheck::Context> context;
    QElapsedTimer clock;
    // Created in runExtrasTest only after the groups and staging have run. end reads its worst
    // lateness.
    std::unique_ptr<ExtrasSteps::Chain> chain;
    // These are guarded pointers that read null once their widget is destroyed, and the steps test
    // them before use.
    QPointer<QWidget> settings;
    QPointer<QWidget> journal;
    QPointer<EntriesList> list;
    // Model rows of entries only, with headers left out. journalClicks finds them and the double
    // click reuses the first one.
    QList<int> rows;
    // Written by notchClick and read by notchResult a step later; both stay at their defaults when
    // the click step never ran.
    int openBefore = 0;
    bool wasExpanded = false;

    SelfCheck::Checks& check() { return *checks; }
    NotchController* notch() const { return delegate.notch(); }
};

void later(double seconds, std::function<void()> step)
{
    // Adapts the shared after helper to the Chain::Later signature, so the chain and every waitFor
    // schedule through the same timer.
    after(seconds, std::move(step));
}

// The pictures of windows shown for them and not yet written.
int g_pendingPictures = 0;

// Schedules the writing of a picture; the window goes once it is written.
void pictureLater(double seconds, std::function<void()> write)
{
    // The counter rises when a picture is scheduled and falls only after it is written. The notch
    // step's wait for zero therefore covers pictures that are still queued.
    ++g_pendingPictures;
    after(seconds, [write = std::move(write)] {
        write();
        --g_pendingPictures;
    });
}

// Runs `step` once the event loop has done the idle work queued before it: the notch acts on a
// press elsewhere (the journal's clicks) in such work, and a busy loop may hold it back.
void afterIdle(std::function<void()> step)
{
    // The timer is parented to the application so it outlives this call, and it deletes itself
    // when it fires.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    // A zero interval fires only after the events already queued have been handled, not within
    // this call.
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        timer->deleteLater();
        step();
    });
    timer->start();
}

// The settings page as the journal shows it.
SettingsPage* settingsPage(Run& run)
{
    AppDelegate& d = run.delegate;
    Defaults& defaults = run.defaults;
    FileDialogs& files = d.fileDialogs();
    SettingsPage::Deps deps{defaults,
                            AppLanguage::shared(),
                            [&d] {
                                // A display-mode change reaches the notch only when its controller
                                // exists.
                                if (d.notch()) d.notch()->applyDisplayMode();
                            },
                            &d.shell(),
                            d.googleConfigured(),
                            d.googleSettings(),
                            [&defaults, &files]() -> QWidget* {
                                return new AutoReportOptions(defaults, AppLanguage::shared(),
                                                             files);
                            }};
    return new SettingsPage(std::move(deps));
}

ExportSheet* exportSheet(Run& run)
{
    return new ExportSheet({run.store, run.defaults, run.store.language(),
                            run.delegate.fileDialogs(), run.delegate.opener()},
                           std::nullopt, std::nullopt);
}

QAbstractScrollArea* findScroll(QWidget* view)
{
    if (!view) return nullptr;
    if (auto* s = qobject_cast<QAbstractScrollArea*>(view)) return s;
    // Depth-first search, testing the widget itself before its children. Children that are windows
    // of their own, such as dialogs, are skipped along with everything under them.
    for (QObject* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            if (auto* s = findScroll(w)) return s;
    return nullptr;
}

QDialog* attachedSheet(QWidget* window)
{
    if (!window) return nullptr;
    // findChildren searches at any depth, and the first visible dialog found is the one returned.
    for (QDialog* d : window->findChildren<QDialog*>())
        if (d->isVisible()) return d;
    return nullptr;
}

// ---- Settings and the export sheet.

void stageSettings(Run& run)
{
    // The hosted page gives the main settings picture. A second page in its own window is then
    // shown for the scroll pictures of the next two steps.
    SelfCheck::hosted(*run.context, settingsPage(run), QSize(720, 760),
                      QStringLiteral("settings-main"), 0.8);
    auto* window = new QWidget;
    // The window is shown without being activated, so showing it does not take the active window
    // away.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(QStringLiteral("Tavrine"));
    window->setPalette(Theme::darkPalette());
    window->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(settingsPage(run));
    // It is 500 high against the hosted picture's 760, which leaves the page room to scroll in
    // settingsTop.
    window->resize(720, 500);
    window->show();
    run.settings = window;
}

void settingsTop(Run& run)
{
    captureSoon(run.settings, run.folder + QStringLiteral("/settings-top.png"));
    QAbstractScrollArea* scroll = findScroll(run.settings);
    // Without a scroll area the step only prints a failed check, and the page stays unscrolled for
    // the next picture.
    if (!scroll) {
        run.check()(QStringLiteral("нет прокрутки в настройках"), false);
        return;
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    // Moves 140 pixels down; the scroll bar clamps the value to its own maximum.
    bar->setValue(bar->value() + 140);
}

void settingsScrolled(Run& run)
{
    captureSoon(run.settings, run.folder + QStringLiteral("/settings-scrolled.png"));
    // Guarded because the window may already be gone by the time this step runs.
    if (run.settings) run.settings->hide();
}

void settingsAdvanced(Run& run)
{
    // The tab is stored in the defaults before the page is built, so the page built next reads it
    // from there.
    Settings::set(run.defaults, Settings::settingsTab, QStringLiteral("Дополнительно"));
    SelfCheck::hosted(*run.context, settingsPage(run), QSize(720, 760),
                      QStringLiteral("settings-advanced"), 0.8);
}

void exportStep(Run& run, bool pdf)
{
    // The options start from the store's present moment. With the today preset, and for PDF a
    // title and client, they are saved as the last options before the sheet is built.
    ExportOptions o(run.store.now());
    o.format = pdf ? ExportFormat::pdf : ExportFormat::csv;
    o.preset = ExportPreset::today;
    if (pdf) {
        o.title = QStringLiteral("Счёт-отчёт");
        o.client = QStringLiteral("ООО Ромашка");
    }
    ExportStorage::setLastOptions(run.defaults, o);
    SelfCheck::hosted(*run.context, exportSheet(run), QSize(860, 640),
                      pdf ? QStringLiteral("export-pdf") : QStringLiteral("export-csv"), 0.8);
}

// ---- The journal's entries list.

void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods)
{
    // Only the press and the double click carry the left button as held; a release carries no
    // button.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The local, window and global positions are all derived from the same point in the target.
    QMouseEvent e(type, QPointF(at), QPointF(target->mapTo(target->window(), at)),
                  QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons, mods);
    // The event is sent synchronously, so the target has already handled it when this returns.
    QApplication::sendEvent(target, &e);
}

// A click on a row of the list, scrolled into view first: press and release, and for a double
// click a second press as a double click and its release.
void clickRow(EntriesList* list, int row, Qt::KeyboardModifiers mods, int count)
{
    if (!list) return;
    EntriesView* view = list->view();
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolling first makes visualRect return the row's on-screen rectangle.
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    // The click lands 120 pixels into the row, at its vertical middle.
    const QPoint at(r.left() + 120, r.center().y());
    QWidget* port = view->viewport();
    mouse(port, QEvent::MouseButtonPress, at, mods);
    mouse(port, QEvent::MouseButtonRelease, at, mods);
    // Qt's sequence for a double click is press, release, double click, release, so the second
    // press is sent as the double-click event.
    if (count == 2) {
        mouse(port, QEvent::MouseButtonDblClick, at, mods);
        mouse(port, QEvent::MouseButtonRelease, at, mods);
    }
}

void focus(QWidget* window)
{
    if (!window) return;
    // The window is raised, made active for the application and then for the window system.
    // journalSelected later relies on isActiveWindow.
    window->raise();
    QApplication::setActiveWindow(window);
    window->activateWindow();
}

void journalOpen(Run& run)
{
    run.delegate.shell().journal(SidebarItem(SidebarItem::journal));
    QWidget* window = run.delegate.journal().window();
    run.journal = window;
    // If the shell made no window, run.journal stays null and the later journal steps see it
    // missing.
    if (!window) return;
    window->resize(720, 460);
    focus(window);
}

// The entry rows of the list: the day headers between them are left out.
QList<int> entryRows(const Run& run)
{
    QList<int> rows;
    if (!run.list) return rows;
    const EntriesModel* model = run.list->model();
    // Only entry rows are kept. For example, the kinds header, entry, entry, header, entry give
    // the rows [1, 2, 4].
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->kind(r) == EntriesModel::Kind::entry) rows << r;
    return rows;
}

void journalClicks(Run& run)
{
    // The entries page is built once the window shows.
    if (run.journal) run.list = run.journal->findChild<EntriesList*>();
    // With no list, entryRows returns an empty list and the clicks below are skipped, so the
    // selection check fails later too.
    if (!run.list) run.check()(QStringLiteral("нет таблицы в журнале"), false);
    run.rows = entryRows(run);
    printLine(QStringLiteral("ROWS ") + intList(run.rows));
    // Fewer than three entries cannot give a three-row selection, so no click is sent and
    // journalSelected records the failure.
    if (run.rows.size() < 3) return;
    // A click into a window makes it the active one, as the window system does; the pictures'
    // windows shown since may have taken that from it.
    focus(run.journal);
    // The plain click anchors on the first entry, and the shift-click extends the selection to the
    // third. selectionCheck then needs exactly three selected rows.
    clickRow(run.list, run.rows[0], Qt::NoModifier, 1);
    clickRow(run.list, run.rows[2], Qt::ShiftModifier, 1);
}

void journalSelected(Run& run)
{
    // -1 stands for a missing list, and the check then fails because it asks for exactly 3.
    const int selected =
        run.list ? int(run.list->view()->selectionModel()->selectedRows().size()) : -1;
    printLine(QStringLiteral("SELECTED ") + QString::number(selected));
    ExtrasSteps::selectionCheck(run.check(), run.journal && run.journal->isActiveWindow(),
                                selected);
    captureSoon(run.journal, run.folder + QStringLiteral("/journal-selected.png"));
}

// A double click on the first entry row opens the entry editor over the journal window.
void journalDoubleClick(const std::shared_ptr<Run>& run, ExtrasSteps::Chain::Done done)
{
    // With no list or no rows, no click is sent and the wait limit becomes 0, so the check fails
    // at once.
    const bool clicked = run->list && !run->rows.isEmpty();
    if (clicked) clickRow(run->list, run->rows[0], Qt::NoModifier, 2);
    // Captures the shared run so that it is still alive when the delayed check calls this.
    const auto editor = [run] {
        return qobject_cast<EntryEditor*>(attachedSheet(run->journal)) != nullptr;
    };
    ExtrasSteps::waitFor(later, editor, clicked ? 2.0 : 0.0, [run, editor, clicked, done] {
        run->check()(QStringLiteral("двойной щелчок подключён к записи"), clicked && editor());
        // The editor is dismissed and the journal hidden whatever the outcome, before done lets
        // the chain go on.
        if (QDialog* sheet = attachedSheet(run->journal)) sheet->reject();
        if (run->journal) run->journal->hide();
        done();
    });
}

// ---- The notch.

void notchOpen(Run& run, NotchController& notch)
{
    // Aurora and glass are turned off before the panel expands. It then opens in project-creating
    // mode for the next step's picture.
    Settings::set(run.defaults, Settings::aurora, false);
    Settings::set(run.defaults, Settings::glass, false);
    notch.expand();
    notch.model().setCreatingProject(true);
}

void notchNewProject(Run& run, NotchController& notch)
{
    captureSoon(&notch.panel(), run.folder + QStringLiteral("/notch-new-project.png"));
    notch.model().setCreatingProject(false);
    Settings::set(run.defaults, Settings::notchTab, QStringLiteral("recent"));
    // The entry is looked up by its title. When it is absent, a failing check line is printed in
    // place of the deletion.
    if (const auto call = SelfCheck::entryTitled(run.store, QStringLiteral("Звонок")))
        run.store.deleteEntries({call->id});
    else
        run.check()(QStringLiteral("запись «Звонок» удалена"), false);
}

void notchPinsUndo(Run& run, NotchController& notch)
{
    captureSoon(&notch.panel(), run.folder + QStringLiteral("/notch-pins-undo.png"));
    Settings::set(run.defaults, Settings::notchTab, QStringLiteral("tasks"));
}

void notchTasks(Run& run, NotchController& notch)
{
    captureSoon(&notch.panel(), run.folder + QStringLiteral("/notch-tasks.png"));
    TodoTask sample;
    sample.title = QStringLiteral("Созвон с клиентом");
    // This task exists only in the model and is never added to the store; it is set as the due
    // task just for the banner picture.
    sample.created = run.store.now();
    sample.emoji = QStringLiteral("📞");
    notch.model().setDueTask(sample);
}

void notchDue(Run& run, NotchController& notch)
{
    captureSoon(&notch.panel(), run.folder + QStringLiteral("/notch-due.png"));
    // The sample banner is cleared before a real task is added to the store.
    notch.model().setDueTask(std::nullopt);
    const Moment now = run.store.now();
    const Cal::Fields f = Cal::fields(now);
    // Minutes since midnight of the present moment, so 14:07 gives 14 * 60 + 7 = 847; this value
    // is handed to addTask along with now.
    const int minutes = f.hour * 60 + f.minute;
    run.store.addTask(QStringLiteral("Живой срок"), std::nullopt, now, minutes, 0);
    Settings::set(run.defaults, Settings::notchTab, QStringLiteral("tasks"));
}

QString titleOr(const std::optional<TodoTask>& task, const QString& none)
{
    return task ? task->title : none;
}

QString tickText(Moment m)
{
    // Seconds become whole milliseconds, truncated, and are printed in UTC with a fixed "+0000"
    // suffix.
    return QDateTime::fromMSecsSinceEpoch(qint64(m.secs * 1000), QTimeZone::utc())
               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" +0000");
}

// The notch's own once-a-second check raises the banner of the task due this minute; the step
// waits for it a little longer on a slow machine before it looks.
void notchLiveBanner(const std::shared_ptr<Run>& run, NotchController& notch,
                     ExtrasSteps::Chain::Done done)
{
    NotchModel& model = notch.model();
    // The banner counts as risen only when it shows the live task and the panel is expanded.
    const auto risen = [&model] {
        return model.dueTask() && model.dueTask()->title == QStringLiteral("Живой срок") &&
               model.expanded();
    };
    // Polls every 50 ms for up to 3 s; the code below then runs whether or not the banner rose.
    ExtrasSteps::waitFor(later, risen, 3.0, [run, &notch, &model, risen, done] {
        Store& store = run->store;
        const Moment now = store.now();
        printLine(QStringLiteral("LIVE banner: ") +
                  titleOr(model.dueTask(), QStringLiteral("нет")) + QStringLiteral(" expanded ") +
                  boolText(model.expanded()) + QStringLiteral(" editing ") +
                  boolText(model.isEditingInline()) + QStringLiteral(" timeUp ") +
                  boolText(model.timeUp().has_value()) + QStringLiteral(" due ") +
                  titleOr(store.taskDueNow(now), QStringLiteral("нет")) + QStringLiteral(" tick ") +
                  tickText(now));
        run->check()(QStringLiteral("баннер поднялся сам"), risen());
        // Pending due work is cancelled and the banner cleared before collapsing. The store is
        // then asked again so the check can confirm the task is not due a second time.
        notch.cancelDueWork();
        model.setDueTask(std::nullopt);
        notch.collapse();
        run->check()(QStringLiteral("баннер закрылся"), !model.dueTask().has_value());
        run->check()(QStringLiteral("второй раз не напоминает"),
                     !store.taskDueNow(store.now()).has_value());
        const std::optional<TodoTask> live =
            SelfCheck::taskTitled(store, QStringLiteral("Живой срок"));
        // The panel reopens with the live task set through setDueFor, and notchCalendar measures
        // it in the next step.
        notch.expand();
        model.setDueFor(live ? std::optional<QUuid>(live->id) : std::nullopt);
        printLine(QStringLiteral("LIVE task ") + titleOr(live, QStringLiteral("нет")));
        done();
    });
}

void notchCalendar(Run& run, NotchController& notch)
{
    NotchModel& model = notch.model();
    // Compares the model's shape height with the panel's frame height. For example, a 320 shape in
    // a 460 window passes because 360 > 320, while in a 400 window it fails because 300 < 320.
    const double shape = model.shapeSize().height();
    const double window = notch.panel().frameGeometry().height();
    printLine(QStringLiteral("LIVE panel height ") + decimal(shape) + QStringLiteral(" window ") +
              decimal(window));
    ExtrasSteps::calendarCheck(run.check(), model.expanded(), shape, window);
    captureSoon(&notch.panel(), run.folder + QStringLiteral("/notch-calendar.png"));
    // Clears the due target that notchLiveBanner set.
    model.setDueFor(std::nullopt);
}

// The checkmark of the first open task's row in the panel, or none.
TaskCheckmark* firstCheckmark(Run& run, NotchController& notch)
{
    // Only the first open task's row counts, and only when both the row and its checkmark are
    // visible; otherwise the result is null.
    const QList<TodoTask> open = run.store.openTasks();
    if (open.isEmpty()) return nullptr;
    for (TaskRow* row : notch.panel().findChildren<TaskRow*>())
        if (row->isVisible() && row->task().id == open.first().id && row->check() &&
            row->check()->isVisible())
            return row->check();
    return nullptr;
}

void notchClick(Run& run, NotchController& notch)
{
    const QList<TodoTask> open = run.store.openTasks();
    // Both values are kept in the run so that notchResult, a later step, can compare against them.
    run.openBefore = int(open.size());
    run.wasExpanded = notch.model().expanded();
    NotchPanel& panel = notch.panel();
    printLine(QStringLiteral("CLICK first open: ") +
              (open.isEmpty() ? QStringLiteral("-") : open.first().title) +
              QStringLiteral(" priority ") +
              QString::number(open.isEmpty() ? -1 : open.first().priority) +
              QStringLiteral(" expanded ") + boolText(run.wasExpanded) +
              QStringLiteral(" mouse ignored ") + boolText(panel.ignoresMouse()));
    // Where the user would click: the middle of the first task's checkmark.
    if (TaskCheckmark* mark = firstCheckmark(run, notch)) {
        // The centre of the checkmark in its own coordinates, which is where mouse expects its
        // point.
        const QPoint at = mark->rect().center();
        mouse(mark, QEvent::MouseButtonPress, at, Qt::NoModifier);
        mouse(mark, QEvent::MouseButtonRelease, at, Qt::NoModifier);
    } else {
        // With no checkmark, no click is sent and the missing item is recorded; notchResult then
        // finds no change and fails its check.
        run.checks->missing(QStringLiteral("кружок первой задачи в Notch"));
    }
}

void notchResult(const std::shared_ptr<Run>& run, NotchController& notch,
                 ExtrasSteps::Chain::Done done)
{
    Store& store = run->store;
    // The task counts as completed when exactly one open task fewer remains than before the click;
    // for example, 4 before needs 3 now.
    const auto completed = [run] {
        return int(run->store.openTasks().size()) + 1 == run->openBefore;
    };
    // The completion may come after the checkmark's own short flash.
    ExtrasSteps::waitFor(
        later, completed, run->wasExpanded ? 2.0 : 0.0, [run, &store, &notch, done] {
            const std::optional<TodoTask> live =
                SelfCheck::taskTitled(store, QStringLiteral("Живой срок"));
            printLine(QStringLiteral("LIVE later reminded: ") +
                      boolText(live && live->dueReminded.has_value()) + QStringLiteral(" banner ") +
                      titleOr(notch.model().dueTask(), QStringLiteral("нет")));
            const QList<TodoTask> open = store.openTasks();
            printLine(QStringLiteral("CLICK result open before ") +
                      QString::number(run->openBefore) + QStringLiteral(" after ") +
                      QString::number(open.size()) + QStringLiteral(" first ") +
                      (open.isEmpty() ? QStringLiteral("-") : open.first().title));
            ExtrasSteps::clickCheck(run->check(), run->wasExpanded, run->openBefore,
                                    int(open.size()));
            done();
        });
}

// Without the notch controller the notch steps cannot run: their checks fail.
void notchMissing(Run& run)
{
    run.check().missing(QStringLiteral("Notch"));
    // These are the same labels the notch steps would print, each recorded as a failure, so the
    // failure count behind the exit status includes them.
    for (const char* label :
         {"баннер поднялся сам", "баннер закрылся", "второй раз не напоминает",
          "календарь не растягивает Notch", "щелчок по кружку завершает задачу в Notch"})
        run.check()(QString::fromUtf8(label), false);
}

// The orderly end: the application quits through its event loop, so the delegate saves the
// store; the status tells whether any FAIL line was printed during the run.
void end(Run& run)
{
    // Runs synchronously, so its two lines are counted before the exit status is chosen below.
    ExtrasSteps::colorPanelChecks(run.check(), ColorPanelBridge::shared());
    std::fprintf(stderr, "TAVRINE_EXTRASTEST: latest step %.2f s late (the step at %.2f s)\n",
                 run.chain->latest(), run.chain->latestAt());
    // The delegate saves the store as the program ends; the line says whether the file was
    // written.
    QObject::connect(&run.store, &Store::saved, &run.store, [](bool written) {
        printLine(QStringLiteral("EXTRASTEST saved at the end: ") + boolText(written));
    });
    waitForPictures();
    std::fprintf(stderr, "TAVRINE_EXTRASTEST: the pictures were written at %.2f s\n",
                 double(run.clock.nsecsElapsed()) / 1e9);
    // Exits with status 1 when any check failed and 0 otherwise. exit tells the event loop to
    // return; it does not end the process here.
    QCoreApplication::exit(failures() > 0 ? 1 : 0);
}

void schedule(const std::shared_ptr<Run>& run)
{
    using Done = ExtrasSteps::Chain::Done;
    // Steps that finish synchronously capture the run by reference. Waiting steps capture the
    // shared pointer, because their callbacks run after the step itself has returned.
    ExtrasSteps::Chain& c = *run->chain;
    Run& r = *run;
    // Times are planned seconds after the chain starts. Because a step waits for the one before
    // it, these are only the earliest moments the steps can run.
    c.add(0.5, [&r] { settingsTop(r); });
    c.add(0.9, [&r] { settingsScrolled(r); });
    c.add(1.0, [&r] { settingsAdvanced(r); });
    c.add(2.0, [&r] { exportStep(r, true); });
    c.add(3.0, [&r] { exportStep(r, false); });
    c.add(3.9, [&r] { journalOpen(r); });
    c.add(4.0, [&r] {
        AppDelegate& d = r.delegate;
        SelfCheck::Context& context = *r.context;
        // The second half of the groups runs here, and its onboarding pictures are queued through
        // pictureLater so they are counted as pending.
        SelfCheck::runSecondHalf(context, [&d, &context] {
            onboardingSnapshots(d.onboardingDeps(), context.folder, pictureLater, 0.6);
        });
    });
    c.add(4.3, [&r] { journalClicks(r); });
    c.add(4.6, [&r] { journalSelected(r); });
    c.addWaiting(4.95, [run](Done done) { journalDoubleClick(run, std::move(done)); });
    // Without a controller, a single step takes the place of the notch steps and fails all of
    // their checks.
    if (NotchController* notch = r.notch()) {
        NotchController& n = *notch;
        // A window shown for a picture would take the focus from the open panel, and a press
        // elsewhere not yet acted on would close it: the panel opens once the pictures of the
        // second half are written and the journal's clicks have been seen to.
        c.addWaiting(5.0, [&r, &n](Done done) {
            // Waits up to 30 s for the pending pictures to reach zero, then one more idle turn of
            // the event loop, before the panel opens.
            ExtrasSteps::waitFor(
                later, [] { return g_pendingPictures == 0; }, 30.0,
                [&r, &n, done] {
                    afterIdle([&r, &n, done] {
                        notchOpen(r, n);
                        done();
                    });
                });
        });
        c.add(6.2, [&r, &n] { notchNewProject(r, n); });
        c.add(7.2, [&r, &n] { notchPinsUndo(r, n); });
        c.add(7.8, [&r, &n] { notchTasks(r, n); });
        c.add(8.4, [&r, &n] { notchDue(r, n); });
        // Planned 2.9 s after the live task is added at 8.4, which gives the notch's once-a-second
        // check time to raise its banner.
        c.addWaiting(11.3, [run, &n](Done done) { notchLiveBanner(run, n, std::move(done)); });
        c.add(12.5, [&r, &n] { notchCalendar(r, n); });
        c.add(13.0, [&r, &n] { notchClick(r, n); });
        c.addWaiting(15.0, [run, &n](Done done) { notchResult(run, n, std::move(done)); });
    } else {
        c.add(15.0, [&r] { notchMissing(r); });
    }
    // Added last, so it runs after whichever notch branch was taken. At the same planned 15.0, it
    // starts as soon as the step before it finishes.
    c.add(15.0, [run] { end(*run); });
}

} // namespace

void runExtrasTest(AppDelegate& delegate, const QString& folder)
{
    // The pictures show every move at its end (the report's entrances too).
    Motion::setAnimationsEnabled(false);
    // Standard output is unbuffered so each printed line appears at once, in order with the lines
    // on standard error.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Store& store = delegate.store();

    const auto checks = std::make_shared<SelfCheck::Checks>();
    // The sleep lambda blocks the calling thread, so 0.25 gives 250 ms. pictureLater is passed in
    // so that pictures scheduled through the context go through the pending counter.
    const auto context = std::make_shared<SelfCheck::Context>(SelfCheck::Context{
        store, store.defaults(), store.now(), folder, *checks,
        [](double seconds) { QThread::msleep(static_cast<unsigned long>(seconds * 1000)); },
        std::nullopt, pictureLater});
    // Lives to the end of the program: the steps hold it.
    const auto run = std::make_shared<Run>(Run{delegate,
                                               store,
                                               store.defaults(),
                                               folder,
                                               checks,
                                               context,
                                               {},
                                               {},
                                               {},
                                               {},
                                               {},
                                               {},
                                               0,
                                               false});

    QElapsedTimer groups;
    groups.start();
    // Runs in order: the groups synchronously, then the staging, then the settings window that the
    // first chain steps photograph.
    SelfCheck::runGroups(*context);
    SelfCheck::stage(*context);
    stageSettings(*run);
    std::fprintf(stderr, "TAVRINE_EXTRASTEST: the groups took %.2f s\n",
                 double(groups.nsecsElapsed()) / 1e9);

    // The chain's clock starts only now, so the step times leave out the groups and the staging.
    run->clock.start();
    // The elapsed value is the run's clock in seconds, so 1.5e9 ns gives 1.5.
    run->chain = std::make_unique<ExtrasSteps::Chain>(
        later, [run] { return run->clock.nsecsElapsed() / 1e9; },
        [](double at, double late) {
            // Only a step more than Chain::lateLimit (0.5 s) late reaches this handler, which
            // prints a LATE line.
            printLine(QStringLiteral("LATE step ") + fixed(at, 2) + QStringLiteral(" s by ") +
                      fixed(late, 2) + QStringLiteral(" s"));
        });
    // Each step's start and end on standard error: where a late machine loses its time.
    run->chain->setTrace([](double at, double started, double finished) {
        std::fprintf(stderr, "TAVRINE_EXTRASTEST: step %.2f s ran %.2f to %.2f s\n", at, started,
                     finished);
    });
    schedule(run);
    // Starts the chain with the first step. Each following step is scheduled through later only
    // once the one before it calls done.
    run->chain->start();
}

} // namespace DebugSnapshots
