// ImgLoadTiff: libtiff's RGBA reader does all decoding, limited to the
// compression schemes this library has always read. Without libtiff (opened
// on first use) every read fails with IMGERR_TIFF.

#include "imaging/ImageLib.h"
#include "imaging/ImgFile.h"
#include "imaging/ImgResult.h"
#include "imaging/TiffLibrary.h"
#include "platform/win/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <unistd.h>

namespace {

using imaging::maxPixels;
using imaging::pictureFits;
using imaging::TiffLibrary;

// libtiff may allocate for strips and tiles on its own; no single block may
// exceed what the largest accepted raster needs.
tmsize_t maxLibraryAlloc()
{
    return tmsize_t(maxPixels() * 4);
}

bool isDecodedScheme(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_THUNDERSCAN:
    case COMPRESSION_JPEG:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_SGILOG:
    case COMPRESSION_SGILOG24:
        return true;
    default:
        return false;
    }
}

// Every library message is dropped: the result code is the whole report.
int silenceTiff(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// A TIFF handle exists only once the library is loaded.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TiffLibrary::get()->TIFFClose(tiff); }
};
using UniqueTiff = std::unique_ptr<TIFF, TiffCloser>;

UniqueTiff openTiff(const TiffLibrary& lib, const char* fileName)
{
    TIFFOpenOptions* options = lib.TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    lib.TIFFOpenOptionsSetErrorHandlerExtR(options, silenceTiff, nullptr);
    lib.TIFFOpenOptionsSetWarningHandlerExtR(options, silenceTiff, nullptr);
    lib.TIFFOpenOptionsSetMaxSingleMemAlloc(options, maxLibraryAlloc());
    const std::string path = imaging::nativeFileName(fileName);
    const int fd = win::openRegularDescriptor(path.c_str());
    // TIFFClose closes the descriptor; a failed open leaves it to us.
    UniqueTiff tiff(fd < 0 ? nullptr : lib.TIFFFdOpenExt(fd, path.c_str(), "r", options));
    if (fd >= 0 && !tiff)
        ::close(fd);
    lib.TIFFOpenOptionsFree(options);
    return tiff;
}

// A truncated file still gives what libtiff's RGBA reader delivers (the
// missing rows stay black), so only the picture's size is limited here.
bool plausibleSize(std::uint32_t width, std::uint32_t height)
{
    return width != 0 && height != 0 && pictureFits(width, height);
}

// 8-bit RGB in strips, top row first, through a codec that only unpacks
// bytes: the RGBA reader would copy these samples one by one, so reading the
// strips straight into the picture gives the same bytes, faster.
bool isPlainRgb(const TiffLibrary& lib, TIFF* tiff, std::uint16_t compression)
{
    std::uint16_t photometric = 0, bitsPerSample = 0, samplesPerPixel = 0, planar = 0, orientation = 0;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const bool bytesOnly = compression == COMPRESSION_NONE || compression == COMPRESSION_PACKBITS ||
                           compression == COMPRESSION_DEFLATE;
    return bytesOnly && !lib.TIFFIsTiled(tiff) && photometric == PHOTOMETRIC_RGB && bitsPerSample == 8
        && samplesPerPixel == 3 && planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT;
}

// False when a strip cannot be read whole; the RGBA reader then decides what
// such a file gives.
bool readPlainRgb(const TiffLibrary& lib, TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint8_t* out)
{
    const tmsize_t rowSize = tmsize_t(width) * 3;
    std::uint32_t rowsPerStrip = 0;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (lib.TIFFScanlineSize64(tiff) != std::uint64_t(rowSize) || rowsPerStrip == 0)
        return false;
    const std::uint32_t strips = lib.TIFFNumberOfStrips(tiff);
    for (std::uint32_t row = 0, strip = 0; row < height; row += rowsPerStrip, ++strip) {
        const tmsize_t bytes = tmsize_t(std::min(rowsPerStrip, height - row)) * rowSize;
        if (strip >= strips || lib.TIFFReadEncodedStrip(tiff, strip, out + row * rowSize, bytes) != bytes)
            return false;
        if (rowsPerStrip > height - row)
            break;
    }
    return true;
}

bool readThroughRgba(const TiffLibrary& lib, TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint8_t* out,
                     imaging::ImgResult& result)
{
    // Zeroed, so pixels a damaged file leaves unread are black.
    std::unique_ptr<std::uint32_t[]> raster(new (std::nothrow) std::uint32_t[std::size_t(width) * height]());
    if (!raster)
        return result.fail(IMGERR_NOMEMORY);
    if (!lib.TIFFReadRGBAImage(tiff, width, height, raster.get(), 0))
        return result.fail(IMGERR_TIFF);
    // The raster's bottom row comes first; alpha is dropped, not composed.
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t* src = raster.get() + std::size_t(height - 1 - y) * width;
        for (std::uint32_t x = 0; x < width; ++x, out += 3) {
            out[0] = std::uint8_t(TIFFGetR(src[x]));
            out[1] = std::uint8_t(TIFFGetG(src[x]));
            out[2] = std::uint8_t(TIFFGetB(src[x]));
        }
    }
    return true;
}

win::MemoryHandle loadTiff(const char* fileName, std::uint32_t* width, std::uint32_t* height,
                           imaging::ImgResult& result)
{
    const TiffLibrary* lib = TiffLibrary::get();
    if (!lib) {
        result.fail(IMGERR_TIFF);
        return nullptr;
    }
    UniqueTiff tiff = openTiff(*lib, fileName);
    if (!tiff) {
        result.fail(IMGERR_OPEN);
        return nullptr;
    }
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::uint16_t compression = COMPRESSION_NONE;
    lib->TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w);
    lib->TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h);
    lib->TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression);
    if (!isDecodedScheme(compression) || !plausibleSize(w, h)) {
        result.fail(IMGERR_TIFF);
        return nullptr;
    }
    win::UniqueBlock block(win::allocBlock(std::size_t(w) * h * 3));
    if (!block) {
        result.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    std::uint8_t* out = win::lockBlock(block.get());
    const bool plain = isPlainRgb(*lib, tiff.get(), compression) && readPlainRgb(*lib, tiff.get(), w, h, out);
    if (!plain && !readThroughRgba(*lib, tiff.get(), w, h, out, result))
        return nullptr;
    win::unlockBlock(block.get());
    *width = w;
    *height = h;
    return block.release();
}

} // namespace

RgbHandle ImgLoadTiff(const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    imaging::ImgResult result;
    *width = 0;
    *height = 0;
    RgbHandle block = loadTiff(fileName, width, height, result);
    return imaging::finish(result, block);
}
