// The "avivideo" device through mciSendCommand: the refusals of malformed
// commands, time formats, play ranges, the destination rectangle and the
// window state.

#include "MciVideoTestAvi.h"

#include "platform/media/Mci.h"
#include "platform/media/video/MciVideoDevice.h"
#include "platform/media/video/VideoWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace kvvideo;
using namespace media;

namespace {

// Stands in for a window on screen and keeps the last picture handed to it. A null frame means
// that nothing was shown yet or that the device blanked the window, so a test for blanking must
// first see a picture.
class RecordingWindow : public VideoWindow {
public:
    void showVideoFrame(const QImage& frame, const QRect& where) override
    {
        // The parameters hide the members of the same names, so this-> is needed for the
        // assignment to reach the members.
        this->frame = frame;
        this->where = where;
    }
    QImage frame;
    QRect where;
};

// Opens a fresh clip of ten frames at ten a second for each test, without sound, and closes it
// afterwards. The clock is a member, so it is in place before SetUp opens the device and stays
// until after TearDown has closed it.
class MciVideoDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test's body, but TearDown still runs, then with m_id
        // at 0.
        ASSERT_TRUE(writeAvi(m_path, AviSpec{}));
        m_element = m_path.toUtf8();
        MCI_DGV_OPEN_PARMS open;
        open.lpstrDeviceType = "AVIVideo";
        open.lpstrElementName = m_element.constData();
        open.hWndParent = &m_window;
        ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT, &open), 0u);
        m_id = open.wDeviceID;
    }
    void TearDown() override { mciSendCommand(m_id, MCI_CLOSE, 0, nullptr); }

    std::uintptr_t status(std::uint32_t item)
    {
        MCI_STATUS_PARMS p;
        p.dwItem = item;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that gives one back.
        EXPECT_EQ(mciSendCommand(m_id, MCI_STATUS, MCI_STATUS_ITEM, &p), 0u);
        return p.dwReturn;
    }
    MCIERROR setFormat(std::uint32_t format)
    {
        MCI_DGV_SET_PARMS p;
        p.dwTimeFormat = format;
        return mciSendCommand(m_id, MCI_SET, MCI_SET_TIME_FORMAT, &p);
    }
    void wait(std::int64_t ms)
    {
        // The clock has to move first: advanceAll then brings the open devices up to the new time.
        m_clock.advance(ms);
        MciVideoDevice::advanceAll();
    }

    // Must stay above m_path, whose initialiser asks this directory for the file's path; members
    // are initialised in the order of their declaration.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("clip.avi"));
    QByteArray m_element;
    ClockScope m_clock;
    RecordingWindow m_window;
    MCIDEVICEID m_id = 0;
};

} // namespace

TEST_F(MciVideoDeviceTest, RefusesMalformedCommands)
{
    MCI_PLAY_PARMS play;
    MCI_DGV_SET_PARMS set;
    MCI_DGV_RECT_PARMS rect;
    MCI_SEEK_PARMS seek;
    MCI_DGV_OPEN_PARMS open;
    open.lpstrDeviceType = "avivideo";
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.avi")));
    // Rows share the parameter blocks above and run in order, each calling prepare just before its
    // command, so a field set by one row is still set in later ones. The open without a file name
    // must therefore come before the rows that fill in lpstrElementName. The clip lasts 1000 ms,
    // which puts 2000 and 4000 beyond its end.
    const struct {
        const char* name;
        MCIDEVICEID device;
        std::uint32_t command;
        std::uint32_t flags;
        void* params;
        std::function<void()> prepare;
        MCIERROR expected;
    } rows[] = {
        {"open of the bare device", 0, MCI_OPEN, MCI_OPEN_TYPE, &open, [] {}, MCIERR_INVALID_DEVICE_NAME},
        {"open without a file name", 0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open, [] {},
         MCIERR_MISSING_PARAMETER},
        {"open of a file that is no video", 0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open,
         [&] { open.lpstrElementName = "/nonexistent/clip.avi"; }, MCIERR_INVALID_FILE},
        // Refused at once: nothing waits for a writer.
        {"open of a FIFO", 0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open,
         [&] {
             // A failure here leaves just this lambda; the command of the row is still sent.
             ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
             open.lpstrElementName = fifo.constData();
         },
         MCIERR_INVALID_FILE},
        {"status without a block", m_id, MCI_STATUS, MCI_STATUS_ITEM, nullptr, [] {}, MCIERR_NULL_PARAMETER_BLOCK},
        {"play from beyond the end", m_id, MCI_PLAY, MCI_FROM, &play, [&] { play.dwFrom = 2000; }, MCIERR_OUTOFRANGE},
        {"play backwards", m_id, MCI_PLAY, MCI_FROM | MCI_TO, &play,
         [&] { play.dwFrom = 500, play.dwTo = 200; }, MCIERR_OUTOFRANGE},
        {"seek beyond the end", m_id, MCI_SEEK, MCI_TO, &seek, [&] { seek.dwTo = 4000; }, MCIERR_OUTOFRANGE},
        {"seek two ways", m_id, MCI_SEEK, MCI_SEEK_TO_START | MCI_SEEK_TO_END, nullptr, [] {},
         MCIERR_FLAGS_NOT_COMPATIBLE},
        {"bad time format", m_id, MCI_SET, MCI_SET_TIME_FORMAT, &set, [&] { set.dwTimeFormat = 10; },
         MCIERR_BAD_TIME_FORMAT},
        {"sound on and off", m_id, MCI_SET, MCI_SET_AUDIO | MCI_SET_ON | MCI_SET_OFF, &set, [] {},
         MCIERR_FLAGS_NOT_COMPATIBLE},
        {"sound of one channel", m_id, MCI_SET, MCI_SET_AUDIO | MCI_SET_OFF, &set,
         [&] { set.dwAudio = MCI_SET_AUDIO_LEFT; }, MCIERR_UNSUPPORTED_FUNCTION},
        {"speed too high", m_id, MCI_SET, MCI_DGV_SET_SPEED, &set, [&] { set.dwSpeed = 0xFFFFFFFF; },
         MCIERR_OUTOFRANGE},
        {"an empty rectangle", m_id, MCI_PUT, MCI_DGV_PUT_WINDOW | MCI_DGV_RECT, &rect,
         [&] { rect.rc = win::Rect{0, 0, 0, 10}; }, MCIERR_OUTOFRANGE},
        {"put without a rectangle", m_id, MCI_PUT, MCI_DGV_PUT_WINDOW, &rect, [] {}, MCIERR_MISSING_PARAMETER},
        {"an unknown command", m_id, 0x0850, 0, nullptr, [] {}, MCIERR_UNRECOGNIZED_COMMAND},
        {"a closed identifier", 0x8FFF, MCI_PLAY, 0, nullptr, [] {}, MCIERR_INVALID_DEVICE_ID},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        EXPECT_EQ(mciSendCommand(row.device, row.command, row.flags, row.params), row.expected);
    }
    EXPECT_EQ(status(MCI_STATUS_POSITION), 0u) << "refused commands change nothing";
    // 1000 is normal speed, so the refused speed has left no trace.
    EXPECT_EQ(status(MCI_DGV_STATUS_SPEED), 1000u);
}

