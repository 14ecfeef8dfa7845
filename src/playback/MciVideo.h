#pragma once
// An AVI file played by the Media Control Interface's "avivideo" device, as
// a child video window of a given window, at the video's own size. Time
// format: frames. MCI errors are never shown; the operations return their
// neutral value instead (0, or -1 for the position) and leave the flags as
// they were. Calls come from the user-interface thread.

#include <cstdint>
#include <string>

namespace media {
class VideoWindow;
}

class CMciVideo {
public:
    CMciVideo() = default;
    virtual ~CMciVideo();
    CMciVideo(const CMciVideo&) = delete;
    CMciVideo& operator=(const CMciVideo&) = delete;

    // Opens `strFile` (Windows form) showing its first frame at (x, y) in
    // `pParent`. 1 when open, also when it already was; 0 on failure, and
    // without asking the device when the file does not exist.
    int Open(const std::string& strFile, media::VideoWindow* pParent, int x, int y);
    void Close();

    int GetSourceWidth();
    int GetSourceHeight();
    // Plays on from the current frame, or from the first when the video stood
    // at its end. 1 when it started.
    int Play(int bRepeat, int bFullScreen);
    // Stops and rewinds to the first frame; the device stays open.
    void Stop();
    void Pause();
    int GetLength();
    int GetPosition();
    // A video that was playing (and not paused) plays on from the new frame.
    int Seek(int nFrame);
    // A video that plays is paused first.
    void StepForward(int nFrames);
    void StepBack(int nFrames);
    // 1000 is normal speed.
    void SetSpeed(int nSpeed);
    int HasAudio();
    void SetAudio(int bOn);

    std::int32_t m_bOpen = 0;
    std::int32_t m_bPaused = 0;
    std::int32_t m_bPlaying = 0;
    std::uint16_t m_wDeviceID = 0;

private:
    int GetSourceRect(int& width, int& height);
    std::uint32_t Status(std::uint32_t item, bool& ok);
    void Step(int nFrames, bool reverse);
};
