// The video operations of graphic objects against a fake video seam: which
// player calls each makes, when the player and the host window come and go,
// and the speeds handed over.

#include "TestSupport.h"
#include "model/GraphicObject.h"
#include "model/VideoSeam.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every call the seam sees, in order, as text.
std::vector<std::string>& journal()
{
    // One list shared by the whole program, so the deleters below can write to it without holding
    // a seam. SetUp clears it because it outlives each test.
    static std::vector<std::string> calls;
    return calls;
}

void note(const std::string& call)
{
    journal().push_back(call);
}

// The fake player and host: the seam hands them out under the model's
// incomplete types and takes them back the same way.
struct FakePlayer {
    // Copied from the seam when the player is made. Changing the seam later does not affect a
    // player that exists.
    bool opens = true;
};
struct FakeHost {};

// Valid because each player the model holds came from makePlayer(), which made it as a FakePlayer.
FakePlayer& fake(CMciVideo& player)
{
    return *reinterpret_cast<FakePlayer*>(&player);
}

// Records each call as a line of text and does nothing else, so a test can compare whole
// sequences, including when the player and host are destroyed.
class FakeSeam : public VideoSeam {
public:
    bool opens = true;

    SeamPtr<CMciVideo> makePlayer() override
    {
        note("player");
        // The deleter casts back to the type that was allocated, since deleting through the
        // incomplete type would be undefined. It captures nothing and so works even after the seam
        // is gone.
        return SeamPtr<CMciVideo>(reinterpret_cast<CMciVideo*>(new FakePlayer{opens}), [](CMciVideo* p) {
            note("player gone");
            delete reinterpret_cast<FakePlayer*>(p);
        });
    }
    SeamPtr<CVideoHostDlg> makeHost(QWidget* parent, const win::Rect& rect) override
    {
        note("host " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right)
             + "," + std::to_string(rect.bottom));
        lastParent = parent;
        return SeamPtr<CVideoHostDlg>(reinterpret_cast<CVideoHostDlg*>(new FakeHost), [](CVideoHostDlg* h) {
            note("host gone");
            delete reinterpret_cast<FakeHost*>(h);
        });
    }
    // The host may be null. Its presence goes into the journal text, so a test can tell both cases
    // apart.
    int open(CMciVideo& player, const std::string& file, CVideoHostDlg* host, int x, int y) override
    {
        note("open " + file + (host != nullptr ? " in host" : " without host") + " at " + std::to_string(x) + ","
             + std::to_string(y));
        return fake(player).opens ? 1 : 0;
    }
    void close(CMciVideo&) override { note("close"); }
    int play(CMciVideo&, int repeat, int fullScreen) override
    {
        note("play " + std::to_string(repeat) + " " + std::to_string(fullScreen));
        return 1;
    }
    void stop(CMciVideo&) override { note("stop"); }
    void pause(CMciVideo&) override { note("pause"); }
    void stepForward(CMciVideo&, int frames) override { note("forward " + std::to_string(frames)); }
    void stepBack(CMciVideo&, int frames) override { note("back " + std::to_string(frames)); }
    void setSpeed(CMciVideo&, int speed) override { note("speed " + std::to_string(speed)); }
    void setAudio(CMciVideo&, int on) override { note("audio " + std::to_string(on)); }

    // The parent passed to the latest makeHost() call, or null before the first.
    QWidget* lastParent = nullptr;
};

using Calls = std::vector<std::string>;

// Installs the fake seam and a known program path around each test. Both are global, so TearDown
// must put them back or later tests would see them. TearDown runs before the members are
// destroyed, so m_video gives up its player and host when no seam is installed.
class ObjectVideoTest : public testing::Test {
protected:
    void SetUp() override
    {
        journal().clear();
        setVideoSeam(m_seam);
        // The folder of this path replaces <SrcDir>, so the video's text becomes
        // C:\Show\media\clip.avi.
        win::setModulePath("C:\\Show\\player.exe");
        m_video.m_nKind = KIND_VIDEO;
        m_video.m_rect = win::Rect{10, 20, 110, 95};
        m_video.m_strText = "<SrcDir>\\media\\clip.avi";
        m_video.m_nVideoSpeed = 1000;
    }
    void TearDown() override
    {
        setVideoSeam(nullptr);
        win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
    }
    // Hands over the calls recorded so far and leaves the journal empty, so that the next
    // comparison sees just what came after.
    Calls take()
    {
        Calls calls;
        calls.swap(journal());
        return calls;
    }

