// Wave files through DirectSound buffers: loading, the failures that leave
// the sound silent, playing from the first sample, and refilling a buffer
// whose memory was lost.

#include "MediaTestSupport.h"

#include "TestSupport.h"
#include "playback/DirectSoundWave.h"
#include "platform/win/WinPath.h"

#include <sys/stat.h>

using namespace kvmedia;
using namespace media;

namespace {

// Writes small wave files into a temporary directory, loads them into a CDirectSoundWave and
// compares what render() pulls from the mixer with the samples put into the file. Playback moves
// on only as far as a test renders, so positions can be checked to the sample. The device is
// opened before each test and released after it. A wave is a local of the test body, so it is
// destroyed while m_ds still exists.
class DirectSoundWaveTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &m_ds, nullptr), DS_OK); }
    void TearDown() override { m_ds->Release(); }

    std::string file(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        kvtest::writeFile(path, bytes);
        return win::windowsPath(path);
    }

    ManualMixer m_mixer;
    QTemporaryDir m_dir;
    IDirectSound* m_ds = nullptr;
};

} // namespace

TEST_F(DirectSoundWaveTest, LoadsAndPlaysOnceOrLooping)
{
    CDirectSoundWave wave;
    const std::string path = file("a.wav", wave16(1, 44100, {100, 200, 300}));
    ASSERT_EQ(wave.Load(path, m_ds), 1);
    EXPECT_EQ(wave.m_bLoaded, 1);
    EXPECT_EQ(wave.m_nDataSize, 6u);
    EXPECT_EQ(wave.m_strPath, path);
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{0})); // loading does not play

    wave.Play(0);
    // Three samples fill three of the four frames and the last is silent. The looping play below
    // starts at 100 again and wraps, so its fourth frame is 100 and Stop leaves the position on
    // 200.
    EXPECT_EQ(leftOf(render(4)), (std::vector<std::int16_t>{100, 200, 300, 0}));
    wave.Play(1);
    EXPECT_EQ(leftOf(render(4)), (std::vector<std::int16_t>{100, 200, 300, 100}));
    wave.Stop();
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{0}));
    wave.Play(0); // on from where it stopped
    EXPECT_EQ(leftOf(render(3)), (std::vector<std::int16_t>{200, 300, 0}));

    // Reloading, as the page manager does for every play, starts at the
    // first sample again.
    wave.Play(1);
    // Two frames leave the position on 300, so a reload that kept it would give 300 below instead
    // of 100.
    render(2);
    wave.Stop();
    wave.Release();
    ASSERT_EQ(wave.Load(path, m_ds), 1);
    wave.Play(0);
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{100}));

    wave.Release();
    EXPECT_EQ(wave.m_bLoaded, 0);
    EXPECT_EQ(wave.m_pBuffer, nullptr);
    EXPECT_EQ(wave.m_hImage, nullptr);
    // Size and path outlast Release, so they do not tell whether a sound is loaded; m_bLoaded
    // does.
    EXPECT_EQ(wave.m_nDataSize, 6u);
    EXPECT_EQ(wave.m_strPath, path);
    wave.Play(0); // not loaded: nothing
    wave.Stop();
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{0}));
}

TEST_F(DirectSoundWaveTest, ConvertsFormatsOfTheFile)
{
    CDirectSoundWave wave;
    // Eight-bit samples are unsigned around 128: 0x90 gives (144 - 128) * 256 = 4096 and 0x70
    // gives -4096, left and right in turn.
    const QByteArray eightBitStereo = riff(chunk("fmt ", fmtBody(2, 8, 22050)) + chunk("data", QByteArray("\x90\x70\x90\x70", 4)));
    ASSERT_EQ(wave.Load(file("b.wav", eightBitStereo), m_ds), 1);
    wave.Play(0);
    // Two frames at half the output rate last four output frames.
    EXPECT_EQ(render(5), (std::vector<std::int16_t>{4096, -4096, 4096, -4096, 4096, -4096, 4096, -4096, 0, 0}));
}

