/*
 * Starts detached worker threads and keeps a shared future for each in a process-wide list, which
 * finishAll() copies and waits on. start() drops finished futures under the mutex before it adds
 * the new one.
 */
#include "platform/Threads.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Running {
    std::mutex guard;
    std::vector<std::shared_future<void>> ends;
};

Running& running()
{
    static Running r;
    return r;
}

bool done(const std::shared_future<void>& end)
{
    return end.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

tav::Threads::Job tav::Threads::start(std::function<void()> work)
{
    auto finished = std::make_shared<std::promise<void>>();
    std::shared_future<void> end = finished->get_future().share();
    // What the job holds goes before its end is told, so that nothing of it outlives a wait.
    auto run = [work = std::move(work), finished]() mutable {
        work();
        work = nullptr;
        finished->set_value();
    };
    {
        Running& r = running();
        const std::lock_guard lock(r.guard);
        std::erase_if(r.ends, done);
        r.ends.push_back(end);
    }
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        // When no thread can be made, the work runs here, so the returned Job is already done.
        run();
    }
    return Job(std::move(end));
}

void tav::Threads::finishAll()
{
    std::vector<std::shared_future<void>> ends;
    {
        Running& r = running();
        const std::lock_guard lock(r.guard);
        // The list is copied under the lock so the waits don't hold it. Jobs started after the
        // copy are not waited for.
        ends = r.ends;
    }
    for (const std::shared_future<void>& end : ends)
        end.wait();
}
