// TAVRINE_ANIMTEST: watches the notch panel's window every 10 ms while the panel opens, its
// emoji and new-project rows open and close, it becomes key and closes; prints what it saw in
// lines beginning with "ANIM" and ends the program in order after 6 s.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <set>

namespace DebugSnapshots {

namespace {

QString decimal(double v)
{
    // Shortest round-trip form with ".0" added to whole numbers: 48 prints "48.0", 12.5 stays
    // "12.5", and 1e+20 keeps its exponent.
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
    return s;
}

QString boolText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// What the sampling timer and the steps share.
struct Watch {
    // A set, so each distinct window height appears once, in ascending order, however many samples
    // saw it.
    std::set<double> heights;
    bool everHidden = false;
    // QPointer because the timer belongs to the application object and may be gone when the last
    // step runs.
    QPointer<QTimer> timer;
};

} // namespace

void runAnimationTest(AppDelegate& delegate)
{
    NotchController* notch = delegate.notch();
    if (!notch) {
        // Without a notch panel there is nothing to watch: the run ends at once with status 0.
        std::fprintf(stderr, "TAVRINE_ANIMTEST: no notch panel\n");
        exitNow(0);
    }
    NotchModel& model = notch->model();
    NotchPanel& panel = notch->panel();
    // Shared so the sampling lambda and the timed steps keep the same Watch alive after this
    // function returns.
    const auto watch = std::make_shared<Watch>();

    auto* timer = new QTimer(QCoreApplication::instance());
    // PreciseTimer keeps the 10 ms sampling interval close to exact, so short animation frames are
    // not skipped.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [watch, &model, &panel] {
        // Heights are gathered only while the model says expanded, so the collapsed size stays out
        // of the list.
        if (model.expanded()) watch->heights.insert(panel.frameGeometry().height());
        if (!panel.isVisible()) watch->everHidden = true;
    });
    timer->start(10);
    watch->timer = timer;

    // Timeline: expand at 0.5 s, emoji picker open 1.5 to 2.5 s, new-project row open 3.5 to 4.5
    // s, collapse at 5.0 s, report and end at 6.0 s.
    after(0.5, [notch] { notch->expand(); });
    after(1.5, [&model] { model.setPickingEmoji(true); });
    after(2.5, [&model, &panel] {
        // Prints the model's shape height next to the window's frame height while the picker is
        // open, before closing it.
        printLine(QStringLiteral("ANIM shape: ") + decimal(model.shapeSize().height()) +
                  QStringLiteral(" window: ") + decimal(panel.frameGeometry().height()));
        model.setPickingEmoji(false);
    });
    after(3.5, [&model] { model.setCreatingProject(true); });
    after(4.5, [watch, &model, &panel] {
        model.setCreatingProject(false);
        QStringList heights;
        for (double h : watch->heights)
            heights << decimal(h);
        printLine(QStringLiteral("ANIM window heights while expanded: [") +
                  heights.join(QStringLiteral(", ")) + QLatin1Char(']'));
        // Raising and activating now lets the 5.0 s step report whether the panel was key before
        // collapse.
        panel.raise();
        panel.activateWindow();
    });
    after(5.0, [notch, &panel] {
        printLine(QStringLiteral("ANIM key before collapse: ") + boolText(panel.isActiveWindow()));
        notch->collapse();
        // Read straight after collapse(), before the event loop has run again.
        const bool ignores = panel.ignoresMouse();
        printLine(QStringLiteral("ANIM key after collapse: ") + boolText(panel.isActiveWindow()) +
                  QStringLiteral(" visible: ") + boolText(panel.isVisible()) +
                  QStringLiteral(" ignores: ") + boolText(ignores));
    });
    after(6.0, [watch, &panel] {
        // The sampler is stopped first so no sample lands between this report and terminate().
        if (watch->timer) watch->timer->stop();
        printLine(QStringLiteral("ANIM collapsed window: ") +
                  sizeText(QSizeF(panel.frameGeometry().size())) +
                  QStringLiteral(" ever hidden in samples: ") + boolText(watch->everHidden));
        terminate();
    });
}

} // namespace DebugSnapshots
