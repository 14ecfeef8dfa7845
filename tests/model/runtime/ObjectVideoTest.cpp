// The video operations of graphic objects on a real player and a recording
// window: when the player and the host window come and go, what the player
// is told to do, and the speeds handed over.

#include "MciVideoTestAvi.h"
#include "MediaTestSupport.h"
#include "RecordingRunWindow.h"

#include "TestSupport.h"
#include "model/GraphicObject.h"
#include "platform/media/Mci.h"
#include "platform/media/video/MciVideoDevice.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace kvvideo;
using namespace model;

namespace {

using Calls = kvtest::RecordingRunWindow::Calls;

// The clip's sound and the mixer use the same rate.
constexpr int kRate = 8000;

class ObjectVideoTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("media"));
        AviSpec spec;
        spec.audioRate = kRate;
        ASSERT_TRUE(writeAvi(m_dir.filePath(QStringLiteral("media/clip.avi")), spec));
        // Makes <SrcDir> in the video paths stand for the temporary directory. The path alone
        // matters; no player.exe is created there.
        win::setModulePath(win::windowsPath(m_dir.filePath(QStringLiteral("player.exe"))));
        m_video.m_nKind = KIND_VIDEO;
        m_video.m_rect = win::Rect{10, 20, 110, 95};
        m_video.m_strText = "<SrcDir>\\media\\clip.avi";
        m_video.m_nVideoSpeed = 1000;
    }
    // The module path is global to the process, so later tests would otherwise resolve their paths
    // against a deleted directory.
    void TearDown() override { win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath())); }

    // Time passes only here: the clock is moved by hand, then the open devices catch up with it,
    // so the tests need no real waiting.
    void wait(std::int64_t ms)
    {
        m_clock.advance(ms);
        media::MciVideoDevice::advanceAll();
    }
    // A status item of the object's open video device.
    std::uint32_t status(const CGraphicObject& object, std::uint32_t item)
    {
        media::MCI_STATUS_PARMS parms;
        parms.dwItem = item;
        EXPECT_EQ(media::mciSendCommand(object.m_pVideo->m_wDeviceID, media::MCI_STATUS,
                                        media::MCI_STATUS_ITEM | media::MCI_WAIT, &parms),
                  0u);
        return std::uint32_t(parms.dwReturn);
    }

    // The order matters: members are destroyed from last to first, so m_video goes while the
    // window, clock and mixer it uses still exist.
    kvmedia::ManualMixer m_mixer{kRate};
    QTemporaryDir m_dir;
    ClockScope m_clock;
    kvtest::RecordingRunWindow m_window;
    CGraphicObject m_video;
};

} // namespace

TEST_F(ObjectVideoTest, FirstPlayMakesPlayerAndHostThenOpensAndPlays)
{
    m_video.m_nStyle = 1;
    m_video.m_nVariant = 1;
    EXPECT_EQ(m_video.VideoPlay(&m_window), 1);
    EXPECT_EQ(m_window.take(), Calls{"host 10,20,110,95"});
    ASSERT_TRUE(m_video.m_pVideo);
    // Kept to show that the second VideoPlay reuses this player instead of making another.
    const CMciVideo* player = m_video.m_pVideo.get();
    EXPECT_EQ(player->m_bOpen, 1) << "the tokens of the path are expanded";
    EXPECT_EQ(m_window.lastHost->where, QRect(0, 0, 16, 16)) << "open in the host at its origin";
    EXPECT_EQ(status(m_video, media::MCI_DGV_STATUS_SPEED), 1000u);
    EXPECT_EQ(m_video.m_pVideo->HasAudio(), 1);
    EXPECT_EQ(player->m_bPlaying, 1);
    wait(1200);
    EXPECT_EQ(status(m_video, media::MCI_STATUS_MODE), media::MCI_MODE_PLAY) << "the video loops";
    EXPECT_EQ(m_video.m_pVideo->GetPosition(), 2);

    // Played again: the same player and host, on from the current frame.
    EXPECT_EQ(m_video.VideoPlay(&m_window), 1);
    // take() hands over the calls recorded since the last take, so an empty list means that no
    // second host was made.
    EXPECT_EQ(m_window.take(), Calls{});
    EXPECT_EQ(m_video.m_pVideo.get(), player);
    EXPECT_EQ(m_video.m_pVideo->GetPosition(), 2);
    EXPECT_EQ(player->m_bPlaying, 1);
    m_video.VideoClose();
}

