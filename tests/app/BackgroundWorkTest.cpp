#include "app/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

// The copies of the start wait until the program has settled; whatever waits for one (a write,
// the end of the program) has it made first.
TEST(BackgroundWork, AHeldJobBeginsOnlyWhenReleasedOrWaitedFor)
{
    std::atomic<int> ran{0};
    std::promise<void> firstBegan;
    std::future<void> began = firstBegan.get_future();

    BackgroundWork::hold();
    const auto first = BackgroundWork::start([&] {
        firstBegan.set_value();
        ran += 1;
    });
    const auto second = BackgroundWork::start([&] { ran += 10; });
    // Held: no thread of its own was even started. (A job that did begin would say so well
    // within this wait; passing never depends on it.)
    EXPECT_EQ(began.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(ran.load(), 0);

    // Waiting for one releases both.
    second();
    first();
    EXPECT_EQ(ran.load(), 11);

    // The quick exit's finishAll() too; a release with nothing held changes nothing.
    BackgroundWork::hold();
    const auto third = BackgroundWork::start([&] { ran += 100; });
    BackgroundWork::finishAll();
    EXPECT_EQ(ran.load(), 111);
    third();
    BackgroundWork::release();

    // Not held, a job begins at once.
    std::promise<void> fourthBegan;
    std::future<void> fourth = fourthBegan.get_future();
    const auto wait = BackgroundWork::start([&] { fourthBegan.set_value(); });
    fourth.wait();
    wait();
}
