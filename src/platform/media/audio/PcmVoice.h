#pragma once
// A voice that plays a block of PCM samples held in memory, once or looping,
// converted to the mixer's rate by linear interpolation. DirectSound buffers
// and the wave player are made of it.
//
// Every call takes the mixer's lock, so any thread may call; the listener is
// called on the mixing thread with that lock held and must only hand the
// event on (post a message), never call back into the voice or the mixer.

#include "platform/media/audio/MixerVoice.h"
#include "platform/media/audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace media {

class AudioMixer;

class PcmVoice : public MixerVoice {
public:
    enum class Event { Finished, Looped };
    using Listener = std::function<void(Event)>;

    // ASSUMPTION: `format` has 1 or 2 channels of 8 or 16 bits and a rate
    // above 0. Trailing bytes short of a whole frame are never played.
    PcmVoice(const PcmFormat& format, std::size_t bytes, AudioMixer& mixer);
    ~PcmVoice() override;
    PcmVoice(const PcmVoice&) = delete;
    PcmVoice& operator=(const PcmVoice&) = delete;

    const PcmFormat& format() const { return m_format; }
    std::size_t size() const { return m_data.size(); }

    // Plays from the current position. At the end of a single play the voice
    // stops and the position goes back to 0.
    void play(bool loop);
    // Stops where it is.
    void stop();
    bool isPlaying() const;
    bool isLooping() const;
    // Byte offset of the frame being played.
    std::size_t position() const;
    // Rounded down to a whole frame; beyond the end means the end.
    void setPosition(std::size_t offset);

    // ASSUMPTION: offset + n <= size().
    void write(std::size_t offset, const std::uint8_t* src, std::size_t n);
    void read(std::size_t offset, std::uint8_t* dst, std::size_t n) const;
    void clear();

    void setListener(Listener listener);

    void mix(std::int32_t* acc, int frames, int rate) override;

private:
    void frameAt(std::uint64_t frame, int& left, int& right) const;
    void finish();

    AudioMixer& m_mixer;
    const PcmFormat m_format;
    const std::uint64_t m_frames;
    std::vector<std::uint8_t> m_data;
    std::uint64_t m_frame = 0;
    std::uint32_t m_frac = 0;
    bool m_playing = false;
    bool m_looping = false;
    Listener m_listener;
};

} // namespace media
