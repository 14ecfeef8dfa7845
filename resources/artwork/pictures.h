#pragma once
// The editor's pictures drawn with antialiasing and text in Liberation Sans:
// the splash screen (108), the tip's light bulb (109), the About box's banner
// (184) and emblem (188). make_artwork writes them to resources/bitmaps/,
// and the editor shows those files: start-up reads a picture instead of
// drawing it.

#include <QImage>

namespace artwork {

QImage drawSplash();
QImage drawLightBulb();
QImage drawBanner();
QImage drawEmblem();

} // namespace artwork