TEST_F(DirectSoundWaveTest, FailuresLeaveNoBufferAndNoImage)
{
    const QByteArray pcm = samples16({1, 2});
    struct Row {
        const char* name;
        QByteArray bytes; // empty: no file at all
    };
    // The fmt rows cut the end off a 16-byte body: 14 bytes lack the bits per sample, 12 lack the
    // block alignment as well. Two data bytes are refused in the last row, while the four bytes of
    // the lost-buffer test load.
    const Row rows[] = {
        {"missing file", {}},
        {"empty file", QByteArray("")},
        {"not RIFF/WAVE", QByteArray("RIFF\x10\0\0\0WAVEfmt ")},
        {"fmt of 12 bytes", riff(chunk("fmt ", fmtBody(1, 16, 44100).left(12)) + chunk("data", pcm))},
        {"fmt of 14 bytes", riff(chunk("fmt ", fmtBody(1, 16, 44100).left(14)) + chunk("data", pcm))},
        {"no data", riff(chunk("fmt ", fmtBody(1, 16, 44100)))},
        {"format refused", riff(chunk("fmt ", fmtBody(1, 16, 44100, 85)) + chunk("data", pcm))},
        {"data too small for a buffer", riff(chunk("fmt ", fmtBody(1, 8, 44100)) + chunk("data", QByteArray("ab")))},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "bad" + std::to_string(n++) + ".wav";
        // The test is for null, not for empty: a default-constructed QByteArray is null and gets
        // no file, while one built from a literal is not null even when it holds no bytes.
        const std::string path = row.bytes.isNull() ? win::windowsPath(m_dir.path() + "/absent.wav")
                                                    : file(name.c_str(), row.bytes);
        CDirectSoundWave wave;
        EXPECT_EQ(wave.Load(path, m_ds), 0);
        EXPECT_EQ(wave.m_bLoaded, 0);
        EXPECT_EQ(wave.m_pBuffer, nullptr);
        EXPECT_EQ(wave.m_hImage, nullptr);
        // Playing is tried as a loop so that a buffer left over from the failed load would keep
        // sounding.
        wave.Play(1);
        EXPECT_EQ(render(1), (std::vector<std::int16_t>{0, 0}));
    }
    CDirectSoundWave wave;
    EXPECT_EQ(wave.Load(file("ok.wav", wave16(1, 44100, {1, 2})), nullptr), 0);
    EXPECT_EQ(wave.m_hImage, nullptr);
    // A FIFO is refused at once, not waited on.
    const QString fifo = m_dir.path() + QStringLiteral("/pipe.wav");
    // Nothing opens the other end, so a load that opened the pipe for blocking reads would hang
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(wave.Load(win::windowsPath(fifo), m_ds), 0);
    EXPECT_EQ(wave.m_hImage, nullptr);
}

TEST_F(DirectSoundWaveTest, AFailedLoadEndsTheSoundBefore)
{
    CDirectSoundWave wave;
    // Equal samples make the old loop audible at whatever position it has reached.
    ASSERT_EQ(wave.Load(file("a.wav", wave16(1, 44100, {5, 5, 5, 5})), m_ds), 1);
    wave.Play(1);
    EXPECT_EQ(wave.Load(file("b.wav", QByteArray("nonsense")), m_ds), 0);
    EXPECT_EQ(wave.m_bLoaded, 0);
    EXPECT_EQ(render(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(DirectSoundWaveTest, LostBufferIsRestoredAndRefilledWhenPlayed)
{
    CDirectSoundWave wave;
    ASSERT_EQ(wave.Load(file("a.wav", wave16(1, 44100, {11, 22})), m_ds), 1);
    IDirectSound::setDeviceSuspended(true);
    wave.Play(0); // cannot be restored yet: stays silent
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{0}));
    IDirectSound::setDeviceSuspended(false);
    wave.Play(0);
    // The first sample is 11, so the attempt while suspended neither started the sound nor moved
    // its position.
    EXPECT_EQ(leftOf(render(3)), (std::vector<std::int16_t>{11, 22, 0}));

    // A load while the device is away fails: the new buffer cannot be filled.
    IDirectSound::setDeviceSuspended(true);
    EXPECT_EQ(wave.Load(wave.m_strPath, m_ds), 0);
    EXPECT_EQ(wave.m_pBuffer, nullptr);
}
