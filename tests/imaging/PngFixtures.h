/*
 * makePng turns a PngSpec into the bytes of a PNG file in memory: packRows lays out the samples,
 * libpng encodes them, and appendBytes collects the output in a QByteArray. A libpng error jumps
 * back into makePng, which then returns an empty array, so a caller can test for failure with
 * isEmpty. pngChunk and withChunkAfterHeader work on finished bytes instead, which lets a test add
 * chunks whose contents libpng has not checked.
 */
#pragma once
// Small PNG files written with libpng for the reader tests and fuzz seeds.

#include "ByteWriter.h"

#include <png.h>

#include <QByteArray>

#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

struct PngText {
    std::string keyword;
    std::string text;
    bool compressed = false;
    bool afterImage = false;
};

// samples must hold width * height * channels values, because packRows indexes it without a check;
// a 3 by 1 RGBA picture needs 12.
struct PngSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Samples in file order, one value per sample (16-bit samples whole).
    std::vector<std::uint16_t> samples;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha;
    std::optional<png_color_16> background;
    std::optional<double> gamma;
    std::vector<PngText> texts;
};

// libpng requires an error handler that does not return, so this jumps to the setjmp in makePng.
inline void onFixtureError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

inline void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void flushNothing(png_structp) {}

inline int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
    }
}

// Packs the samples into rows as the file stores them.
inline std::vector<std::uint8_t> packRows(const PngSpec& spec)
{
    const std::size_t perRow = std::size_t(spec.width) * channelsOf(spec.colourType);
    // Rounds up to whole bytes: three 1-bit samples need (3 + 7) / 8 = 1 byte.
    const std::size_t rowBytes = (perRow * spec.bitDepth + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * spec.height, 0);
    for (std::uint32_t y = 0; y < spec.height; ++y) {
        std::uint8_t* row = rows.data() + y * rowBytes;
        for (std::size_t i = 0; i < perRow; ++i) {
            const std::uint16_t v = spec.samples[y * perRow + i];
            if (spec.bitDepth == 16) {
                row[2 * i] = std::uint8_t(v >> 8);
                row[2 * i + 1] = std::uint8_t(v);
            } else {
                const std::size_t bit = i * spec.bitDepth;
                // The first sample takes the highest bits: 1-bit samples 1, 0, 1 are shifted by 7,
                // 6 and 5, giving 0xA0. The OR relies on rows that start at zero and on values
                // that fit the bit depth; a larger one would spill into its neighbour.
                row[bit / 8] |= std::uint8_t(v << (8 - spec.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

inline void writeTexts(png_structp png, png_infop info, const PngSpec& spec, bool afterImage)
{
    std::vector<png_text> texts;
    for (const PngText& t : spec.texts) {
        if (t.afterImage != afterImage)
            continue;
        png_text text = {};
        text.compression = t.compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        // The strings stay owned by the spec; png_set_text copies them, so the local vector may go
        // when this returns.
        text.key = const_cast<char*>(t.keyword.c_str());
        text.text = const_cast<char*>(t.text.c_str());
        text.text_length = t.text.size();
        texts.push_back(text);
    }
    if (!texts.empty())
        png_set_text(png, info, texts.data(), int(texts.size()));
}

inline QByteArray makePng(const PngSpec& spec)
{
    QByteArray bytes;
    std::vector<std::uint8_t> rows = packRows(spec);
    std::vector<png_bytep> rowPointers(spec.height);
    // Divides by the height, which must not be zero.
    const std::size_t rowBytes = rows.size() / spec.height;
    for (std::uint32_t y = 0; y < spec.height; ++y)
        rowPointers[y] = rows.data() + y * rowBytes;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onFixtureError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_infop endInfo = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        png_destroy_info_struct(png, &endInfo);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    if (spec.background) {
        png_color_16 background = *spec.background;
        png_set_bKGD(png, info, &background);
    }
    if (spec.gamma)
        png_set_gAMA(png, info, *spec.gamma);
    writeTexts(png, info, spec, false);
    png_write_info(png, info);
    // libpng makes the Adam7 passes itself from the full rows, so interlaced and plain pictures
    // share this call.
    png_write_image(png, rowPointers.data());
    // A separate info struct keeps these texts out of png_write_info; png_write_end writes them
    // after the image data.
    writeTexts(png, endInfo, spec, true);
    png_write_end(png, endInfo);
    png_destroy_info_struct(png, &endInfo);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A chunk with its length and CRC (PNG 5.3).
inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    ByteWriter chunk;
    chunk.u32be(std::uint32_t(data.size())).raw(type, 4).raw(data);
    const QByteArray& typed = chunk.bytes();
    // The CRC covers the type and the data but not the length, hence the 4 bytes skipped.
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.constData() + 4),
                            uInt(typed.size() - 4));
    return chunk.u32be(std::uint32_t(crc)).bytes();
}

// Inserts a chunk right after IHDR (the signature and IHDR take 33 bytes).
inline QByteArray withChunkAfterHeader(QByteArray png, const char* type, const QByteArray& data)
{
    // 33 is the 8-byte signature plus 4 length, 4 type, 13 data and 4 CRC bytes of IHDR. The new
    // chunk thus comes before PLTE and IDAT.
    return png.insert(33, pngChunk(type, data));
}

} // namespace kvtest
