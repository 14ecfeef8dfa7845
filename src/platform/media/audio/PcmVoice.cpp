/*
 * Steps through a fixed block of samples and adds them to the mixer's accumulator, with the
 * position held as a frame index plus a 32-bit fraction. The control calls change position, flags
 * and sample bytes under the mixer's lock; mix() uses the same state without taking it, so its
 * caller must hold it. The voice joins the mixer on construction and leaves it on destruction. A
 * single play that reaches the end goes through finish(), which rewinds and notifies the listener.
 */
#include "platform/media/audio/PcmVoice.h"

#include "platform/media/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace media {

// The integer division drops a partial last frame: 10 bytes of 16-bit stereo make 2 frames of 4
// bytes, while all 10 stay open to read() and write().
PcmVoice::PcmVoice(const PcmFormat& format, std::size_t bytes, AudioMixer& mixer)
    : m_mixer(mixer)
    , m_format(format)
    , m_frames(bytes / std::size_t(format.blockAlign()))
    , m_data(bytes)
{
    assert(format.blockAlign() > 0 && format.rate > 0);
    m_mixer.addVoice(this);
}

PcmVoice::~PcmVoice()
{
    // The mixer was given a bare pointer, so the voice must leave before its members are
    // destroyed.
    m_mixer.removeVoice(this);
}

void PcmVoice::play(bool loop)
{
    auto guard = m_mixer.lock();
    m_playing = true;
    m_looping = loop;
}

void PcmVoice::stop()
{
    auto guard = m_mixer.lock();
    m_playing = false;
}

bool PcmVoice::isPlaying() const
{
    auto guard = m_mixer.lock();
    return m_playing;
}

bool PcmVoice::isLooping() const
{
    auto guard = m_mixer.lock();
    return m_looping;
}

std::size_t PcmVoice::position() const
{
    auto guard = m_mixer.lock();
    // A looping voice may stand on the end until the next block wraps it.
    const std::uint64_t frame = m_frames > 0 ? m_frame % m_frames : 0;
    return std::size_t(frame * std::uint64_t(m_format.blockAlign()));
}

void PcmVoice::setPosition(std::size_t offset)
{
    auto guard = m_mixer.lock();
    // The clamp is to m_frames, not the last frame, so the voice may stand on the end; the next
    // mix() while playing then finishes or wraps.
    m_frame = std::min<std::uint64_t>(offset / std::size_t(m_format.blockAlign()), m_frames);
    m_frac = 0;
}

void PcmVoice::write(std::size_t offset, const std::uint8_t* src, std::size_t n)
{
    assert(offset <= m_data.size() && n <= m_data.size() - offset);
    auto guard = m_mixer.lock();
    if (n > 0)
        std::memcpy(m_data.data() + offset, src, n);
}

void PcmVoice::read(std::size_t offset, std::uint8_t* dst, std::size_t n) const
{
    assert(offset <= m_data.size() && n <= m_data.size() - offset);
    auto guard = m_mixer.lock();
    if (n > 0)
        std::memcpy(dst, m_data.data() + offset, n);
}

void PcmVoice::clear()
{
    auto guard = m_mixer.lock();
    std::fill(m_data.begin(), m_data.end(), std::uint8_t(0));
}

void PcmVoice::setListener(Listener listener)
{
    auto guard = m_mixer.lock();
    m_listener = std::move(listener);
}

void PcmVoice::frameAt(std::uint64_t frame, int& left, int& right) const
{
    readPcmFrame(m_format, m_data.data() + frame * std::uint64_t(m_format.blockAlign()), left, right);
}

// Expects the lock to be held. The state is reset before the listener hears of it; stop() does not
// come here and sends no event.
void PcmVoice::finish()
{
    m_playing = false;
    m_frame = 0;
    m_frac = 0;
    if (m_listener)
        m_listener(Event::Finished);
}

void PcmVoice::mix(std::int32_t* acc, int frames, int rate)
{
    if (!m_playing)
        return;
    // Leaves before the modulo below could divide by zero; an empty voice finishes even when
    // looping.
    if (m_frames == 0) {
        finish();
        return;
    }
    const std::uint64_t step = resampleStep(m_format.rate, rate);
    for (int i = 0; i < frames; ++i) {
        if (m_frame >= m_frames) {
            if (!m_looping) {
                finish();
                return;
            }
            // The modulo keeps the overshoot of a step above one frame: frame 11 of 10 goes on at
            // frame 1.
            m_frame %= m_frames;
            if (m_listener)
                m_listener(Event::Looped);
        }
        // The sample after the last is the first again when looping, else
        // the last one held.
        std::uint64_t next = m_frame + 1;
        if (next >= m_frames)
            next = m_looping ? 0 : m_frame;
        int l0, r0, l1, r1;
        frameAt(m_frame, l0, r0);
        frameAt(next, l1, r1);
        acc[2 * i] += interpolate(l0, l1, m_frac);
        acc[2 * i + 1] += interpolate(r0, r1, m_frac);
        // The upper half of the sum is the whole frames to advance: 22050 Hz into 44100 gives a
        // step of 0.5, so m_frame moves on every second output.
        const std::uint64_t pos = std::uint64_t(m_frac) + step;
        m_frame += pos >> 32;
        m_frac = std::uint32_t(pos);
    }
    // A sound that ended exactly with this block reports so now, not a block late.
    if (m_frame >= m_frames && !m_looping)
        finish();
}

} // namespace media
