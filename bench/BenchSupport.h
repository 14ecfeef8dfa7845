#pragma once
// What the benchmark programs share: the 1920 x 1080 test picture, a
// temporary folder for its files, the thread settings both sides run with,
// and one runner that sets our operations beside their peers and prints our
// time over each peer's.
//
// A match runs ours and every peer in each iteration, timing each, so that
// whatever else loads the machine hits both alike; it runs once on one
// thread and once on all the process may use, with the same count for both
// sides: our banded code (win::setWorkerThreads), libvips
// (vips_concurrency_set) and Qt's own pool. KV_BENCH_PIN=1 also pins the
// process to that many CPUs.

// GLib's headers use Qt's keyword names as identifiers.
#define QT_NO_KEYWORDS

#include "platform/win/WorkerThreads.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#ifdef KV_HAVE_VIPS
#include <vips/vips.h>
#endif

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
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

// A page picture of smooth ramps and noise; with key holes, a pattern of
// squares in magenta RGB(255, 0, 255).
inline Bytes picture(int w, int h, int seed, bool keyHoles)
{
    Bytes b(std::size_t(w) * h * 3);
    std::mt19937 random{std::uint32_t(seed)};
    std::uniform_int_distribution<int> noise(0, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &b[(std::size_t(y) * w + x) * 3];
            const bool hole = keyHoles && ((x / 16 + y / 16) % 3 == 0);
            p[0] = hole ? 255 : std::uint8_t(x * 200 / w + noise(random));
            p[1] = hole ? 0 : std::uint8_t(y * 200 / h + noise(random));
            p[2] = hole ? 255 : std::uint8_t((seed * 37) % 200 + noise(random));
        }
    return b;
}

inline QImage toQImage(const Bytes& rgb, int w, int h)
{
    return QImage(rgb.data(), w, h, w * 3, QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32);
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

// The peer of a save: `size` bytes written to a new file beside `path`,
// synced to the disk and renamed over it. False on any failure.
inline bool atomicWrite(const char* path, const void* data, std::size_t size)
{
    const std::string temporary = std::string(path) + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, data, size) == ssize_t(size) && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temporary.c_str(), path) == 0;
}

// Counts one whole picture per iteration.
inline void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

#ifdef KV_HAVE_VIPS
// Computes the image into memory and drops both; a pipeline that failed to
// build (null) ends the program with libvips' message.
inline void vipsWriteToMemory(VipsImage* image)
{
    if (!image) {
        std::fprintf(stderr, "libvips: %s\n", vips_error_buffer());
        std::exit(1);
    }
    std::size_t size = 0;
    g_free(vips_image_write_to_memory(image, &size));
    g_object_unref(image);
}
#endif

// ---- Thread settings -------------------------------------------------------

// The CPUs the process may run on when it starts, before any pinning.
inline const cpu_set_t& startAffinity()
{
    static const cpu_set_t set = [] {
        cpu_set_t s;
        CPU_ZERO(&s);
        if (sched_getaffinity(0, sizeof s, &s) != 0)
            CPU_SET(0, &s);
        return s;
    }();
    return set;
}

// "All threads": what our code finds at start (affinity or KORVANTIS_THREADS).
inline unsigned allThreads()
{
    static const unsigned count = [] {
        startAffinity();
        win::setWorkerThreads(0);
        return win::workerThreads();
    }();
    return count;
}

// Both sides on `count` threads from here on.
inline void useThreads(unsigned count)
{
    allThreads();
    win::setWorkerThreads(count);
#ifdef KV_HAVE_VIPS
    vips_concurrency_set(int(count));
#endif
    QThreadPool::globalInstance()->setMaxThreadCount(int(count));
    if (qEnvironmentVariableIntValue("KV_BENCH_PIN") == 1) {
        cpu_set_t set;
        CPU_ZERO(&set);
        unsigned taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &startAffinity())) {
                CPU_SET(cpu, &set);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof set, &set);
    }
}

// ---- Matches: ours and the peers in the same iterations --------------------

