// The CD-audio player over the MCI stand-in, on a disc image of a data track
// and two audio tracks whose samples tell the track and sector they come
// from.

#include "MediaTestSupport.h"

#include "TestSupport.h"

#include "playback/CdAudioPlayer.h"
#include "platform/media/Mci.h"

using namespace kvmedia;
using namespace media;

namespace {

// Sample frames in one CD sector. The minute, second and frame positions below count sectors
// instead, 75 to the second, so "frame" has two meanings in these tests.
constexpr int kSector = CdDisc::kFramesPerSector;

// Track 1: data, 10 sectors; track 2: audio, 2 s 10 frames; track 3: audio, 20 sectors.
const std::vector<CdImage::Track> kDisc = {{false, 10}, {true, 160}, {true, 20}};

// The order of the members matters: the source needs the image's cue path, and as destruction runs
// backwards, the player goes before the source, the image and the mixer that it plays through.
class CdAudioPlayerTest : public testing::Test {
protected:
    ManualMixer m_mixer;
    CdImage m_image{kDisc};
    CdSourceScope m_source{m_image.cuePath()};
    CCdAudioPlayer m_player;
};

// A position within a track, compared as a whole so that one failed check shows all four numbers
// through PrintTo.
struct Where {
    int track, minute, second, frame;
    friend bool operator==(const Where&, const Where&) = default;
};
void PrintTo(const Where& w, std::ostream* os)
{
    *os << w.track << '/' << w.minute << ':' << w.second << ':' << w.frame;
}

// Asks the player four times without rendering in between, so the parts belong to one moment.
// Without a disc each part is -1.
Where where(CCdAudioPlayer& p)
{
    return {p.GetTrack(), p.GetMinute(), p.GetSecond(), p.GetFrame()};
}

// The (left, right) pair of the last of `frames` rendered frames.
std::pair<int, int> lastFrame(int frames)
{
    // Rendering moves playback on, so each call of lastFrame also advances the CD. At least one
    // frame must be asked for, as the last pair is read from the end of the buffer.
    const std::vector<std::int16_t> out = render(frames);
    return {out[out.size() - 2], out.back()};
}

// Asks the device directly, past the player. The command itself must succeed, so errors are tested
// elsewhere; the track number counts only when the flags include MCI_TRACK.
std::uint32_t status(MCIDEVICEID id, std::uint32_t item, std::uint32_t flags = 0, std::uint32_t track = 0)
{
    MCI_STATUS_PARMS p;
    p.dwItem = item;
    p.dwTrack = track;
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | flags, &p), 0u);
    return std::uint32_t(p.dwReturn);
}

} // namespace

TEST_F(CdAudioPlayerTest, OpensAtTheStartAndLeavesADataTrackAlone)
{
    ASSERT_EQ(m_player.Open(), 1);
    // Opening an open player succeeds again.
    EXPECT_EQ(m_player.Open(), 1);
    EXPECT_EQ(where(m_player), (Where{1, 0, 0, 0}));
    EXPECT_EQ(m_player.IsAudioTrack(1), 0);
    EXPECT_EQ(m_player.IsAudioTrack(2), 1);
    EXPECT_EQ(m_player.IsAudioTrack(3), 1);
    // A track that does not exist gives the same answer as a data track.
    EXPECT_EQ(m_player.IsAudioTrack(4), 0);
    // The disc starts at track 1, which holds data, so there is nothing to play until a seek
    // reaches an audio track.
    EXPECT_EQ(m_player.Play(), 0);
    // Starting from -1 proves that GetState writes the value even when nothing plays.
    int paused = -1;
    EXPECT_EQ(m_player.GetState(&paused), 0);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(lastFrame(kSector), std::make_pair(0, 0));
}

