// The mixer and its PCM voices: conversion to the output format, mixing
// with clamping, resampling, looping and the ends of sounds, and the SDL
// device with a driver that works and one that does not.

#include "MediaTestSupport.h"

#include "platform/media/audio/PcmVoice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>

using media::AudioMixer;
using media::PcmFormat;
using media::PcmVoice;
using kvmedia::EnvScope;
using kvmedia::leftOf;
using kvmedia::ManualMixer;
using kvmedia::render;

namespace {

std::unique_ptr<PcmVoice> voiceOf(const PcmFormat& format, const std::vector<std::uint8_t>& bytes)
{
    auto voice = std::make_unique<PcmVoice>(format, bytes.size(), AudioMixer::instance());
    voice->write(0, bytes.data(), bytes.size());
    return voice;
}

} // namespace

TEST(MediaMixer, ConvertsEveryPcmLayoutExactly)
{
    ManualMixer mixer;
    struct Row {
        const char* name;
        PcmFormat format;
        std::vector<std::uint8_t> bytes;
        std::vector<std::int16_t> expected; // stereo frames, then silence
    };
    const Row rows[] = {
        {"8-bit mono", {1, 8, 44100}, {0x80, 0xFF, 0x00}, {0, 0, 32512, 32512, -32768, -32768}},
        {"8-bit stereo", {2, 8, 44100}, {0x81, 0x7F}, {256, -256}},
        {"16-bit mono", {1, 16, 44100}, {0x34, 0x12, 0x00, 0x80}, {0x1234, 0x1234, -32768, -32768}},
        {"16-bit stereo", {2, 16, 44100}, {0xFF, 0x7F, 0x01, 0x80}, {32767, -32767}},
        {"partial frame left out", {2, 16, 44100}, {0x10, 0x00, 0x20, 0x00, 0x30}, {16, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto voice = voiceOf(row.format, row.bytes);
        voice->play(false);
        std::vector<std::int16_t> expected = row.expected;
        expected.resize(expected.size() + 4, 0);
        EXPECT_EQ(render(int(expected.size() / 2)), expected);
        EXPECT_FALSE(voice->isPlaying());
    }
}

TEST(MediaMixer, SumsVoicesAndClampsToSixteenBits)
{
    ManualMixer mixer;
    const PcmFormat format{2, 16, 44100};
    // 30000 + 30000 and -30000 + -30000 overflow; 1000 + -3000 does not.
    auto a = voiceOf(format, {0x30, 0x75, 0xD0, 0x8A, 0xE8, 0x03, 0, 0});
    auto b = voiceOf(format, {0x30, 0x75, 0xD0, 0x8A, 0x48, 0xF4, 0, 0});
    a->play(false);
    b->play(false);
    EXPECT_EQ(render(2), (std::vector<std::int16_t>{32767, -32768, -2000, 0}));
}

TEST(MediaMixer, ResamplesByLinearInterpolation)
{
    struct Row {
        const char* name;
        int sourceRate;
        int outputRate;
        std::vector<std::int16_t> mono;
        std::vector<std::int16_t> expectedLeft;
    };
    const Row rows[] = {
        // Half the output rate: a midpoint between every two samples; the
        // last sample is held, not faded to silence.
        {"upsampled", 22050, 44100, {0, 1000, -1000}, {0, 500, 1000, 0, -1000, -1000, 0}},
        // Double the rate: every other sample.
        {"downsampled", 88200, 44100, {1, 2, 3, 4, 5, 6}, {1, 3, 5, 0}},
        {"output rate not the preferred one", 48000, 48000, {7, 8}, {7, 8, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManualMixer mixer(row.outputRate);
        auto voice = voiceOf({1, 16, row.sourceRate}, kvtest::ByteWriter(kvmedia::samples16(row.mono)).vector());
        voice->play(false);
        EXPECT_EQ(leftOf(render(int(row.expectedLeft.size()))), row.expectedLeft);
    }
}

TEST(MediaMixer, LengthFollowsTheRateRatio)
{
    ManualMixer mixer(44100);
    // One second at 48 kHz lasts one second at 44.1 kHz.
    auto voice = std::make_unique<PcmVoice>(PcmFormat{1, 8, 48000}, 48000, AudioMixer::instance());
    voice->play(false);
    render(44099);
    EXPECT_TRUE(voice->isPlaying());
    render(2);
    EXPECT_FALSE(voice->isPlaying());
}

TEST(MediaMixer, LoopsAndReportsTheEnds)
{
    ManualMixer mixer;
    std::vector<PcmVoice::Event> events;
    auto voice = voiceOf({1, 8, 44100}, {0x81, 0x82, 0x83});
    voice->setListener([&](PcmVoice::Event e) { events.push_back(e); });
    voice->play(true);
    EXPECT_EQ(leftOf(render(7)), (std::vector<std::int16_t>{256, 512, 768, 256, 512, 768, 256}));
    EXPECT_EQ(events, (std::vector<PcmVoice::Event>{PcmVoice::Event::Looped, PcmVoice::Event::Looped}));
    EXPECT_EQ(voice->position(), 1u);

    // Stopping keeps the place; a single play from there ends, and then
    // stands at the start again.
    voice->stop();
    render(4);
    EXPECT_EQ(voice->position(), 1u);
    voice->play(false);
    render(2);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(voice->position(), 0u);
    EXPECT_EQ(events.back(), PcmVoice::Event::Finished);
}

TEST(MediaMixer, DummyDriverConsumesSoundAndClosesCleanly)
{
    AudioMixer& mixer = AudioMixer::instance();
    ASSERT_FALSE(mixer.hasOutput());
    EnvScope driver("SDL_AUDIODRIVER", "dummy");
    if (!mixer.acquireOutput())
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_GT(mixer.outputRate(), 0);
    // A short sound, played by the device's own thread.
    auto voice = std::make_unique<PcmVoice>(PcmFormat{1, 16, 44100}, 2 * 441, mixer);
    voice->play(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (voice->isPlaying() && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(2);
    EXPECT_FALSE(voice->isPlaying());
    voice->play(true);
    mixer.releaseOutput();
    EXPECT_FALSE(mixer.hasOutput());
}

// Whether there is sound is asked at every start of the player; the answer
// comes without opening (and so without closing, which waits) a device.
// SDL's disk driver writes what its device plays into a file that it creates
// when the device opens, so the file tells whether a device was opened.
TEST(MediaMixer, OutputIsFoundWithoutOpeningADevice)
{
    AudioMixer& mixer = AudioMixer::instance();
    QTemporaryDir dir;
    const QString sink = dir.filePath(QStringLiteral("device.raw"));
    EnvScope driver("SDL_AUDIODRIVER", "disk");
    EnvScope file("SDL_DISKAUDIOFILE", sink.toLocal8Bit().constData());
    EnvScope delay("SDL_DISKAUDIODELAY", "0");
    EXPECT_TRUE(mixer.outputAvailable());
    EXPECT_FALSE(mixer.hasOutput());
    EXPECT_FALSE(QFile::exists(sink)) << "a device was opened";
    // Opening the output does open one.
    ASSERT_TRUE(mixer.acquireOutput());
    mixer.releaseOutput();
    EXPECT_TRUE(QFile::exists(sink));

    EnvScope none("SDL_AUDIODRIVER", "kv-no-such-driver");
    EXPECT_FALSE(mixer.outputAvailable());
    EXPECT_FALSE(mixer.hasOutput());
}

TEST(MediaMixer, NoSoundDeviceMeansNoOutput)
{
    AudioMixer& mixer = AudioMixer::instance();
    EnvScope driver("SDL_AUDIODRIVER", "kv-no-such-driver");
    EXPECT_FALSE(mixer.outputAvailable());
    EXPECT_FALSE(mixer.acquireOutput());
    EXPECT_FALSE(mixer.hasOutput());
    media::IDirectSound* ds = reinterpret_cast<media::IDirectSound*>(1);
    EXPECT_EQ(media::DirectSoundCreate(nullptr, &ds, nullptr), media::DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}