// One side's work for one iteration; `reset`, when given, runs before each
// `run` outside the timing (an operation that works in place gets its input
// back).
struct Step {
    Step() = default;
    template <typename Run>
    requires std::is_invocable_v<Run&> Step(Run r) : run(std::move(r)) {}
    template <typename Run, typename Reset>
    Step(Run r, Reset s) : run(std::move(r)), reset(std::move(s))
    {
    }
    std::function<void()> run;
    std::function<void()> reset;
};

// Makes a side's step (its buffers, its files) once per benchmark run, before
// the timing.
using MakeStep = std::function<Step()>;

struct Match {
    const char* operation;
    MakeStep ours;
    std::vector<std::pair<const char*, MakeStep>> peers;
    // Sides that are whole programs started as processes: they run once,
    // this process's thread setting being none of theirs, for this many
    // iterations (each process start is noisy on its own).
    int programIterations = 0;
};

// ---- Pairs: ours and the peers as separate benchmarks ----------------------

// For work that cannot share iterations (start-up, where each side builds
// and tears down a whole application): "<operation>/kv" and
// "<operation>/<peer>", compared by their medians.
using BenchFn = std::function<void(benchmark::State&)>;

struct Pair {
    const char* operation;
    BenchFn ours;
    std::vector<std::pair<const char*, BenchFn>> peers;
};

// ---- The table of ratios ----------------------------------------------------

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The console output, then a table of our time over each peer's: the median
// over the repetitions, for each thread setting.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    struct Row {
        std::string operation;
        std::string peer;
        unsigned threads = 1;
        std::string oursName; // pairs: the benchmarks to compare
        std::string theirsName;
    };

    void addRow(Row row) { m_rows.push_back(std::move(row)); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The repetitions themselves, or only their median when the
        // aggregates alone are reported.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool medianRun = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !medianRun)
                continue;
            const std::string name = run.run_name.function_name + (medianRun ? "#median" : "");
            m_times[name].push_back(run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters)
                m_counters[name + "#" + counter].push_back(value.value);
        }
    }

    // The median of the repetitions of a benchmark's time or counter.
    double medianOf(std::map<std::string, std::vector<double>>& values, const std::string& name,
                    const std::string& counter = {})
    {
        const std::string suffix = counter.empty() ? std::string() : "#" + counter;
        const auto aggregate = values.find(name + "#median" + suffix);
        if (aggregate != values.end() && !aggregate->second.empty())
            return aggregate->second.front();
        return median(values[name + suffix]);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nratio: our time / peer time, median of the repetitions (below 1: we are faster)\n");
        std::printf("  %-24s %-10s %8s %-22s %8s %-22s\n", "operation", "peer", "1 thread", " (kv / peer ms)",
                    (std::to_string(allThreads()) + " thr").c_str(), " (kv / peer ms)");
        std::map<std::pair<std::string, std::string>, std::map<unsigned, std::string>> cells;
        std::vector<std::pair<std::string, std::string>> order;
        for (const Row& row : m_rows) {
            double ours = 0, theirs = 0, ratio = 0;
            if (!row.oursName.empty()) {
                ours = medianOf(m_times, row.oursName);
                theirs = medianOf(m_times, row.theirsName);
                ratio = theirs > 0 ? ours / theirs : 0;
            } else {
                const std::string name = matchName(row.operation, row.threads);
                ratio = medianOf(m_counters, name, "x_" + row.peer);
                ours = medianOf(m_counters, name, "kv_ms");
                theirs = medianOf(m_counters, name, row.peer + "_ms");
            }
            if (ratio <= 0)
                continue;
            const auto key = std::make_pair(row.operation, row.peer);
            if (!cells.count(key))
                order.push_back(key);
            char cell[80];
            std::snprintf(cell, sizeof cell, "%8.2f  (%8.3f / %8.3f)", ratio, ours, theirs);
            cells[key][row.threads == 1 ? 1u : 0u] = cell;
        }
        for (const auto& key : order) {
            auto& byThreads = cells[key];
            const std::string one = byThreads.count(1) ? byThreads[1] : std::string(32, ' ');
            const std::string all = byThreads.count(0) ? byThreads[0] : "       -";
            std::printf("  %-24s %-10s %s %s\n", key.first.c_str(), key.second.c_str(), one.c_str(), all.c_str());
        }
    }

    static std::string matchName(const std::string& operation, unsigned threads)
    {
        return operation + "/threads:" + std::to_string(threads);
    }