TEST_F(CdAudioPlayerTest, SeeksAndPlaysInTracksMinutesSecondsAndFrames)
{
    // Play opens on demand.
    EXPECT_EQ(m_player.Play(), 0);
    // One second and 5 frames make 75 + 5 = sector 80 of track 2. The samples of that sector are
    // (200, 80): a hundred times the track, then the sector within it.
    ASSERT_EQ(m_player.Seek(2, 0, 1, 5), 1);
    EXPECT_EQ(where(m_player), (Where{2, 0, 1, 5}));
    ASSERT_EQ(m_player.Play(), 1);
    int paused = -1;
    EXPECT_EQ(m_player.GetState(&paused), 1);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(lastFrame(1), std::make_pair(200, 80));
    // Together with the single frame above this completes one sector, so the position moves on by
    // exactly one.
    render(kSector - 1);
    EXPECT_EQ(where(m_player), (Where{2, 0, 1, 6}));

    // A seek while playing plays on from the new place.
    ASSERT_EQ(m_player.Seek(3, 0, 0, 4), 1);
    EXPECT_EQ(m_player.GetState(&paused), 1);
    EXPECT_EQ(lastFrame(1), std::make_pair(300, 4));
}

TEST_F(CdAudioPlayerTest, PauseResumesWhereItWasAndStopRewinds)
{
    ASSERT_EQ(m_player.Open(), 1);
    ASSERT_EQ(m_player.Seek(2, 0, 0, 0), 1);
    ASSERT_EQ(m_player.Play(), 1);
    // Three whole sectors and a little more, which leaves playback inside sector 3.
    render(3 * kSector + 10);
    m_player.Pause();
    int paused = 0;
    // A paused CD still counts as playing; only the second value tells the two apart.
    EXPECT_EQ(m_player.GetState(&paused), 1);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(lastFrame(kSector), std::make_pair(0, 0));
    EXPECT_EQ(where(m_player), (Where{2, 0, 0, 3}));
    ASSERT_EQ(m_player.Play(), 1);
    EXPECT_EQ(m_player.GetState(&paused), 1);
    EXPECT_EQ(paused, 0);
    // Playback goes on in sector 3, so the silence rendered during the pause used up none of the
    // track.
    EXPECT_EQ(lastFrame(1), std::make_pair(200, 3));

    m_player.Stop();
    EXPECT_EQ(m_player.GetState(&paused), 0);
    EXPECT_EQ(lastFrame(1), std::make_pair(0, 0));
    // Unlike a pause, a stop goes back to the start of the disc, so another seek is needed before
    // Play can work.
    EXPECT_EQ(where(m_player), (Where{1, 0, 0, 0}));
    EXPECT_EQ(m_player.Play(), 0); // the disc begins with data
    ASSERT_EQ(m_player.Seek(3, 0, 0, 0), 1);
    ASSERT_EQ(m_player.Play(), 1);
    EXPECT_EQ(lastFrame(1), std::make_pair(300, 0));
}

TEST_F(CdAudioPlayerTest, PlaysOnIntoTheNextTrackAndStopsAtTheEnd)
{
    ASSERT_EQ(m_player.Open(), 1);
    ASSERT_EQ(m_player.Seek(2, 0, 2, 9), 1); // the last sector of track 2
    ASSERT_EQ(m_player.Play(), 1);
    EXPECT_EQ(lastFrame(kSector), std::make_pair(200, 159));
    EXPECT_EQ(lastFrame(1), std::make_pair(300, 0));
    // One frame of track 3 has been played already; this takes the rest of its 20 sectors, the
    // last being number 19.
    EXPECT_EQ(lastFrame(20 * kSector - 1), std::make_pair(300, 19));
    EXPECT_EQ(lastFrame(1), std::make_pair(0, 0));
    EXPECT_EQ(status(m_player.m_wDeviceID, MCI_STATUS_MODE), MCI_MODE_STOP);
    // Running out leaves the position just past the last sector, whereas Stop rewinds to track 1.
    EXPECT_EQ(where(m_player), (Where{3, 0, 0, 20}));
}

TEST_F(CdAudioPlayerTest, ASeekToAMissingTrackLeavesAPlayingCdPaused)
{
    ASSERT_EQ(m_player.Open(), 1);
    ASSERT_EQ(m_player.Seek(2, 0, 0, 0), 1);
    ASSERT_EQ(m_player.Play(), 1);
    render(kSector);
    EXPECT_EQ(m_player.Seek(9, 0, 0, 0), 0);
    // 2 seconds and 11 frames are 161 sectors, and the track has 160.
    EXPECT_EQ(m_player.Seek(2, 0, 2, 11), 0); // beyond the track's end
    int paused = -1;
    // The player still reports playing and not paused although the output is silent; the next Play
    // carries on from sector 1, where the failed seeks interrupted it.
    EXPECT_EQ(m_player.GetState(&paused), 1);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(lastFrame(1), std::make_pair(0, 0));
    ASSERT_EQ(m_player.Play(), 1);
    EXPECT_EQ(lastFrame(1), std::make_pair(200, 1));
}