TEST_F(ObjectVideoTest, SpeedsSoundAndLoopComeFromTheObject)
{
    // A speed the device cannot play is refused, so it keeps its own (1000).
    const struct {
        const char* name;
        // A member pointer, so the three play operations run through the same checks.
        int (CGraphicObject::*operation)(RunWindow*);
        std::int32_t speed;
        std::int32_t style;
        std::int32_t variant;
        // Fast hands over twice the stored speed and slow half of it, cut toward zero: 1001 / 2 =
        // 500 and -3 / 2 = -1. The device refuses -1 and the doubled INT_MAX, and so stays at
        // 1000.
        std::uint32_t deviceSpeed;
        int audio;
        // Only variant 1 loops and is still playing after the end; 0 and 2 stop.
        std::uint32_t modeAfterTheEnd;
    } rows[] = {
        {"normal, silent, once", &CGraphicObject::VideoPlay, 1000, 0, 0, 1000, 0, media::MCI_MODE_STOP},
        {"style other than 1 is silent", &CGraphicObject::VideoPlay, 1000, 2, 2, 1000, 0, media::MCI_MODE_STOP},
        {"fast doubles", &CGraphicObject::VideoPlayFast, 1000, 1, 0, 2000, 1, media::MCI_MODE_STOP},
        {"slow halves", &CGraphicObject::VideoPlaySlow, 1000, 0, 1, 500, 0, media::MCI_MODE_PLAY},
        {"slow rounds toward zero", &CGraphicObject::VideoPlaySlow, 1001, 0, 0, 500, 0, media::MCI_MODE_STOP},
        {"slow of a negative speed", &CGraphicObject::VideoPlaySlow, -3, 0, 0, 1000, 0, media::MCI_MODE_STOP},
        {"fast cannot overflow", &CGraphicObject::VideoPlayFast, INT_MAX, 0, 0, 1000, 0, media::MCI_MODE_STOP},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new object for each row, so no player or open device carries over its speed from the
        // row before.
        CGraphicObject video;
        video.m_nKind = KIND_VIDEO;
        video.m_strText = m_video.m_strText;
        video.m_nVideoSpeed = row.speed;
        video.m_nStyle = row.style;
        video.m_nVariant = row.variant;
        EXPECT_EQ((video.*row.operation)(&m_window), 1);
        EXPECT_EQ(status(video, media::MCI_DGV_STATUS_SPEED), row.deviceSpeed);
        EXPECT_EQ(video.m_pVideo->HasAudio(), row.audio);
        EXPECT_EQ(video.m_pVideo->m_bPlaying, 1);
        // Long enough for the clip to end even at half speed.
        wait(3000);
        EXPECT_EQ(status(video, media::MCI_STATUS_MODE), row.modeAfterTheEnd);
        EXPECT_EQ(video.m_nVideoSpeed, row.speed) << "the stored speed stays";
    }
}

TEST_F(ObjectVideoTest, StepsOpenTheVideoAndMoveOneFrame)
{
    EXPECT_EQ(m_video.VideoStepForward(&m_window), 1);
    EXPECT_EQ(m_window.take(), Calls{"host 10,20,110,95"});
    // The step itself opens the clip at frame 0 and moves on to 1. The next check reads the frame
    // number from the picture in the host, so the step must also have been drawn.
    EXPECT_EQ(m_video.m_pVideo->GetPosition(), 1);
    EXPECT_EQ(frameOf(m_window.lastHost->frame), 1);
    EXPECT_EQ(m_video.VideoStepBack(&m_window), 1);
    EXPECT_EQ(m_window.take(), Calls{});
    EXPECT_EQ(m_video.m_pVideo->GetPosition(), 0);
    m_video.VideoClose();
}

