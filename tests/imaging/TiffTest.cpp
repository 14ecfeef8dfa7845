/*
 * Checks the TIFF loader on files the tests build themselves. writeTiff lets libtiff produce
 * well-formed pages, while tiffWithDirectory and the builders on top of it lay out headers byte by
 * byte, so that sizes, offsets and counts can contradict the data. A test writes such a file under
 * the fixture's one path, loads it with loadTiff and compares code, size and pixels. Where the
 * expected picture is not known beforehand, throughRgba reads the same file and its answer is the
 * measure.
 */
#include "ByteWriter.h"
#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <string>

namespace {

using kvtest::Bytes;

using TiffLoad = kvtest::ReaderLoad;

TiffLoad loadTiff(const QString& path)
{
    return kvtest::loadWith(ImgLoadTiff, path);
}

// The defaults make an uncompressed 3 x 2 RGB page. pixels must hold width x height x samples
// bytes; writeTiff copies by that size without checking it.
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
    // Not 0: square tiles of this size instead of strips.
    std::uint32_t tile = 0;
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
    // TOPLEFT asks for the top row first, where plain TIFFReadRGBAImage would start at the bottom.
    // The last argument, 1, stops at the first decoding error, so a strip that cannot be decoded
    // gives an empty result instead of a partly filled picture.
    if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 1))
        for (std::uint32_t v : raster)
            rgb.insert(rgb.end(), {std::uint8_t(TIFFGetR(v)), std::uint8_t(TIFFGetG(v)), std::uint8_t(TIFFGetB(v))});
    TIFFClose(tiff);
    return rgb;
}

// Writes the pages with libtiff, top row first.
void writeTiff(const QString& path, const std::vector<TiffPage>& pages)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(path.toStdString().c_str(), "w");
    // ASSERT leaves only this function, not the calling test, which would go on with whatever lies
    // at the path.
    ASSERT_NE(tiff, nullptr);
    for (const TiffPage& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Compression is set before the predictor and the JPEG quality below: libtiff knows those
        // two tags only once the codec that owns them is chosen.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
        if (page.tile) {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, page.tile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, page.tile);
        } else {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip ? page.rowsPerStrip : page.height);
        }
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
        for (std::uint32_t y = 0; y < page.height && !page.tile; ++y) {
            // Each row goes in as a copy because TIFFWriteScanline takes a writable buffer and may
            // change it, as horizontal differencing does.
            Bytes row(page.pixels.begin() + y * rowSize, page.pixels.begin() + (y + 1) * rowSize);
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
        }
        for (std::uint32_t y = 0; y < page.height && page.tile; y += page.tile) {
            for (std::uint32_t x = 0; x < page.width; x += page.tile) {
                // Edge tiles are stored whole, padded with zeros.
                Bytes tile(std::size_t(page.tile) * page.tile * page.samples, 0);
                for (std::uint32_t ty = 0; ty < page.tile && y + ty < page.height; ++ty) {
                    // The last column of tiles may reach past the picture: with a width of 300 and
                    // tiles of 256, x = 256 leaves min(256, 44) = 44 pixels to copy.
                    const std::size_t n = std::min(page.tile, page.width - x) * std::size_t(page.samples);
                    std::copy_n(page.pixels.begin() + (y + ty) * rowSize + x * page.samples, n,
                                tile.begin() + ty * page.tile * page.samples);
                }
                ASSERT_GE(TIFFWriteTile(tiff, tile.data(), x, y, 0, 0), 0);
            }
        }
        // Ends the page and clears its tags, which is why each page sets all of its own again.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

// Googletest builds a new fixture for each test, so each has its own temporary folder. Within a
// test, a write to path() replaces the file before it.
class TiffReader : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("picture.tif")); }
    QTemporaryDir m_dir;
};