TEST_F(CdAudioPlayerTest, CloseStopsTheCdAndTheDeviceIsShared)
{
    CCdAudioPlayer other;
    ASSERT_EQ(m_player.Open(), 1);
    ASSERT_EQ(other.Open(), 1);
    EXPECT_NE(m_player.m_wDeviceID, other.m_wDeviceID);
    ASSERT_EQ(m_player.Seek(3, 0, 0, 2), 1);
    // Each player has its own device number, but both drive the same disc: a seek through one
    // moves the position that the other reports.
    EXPECT_EQ(where(other), (Where{3, 0, 0, 2}));

    MCI_OPEN_PARMS open;
    open.lpstrDeviceType = "CDAudio";
    // An open without the shareable flag is refused while shared ones exist.
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &open), MCIERR_MUST_USE_SHAREABLE);

    ASSERT_EQ(m_player.Play(), 1);
    m_player.Close();
    EXPECT_EQ(m_player.m_bOpen, 0);
    EXPECT_EQ(m_player.m_wDeviceID, 0);
    // The CD falls silent although the other player is still open.
    EXPECT_EQ(lastFrame(1), std::make_pair(0, 0));
    other.Close();

    // With no shared open left, one that is not shareable keeps the others out.
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &open), 0u);
    EXPECT_EQ(m_player.Open(), 0);
    // The exclusive open has to end before the player can get the device.
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, nullptr);
    EXPECT_EQ(m_player.Open(), 1);
}

TEST_F(CdAudioPlayerTest, MciCommandsReportTheDisc)
{
    MCI_OPEN_PARMS open;
    // With MCI_OPEN_TYPE_ID the string field carries a number instead of a pointer to a name.
    open.lpstrDeviceType = reinterpret_cast<const char*>(std::uintptr_t(MCI_DEVTYPE_CD_AUDIO));
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE, &open), 0u);
    const MCIDEVICEID id = open.wDeviceID;
    EXPECT_EQ(status(id, MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    EXPECT_EQ(status(id, MCI_STATUS_TIME_FORMAT), MCI_FORMAT_MILLISECONDS);
    // Positions on the disc include a lead-in of 150 sectors, 2 seconds, ahead of track 1.
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), 2000u); // the lead-in comes first
    MCI_SET_PARMS set;
    set.dwTimeFormat = MCI_FORMAT_MSF;
    ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, &set), 0u);
    // Track 2 begins after the lead-in and the 10 sectors of track 1, at 160, which is 2:10. Its
    // length is also 160 sectors, so the next line expects the same value for another reason.
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, MCI_TRACK, 2), MCI_MAKE_MSF(0, 2, 10));
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH, MCI_TRACK, 2), MCI_MAKE_MSF(0, 2, 10));
    // The length leaves out the lead-in: 10 + 160 + 20 = 190 sectors, or 2:40. The lead-out
    // therefore lies at 4:40, the limit used in the rows below.
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH), MCI_MAKE_MSF(0, 2, 40));
    EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, MCI_TRACK, 1), MCI_CDA_TRACK_OTHER);

    struct Row {
        const char* name;
        MCIDEVICEID device;
        std::uint32_t command;
        std::uint32_t flags;
        // Goes into whichever parameter block the command takes: a start, a target, a time format
        // or a track number.
        std::uint32_t value;
        MCIERROR expected;
    };
    const Row rows[] = {
        {"play from before the disc", id, MCI_PLAY, MCI_FROM, MCI_MAKE_MSF(0, 1, 0), MCIERR_OUTOFRANGE},
        {"play from the lead-out", id, MCI_PLAY, MCI_FROM, MCI_MAKE_MSF(0, 4, 40), MCIERR_OUTOFRANGE},
        {"seek beyond the lead-out", id, MCI_SEEK, MCI_TO, MCI_MAKE_MSF(0, 4, 41), MCIERR_OUTOFRANGE},
        {"seek without a target", id, MCI_SEEK, 0, 0, MCIERR_MISSING_PARAMETER},
        {"seek with two targets", id, MCI_SEEK, MCI_SEEK_TO_START | MCI_SEEK_TO_END, 0, MCIERR_FLAGS_NOT_COMPATIBLE},
        {"unknown time format", id, MCI_SET, MCI_SET_TIME_FORMAT, 7, MCIERR_BAD_TIME_FORMAT},
        {"status of a missing track", id, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, 4, MCIERR_OUTOFRANGE},
        {"device never opened", id + 100, MCI_PLAY, 0, 0, MCIERR_INVALID_DEVICE_ID},
        {"unknown command", id, 0x0899, 0, 0, MCIERR_UNRECOGNIZED_COMMAND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MCI_PLAY_PARMS play;
        play.dwFrom = row.value;
        MCI_SEEK_PARMS seek;
        seek.dwTo = row.value;
        MCI_SET_PARMS setFormat;
        setFormat.dwTimeFormat = row.value;
        MCI_STATUS_PARMS stat;
        stat.dwItem = MCI_STATUS_POSITION;
        stat.dwTrack = row.value;
        // The command decides how the untyped pointer is read, so each must get its own structure.
        // The unknown command gets the status block.
        void* params = row.command == MCI_PLAY ? static_cast<void*>(&play)
                       : row.command == MCI_SEEK ? static_cast<void*>(&seek)
                       : row.command == MCI_SET  ? static_cast<void*>(&setFormat)
                                                 : static_cast<void*>(&stat);
        EXPECT_EQ(mciSendCommand(row.device, row.command, row.flags, params), row.expected);
    }
    MCI_PLAY_PARMS range;
    // The refused format change in the rows left minutes, seconds and frames in force. This range
    // is one sector long, from 160 up to but not including 161.
    range.dwFrom = MCI_MAKE_MSF(0, 2, 10);
    range.dwTo = MCI_MAKE_MSF(0, 2, 11);
    ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_TO, &range), 0u);
    EXPECT_EQ(lastFrame(kSector), std::make_pair(200, 0));
    EXPECT_EQ(lastFrame(1), std::make_pair(0, 0)); // played up to MCI_TO only
    MCI_OPEN_PARMS video;
    video.lpstrDeviceType = "avivideo";
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &video), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
    // The number is no longer valid after the first close.
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
}

