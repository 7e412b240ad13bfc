// TAVRINE_DRAGTEST: presses, clicks and drags on the open notch panel's tab strip (and in one
// variant a click on its start button), as synthetic mouse events handed straight to the panel,
// with a log line on standard error after each step showing the tab settings, and a watchdog
// thread that reports on standard output whenever the main thread has not run for over a
// second. The process exits with status 0 after 5 s.
//
// The points are read from the panel's own views when each press is made, wherever the panel
// draws them: the strip's second tab (the first when it has only one) and the start button.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "notch/ExpandedView.h"
#include "notch/NotchController.h"
#include "notch/NotchControls.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchRootView.h"
#include "notch/NotchTabStrip.h"
#include "notch/TimerInputRow.h"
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
#include <optional>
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
// to the widget that took the press, as the window system does. The points are in the panel's
// coordinates, origin at its top left.
struct Mouse {
    NotchController* notch;
    QPointer<NotchPanel> panel;
    QPointer<QWidget> pressed;
    // The press on the strip, read from the panel when it is made; the drags and releases that
    // follow are measured from it (the dragged tab moves under them). None: the strip did not
    // show, and nothing is sent to it.
    std::optional<QPointF> anchor;
    // The start button, read when it is pressed.
    std::optional<QPointF> button;

    void send(QEvent::Type type, QPointF at)
    {
        QWidget* window = panel;
        if (!window) return;
        if (type == QEvent::MouseButtonPress) pressed = window->childAt(at.toPoint());
        QWidget* target = pressed ? pressed.data() : window->childAt(at.toPoint());
        if (!target) target = window;
        const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, target->mapFrom(window, at), at, window->mapToGlobal(at), which,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
        if (type == QEvent::MouseButtonRelease) pressed = nullptr;
    }

    // The open panel's view, none while it is collapsed.
    ExpandedView* expanded() const
    {
        auto* root = panel ? qobject_cast<NotchRootView*>(panel->content()) : nullptr;
        return root ? root->expandedView() : nullptr;
    }

    // The panel stays open until the mode's first press. At a first start the onboarding
    // window shown just before the mode takes the keyboard, and the panel closes as it does
    // whenever it loses the keyboard: it opens again, and has settled by the first press.
    QMetaObject::Connection keepOpen;
    void keepOpenUntilFirstPress()
    {
        NotchController* n = notch;
        keepOpen = QObject::connect(&n->model(), &NotchModel::changed, n, [n] {
            if (!n->model().expanded()) QTimer::singleShot(0, n, [n] { n->expand(); });
        });
    }
    void firstPress() { QObject::disconnect(keepOpen); }

    // Where a press on the strip goes: the middle of its second tab (its first when it has
    // only one), or with `right` a point 20 further right, kept on that tab's label. None
    // while the strip does not show.
    std::optional<QPointF> tab(bool right) const
    {
        ExpandedView* view = expanded();
        NotchTabStrip* strip = view ? view->tabStrip() : nullptr;
        if (!strip || !strip->isVisible() || strip->ids().isEmpty()) return std::nullopt;
        const QRectF frame = strip->drawnFrame(std::min<int>(1, int(strip->ids().size()) - 1));
        const QPointF at(right ? std::min(frame.center().x() + 20, frame.right())
                               : frame.center().x(),
                         frame.center().y());
        return strip->mapTo(panel.data(), at);
    }

    // The middle of the start button, none while it does not show.
    std::optional<QPointF> startButton() const
    {
        ExpandedView* view = expanded();
        QWidget* start = view ? view->inputRow()->startStopButton() : nullptr;
        if (!start || !start->isVisible()) return std::nullopt;
        return start->mapTo(panel.data(), QRectF(start->rect()).center());
    }

    // An event on the strip, `dx` right of the anchor.
    void onStrip(QEvent::Type type, double dx)
    {
        if (anchor) send(type, *anchor + QPointF(dx, 0));
    }
    void onButton(QEvent::Type type)
    {
        if (button) send(type, *button);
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

    const auto mouse = std::make_shared<Mouse>(Mouse{notch, &notch->panel()});
    notch->expand();
    mouse->keepOpenUntilFirstPress();
    g_heartbeat = steadyMs();
    auto* beat = new QTimer(QCoreApplication::instance());
    QObject::connect(beat, &QTimer::timeout, [] { g_heartbeat = steadyMs(); });
    beat->start(100);
    std::thread(watchdog).detach();

    const QString& v = variant;
    using E = QEvent;

    after(1.5, [mouse, log, right = v == QStringLiteral("v2")] {
        log(QStringLiteral("start"));
        mouse->firstPress();
        mouse->anchor = mouse->tab(right);
        mouse->onStrip(E::MouseButtonPress, 0);
        log(QStringLiteral("after down"));
    });
    if (v == QStringLiteral("play")) {
        after(1.2, [mouse] {
            mouse->firstPress();
            mouse->button = mouse->startButton();
            mouse->onButton(E::MouseButtonPress);
        });
        after(1.3, [mouse] { mouse->onButton(E::MouseButtonRelease); });
        after(1.8, [log, &store] {
            log(QStringLiteral("running=") +
                (store.runningIndex() ? QStringLiteral("true") : QStringLiteral("false")));
        });
    } else if (v == QStringLiteral("click")) {
        after(1.6, [mouse] { mouse->onStrip(E::MouseButtonRelease, 0); });
        after(2.0, [log] { log(QStringLiteral("after click")); });
    } else if (v == QStringLiteral("v2")) {
        after(1.5, [mouse] { mouse->onStrip(E::MouseButtonRelease, 0); });
        for (int i = 1; i <= 40; ++i)
            after(1.5 + 0.03 * i, [mouse, i] { mouse->onStrip(E::MouseMove, 4 * i); });
        after(1.6, [mouse] { mouse->onStrip(E::MouseButtonPress, 0); });
        after(3.0, [mouse, log] {
            mouse->onStrip(E::MouseButtonRelease, 160);
            log(QStringLiteral("up"));
        });
    } else if (v == QStringLiteral("drag")) {
        for (int i = 1; i <= 40; ++i)
            after(1.6 + 0.03 * i, [mouse, log, i] {
                mouse->onStrip(E::MouseMove, 4 * i);
                if (i % 10 == 0) log(QStringLiteral("drag ") + QString::number(i));
            });
        after(3.0, [mouse, log] {
            mouse->onStrip(E::MouseButtonRelease, 160);
            log(QStringLiteral("up"));
        });
    }
    after(5.0, [log] {
        log(QStringLiteral("done"));
        exitNow(0);
    });
}

} // namespace DebugSnapshots
