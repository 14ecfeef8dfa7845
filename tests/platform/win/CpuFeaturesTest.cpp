#include "platform/win/CpuFeatures.h"

#include <gtest/gtest.h>

namespace {

// A cap lowers the level in force, never raises it past the processor's.
TEST(CpuFeatures, CapsTheLevelInForce)
{
    using win::VectorLevel;
    const VectorLevel processor = win::processorVectorLevel();
    EXPECT_EQ(win::vectorLevel(), processor);
    for (const VectorLevel cap : {VectorLevel::None, VectorLevel::Avx2, VectorLevel::Avx512}) {
        win::setVectorLevel(cap);
        EXPECT_EQ(win::vectorLevel(), std::min(cap, processor));
    }
    EXPECT_EQ(win::vectorLevel(), processor);
}

} // namespace
