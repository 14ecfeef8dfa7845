/*
 * Plays a video by sending MCI commands to the device whose id Open obtained. Open must succeed
 * first, since the other operations return early while m_bOpen is 0. Length and position are read
 * from the device through Status, while m_bPlaying and m_bPaused record what this class last asked
 * for. A paused video has both flags set, so Stop still works on it and Play resumes it.
 */
#include "playback/MciVideo.h"

#include "platform/media/Mci.h"
#include "platform/media/video/MciVideoTypes.h"
#include "platform/win/WinPath.h"

#include <QFileInfo>

using namespace media;

CMciVideo::~CMciVideo()
{
    Close();
}

int CMciVideo::Open(const std::string& strFile, VideoWindow* pParent, int x, int y)
{
    // An open video is kept as it is; the new file, parent and position are ignored until Close.
    if (m_bOpen)
        return 1;
    m_bOpen = m_bPaused = m_bPlaying = 0;
    m_wDeviceID = 0;
    const QString nativePath = win::nativePath(strFile);
    if (!QFileInfo(nativePath).isFile())
        return 0;

    // Held in a local because the open parameters only point at its bytes, which must live until
    // the command returns.
    const QByteArray element = nativePath.toUtf8();
    MCI_DGV_OPEN_PARMS open;
    open.lpstrDeviceType = "avivideo";
    open.lpstrElementName = element.constData();
    open.dwStyle = WS_CHILD | WS_VISIBLE;
    open.hWndParent = pParent;
    if (mciSendCommand(0, MCI_OPEN,
                       MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS, &open)
        != 0)
        return 0;
    m_wDeviceID = std::uint16_t(open.wDeviceID);
    // Set before the remaining setup, because GetSourceRect and Close both do nothing while it is
    // 0, and the failure paths below rely on Close to give the device back.
    m_bOpen = 1;

    MCI_DGV_SET_PARMS set;
    // From here on, positions, lengths and seek targets count frames.
    set.dwTimeFormat = MCI_FORMAT_FRAMES;
    if (mciSendCommand(m_wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, &set) != 0) {
        Close();
        return 0;
    }
    mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, nullptr);

    int width = 0;
    int height = 0;
    GetSourceRect(width, height);
    MCI_DGV_RECT_PARMS put;
    // Right and bottom carry the width and height, not edges: a 320 by 240 video at (10, 20) is
    // sent as 10, 20, 320, 240.
    put.rc = win::Rect{x, y, width, height};
    if (mciSendCommand(m_wDeviceID, MCI_PUT, MCI_DGV_PUT_WINDOW | MCI_DGV_PUT_CLIENT | MCI_DGV_RECT | MCI_WAIT, &put)
        != 0) {
        Close();
        return 0;
    }
    return 1;
}

void CMciVideo::Close()
{
    if (!m_bOpen)
        return;
    if (m_bPlaying || m_bPaused)
        mciSendCommand(m_wDeviceID, MCI_STOP, 0, nullptr);
    mciSendCommand(m_wDeviceID, MCI_CLOSE, 0, nullptr);
    m_bOpen = m_bPaused = m_bPlaying = 0;
    m_wDeviceID = 0;
}

int CMciVideo::GetSourceRect(int& width, int& height)
{
    // Zeroed first, so the width and height getters return 0 when the video is closed or the query
    // fails.
    width = height = 0;
    if (!m_bOpen)
        return 0;
    MCI_DGV_RECT_PARMS where;
    if (mciSendCommand(m_wDeviceID, MCI_WHERE, MCI_DGV_WHERE_SOURCE, &where) != 0)
        return 0;
    // The MCI form: right and bottom hold the width and height.
    width = where.rc.right;
    height = where.rc.bottom;
    return 1;
}

int CMciVideo::GetSourceWidth()
{
    int width = 0;
    int height = 0;
    GetSourceRect(width, height);
    return width;
}

int CMciVideo::GetSourceHeight()
{
    int width = 0;
    int height = 0;
    GetSourceRect(width, height);
    return height;
}

int CMciVideo::Play(int bRepeat, int bFullScreen)
{
    if (!m_bOpen)
        return 0;
    // With a length of 250, a video standing at 250 is rewound, while one at 249 plays on from
    // there.
    if (GetPosition() >= GetLength())
        mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, nullptr);
    // Read again because the rewind may have moved it. A failed query gives -1, which must not
    // reach the unsigned dwFrom.
    const int position = GetPosition();
    if (position < 0)
        return 0;
    MCI_PLAY_PARMS play;
    play.dwFrom = std::uint32_t(position);
    std::uint32_t flags = MCI_FROM;
    if (bRepeat)
        flags |= MCI_DGV_PLAY_REPEAT;
    if (bFullScreen)
        flags |= MCI_MCIAVI_PLAY_FULLSCREEN;
    if (mciSendCommand(m_wDeviceID, MCI_PLAY, flags, &play) != 0)
        return 0;
    m_bPaused = 0;
    m_bPlaying = 1;
    return 1;
}

