/*
 * Asks the processor once for its widest vector level, then answers each query with the lower of
 * that and a cap that may change at run time.
 */
#include "platform/win/CpuFeatures.h"

#include <algorithm>
#include <atomic>

namespace win {
namespace {

VectorLevel detect()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    // One missing feature drops the level: avx512f without avx512vbmi gives Avx2 at best.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
        && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2"))
        return VectorLevel::Avx512;
    if (__builtin_cpu_supports("avx2"))
        return VectorLevel::Avx2;
#endif
    return VectorLevel::None;
}

std::atomic<VectorLevel> g_cap{VectorLevel::Avx512};

} // namespace

VectorLevel processorVectorLevel()
{
    static const VectorLevel level = detect();
    return level;
}

VectorLevel vectorLevel()
{
    // The minimum works because the enumerators ascend from narrowest to widest.
    return std::min(processorVectorLevel(), g_cap.load(std::memory_order_relaxed));
}

void setVectorLevel(VectorLevel cap)
{
    g_cap.store(cap, std::memory_order_relaxed);
}

} // namespace win
