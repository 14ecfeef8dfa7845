#pragma once
// Plays audio tracks of the CD in the default CD-audio drive through the
// Media Control Interface, opened by device type and shareable, in the time
// format tracks, minutes, seconds and frames. No drive, no disc or a device
// error make the calls return 0 or -1 or do nothing; nothing is reported.
// Calls come from the user-interface thread; the CD plays on its own.

#include <cstdint>

class CCdAudioPlayer {
public:
    CCdAudioPlayer();
    virtual ~CCdAudioPlayer();
    CCdAudioPlayer(const CCdAudioPlayer&) = delete;
    CCdAudioPlayer& operator=(const CCdAudioPlayer&) = delete;

    // 1 when open (at once when it already was), 0 when it failed.
    int Open();
    void Close();
    // Plays from the current position to the end of the disc, opening the
    // device first when needed; 1 when it started, 0 when the current track
    // is no audio track or the device failed.
    int Play();
    // Only while playing: stops and goes back to the start of the disc.
    void Stop();
    // Only while playing.
    void Pause();
    // The parts of the current position; -1 when not open or on error.
    int GetTrack();
    int GetMinute();
    int GetSecond();
    int GetFrame();
    int IsAudioTrack(int nTrack);
    // The playing flag; writes the paused flag to *pnPaused (may be null).
    int GetState(int* pnPaused);
    // 1 when the seek was done; a CD that was playing and not paused plays on
    // from there.
    int Seek(int nTrack, int nMinute, int nSecond, int nFrame);

    std::int32_t m_bOpen;
    std::int32_t m_bPaused;
    std::int32_t m_bPlaying;
    std::uint16_t m_wDeviceID;

private:
    // The whole packed TMSF position, or nothing.
    bool QueryPosition(std::uint32_t& position);
    int PositionByte(int shift);
};
