#pragma once
// Helpers for the sound tests: a mixer rendered by the test itself, wave
// files built from samples, and a tiny cue/bin disc image.

#include "ByteWriter.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/DirectSound.h"
#include "platform/media/cd/CdAudioDrive.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kvmedia {

// The mixer in manual mode for the life of the scope, so frames come out
// only when the test renders them, and the device not suspended.
class ManualMixer {
public:
    explicit ManualMixer(int rate = 44100)
    {
        EXPECT_TRUE(media::AudioMixer::instance().setManualOutput(rate));
        media::IDirectSound::setDeviceSuspended(false);
    }
    ~ManualMixer()
    {
        media::IDirectSound::setDeviceSuspended(false);
        EXPECT_FALSE(media::AudioMixer::instance().hasOutput()) << "a test left the output held";
        media::AudioMixer::instance().setManualOutput(0);
    }
};

// Interleaved stereo frames.
inline std::vector<std::int16_t> render(int frames)
{
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    media::AudioMixer::instance().render(out.data(), frames);
    return out;
}

// The left samples of interleaved stereo frames.
inline std::vector<std::int16_t> leftOf(const std::vector<std::int16_t>& stereo)
{
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

inline QByteArray chunk(const char* id, const QByteArray& body)
{
    return kvtest::ByteWriter().raw(id, 4).u32(std::uint32_t(body.size())).raw(body).pad(2).bytes();
}
inline QByteArray fmtBody(int channels, int bits, std::uint32_t rate, int tag = 1)
{
    const int align = channels * bits / 8;
    return kvtest::ByteWriter()
        .u16(std::uint32_t(tag))
        .u16(std::uint32_t(channels))
        .u32(rate)
        .u32(rate * std::uint32_t(align))
        .u16(std::uint32_t(align))
        .u16(std::uint32_t(bits))
        .bytes();
}
inline QByteArray riff(const QByteArray& chunks)
{
    return kvtest::ByteWriter().raw("RIFF").u32(std::uint32_t(chunks.size() + 4)).raw("WAVE").raw(chunks).bytes();
}
inline QByteArray samples16(const std::vector<std::int16_t>& s)
{
    kvtest::ByteWriter b;
    for (std::int16_t v : s)
        b.i16(v);
    return b.bytes();
}
// A 16-bit wave file of the given interleaved samples.
inline QByteArray wave16(int channels, std::uint32_t rate, const std::vector<std::int16_t>& s)
{
    return riff(chunk("fmt ", fmtBody(channels, 16, rate)) + chunk("data", samples16(s)));
}

// A disc image of tracks of whole sectors. In an audio track every frame's
// left sample is 100 * track number and its right sample the sector's index
// within the track, so a rendered frame tells where the disc stands.
class CdImage {
public:
    struct Track {
        bool audio;
        int sectors;
    };
    explicit CdImage(const std::vector<Track>& tracks);
    QString cuePath() const { return m_dir.path() + QStringLiteral("/disc.cue"); }

private:
    QTemporaryDir m_dir;
};

// Sets an environment variable for the life of the scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value)
        : m_name(name)
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvScope() { qputenv(m_name, m_old); }

private:
    const char* m_name;
    QByteArray m_old;
};

// Makes `image` the CD-audio drive for the life of the scope.
class CdSourceScope {
public:
    explicit CdSourceScope(const QString& source) { media::CdAudioDrive::setSource(source); }
    ~CdSourceScope() { media::CdAudioDrive::setSource(QString()); }
};

} // namespace kvmedia