// Both Deflate rows hold zlib data and differ in the tag's number, so the refusal of Adobe Deflate
// shows that the loader goes by that number and not by what libtiff could decode. A refusal must
// hand over no pixels.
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
        // Offset into the pixel data at which 40 bytes are overwritten; 0 leaves the file whole.
        // With rows of 31 x 3 = 93 bytes, 200 hits row 2, inside the first strip of 372 bytes.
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
            // The 8 skips the header. As many bytes go in as come out, so the strip offsets and
            // the directory behind them stay valid.
            bytes.replace(8 + row.damage, 40, QByteArray(40, '\xC3'));
            kvtest::writeFile(path(), bytes);
        }
        const TiffLoad got = loadTiff(path());
        const Bytes reference = throughRgba(path());
        // The expected code comes from the reference too: overwritten uncompressed bytes are just
        // other colours, while a Deflate stream may fail to decode. The loader has to agree with
        // libtiff either way.
        EXPECT_EQ(got.code, reference.empty() ? IMGERR_TIFF : IMGERR_OK);
        EXPECT_EQ(got.pixels, reference);
        // Comparing with the written pixels as well catches an error that both readers share. With
        // damage or another orientation the loaded picture rightly differs from page.pixels.
        if (!row.damage && row.orientation == ORIENTATION_TOPLEFT) {
            EXPECT_EQ(got.pixels, page.pixels);
        }
    }
}

// JPEG is lossy, so the test takes one flat colour at quality 100 and allows each byte to be off
// by 3.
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

// One directory entry. Type 3 is a 16-bit and type 4 a 32-bit number; value is the number itself
// when count is 1 and, for a longer array of 32-bit numbers, its offset in the file.
struct TiffEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// A little-endian header and its first directory right after it (at 8).
kvtest::ByteWriter tiffWithDirectory(std::initializer_list<TiffEntry> entries)
{
    kvtest::ByteWriter bytes;
    bytes.raw("II*\0\x08\0\0\0", 8);
    // With n entries the directory ends at 8 + 2 + 12n + 4, a sum the callers rely on to place
    // their data. Entries keep the order given, so callers list them by ascending tag, as the
    // format requires.
    bytes.u16(std::uint32_t(entries.size()));
    for (const TiffEntry& e : entries) {
        bytes.u16(e.tag).u16(e.type).u32(e.count);
        // A 16-bit value takes the first half of the four-byte field; the zero fills it up, so
        // that each entry stays 12 bytes long.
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
    // Nine entries end at 122, so 94 bytes are added and the file is 216 long. The 16 bytes from
    // offset 200 are all of a 4 x 4 gray picture and next to nothing of a 20000 x 20000 one.
    return bytes.raw(QByteArray(qsizetype(200 - bytes.size() + 16), '\x55')).bytes();
}

// An uncompressed 8-bit gray file in strips of one row whose directory
// comes first, as many programs write it, cut after `keptRows` rows.
QByteArray cutGrayTiff(std::uint32_t width, std::uint32_t height, std::uint32_t keptRows)
{
    // For 40 x 30 the offsets lie at 122, the counts at 242 and the rows from 362 on. height must
    // be above 1: a single offset or count would stand in the entry itself, not in an array.
    const std::uint32_t offsetsAt = 8 + 2 + 9 * 12 + 4;
    const std::uint32_t countsAt = offsetsAt + 4 * height;
    const std::uint32_t dataAt = countsAt + 4 * height;
    kvtest::ByteWriter bytes = tiffWithDirectory({{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},
                                                  {259, 3, 1, 1}, {262, 3, 1, 1}, {273, 4, height, offsetsAt},
                                                  {277, 3, 1, 1}, {278, 4, 1, 1}, {279, 4, height, countsAt}});
    // Offsets and counts are written for all rows, kept or not, so the directory still promises
    // what the cut took away.
    for (std::uint32_t y = 0; y < height; ++y)
        bytes.u32(dataAt + y * width);
    for (std::uint32_t y = 0; y < height; ++y)
        bytes.u32(width);
    for (std::uint32_t y = 0; y < keptRows; ++y)
        bytes.raw(QByteArray(qsizetype(width), char(0x40 + y)));
    return bytes.bytes();
}

// A file of one directory whose strips (or tiles, of `tile` pixels square)
// lie where `offsets` say, counted from the start of `data`, which follows
// the directory and its arrays.
struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t samples = 1;
    std::uint32_t rowsPerStrip = 0;
    std::uint32_t tile = 0;
    // One offset and one count for each strip or tile. layoutTiff takes front() of both when there
    // is just one, so neither may be empty.
    std::vector<std::uint32_t> offsets = {}, counts = {};
    QByteArray data = {};
};

