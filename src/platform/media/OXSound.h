#pragma once
// The toolkit's wave player as pages use it: a test for a wave-output device,
// opening a wave file, playing it once asynchronously, asking whether it
// still plays, stopping it, and a window that hears when a sound ends.
//
// No sound is made yet: the device test reports no device, nothing opens
// and nothing plays, so every caller takes its "no sound device" path.

#include <cstdint>
#include <string>

namespace media {

// What the player posts its notifications to; the player never owns it.
class SoundNotifyWindow {
public:
    virtual ~SoundNotifyWindow() = default;
    // Posted, never sent: the call must not run the receiver's handler
    // before it returns.
    virtual void postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

} // namespace media

class COXSound {
public:
    // Posted with zero parameters when a sound has played to its end.
    static constexpr std::uint32_t kSoundEndedMessage = 0x80F1;
    // Posted with zero parameters when a looping sound starts over.
    static constexpr std::uint32_t kSoundLoopedMessage = 0x80F2;

    COXSound();
    ~COXSound();
    COXSound(const COXSound&) = delete;
    COXSound& operator=(const COXSound&) = delete;

    // Whether the system has a wave-output device.
    static bool CanPlay();

    // Opens a wave file (a native path) in place of the current sound; false
    // when it cannot be loaded, and then no sound is open.
    bool Open(const std::string& fileName);
    // Plays the open sound from its start and returns at once; false when no
    // sound is open or there is no device.
    bool Play(bool loop = false, bool async = true);
    bool IsPlaying() const;
    void Stop();
    // Stops and forgets the open sound.
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // The window that receives the notifications; null clears it.
    void SetCallbackWnd(media::SoundNotifyWindow* window) { m_pCallbackWnd = window; }
    media::SoundNotifyWindow* GetCallbackWnd() const { return m_pCallbackWnd; }

private:
    media::SoundNotifyWindow* m_pCallbackWnd = nullptr;
    bool m_bOpen = false;
    bool m_bPlaying = false;
};
