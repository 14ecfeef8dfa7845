#pragma once
// How many threads the banded drawing and pixel code may use: the CPUs this
// process may run on (its affinity, not the machine's core count), or the
// value of KORVANTIS_THREADS when that is a positive number. Read once.

#include <cstdint>
#include <functional>
#include <thread>

namespace win {

unsigned workerThreads();

// Sets the count workerThreads() answers from now on (benchmarks and tests
// compare at fixed counts); 0 goes back to the count read at start.
void setWorkerThreads(unsigned count);

// Splits rows [first, last) into at most `maxBands` bands (never more than
// workerThreads(), never bands of fewer than 16 rows) and runs `work(begin,
// end)` on each, the first band on the calling thread. Returns when all
// are done. The other bands run on threads kept for the purpose; a call
// made while they are busy (from another thread, or from inside a band)
// starts its own. A thread that cannot be started leaves its rows to the
// caller.
void runInBands(int first, int last, unsigned maxBands, const std::function<void(int, int)>& work);

// Keeps `thread`, a worker meant to run beside the calling thread, off the
// CPU the caller is on. A new thread is placed on its creator's CPU, where
// a busy creator keeps it waiting until the creator blocks or its time
// slice ends: at start-up the creator then waits for what the worker was
// to have ready. Nothing changes where the process may use only one CPU.
void keepOffCallersCpu(std::thread::native_handle_type thread);

} // namespace win
