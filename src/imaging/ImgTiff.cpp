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

#include <sys/stat.h>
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

// `fileSize` becomes the size of the file opened.
UniqueTiff openTiff(const TiffLibrary& lib, const char* fileName, std::uint64_t& fileSize)
{
    TIFFOpenOptions* options = lib.TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    lib.TIFFOpenOptionsSetErrorHandlerExtR(options, silenceTiff, nullptr);
    lib.TIFFOpenOptionsSetWarningHandlerExtR(options, silenceTiff, nullptr);
    lib.TIFFOpenOptionsSetMaxSingleMemAlloc(options, maxLibraryAlloc());
    const std::string path = imaging::nativeFileName(fileName);
    const int fd = win::openRegularDescriptor(path.c_str());
    struct stat status = {};
    fileSize = fd >= 0 && ::fstat(fd, &status) == 0 ? std::uint64_t(status.st_size) : 0;
    // TIFFClose closes the descriptor; a failed open leaves it to us.
    UniqueTiff tiff(fd < 0 ? nullptr : lib.TIFFFdOpenExt(fd, path.c_str(), "r", options));
    if (fd >= 0 && !tiff)
        ::close(fd);
    lib.TIFFOpenOptionsFree(options);
    return tiff;
}

bool plausibleSize(std::uint32_t width, std::uint32_t height)
{
    return width != 0 && height != 0 && pictureFits(width, height);
}

// The most that the bytes of a strip or tile can decode to: decoded bytes as
// libtiff sizes a strip, and pixels (the bound of the SGILog schemes). Each
// is what the codec can produce at most, so a real picture lies within it
// however well it compresses.
struct Decoded {
    std::uint64_t bytes = 0;
    std::uint64_t pixels = 0;
};

Decoded mostDecoded(std::uint16_t compression, std::uint64_t bytes)
{
    constexpr std::uint64_t kAny = ~std::uint64_t(0);
    switch (compression) {
    case COMPRESSION_NONE: return {bytes, kAny};
    // TIFF 6.0 section 9: two bytes repeat a byte at most 128 times.
    case COMPRESSION_PACKBITS: return {bytes * 64, kAny};
    // One byte repeats the last 4-bit pixel at most 63 times.
    case COMPRESSION_THUNDERSCAN: return {bytes * 32, kAny};
    // RFC 1951 3.2.5: a match of at most 258 bytes costs at least two bits.
    case COMPRESSION_DEFLATE: return {bytes * 1032, kAny};
    // Every 8 x 8 block of each component codes its DC coefficient in at
    // least one bit (ITU T.81 F.1.2.1, G.1.2.1); a sample takes at most a
    // byte and a half (12 bits).
    case COMPRESSION_JPEG: return {bytes * 8 * 64 * 3 / 2, kAny};
    // Each byte of a pixel's two or four is coded on its own, two bytes
    // giving a run of at most 129 (the LogLuv run-length encoding).
    case COMPRESSION_SGILOG: return {kAny, bytes * 129 / 4};
    // Three bytes a pixel, not compressed.
    case COMPRESSION_SGILOG24: return {kAny, bytes / 3};
    default: return {};
    }
}

