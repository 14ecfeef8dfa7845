/*
 * Drives a CD through MCI commands and keeps flags for open, playing and paused beside the device.
 * Open must succeed before the other commands have a device to address; Play opens it by itself,
 * the others do nothing or report failure. Positions travel as one packed 32-bit value, which the
 * Get methods take apart and Play and Seek put together again. A paused CD keeps its playing flag,
 * so both flags are needed to tell whether sound is running.
 */
#include "playback/CdAudioPlayer.h"

#include "platform/media/Mci.h"

using namespace media;

CCdAudioPlayer::CCdAudioPlayer()
    : m_bOpen(0)
    , m_bPaused(0)
    , m_bPlaying(0)
    , m_wDeviceID(0)
{
}

CCdAudioPlayer::~CCdAudioPlayer()
{
    Close();
}

int CCdAudioPlayer::Open()
{
    if (m_bOpen)
        return 1;
    m_bOpen = 0;
    m_bPaused = 0;
    m_bPlaying = 0;
    m_wDeviceID = 0;
    MCI_OPEN_PARMS open;
    // MCI_OPEN_TYPE_ID makes this field carry a numeric device type instead of a pointer to a
    // name.
    open.lpstrDeviceType = reinterpret_cast<const char*>(std::uintptr_t(MCI_DEVTYPE_CD_AUDIO));
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE | MCI_WAIT, &open) != 0)
        return 0;
    m_wDeviceID = std::uint16_t(open.wDeviceID);
    // Set before the time format is chosen, because Close does nothing while the flag is 0 and a
    // failure below relies on it to release the device.
    m_bOpen = 1;
    MCI_SET_PARMS set;
    // Every position packed or unpacked in this class assumes this format.
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    if (mciSendCommand(m_wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &set) != 0) {
        Close();
        return 0;
    }
    MCI_SEEK_PARMS seek;
    // The result is not looked at: the device counts as open even when it cannot seek.
    mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, &seek);
    return 1;
}

void CCdAudioPlayer::Close()
{
    if (!m_bOpen)
        return;
    MCI_GENERIC_PARMS generic;
    if (m_bPlaying || m_bPaused)
        mciSendCommand(m_wDeviceID, MCI_STOP, 0, &generic);
    mciSendCommand(m_wDeviceID, MCI_CLOSE, MCI_WAIT, &generic);
    m_bOpen = 0;
    m_bPaused = 0;
    m_bPlaying = 0;
    m_wDeviceID = 0;
}

int CCdAudioPlayer::Play()
{
    if (!m_bOpen)
        Open();
    if (!m_bOpen)
        return 0;
    if (!IsAudioTrack(GetTrack()))
        return 0;
    // Play starts from where the device stands now, so it also resumes after Pause and continues
    // from a position set by Seek.
    const int track = GetTrack();
    const int minute = GetMinute();
    const int second = GetSecond();
    const int frame = GetFrame();
    MCI_PLAY_PARMS play;
    play.dwFrom = MCI_MAKE_TMSF(std::uint32_t(track), std::uint32_t(minute), std::uint32_t(second),
                                std::uint32_t(frame));
    if (mciSendCommand(m_wDeviceID, MCI_PLAY, MCI_FROM, &play) != 0)
        return 0;
    m_bPaused = 0;
    m_bPlaying = 1;
    return 1;
}

void CCdAudioPlayer::Stop()
{
    // Passes for a paused CD too, since Pause leaves m_bPlaying set.
    if (!m_bOpen || !m_bPlaying)
        return;
    MCI_GENERIC_PARMS generic;
    mciSendCommand(m_wDeviceID, MCI_STOP, MCI_WAIT, &generic);
    MCI_SEEK_PARMS seek;
    mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, &seek);
    m_bPlaying = 0;
    m_bPaused = 0;
}

void CCdAudioPlayer::Pause()
{
    if (!m_bOpen || !m_bPlaying)
        return;
    MCI_GENERIC_PARMS generic;
    // The flag changes only when the device accepted the command.
    if (mciSendCommand(m_wDeviceID, MCI_PAUSE, 0, &generic) == 0)
        m_bPaused = 1;
}

bool CCdAudioPlayer::QueryPosition(std::uint32_t& position)
{
    if (!m_bOpen)
        return false;
    MCI_STATUS_PARMS status;
    status.dwItem = MCI_STATUS_POSITION;
    if (mciSendCommand(m_wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status) != 0)
        return false;
    position = std::uint32_t(status.dwReturn);
    return true;
}

// Each part is one byte, the track lowest. A position of 0x0A1E0203 is track 3, minute 2, second
// 30, frame 10. The mask keeps a valid part within 0 to 255, so -1 can only mean failure.
int CCdAudioPlayer::PositionByte(int shift)
{
    std::uint32_t position = 0;
    if (!QueryPosition(position))
        return -1;
    return int((position >> shift) & 0xFF);
}

int CCdAudioPlayer::GetTrack()
{
    return PositionByte(0);
}

int CCdAudioPlayer::GetMinute()
{
    return PositionByte(8);
}

int CCdAudioPlayer::GetSecond()
{
    return PositionByte(16);
}

int CCdAudioPlayer::GetFrame()
{
    return PositionByte(24);
}

int CCdAudioPlayer::IsAudioTrack(int nTrack)
{
    if (!m_bOpen)
        return 0;
    MCI_STATUS_PARMS status;
    status.dwItem = MCI_CDA_STATUS_TYPE_TRACK;
    status.dwTrack = std::uint32_t(nTrack);
    // MCI_TRACK tells the device that dwTrack is filled in and the question is about that track,
    // not the whole disc.
    if (mciSendCommand(m_wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, &status) != 0)
        return 0;
    return status.dwReturn == MCI_CDA_TRACK_AUDIO ? 1 : 0;
}

int CCdAudioPlayer::GetState(int* pnPaused)
{
    if (pnPaused != nullptr)
        *pnPaused = m_bPaused;
    // Still 1 while paused. Both values are the flags kept here; the device is not asked.
    return m_bPlaying;
}

int CCdAudioPlayer::Seek(int nTrack, int nMinute, int nSecond, int nFrame)
{
    if (!m_bOpen)
        return 0;
    // Remembered before the seek so that a paused or stopped CD stays silent at its new position.
    const bool playing = m_bPlaying && !m_bPaused;
    MCI_GENERIC_PARMS generic;
    if (playing)
        mciSendCommand(m_wDeviceID, MCI_PAUSE, 0, &generic);
    MCI_SEEK_PARMS seek;
    seek.dwTo = MCI_MAKE_TMSF(std::uint32_t(nTrack), std::uint32_t(nMinute), std::uint32_t(nSecond),
                              std::uint32_t(nFrame));
    if (mciSendCommand(m_wDeviceID, MCI_SEEK, MCI_TO | MCI_WAIT, &seek) != 0)
        return 0;
    // Play reads the position back from the device, so it goes on from the place just sought. If
    // that is a data track, Play refuses and the seek still returns 1.
    if (playing)
        Play();
    return 1;
}
