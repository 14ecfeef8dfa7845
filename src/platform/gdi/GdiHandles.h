#pragma once
// Handle types of the drawing layer. A handle is a pointer to one of the
// layer's objects; null means none, as with the platform's handles.

namespace gdi {
class DeviceContext;
class Bitmap;
class Palette;
} // namespace gdi

using HDC = gdi::DeviceContext*;
using HBITMAP = gdi::Bitmap*;
using HPALETTE = gdi::Palette*;