void CMciVideo::Stop()
{
    if (!m_bOpen || !m_bPlaying)
        return;
    mciSendCommand(m_wDeviceID, MCI_STOP, 0, nullptr);
    mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, nullptr);
    m_bPlaying = m_bPaused = 0;
}

void CMciVideo::Pause()
{
    if (!m_bOpen || !m_bPlaying)
        return;
    // m_bPlaying stays 1, which marks the video as paused rather than stopped.
    if (mciSendCommand(m_wDeviceID, MCI_PAUSE, 0, nullptr) == 0)
        m_bPaused = 1;
}

// `ok` tells a real 0, such as the position of the first frame, from a query that failed.
std::uint32_t CMciVideo::Status(std::uint32_t item, bool& ok)
{
    ok = false;
    if (!m_bOpen)
        return 0;
    MCI_STATUS_PARMS status;
    status.dwItem = item;
    ok = mciSendCommand(m_wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status) == 0;
    return ok ? std::uint32_t(status.dwReturn) : 0;
}

int CMciVideo::GetLength()
{
    bool ok = false;
    const std::uint32_t length = Status(MCI_STATUS_LENGTH, ok);
    return ok ? int(length) : 0;
}

int CMciVideo::GetPosition()
{
    bool ok = false;
    const std::uint32_t position = Status(MCI_STATUS_POSITION, ok);
    return ok ? int(position) : -1;
}

int CMciVideo::Seek(int nFrame)
{
    if (!m_bOpen || nFrame < 0)
        return 0;
    // The pause is sent directly instead of through Pause, so m_bPaused stays 0 during the seek. A
    // video already paused stays paused at the new frame.
    const bool playsOn = m_bPlaying && !m_bPaused;
    if (playsOn)
        mciSendCommand(m_wDeviceID, MCI_PAUSE, 0, nullptr);
    MCI_SEEK_PARMS seek;
    seek.dwTo = std::uint32_t(nFrame);
    // MCI_WAIT holds the call until the seek is over, since Play reads the position to start from.
    const bool done = mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_TO | MCI_WAIT, &seek) == 0;
    // A refused seek still resumes, so the video is not left paused behind
    // flags that say it plays.
    if (playsOn)
        Play(0, 0);
    return done ? 1 : 0;
}

void CMciVideo::Step(int nFrames, bool reverse)
{
    if (!m_bOpen || nFrames < 0)
        return;
    // Unlike Seek, this goes through Pause and sets m_bPaused, so the video stays on the frame it
    // was stepped to until Play is called.
    if (m_bPlaying && !m_bPaused)
        Pause();
    MCI_DGV_STEP_PARMS step;
    step.dwFrames = std::uint32_t(nFrames);
    mciSendCommand(m_wDeviceID, MCI_STEP, MCI_DGV_STEP_FRAMES | (reverse ? MCI_DGV_STEP_REVERSE : 0), &step);
}

void CMciVideo::StepForward(int nFrames)
{
    Step(nFrames, false);
}

void CMciVideo::StepBack(int nFrames)
{
    Step(nFrames, true);
}

void CMciVideo::SetSpeed(int nSpeed)
{
    if (!m_bOpen)
        return;
    MCI_DGV_SET_PARMS set;
    set.dwSpeed = std::uint32_t(nSpeed);
    mciSendCommand(m_wDeviceID, MCI_SET, MCI_DGV_SET_SPEED | MCI_WAIT, &set);
}

int CMciVideo::HasAudio()
{
    bool ok = false;
    const std::uint32_t audio = Status(MCI_DGV_STATUS_AUDIO, ok);
    // A failed query counts as no audio.
    return ok && audio == MCI_ON ? 1 : 0;
}

void CMciVideo::SetAudio(int bOn)
{
    if (!m_bOpen)
        return;
    MCI_DGV_SET_PARMS set;
    // dwAudio picks the channels; the on or off choice travels in the command flags.
    set.dwAudio = MCI_SET_AUDIO_ALL;
    mciSendCommand(m_wDeviceID, MCI_SET, MCI_SET_AUDIO | (bOn ? MCI_SET_ON : MCI_SET_OFF), &set);
}
