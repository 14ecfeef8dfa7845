/*
 * Cuts the steady clock's reading to whole milliseconds; only differences between readings mean
 * anything.
 */
#include "platform/services/VideoClock.h"

#include <chrono>

namespace app {

std::int64_t SteadyVideoClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace app
