#pragma once
// The image library: flat functions on RgbBuffers (width x height x 3 bytes,
// R, G, B, top row first, no row padding). Every function but the GIF reader
// ends by writing its result code into ImgLastError. Readers, ImgFromBitmap
// and ImgCrop hand their picture over as a moveable memory block of exactly
// width x height x 3 zeroed-then-filled bytes that the caller owns and
// releases with win::freeBlock.

#include "platform/gdi/GdiHandles.h"
#include "platform/win/MemoryBlock.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

enum ImgError : std::int32_t {
    IMGERR_OK = 0,
    IMGERR_NOMEMORY = 1,
    IMGERR_OPEN = 2,
    IMGERR_READ = 3,
    IMGERR_WRITE = 4,
    IMGERR_BADARG = 5,
    IMGERR_BADBMP = 6,
    IMGERR_BMPCOMPRESSED = 7,
    IMGERR_JPEG = 9,
    IMGERR_DC = 10,
    IMGERR_SELECT = 11,
    IMGERR_PNG = 15,
    IMGERR_PNGINIT = 16,
    IMGERR_PNGROWSIZE = 17,
    IMGERR_TIFF = 20,
    IMGERR_PCX = 22,
};

// The code of the most recent call that ended; 0 at start-up.
extern std::int32_t ImgLastError;

using RgbHandle = win::MemoryHandle;

// Files (names are NUL-terminated, in the ANSI code page).
RgbHandle ImgLoadBmp(const char* fileName, std::uint32_t* width, std::uint32_t* height);
int ImgSaveBmp(const char* fileName, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height);
RgbHandle ImgLoadJpeg(const char* fileName, std::uint32_t* width, std::uint32_t* height);
int ImgSaveJpeg(const char* fileName, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                int quality, int colour);
RgbHandle ImgLoadPng(const char* fileName, std::uint32_t* width, std::uint32_t* height);
RgbHandle ImgLoadTiff(const char* fileName, std::uint32_t* width, std::uint32_t* height);
RgbHandle ImgLoadPcx(const char* fileName, std::uint32_t* width, std::uint32_t* height);

// Pixel operations.
int ImgFlipRows(std::uint8_t* buffer, std::uint32_t rowSize, std::uint32_t rowCount);
int ImgSwapRedBlue(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height);
int ImgMakeGray(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height);
int ImgMirror(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height);
// ASSUMPTION: both buffers are non-null at their full sizes, source sizes >= 1.
int ImgResize(const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
              std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight);
int ImgSharpen(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
               std::int32_t strength);
int ImgBlur(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
            std::int32_t strength);
RgbHandle ImgCrop(const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                  std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);
int ImgBlend(std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight,
             const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
             std::int32_t x, std::int32_t y, double opacity);
int ImgBlendKeyed(std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight,
                  const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
                  std::int32_t x, std::int32_t y, double opacity, COLORREF key);

// Windows bitmaps and drawing (implemented in imaging/gdi).
HBITMAP ImgToBitmap(const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, HPALETTE palette);
RgbHandle ImgFromBitmap(HBITMAP bitmap, std::uint32_t* width, std::uint32_t* height, HPALETTE palette);
int ImgDraw(HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
            std::int32_t x, std::int32_t y, std::int32_t copyWidth, std::int32_t copyHeight, HPALETTE palette);
int ImgStretchDraw(HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                   std::int32_t x, std::int32_t y, std::int32_t dstWidth, std::int32_t dstHeight);
int ImgDrawTransparent(HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                       std::int32_t x, std::int32_t y, COLORREF key);

// The GIF reader object (imaging/GifReader.h) does not touch ImgLastError.
