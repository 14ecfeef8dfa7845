#pragma once
// The time video playback follows. Frames are due by this clock, so tests
// install a clock of their own (AppServices.h) and move it by hand (then
// call MciVideoDevice::advanceAll()) instead of waiting.

#include <cstdint>

namespace app {

class VideoClock {
public:
    virtual ~VideoClock() = default;
    // Milliseconds from any fixed point; never goes back.
    virtual std::int64_t nowMs() const = 0;
};

// The system's monotonic clock.
class SteadyVideoClock : public VideoClock {
public:
    std::int64_t nowMs() const override;
};

// A clock moved by hand, for tests and offline tools.
class ManualVideoClock : public VideoClock {
public:
    std::int64_t nowMs() const override { return m_now; }
    void advance(std::int64_t ms) { m_now += ms; }

private:
    std::int64_t m_now = 0;
};

// The installed clock. ASSUMPTION: it is changed while no video plays.
const VideoClock& videoClock();

} // namespace app
