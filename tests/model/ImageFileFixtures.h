#pragma once
// Small picture files for the tests that load images by file ending.

#include "TestSupport.h"

#include "imaging/ImageLib.h"
#include "platform/win/WinPath.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace kvtest {

// An RgbBuffer whose every pixel differs from its neighbours.
inline std::vector<std::uint8_t> patternPixels(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 37 + 11);
    return pixels;
}

// Writes the pattern as a BMP file at a native path.
inline void writePatternBmp(const QString& path, int width, int height)
{
    const auto pixels = patternPixels(width, height);
    ASSERT_EQ(ImgSaveBmp(win::windowsPath(path).c_str(), pixels.data(), width, height), 1);
}

// Writes the pattern as an uncompressed RGB TIFF file at a native path.
inline void writePatternTiff(const QString& path, int width, int height)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    auto pixels = patternPixels(width, height);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, pixels.data() + std::size_t(y) * width * 3, std::uint32_t(y), 0);
    TIFFClose(tiff);
}

// A 1 x 1 GIF87a whose only pixel is red.
inline QByteArray redPixelGif()
{
    return QByteArray::fromHex("474946383761010001008000" "00ff0000000000"
                               "2c0000000001000100000202440100" "3b");
}

} // namespace kvtest
