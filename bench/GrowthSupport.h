// How an operation grows with the size of its input: sizes from 10^3 up by
// tens, the fitted complexity and the time per item.

#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kvbench {

// A run at size state.range(0): its size for the fit and its time per item
// under `perItem` (time_per_point, time_per_object...).
inline void countGrowth(benchmark::State& state, const char* perItem)
{
    state.SetComplexityN(state.range(0));
    state.counters[perItem] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Sizes from 10^3 to `largest` by tens, in milliseconds, fitted to `fit`.
inline benchmark::internal::Benchmark* growthRange(benchmark::internal::Benchmark* run, std::int64_t largest,
                                                   benchmark::BigO fit = benchmark::oN)
{
    return run->RangeMultiplier(10)->Range(1'000, largest)->Complexity(fit)->Unit(benchmark::kMillisecond);
}

} // namespace kvbench
