#pragma once
// The object list's three icon strips, 13 x 13 pixels an image, drawn by
// make_artwork into resources/bitmaps/ by bitmap id (BitmapIds.h): object
// kinds, click commands and status signs, transparent where they have no
// ink.

#include <QImage>

namespace artwork {

// A null image for an id that is not one of the strips.
QImage drawListIcons(int bitmapId);

} // namespace artwork
