#pragma once
// The program's bitmap resources by number. The layers above register the
// pictures in the Qt resource system as ":/bitmaps/<number>.bmp" (or .png);
// this layer only finds them.

#include "platform/win/WinTypes.h"

#include <QImage>
#include <QPixmap>

namespace app {

// A null image when there is no such resource.
QImage loadBitmapResource(int resourceId);

// The picture with every pixel of the mask colour made transparent.
QPixmap maskedPixmap(const QImage& image, COLORREF mask);

} // namespace app
