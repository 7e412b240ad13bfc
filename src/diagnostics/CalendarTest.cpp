// The day calendar's diagnostic run: the placement and drag checks, sample entries on the day
// before today, snapshots of the calendar in windows of their own and in the journal window,
// and four drags with synthetic mouse events on a calendar window, checked against the store.

#include "app/AppDelegate.h"
#include "diagnostics/CoreChecks.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "journal/DayCalendarPage.h"
#include "journal/EntriesPage.h"
#include "journal/EntryBlock.h"
#include "journal/EntrySheets.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "journal/core/CalendarDays.h"
#include "journal/core/DayGridMath.h"
#include "kit/Motion.h"
#include "kit/Shell.h"
#include "model/Cal.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace DebugSnapshots {

namespace {

// Must match zoom 0, which is set before the mouse window's page is built; point() turns hours
// into pixels with it.
constexpr double kMouseHourHeight = 36.0; // zoom 0
// The horizontal position, in the grid's content coordinates, of every synthetic press and move.
constexpr double kMouseX = 400;

// What the later steps share.
struct Run {
    Store& store;
    Defaults& defaults;
    QString folder;
    Moment b; // the sample day's start
    Entry sample;
    // Counts the synthetic mouse events actually sent.
    int events = 0;
    // Entry count taken before the last drag, so that check can see the sweep has created nothing
    // yet.
    qsizetype entriesBefore = 0;
    QPointer<QWidget> mouseWindow;
    QPointer<QWidget> pressed; // the widget that took the last press, until its release
};

Moment wall(Moment dayStart, int hour, int minute)
{
    // Takes the day's calendar fields and sets the clock time, e.g. wall(b, 11, 30); a date
    // Cal::date rejects falls back to the day's start.
    const Cal::Fields f = Cal::fields(dayStart);
    return Cal::date(f.year, f.month, f.day, hour, minute).value_or(dayStart);
}

// The journal's own sheets: the entry editor and the split sheet over the host's window.
EntrySheets sheetsFor(Run& run, QWidget* host)
{
    return JournalView::standardSheets(run.store, host);
}

QDialog* attachedSheet(QWidget* window)
{
    // The first visible dialog among the window's descendants, or null when there is none or no
    // window.
    if (!window) return nullptr;
    for (QDialog* d : window->findChildren<QDialog*>())
        if (d->isVisible()) return d;
    return nullptr;
}

// Shows a day calendar in a window of its own and writes its picture after the delay.
void hosted(Run& run, Moment day, std::optional<QUuid> hover, QSize size, const QString& name,
            Scheme scheme)
{
    auto* window = new QWidget;
    // Shown without activation so the snapshot windows do not take focus from each other or from
    // the mouse window.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(name);
    // The frame is dark in every variant; only the page takes the chosen scheme.
    window->setPalette(Theme::darkPalette());
    auto* page = new DayCalendarPage(run.store, run.defaults, day, hover);
    openSheets(page, sheetsFor(run, window));
    page->setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
    page->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(page);
    window->resize(size);
    window->show();
    // For example the folder plus "/cal-dark.png".
    const QString path = run.folder + u'/' + name + QStringLiteral(".png");
    QPointer<QWidget> guard(window);
    after(1.0, [guard, path] {
        // The window may be destroyed before the second passes; after its capture it is only
        // hidden, not deleted.
        if (!guard) return;
        capture(guard, path);
        guard->hide();
    });
}

// The first scroll area of the view tree, depth first.
QAbstractScrollArea* firstScroll(QWidget* view)
{
    // Depth first, skipping children that are windows of their own, so an open sheet's scroll area
    // is never found.
    if (auto* s = qobject_cast<QAbstractScrollArea*>(view)) return s;
    for (QObject* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            if (auto* s = firstScroll(w)) return s;
    return nullptr;
}

// Where the day grid shows `hours` at `x`, in the window's coordinates.
QPointF point(QWidget* window, double hours, double x)
{
    auto* scroll = qobject_cast<QScrollArea*>(firstScroll(window));
    // Without a QScrollArea and its content widget the point falls back to the window's origin.
    if (!scroll || !scroll->widget()) return QPointF(0, 0);
    // For example 10 hours at zoom 0 is 360 pt plus the grid padding, in the content widget's
    // coordinates, then mapped into the window.
    const double y = hours * kMouseHourHeight + DayGridMath::padding;
    return scroll->widget()->mapTo(window, QPointF(x, y));
}

void mouse(Run& run, QEvent::Type type, QPointF at)
{
    QWidget* window = run.mouseWindow;
    // With the window gone the event is dropped and not counted.
    if (!window) return;
    ++run.events;
    // The widget under the press receives the moves and the release too, as a real mouse grab
    // would; each event's position is mapped into that widget.
    if (type == QEvent::MouseButtonPress) run.pressed = window->childAt(at.toPoint());
    QWidget* target = run.pressed ? run.pressed.data() : window;
    // Moves carry no button of their own but report the left button held; the release reports none
    // held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, target->mapFrom(window, at), window->mapToGlobal(at), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
    // Cleared so the next press looks up its widget afresh.
    if (type == QEvent::MouseButtonRelease) run.pressed = nullptr;
}

void drag(const std::shared_ptr<Run>& run, double from, double to,
          std::function<void(QWidget*)> check, std::function<void()> then)
{
    // Press at `from`, six moves every 40 ms along the line (for 10 to 11 hours: 10.17, 10.33 and
    // so on), release at 0.32 s, check at 0.82 s, `then` at 1.02 s.
    const QPointF a = point(run->mouseWindow, from, kMouseX);
    const QPointF b = point(run->mouseWindow, to, kMouseX);
    mouse(*run, QEvent::MouseButtonPress, a);
    for (int k = 1; k <= 6; ++k)
        after(k * 0.04, [run, a, b, k] { mouse(*run, QEvent::MouseMove, a + (b - a) * k / 6.0); });
    after(0.32, [run, b] { mouse(*run, QEvent::MouseButtonRelease, b); });
    after(0.82, [run, check] {
        check(run->mouseWindow);
        // Whatever sheet the drag opened is dismissed after its check, so the next drag starts
        // with no dialog over the window.
        if (QDialog* sheet = attachedSheet(run->mouseWindow)) sheet->reject();
    });
    after(1.02, std::move(then));
}

bool spans(const Run& run, Moment start, Moment end)
{
    // True only when the sample entry still exists and its start and end equal the given times
    // exactly.
    const std::optional<Entry> e = run.store.entry(run.sample.id);
    return e && e->start == start && e->end == end;
}

void refocus(Run& run)
{
    if (!run.mouseWindow) return;
    // Brings the mouse window back in front and active after a sheet has closed, before the next
    // press.
    run.mouseWindow->raise();
    run.mouseWindow->activateWindow();
}

// Four drags chained through their continuations: each waits 0.4 s after refocusing and assumes
// the previous change was undone, so their order matters.
void mouseChecks(const std::shared_ptr<Run>& run)
{
    const Moment b = run->b;
    // The press at 10:00 lands inside the 9:00 to 11:30 block, away from its edges, so a one-hour
    // drag moves it to 10:00 to 12:30.
    drag(
        run, 10.0, 11.0,
        [run, b](QWidget*) {
            check(spans(*run, wall(b, 10, 0), wall(b, 12, 30)),
                  QStringLiteral("мышь: запись сдвинута на час"));
            check(run->store.undoOffer().has_value(), QStringLiteral("мышь: сдвиг можно отменить"));
            run->store.performUndo();
            check(spans(*run, wall(b, 9, 0), wall(b, 11, 30)),
                  QStringLiteral("мышь: отмена вернула время"));
        },
        [run, b] {
            refocus(*run);
            after(0.4, [run, b] {
                // 11.45 hours is 1.8 pt above the block's 11:30 bottom at 36 pt per hour, inside
                // the bottom grab zone; half an hour down ends it at 12:00.
                drag(
                    run, 11.45, 11.95,
                    [run, b](QWidget*) {
                        check(spans(*run, wall(b, 9, 0), wall(b, 12, 0)),
                              QStringLiteral("мышь: нижний край"));
                        run->store.performUndo();
                    },
                    [run, b] {
                        refocus(*run);
                        after(0.4, [run, b] {
                            // 9.05 hours is 1.8 pt below the top edge; an hour down starts the
                            // block at 10:00 and keeps its 11:30 end.
                            drag(
                                run, 9.05, 10.05,
                                [run, b](QWidget*) {
                                    check(spans(*run, wall(b, 10, 0), wall(b, 11, 30)),
                                          QStringLiteral("мышь: верхний край"));
                                    run->store.performUndo();
                                },
                                [run] {
                                    run->entriesBefore = run->store.entries().size();
                                    refocus(*run);
                                    after(0.4, [run] {
                                        // A sweep over the empty 18:00 to 19:30 should open the
                                        // editor while the store's entry count stays unchanged
                                        // until it is saved.
                                        drag(
                                            run, 18.0, 19.5,
                                            [run](QWidget* window) {
                                                QDialog* sheet = attachedSheet(window);
                                                check(sheet != nullptr,
                                                      QStringLiteral("мышь: протягивание "
                                                                     "открывает редактор"));
                                                check(run->store.entries().size() ==
                                                          run->entriesBefore,
                                                      QStringLiteral("мышь: запись ещё не "
                                                                     "создана"));
                                                if (sheet)
                                                    capture(sheet,
                                                            run->folder +
                                                                QStringLiteral("/cal-new.png"));
                                            },
                                            [] {
                                                printLine(QStringLiteral("CALDONE"));
                                                // CALDONE marks the end of the run; the exit status
                                                // is 1 when any check failed.
                                                QCoreApplication::exit(failures() > 0 ? 1 : 0);
                                            });
                                    });
                                });
                        });
                    });
            });
        });
}

} // namespace

void runCalendarTest(AppDelegate& delegate, const QString& folder)
{
    // The pictures show every move at its end (the report's entrances too).
    Motion::setAnimationsEnabled(false);
    Store& store = delegate.store();
    Defaults& defaults = store.defaults();
    const Moment now = store.now();
    // Today in the Cal::ru calendar; the sample day is the day before, or 86400 s earlier when
    // addDays gives nothing.
    const Interval day = CalendarDays::day(Cal::ru(), now);
    const Moment b = CalendarDays::addDays(Cal::ru(), day.start, -1).value_or(day.start - 86400.0);
    // Shared so every chained, delayed lambda keeps the run alive after this function returns.
    const auto run = std::make_shared<Run>(Run{store, defaults, folder, b, {}, 0, 0, {}, {}});

    // The core checks use today's interval, not the sample day.
    for (const CheckLine& line : CoreChecks::calendar(day))
        check(line.ok, line.label);

    // Sample data on the day before today.
    const Project design =
        store.addProject(QStringLiteral("Дизайн"), ProjectColor(QStringLiteral("purple")));
    const Project site =
        store.addProject(QStringLiteral("Сайт"), ProjectColor(QStringLiteral("orange")));
    const Project client =
        store.addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("blue")));
    // Each sample goes into the store through upsert; the returned copy keeps the id that spans()
    // looks up.
    auto sample = [&](const char* title, std::optional<QUuid> project, Moment start, Moment end,
                      const char* note) {
        Entry e;
        e.title = QString::fromUtf8(title);
        e.projectID = project;
        e.start = start;
        e.end = end;
        e.note = QString::fromUtf8(note);
        store.upsert(e);
        return e;
    };
    // The block the mouse checks drag: 9:00 to 11:30.
    run->sample =
        sample("Макет главной", design.id, wall(b, 9, 0), wall(b, 11, 30), "Правки после созвона");
    sample("Созвон", client.id, wall(b, 11, 30), wall(b, 12, 0), "");
    sample("Вёрстка", site.id, wall(b, 13, 0), wall(b, 15, 0), "");
    // Overlaps "Вёрстка" (13:00 to 15:00), so the picture shows two columns; "Короткая" lasts six
    // minutes, a very short block.
    sample("Почта", std::nullopt, wall(b, 14, 0), wall(b, 14, 15), "");
    sample("Короткая", client.id, wall(b, 16, 0), wall(b, 16, 6), "");

    // The pictures are taken at zoom 1; zoom 0 is set again before the mouse window's page is
    // built.
    Settings::set(defaults, Settings::calendarZoom, 1);
    hosted(*run, b, std::nullopt, QSize(760, 620), QStringLiteral("cal-dark"), Scheme::Dark);
    hosted(*run, b, std::nullopt, QSize(760, 620), QStringLiteral("cal-light"), Scheme::Light);
    // The same day with the sample entry shown as hovered.
    hosted(*run, b, run->sample.id, QSize(760, 620), QStringLiteral("cal-hover"), Scheme::Dark);

    // The journal window on its entries page in calendar mode.
    Settings::set(defaults, Settings::journalMode,
                  QString::fromUtf8(JournalMode{JournalMode::calendar}.rawValue()));
    // The application's journal, opened the way the program's menus open it.
    delegate.shell().journal(SidebarItem(SidebarItem::journal));
    QPointer<QWidget> journal(delegate.journal().window());
    // The journal is captured at 1.2 s, then the calendar mode setting is removed so it does not
    // stay set.
    after(1.2, [run, journal] {
        if (journal && journal->isVisible())
            capture(journal, run->folder + QStringLiteral("/cal-window.png"));
        run->defaults.remove(Settings::journalMode.key());
    });

    // Three days before the sample day, expected to hold no entries; 259200 s is three days when
    // addDays gives nothing.
    const Moment empty = CalendarDays::addDays(Cal::ru(), b, -3).value_or(b - 259200.0);
    hosted(*run, empty, std::nullopt, QSize(520, 420), QStringLiteral("cal-empty"), Scheme::Dark);

    // The window the mouse checks drive, at 36 pt per hour.
    Settings::set(defaults, Settings::calendarZoom, 0);
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Tavrine"));
    window->setGeometry(80, 80, 760, 620);
    run->mouseWindow = window;
    // The page is built at 1.5 s, after the captures at 1.0 s and 1.2 s have been taken.
    after(1.5, [run] {
        QWidget* window = run->mouseWindow;
        if (!window) return;
        auto* page = new DayCalendarPage(run->store, run->defaults, run->b);
        openSheets(page, sheetsFor(*run, window));
        auto* box = new QVBoxLayout(window);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(page);
        window->show();
        refocus(*run);
        refocus(*run);
        // The drags start 0.4 s after the window is shown and focused.
        after(0.4, [run] { mouseChecks(run); });
    });
}

} // namespace DebugSnapshots
