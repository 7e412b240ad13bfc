#include "diagnostics/TimerScripts.h"

#include "kit/Theme.h"
#include "notch/MenuBarIcon.h"
#include "notch/MenuBarItem.h"
#include "notch/NotchController.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchTabs.h"
#include "notch/StopBurst.h"
#include "platform/Settings.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <memory>

namespace TimerScripts {

QString file(const QString& folder, const QString& name)
{
    return folder + u'/' + name;
}

QString decimals(double value, int places)
{
    return QString::number(value, 'f', places);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString lockFrameText(const std::optional<QRectF>& frame)
{
    if (!frame) return QStringLiteral("нет");
    const auto cut = [](double v) { return QString::number(qint64(std::trunc(v))); };
    return cut(frame->left()) + QChar(0x2026) + cut(frame->left() + frame->width());
}

namespace {

// Net seconds of the first entry, or -1 when there is none.
double firstNet(const Store& store, Moment now)
{
    return store.entries().isEmpty() ? -1.0 : store.entries().first().duration(now);
}

} // namespace

QString pauseStopwatchLine(const Store& store, Moment now)
{
    const auto running = store.running();
    return QStringLiteral("PAUSETEST stopwatch: ") +
           decimals(running ? running->duration(now) : -1.0, 1);
}

QString pauseSavedLine(const Store& store, Moment now)
{
    return QStringLiteral("PAUSETEST saved: ") + decimals(firstNet(store, now), 1);
}

QString pauseStillRunningLine(const Store& store)
{
    return QStringLiteral("PAUSETEST timer still running at 4s wall/2s net: ") +
           boolText(store.runningIndex().has_value());
}

QString pauseFinishedLine(const Store& store, Moment now)
{
    double wall = -1.0;
    if (!store.entries().isEmpty() && store.entries().first().end)
        wall = *store.entries().first().end - store.entries().first().start;
    return QStringLiteral("PAUSETEST timer finished: ") +
           boolText(!store.runningIndex().has_value()) + QStringLiteral(" net: ") +
           decimals(firstNet(store, now), 1) + QStringLiteral(" wall: ") + decimals(wall, 1);
}

QString timerLine(const Store& store, const NotchModel& model, Moment now)
{
    const QString duration = store.entries().isEmpty()
                                 ? QStringLiteral("-")
                                 : decimals(store.entries().first().duration(now), 2);
    const auto timeUp = model.timeUp();
    return QStringLiteral("TIMERTEST running: ") + boolText(store.runningIndex().has_value()) +
           QStringLiteral(" duration: ") + duration + QStringLiteral(" banner: ") +
           (timeUp ? timeUp->title : QStringLiteral("нет")) + QStringLiteral(" expanded: ") +
           boolText(model.expanded());
}

QString tickLine(const NotchModel& model, int panelWidth)
{
    return QStringLiteral("TICKTEST lockFrame: ") + lockFrameText(model.lockFrame) +
           QStringLiteral(" panel width: ") + QString::number(panelWidth);
}

QRect burstWindowFrame(const QRect& screen)
{
    const QSize box = StopBurst::boxSize;
    return QRect(screen.left() + 200, screen.top() + screen.height() - 200 - box.height(),
                 box.width(), box.height());
}

QWidget* burst(const Host& host, const QString& folder)
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette black = window->palette();
    black.setColor(QPalette::Window, Qt::black);
    window->setPalette(black);
    window->setAutoFillBackground(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    window->setGeometry(burstWindowFrame(screen ? screen->geometry() : QRect(0, 0, 800, 800)));
    auto* burst = new StopBurst(
        StopBurst::Spec{tav::Uuid::make(), Theme::system(SystemColor::Orange)}, window);
    burst->setGeometry(window->rect());
    window->show();
    window->raise();

    QPointer<QWidget> target(window);
    host.after(0.5, [host, target, folder] {
        if (target) host.capture(target, file(folder, QStringLiteral("6-burst.png")));
    });
    host.after(0.8, [host] { host.exit(); });
    return window;
}

void tick(const Host& host, const QString& folder)
{
    host.store.start(QStringLiteral("Тест"), std::nullopt, Given<double>(), QStringLiteral("📎"));
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("tick-%1.png").arg(i, 2, 10, QLatin1Char('0'));
        host.after(1.5 + 0.05 * i,
                   [host, folder, name] { host.capture(&host.notch.panel(), file(folder, name)); });
    }
    host.after(4.0, [host] {
        host.print(tickLine(host.notch.model(), host.notch.panel().frameGeometry().width()));
        host.exit();
    });
}

namespace {

// When the script's countdown should have run 2 s net (4 s after it started, with its 2 s pause),
// and how long after that the last line looks for it ended, or gives up waiting.
constexpr double kStillRunningAt = 8.0;

// Runs `step` once `seconds` have passed since `moment` (at once when they already have). The
// steps of the pause mode count from the moment the store recorded for the step before, not
// from the script's start: a step that runs late on a busy machine then shortens no interval
// after it, and each line reports what it waited for.
void afterMoment(const Host& host, Moment moment, double seconds, std::function<void()> step)
{
    host.after(std::max(0.0, (moment + seconds) - host.store.now()), std::move(step));
}

// When the running entry began its pause, or now.
Moment pausedAt(const Store& store)
{
    const auto running = store.running();
    return running && running->pausedAt ? *running->pausedAt : store.now();
}

// Seconds until the running entry has run `net` seconds (0 when it has or none runs).
double untilNet(const Store& store, double net)
{
    const auto running = store.running();
    return running ? std::max(0.0, net - running->duration(store.now())) : 0.0;
}

// Runs `report` once the running countdown has ended, looking first `from` seconds from now and
// giving up `until` seconds from now. The notch's once-a-second check ends a countdown at its
// first tick after the countdown is due: waiting for that end instead of guessing where the tick
// falls keeps a late tick on a busy machine from changing what is reported. The report comes on
// the turn after the end, so what the end brings (the banner, the open panel) is in place.
void whenEnded(const Host& host, double from, double until, std::function<void()> report)
{
    struct Wait {
        bool done = false;
        QMetaObject::Connection watch;
    };
    auto wait = std::make_shared<Wait>();
    const auto once = [wait, report = std::move(report)] {
        if (wait->done) return;
        wait->done = true;
        QObject::disconnect(wait->watch);
        report();
    };
    host.after(from, [host, wait, once] {
        if (!host.store.runningIndex()) {
            once();
            return;
        }
        wait->watch = QObject::connect(&host.store, &Store::changed, &host.store, [host, once] {
            if (!host.store.runningIndex()) host.after(0.0, once);
        });
    });
    host.after(until, once);
}

// The last line: the countdown ended by the notch's check, or still running at the deadline.
void pauseFinish(const Host& host)
{
    // The countdown is due 1 s after the line before.
    whenEnded(host, pauseFinishAt - kStillRunningAt, pauseFinishDeadline - kStillRunningAt, [host] {
        host.print(pauseFinishedLine(host.store, host.store.now()));
        host.exit();
    });
}

// The countdown's half of the pause mode, once the stopwatch has run its 2 s.
void pauseCountdown(const Host& host, const std::function<void(const char*)>& snapshot)
{
    Store& s = host.store;
    host.print(pauseStopwatchLine(s, s.now()));
    s.stop();
    host.print(pauseSavedLine(s, s.now()));
    s.start(QStringLiteral("Таймер"), std::nullopt, Given<double>(3.0));
    host.notch.model().setLocked(true);
    const Moment started = s.running() ? s.running()->start : s.now();
    afterMoment(host, started, 0.5, [host, snapshot] {
        host.store.togglePause();
        const Moment paused = pausedAt(host.store);
        afterMoment(host, paused, 0.7, [snapshot] { snapshot("p3-collapsed-locked.png"); });
        afterMoment(host, paused, 2.0, [host] {
            host.store.togglePause();
            host.after(untilNet(host.store, 2.0), [host] {
                host.print(pauseStillRunningLine(host.store));
                pauseFinish(host);
            });
        });
    });
}

} // namespace

void pause(const Host& host, const QString& folder)
{
    Store& store = host.store;
    const auto snapshot = [host, folder](const char* name) {
        host.capture(&host.notch.panel(), file(folder, QString::fromLatin1(name)));
    };

    store.start(QStringLiteral("Пауза"), std::nullopt, Given<double>::none());
    host.after(1.0, [host, snapshot] {
        host.store.togglePause();
        snapshot("p1-collapsed-paused.png");
        const Moment paused = pausedAt(host.store);
        afterMoment(host, paused, 0.6, [host] { host.notch.expand(); });
        afterMoment(host, paused, 1.6, [snapshot] { snapshot("p2-expanded-paused.png"); });
        afterMoment(host, paused, 2.0, [host, snapshot] {
            host.store.togglePause();
            host.notch.collapse();
            // The stopwatch has run 1 s before its pause; the line comes after another second.
            host.after(untilNet(host.store, 2.0),
                       [host, snapshot] { pauseCountdown(host, snapshot); });
        });
    });
}

void timer(const Host& host)
{
    host.store.start(QStringLiteral("Тест таймера"), std::nullopt, Given<double>(2.0));
    whenEnded(host, timerLineAt, timerDeadline, [host] {
        host.print(timerLine(host.store, host.notch.model(), host.store.now()));
        host.exit();
    });
}

} // namespace TimerScripts

