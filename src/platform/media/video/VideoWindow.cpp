/*
 * Takes a window off the video devices as it is destroyed.
 */
#include "platform/media/video/VideoWindow.h"

#include "platform/media/video/MciVideoDevice.h"

namespace media {

VideoWindow::~VideoWindow()
{
    MciVideoDevice::detachWindow(this);
}

} // namespace media
