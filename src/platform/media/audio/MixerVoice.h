#pragma once
// One sound source of the mixer: a DirectSound buffer, a wave player, the CD
// or a video's sound track.

#include <cstdint>

namespace media {

class MixerVoice {
public:
    virtual ~MixerVoice() = default;

    // Adds `frames` stereo frames at `rate` Hz to `acc` (interleaved left,
    // right, 16-bit sample scale; the mixer clamps afterwards). Runs with the
    // mixer's lock held, on the audio thread or in the caller of render(): it
    // must be short, must not block and must not call into the mixer.
    virtual void mix(std::int32_t* acc, int frames, int rate) = 0;
};

} // namespace media
