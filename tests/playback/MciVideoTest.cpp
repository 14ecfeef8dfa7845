// The video player over the "avivideo" device: opening, playing by the
// clock, pausing, stopping, seeking, stepping, speed, sound and the neutral
// answers of a closed player.

#include "MciVideoTestAvi.h"
#include "MediaTestSupport.h"

#include "TestSupport.h"
#include "platform/media/Mci.h"
#include "platform/media/video/MciVideoDevice.h"
#include "platform/media/video/VideoWindow.h"
#include "platform/win/WinPath.h"
#include "playback/MciVideo.h"

#include <QRect>
#include <QTemporaryDir>

using namespace kvvideo;

namespace {

// Keeps the last picture and rectangle a video hands to its window, so that tests can compare what
// is shown with what the player reports. The fixture writes the clips, and its wait() moves a test
// clock and then lets the devices catch up, so no test depends on real time. Most expectations
// follow from a default clip of ten 16 by 16 frames at ten frames a second.
class FakeWindow : public media::VideoWindow {
public:
    void showVideoFrame(const QImage& frame, const QRect& where) override
    {
        // The parameters hide the members of the same name, so this-> is needed for the
        // assignments to reach the members.
        this->frame = frame;
        this->where = where;
        ++calls;
    }
    // Reads the frame number back from the picture itself, which checks the drawing independently
    // of GetPosition().
    int shown() const { return frameOf(frame); }

    QImage frame;
    QRect where;
    int calls = 0;
};

class MciVideoTest : public testing::Test {
protected:
    std::string avi(const AviSpec& spec = {}, const char* name = "clip.avi")
    {
        // A second call with the same name overwrites the first clip; a test that needs two files
        // must pass another name.
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(writeAvi(path, spec));
        return win::windowsPath(path);
    }
    // Moves the clock and lets the playing videos catch up.
    void wait(std::int64_t ms)
    {
        m_clock.advance(ms);
        // The clock has to move first: the devices work out their frame from the time they find
        // here.
        media::MciVideoDevice::advanceAll();
    }

    QTemporaryDir m_dir;
    ClockScope m_clock;
    // As a fixture member the window outlives the player in each test body, which still hands it
    // an empty picture on Close().
    FakeWindow m_window;
};

} // namespace

TEST_F(MciVideoTest, OpensShowingTheFirstFrameAtItsPlaceAndSize)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 5, 7), 1);
    EXPECT_EQ(video.m_bOpen, 1);
    EXPECT_EQ(video.m_bPlaying, 0);
    EXPECT_NE(video.m_wDeviceID, 0);
    EXPECT_EQ(video.GetSourceWidth(), 16);
    EXPECT_EQ(video.GetSourceHeight(), 16);
    EXPECT_EQ(video.GetLength(), 10);
    EXPECT_EQ(video.GetPosition(), 0);
    EXPECT_EQ(m_window.shown(), 0);
    EXPECT_EQ(m_window.where, QRect(5, 7, 16, 16));
    // A second open of an open player changes nothing.
    const auto id = video.m_wDeviceID;
    // The call reports success, yet the other file and the new position are ignored: the device
    // number stays the same.
    EXPECT_EQ(video.Open(avi({}, "other.avi"), &m_window, 0, 0), 1);
    EXPECT_EQ(video.m_wDeviceID, id);

    video.Close();
    EXPECT_EQ(video.m_bOpen, 0);
    EXPECT_EQ(video.m_wDeviceID, 0);
    EXPECT_TRUE(m_window.frame.isNull()) << "the video leaves the window when closed";
}

