#pragma once
// What the benchmark programs share: the 1920 x 1080 test picture, a
// temporary folder for its files, and a runner that registers each of our
// operations beside its peers and prints our time over each peer's.

// GLib's headers use Qt's keyword names as identifiers.
#define QT_NO_KEYWORDS

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef KV_HAVE_VIPS
#include <vips/vips.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kvbench {

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;
using Bytes = std::vector<std::uint8_t>;

// A photograph-like picture: smooth gradients with noise on top.
inline const Bytes& picture()
{
    static const Bytes bytes = [] {
        Bytes b(std::size_t(kWidth) * kHeight * 3);
        std::mt19937 random(1);
        std::uniform_int_distribution<int> noise(-12, 12);
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                std::uint8_t* p = &b[(std::size_t(y) * kWidth + x) * 3];
                p[0] = std::uint8_t(std::clamp(int(x * 255 / kWidth) + noise(random), 0, 255));
                p[1] = std::uint8_t(std::clamp(int(y * 255 / kHeight) + noise(random), 0, 255));
                p[2] = std::uint8_t(std::clamp(128 + int(x % 200) - int(y % 150) + noise(random), 0, 255));
            }
        return b;
    }();
    return bytes;
}

inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline std::string pathOf(const char* name)
{
    return folder().filePath(QString::fromLatin1(name)).toStdString();
}

// Counts one whole picture per iteration.
inline void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

using BenchFn = std::function<void(benchmark::State&)>;

// Our benchmark of one operation and its peers, registered as
// "<operation>/kv" and "<operation>/<peer>".
struct Pair {
    const char* operation;
    BenchFn ours;
    std::vector<std::pair<const char*, BenchFn>> peers;
};

// The console output, then our time over each peer's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::cout << "\nratio (our time / peer time; below 1 means we are faster)\n";
        for (const Pair& pair : m_pairs)
            for (const auto& peer : pair.peers) {
                const std::string ours = std::string(pair.operation) + "/kv";
                const std::string theirs = std::string(pair.operation) + "/" + peer.first;
                if (m_times.count(ours) && m_times.count(theirs) && m_times[theirs] > 0)
                    std::printf("  %-20s vs %-7s %6.2f\n", pair.operation, peer.first, m_times[ours] / m_times[theirs]);
            }
    }

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_times;
};

// Registers every pair, runs them and prints the ratios; for programs that
// set up their own application object.
inline int runRegistered(int argc, char** argv, const std::vector<Pair>& pairs)
{
    for (const Pair& pair : pairs) {
        benchmark::RegisterBenchmark((std::string(pair.operation) + "/kv").c_str(), pair.ours)
            ->Unit(benchmark::kMillisecond);
        for (const auto& peer : pair.peers)
            benchmark::RegisterBenchmark((std::string(pair.operation) + "/" + peer.first).c_str(), peer.second)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The whole program: Qt without a display, libvips on one thread, then
// every pair.
inline int runPairs(int argc, char** argv, const std::function<std::vector<Pair>()>& makePairs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
#ifdef KV_HAVE_VIPS
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_concurrency_set(1);
    vips_cache_set_max(0);
#endif
    return runRegistered(argc, argv, makePairs());
}

} // namespace kvbench