    std::shared_ptr<FakeSeam> m_seam = std::make_shared<FakeSeam>();
    QWidget m_parent;
    CGraphicObject m_video;
};

const std::string kOpen = "open C:\\Show\\media\\clip.avi in host at 0,0";

} // namespace

// The player is made before the host, the file is opened before speed and sound are set, and
// playing comes last. A second play opens the file again but makes nothing new.
TEST_F(ObjectVideoTest, FirstPlayMakesPlayerAndHostThenOpensAndPlays)
{
    m_video.m_nStyle = 1;
    m_video.m_nVariant = 1;
    EXPECT_EQ(m_video.VideoPlay(&m_parent), 1);
    EXPECT_EQ(take(), (Calls{"player", "host 10,20,110,95", kOpen, "speed 1000", "audio 1", "play 1 0"}));
    EXPECT_EQ(m_seam->lastParent, &m_parent);

    // Played again: the same player and host.
    EXPECT_EQ(m_video.VideoPlay(&m_parent), 1);
    EXPECT_EQ(take(), (Calls{kOpen, "speed 1000", "audio 1", "play 1 0"}));
}

// Style 1 turns the sound on and variant 1 repeats; a value of 2 in either counts as off. Halving
// drops the fraction, so 1001 gives 500 and -3 gives -1. Doubling INT_MAX stays at INT_MAX instead
// of wrapping.
TEST_F(ObjectVideoTest, SpeedsSoundAndLoopComeFromTheObject)
{
    const struct {
        const char* name;
        int (CGraphicObject::*operation)(QWidget*);
        std::int32_t speed;
        std::int32_t style;
        std::int32_t variant;
        Calls expected;
    } rows[] = {
        {"normal, silent, once", &CGraphicObject::VideoPlay, 1000, 0, 0, {"speed 1000", "audio 0", "play 0 0"}},
        {"style other than 1 is silent", &CGraphicObject::VideoPlay, 1000, 2, 2, {"speed 1000", "audio 0", "play 0 0"}},
        {"fast doubles", &CGraphicObject::VideoPlayFast, 1000, 1, 0, {"speed 2000", "audio 1", "play 0 0"}},
        {"slow halves", &CGraphicObject::VideoPlaySlow, 1000, 0, 1, {"speed 500", "audio 0", "play 1 0"}},
        {"slow rounds toward zero", &CGraphicObject::VideoPlaySlow, 1001, 0, 0, {"speed 500", "audio 0", "play 0 0"}},
        {"slow of a negative speed", &CGraphicObject::VideoPlaySlow, -3, 0, 0, {"speed -1", "audio 0", "play 0 0"}},
        {"fast cannot overflow", &CGraphicObject::VideoPlayFast, INT_MAX, 0, 0,
         {"speed " + std::to_string(INT_MAX), "audio 0", "play 0 0"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_video.m_nVideoSpeed = row.speed;
        m_video.m_nStyle = row.style;
        m_video.m_nVariant = row.variant;
        EXPECT_EQ((m_video.*row.operation)(&m_parent), 1);
        Calls calls = take();
        ASSERT_GE(calls.size(), 3u);
        // Compares the last three calls, because the first row also makes the player and host
        // while later rows reuse them.
        EXPECT_EQ(Calls(calls.end() - 3, calls.end()), row.expected);
        EXPECT_EQ(m_video.m_nVideoSpeed, row.speed) << "the stored speed stays";
    }
}

// A step opens the file first, as playing does, but sets no speed or sound and starts no playback.
TEST_F(ObjectVideoTest, StepsOpenTheVideoAndMoveOneFrame)
{
    EXPECT_EQ(m_video.VideoStepForward(&m_parent), 1);
    EXPECT_EQ(take(), (Calls{"player", "host 10,20,110,95", kOpen, "forward 1"}));
    EXPECT_EQ(m_video.VideoStepBack(&m_parent), 1);
    EXPECT_EQ(take(), (Calls{kOpen, "back 1"}));
}

// The host goes last, after the player has stopped and closed the file it was showing there. The
// player stays for the next play.
TEST_F(ObjectVideoTest, StopClosesAndRemovesTheHostButKeepsThePlayer)
{
    m_video.VideoPlay(&m_parent);
    take();
    EXPECT_EQ(m_video.VideoStop(&m_parent), 1);
    EXPECT_EQ(take(), (Calls{"stop", "close", "host gone"}));
    EXPECT_TRUE(m_video.m_pVideo);
    EXPECT_FALSE(m_video.m_pVideoHost);

    // Closing again finds no host; the player closes, which it ignores.
    m_video.VideoClose();
    EXPECT_EQ(take(), (Calls{"close"}));
}

// Pausing makes a player if there is none, but it opens no file and so needs no host.
TEST_F(ObjectVideoTest, PauseMakesNoHostWindow)
{
    EXPECT_EQ(m_video.VideoPause(&m_parent), 1);
    EXPECT_EQ(take(), (Calls{"player", "pause"}));
    EXPECT_FALSE(m_video.m_pVideoHost);
}

TEST_F(ObjectVideoTest, AVideoThatCannotOpenKeepsItsHostAndDoesNotPlay)
{
    // Must be set before the first play, since the player takes its copy when it is made.
    m_seam->opens = false;
    EXPECT_EQ(m_video.VideoPlay(&m_parent), 0);
    EXPECT_EQ(take(), (Calls{"player", "host 10,20,110,95", kOpen}));
    EXPECT_TRUE(m_video.m_pVideoHost);
    // The same player is used again and still cannot open, so the step fails too.
    EXPECT_EQ(m_video.VideoStepForward(&m_parent), 0);
}

TEST_F(ObjectVideoTest, WithoutAParentNoHostIsMade)
{
    EXPECT_EQ(m_video.VideoPlay(nullptr), 1);
    const Calls calls = take();
    ASSERT_GE(calls.size(), 2u);
    // Directly after "player": a host entry would have taken this place.
    EXPECT_EQ(calls[1], "open C:\\Show\\media\\clip.avi without host at 0,0");
}

// Two reasons for having no player: the object is not a video, or no seam is installed. Each
// operation must then return 0 and make nothing.
TEST_F(ObjectVideoTest, OnlyVideoObjectsWithASeamHaveAPlayer)
{
    CGraphicObject bitmap;
    bitmap.m_nKind = KIND_BITMAP;
    const std::function<int(CGraphicObject&)> operations[] = {
        [&](CGraphicObject& o) { return o.VideoPlay(&m_parent); },
        [&](CGraphicObject& o) { return o.VideoStop(&m_parent); },
        [&](CGraphicObject& o) { return o.VideoPause(&m_parent); },
        [&](CGraphicObject& o) { return o.VideoStepForward(&m_parent); },
        [&](CGraphicObject& o) { return o.VideoPlayFast(&m_parent); },
    };
    for (const auto& operation : operations) {
        EXPECT_EQ(operation(bitmap), 0);
        setVideoSeam(nullptr);
        EXPECT_EQ(operation(m_video), 0);
        // Put back so that the next operation tests the bitmap with a seam present. Otherwise its
        // 0 could come from the missing seam.
        setVideoSeam(m_seam);
    }
    EXPECT_EQ(take(), Calls{});
    EXPECT_FALSE(bitmap.m_pVideo);
    EXPECT_FALSE(m_video.m_pVideo);
}

// The inner block ends the object's life while the journal can still be read.
TEST_F(ObjectVideoTest, TheObjectDestroysItsPlayerAndHost)
{
    {
        CGraphicObject video;
        video.m_nKind = KIND_VIDEO;
        video.VideoPlay(&m_parent);
        // Discards the calls made by playing, so what remains comes from the destructor. The order
        // of the two removals is left open.
        take();
    }
    const Calls calls = take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "player gone"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "host gone"), calls.end());
}
