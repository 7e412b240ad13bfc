#include "app/BackgroundWork.h"

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

// Every job started, done or not: waiting for a job that is done returns at once.
std::vector<std::shared_future<void>>& jobs()
{
    static std::vector<std::shared_future<void>> all;
    return all;
}

} // namespace

std::function<void()> BackgroundWork::start(std::function<void()> job)
{
    std::promise<void> done;
    std::shared_future<void> end = done.get_future().share();
    {
        const std::lock_guard lock(guard());
        jobs().push_back(end);
    }
    std::thread([job = std::move(job), done = std::move(done)]() mutable {
        try {
            job();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    }).detach();
    return [end] { end.wait(); };
}

void BackgroundWork::finishAll()
{
    std::vector<std::shared_future<void>> all;
    {
        const std::lock_guard lock(guard());
        all = jobs();
    }
    for (const std::shared_future<void>& end : all)
        end.wait();
}
