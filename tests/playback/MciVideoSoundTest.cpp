// The sound track of a video: a mixer voice that plays along from the frame
// the video plays from, at normal speed and with the sound switched on only.

#include "MciVideoTestAvi.h"
#include "MediaTestSupport.h"

#include "platform/media/video/MciVideoDevice.h"
#include "platform/win/WinPath.h"
#include "playback/MciVideo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvvideo;

namespace {

// Writes a short AVI with a sound track, plays it through CMciVideo and compares the mixer's
// output with sampleOfFrame() for the expected frame. The mixer gets the same rate as the file, so
// output and source samples correspond one to one. Sound is pulled by heard(), not by moving the
// clock.
constexpr int kRate = 8000;
// At ten frames a second one video frame covers 8000 / 10 = 800 samples.
constexpr int kSamplesPerFrame = kRate / 10;

class MciVideoSoundTest : public testing::Test {
protected:
    // A rate of 0 writes a file without sound. The rate is part of the name, so files of different
    // rates do not overwrite each other.
    std::string avi(int audioRate)
    {
        const QString path = m_dir.filePath(QStringLiteral("sound%1.avi").arg(audioRate));
        AviSpec spec;
        spec.audioRate = audioRate;
        EXPECT_TRUE(writeAvi(path, spec));
        return win::windowsPath(path);
    }
    // The left sample a little way into the next frame's worth of sound.
    static int heard()
    {
        // 400 samples are half a frame, so the last one still belongs to the frame playing started
        // from.
        const auto left = kvmedia::leftOf(kvmedia::render(kSamplesPerFrame / 2));
        return left.back();
    }

    kvmedia::ManualMixer m_mixer{kRate};
    QTemporaryDir m_dir;
    ClockScope m_clock;
};

} // namespace

TEST_F(MciVideoSoundTest, PlaysAlongFromTheFrameItStartsAt)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(kRate), nullptr, 0, 0), 1);
    EXPECT_EQ(video.HasAudio(), 1);
    video.Seek(5);
    video.Play(0, 0);
    EXPECT_EQ(heard(), sampleOfFrame(5));
    video.Pause();
    EXPECT_EQ(heard(), 0) << "a paused video is silent";
    video.Stop();
    video.Close();
}

TEST_F(MciVideoSoundTest, SilentWhenSwitchedOffOrNotAtNormalSpeed)
{
    const struct {
        const char* name;
        int audio;
        int speed;
        int expected;
    } rows[] = {
        {"on, normal", 1, 1000, sampleOfFrame(0)},
        {"off", 0, 1000, 0},
        {"on, fast", 1, 2000, 0},
        {"on, slow", 1, 500, 0},
    };
    const std::string file = avi(kRate);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMciVideo video;
        ASSERT_EQ(video.Open(file, nullptr, 0, 0), 1);
        video.SetAudio(row.audio);
        // For a file with sound, HasAudio follows the switch. It is read before the speed is set;
        // the effect of the speed shows only in what is heard.
        EXPECT_EQ(video.HasAudio(), row.audio);
        video.SetSpeed(row.speed);
        video.Play(0, 0);
        EXPECT_EQ(heard(), row.expected);
    }
}

TEST_F(MciVideoSoundTest, AFileWithoutSoundHasNoAudio)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(0), nullptr, 0, 0), 1);
    EXPECT_EQ(video.HasAudio(), 0);
    // Switching sound on cannot give a track to a file that has none, and the video must still
    // play.
    video.SetAudio(1);
    EXPECT_EQ(video.HasAudio(), 0);
    EXPECT_EQ(video.Play(0, 0), 1);
}
