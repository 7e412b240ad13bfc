/*
 * Each job runs on a detached thread, and its shared future is kept in one process-wide state
 * behind a mutex. While the state is held, new jobs are queued and start only at release(). The
 * waiter that start() returns calls release() before waiting, so it never blocks on a job that was
 * queued but not yet started. finishAll() also releases first, then copies the futures under the
 * lock and waits on them outside it.
 */
#include "app/BackgroundWork.h"

#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Job {
    std::function<void()> work;
    std::promise<void> done;
};

struct State {
    std::mutex guard;
    // Every job started, done or not: waiting for a job that is done returns at once.
    std::vector<std::shared_future<void>> ends;
    bool held = false;
    std::vector<std::shared_ptr<Job>> waiting;
};

State& state()
{
    static State s;
    return s;
}

// An exception from the work is stored in the promise instead of ending the process; wait()
// returns without rethrowing it.
void run(std::shared_ptr<Job> job)
{
    std::thread([job = std::move(job)] {
        try {
            job->work();
            job->done.set_value();
        } catch (...) {
            job->done.set_exception(std::current_exception());
        }
    }).detach();
}

} // namespace

std::function<void()> BackgroundWork::start(std::function<void()> work)
{
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    // The future is taken before the job can run, because a promise gives out its future only
    // once.
    std::shared_future<void> end = job->done.get_future().share();
    bool now = true;
    {
        State& s = state();
        const std::lock_guard lock(s.guard);
        s.ends.push_back(end);
        if (s.held) {
            s.waiting.push_back(job);
            now = false;
        }
    }
    if (now) run(std::move(job));
    return [end] {
        release();
        end.wait();
    };
}

void BackgroundWork::hold()
{
    State& s = state();
    const std::lock_guard lock(s.guard);
    s.held = true;
}

void BackgroundWork::release()
{
    // Queued jobs are swapped out under the lock and started after it is dropped, so a second
    // release finds the list empty and no job starts twice.
    std::vector<std::shared_ptr<Job>> waiting;
    {
        State& s = state();
        const std::lock_guard lock(s.guard);
        s.held = false;
        waiting.swap(s.waiting);
    }
    for (std::shared_ptr<Job>& job : waiting)
        run(std::move(job));
}

void BackgroundWork::finishAll()
{
    release();
    std::vector<std::shared_future<void>> ends;
    {
        State& s = state();
        const std::lock_guard lock(s.guard);
        ends = s.ends;
    }
    for (const std::shared_future<void>& end : ends)
        end.wait();
}
