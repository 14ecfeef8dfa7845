/*
 * Plays video files in answer to MCI commands. claims() tells whether a command belongs here;
 * send() then opens a device into a shared registry, closes one by erasing it, or passes the
 * command to the device with that identifier. While playing, a device derives its position from
 * the clock time and frame stored by anchor(), and advance() moves it on, from the timer or before
 * a command that needs the current position. show() draws the frame for that position and
 * startSound() lines the voice up with it. Changes to position or speed during play therefore need
 * a new anchor.
 */
#include "platform/media/video/MciVideoDevice.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/PcmVoice.h"
#include "platform/media/video/VideoDecoder.h"
#include "platform/media/video/VideoWindow.h"
#include "platform/services/VideoClock.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <map>

namespace media {

namespace {

// Identifiers of video opens lie above those of the CD device.
constexpr MCIDEVICEID kFirstId = 0x8000;
constexpr MCIDEVICEID kLastId = 0xFFFF;
// How often a playing video looks at the clock.
constexpr int kTickMs = 10;
constexpr std::uint32_t kNormalSpeed = 1000;

// Owns the open devices: erasing an entry destroys the device, which stops its sound and clears
// its picture.
struct Registry {
    std::map<MCIDEVICEID, std::unique_ptr<MciVideoDevice>> opens;
    MCIDEVICEID nextId = kFirstId;

