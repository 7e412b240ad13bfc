#pragma once

#include "platform/Moment.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppDelegate;
class NotchController;
class NotchModel;
class QWidget;
class Store;

// The scripts of the diagnostic modes that drive the timer, the notch panel, the stop burst and
// the tray item's drawing.
// They reach the program through a host, so that the same script runs in the program (real
// delays, standard output, exiting the process) and in tests (virtual time, collected lines).
namespace TimerScripts {

struct Host {
    Store& store;
    NotchController& notch;
    // Runs a step `seconds` after the script started; equal delays keep their order.
    std::function<void(double seconds, std::function<void()> step)> after;
    // Writes one result line (without its line break).
    std::function<void(const QString& line)> print;
    // Writes a picture of a window to a PNG file; failures are silent.
    std::function<void(QWidget* window, const QString& path)> capture;
    // Ends the program at once with status 0.
    std::function<void()> exit;
    // Ends the program in order (the store is saved on the way).
    std::function<void()> terminate;
};

// A file in the output folder: the folder as it is, "/" and the name.
QString file(const QString& folder, const QString& name);
// A number with one or two decimals, whatever the locale ("2.0", "-1.0", "2.00").
QString decimals(double value, int places);
QString boolText(bool value);

// "нет", or the horizontal extent of the lock button, both ends cut to whole numbers: "10…30".
QString lockFrameText(const std::optional<QRectF>& frame);

// The lines of the timer modes, read from the store and the notch's model at `now`.
QString pauseStopwatchLine(const Store& store, Moment now);
QString pauseSavedLine(const Store& store, Moment now);
QString pauseStillRunningLine(const Store& store);
QString pauseFinishedLine(const Store& store, Moment now);
QString timerLine(const Store& store, const NotchModel& model, Moment now);
QString tickLine(const NotchModel& model, int panelWidth);

// The burst window's place: 280 x 260 with its lower left corner 200 points right of and above
// the lower left corner of a screen of `screen` size (y grows downwards here).
QRect burstWindowFrame(const QRect& screen);

// TAVRINE_BURSTTEST: a borderless black window with one stop burst in orange, its picture
// "6-burst.png" after 0.5 s, the end after 0.8 s. Returns the window (the caller's).
QWidget* burst(const Host& host, const QString& folder);
// TAVRINE_TICKTEST: starts "Тест" with "📎", takes forty pictures of the notch panel 0.05 s
// apart from 1.5 s on, prints the lock button's extent and the panel's width at 4.0 s, ends.
void tick(const Host& host, const QString& folder);
// TAVRINE_PAUSETEST: pauses and resumes a stopwatch and a countdown, three pictures, four
// lines. Each step waits for what it needs from the one before (a second run, a pause of two
// seconds) as the store recorded it, so a late step on a busy machine shortens nothing after it.
// The last line waits for the notch's once-a-second check to end the countdown (at most until
// `pauseFinishDeadline`), so what it reports does not depend on where that check falls. Without
// late steps the times are those of the fixed script: the lines at 4.0, 8.0 and 9.6 s.
void pause(const Host& host, const QString& folder);
inline constexpr double pauseFinishAt = 9.6;
inline constexpr double pauseFinishDeadline = 11.0;
// TAVRINE_TIMERTEST: a two-second countdown, and 3.5 s later what became of it. When the notch's
// once-a-second check has not ended it by then (a busy machine), the line waits for that end, at
// most until `timerDeadline`.
void timer(const Host& host);
inline constexpr double timerLineAt = 3.5;
inline constexpr double timerDeadline = 6.0;

// A rectangle as "(x, y, w, h)", each number with at least one digit after the point.
QString rectText(const QRectF& rect);
// The eight "MENUBAR" state lines for sample timers around `now`.
QStringList menuBarStateLines(Moment now);
// The picture of five sample tray images on a dark row over a light row, three times enlarged:
// 1650 x 168 pixels.
QImage menuBarIcons();
// TAVRINE_MENUBARTEST: the state lines, "icons.png", then the panel opened and closed as the
// tray item would ("panel.png" while open), and an orderly end at 2.6 s.
void menuBar(const Host& host, const QString& folder);

// The host of the scripts in the running program (delays on the main thread, standard output,
// the program's own ends).
Host programHost(AppDelegate& delegate);

} // namespace TimerScripts