QByteArray layoutTiff(const Layout& l)
{
    const auto n = std::uint32_t(l.offsets.size());
    // Tiles need four entries of their own (322 to 325), strips three (273, 278, 279), next to the
    // six both share. The number must match the lists below, or the offsets derived from it are
    // off.
    const std::uint32_t entries = l.tile ? 10 : 9;
    const std::uint32_t arraysAt = 8 + 2 + entries * 12 + 4;
    // A single offset and count fit into their entries, so the data then follows the directory
    // directly. Four strips need 8 x 4 = 32 bytes of arrays, which start at 122 and put the data
    // at 154.
    const std::uint32_t dataAt = arraysAt + (n > 1 ? 8 * n : 0);
    const std::uint32_t offsetsField = n > 1 ? arraysAt : dataAt + l.offsets.front();
    const std::uint32_t countsField = n > 1 ? arraysAt + 4 * n : l.counts.front();
    const std::uint16_t photometric = l.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    kvtest::ByteWriter bytes = l.tile ? tiffWithDirectory({{256, 4, 1, l.width},
                                                           {257, 4, 1, l.height},
                                                           {258, 3, 1, 8},
                                                           {259, 3, 1, l.compression},
                                                           {262, 3, 1, photometric},
                                                           {277, 3, 1, l.samples},
                                                           {322, 4, 1, l.tile},
                                                           {323, 4, 1, l.tile},
                                                           {324, 4, n, offsetsField},
                                                           {325, 4, n, countsField}})
                                      : tiffWithDirectory({{256, 4, 1, l.width},
                                                           {257, 4, 1, l.height},
                                                           {258, 3, 1, 8},
                                                           {259, 3, 1, l.compression},
                                                           {262, 3, 1, photometric},
                                                           {273, 4, n, offsetsField},
                                                           {277, 3, 1, l.samples},
                                                           {278, 4, 1, l.rowsPerStrip ? l.rowsPerStrip : l.height},
                                                           {279, 4, n, countsField}});
    if (n > 1) {
        for (std::uint32_t offset : l.offsets)
            bytes.u32(dataAt + offset);
        for (std::uint32_t count : l.counts)
            bytes.u32(count);
    }
    return bytes.raw(l.data).bytes();
}

// PackBits runs of `count` bytes of `value`, 128 at a time (TIFF 6.0
// section 9).
QByteArray packBitsRun(std::size_t count, char value)
{
    QByteArray run;
    // A header byte of 1 - n repeats the next byte n times, so the longest run has the header
    // -127, and 2048 bytes take 16 pairs, 32 bytes in all. A rest of 1 gives header 0, a literal
    // of one byte, which decodes to the same.
    for (; count > 0; count -= std::min<std::size_t>(count, 128))
        run.append(char(1 - int(std::min<std::size_t>(count, 128)))).append(value);
    return run;
}

QByteArray deflated(const QByteArray& bytes)
{
    // qCompress puts the length in front of the zlib stream.
    return qCompress(bytes, 9).mid(4);
}

// Its strips at 0, `stride`, 2 x `stride`... of one `count` each.
Layout inStrips(Layout l, std::uint32_t strips, std::uint32_t count, std::uint32_t stride)
{
    // With stride 0 all strips share the same bytes. l is a copy, so the caller's layout stays as
    // it was.
    for (std::uint32_t i = 0; i < strips; ++i) {
        l.offsets.push_back(i * stride);
        l.counts.push_back(count);
    }
    return l;
}