    // Goes round the range from where the last search ended, so a closed identifier is not given
    // out again at once. After 0xFFFF comes 0x8000. Each of the 32768 values is tried once; 0,
    // which lies outside the range, means all are taken.
    MCIDEVICEID freeId()
    {
        for (MCIDEVICEID tried = kFirstId; tried <= kLastId; ++tried) {
            const MCIDEVICEID id = nextId;
            nextId = nextId == kLastId ? kFirstId : nextId + 1;
            if (opens.count(id) == 0)
                return id;
        }
        return 0;
    }
};

Registry& registry()
{
    // The mixer is made first so that it outlives the voices of the devices.
    AudioMixer::instance();
    static Registry r;
    return r;
}

bool isVideoType(const char* type)
{
    return type != nullptr && qstricmp(type, "avivideo") == 0;
}

MCIERROR openDevice(std::uint32_t flags, MCI_DGV_OPEN_PARMS* p)
{
    if (p->lpstrElementName == nullptr)
        return MCIERR_MISSING_PARAMETER;
    // The file is opened before an identifier is looked for, so a file that fails to open uses
    // none up.
    auto decoder = VideoDecoder::open(QString::fromUtf8(p->lpstrElementName));
    if (!decoder)
        return MCIERR_INVALID_FILE;
    Registry& r = registry();
    const MCIDEVICEID id = r.freeId();
    if (id == 0)
        return MCIERR_OUT_OF_MEMORY;
    VideoWindow* window = (flags & MCI_DGV_OPEN_PARENT) != 0 ? p->hWndParent : nullptr;
    // Without a style the platform's window shows; with one, as it says.
    const bool visible = (flags & MCI_DGV_OPEN_WS) == 0 || (p->dwStyle & WS_VISIBLE) != 0;
    r.opens[id] = std::make_unique<MciVideoDevice>(std::move(decoder), window, visible);
    p->wDeviceID = id;
    return 0;
}

// Tells which commands read their parameter block with these flags. Play, seek and step may come
// with a null block as long as no flag points to a value in it. A command that starts reading its
// block must be added here, as the handlers do not test for null.
bool needsParameters(std::uint32_t command, std::uint32_t flags)
{
    switch (command) {
    case MCI_OPEN:
    case MCI_SET:
    case MCI_STATUS:
    case MCI_WHERE:
    case MCI_PUT:
    case MCI_WINDOW:
        return true;
    case MCI_PLAY:
        return (flags & (MCI_FROM | MCI_TO)) != 0;
    case MCI_SEEK:
        return (flags & MCI_TO) != 0;
    case MCI_STEP:
        return (flags & MCI_DGV_STEP_FRAMES) != 0;
    default:
        return false;
    }
}

} // namespace

bool MciVideoDevice::claims(MCIDEVICEID device, std::uint32_t command, std::uint32_t flags, const void* params)
{
    if (command == MCI_OPEN) {
        // The device opens only with a file; an open of the bare device type
        // is left to the others, which do not know the name.
        const auto* open = static_cast<const MCI_OPEN_PARMS*>(params);
        constexpr std::uint32_t typeAndFile = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT;
        // The type name is compared last: with MCI_OPEN_TYPE_ID that field carries a number and
        // must not be read as a string.
        return open != nullptr && (flags & typeAndFile) == typeAndFile && (flags & MCI_OPEN_TYPE_ID) == 0
               && isVideoType(open->lpstrDeviceType);
    }
    return registry().opens.count(device) != 0;
}

MCIERROR MciVideoDevice::send(MCIDEVICEID device, std::uint32_t command, std::uint32_t flags, void* params)
{
    if (params == nullptr && needsParameters(command, flags))
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (command == MCI_OPEN)
        return openDevice(flags, static_cast<MCI_DGV_OPEN_PARMS*>(params));
    Registry& r = registry();
    const auto it = r.opens.find(device);
    if (it == r.opens.end())
        return MCIERR_INVALID_DEVICE_ID;
    if (command == MCI_CLOSE) {
        r.opens.erase(it);
        return 0;
    }
    return it->second->command(command, flags, params);
}

void MciVideoDevice::advanceAll()
{
    for (auto& [id, device] : registry().opens)
        device->advance();
}

// Only the pointer is dropped, without hideFrame(), since nothing may be drawn into a window on
// its way out. The device itself stays open and can be given another window.
void MciVideoDevice::detachWindow(const VideoWindow* window)
{
    for (auto& [id, device] : registry().opens) {
        if (device->m_window == window)
            device->m_window = nullptr;
    }
}

MciVideoDevice::MciVideoDevice(std::unique_ptr<VideoDecoder> decoder, VideoWindow* window, bool visible)
    : m_decoder(std::move(decoder)), m_window(window), m_visible(visible),
      m_destination(0, 0, m_decoder->width(), m_decoder->height()), m_end(m_decoder->frameCount()),
      m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(kTickMs);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { advance(); });
    const std::vector<std::uint8_t>& samples = m_decoder->audioSamples();
    const PcmFormat& format = m_decoder->audioFormat();
    // Less than one whole sample block counts as no sound, and the device then has no voice.
    if (!samples.empty() && samples.size() >= std::size_t(format.blockAlign())) {
        m_voice = std::make_unique<PcmVoice>(format, samples.size(), AudioMixer::instance());
        m_voice->write(0, samples.data(), samples.size());
    }
    // Must follow the write above, because samples refers to the decoder's own buffer.
    m_decoder->releaseAudio();
    show(true);
}

MciVideoDevice::~MciVideoDevice()
{
    m_timer->stop();
    stopSound();
    hideFrame();
}