namespace TimerScripts {

QString rectText(const QRectF& rect)
{
    const auto number = [](double v) {
        QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
        if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'n') && !t.contains(u'i'))
            t += QStringLiteral(".0");
        return t;
    };
    return u'(' + number(rect.x()) + QStringLiteral(", ") + number(rect.y()) +
           QStringLiteral(", ") + number(rect.width()) + QStringLiteral(", ") +
           number(rect.height()) + u')';
}

namespace {

// The colour word of a state: the rule colours by name, a project's own as "project".
QString colourName(const QColor& c)
{
    if (c == Theme::system(SystemColor::Red)) return QStringLiteral("red");
    if (c == Theme::system(SystemColor::Gray)) return QStringLiteral("gray");
    if (c == Theme::system(SystemColor::Blue)) return QStringLiteral("blue");
    return QStringLiteral("project");
}

} // namespace

QStringList menuBarStateLines(Moment now)
{
    struct Case {
        const char* label;
        std::optional<double> startedAgo; // none: no entry
        std::optional<double> planned;
        bool paused;
        bool green;
    };
    const Case cases[] = {
        {"нет записи", std::nullopt, std::nullopt, false, false},
        {"секундомер 0 мин", 30, std::nullopt, false, false},
        {"секундомер 25 мин", 1530, std::nullopt, false, true},
        {"секундомер 1:25", 5100, std::nullopt, false, false},
        {"секундомер 10:05", 36300, std::nullopt, false, false},
        {"таймер, осталось 24:30", 30, 1500.0, false, false},
        {"таймер, осталось 0:30", 1470, 1500.0, false, true},
        {"пауза", 720, std::nullopt, true, true},
    };
    QStringList lines;
    for (const Case& c : cases) {
        std::optional<Entry> entry;
        if (c.startedAgo) {
            Entry e;
            e.title = QStringLiteral("t");
            e.start = now - *c.startedAgo;
            e.planned = c.planned;
            if (c.paused) e.pausedAt = now;
            entry = e;
        }
        const std::optional<QColor> colour =
            c.green ? std::optional<QColor>(Theme::system(SystemColor::Green)) : std::nullopt;
        const MenuBarIconState s = MenuBarItem::state(entry, colour, true, now);
        QString word = s.text.value_or(QStringLiteral("nil")) + u'/' + colourName(s.color);
        if (s.isPaused) word += QStringLiteral("/paused");
        lines << QStringLiteral("MENUBAR ") + QString::fromUtf8(c.label) + u' ' + word;
    }
    return lines;
}

