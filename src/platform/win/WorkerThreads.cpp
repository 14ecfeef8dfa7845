/*
 * Splits a range of rows into bands and runs them in parallel, with the caller working alongside
 * the threads. runInBands chooses the band count and offers the bands to the one shared pool; if
 * the pool is taken, or the caller is already inside a band, threads are started for that call
 * alone. In the pool, m_busy admits one caller at a time, while m_mutex guards the job that the
 * caller and the threads share. A job's pointers refer to the caller's own objects, so tryRun must
 * not return before every band has finished.
 */
#include "platform/win/WorkerThreads.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace win {
namespace {

// A positive value in the environment is taken as it is, even above the number of CPUs. Otherwise
// the affinity mask decides, and the hardware count serves only when the mask cannot be read.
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

std::atomic<unsigned> g_setCount{0};

using Band = std::pair<int, int>;
using Work = std::function<void(int, int)>;

// Set on the threads of the pool and on a caller while it uses the pool.
thread_local bool t_inPool = false;

// Threads kept between calls: starting a thread for every band costs more
// than a small picture's whole band.
class BandPool {
public:
    ~BandPool()
    {
        {
            // Set under the mutex so that a thread between testing its condition and going to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // False when another caller holds the pool.
    bool tryRun(const std::vector<Band>& bands, const Work& work)
    {
        // t_inPool is tested first: a caller running its own band already holds m_busy, and
        // try_lock on a mutex the same thread owns is undefined.
        if (t_inPool || !m_busy.try_lock())
            return false;
        std::lock_guard busy(m_busy, std::adopt_lock);
        t_inPool = true;
        // One fewer than the bands, since the caller runs band 0. Threads from earlier calls are
        // reused, so the pool grows only when a call wants more than it has.
        startThreads(bands.size() - 1);
        {
            std::lock_guard lock(m_mutex);
            m_bands = &bands;
            m_work = &work;
            m_next = 1;
            m_unfinished = bands.size();
            m_error = nullptr;
        }
        m_wake.notify_all();
        // Band 0 here, then whatever no thread has taken.
        runBand(0);
        std::unique_lock lock(m_mutex);
        // m_next is read and advanced only under m_mutex, so no band is run twice. The lock is
        // released during the work to let the threads take bands as well.
        while (m_next < m_bands->size()) {
            const std::size_t band = m_next++;
            lock.unlock();
            runBand(band);
            lock.lock();
        }
        // Nothing is left to take, but threads may still be running bands that use the caller's
        // `bands` and `work`.
        m_done.wait(lock, [this] { return m_unfinished == 0; });
        m_bands = nullptr;
        m_work = nullptr;
        t_inPool = false;
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        return true;
    }

private:
    void startThreads(std::size_t wanted)
    {
        while (m_threads.size() < wanted) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                return; // the caller takes the bands no thread takes
            }
        }
    }

    // Called without m_mutex held. An exception is kept for the caller, the first one only, and
    // the band still counts as finished; otherwise tryRun would wait forever.
    void runBand(std::size_t band)
    {
        try {
            (*m_work)((*m_bands)[band].first, (*m_bands)[band].second);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_error)
                m_error = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        if (--m_unfinished == 0)
            m_done.notify_one();
    }

    void serve()
    {
        t_inPool = true;
        std::unique_lock lock(m_mutex);
        for (;;) {
            // m_bands is null between jobs, so it is tested before its size is read. A thread that
            // wakes after the last band was taken goes back to sleep.
            m_wake.wait(lock, [this] { return m_stop || (m_bands && m_next < m_bands->size()); });
            if (m_stop)
                return;
            const std::size_t band = m_next++;
            lock.unlock();
            runBand(band);
            lock.lock();
        }
    }

    std::mutex m_busy;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::vector<Band>* m_bands = nullptr;
    const Work* m_work = nullptr;
    std::size_t m_next = 0;
    std::size_t m_unfinished = 0;
    std::exception_ptr m_error;
    bool m_stop = false;
};

BandPool& pool()
{
    static BandPool instance;
    return instance;
}

// Without the pool: a thread per band, started for this call.
void runOnNewThreads(const std::vector<Band>& bands, const Work& work)
{
    std::vector<std::thread> threads;
    std::size_t started = bands.size();
    // Started from the last band down, so the bands left over are always 1 to started - 1. With 4
    // bands and a failure at band 1, threads have 3 and 2, `started` is 2, and the caller runs 0
    // and 1.
    for (std::size_t b = bands.size() - 1; b >= 1; --b) {
        try {
            threads.emplace_back(work, bands[b].first, bands[b].second);
            started = b;
        } catch (const std::system_error&) {
            break;
        }
    }
    // Band 0 and the bands of threads that could not start run here.
    work(bands[0].first, bands[0].second);
    for (std::size_t b = 1; b < started; ++b)
        work(bands[b].first, bands[b].second);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

unsigned workerThreads()
{
    static const unsigned count = countWorkerThreads();
    const unsigned set = g_setCount.load(std::memory_order_relaxed);
    return set ? set : count;
}

void setWorkerThreads(unsigned count)
{
    g_setCount.store(count, std::memory_order_relaxed);
}

void runInBands(int first, int last, unsigned maxBands, const std::function<void(int, int)>& work)
{
    const int rows = last - first;
    if (rows <= 0)
        return;
    // Dividing by 16 keeps bands at 16 rows or more: 100 rows allow 6 bands, and fewer than 32
    // rows give a single one, run directly without the pool.
    const int count = int(std::min({workerThreads(), std::max(1u, maxBands), unsigned(std::max(1, rows / 16))}));
    if (count == 1) {
        work(first, last);
        return;
    }
    std::vector<Band> bands;
    // Each band ends where the next begins, so no row is lost or done twice: 100 rows from 0 in 6
    // bands split at 16, 33, 50, 66 and 83. The product is 64-bit because rows times b could
    // overflow an int.
    for (int b = 0; b < count; ++b)
        bands.emplace_back(first + int(std::int64_t(rows) * b / count),
                           first + int(std::int64_t(rows) * (b + 1) / count));
    if (!pool().tryRun(bands, work))
        runOnNewThreads(bands, work);
}

void keepOffCallersCpu(std::thread::native_handle_type thread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(here, &allowed)
        || CPU_COUNT(&allowed) < 2)
        return;
    // Only this local copy of the process's mask loses the CPU; at least one other remains, as
    // checked above. The caller's own affinity is unchanged.
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread, sizeof allowed, &allowed);
}

} // namespace win