// A header may declare any size, and libtiff's RGBA reader would allocate
// for it and leave black whatever the strips do not hold. So before anything
// is allocated, every strip or tile must hold in the file the bytes that its
// decoded size needs, and all of them together must fit what the whole file
// can give (strips may share their bytes).
bool dataCanFill(const TiffLibrary& lib, TIFF* tiff, std::uint16_t compression, std::uint32_t width,
                 std::uint32_t height, std::uint64_t fileSize)
{
    const bool tiled = lib.TIFFIsTiled(tiff);
    const std::uint32_t count = tiled ? lib.TIFFNumberOfTiles(tiff) : lib.TIFFNumberOfStrips(tiff);
    std::uint32_t rowsPerStrip = 0, tileWidth = 0, tileLength = 0;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    lib.TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    lib.TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    rowsPerStrip = rowsPerStrip == 0 ? height : std::min(rowsPerStrip, height);
    const std::uint32_t stripsPerPlane = (height - 1) / rowsPerStrip + 1;
    const Decoded whole = mostDecoded(compression, fileSize);
    Decoded needed;
    for (std::uint32_t i = 0; i < count; ++i) {
        Decoded strip;
        if (tiled) {
            strip = {std::uint64_t(lib.TIFFTileSize64(tiff)), std::uint64_t(tileWidth) * tileLength};
        } else {
            const std::uint32_t rows = std::min(rowsPerStrip, height - i % stripsPerPlane * rowsPerStrip);
            strip = {std::uint64_t(lib.TIFFVStripSize64(tiff, rows)), std::uint64_t(width) * rows};
        }
        const std::uint64_t offset = lib.TIFFGetStrileOffset(tiff, i);
        const std::uint64_t held = offset < fileSize
            ? std::min(std::uint64_t(lib.TIFFGetStrileByteCount(tiff, i)), fileSize - offset)
            : 0;
        const Decoded most = mostDecoded(compression, held);
        if (strip.bytes == 0 || strip.bytes > most.bytes || strip.pixels > most.pixels
            || strip.bytes > whole.bytes - needed.bytes || strip.pixels > whole.pixels - needed.pixels)
            return false;
        needed.bytes += strip.bytes;
        needed.pixels += strip.pixels;
    }
    return count != 0;
}

// 8-bit RGB in strips, top row first, through a codec that only unpacks
// bytes: the RGBA reader would copy these samples one by one, so reading the
// strips straight into the picture gives the same bytes, faster.
bool isPlainRgb(const TiffLibrary& lib, TIFF* tiff, std::uint32_t width, std::uint16_t compression)
{
    std::uint16_t photometric = 0, bitsPerSample = 0, samplesPerPixel = 0, planar = 0, orientation = 0;
    std::uint32_t rowsPerStrip = 0;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const bool bytesOnly = compression == COMPRESSION_NONE || compression == COMPRESSION_PACKBITS ||
                           compression == COMPRESSION_DEFLATE;
    return bytesOnly && !lib.TIFFIsTiled(tiff) && photometric == PHOTOMETRIC_RGB && bitsPerSample == 8
        && samplesPerPixel == 3 && planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT
        && rowsPerStrip != 0 && lib.TIFFScanlineSize64(tiff) == std::uint64_t(width) * 3;
}

// Stops at the first strip that cannot be read whole.
bool readPlainRgb(const TiffLibrary& lib, TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint8_t* out,
                  imaging::ImgResult& result)
{
    const tmsize_t rowSize = tmsize_t(width) * 3;
    std::uint32_t rowsPerStrip = 0;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const std::uint32_t strips = lib.TIFFNumberOfStrips(tiff);
    for (std::uint32_t row = 0, strip = 0; row < height; row += rowsPerStrip, ++strip) {
        const tmsize_t bytes = tmsize_t(std::min(rowsPerStrip, height - row)) * rowSize;
        if (strip >= strips || lib.TIFFReadEncodedStrip(tiff, strip, out + row * rowSize, bytes) != bytes)
            return result.fail(IMGERR_TIFF);
        if (rowsPerStrip > height - row)
            break;
    }
    return true;
}

bool readThroughRgba(const TiffLibrary& lib, TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint8_t* out,
                     imaging::ImgResult& result)
{
    std::unique_ptr<std::uint32_t[]> raster(new (std::nothrow) std::uint32_t[std::size_t(width) * height]());
    if (!raster)
        return result.fail(IMGERR_NOMEMORY);
    // Stops at the first strip or tile that cannot be read.
    if (!lib.TIFFReadRGBAImage(tiff, width, height, raster.get(), 1))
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
    std::uint64_t fileSize = 0;
    UniqueTiff tiff = openTiff(*lib, fileName, fileSize);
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
    if (!isDecodedScheme(compression) || !plausibleSize(w, h)
        || !dataCanFill(*lib, tiff.get(), compression, w, h, fileSize)) {
        result.fail(IMGERR_TIFF);
        return nullptr;
    }
    win::UniqueBlock block(win::allocBlock(std::size_t(w) * h * 3));
    if (!block) {
        result.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    std::uint8_t* out = win::lockBlock(block.get());
    const bool read = isPlainRgb(*lib, tiff.get(), w, compression)
        ? readPlainRgb(*lib, tiff.get(), w, h, out, result)
        : readThroughRgba(*lib, tiff.get(), w, h, out, result);
    if (!read)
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
