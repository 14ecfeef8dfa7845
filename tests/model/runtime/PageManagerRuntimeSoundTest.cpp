// The sounds of a running project: object and page sounds on the page
// manager's two DirectSound waves, the suspension while a video with sound
// plays, the page's own wave player when DirectSound is off, and the "CD:"
// click commands.

#include "MciVideoTestAvi.h"
#include "MediaTestSupport.h"
#include "RecordingRunWindow.h"

#include "TestSupport.h"
#include "model/PageManager.h"
#include "platform/win/WinPath.h"

using namespace kvmedia;
using namespace model;

namespace {

// Checks sound routing by amplitude: each test wave holds one constant value, so a mixed sample
// tells which waves are sounding, as 1100 means a page wave of 1000 plus an object wave of 100.
// The fixture puts one hotspot on one page. Tests trigger sounds by calling the manager, hovering,
// clicking or entering the page, then render frames from the mixer and compare. InitDirectSound
// has to come before sounds are expected on the manager's two waves; the tests that leave it out
// cover the refusal and the page's own player. The CD test reads the player's track and state
// instead of samples.
class PageManagerRuntimeSoundTest : public testing::Test {
protected:
    PageManagerRuntimeSoundTest()
    {
        // The tests enter this page without setting m_pCurrentPage themselves, so they depend on
        // NewPage having made it current.
        m_page = m_manager.NewPage();
        auto object = std::make_unique<CGraphicObject>();
        object->m_nKind = KIND_HOTSPOT;
        object->m_bActions = 1;
        object->m_rect = {0, 0, 10, 10};
        // Taken before the move below empties the unique_ptr; the object itself stays where it is,
        // so the pointer remains valid while the page owns it.
        m_button = object.get();
        m_page->m_pObjects.push_back(std::move(object));
    }

    // A mono wave whose every sample is `value`, as a stored path.
    std::string wave(const char* name, std::int16_t value, int frames = 64)
    {
        // The frame count decides how long the wave lasts: a four-frame wave rendered for five
        // frames gives four values and then silence.
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        kvtest::writeFile(path, wave16(1, 44100, std::vector<std::int16_t>(std::size_t(frames), value)));
        return win::windowsPath(path);
    }
    // Renders a single frame and takes its left sample, which is the sum of everything sounding.
    std::int16_t now() { return leftOf(render(1)).front(); }
    void click(const std::string& sound)
    {
        // Only the press is given the manager. The release completes the click, so the next call
        // starts with the button up, and the command it hands back is ignored.
        m_button->m_strClickSound = sound;
        m_page->OnRunMouseDown(&m_wnd, {5, 5}, &m_manager);
        std::int32_t command = 0;
        m_page->OnRunMouseUp(&m_wnd, {5, 5}, nullptr, &command, nullptr);
    }

    // Members are destroyed in reverse order, so the manager with its page goes before the window,
    // the clock, the folder and the mixer it was using.
    ManualMixer m_mixer;
    QTemporaryDir m_dir;
    kvvideo::ClockScope m_clock;
    kvtest::RecordingRunWindow m_wnd;
    CPageManager m_manager;
    // Borrowed: the manager owns the page, and the page owns the button.
    CPage* m_page = nullptr;
    CGraphicObject* m_button = nullptr;
};

} // namespace

TEST_F(PageManagerRuntimeSoundTest, ObjectSoundsCutEachOtherOffAndThePageSoundPlaysOn)
{
    // The same call is refused with 0 here and accepted with 1 once InitDirectSound has run.
    EXPECT_EQ(m_manager.PlayBackgroundSound(wave("page.wav", 1000), 1), 0) << "inactive";
    ASSERT_EQ(m_manager.InitDirectSound(&m_wnd), 1);
    EXPECT_EQ(m_manager.IsDirectSoundActive(), 1);
    EXPECT_EQ(m_manager.PlayBackgroundSound(wave("page.wav", 1000), 1), 1);
    EXPECT_EQ(m_manager.PlayObjectSound(wave("a.wav", 100), 0), 1);
    EXPECT_EQ(now(), 1100);
    // 1000 from the page plus 10 from the hover; were the first object sound still running, the
    // sum would be 1110.
    m_button->m_strOverSound = wave("b.wav", 10);
    m_page->OnRunMouseMove(&m_wnd, 0, {5, 5}, &m_manager);
    EXPECT_EQ(now(), 1010) << "the hover sound replaced the first object sound";
    // The appended "x" makes a path that was never written. The call reports 0, yet the hover's 10
    // is gone and only the page's 1000 is left.
    EXPECT_EQ(m_manager.PlayObjectSound(wave("missing.wav", 1) + "x", 0), 0);
    EXPECT_EQ(now(), 1000) << "a failed load still ends the object sound";
}

