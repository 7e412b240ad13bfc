#pragma once

#include <functional>
#include <future>

// The threads of the program's own all start here: the reading of data.json beside the start,
// the parts of its long lists, the rest of a long history, the copies of the file read and the
// font configuration. A job is never cut short by the end of the process: finishAll() waits for
// every job still running, and the program calls it on every way out, also the diagnostic
// modes' quick exit.
namespace tav::Threads {

// What waits for a job's end. Waiting again, or for a job that is done, returns at once; an empty
// Job is done.
class Job {
public:
    Job() = default;
    explicit Job(std::shared_future<void> end)
        : m_end(std::move(end))
    {
    }
    void wait() const
    {
        if (m_end.valid()) m_end.wait();
    }

private:
    std::shared_future<void> m_end;
};

// Runs `work` on a thread of its own, or here, before returning, when no thread can be had.
// `work` must not throw.
Job start(std::function<void()> work);

// Waits for every job started and not yet done.
void finishAll();

} // namespace tav::Threads
