/*
 * Detaches a window from MciVideoDevice when the window is destroyed.
 */
#include "platform/media/VideoWindow.h"

#include "platform/media/MciVideoDevice.h"

namespace media {

VideoWindow::~VideoWindow()
{
    MciVideoDevice::detachWindow(this);
}

} // namespace media