MCIERROR MciVideoDevice::command(std::uint32_t command, std::uint32_t flags, void* params)
{
    switch (command) {
    case MCI_PLAY:
        return play(flags, static_cast<const MCI_PLAY_PARMS*>(params));
    case MCI_STOP:
        // Catches up first, so the video stops at the frame due now and not at that of the last
        // tick.
        advance();
        halt(Mode::Stopped);
        return 0;
    case MCI_PAUSE:
        advance();
        // Looked at after advance(), which may have reached the end: such a video stays stopped
        // and does not become paused.
        if (m_mode == Mode::Playing)
            halt(Mode::Paused);
        return 0;
    case MCI_SEEK:
        return seek(flags, static_cast<const MCI_SEEK_PARMS*>(params));
    case MCI_STEP:
        return step(flags, static_cast<const MCI_DGV_STEP_PARMS*>(params));
    case MCI_SET:
        return set(flags, static_cast<const MCI_DGV_SET_PARMS*>(params));
    case MCI_STATUS:
        return status(flags, static_cast<MCI_STATUS_PARMS*>(params));
    case MCI_WHERE:
        return where(flags, static_cast<MCI_DGV_RECT_PARMS*>(params));
    case MCI_PUT:
        return put(flags, static_cast<const MCI_DGV_RECT_PARMS*>(params));
    case MCI_WINDOW:
        return window(flags, static_cast<const MCI_DGV_WINDOW_PARMS*>(params));
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

MCIERROR MciVideoDevice::play(std::uint32_t flags, const MCI_PLAY_PARMS* p)
{
    // Brings m_position up to date, as it is the start when MCI_FROM is missing. A range refused
    // below leaves a running video playing.
    advance();
    const std::int64_t from = (flags & MCI_FROM) != 0 ? toFrames(p->dwFrom) : m_position;
    const std::int64_t to = (flags & MCI_TO) != 0 ? toFrames(p->dwTo) : length();
    if (from > length() || to > length() || from > to)
        return MCIERR_OUTOFRANGE;
    halt(Mode::Stopped);
    m_position = from;
    m_end = to;
    // A repeat needs an end above 0, because advance() divides by m_end.
    m_repeat = (flags & MCI_DGV_PLAY_REPEAT) != 0 && to > 0;
    if (from < to || m_repeat) {
        // An empty range with repeat, such as from 100 to 100, begins at frame 0 and loops over
        // the first 100 frames.
        if (from == to)
            m_position = 0;
        // The mode and the anchor come before startSound(), which does nothing unless the mode is
        // Playing.
        m_mode = Mode::Playing;
        anchor();
        m_timer->start();
        startSound();
    }
    show(false);
    return 0;
}

MCIERROR MciVideoDevice::seek(std::uint32_t flags, const MCI_SEEK_PARMS* p)
{
    const std::uint32_t targets = flags & (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END);
    // Exactly one target must be given; two or more are refused as contradictory.
    if (targets != MCI_TO && targets != MCI_SEEK_TO_START && targets != MCI_SEEK_TO_END)
        return targets == 0 ? MCIERR_MISSING_PARAMETER : MCIERR_FLAGS_NOT_COMPATIBLE;
    std::int64_t target = targets == MCI_SEEK_TO_START ? 0 : length();
    if (targets == MCI_TO) {
        target = toFrames(p->dwTo);
        if (target > length())
            return MCIERR_OUTOFRANGE;
    }
    halt(Mode::Stopped);
    m_position = target;
    show(false);
    return 0;
}

MCIERROR MciVideoDevice::step(std::uint32_t flags, const MCI_DGV_STEP_PARMS* p)
{
    advance();
    const std::int64_t frames = (flags & MCI_DGV_STEP_FRAMES) != 0 ? std::int64_t(p->dwFrames) : 1;
    // From the end, the last frame is where a step starts.
    const std::int64_t from = std::min(m_position, length() - 1);
    const std::int64_t to = (flags & MCI_DGV_STEP_REVERSE) != 0 ? from - frames : from + frames;
    if (m_mode == Mode::Playing)
        halt(Mode::Paused);
    // Steps past either end stop at the first or last frame: with 100 frames, 5 forward from 97
    // gives 99.
    m_position = std::clamp<std::int64_t>(to, 0, length() - 1);
    show(false);
    return 0;
}

void MciVideoDevice::advance()
{
    if (m_mode != Mode::Playing)
        return;
    // A clock behind the anchor counts as no time gone by. As an example, 2000 ms at speed 500 and
    // 25 frames a second give 2000 x 500 x 25 / 1000000 = 25 frames.
    const std::int64_t elapsed = std::max<std::int64_t>(0, app::videoClock().nowMs() - m_anchorMs);
    // Frames gone by: elapsed ms x speed / 1000 x rate / 1000, in 128 bits.
    const __int128 span = __int128(elapsed) * m_speed * m_decoder->rateNum()
                          / (__int128(1000) * 1000 * m_decoder->rateDen());
    // Counted from the anchor and not from the last tick, so fractions of a frame cut off at each
    // tick do not add up.
    const __int128 due = m_anchorFrame + span;
    if (due < m_end) {
        m_position = std::int64_t(due);
    } else if (m_repeat) {
        // Keeps the overshoot, even over several rounds: with m_end 100 and 250 due, playing goes
        // on at frame 50. The new anchor and the restarted sound then follow from there.
        m_position = std::int64_t((due - m_end) % m_end);
        anchor();
        startSound();
    } else {
        m_position = m_end;
        halt(Mode::Stopped);
    }
    show(false);
}

void MciVideoDevice::halt(Mode mode)
{
    m_mode = mode;
    m_timer->stop();
    stopSound();
}

void MciVideoDevice::anchor()
{
    m_anchorMs = app::videoClock().nowMs();
    m_anchorFrame = m_position;
}

// Draws only when the frame differs from the one on display. force is for cases where the same
// frame must be drawn again, such as a new window or destination.
void MciVideoDevice::show(bool force)
{
    if (m_window == nullptr || !m_visible)
        return;
    const std::int64_t frame = std::min(m_position, length() - 1);
    if (frame == m_shownFrame && !force)
        return;
    const QImage image = m_decoder->frame(frame);
    // A frame that cannot be decoded leaves the last good one up.
    if (image.isNull())
        return;
    m_shownFrame = frame;
    m_window->showVideoFrame(image, m_destination);
}

void MciVideoDevice::hideFrame()
{
    if (m_window != nullptr)
        m_window->showVideoFrame(QImage(), QRect());
    // No frame has this number, so the next show() draws even at an unchanged position.
    m_shownFrame = -1;
}

void MciVideoDevice::startSound()
{
    stopSound();
    if (!m_voice || !m_audioOn || m_speed != kNormalSpeed || m_mode != Mode::Playing)
        return;
    const PcmFormat& format = m_voice->format();
    // Dividing before multiplying by the block size keeps the offset on a block boundary: 1500 ms
    // at 44100 Hz with 4-byte blocks is 66150 blocks, or 264600 bytes.
    const std::uint64_t offset = std::uint64_t(m_decoder->frameToMs(m_position)) * std::uint64_t(format.rate) / 1000
                                 * std::uint64_t(format.blockAlign());
    // Sound shorter than the video has nothing left to play here, and the picture goes on in
    // silence.
    if (offset >= m_voice->size())
        return;
    if (!m_holdsOutput)
        m_holdsOutput = AudioMixer::instance().acquireOutput();
    m_voice->setPosition(std::size_t(offset));
    m_voice->play(false);
}

void MciVideoDevice::stopSound()
{
    if (m_voice)
        m_voice->stop();
    // The flag pairs each release with an acquire that returned true, so repeated calls do no
    // harm.
    if (m_holdsOutput) {
        AudioMixer::instance().releaseOutput();
        m_holdsOutput = false;
    }
}

std::int64_t MciVideoDevice::length() const
{
    return m_decoder->frameCount();
}

std::int64_t MciVideoDevice::toFrames(std::uint32_t time) const
{
    return m_timeFormat == MCI_FORMAT_FRAMES ? std::int64_t(time) : m_decoder->msToFrame(time);
}

std::uint32_t MciVideoDevice::fromFrames(std::int64_t frame) const
{
    const std::int64_t time = m_timeFormat == MCI_FORMAT_FRAMES ? frame : m_decoder->frameToMs(frame);
    // Times too large for the 32-bit result are capped instead of wrapping round.
    return std::uint32_t(std::min<std::int64_t>(time, UINT32_MAX));
}

} // namespace media