TEST_F(PageManagerRuntimeSoundTest, VideoWithSoundSuspendsDirectSoundUntilStopped)
{
    const QString clip = m_dir.filePath(QStringLiteral("clip.avi"));
    ASSERT_TRUE(kvvideo::writeAvi(clip, {}));
    auto video = std::make_unique<CGraphicObject>();
    video->m_nKind = KIND_VIDEO;
    video->m_strLabel = "video";
    video->m_strText = win::windowsPath(clip);
    video->m_nStyle = 1;
    m_page->m_pObjects.push_back(std::move(video));
    m_button->m_strClickTarget1 = "video";
    // Far longer than the few single frames read below, so silence there comes from the suspension
    // and not from the wave running out.
    m_page->m_strWave = wave("page.wav", 1000, 4000);

    m_manager.ResumeDirectSound();
    EXPECT_EQ(m_manager.IsDirectSoundActive(), 0) << "never created: resume does nothing";
    ASSERT_EQ(m_manager.InitDirectSound(&m_wnd), 1);
    m_manager.EnterCurrentPage(&m_wnd);
    EXPECT_EQ(now(), 1000);

    m_button->m_nClickAction1 = ACT_VIDEOPLAY;
    click("");
    EXPECT_EQ(m_manager.IsDirectSoundActive(), 0);
    // The active flag alone reads 0 both here and before InitDirectSound; this flag marks the
    // suspended case.
    EXPECT_EQ(m_manager.m_bDirectSoundSuspended, 1);
    EXPECT_EQ(now(), 0);

    m_button->m_nClickAction1 = ACT_VIDEOSTOP;
    click("");
    EXPECT_EQ(m_manager.IsDirectSoundActive(), 1);
    EXPECT_EQ(now(), 0) << "the page sound is not restarted";
    click(wave("a.wav", 100));
    EXPECT_EQ(now(), 100) << "object sounds go through DirectSound again";
    // Entering is what starts the page sound again. It leaves the object sound running, hence 1000
    // + 100.
    m_manager.EnterCurrentPage(&m_wnd);
    EXPECT_EQ(now(), 1100);
}

TEST_F(PageManagerRuntimeSoundTest, WithoutDirectSoundThePageWavePlayerSounds)
{
    m_page->m_strWave = wave("page.wav", 1000);
    m_button->m_strOverSound = wave("over.wav", 30, 4);
    m_manager.EnterCurrentPage(&m_wnd);
    EXPECT_EQ(now(), 0) << "no page sound without DirectSound";
    m_page->OnRunMouseMove(&m_wnd, 0, {5, 5}, &m_manager);
    // The hover wave is four frames long, so the fifth sample is already silent.
    EXPECT_EQ(leftOf(render(5)), (std::vector<std::int16_t>{30, 30, 30, 30, 0}));
    click(wave("click.wav", 40, 4));
    EXPECT_TRUE(m_page->m_sound.isPlaying());
    EXPECT_EQ(now(), 40);
    // Only one of the click wave's four frames has been rendered, so it is the entering that ends
    // it.
    m_manager.EnterCurrentPage(&m_wnd);
    EXPECT_FALSE(m_page->m_sound.isPlaying()) << "entering stops it";
}

TEST_F(PageManagerRuntimeSoundTest, CdClickCommands)
{
    // Track 3 holds data; the others are audio.
    CdImage image({{true, 4}, {true, 4}, {false, 4}, {true, 4}, {true, 4}, {true, 4}, {true, 4}});
    CdSourceScope source(image.cuePath());
    CCdAudioPlayer& cd = m_manager.m_cdPlayer;
    // Gives the track number and a word for the state. A paused disc still has to report itself as
    // playing, since the paused flag is looked at only then.
    const auto state = [&] {
        int paused = 0;
        const int playing = cd.GetState(&paused);
        return std::to_string(cd.GetTrack()) + (playing ? (paused ? " paused" : " playing") : " stopped");
    };
    struct Row {
        const char* sound;
        const char* after;
    };
    // The rows share one player, so each starts from the state the row above left. Data track 3,
    // track 0, track 12 of a seven-track disc, lower case and non-numbers change nothing, while -1
    // acts like STOP and falls back to track 1. PLP toggles between playing and paused, and BW
    // from a paused track 5 plays track 4.
    const Row rows[] = {
        {"CD:7", "7 playing"},     {"CD:3", "7 playing"},    {"CD:x", "7 playing"},
        {"cd:5", "7 playing"},     {"CD:STOP", "1 stopped"}, {"CD: 5", "5 playing"},
        {"CD:PAUSE", "5 paused"},  {"CD:PLP", "5 playing"},  {"CD:PLP", "5 paused"},
        {"CD:BW", "4 playing"},    {"CD:FW", "5 playing"},   {"CD:-1", "1 stopped"},
        {"CD:PLP", "1 playing"},   {"CD:0", "1 playing"},    {"CD:12", "1 playing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sound);
        click(row.sound);
        EXPECT_EQ(state(), row.after);
    }
    // A page can name a track of its own, which starts on entering without a click.
    m_page->m_nCDTrack = 6;
    m_manager.EnterCurrentPage(&m_wnd);
    EXPECT_EQ(state(), "6 playing");
}
