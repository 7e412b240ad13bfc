#pragma once

#include <functional>

// Work the program does on threads of its own while it goes on (the copies of the data file
// read at start). Each job runs on a thread of its own; start() gives back what waits for its
// end. A job is never cut short by the end of the process: finishAll() waits for every job still
// running and is called on every way out, also the diagnostic modes' quick exit.
namespace BackgroundWork {

std::function<void()> start(std::function<void()> job);
void finishAll();

// From hold() until release(), jobs started wait to begin: the start makes its copies once the
// program has settled, not beside the work the user waits for. Waiting for any job, and
// finishAll(), releases them first.
void hold();
void release();

} // namespace BackgroundWork
