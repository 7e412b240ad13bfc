#pragma once

#include <QString>

#include <functional>

class AppDelegate;
class QWidget;

// The diagnostic mode: entered only when one of its environment variables is present at start.
// A mode drives the program's real objects, writes PNG images into the folder the variable
// names and prints result lines to standard output.
namespace DebugSnapshots {

// Selects the mode from the environment and starts it; returns at once without one.
void runIfRequested(AppDelegate& delegate);

// Runs `step` on the main thread `seconds` after now. Steps with equal delays run in the order
// they were scheduled.
void after(double seconds, std::function<void()> step);

// Writes an image of a window (with its frame when it has one) to a PNG file.
void capture(QWidget* window, const QString& path);
// Renders a view into a 760 x 720 frame, dark, at scale 2, and writes it to a PNG file.
void render(QWidget* view, const QString& path);
// Prints the tables and switches of a window, then one summary line.
void dumpTables(QWidget* window);

// A check line: "OK  " or "FAIL", a space and the label. Returns the condition.
bool check(bool condition, const QString& label);

} // namespace DebugSnapshots
