#include "ByteWriter.h"
#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <string>

namespace {

using kvtest::Bytes;

using TiffLoad = kvtest::ReaderLoad;

TiffLoad loadTiff(const QString& path)
{
    return kvtest::loadWith(ImgLoadTiff, path);
}

struct TiffPage {
    std::uint32_t width = 3;
    std::uint32_t height = 2;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t samples = 3;
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    Bytes pixels;
    // 0: one strip for the whole picture.
    std::uint32_t rowsPerStrip = 0;
    std::uint16_t predictor = PREDICTOR_NONE;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
};

// What libtiff's RGBA reader makes of a file: the reference of every layout.
Bytes throughRgba(const QString& path)
{
    TIFF* tiff = TIFFOpen(path.toStdString().c_str(), "r");
    if (!tiff)
        return {};
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    std::vector<std::uint32_t> raster(std::size_t(w) * h, 0);
    Bytes rgb;
    if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
        for (std::uint32_t v : raster)
            rgb.insert(rgb.end(), {std::uint8_t(TIFFGetR(v)), std::uint8_t(TIFFGetG(v)), std::uint8_t(TIFFGetB(v))});
    TIFFClose(tiff);
    return rgb;
}

// Writes the pages with libtiff, one strip each, top row first.
void writeTiff(const QString& path, const std::vector<TiffPage>& pages)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(path.toStdString().c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    for (const TiffPage& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip ? page.rowsPerStrip : page.height);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, page.orientation);
        if (page.predictor != PREDICTOR_NONE)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, page.predictor);
        if (page.samples == 4) {
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (page.compression == COMPRESSION_JPEG)
            TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 100);
        const std::size_t rowSize = std::size_t(page.width) * page.samples;
        for (std::uint32_t y = 0; y < page.height; ++y) {
            Bytes row(page.pixels.begin() + y * rowSize, page.pixels.begin() + (y + 1) * rowSize);
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
        }
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

class TiffReader : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("picture.tif")); }
    QTemporaryDir m_dir;
};

TEST_F(TiffReader, DecodesItsSchemesAndRefusesTheOthers)
{
    const Bytes picture = kvtest::randomBytes(3 * 2 * 3, 11);
    struct Case {
        const char* name;
        std::uint16_t compression;
        std::int32_t code;
    } cases[] = {
        {"uncompressed", COMPRESSION_NONE, IMGERR_OK},
        {"PackBits", COMPRESSION_PACKBITS, IMGERR_OK},
        {"Deflate", COMPRESSION_DEFLATE, IMGERR_OK},
        {"LZW", COMPRESSION_LZW, IMGERR_TIFF},
        {"Adobe Deflate", COMPRESSION_ADOBE_DEFLATE, IMGERR_TIFF},
        {"ZSTD", COMPRESSION_ZSTD, IMGERR_TIFF},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TiffPage page;
        page.compression = row.compression;
        page.pixels = picture;
        writeTiff(path(), {page});
        const TiffLoad got = loadTiff(path());
        EXPECT_EQ(got.code, row.code);
        if (row.code == IMGERR_OK) {
            EXPECT_EQ(got.width, 3u);
            EXPECT_EQ(got.height, 2u);
            EXPECT_EQ(got.pixels, picture);
        } else {
            EXPECT_TRUE(got.pixels.empty());
        }
    }
}

