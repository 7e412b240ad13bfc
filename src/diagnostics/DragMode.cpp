// TAVRINE_DRAGTEST: presses, clicks and drags on the open notch panel's tab strip (and in one
// variant a click in its header), as synthetic mouse events handed straight to the panel, with a
// log line on standard error after each step showing the tab settings, and a watchdog thread
// that reports on standard output whenever the main thread has not run for over a second.
// The process exits with status 0 after 5 s.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "notch/NotchController.h"
#include "notch/NotchPanel.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace DebugSnapshots {

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The last moment the main thread ran its heartbeat; shared with the watchdog.
std::atomic<qint64> g_heartbeat{0};

void watchdog()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double stuck = double(steadyMs() - g_heartbeat.load()) / 1000.0;
        if (stuck > 1.0)
            printLine(QStringLiteral("DRAGTEST main thread stuck ") + fixed(stuck, 1) +
                      QStringLiteral(" s"));
    }
}

// The panel's mouse: each event goes to the widget under its point, and a drag or a release
// to the widget that took the press, as the window system does.
struct Mouse {
    QPointer<QWidget> panel;
    QPointer<QWidget> pressed;

    void send(QEvent::Type type, double x, double depth)
    {
        QWidget* window = panel;
        if (!window) return;
        // The spec's points are given as a depth below the top edge: Qt's y.
        const QPointF at(x, depth);
        if (type == QEvent::MouseButtonPress) pressed = window->childAt(at.toPoint());
        QWidget* target = pressed ? pressed.data() : window->childAt(at.toPoint());
        if (!target) target = window;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, target->mapFrom(window, at), at, window->mapToGlobal(at), button,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
        if (type == QEvent::MouseButtonRelease) pressed = nullptr;
    }
};

} // namespace

void runDragTest(AppDelegate& delegate, const QString& variant)
{
    NotchController* notch = delegate.notch();
    if (!notch) {
        std::fprintf(stderr, "TAVRINE_DRAGTEST: no notch panel\n");
        exitNow(0);
    }
    Store& store = delegate.store();
    Defaults& defaults = store.defaults();
    const auto log = [&defaults](const QString& step) {
        const auto setting = [&defaults](const QString& key) {
            return defaults.has(key) ? defaults.string(key) : QStringLiteral("-");
        };
        const QByteArray line = (QStringLiteral("DRAGTEST ") + step + QStringLiteral(" tab=") +
                                 setting(Settings::notchTab.key()) + QStringLiteral(" order=") +
                                 setting(Settings::notchTabOrder.key()))
                                    .toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
    };

    notch->expand();
    g_heartbeat = steadyMs();
    auto* beat = new QTimer(QCoreApplication::instance());
    QObject::connect(beat, &QTimer::timeout, [] { g_heartbeat = steadyMs(); });
    beat->start(100);
    std::thread(watchdog).detach();

    const auto mouse = std::make_shared<Mouse>(Mouse{&notch->panel(), {}});
    const QString& v = variant;
    const double x0 = v == QStringLiteral("v2") ? 145 : 125;
    constexpr double strip = 122;

    after(1.5, [mouse, log, x0] {
        log(QStringLiteral("start"));
        mouse->send(QEvent::MouseButtonPress, x0, strip);
        log(QStringLiteral("after down"));
    });
    if (v == QStringLiteral("play")) {
        after(1.2, [mouse] { mouse->send(QEvent::MouseButtonPress, 454, 66); });
        after(1.3, [mouse] { mouse->send(QEvent::MouseButtonRelease, 454, 66); });
        after(1.8, [log, &store] {
            log(QStringLiteral("running=") +
                (store.runningIndex() ? QStringLiteral("true") : QStringLiteral("false")));
        });
    } else if (v == QStringLiteral("click")) {
        after(1.6, [mouse] { mouse->send(QEvent::MouseButtonRelease, 125, strip); });
        after(2.0, [log] { log(QStringLiteral("after click")); });
    } else if (v == QStringLiteral("v2")) {
        after(1.5, [mouse] { mouse->send(QEvent::MouseButtonRelease, 145, strip); });
        for (int i = 1; i <= 40; ++i)
            after(1.5 + 0.03 * i,
                  [mouse, i] { mouse->send(QEvent::MouseMove, 145 + 4 * i, strip); });
        after(1.6, [mouse] { mouse->send(QEvent::MouseButtonPress, 145, strip); });
        after(3.0, [mouse, log] {
            mouse->send(QEvent::MouseButtonRelease, 305, strip);
            log(QStringLiteral("up"));
        });
    } else if (v == QStringLiteral("drag")) {
        for (int i = 1; i <= 40; ++i)
            after(1.6 + 0.03 * i, [mouse, log, i] {
                mouse->send(QEvent::MouseMove, 125 + 4 * i, strip);
                if (i % 10 == 0) log(QStringLiteral("drag ") + QString::number(i));
            });
        after(3.0, [mouse, log, x0] {
            mouse->send(QEvent::MouseButtonRelease, x0 + 160, strip);
            log(QStringLiteral("up"));
        });
    }
    after(5.0, [log] {
        log(QStringLiteral("done"));
        exitNow(0);
    });
}

} // namespace DebugSnapshots
