#include "platform/win/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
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

} // namespace
