#pragma once
// The CD-audio drive as the MCI device sees it: one disc, one play position
// and one mode, shared by every open of the device, playing through the
// mixer. The disc's audio is read on the mixing thread a few sectors ahead;
// sectors of data tracks and sectors that cannot be read play as silence.
//
// Positions are sectors (CdDisc). Calls come from the user-interface
// thread; the state they change is guarded by the mixer's lock.

#include "platform/media/audio/MixerVoice.h"
#include "platform/media/cd/CdDisc.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class AudioMixer;

class CdAudioDrive : public MixerVoice {
public:
    enum class Mode { Stopped, Playing, Paused };

    // The drive or disc image that stands for "the" CD-audio drive; empty
    // (the default) is the system's default drive.
    static void setSource(const QString& source);
    static QString source();

    // Null when there is no drive or no disc in it.
    static std::unique_ptr<CdAudioDrive> open(AudioMixer& mixer);
    ~CdAudioDrive() override;

    const CdDisc& disc() const { return *m_disc; }

    // Plays from `from` (or, when negative, on from where it stands) up to
    // the sector before `to`. ASSUMPTION: from < to <= leadOut and from is on
    // the disc. False when no sound output can be had.
    bool play(std::int32_t from, std::int32_t to);
    void pause();
    // Stops where it is.
    void stop();
    // Stops and stands at `sector`. ASSUMPTION: on the disc or its lead-out.
    void seek(std::int32_t sector);
    Mode mode() const;
    std::int32_t position() const;

    void mix(std::int32_t* acc, int frames, int rate) override;

private:
    CdAudioDrive(std::unique_ptr<CdDisc> disc, AudioMixer& mixer);
    void sampleAt(std::int32_t sector, int frame, int& left, int& right);
    void fillCache(std::int32_t sector);

    std::unique_ptr<CdDisc> m_disc;
    AudioMixer& m_mixer;
    bool m_holdsOutput = false;
    Mode m_mode = Mode::Stopped;
    std::int32_t m_sector = 0;
    std::int32_t m_end = 0;
    int m_frame = 0; // within the sector
    std::uint32_t m_frac = 0;
    std::vector<std::uint8_t> m_cache;
    std::int32_t m_cacheStart = -1;
    int m_cacheSectors = 0;
};

} // namespace media