// Three ways to have no disc: a cue file that does not exist, one whose data file is absent, and
// one with unreadable content. Each must give failure values from the calls that return one.
TEST(CdAudioPlayer, NoDiscMakesEveryCallFailSilently)
{
    ManualMixer mixer;
    QTemporaryDir dir;
    kvtest::writeFile(dir.path() + "/nobin.cue", "FILE \"absent.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    kvtest::writeFile(dir.path() + "/garbage.cue", "\x01\x02 TRACK 99 nonsense\n");
    const QString sources[] = {dir.path() + "/none.cue", dir.path() + "/nobin.cue", dir.path() + "/garbage.cue"};
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        CdSourceScope scope(source);
        CCdAudioPlayer player;
        EXPECT_EQ(player.Open(), 0);
        EXPECT_EQ(player.Play(), 0);
        EXPECT_EQ(where(player), (Where{-1, -1, -1, -1}));
        EXPECT_EQ(player.IsAudioTrack(1), 0);
        EXPECT_EQ(player.Seek(1, 0, 0, 0), 0);
        player.Pause();
        player.Stop();
        // The pause state is optional; null is accepted.
        EXPECT_EQ(player.GetState(nullptr), 0);
        player.Close();
    }
}

// SDL picks its audio driver by this environment variable, and no driver has that name, so output
// cannot start. Opening and seeking need no sound and still succeed; only Play fails, and the
// player does not count as playing afterwards.
TEST(CdAudioPlayer, NoSoundOutputMeansNoPlay)
{
    CdImage image(kDisc);
    CdSourceScope scope(image.cuePath());
    EnvScope driver("SDL_AUDIODRIVER", "kv-no-such-driver");
    CCdAudioPlayer player;
    ASSERT_EQ(player.Open(), 1);
    ASSERT_EQ(player.Seek(2, 0, 0, 0), 1);
    EXPECT_EQ(player.Play(), 0);
    EXPECT_EQ(player.GetState(nullptr), 0);
}
