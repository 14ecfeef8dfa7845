// The page's wave player: any bytes opened as a wave file and played for a
// moment through the mixer.

#include "FuzzSupport.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/OXSound.h"

#include <QFile>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    static const bool mixerReady = [] {
        media::AudioMixer::instance().setManualOutput(44100);
        return true;
    }();
    (void)mixerReady;
    const QString path = kvfuzz::writeTempFile(data, size, ".wav");
    COXSound sound;
    if (sound.Open(QFile::encodeName(path).toStdString())) {
        std::vector<std::int16_t> out(2 * 256);
        sound.Play(false, true);
        media::AudioMixer::instance().render(out.data(), 256);
        sound.Stop();
    }
    return 0;
}
