// The video host window: its place over the object, the frames it shows,
// and video objects of a page in the player window playing into real host
// windows.

#include "MciVideoTestAvi.h"

#include "TestSupport.h"
#include "model/GraphicObject.h"
#include "platform/media/video/MciVideoDevice.h"
#include "platform/win/WinPath.h"
#include "playback/MciVideo.h"
#include "player/RuntimeDlg.h"
#include "player/VideoHostDlg.h"

#include <QTemporaryDir>
#include <QWidget>

using namespace kvvideo;
using namespace model;

namespace {

// Tries the host window first under a plain parent, then as the window a video object opens inside
// CRuntimeDlg, and checks which frame of the clip it holds. Each test gets a freshly written clip,
// and wait() moves the clock and the devices together, so the expected frame follows from the
// milliseconds waited: one frame per 100 ms here. The last two tests cover the ends of life: the
// player going together with its pages, and the player going before the object.
class VideoHostDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeAvi(m_dir.filePath(QStringLiteral("clip.avi")), AviSpec{}));
        m_parent.resize(200, 150);
    }
    std::string clip() const { return win::windowsPath(m_dir.filePath(QStringLiteral("clip.avi"))); }
    // The clock moves first and the devices then catch up with it; in the other order they would
    // still see the old time and the frames would lag behind.
    void wait(std::int64_t ms)
    {
        m_clock.advance(ms);
        media::MciVideoDevice::advanceAll();
    }
    // The frame a window shows on screen at a point of its own.
    // A video object showing the test clip over `rect`.
    std::unique_ptr<CGraphicObject> videoObject(const win::Rect& rect) const
    {
        auto object = std::make_unique<CGraphicObject>();
        object->m_nKind = KIND_VIDEO;
        object->m_rect = rect;
        object->m_strText = clip();
        return object;
    }
    // frameOf() gets a single pixel, so the point must lie where the video is drawn, not merely
    // inside the window. grab() renders the widget itself, so its parent need not be shown.
    static int frameOnScreen(QWidget& window, QPoint at)
    {
        const QImage shot = window.grab().toImage();
        return frameOf(shot.copy(QRect(at, QSize(1, 1))));
    }

    QTemporaryDir m_dir;
    ClockScope m_clock;
    QWidget m_parent;
};

} // namespace

TEST_F(VideoHostDlgTest, CreatePlacesAHiddenChildOverTheRectangle)
{
    CVideoHostDlg host;
    EXPECT_FALSE(host.isVisible());
    ASSERT_EQ(host.Create(&m_parent, win::Rect{10, 20, 60, 45}), 1);
    EXPECT_EQ(host.parentWidget(), &m_parent);
    // The right and bottom edges are exclusive: 60 - 10 gives the width 50, 45 - 20 the height 25.
    EXPECT_EQ(host.geometry(), QRect(10, 20, 50, 25));
    // The parent is never shown, so isVisible() would be false in any case; isHidden() asks about
    // the host's own state.
    EXPECT_TRUE(host.isHidden());
    EXPECT_TRUE(host.testAttribute(Qt::WA_OpaquePaintEvent)) << "no background is erased over the video";
    // The host lives on the stack, so it must not stay among the children that the parent deletes.
    host.setParent(nullptr);
}

TEST_F(VideoHostDlgTest, ShowsTheFramesOfAVideoOpenInIt)
{
    CVideoHostDlg host;
    host.Create(&m_parent, win::Rect{0, 0, 40, 40});
    host.show();
    CMciVideo video;
    ASSERT_EQ(video.Open(clip(), &host, 4, 4), 1);
    EXPECT_EQ(frameOf(host.currentFrame()), 0);
    EXPECT_EQ(frameOnScreen(host, QPoint(10, 10)), 0);

    video.Play(0, 0);
    wait(300);
    EXPECT_EQ(frameOf(host.currentFrame()), 3);
    EXPECT_EQ(frameOnScreen(host, QPoint(10, 10)), 3);

    video.Close();
    EXPECT_TRUE(host.currentFrame().isNull());
    host.setParent(nullptr);
}

TEST_F(VideoHostDlgTest, VideoObjectsPlayInHostWindowsOverTheirRectangles)
{
    CRuntimeDlg player;
    auto video = videoObject(win::Rect{30, 40, 46, 56});
    CGraphicObject& object = *video;
    object.m_nVideoSpeed = 1000;

    ASSERT_EQ(object.VideoPlay(&player), 1);
    ASSERT_TRUE(object.m_pVideoHost);
    const QList<CVideoHostDlg*> hosts = player.findChildren<CVideoHostDlg*>();
    ASSERT_EQ(hosts.size(), 1) << "the player window owns the host";
    CVideoHostDlg& host = *hosts.front();
    EXPECT_EQ(host.geometry(), QRect(30, 40, 16, 16));
    EXPECT_FALSE(host.isHidden());
    wait(200);
    EXPECT_EQ(frameOf(host.currentFrame()), 2);

    EXPECT_EQ(object.VideoPause(&player), 1);
    // Enough time for five more frames, so a pause that failed to hold would show here. The step
    // that follows then moves exactly one frame, from 2 to 3.
    wait(500);
    EXPECT_EQ(frameOf(host.currentFrame()), 2);
    EXPECT_EQ(object.VideoStepForward(&player), 1);
    EXPECT_EQ(frameOf(host.currentFrame()), 3);

    EXPECT_EQ(object.VideoStop(&player), 1);
    EXPECT_FALSE(object.m_pVideoHost);
    EXPECT_EQ(player.findChildren<CVideoHostDlg*>().size(), 0);
    // Stopping drops the host window but keeps m_pVideo, which is only closed.
    EXPECT_EQ(object.m_pVideo->m_bOpen, 0);
}

TEST_F(VideoHostDlgTest, APlayerWindowGoesWithThePagesItRunsAndTheirHosts)
{
    auto player = std::make_unique<CRuntimeDlg>();
    CPage* page = player->m_pageManager.NewPage();
    page->m_pObjects.push_back(videoObject(win::Rect{0, 0, 16, 16}));
    ASSERT_EQ(page->m_pObjects.back()->VideoPlay(player.get()), 1);
    EXPECT_EQ(player->findChildren<CVideoHostDlg*>().size(), 1);
    // The pages go first and take their hosts off the window; nothing is
    // deleted twice.
    player.reset();
}

TEST_F(VideoHostDlgTest, APlayerWindowThatGoesFirstTakesItsHostsAlong)
{
    auto video = videoObject(win::Rect{0, 0, 16, 16});
    CGraphicObject& object = *video;
    {
        auto player = std::make_unique<CRuntimeDlg>();
        ASSERT_EQ(object.VideoPlay(player.get()), 1);
    }
    // The video plays on into nothing, and the object's end deletes nothing twice.
    wait(300);
    EXPECT_EQ(object.m_pVideo->GetPosition(), 3);
    // The pointer stays set after the player has gone, whereas VideoStop clears it, so a set
    // pointer does not prove that a host window still exists.
    EXPECT_TRUE(object.m_pVideoHost);
    video.reset();
}
