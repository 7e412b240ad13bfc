// The task board group of the second half: the fixture task "Доска" walks through the kanban
// columns and onto the priority, project and due boards by the columns' own drop actions; then
// three boards are pictured while it is still there, and it is deleted. The pictures of the
// segment controls and of the report page follow, whether the fixture was there or not.

#include "diagnostics/CoreChecks.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/SelfCheck.h"
#include "journal/TaskBoardView.h"
#include "journal/core/TaskLayout.h"
#include "kit/TavrineSegments.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Period.h"
#include "platform/Language.h"
#include "reports/ReportContent.h"
#include "reports/ReportView.h"
#include "store/Store.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

namespace SelfCheck {

namespace {

// Delivers the posted events of `root` and of every object under it, the deepest first: a layout
// that settles asks its parent's to settle in turn, so parents come after their children, and a
// second round takes what the first one raised.
void sendPostedEventsWithin(QWidget& root)
{
    for (int round = 0; round < 2; ++round) {
        const QList<QObject*> found = root.findChildren<QObject*>();
        QList<QPointer<QObject>> objects(found.crbegin(), found.crend());
        for (const QPointer<QObject>& o : objects)
            if (o) QCoreApplication::sendPostedEvents(o, 0);
        QCoreApplication::sendPostedEvents(&root, 0);
    }
}

} // namespace

void picture(Context& c, QWidget* view, QSize size, const QString& name,
             std::optional<Scheme> scheme, Paper paper)
{
    QWidget frame;
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    if (scheme)
        frame.setPalette(*scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
    frame.setAutoFillBackground(true);
    QPalette p = frame.palette();
    if (paper == Paper::notch) p.setColor(QPalette::Window, Theme::color(Role::NotchPaper, &frame));
    frame.setPalette(p);
    auto* box = new QVBoxLayout(&frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view);
    frame.resize(size);
    frame.show();
    // Layout and polish, which come as posted events; not the timers, which would run the
    // run's later steps in the middle of this one, and not the events of other windows: every
    // window shown for a later picture would be painted here, in the middle of the step.
    sendPostedEventsWithin(frame);
    // The report's entrances end at once in a diagnostic run; a picture taken from a test run
    // shows their end as well.
    for (ReportContent* content : frame.findChildren<ReportContent*>())
        content->settle();
    QDir().mkpath(c.folder);
    DebugSnapshots::writePngSoon(frame.grab().toImage(),
                                 QDir(c.folder).filePath(name + QStringLiteral(".png")));
}

namespace {

// The three segment controls of the program: the task layouts (icons with their names as help),
// the report periods and the settings tabs, each with a fixed selection.
QWidget* segments()
{
    auto* view = new QWidget;
    auto* stack = new QVBoxLayout(view);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    QList<TavrineSegments::Item> layouts;
    for (const TaskLayout l : TaskLayouts::all())
        layouts.append(
            {QVariant(int(l)), std::nullopt, TaskLayouts::icon(l), L(TaskLayouts::tooltipKey(l))});
    auto* tasks = new TavrineSegments(layouts, TavrineSegments::Size::compact);
    tasks->setSelection(int(TaskLayout::kanban));
    QList<TavrineSegments::Item> periods;
    for (const Period& p : Period::allCases())
        periods.append({QVariant(int(p.value)), L(p.rawValue()), std::nullopt, std::nullopt});
    auto* report = new TavrineSegments(periods, TavrineSegments::Size::compact);
    report->setSelection(int(Period::week));
    auto* settings =
        new TavrineSegments({{QVariant(0), L("Основные"), std::nullopt, std::nullopt},
                             {QVariant(1), L("Дополнительно"), std::nullopt, std::nullopt}},
                            TavrineSegments::Size::large);
    settings->setSelection(0);
    for (QWidget* control : {tasks, report, settings})
        stack->addWidget(control, 0, Qt::AlignLeft);
    stack->addStretch(1);
    return view;
}

} // namespace

void taskBoard(Context& c)
{
    const std::optional<QUuid> client =
        c.client ? std::optional<QUuid>(c.client->id) : std::nullopt;
    const CoreChecks::TaskBoardRun run = CoreChecks::taskBoard(c.store, client, Cal::ru());
    for (const CheckLine& line : run.lines)
        c.check(line.label, line.ok);
    if (run.task) {
        picture(c, new TaskBoardView(c.store, TaskLayout::kanban), QSize(860, 460),
                QStringLiteral("board-kanban"));
        picture(c, new TaskBoardView(c.store, TaskLayout::priority), QSize(1120, 460),
                QStringLiteral("board-priority"), std::nullopt, Paper::notch);
        picture(c, new TaskBoardView(c.store, TaskLayout::project), QSize(1000, 460),
                QStringLiteral("board-project"));
    } else {
        c.check.missing(QStringLiteral("задача «Доска»"));
    }
    picture(c, segments(), QSize(460, 170), QStringLiteral("segments"), Scheme::Dark);
    picture(c, new ReportView({c.store, c.defaults, c.store.language()}), QSize(980, 620),
            QStringLiteral("report-view"), Scheme::Dark);
    // The pictures are written at once, so the fixture goes right after them.
    if (run.task) c.store.deleteTask(*run.task);
}

} // namespace SelfCheck