// RGB strips are read straight into the picture; every layout must give
// exactly what the RGBA reader gives, damaged files included.
TEST_F(TiffReader, StripsGiveWhatTheRgbaReaderGives)
{
    struct Case {
        const char* name;
        std::uint32_t width, height, rowsPerStrip;
        std::uint16_t compression, predictor, orientation;
        int damage;
    } cases[] = {
        {"one strip", 31, 17, 0, COMPRESSION_NONE, PREDICTOR_NONE, ORIENTATION_TOPLEFT, 0},
        {"strips of 4 rows, the last short", 31, 17, 4, COMPRESSION_NONE, PREDICTOR_NONE, ORIENTATION_TOPLEFT, 0},
        {"one row per strip", 5, 9, 1, COMPRESSION_PACKBITS, PREDICTOR_NONE, ORIENTATION_TOPLEFT, 0},
        {"Deflate with the predictor", 40, 12, 5, COMPRESSION_DEFLATE, PREDICTOR_HORIZONTAL, ORIENTATION_TOPLEFT, 0},
        {"bottom row first", 7, 6, 2, COMPRESSION_NONE, PREDICTOR_NONE, ORIENTATION_BOTLEFT, 0},
        {"mirrored", 7, 6, 2, COMPRESSION_PACKBITS, PREDICTOR_NONE, ORIENTATION_TOPRIGHT, 0},
        {"a strip overwritten", 31, 17, 4, COMPRESSION_NONE, PREDICTOR_NONE, ORIENTATION_TOPLEFT, 200},
        {"a Deflate strip overwritten", 40, 12, 5, COMPRESSION_DEFLATE, PREDICTOR_NONE, ORIENTATION_TOPLEFT, 100},
    };
    std::uint32_t seed = 20;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TiffPage page;
        page.width = row.width;
        page.height = row.height;
        page.rowsPerStrip = row.rowsPerStrip;
        page.compression = row.compression;
        page.predictor = row.predictor;
        page.orientation = row.orientation;
        page.pixels = kvtest::randomBytes(std::size_t(row.width) * row.height * 3, ++seed);
        writeTiff(path(), {page});
        if (row.damage) {
            // Strips come before the directory libtiff writes at the end;
            // overwriting bytes inside the data damages a strip.
            QByteArray bytes = kvtest::readFile(path());
            bytes.replace(8 + row.damage, 40, QByteArray(40, '\xC3'));
            kvtest::writeFile(path(), bytes);
        }
        const TiffLoad got = loadTiff(path());
        const Bytes reference = throughRgba(path());
        EXPECT_EQ(got.code, reference.empty() ? IMGERR_TIFF : IMGERR_OK);
        EXPECT_EQ(got.pixels, reference);
        if (!row.damage && row.orientation == ORIENTATION_TOPLEFT) {
            EXPECT_EQ(got.pixels, page.pixels);
        }
    }
}

TEST_F(TiffReader, ReadsJpegCompressionClosely)
{
    TiffPage page;
    page.width = page.height = 16;
    page.compression = COMPRESSION_JPEG;
    page.pixels = kvtest::solid(16, 16, 200, 60, 30);
    writeTiff(path(), {page});
    const TiffLoad got = loadTiff(path());
    ASSERT_EQ(got.code, IMGERR_OK);
    ASSERT_EQ(got.pixels.size(), page.pixels.size());
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        ASSERT_NEAR(got.pixels[i], page.pixels[i], 3) << i;
}

TEST_F(TiffReader, LoadsTheFirstPageGrayAndAlphaAsDelivered)
{
    TiffPage first;
    first.pixels = kvtest::randomBytes(3 * 2 * 3, 3);
    TiffPage second;
    second.width = 5;
    second.pixels = kvtest::solid(5, 2, 1, 2, 3);
    writeTiff(path(), {first, second});
    TiffLoad got = loadTiff(path());
    EXPECT_EQ(got.code, IMGERR_OK);
    EXPECT_EQ(got.width, 3u);
    EXPECT_EQ(got.pixels, first.pixels);

    TiffPage gray;
    gray.samples = 1;
    gray.photometric = PHOTOMETRIC_MINISBLACK;
    gray.pixels = {0, 50, 100, 150, 200, 255};
    writeTiff(path(), {gray});
    got = loadTiff(path());
    EXPECT_EQ(got.pixels, Bytes({0, 0, 0, 50, 50, 50, 100, 100, 100, 150, 150, 150, 200, 200, 200, 255, 255, 255}));

    // Opaque pixels keep their colours; alpha is never composed here.
    TiffPage alpha;
    alpha.width = 2;
    alpha.height = 1;
    alpha.samples = 4;
    alpha.pixels = {10, 20, 30, 255, 90, 80, 70, 255};
    writeTiff(path(), {alpha});
    got = loadTiff(path());
    EXPECT_EQ(got.code, IMGERR_OK);
    EXPECT_EQ(got.pixels, Bytes({10, 20, 30, 90, 80, 70}));
}

