// The video device and its decoder: any bytes as an AVI file, opened through
// the "avivideo" device, its frames stepped through, played for a moment by
// a hand-moved clock and closed.

#include "FuzzSupport.h"

#include "platform/media/Mci.h"
#include "platform/media/audio/AudioMixer.h"
#include "platform/media/video/MciVideoDevice.h"
#include "platform/media/video/VideoWindow.h"
#include "platform/services/AppServices.h"

#include <QImage>
#include <QRect>

namespace {

// Gives the device a parent window to open on and drops each frame it is shown, so no real window
// is needed.
class NullWindow : public media::VideoWindow {
public:
    void showVideoFrame(const QImage&, const QRect&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace media;
    kvfuzz::init();
    static NullWindow window;
    // The static initialiser runs once per process, before the first open: it puts the mixer on
    // manual output and installs the clock. The services take ownership of the clock, so only a
    // raw pointer is kept for moving it by hand.
    static app::ManualVideoClock* const clock = [] {
        AudioMixer::instance().setManualOutput(8000);
        auto manual = std::make_unique<app::ManualVideoClock>();
        app::ManualVideoClock* kept = manual.get();
        app::AppServices services;
        services.videoClock = std::move(manual);
        app::installServices(std::move(services));
        return kept;
    }();
    // Kept in a named variable because lpstrElementName points into its bytes.
    const QByteArray element = kvfuzz::writeTempFile(data, size, ".avi").toUtf8();
    MCI_DGV_OPEN_PARMS open;
    open.lpstrDeviceType = "avivideo";
    open.lpstrElementName = element.constData();
    open.hWndParent = &window;
    // A refused file leaves no device to close, so the run ends here.
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT, &open) != 0)
        return 0;
    MCI_DGV_SET_PARMS set;
    set.dwTimeFormat = MCI_FORMAT_FRAMES;
    mciSendCommand(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, &set);
    MCI_DGV_STEP_PARMS step;
    step.dwFrames = 1;
    for (int i = 0; i < 8; ++i)
        mciSendCommand(open.wDeviceID, MCI_STEP, MCI_DGV_STEP_FRAMES, &step);
    // Goes back to the start, so that playing does not begin where the eight steps ended.
    mciSendCommand(open.wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, nullptr);
    mciSendCommand(open.wDeviceID, MCI_PLAY, 0, nullptr);
    // Two samples for each of the 64 frames that render is asked for.
    std::int16_t out[2 * 64];
    for (int i = 0; i < 4; ++i) {
        clock->advance(100);
        MciVideoDevice::advanceAll();
        AudioMixer::instance().render(out, 64);
    }
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, nullptr);
    return 0;
}