// Stop has two separate effects: the device is closed and the host destroyed, while the player
// object stays with m_bOpen at 0 for a later play.
TEST_F(ObjectVideoTest, StopClosesAndRemovesTheHostButKeepsThePlayer)
{
    m_video.VideoPlay(&m_window);
    m_window.take();
    EXPECT_EQ(m_video.VideoStop(&m_window), 1);
    EXPECT_EQ(m_window.take(), Calls{"host gone"});
    ASSERT_TRUE(m_video.m_pVideo);
    EXPECT_EQ(m_video.m_pVideo->m_bOpen, 0);
    EXPECT_FALSE(m_video.m_pVideoHost);

    // Closing again finds no host; the player, closed already, stays.
    m_video.VideoClose();
    EXPECT_EQ(m_window.take(), Calls{});
    EXPECT_TRUE(m_video.m_pVideo);
}

// Pausing a video that was never played creates the player but opens nothing, so there is no
// picture that would need a host.
TEST_F(ObjectVideoTest, PauseMakesNoHostWindow)
{
    EXPECT_EQ(m_video.VideoPause(&m_window), 1);
    EXPECT_EQ(m_window.take(), Calls{});
    ASSERT_TRUE(m_video.m_pVideo);
    EXPECT_EQ(m_video.m_pVideo->m_bOpen, 0);
    EXPECT_FALSE(m_video.m_pVideoHost);
}

// The host is made before the file is opened, so it exists even though opening fails. The step
// afterwards tries again and fails too, but finds that host and makes no second one.
TEST_F(ObjectVideoTest, AVideoThatCannotOpenKeepsItsHostAndDoesNotPlay)
{
    m_video.m_strText = "<SrcDir>\\media\\missing.avi";
    EXPECT_EQ(m_video.VideoPlay(&m_window), 0);
    EXPECT_EQ(m_window.take(), Calls{"host 10,20,110,95"});
    EXPECT_TRUE(m_video.m_pVideoHost);
    EXPECT_EQ(m_video.m_pVideo->m_bPlaying, 0);
    EXPECT_EQ(m_video.VideoStepForward(&m_window), 0);
    EXPECT_EQ(m_window.take(), Calls{});
}

// A null window is allowed: the video opens and plays without a host.
TEST_F(ObjectVideoTest, WithoutAWindowNoHostIsMade)
{
    EXPECT_EQ(m_video.VideoPlay(nullptr), 1);
    EXPECT_FALSE(m_video.m_pVideoHost);
    EXPECT_EQ(m_video.m_pVideo->m_bOpen, 1);
    EXPECT_EQ(m_video.m_pVideo->m_bPlaying, 1);
    m_video.VideoClose();
}

TEST_F(ObjectVideoTest, OnlyVideoObjectsHaveAPlayer)
{
    CGraphicObject bitmap;
    bitmap.m_nKind = KIND_BITMAP;
    // A path that would open, so it is the kind alone that makes each operation return 0 before
    // any player or host is made.
    bitmap.m_strText = m_video.m_strText;
    const std::function<int(CGraphicObject&)> operations[] = {
        [&](CGraphicObject& o) { return o.VideoPlay(&m_window); },
        [&](CGraphicObject& o) { return o.VideoStop(&m_window); },
        [&](CGraphicObject& o) { return o.VideoPause(&m_window); },
        [&](CGraphicObject& o) { return o.VideoStepForward(&m_window); },
        [&](CGraphicObject& o) { return o.VideoPlayFast(&m_window); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(operation(bitmap), 0);
    EXPECT_EQ(m_window.take(), Calls{});
    EXPECT_FALSE(bitmap.m_pVideo);
}

TEST_F(ObjectVideoTest, TheObjectDestroysItsPlayerAndHost)
{
    std::uint16_t device = 0;
    {
        CGraphicObject video;
        video.m_nKind = KIND_VIDEO;
        video.m_strText = m_video.m_strText;
        video.VideoPlay(&m_window);
        // The id is copied out because the object and its player are gone when the device is asked
        // again.
        device = video.m_pVideo->m_wDeviceID;
        ASSERT_NE(device, 0);
        // Drops the call that made the host, so the list below holds only what the destructor
        // caused.
        m_window.take();
    }
    EXPECT_EQ(m_window.take(), Calls{"host gone"});
    media::MCI_STATUS_PARMS parms;
    parms.dwItem = media::MCI_STATUS_MODE;
    // A result other than 0 is an MCI error, as expected for an id that no longer names an open
    // device.
    EXPECT_NE(media::mciSendCommand(device, media::MCI_STATUS, media::MCI_STATUS_ITEM, &parms), 0u)
        << "the device was closed";
}
