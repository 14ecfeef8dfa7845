/*
 * Holds the process-wide clock that videoClock() reads and setVideoClock() swaps, with a steady
 * clock as the default.
 */
#include "platform/media/VideoClock.h"

#include <chrono>

namespace media {

namespace {

class SteadyVideoClock : public VideoClock {
public:
    std::int64_t nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

const VideoClock& steadyClock()
{
    static const SteadyVideoClock steady;
    return steady;
}

const VideoClock*& current()
{
    // Never null, since setVideoClock() turns null into the steady clock, so videoClock() can
    // dereference it unchecked.
    static const VideoClock* clock = &steadyClock();
    return clock;
}

} // namespace

void setVideoClock(const VideoClock* clock)
{
    current() = clock != nullptr ? clock : &steadyClock();
}

const VideoClock& videoClock()
{
    return *current();
}

} // namespace media