QImage menuBarIcons()
{
    constexpr int scale = 3;
    constexpr QSize cell(110 * scale, 28 * scale);
    struct Sample {
        std::optional<QString> text;
        SystemColor colour;
        bool paused;
    };
    const Sample samples[] = {
        {std::nullopt, SystemColor::Blue, false},
        {QStringLiteral("01:03:40"), SystemColor::Blue, false},
        {QStringLiteral("00:25:07"), SystemColor::Orange, false},
        {QStringLiteral("12:00:59"), SystemColor::Green, true},
        {QStringLiteral("00:00:30"), SystemColor::Red, false},
    };
    QImage canvas(QSize(5 * cell.width(), 2 * cell.height()), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&canvas);
    for (int row = 0; row < 2; ++row) {
        const bool dark = row == 0;
        const QColor ground = dark ? QColor::fromRgbF(0.04f, 0.11f, 0.22f, 1.0f)
                                   : QColor::fromRgbF(0.93f, 0.93f, 0.93f, 1.0f);
        p.fillRect(QRect(0, row * cell.height(), canvas.width(), cell.height()), ground);
        for (int i = 0; i < 5; ++i) {
            MenuBarIconState state;
            state.text = samples[i].text;
            state.color = Theme::system(samples[i].colour);
            state.isPaused = samples[i].paused;
            state.isDark = dark;
            QImage icon = MenuBarIcon::image(state, scale);
            icon.setDevicePixelRatio(1); // placed pixel for pixel: three times enlarged
            const QPoint at(i * cell.width() + (cell.width() - icon.width()) / 2,
                            row * cell.height() + (cell.height() - icon.height()) / 2);
            p.drawImage(at, icon);
        }
    }
    p.end();
    return canvas;
}

