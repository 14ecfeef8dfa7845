#pragma once
// The one mixer every sound of the program goes through, and the one SDL
// audio device it feeds (interleaved stereo, signed 16-bit).
//
// Voices register themselves for their whole life and change their state
// only under lock(); the audio thread calls their mix() under the same lock.
// Whoever needs sound to come out holds the output (acquireOutput) while it
// may play; the device opens with the first holder and closes with the last.
// In manual mode no device is opened and the caller renders the frames
// itself (tests, and tools that render offline).

#include <cstdint>
#include <mutex>
#include <vector>

namespace media {

class MixerVoice;

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kPreferredRate = 44100;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static AudioMixer& instance();

    // False when no device can be opened (no sound hardware, SDL refuses);
    // nothing is held then. Each success needs one releaseOutput().
    bool acquireOutput();
    void releaseOutput();
    bool hasOutput() const;
    // Whether acquireOutput() would find a device, asked without opening
    // one where SDL can list the devices: closing a device waits for its
    // thread, a pause a user would see at every start.
    bool outputAvailable();

    // Manual mode at `rate` Hz (0: back to the device). ASSUMPTION: nobody
    // holds the output when the mode changes; returns false otherwise.
    bool setManualOutput(int rate);
    bool isManual() const;
    // The rate voices are mixed at: the device's, the manual one, or the
    // preferred rate while neither is set up.
    int outputRate() const;

    void addVoice(MixerVoice* voice);
    void removeVoice(MixerVoice* voice);
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // Mixes `frames` stereo frames into `out` (2 * frames samples).
    void render(std::int16_t* out, int frames);

private:
    static void audioCallback(void* self, std::uint8_t* stream, int len);
    void renderLocked(std::int16_t* out, int frames);
    bool openDevice();
    void closeDevice();

    std::mutex m_mutex; // voices and their state
    std::vector<MixerVoice*> m_voices;
    // Output state; changed on the user-interface thread only.
    int m_holders = 0;
    int m_manualRate = 0;
    int m_deviceRate = 0;
    std::uint32_t m_device = 0;
};

} // namespace media
