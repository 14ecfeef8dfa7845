#pragma once
// A compact disc read through libcdio: its table of contents and its audio
// sectors. The source is a drive's device name or a cue/bin disc image; an
// image can stand for the drive wherever a disc is wanted.
//
// Sector numbers are logical (LSN): 0 is the first sector of track 1, the
// two-second lead-in before it is not counted.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class CdDisc {
public:
    static constexpr int kSectorsPerSecond = 75;
    static constexpr int kFramesPerSector = 588; // stereo frames of 44.1 kHz
    static constexpr int kSectorBytes = 2352;
    static constexpr int kSampleRate = 44100;

    struct Track {
        int number = 0;
        std::int32_t start = 0;   // first sector
        std::int32_t sectors = 0; // up to the next track or the lead-out
        bool audio = false;
    };

    // Opens `source` (empty: the system's default drive). Null when there is
    // no such drive or image, no disc, or a table of contents that does not
    // hold together (tracks out of order, sectors beyond any real disc).
    static std::unique_ptr<CdDisc> open(const QString& source);
    ~CdDisc();

    const std::vector<Track>& tracks() const { return m_tracks; }
    // Null when the disc has no track of that number.
    const Track* track(int number) const;
    // The track that holds `sector`; the lead-out counts to the last track.
    const Track* trackAt(std::int32_t sector) const;
    std::int32_t firstSector() const { return m_tracks.front().start; }
    std::int32_t leadOut() const { return m_leadOut; }

    // Reads `count` whole sectors of little-endian stereo 16-bit samples;
    // false on a read error or a range outside the disc.
    bool readAudio(std::int32_t sector, int count, std::uint8_t* dst) const;

private:
    struct Handle;
    explicit CdDisc(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> m_handle;
    std::vector<Track> m_tracks;
    std::int32_t m_leadOut = 0;
};

} // namespace media
