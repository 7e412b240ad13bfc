// TAVRINE_SNAPSHOT: reference pictures of the notch panel collapsed and open, with a small set
// of sample data, of the journal window, and of the task rows with the emoji grid; the lines of
// the last task and of the journal window's lists and switches; an orderly end at 8.4 s.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "journal/JournalWindowController.h"
#include "journal/TaskListRow.h"
#include "kit/Theme.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "platform/Settings.h"
#include "store/Store.h"
#include "tasks/TaskEmoji.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

namespace DebugSnapshots {

namespace {

// The first visible top-level window that is not the notch panel, in the application's list.
QWidget* firstOtherWindow(const QPointer<QWidget>& panel)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != panel.data() && w->isVisible() && w->isWindow()) return w;
    return nullptr;
}

void stage(Store& store, Defaults& defaults)
{
    Project client =
        store.addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("blue")));
    client.emoji = QStringLiteral("💻");
    store.updateProject(client);
    store.addTask(QStringLiteral("!! Позвонить в банк"));
    if (!store.tasks().isEmpty()) {
        TodoTask last = store.tasks().last();
        last.emoji = QStringLiteral("📞");
        store.updateTask(last);
    }
    store.addTask(QStringLiteral("Сверстать лендинг"), client.id);
    Settings::set(defaults, Settings::notchTab, QStringLiteral("tasks"));
    const QList<TodoTask>& tasks = store.tasks();
    printLine(QStringLiteral("PARSE: ") +
              (tasks.isEmpty() ? QStringLiteral("-")
                               : QString::number(tasks.last().priority) + QStringLiteral(" «") +
                                     tasks.last().title + QStringLiteral("»")));
}

// The faint 1-point line between two rows, as the journal's lists draw theirs: the primary
// colour at low opacity, so it follows the scheme of the view it lies in.
class RowDivider : public QWidget {
public:
    RowDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Theme::color(Role::Primary, this, 0.1));
    }
};

// The store's task rows, each followed by a divider, and the emoji grid with "📞" chosen.
QWidget* taskRowsAndEmoji(Store& store)
{
    auto* view = new QWidget;
    view->setFixedWidth(600);
    auto* stack = new QVBoxLayout(view);
    stack->setContentsMargins(0, 20, 0, 0);
    stack->setSpacing(0);
    for (const TodoTask& task : store.tasks()) {
        auto* row = new QWidget;
        auto* pad = new QVBoxLayout(row);
        pad->setContentsMargins(20, 0, 20, 0);
        pad->addWidget(new TaskListRow(store, task));
        stack->addWidget(row);
        stack->addWidget(new RowDivider);
    }
    auto* grid = new QWidget;
    auto* gridPad = new QVBoxLayout(grid);
    gridPad->setContentsMargins(20, 20, 20, 20);
    gridPad->addWidget(new EmojiGrid(QStringLiteral("📞")), 0, Qt::AlignLeft);
    stack->addWidget(grid);
    stack->addStretch(1);
    return view;
}

} // namespace

void runSnapshotTest(AppDelegate& delegate, const QString& folder)
{
    NotchController* notch = delegate.notch();
    if (!notch) {
        std::fprintf(stderr, "TAVRINE_SNAPSHOT: no notch panel\n");
        exitNow(0);
    }
    Store& store = delegate.store();
    Defaults& defaults = store.defaults();
    const QPointer<QWidget> panel(&notch->panel());
    const QString dir = folder + u'/';

    after(1.0, [panel, dir] { capture(panel.data(), dir + QStringLiteral("1-collapsed.png")); });
    after(1.1, [&store, &defaults] { stage(store, defaults); });
    after(1.15, [&store, notch] {
        store.start(QStringLiteral("Звонок клиенту"), std::nullopt, Given<double>(),
                    QStringLiteral("📞"));
        notch->model().setPickingEmoji(true);
    });
    after(1.2, [notch] { notch->expand(); });
    after(2.2, [panel, dir] { capture(panel.data(), dir + QStringLiteral("2-expanded.png")); });
    after(3.4, [panel, dir] { capture(panel.data(), dir + QStringLiteral("3-emoji-row.png")); });
    after(3.6, [notch] { notch->collapse(); });
    after(4.6, [panel, dir, &delegate] {
        capture(panel.data(), dir + QStringLiteral("1b-collapsed-emoji.png"));
        delegate.journal().show(SidebarItem(SidebarItem::notes));
    });
    after(6.3, [panel] { dumpTables(firstOtherWindow(panel)); });
    after(6.5, [panel, dir] {
        if (QWidget* w = firstOtherWindow(panel)) capture(w, dir + QStringLiteral("4-journal.png"));
    });
    after(6.7, [&delegate] { delegate.journal().show(SidebarItem(SidebarItem::report)); });
    after(8.0, [&store, dir] {
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        QWidget* view = taskRowsAndEmoji(store);
        render(view, dir + QStringLiteral("5-report.png"));
        delete view;
    });
    after(8.4, [] { terminate(); });
}

} // namespace DebugSnapshots