TEST_F(MciVideoDeviceTest, TimesInMillisecondsOrFrames)
{
    EXPECT_EQ(status(MCI_STATUS_LENGTH), 1000u) << "milliseconds until set otherwise";
    MCI_SEEK_PARMS seek;
    // Frames last 100 ms, so 550 falls within frame 5 and the position is reported as that frame's
    // start, 500. After the change of format the same place reads as 5.
    seek.dwTo = 550;
    ASSERT_EQ(mciSendCommand(m_id, MCI_SEEK, MCI_TO, &seek), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 500u);
    ASSERT_EQ(setFormat(MCI_FORMAT_FRAMES), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 5u);
    EXPECT_EQ(status(MCI_STATUS_LENGTH), 10u);
    EXPECT_EQ(status(MCI_STATUS_TIME_FORMAT), MCI_FORMAT_FRAMES);
}

TEST_F(MciVideoDeviceTest, PlaysARangeAndStopsAtItsEnd)
{
    ASSERT_EQ(setFormat(MCI_FORMAT_FRAMES), 0u);
    MCI_PLAY_PARMS play;
    play.dwFrom = 2;
    play.dwTo = 4;
    ASSERT_EQ(mciSendCommand(m_id, MCI_PLAY, MCI_FROM | MCI_TO, &play), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    // Frames 2 to 4 take 200 ms. Waiting much longer shows that playing halts at the range's end
    // and not at the clip's.
    wait(1000);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 4u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(frameOf(m_window.frame), 4) << "the range's end frame shows";
}

TEST_F(MciVideoDeviceTest, ThePictureFollowsTheDestinationAndTheWindowState)
{
    EXPECT_EQ(frameOf(m_window.frame), 0) << "visible without a style";
    MCI_DGV_RECT_PARMS rect;
    // The last two numbers are a width and a height, not a far corner: the picture lands at
    // QRect(3, 4, 32, 8), and the query below gives 32 for right, not 35.
    rect.rc = win::Rect{3, 4, 32, 8};
    ASSERT_EQ(mciSendCommand(m_id, MCI_PUT, MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT, &rect), 0u);
    EXPECT_EQ(m_window.where, QRect(3, 4, 32, 8));
    MCI_DGV_RECT_PARMS where;
    ASSERT_EQ(mciSendCommand(m_id, MCI_WHERE, MCI_DGV_WHERE_DESTINATION, &where), 0u);
    EXPECT_EQ(where.rc.right, 32);
    ASSERT_EQ(mciSendCommand(m_id, MCI_WHERE, MCI_DGV_WHERE_SOURCE, &where), 0u);
    // The source is the clip's own picture, 16 pixels wide, and is not changed by the new
    // destination.
    EXPECT_EQ(where.rc.right, 16);

    MCI_DGV_WINDOW_PARMS window;
    window.hWnd = &m_window;
    window.nCmdShow = SW_HIDE;
    ASSERT_EQ(mciSendCommand(m_id, MCI_WINDOW, MCI_DGV_WINDOW_STATE, &window), 0u);
    // Hiding hands the window a null picture; showing it again brings back the current frame
    // without a play command.
    EXPECT_TRUE(m_window.frame.isNull());
    window.nCmdShow = SW_SHOW;
    ASSERT_EQ(mciSendCommand(m_id, MCI_WINDOW, MCI_DGV_WINDOW_STATE, &window), 0u);
    EXPECT_EQ(frameOf(m_window.frame), 0);

    RecordingWindow other;
    window.hWnd = &other;
    ASSERT_EQ(mciSendCommand(m_id, MCI_WINDOW, MCI_DGV_WINDOW_HWND, &window), 0u);
    EXPECT_TRUE(m_window.frame.isNull());
    EXPECT_EQ(frameOf(other.frame), 0);
    // The other window is a local and is gone before TearDown closes the device, so the device is
    // given back the fixture's window first.
    window.hWnd = &m_window;
    mciSendCommand(m_id, MCI_WINDOW, MCI_DGV_WINDOW_HWND, &window);
}
