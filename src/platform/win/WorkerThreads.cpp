#include "platform/win/WorkerThreads.h"

#include <QByteArray>

#include <algorithm>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace win {
namespace {

unsigned countWorkerThreads()
{
    bool ok = false;
    const int forced = qEnvironmentVariableIntValue("KORVANTIS_THREADS", &ok);
    if (ok && forced > 0)
        return unsigned(forced);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

unsigned workerThreads()
{
    static const unsigned count = countWorkerThreads();
    return count;
}

void runInBands(int first, int last, unsigned maxBands, const std::function<void(int, int)>& work)
{
    const int rows = last - first;
    if (rows <= 0)
        return;
    const int bands = int(std::min({workerThreads(), maxBands, unsigned(std::max(1, rows / 16))}));
    std::vector<std::thread> threads;
    // Band 0 runs here, after the others have started.
    int handedOut = last;
    for (int b = bands - 1; b >= 1; --b) {
        const int begin = first + int(std::int64_t(rows) * b / bands);
        try {
            threads.emplace_back(work, begin, handedOut);
            handedOut = begin;
        } catch (const std::system_error&) {
            break;
        }
    }
    work(first, handedOut);
    for (std::thread& t : threads)
        t.join();
}

} // namespace win