// Pictures whose data cannot fill them are refused before the picture is
// allocated; what each strip holds is counted up to the end of the file, and
// what it can decode to by the most its scheme can make of those bytes.
TEST_F(TiffReader, RefusesWhatCannotBeReal)
{
    // The PackBits row of a 2048-pixel gray strip.
    const QByteArray row = packBitsRun(2048, '\x40');
    const QByteArray gray = QByteArray(64 * 64, '\x20');
    // Needs 16384 x 16384 x 3 = 805,306,368 bytes, while 64 bytes of PackBits make at most 32 runs
    // of 128 = 4096. It has exactly 2^28 pixels, so it is not the case of more than 2^28.
    const Layout finding{.width = 16384,
                         .height = 16384,
                         .compression = COMPRESSION_PACKBITS,
                         .samples = 3,
                         .offsets = {0},
                         .counts = {64},
                         .data = packBitsRun(32 * 128, '\x7F')};
    const Layout column{.width = 1, .height = 1u << 28, .offsets = {0}, .counts = {8}, .data = QByteArray(8, 1)};
    // 16 x 16 = 256 tiles of 65,536 bytes each, of which 64 bytes can make no more than 4096.
    const Layout tiles{.width = 4096,
                       .height = 4096,
                       .compression = COMPRESSION_PACKBITS,
                       .tile = 256,
                       .data = packBitsRun(32 * 128, 0)};
    // A strip needs 2048 x 64 x 3 = 393,216 bytes, far above the 4096 that 64 bytes can make. With
    // a stride of 64 the strips after the first also begin at or past the end of the file.
    const Layout tallStrips{.width = 2048,
                            .height = 2048,
                            .compression = COMPRESSION_PACKBITS,
                            .samples = 3,
                            .rowsPerStrip = 64,
                            .data = packBitsRun(32 * 128, 0)};
    // The 32 bytes do decode to a full row, so no strip is too small by itself. everyRow differs
    // only in giving each strip its own 32 bytes and must load, which leaves the sharing as the
    // reason for the refusal.
    const Layout oneRow{
        .width = 2048, .height = 2048, .compression = COMPRESSION_PACKBITS, .rowsPerStrip = 1, .data = row};
    Layout everyRow = oneRow;
    everyRow.data = row.repeated(2048);
    // Four strips of 16 x 64 = 1024 bytes fill the 64 x 64 picture exactly; the three copies
    // differ in the last offset and in how much data there is.
    const Layout quarters{.width = 64, .height = 64, .rowsPerStrip = 16, .counts = {1024, 1024, 1024, 1024}};
    Layout pastTheEnd = quarters, beyondTheFile = quarters, inTheFile = quarters;
    pastTheEnd.offsets = {0, 1024, 2048, 1000000};
    pastTheEnd.data = gray;
    // The last strip would need bytes 3000 to 4023, but the data stops at 3500, leaving 500 of
    // 1024.
    beyondTheFile.offsets = {0, 1024, 2048, 3000};
    beyondTheFile.data = gray.left(3500);
    inTheFile.offsets = {0, 1024, 2048, 3072};
    inTheFile.data = gray;
    // So many rows per strip mean one strip, here of 4096 x 4096 x 3 = 50,331,648 bytes. Deflate
    // expands at most about 1032 times, so 200 bytes yield some 206,400.
    const Layout deepStrip{.width = 4096,
                           .height = 4096,
                           .compression = COMPRESSION_DEFLATE,
                           .samples = 3,
                           .rowsPerStrip = 0xFFFFFFFF,
                           .offsets = {0},
                           .counts = {200},
                           .data = deflated(QByteArray(200000, '\xFF')).leftJustified(200, '\0')};
    // 256 bytes for 256 pixels are enough by size, so the refusal has to come from the decoding:
    // 0xC3 does not begin a zlib stream.
    const Layout notDeflate{.width = 16,
                            .height = 16,
                            .compression = COMPRESSION_DEFLATE,
                            .offsets = {0},
                            .counts = {256},
                            .data = QByteArray(256, '\xC3')};
    // What is no TIFF at all gives the same code as a missing file. Several refused files have a
    // twin that must load, so a check that is too strict shows as well.
    struct Case {
        const char* name;
        QByteArray file;
        std::int32_t code;
    } cases[] = {
        {"not a TIFF", "P6 3 2 255 a portable pixmap", IMGERR_OPEN},
        {"empty", {}, IMGERR_OPEN},
        {"more than 2^28 pixels", claimedTiff(20000, 20000), IMGERR_TIFF},
        {"a real picture of the same form", claimedTiff(4, 4), IMGERR_OK},
        {"16384 x 16384 from 64 bytes of PackBits", layoutTiff(finding), IMGERR_TIFF},
        {"1 x 268435456 from 8 bytes", layoutTiff(column), IMGERR_TIFF},
        {"tiles of 64 bytes each", layoutTiff(inStrips(tiles, 256, 64, 0)), IMGERR_TIFF},
        {"strips of 64 rows holding 64 bytes each", layoutTiff(inStrips(tallStrips, 32, 64, 64)), IMGERR_TIFF},
        {"strips sharing the bytes of one row", layoutTiff(inStrips(oneRow, 2048, 32, 0)), IMGERR_TIFF},
        {"strips with a row each", layoutTiff(inStrips(everyRow, 2048, 32, 32)), IMGERR_OK},
        {"a strip past the end of the file", layoutTiff(pastTheEnd), IMGERR_TIFF},
        {"byte counts reaching beyond the file", layoutTiff(beyondTheFile), IMGERR_TIFF},
        {"the same strips all in the file", layoutTiff(inTheFile), IMGERR_OK},
        {"RowsPerStrip beyond the height over little Deflate data", layoutTiff(deepStrip), IMGERR_TIFF},
        {"a Deflate strip that does not inflate", layoutTiff(notDeflate), IMGERR_TIFF},
        {"cut after 12 of 30 rows", cutGrayTiff(40, 30, 12), IMGERR_TIFF},
        {"the same file whole", cutGrayTiff(40, 30, 30), IMGERR_OK},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        kvtest::writeFile(path(), row.file);
        const TiffLoad got = loadTiff(path());
        EXPECT_EQ(got.code, row.code);
        EXPECT_EQ(got.pixels.empty(), row.code != IMGERR_OK);
        if (row.code == IMGERR_OK) {
            EXPECT_EQ(got.pixels, throughRgba(path()));
        }
    }
    // The width goes from its preset 77 to 0, so the loader sets the size even when there is
    // nothing to open.
    const TiffLoad got = loadTiff(m_dir.filePath(QStringLiteral("absent.tif")));
    EXPECT_EQ(got.code, IMGERR_OPEN);
    EXPECT_EQ(got.width, 0u);
}