private:
    std::vector<Row> m_rows;
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, std::vector<double>> m_counters;
};

// One side's step and its accumulated time.
struct Side {
    const char* name;
    Step step;
    double seconds = 0;

    void runTimed()
    {
        if (step.reset)
            step.reset();
        const auto start = std::chrono::steady_clock::now();
        step.run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Each iteration runs ours and the peers, the order turned every iteration
// so that neither side always finds the caches as the other left them. The
// iteration's time is ours; the counters hold each side's time per
// iteration in milliseconds and our time over each peer's ("x_<peer>").
inline void runMatch(benchmark::State& state, const Match& match, unsigned threads)
{
    useThreads(threads);
    std::vector<Side> sides;
    sides.push_back({"kv", match.ours()});
    for (const auto& [name, make] : match.peers)
        sides.push_back({name, make()});
    for (Side& side : sides) {
        side.runTimed(); // warms caches and first-touch pages
        side.seconds = 0;
    }
    std::int64_t iterations = 0;
    for (auto _ : state) {
        const double before = sides[0].seconds;
        if (iterations % 2 == 0) {
            for (Side& side : sides)
                side.runTimed();
        } else {
            for (auto it = sides.rbegin(); it != sides.rend(); ++it)
                it->runTimed();
        }
        state.SetIterationTime(sides[0].seconds - before);
        ++iterations;
    }
    if (iterations == 0)
        return;
    for (const Side& side : sides)
        state.counters[std::string(side.name) + "_ms"] = side.seconds * 1000 / double(iterations);
    for (std::size_t i = 1; i < sides.size(); ++i)
        state.counters[std::string("x_") + sides[i].name] = sides[i].seconds > 0 ? sides[0].seconds / sides[i].seconds
                                                                                 : 0;
}

inline int runAll(int argc, char** argv, const std::vector<Match>& matches, const std::vector<Pair>& pairs)
{
    RatioReporter reporter;
    std::vector<unsigned> settings{1};
    if (allThreads() > 1)
        settings.push_back(allThreads());
    for (const Match& match : matches) {
        for (unsigned threads : match.programIterations > 0 ? std::vector<unsigned>{1} : settings) {
            auto* benchmark = benchmark::RegisterBenchmark(
                                  RatioReporter::matchName(match.operation, threads).c_str(),
                                  [match, threads](benchmark::State& s) { runMatch(s, match, threads); })
                                  ->UseManualTime()
                                  ->Unit(benchmark::kMillisecond);
            if (match.programIterations > 0)
                benchmark->Iterations(match.programIterations);
            for (const auto& peer : match.peers)
                reporter.addRow({match.operation, peer.first, threads, {}, {}});
        }
    }
    for (const Pair& pair : pairs) {
        const std::string ours = std::string(pair.operation) + "/kv";
        benchmark::RegisterBenchmark(ours.c_str(), [fn = pair.ours](benchmark::State& s) {
            useThreads(1);
            fn(s);
        })->Unit(benchmark::kMillisecond);
        for (const auto& [name, fn] : pair.peers) {
            const std::string theirs = std::string(pair.operation) + "/" + name;
            benchmark::RegisterBenchmark(theirs.c_str(), [fn = fn](benchmark::State& s) {
                useThreads(1);
                fn(s);
            })->Unit(benchmark::kMillisecond);
            reporter.addRow({pair.operation, name, 1, ours, theirs});
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Registers every pair, runs them on one thread and prints the ratios; for
// programs that set up their own application object.
inline int runRegistered(int argc, char** argv, const std::vector<Pair>& pairs)
{
    return runAll(argc, argv, {}, pairs);
}

// The whole program: Qt without a display, libvips without its operation
// cache, then every match on one thread and on all.
inline int runMatches(int argc, char** argv, const std::function<std::vector<Match>()>& makeMatches)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A program that needs widgets makes its own application first.
    std::optional<QGuiApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    allThreads();
#ifdef KV_HAVE_VIPS
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_cache_set_max(0);
#endif
    return runAll(argc, argv, makeMatches(), {});
}

} // namespace kvbench
