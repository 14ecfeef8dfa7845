#pragma once
// Runs a test body at each vector level the processor has, so that every
// form of the pixel loops (plain, AVX2, AVX-512) is compared on one machine.

#include "platform/win/CpuFeatures.h"

#include <gtest/gtest.h>

namespace kvtest {

// The body runs with the plain loops first and the widest last, which stays
// in force afterwards.
template <typename Body>
void atEveryVectorLevel(Body body)
{
    using win::VectorLevel;
    const std::pair<VectorLevel, const char*> levels[] = {
        {VectorLevel::None, "plain"}, {VectorLevel::Avx2, "AVX2"}, {VectorLevel::Avx512, "AVX-512"}};
    for (const auto& [level, name] : levels) {
        if (level > win::processorVectorLevel())
            break;
        SCOPED_TRACE(name);
        win::setVectorLevel(level);
        body();
    }
    win::setVectorLevel(VectorLevel::Avx512);
}

} // namespace kvtest