TEST_F(MciVideoTest, FilesThatCannotBeOpenedFailCleanly)
{
    QByteArray truncated = kvtest::readFile(win::nativePath(avi()));
    // One frame's pixels alone take 16 * 16 * 3 = 768 bytes, so 300 bytes cannot hold a whole
    // frame.
    truncated.truncate(300);
    const struct {
        const char* name;
        QByteArray bytes; // empty: no file at all
    } rows[] = {
        {"missing", {}},
        {"not a video", QByteArray("RIFF\x10\0\0\0AVI LIST\0\0\0\0garbage", 28)},
        {"cut short", truncated},
        {"wave file", kvmedia::wave16(1, 8000, {1, 2, 3, 4})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = m_dir.path() + QStringLiteral("/bad.avi");
        // The rows share one file name, so a file from an earlier row must go before a row that
        // expects none.
        QFile::remove(path);
        if (!row.bytes.isEmpty())
            kvtest::writeFile(path, row.bytes);
        CMciVideo video;
        EXPECT_EQ(video.Open(win::windowsPath(path), &m_window, 0, 0), 0);
        EXPECT_EQ(video.m_bOpen, 0);
        EXPECT_EQ(video.m_wDeviceID, 0);
    }
}

TEST_F(MciVideoTest, AClosedPlayerGivesNeutralAnswers)
{
    CMciVideo video;
    EXPECT_EQ(video.Play(0, 0), 0);
    EXPECT_EQ(video.Seek(3), 0);
    EXPECT_EQ(video.GetLength(), 0);
    // -1 tells a closed player from an open one that stands on frame 0.
    EXPECT_EQ(video.GetPosition(), -1);
    EXPECT_EQ(video.GetSourceWidth(), 0);
    EXPECT_EQ(video.HasAudio(), 0);
    video.Stop();
    video.Pause();
    video.StepForward(1);
    video.StepBack(1);
    video.SetSpeed(2000);
    video.SetAudio(1);
    video.Close();
    EXPECT_EQ(video.m_bOpen + video.m_bPlaying + video.m_bPaused, 0);
}

TEST_F(MciVideoTest, PlaysByTheClockAndRewindsWhenPlayedAtTheEnd)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
    ASSERT_EQ(video.Play(0, 0), 1);
    EXPECT_EQ(video.m_bPlaying, 1);
    wait(250); // ten frames a second
    // 250 ms are two and a half frames; the position counts only the whole ones.
    EXPECT_EQ(video.GetPosition(), 2);
    EXPECT_EQ(m_window.shown(), 2);
    wait(10000);
    // Frames are numbered 0 to 9, so a video that has played out reports 10 while its window still
    // shows 9.
    EXPECT_EQ(video.GetPosition(), 10) << "the end is the length";
    EXPECT_EQ(m_window.shown(), 9);

    ASSERT_EQ(video.Play(0, 0), 1);
    EXPECT_EQ(video.GetPosition(), 0);
    wait(100);
    EXPECT_EQ(video.GetPosition(), 1);
}

TEST_F(MciVideoTest, PauseKeepsTheFrameAndPlayContinuesFromIt)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
    video.Pause();
    EXPECT_EQ(video.m_bPaused, 0) << "only a playing video pauses";
    video.Play(0, 0);
    wait(300);
    video.Pause();
    EXPECT_EQ(video.m_bPaused, 1);
    wait(500);
    EXPECT_EQ(video.GetPosition(), 3);
    video.Play(0, 0);
    EXPECT_EQ(video.m_bPaused, 0);
    wait(200);
    // 3 frames before the pause and 2 after it. Had the 500 ms of the pause counted, the position
    // would be at the end.
    EXPECT_EQ(video.GetPosition(), 5);
}

TEST_F(MciVideoTest, StopRewindsToTheFirstFrameAndStaysOpen)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
    video.Play(0, 0);
    wait(400);
    video.Stop();
    EXPECT_EQ(video.m_bPlaying, 0);
    EXPECT_EQ(video.m_bOpen, 1);
    EXPECT_EQ(video.GetPosition(), 0);
    EXPECT_EQ(m_window.shown(), 0);
    // Time passing after Stop() must not move the video, although its device is still open.
    wait(300);
    EXPECT_EQ(video.GetPosition(), 0);
}

TEST_F(MciVideoTest, SeekWhilePlayingPlaysOnFromTheNewFrame)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
    EXPECT_EQ(video.Seek(4), 1);
    EXPECT_EQ(m_window.shown(), 4);
    EXPECT_EQ(video.Seek(11), 0) << "beyond the length";
    EXPECT_EQ(video.Seek(-1), 0);
    // Both refused seeks leave the position where the last good one put it.
    EXPECT_EQ(video.GetPosition(), 4);

    video.Play(0, 0);
    wait(100);
    EXPECT_EQ(video.Seek(7), 1);
    EXPECT_EQ(video.m_bPlaying, 1);
    EXPECT_EQ(video.m_bPaused, 0);
    wait(200);
    // Time counts afresh from the seek: 7 plus two frames in 200 ms.
    EXPECT_EQ(video.GetPosition(), 9);
}

