// The wave reader and the mixer behind it: any bytes as a wave file, loaded
// into a DirectSound buffer and played for a moment, once and looping.

#include "FuzzSupport.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/DirectSound.h"
#include "platform/win/WinPath.h"
#include "playback/DirectSoundWave.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    static media::IDirectSound* ds = [] {
        media::AudioMixer::instance().setManualOutput(44100);
        media::IDirectSound* created = nullptr;
        media::DirectSoundCreate(nullptr, &created, nullptr);
        return created;
    }();
    const QString path = kvfuzz::writeTempFile(data, size, ".wav");
    CDirectSoundWave wave;
    if (wave.Load(win::windowsPath(path), ds)) {
        std::vector<std::int16_t> out(2 * 256);
        for (int loop = 0; loop < 2; ++loop) {
            wave.Play(loop);
            media::AudioMixer::instance().render(out.data(), 256);
            wave.Stop();
        }
    }
    return 0;
}