void menuBar(const Host& host, const QString& folder)
{
    for (const QString& line : menuBarStateLines(host.store.now()))
        host.print(line);
    const QImage icons = menuBarIcons();
    if (!icons.isNull()) icons.save(file(folder, QStringLiteral("icons.png")), "PNG");
    host.print(QStringLiteral("MENUBAR mode: ") + boolText(host.notch.model().menuBarMode()) +
               QStringLiteral(" panel visible collapsed: ") +
               boolText(host.notch.panel().isVisible()));
    host.store.addTask(QStringLiteral("!! Позвонить в банк"), std::nullopt, std::nullopt,
                       std::nullopt, 0, std::nullopt);
    Settings::set(Defaults::standard(), Settings::notchTab, NotchTabs::tasks);

    host.after(0.8, [host] { host.notch.expand(); });
    host.after(2.0, [host, folder] {
        QWidget& panel = host.notch.panel();
        const std::optional<NotchGeometry::Screen> screen = host.notch.screen();
        host.print(QStringLiteral("MENUBAR expanded visible: ") + boolText(panel.isVisible()) +
                   QStringLiteral(" frame: ") + rectText(QRectF(panel.frameGeometry())) +
                   QStringLiteral(" screen: ") + rectText(screen ? screen->frame : QRectF()));
        host.capture(&panel, file(folder, QStringLiteral("panel.png")));
        host.notch.collapse();
        host.print(QStringLiteral("MENUBAR collapsed visible: ") + boolText(panel.isVisible()));
        host.store.start(QStringLiteral("Тест"), std::nullopt, Given<double>::none());
    });
    host.after(2.6, [host] { host.terminate(); });
}

} // namespace TimerScripts
