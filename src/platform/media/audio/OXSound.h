#pragma once
// The toolkit's wave player as pages use it: a test for a wave-output device,
// opening a wave file, playing it once asynchronously, asking whether it
// still plays, stopping it, and a window that hears when a sound ends.
//
// The sound is one voice of the program's mixer, and the output is held
// while a sound is open. Calls come from the user-interface thread; the
// notifications are posted to the window from there too, never from the
// audio thread.

#include <cstdint>
#include <memory>
#include <string>

class QObject;

namespace media {

class PcmVoice;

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
    static bool canPlay();

    // Opens a PCM wave file (a native path, UTF-8) in place of the current
    // sound; false when it cannot be read, is no wave of 8 or 16 bits, mono
    // or stereo, or there is no wave-output device. No sound is open then.
    bool Open(const std::string& fileName);
    // Plays the open sound from its start and returns at once (`async` is
    // taken as given: every play is asynchronous); false when no sound is
    // open.
    bool Play(bool loop = false, bool async = true);
    bool isPlaying() const;
    void Stop();
    // Stops and forgets the open sound.
    void Close();
    bool isOpen() const { return m_voice != nullptr; }

    // The window that receives the notifications; null clears it.
    void setCallbackWnd(media::SoundNotifyWindow* window) { m_pCallbackWnd = window; }
    media::SoundNotifyWindow* getCallbackWnd() const { return m_pCallbackWnd; }

private:
    void notify(std::uint32_t message);

    media::SoundNotifyWindow* m_pCallbackWnd = nullptr;
    // Lives on the thread that made the player; the audio thread queues the
    // notifications onto it, and whatever is still queued goes with it.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<media::PcmVoice> m_voice;
    bool m_holdsOutput = false;
};
