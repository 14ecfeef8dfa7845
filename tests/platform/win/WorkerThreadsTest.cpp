#include "platform/win/WorkerThreads.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// However the rows are split, each is worked on exactly once.
TEST(WorkerThreads, BandsCoverEveryRowOnce)
{
    EXPECT_GE(win::workerThreads(), 1u);
    const struct {
        int first, last;
        unsigned maxBands;
    } cases[] = {{0, 0, 4}, {0, 1, 4}, {0, 15, 8}, {0, 16, 8}, {3, 1000, 8}, {-5, 77, 3}, {0, 1081, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.first << ".." << row.last << " in " << row.maxBands);
        std::vector<std::atomic<int>> seen(std::size_t(std::max(0, row.last - row.first)));
        std::mutex mutex;
        int bands = 0;
        win::runInBands(row.first, row.last, row.maxBands, [&](int begin, int end) {
            {
                std::lock_guard lock(mutex);
                ++bands;
            }
            for (int y = begin; y < end; ++y)
                ++seen[std::size_t(y - row.first)];
        });
        for (const auto& count : seen)
            EXPECT_EQ(count.load(), 1);
        EXPECT_LE(bands, int(row.maxBands));
    }
}

// A set count bounds the bands until it is set back to 0; nested and
// concurrent calls still cover every row once.
TEST(WorkerThreads, SetCountBoundsTheBands)
{
    const unsigned detected = win::workerThreads();
    const unsigned counts[] = {1, 2, 5};
    for (unsigned count : counts) {
        SCOPED_TRACE(count);
        win::setWorkerThreads(count);
        EXPECT_EQ(win::workerThreads(), count);
        std::atomic<int> bands = 0;
        std::atomic<int> rows = 0;
        win::runInBands(0, 1000, 8, [&](int begin, int end) {
            ++bands;
            // A band that splits its own rows again.
            win::runInBands(begin, end, 4, [&](int b, int e) { rows += e - b; });
        });
        EXPECT_EQ(bands.load(), int(count));
        EXPECT_EQ(rows.load(), 1000);
    }
    win::setWorkerThreads(4);
    std::vector<std::thread> callers;
    std::atomic<int> total = 0;
    for (int t = 0; t < 3; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                win::runInBands(0, 640, 4, [&](int b, int e) { total += e - b; });
        });
    for (std::thread& t : callers)
        t.join();
    EXPECT_EQ(total.load(), 3 * 50 * 640);
    win::setWorkerThreads(0);
    EXPECT_EQ(win::workerThreads(), detected);
}

// An exception of any band reaches the caller after every band has ended.
TEST(WorkerThreads, BandExceptionReachesTheCaller)
{
    win::setWorkerThreads(4);
    std::atomic<int> ended = 0;
    EXPECT_THROW(win::runInBands(0, 400, 4,
                                 [&](int begin, int) {
                                     ++ended;
                                     if (begin > 0)
                                         throw std::runtime_error("band");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 4);
    win::setWorkerThreads(0);
}

// A worker kept off its creator's CPU runs elsewhere; where the creator may
// use one CPU only, the worker keeps it.
TEST(WorkerThreads, AWorkerIsKeptOffItsCreatorsCpu)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    if (CPU_COUNT(&original) < 2)
        GTEST_SKIP() << "one CPU";
    int first = 0;
    while (!CPU_ISSET(first, &original))
        ++first;
    const auto pinCaller = [](const cpu_set_t& set) { ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0); };
    // The worker's mask once kept off the caller, as the worker sees it.
    const auto workerMask = [] {
        cpu_set_t seen;
        CPU_ZERO(&seen);
        std::promise<void> kept;
        std::thread worker([&seen, done = kept.get_future()] {
            done.wait();
            sched_getaffinity(0, sizeof seen, &seen);
        });
        win::keepOffCallersCpu(worker.native_handle());
        kept.set_value();
        worker.join();
        return seen;
    };
    // The caller may move at any time: the worker may use every CPU of the
    // caller's but the one it was on when kept off.
    cpu_set_t mask = workerMask();
    cpu_set_t outside;
    CPU_XOR(&outside, &mask, &original);
    EXPECT_EQ(CPU_COUNT(&mask), CPU_COUNT(&original) - 1);
    EXPECT_EQ(CPU_COUNT(&outside), 1);
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(first, &only);
    // One CPU: nothing to move to.
    pinCaller(only);
    mask = workerMask();
    EXPECT_TRUE(CPU_ISSET(first, &mask));
    EXPECT_EQ(CPU_COUNT(&mask), 1);
    pinCaller(original);
}

} // namespace