TEST_F(MciVideoTest, StepsPauseAPlayingVideoAndStayInsideIt)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
    // Each row goes on from where the one before ended: 0 + 1 = 1, 1 + 3 = 4, 4 - 1 = 3. A step
    // too far forward stops on the last frame, 9, and not on 10 as playing to the end does.
    const struct {
        const char* name;
        bool back;
        int frames;
        int expected;
    } rows[] = {
        {"forward", false, 1, 1},   {"forward three", false, 3, 4}, {"back", true, 1, 3},
        {"past the end", false, 50, 9}, {"past the start", true, 50, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.back ? video.StepBack(row.frames) : video.StepForward(row.frames);
        EXPECT_EQ(video.GetPosition(), row.expected);
        EXPECT_EQ(m_window.shown(), row.expected);
    }

    video.Play(0, 0);
    wait(200);
    // Playing has reached frame 2. The step moves to 3 and pauses, so the wait that follows
    // changes nothing.
    video.StepForward(1);
    EXPECT_EQ(video.m_bPaused, 1);
    EXPECT_EQ(video.GetPosition(), 3);
    wait(500);
    EXPECT_EQ(video.GetPosition(), 3);
}

TEST_F(MciVideoTest, SpeedScalesTheFrameRate)
{
    // 1000 is normal speed. In 300 ms that gives 3 frames, 2000 gives 6, and 500 gives one and a
    // half, counted as 1. A speed of 0 plays like 1000.
    const struct {
        int speed;
        int waitMs;
        int expected;
    } rows[] = {{1000, 300, 3}, {2000, 300, 6}, {500, 300, 1}, {0, 300, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        CMciVideo video;
        ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
        video.SetSpeed(row.speed);
        video.Play(0, 0);
        wait(row.waitMs);
        EXPECT_EQ(video.GetPosition(), row.expected);
    }
}

TEST_F(MciVideoTest, RepeatStartsOverFromTheFirstFrame)
{
    CMciVideo video;
    ASSERT_EQ(video.Open(avi(), &m_window, 0, 0), 1);
    video.Seek(8);
    // The first argument asks for repeating; without it the video would stop at 10.
    video.Play(1, 0);
    wait(300); // 8 + 3 frames: one past the end
    EXPECT_EQ(video.GetPosition(), 1);
    media::MCI_STATUS_PARMS status;
    status.dwItem = media::MCI_STATUS_MODE;
    // Asks the device itself for its mode. The return value 0 means the command succeeded, and the
    // answer is in dwReturn.
    ASSERT_EQ(media::mciSendCommand(video.m_wDeviceID, media::MCI_STATUS, media::MCI_STATUS_ITEM, &status), 0u);
    EXPECT_EQ(status.dwReturn, media::MCI_MODE_PLAY);
}

TEST_F(MciVideoTest, AWindowThatGoesFirstIsNoLongerDrawnInto)
{
    CMciVideo video;
    {
        FakeWindow window;
        ASSERT_EQ(video.Open(avi(), &window, 0, 0), 1);
        // The window is destroyed while the video is playing, so both the frames due in the wait
        // and the clearing on Close() would otherwise reach a dead object.
        video.Play(0, 0);
    }
    wait(300);
    EXPECT_EQ(video.GetPosition(), 3);
    video.Close();
}

TEST_F(MciVideoTest, AFileCutShortPlaysTheFramesItHolds)
{
    const QString path = win::nativePath(avi());
    QByteArray bytes = kvtest::readFile(path);
    // Past the headers, in the middle of the frames.
    bytes.truncate(bytes.indexOf("movi") + 5 * (16 * 16 * 3 + 8));
    kvtest::writeFile(path, bytes);
    CMciVideo video;
    ASSERT_EQ(video.Open(win::windowsPath(path), &m_window, 0, 0), 1);
    const int length = video.GetLength();
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 10);
    video.Play(0, 0);
    wait(2000);
    EXPECT_EQ(video.GetPosition(), length);
    // The last frame is cut: the one before it stands in.
    EXPECT_EQ(m_window.shown(), length - 2);
    video.StepBack(100);
    EXPECT_EQ(m_window.shown(), 0);
}