// A picture of one colour packs as tightly as its scheme allows; it must
// still load, in strips and in tiles.
TEST_F(TiffReader, ReadsPicturesThatCompressToTheLimit)
{
    // The bound on what a few bytes may decode to must not hit real pictures. Here 2048 x 1024 x 3
    // = 6,291,456 equal bytes shrink as far as each scheme goes; PackBits, with 128 bytes from 2
    // at best, ends near 98,304.
    struct Case {
        const char* name;
        std::uint16_t compression;
        std::uint32_t rowsPerStrip, tile;
    } cases[] = {
        {"Deflate in one strip", COMPRESSION_DEFLATE, 0, 0},
        {"Deflate in tiles", COMPRESSION_DEFLATE, 0, 256},
        {"PackBits in one strip", COMPRESSION_PACKBITS, 0, 0},
        {"PackBits in strips of one row", COMPRESSION_PACKBITS, 1, 0},
        {"JPEG in strips", COMPRESSION_JPEG, 64, 0},
        {"JPEG in tiles", COMPRESSION_JPEG, 0, 256},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TiffPage page;
        page.width = 2048;
        page.height = 1024;
        page.compression = row.compression;
        page.rowsPerStrip = row.rowsPerStrip;
        page.tile = row.tile;
        page.pixels = kvtest::solid(page.width, page.height, 255, 255, 255);
        writeTiff(path(), {page});
        const TiffLoad got = loadTiff(path());
        ASSERT_EQ(got.code, IMGERR_OK) << kvtest::readFile(path()).size() << " bytes";
        EXPECT_EQ(got.pixels, page.pixels);
    }
}

} // namespace
