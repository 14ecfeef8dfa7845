/*
 * Plays a range of disc sectors as a mixer voice, resampled to the mixer's rate. The control calls
 * set mode and position under the mixer's lock, and mix() advances them, relying on its caller for
 * that lock. It draws frames through sampleAt(), which refills a small sector cache when the
 * wanted sector lies outside it. The position has three parts: sector, frame within the sector and
 * 32-bit fraction.
 */
#include "platform/media/cd/CdAudioDrive.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/PcmFormat.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {

// About a tenth of a second per read: few reads, little work per callback.
constexpr int kCacheSectors = 8;

QString& configuredSource()
{
    static QString source;
    return source;
}

const PcmFormat kCdFormat{2, 16, CdDisc::kSampleRate};

} // namespace

void CdAudioDrive::setSource(const QString& source)
{
    // A drive that is already open keeps its disc; the new source counts from the next open().
    configuredSource() = source;
}

QString CdAudioDrive::source()
{
    return configuredSource();
}

std::unique_ptr<CdAudioDrive> CdAudioDrive::open(AudioMixer& mixer)
{
    std::unique_ptr<CdDisc> disc = CdDisc::open(configuredSource());
    if (!disc)
        return nullptr;
    return std::unique_ptr<CdAudioDrive>(new CdAudioDrive(std::move(disc), mixer));
}

// m_sector is read through m_disc, so m_disc must stay declared before it and must not be null.
CdAudioDrive::CdAudioDrive(std::unique_ptr<CdDisc> disc, AudioMixer& mixer)
    : m_disc(std::move(disc))
    , m_mixer(mixer)
    , m_sector(m_disc->firstSector())
    , m_cache(std::size_t(kCacheSectors) * CdDisc::kSectorBytes)
{
    m_mixer.addVoice(this);
}

CdAudioDrive::~CdAudioDrive()
{
    // Leaves the mixer before the output is given back and the disc and cache are destroyed.
    m_mixer.removeVoice(this);
    if (m_holdsOutput)
        m_mixer.releaseOutput();
}

bool CdAudioDrive::play(std::int32_t from, std::int32_t to)
{
    // The output is acquired once and kept through pause and stop, matching the single release in
    // the destructor.
    if (!m_holdsOutput) {
        if (!m_mixer.acquireOutput())
            return false;
        m_holdsOutput = true;
    }
    auto guard = m_mixer.lock();
    if (from >= 0) {
        m_sector = from;
        m_frame = 0;
        m_frac = 0;
    }
    m_end = to;
    // Resuming at or beyond `to` leaves nothing to play: the drive stops, and the call still
    // succeeds.
    m_mode = m_sector < m_end ? Mode::Playing : Mode::Stopped;
    return true;
}

void CdAudioDrive::pause()
{
    auto guard = m_mixer.lock();
    if (m_mode == Mode::Playing)
        m_mode = Mode::Paused;
}

void CdAudioDrive::stop()
{
    auto guard = m_mixer.lock();
    m_mode = Mode::Stopped;
}

void CdAudioDrive::seek(std::int32_t sector)
{
    auto guard = m_mixer.lock();
    m_mode = Mode::Stopped;
    m_sector = sector;
    m_frame = 0;
    m_frac = 0;
}

CdAudioDrive::Mode CdAudioDrive::mode() const
{
    auto guard = m_mixer.lock();
    return m_mode;
}

std::int32_t CdAudioDrive::position() const
{
    auto guard = m_mixer.lock();
    return m_sector;
}

void CdAudioDrive::fillCache(std::int32_t sector)
{
    // readAudio() refuses a range past the lead-out, so the count shrinks near it: sector 995 with
    // the lead-out at 1000 reads 5 sectors, not 8.
    const int count = int(std::min<std::int32_t>(kCacheSectors, m_disc->leadOut() - sector));
    if (!m_disc->readAudio(sector, count, m_cache.data()))
        std::fill(m_cache.begin(), m_cache.end(), std::uint8_t(0));
    for (int i = 0; i < count; ++i) {
        // trackAt() can be dereferenced because CdDisc::open() turns down a disc without tracks.
        if (!m_disc->trackAt(sector + i)->audio)
            std::memset(m_cache.data() + std::size_t(i) * CdDisc::kSectorBytes, 0, CdDisc::kSectorBytes);
    }
    // A failed read is remembered as silence, not retried for every sample.
    m_cacheStart = sector;
    m_cacheSectors = count;
}

void CdAudioDrive::sampleAt(std::int32_t sector, int frame, int& left, int& right)
{
    // m_cacheSectors starts at 0, so the first call finds an empty range and fills the cache.
    if (sector < m_cacheStart || sector >= m_cacheStart + m_cacheSectors)
        fillCache(sector);
    // A stereo 16-bit frame is 4 bytes: frame 10 of the third cached sector lies at 2 * 2352 + 40
    // = 4744.
    const std::size_t offset = std::size_t(sector - m_cacheStart) * CdDisc::kSectorBytes + std::size_t(frame) * 4;
    readPcmFrame(kCdFormat, m_cache.data() + offset, left, right);
}

void CdAudioDrive::mix(std::int32_t* acc, int frames, int rate)
{
    if (m_mode != Mode::Playing)
        return;
    const std::uint64_t step = resampleStep(CdDisc::kSampleRate, rate);
    for (int i = 0; i < frames && m_sector < m_end; ++i) {
        int l0, r0;
        sampleAt(m_sector, m_frame, l0, r0);
        // The first sample doubles as the second until a neighbour is found, so the last frame
        // before m_end is held and nothing beyond the range is read.
        int l1 = l0, r1 = r0;
        // At fraction 0 the second sample has no weight, so its lookup is skipped.
        if (m_frac != 0) {
            if (m_frame + 1 < CdDisc::kFramesPerSector)
                sampleAt(m_sector, m_frame + 1, l1, r1);
            else if (m_sector + 1 < m_end)
                sampleAt(m_sector + 1, 0, l1, r1);
        }
        acc[2 * i] += interpolate(l0, l1, m_frac);
        acc[2 * i + 1] += interpolate(r0, r1, m_frac);
        const std::uint64_t pos = std::uint64_t(m_frac) + step;
        m_frac = std::uint32_t(pos);
        // Whole frames carry into sectors: frame 587 plus 1 is 588, which becomes frame 0 of the
        // next sector.
        const std::uint64_t frame = std::uint64_t(m_frame) + (pos >> 32);
        m_sector += std::int32_t(frame / CdDisc::kFramesPerSector);
        m_frame = int(frame % CdDisc::kFramesPerSector);
    }
    // A step above one frame can pass m_end, so the position is set back to exactly the end before
    // the drive stops.
    if (m_sector >= m_end) {
        m_sector = m_end;
        m_frame = 0;
        m_frac = 0;
        m_mode = Mode::Stopped;
    }
}

} // namespace media
