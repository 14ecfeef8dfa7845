#pragma once
// The drawing functions done the platform's way, step by step through
// device bitmaps, memory contexts and block transfers. The public functions
// draw straight from the caller's buffer; these are what they must equal,
// and what they fall back to on a monochrome target.

#include "imaging/ImgResult.h"

namespace imaging {

// A device bitmap of the buffer selected into a memory context, copied to
// (x, y) with SRCCOPY. Codes: IMGERR_BADARG, IMGERR_NOMEMORY, IMGERR_DC, IMGERR_SELECT.
bool drawThroughBitmap(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                       std::int32_t x, std::int32_t y, std::int32_t copyWidth, std::int32_t copyHeight);

// Padded 24-bit bits drawn with stretchDIBits; returns the lines drawn.
int stretchThroughDib(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                      std::int32_t x, std::int32_t y, std::int32_t dstWidth, std::int32_t dstHeight);

// The mask method: a monochrome mask of the key colour and its inverse in
// four more memory contexts, AND and OR transfers, and the source restored.
bool drawTransparentThroughMasks(ImgResult& r, HDC dc, HBITMAP bitmap, std::int32_t x, std::int32_t y, COLORREF key);

} // namespace imaging
