#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppDelegate;
class QImage;
class QWidget;

// The diagnostic mode: entered only when one of its environment variables is present at start.
// A mode drives the program's real objects, writes PNG images into the folder the variable
// names and prints result lines to standard output.
namespace DebugSnapshots {

// The variables, in the order they are tested.
const QStringList& variables();
// The first variable present in the environment (an empty value counts), or none.
std::optional<QString> requestedVariable();
// Why a requested mode must not run, or none when it may: a mode changes the data and the
// settings it works on, so it runs only on a data folder named by TAVRINE_DATA_DIR that is not
// the user's own.
std::optional<QString> refusal();

// Selects the mode from the environment and starts it; returns at once without one.
void runIfRequested(AppDelegate& delegate);

// Runs `step` on the main thread `seconds` after now, on a precise timer. Steps run in the
// order of their deadlines; steps with equal delays run in the order they were scheduled.
void after(double seconds, std::function<void()> step);

// Writes an image of a window (with its frame when it has one) to a PNG file. Failures are
// skipped silently.
void capture(QWidget* window, const QString& path);
// The same, with the PNG file written on a worker thread: the picture is taken now, the file
// is complete once waitForPictures() returned (every end of a mode waits for it).
void captureSoon(QWidget* window, const QString& path);
// Writes an image to a PNG file on a worker thread; failures are skipped silently.
void writePngSoon(const QImage& image, const QString& path);
// Returns once every picture handed to a worker thread is written.
void waitForPictures();
// Renders a view into a 760 x 720 frame, dark, at scale 2, and writes it to a PNG file. The
// view is lent to the frame for the rendering and given back to its parent afterwards.
void render(QWidget* view, const QString& path);
// Prints the tables and switches of a window, then one summary line.
void dumpTables(QWidget* window);

// A check line: "OK  " or "FAIL", a space and the label. Returns the condition.
bool check(bool condition, const QString& label);
// The number of FAIL lines printed so far.
int failures();

// A number with `decimals` digits after the point, whatever the locale ("%.1f" and the like).
QString fixed(double value, int decimals);
// A size as "(760.0, 620.0)": each number with at least one digit after the point.
QString sizeText(QSizeF size);
// Prints one line to standard output at once.
void printLine(const QString& line);

// Ends the process at once with the status; the delegate's termination handler does not run.
[[noreturn]] void exitNow(int status);
// Ends the program in order: the event loop quits and the store is saved.
void terminate();

} // namespace DebugSnapshots
