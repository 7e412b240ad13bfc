#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

// A job runs away from the caller; waiting for it, again or for one long done, returns once its
// work is done, and so does the way out's finishAll() for every job still running.
TEST(Threads, AJobIsWaitedForByItsOwnWaitAndByFinishAll)
{
    std::promise<void> go;
    std::shared_future<void> allowed = go.get_future().share();
    std::atomic<int> done{0};
    const auto job = [&] {
        allowed.wait();
        ++done;
    };
    const tav::Threads::Job first = tav::Threads::start(job);
    const tav::Threads::Job second = tav::Threads::start(job);
    // Both wait for the go on threads of their own: the caller was not held up.
    EXPECT_EQ(done.load(), 0);
    go.set_value();
    first.wait();
    first.wait();
    EXPECT_GE(done.load(), 1);
    tav::Threads::finishAll();
    EXPECT_EQ(done.load(), 2);
    second.wait();
    tav::Threads::Job().wait();
}

// What a job holds is gone once its end is told: nothing of it outlives a wait.
TEST(Threads, AJobsHoldingsAreReleasedBeforeItsEnd)
{
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    tav::Threads::start([held = std::move(held)] {}).wait();
    EXPECT_TRUE(watch.expired());
}
