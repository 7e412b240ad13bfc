#include "diagnostics/DebugSnapshots.h"

#include "diagnostics/Modes.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace DebugSnapshots {

void runIfRequested(AppDelegate&) {}

void after(double seconds, std::function<void()> step)
{
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, std::move(step));
}

void capture(QWidget* window, const QString& path)
{
    if (window)
        window->grab().save(path, "PNG");
}

void render(QWidget* view, const QString& path)
{
    if (view)
        view->grab().save(path, "PNG");
}

void dumpTables(QWidget*) {}

bool check(bool condition, const QString& label)
{
    std::printf("%s %s\n", condition ? "OK  " : "FAIL", label.toUtf8().constData());
    std::fflush(stdout);
    return condition;
}

} // namespace DebugSnapshots
