#include "platform/media/audio/AudioMixer.h"

#include "platform/media/audio/MixerVoice.h"
#include "platform/media/audio/SdlLibrary.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cassert>
#include <dlfcn.h>
#include <limits>

Q_LOGGING_CATEGORY(lcAudio, "korvantis.audio", QtWarningMsg)

namespace media {

namespace {

// Frames mixed per pass; the accumulator lives on the stack.
constexpr int kBlockFrames = 512;
// About 23 ms at 44.1 kHz: short enough for clicks to follow the mouse.
constexpr int kDeviceBufferFrames = 1024;

std::int16_t clampSample(std::int32_t v)
{
    return std::int16_t(std::clamp<std::int32_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA, which SDL loads on its own, writes its search for a sound card to
// the terminal; a machine without one is normal here, so that noise is
// dropped unless the audio log is asked for. The library is reached at run
// time: it may not be installed at all.
void quietenSoundLibraries()
{
    static const bool done = [] {
        if (lcAudio().isDebugEnabled())
            return true;
        if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
                set(&dropAlsaMessage);
            // Kept loaded: the handler must outlive every later use by SDL.
        }
        return true;
    }();
    (void)done;
}

} // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer()
{
    closeDevice();
}

AudioMixer& AudioMixer::instance()
{
    static AudioMixer mixer;
    return mixer;
}

bool AudioMixer::acquireOutput()
{
    if (m_holders == 0 && m_manualRate == 0 && !openDevice())
        return false;
    ++m_holders;
    return true;
}

void AudioMixer::releaseOutput()
{
    assert(m_holders > 0);
    if (m_holders > 0 && --m_holders == 0)
        closeDevice();
}

bool AudioMixer::hasOutput() const
{
    return m_holders > 0;
}

bool AudioMixer::outputAvailable()
{
    if (m_holders > 0 || m_manualRate > 0)
        return true;
    const SdlLibrary* sdl = SdlLibrary::get();
    if (sdl == nullptr)
        return false;
    quietenSoundLibraries();
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // -1: the driver cannot list its devices, but has a default one.
    const int devices = sdl->SDL_GetNumAudioDevices(0);
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (devices != 0)
        return true;
    // A driver that lists none may still open its default device.
    if (!acquireOutput())
        return false;
    releaseOutput();
    return true;
}

bool AudioMixer::setManualOutput(int rate)
{
    if (m_holders > 0)
        return false;
    m_manualRate = std::max(rate, 0);
    return true;
}

bool AudioMixer::isManual() const
{
    return m_manualRate > 0;
}

int AudioMixer::outputRate() const
{
    if (m_manualRate > 0)
        return m_manualRate;
    return m_deviceRate > 0 ? m_deviceRate : kPreferredRate;
}

void AudioMixer::addVoice(MixerVoice* voice)
{
    std::lock_guard guard(m_mutex);
    m_voices.push_back(voice);
}

void AudioMixer::removeVoice(MixerVoice* voice)
{
    std::lock_guard guard(m_mutex);
    std::erase(m_voices, voice);
}

void AudioMixer::render(std::int16_t* out, int frames)
{
    std::lock_guard guard(m_mutex);
    renderLocked(out, frames);
}

void AudioMixer::renderLocked(std::int16_t* out, int frames)
{
    const int rate = outputRate();
    std::int32_t acc[kBlockFrames * kChannels];
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        std::fill_n(acc, n * kChannels, 0);
        for (MixerVoice* voice : m_voices)
            voice->mix(acc, n, rate);
        for (int i = 0; i < n * kChannels; ++i)
            out[i] = clampSample(acc[i]);
        out += n * kChannels;
        frames -= n;
    }
}

void AudioMixer::audioCallback(void* self, std::uint8_t* stream, int len)
{
    auto* mixer = static_cast<AudioMixer*>(self);
    mixer->render(reinterpret_cast<std::int16_t*>(stream), len / int(kChannels * sizeof(std::int16_t)));
}

bool AudioMixer::openDevice()
{
    // A machine without SDL is a machine without sound.
    const SdlLibrary* sdl = SdlLibrary::get();
    if (sdl == nullptr)
        return false;
    quietenSoundLibraries();
    // The subsystem is started per device so that a machine without sound
    // (or a changed SDL_AUDIODRIVER) is looked at afresh on every open.
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qCInfo(lcAudio) << "no audio:" << sdl->SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &AudioMixer::audioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        qCInfo(lcAudio) << "no audio device:" << sdl->SDL_GetError();
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard guard(m_mutex);
        m_deviceRate = have.freq;
    }
    m_device = device;
    sdl->SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioMixer::closeDevice()
{
    if (m_device == 0)
        return;
    // Closing waits for a running callback, which takes m_mutex: never hold
    // it here. A device was opened, so the library is there.
    const SdlLibrary* sdl = SdlLibrary::get();
    sdl->SDL_CloseAudioDevice(m_device);
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    std::lock_guard guard(m_mutex);
    m_deviceRate = 0;
}

} // namespace media