struct TiffEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// A little-endian header and its first directory right after it (at 8).
kvtest::ByteWriter tiffWithDirectory(std::initializer_list<TiffEntry> entries)
{
    kvtest::ByteWriter bytes;
    bytes.raw("II*\0\x08\0\0\0", 8);
    bytes.u16(std::uint32_t(entries.size()));
    for (const TiffEntry& e : entries) {
        bytes.u16(e.tag).u16(e.type).u32(e.count);
        if (e.type == 3)
            bytes.u16(e.value).u16(0);
        else
            bytes.u32(e.value);
    }
    bytes.u32(0);
    return bytes;
}

// A TIFF of one uncompressed strip whose header claims more pixel data than
// the file holds.
QByteArray claimedTiff(std::uint32_t width, std::uint32_t height)
{
    kvtest::ByteWriter bytes = tiffWithDirectory({{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},
                                                  {259, 3, 1, 1}, {262, 3, 1, 1}, {273, 4, 1, 200}, {277, 3, 1, 1},
                                                  {278, 4, 1, height}, {279, 4, 1, width * height}});
    return bytes.raw(QByteArray(qsizetype(200 - bytes.size() + 16), '\x55')).bytes();
}

// An uncompressed 8-bit gray file in strips of one row whose directory
// comes first, as many programs write it, cut after `keptRows` rows.
QByteArray cutGrayTiff(std::uint32_t width, std::uint32_t height, std::uint32_t keptRows)
{
    const std::uint32_t offsetsAt = 8 + 2 + 9 * 12 + 4;
    const std::uint32_t countsAt = offsetsAt + 4 * height;
    const std::uint32_t dataAt = countsAt + 4 * height;
    kvtest::ByteWriter bytes = tiffWithDirectory({{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},
                                                  {259, 3, 1, 1}, {262, 3, 1, 1}, {273, 4, height, offsetsAt},
                                                  {277, 3, 1, 1}, {278, 4, 1, 1}, {279, 4, height, countsAt}});
    for (std::uint32_t y = 0; y < height; ++y)
        bytes.u32(dataAt + y * width);
    for (std::uint32_t y = 0; y < height; ++y)
        bytes.u32(width);
    for (std::uint32_t y = 0; y < keptRows; ++y)
        bytes.raw(QByteArray(qsizetype(width), char(0x40 + y)));
    return bytes.bytes();
}

// A cut uncompressed file reads as far as its data goes, like a cut
// compressed one.
TEST_F(TiffReader, TruncatedUncompressedFileGivesThePartialPicture)
{
    kvtest::writeFile(path(), cutGrayTiff(40, 30, 12));
    const TiffLoad got = loadTiff(path());
    ASSERT_EQ(got.code, IMGERR_OK);
    ASSERT_EQ(got.width, 40u);
    ASSERT_EQ(got.height, 30u);
    EXPECT_EQ(got.pixels, throughRgba(path()));
    EXPECT_EQ(got.pixels[0], 0x40) << "the rows that are there are read";
    EXPECT_EQ(got.pixels[11 * 40 * 3], 0x40 + 11);
}

TEST_F(TiffReader, RefusesWhatCannotBeReal)
{
    struct Case {
        const char* name;
        QByteArray file;
        std::int32_t code;
    } cases[] = {
        {"not a TIFF", "P6 3 2 255 a portable pixmap", IMGERR_OPEN},
        {"empty", {}, IMGERR_OPEN},
        {"more than 2^28 pixels", claimedTiff(20000, 20000), IMGERR_TIFF},
        {"a real picture of the same form", claimedTiff(4, 4), IMGERR_OK},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        kvtest::writeFile(path(), row.file);
        const TiffLoad got = loadTiff(path());
        EXPECT_EQ(got.code, row.code);
        EXPECT_EQ(got.pixels.empty(), row.code != IMGERR_OK);
    }
    const TiffLoad got = loadTiff(m_dir.filePath(QStringLiteral("absent.tif")));
    EXPECT_EQ(got.code, IMGERR_OPEN);
    EXPECT_EQ(got.width, 0u);
}

} // namespace
