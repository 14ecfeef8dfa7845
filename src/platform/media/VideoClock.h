#pragma once
// The time video playback follows. Frames are due by this clock, so tests
// set a clock of their own and move it by hand (then call
// advanceVideoDevices() of MciVideoDevice.h) instead of waiting.

#include <cstdint>

namespace media {

class VideoClock {
public:
    virtual ~VideoClock() = default;
    // Milliseconds from any fixed point; never goes back.
    virtual std::int64_t nowMs() const = 0;
};

// A clock moved by hand, for tests and offline tools.
class ManualVideoClock : public VideoClock {
public:
    std::int64_t nowMs() const override { return m_now; }
    void advance(std::int64_t ms) { m_now += ms; }

private:
    std::int64_t m_now = 0;
};

// Null brings back the steady clock. ASSUMPTION: the clock outlives its use
// and is changed while no video plays.
void setVideoClock(const VideoClock* clock);
const VideoClock& videoClock();

} // namespace media
