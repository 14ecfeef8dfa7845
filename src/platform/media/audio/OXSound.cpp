#include "platform/media/audio/OXSound.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/PcmVoice.h"
#include "platform/media/audio/WaveFile.h"
#include "platform/media/audio/WaveFormat.h"
#include "platform/win/RegularFile.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <vector>

namespace {

// No RIFF chunk can describe more than its 32-bit length and the 8 bytes of
// its header.
constexpr std::uint64_t kMaxWaveFileBytes = 8 + std::uint64_t(0xFFFFFFFF);

std::vector<std::uint8_t> readWholeFile(const std::string& fileName)
{
    QFile file(QString::fromStdString(fileName));
    QString reason;
    if (!win::openRegularFile(file, reason))
        return {};
    const qint64 size = file.size();
    if (size <= 0 || std::uint64_t(size) > kMaxWaveFileBytes)
        return {};
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    if (file.read(reinterpret_cast<char*>(image.data()), size) != size)
        return {};
    return image;
}

} // namespace

COXSound::COXSound()
    : m_context(std::make_unique<QObject>())
{
}

COXSound::~COXSound()
{
    Close();
}

bool COXSound::canPlay()
{
    // Pages ask before every sound: a device once found is taken to stay.
    static bool found = false;
    if (!found)
        found = media::AudioMixer::instance().outputAvailable();
    return found;
}

bool COXSound::Open(const std::string& fileName)
{
    Close();
    const std::vector<std::uint8_t> image = readWholeFile(fileName);
    if (image.empty())
        return false;
    const std::optional<media::WaveChunks> chunks = media::findWaveChunks(image.data(), image.size());
    if (!chunks)
        return false;
    // The chunk walk keeps both chunks within the image; checked again here
    // because the copy below relies on it.
    if (std::uint64_t(chunks->formatOffset) + chunks->formatSize > image.size()
        || std::uint64_t(chunks->dataOffset) + chunks->dataSize > image.size())
        return false;
    const std::optional<media::PcmFormat> format =
        media::pcmFormatOf(media::decodeWaveFormat(image.data() + chunks->formatOffset, chunks->formatSize));
    if (!format)
        return false;
    media::AudioMixer& mixer = media::AudioMixer::instance();
    if (!mixer.acquireOutput())
        return false;
    m_holdsOutput = true;
    m_voice = std::make_unique<media::PcmVoice>(*format, chunks->dataSize, mixer);
    m_voice->write(0, image.data() + chunks->dataOffset, chunks->dataSize);
    m_voice->setListener([this](media::PcmVoice::Event event) {
        // The audio thread with the mixer's lock held: only queue.
        const std::uint32_t message =
            event == media::PcmVoice::Event::Finished ? kSoundEndedMessage : kSoundLoopedMessage;
        QMetaObject::invokeMethod(m_context.get(), [this, message] { notify(message); }, Qt::QueuedConnection);
    });
    return true;
}

void COXSound::notify(std::uint32_t message)
{
    if (m_pCallbackWnd != nullptr)
        m_pCallbackWnd->postMessage(message, 0, 0);
}

bool COXSound::Play(bool loop, bool)
{
    if (!m_voice)
        return false;
    m_voice->stop();
    m_voice->setPosition(0);
    m_voice->play(loop);
    return true;
}

bool COXSound::isPlaying() const
{
    return m_voice && m_voice->isPlaying();
}

void COXSound::Stop()
{
    if (m_voice)
        m_voice->stop();
}

void COXSound::Close()
{
    // The voice goes first, so no listener call can be running or start
    // once the output is given back.
    m_voice.reset();
    if (m_holdsOutput) {
        media::AudioMixer::instance().releaseOutput();
        m_holdsOutput = false;
    }
}
