/*
 * Checks ImgLoadPng by writing PNG bytes to a temporary file, loading it and comparing the code,
 * the size and the RGB pixels. Valid files come from kvtest::makePng; damaged ones are made by
 * patching, cutting or adding chunks to such bytes, or by building the chunks by hand. The larger
 * tests loop over tables of cases, with SCOPED_TRACE naming the row that failed. Texts from a read
 * live in a list shared between loads, so the order of loads matters where that list is checked.
 */
#include "PngFixtures.h"
#include "ByteWriter.h"
#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"
#include "imaging/PngTextList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using kvtest::Bytes;
using kvtest::PngSpec;
using PngLoad = kvtest::ReaderLoad;

class PngReader : public testing::Test {
protected:
    // Successive calls in a test reuse one path, so a file is there only until the next load; the
    // returned PngLoad is what tests compare.
    PngLoad load(const QByteArray& file)
    {
        const QString path = m_dir.filePath(QStringLiteral("picture.png"));
        kvtest::writeFile(path, file);
        return kvtest::loadWith(ImgLoadPng, path);
    }

    QTemporaryDir m_dir;
};

// libpng's composition of an 8-bit sample over the background.
std::uint8_t over(int fg, int alpha, int bg)
{
    // Adding 127 before the division rounds to the nearest value. For over(200, 128, 255) the sum
    // is 25600 + 32385 + 127 = 58112, which gives 227. Alpha 0 returns the background and 255 the
    // sample unchanged.
    return std::uint8_t((fg * alpha + bg * (255 - alpha) + 127) / 255);
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// One colour at alpha 0, 255 and 128, so a single row covers a transparent, an opaque and a
// blended pixel.
PngSpec rgbaSpec()
{
    PngSpec spec;
    spec.width = 3;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.samples = {200, 100, 50, 0, 200, 100, 50, 255, 200, 100, 50, 128};
    return spec;
}

PngSpec graySpec(std::uint16_t value)
{
    PngSpec spec;
    spec.colourType = PNG_COLOR_TYPE_GRAY;
    spec.samples = {value};
    return spec;
}

TEST_F(PngReader, LoadsEveryVariantAsRgb)
{
    PngSpec white = rgbaSpec();
    // The fields are index, red, green, blue, gray; an RGBA picture uses the middle three.
    white.background = png_color_16{0, 255, 255, 255, 0};
    PngSpec palette;
    palette.width = 2;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    palette.paletteAlpha = {0, 255};
    palette.samples = {0, 1};
    PngSpec palette4 = palette;
    palette4.bitDepth = 4;
    // Without tRNS the first entry must show its own colour, where the 8-bit palette case expects
    // black.
    palette4.paletteAlpha.clear();
    PngSpec mono;
    mono.width = 3;
    mono.colourType = PNG_COLOR_TYPE_GRAY;
    mono.bitDepth = 1;
    mono.samples = {1, 0, 1};
    PngSpec rgb16;
    rgb16.bitDepth = 16;
    rgb16.samples = {0x1234, 0xABCD, 0xFF00};
    PngSpec gray16 = graySpec(0x80FF);
    gray16.bitDepth = 16;
    PngSpec grayAlpha;
    grayAlpha.width = 2;
    grayAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    grayAlpha.samples = {100, 255, 100, 0};
    PngSpec gamma = graySpec(128);
    gamma.width = 3;
    gamma.samples = {0, 128, 255};
    // The expected mid-gray follows from a screen gamma of 2.9: 0.45455 * 2.9 is about 1.318, and
    // 255 * (128 / 255)^(1 / 1.318) is about 151. Black and white stay where they are.
    gamma.gamma = 0.45455;
    const QByteArray srgb = bytesOf({0});
    // A gray key beyond the bit depth matches no pixel.
    const QByteArray monoKey2 = kvtest::withChunkAfterHeader(kvtest::makePng(mono), "tRNS", bytesOf({0, 2}));
    // Keys 255 and 3 have their lowest bit set, so a reader that cut the key down to one bit would
    // wrongly make the white pixels transparent.
    const QByteArray monoKey255 = kvtest::withChunkAfterHeader(kvtest::makePng(mono), "tRNS", bytesOf({0, 255}));
    PngSpec whiteMono = mono;
    // A gray picture takes its background from the last field, and at 1 bit the value 1 is white.
    whiteMono.background = png_color_16{0, 0, 0, 0, 1};
    const QByteArray whiteMonoKey3 = kvtest::withChunkAfterHeader(kvtest::makePng(whiteMono), "tRNS", bytesOf({0, 3}));
    // Key 1 matches the white pixels, which then show the black behind them. The middle pixel was
    // black already, so all nine expected bytes are 0.
    const QByteArray monoKey1 = kvtest::withChunkAfterHeader(kvtest::makePng(mono), "tRNS", bytesOf({0, 1}));

    struct Case {
        const char* name;
        QByteArray file;
        Bytes expected;
    } cases[] = {
        {"rgb", kvtest::makePng([] { PngSpec s; s.width = 2; s.samples = {10, 20, 30, 200, 100, 50}; return s; }()),
         {10, 20, 30, 200, 100, 50}},
        {"rgba over black", kvtest::makePng(rgbaSpec()),
         {0, 0, 0, 200, 100, 50, over(200, 128, 0), over(100, 128, 0), over(50, 128, 0)}},
        {"rgba over its white bKGD", kvtest::makePng(white),
         {255, 255, 255, 200, 100, 50, over(200, 128, 255), over(100, 128, 255), over(50, 128, 255)}},
        {"palette with tRNS", kvtest::makePng(palette), {0, 0, 0, 40, 50, 60}},
        {"palette of 4 bits", kvtest::makePng(palette4), {10, 20, 30, 40, 50, 60}},
        {"gray of 1 bit", kvtest::makePng(mono), {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"rgb of 16 bits keeps the high bytes", kvtest::makePng(rgb16), {0x12, 0xAB, 0xFF}},
        {"gray of 16 bits", kvtest::makePng(gray16), {0x80, 0x80, 0x80}},
        {"1-bit gray with key 2 stays opaque", monoKey2, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"1-bit gray with key 255 stays opaque", monoKey255, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"1-bit gray with key 3 over a bKGD stays opaque", whiteMonoKey3, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"1-bit gray with a real key is keyed", monoKey1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"gray with alpha", kvtest::makePng(grayAlpha), {100, 100, 100, 0, 0, 0}},
        {"no gAMA keeps samples", kvtest::makePng(graySpec(128)), {128, 128, 128}},
        {"gAMA 0.45455 brightens mid-gray", kvtest::makePng(gamma), {0, 0, 0, 151, 151, 151, 255, 255, 255}},
        {"sRGB alone is no gAMA", kvtest::withChunkAfterHeader(kvtest::makePng(graySpec(128)), "sRGB", srgb),
         {128, 128, 128}},
        {"sRGB alone composes on the samples", kvtest::withChunkAfterHeader(kvtest::makePng(rgbaSpec()), "sRGB", srgb),
         {0, 0, 0, 200, 100, 50, over(200, 128, 0), over(100, 128, 0), over(50, 128, 0)}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // makePng returns an empty array on failure; stopping here keeps a broken fixture from
        // looking like a reader fault.
        ASSERT_FALSE(row.file.isEmpty());
        const PngLoad got = load(row.file);
        EXPECT_EQ(got.code, IMGERR_OK);
        EXPECT_EQ(std::size_t(got.width) * got.height * 3, row.expected.size());
        EXPECT_EQ(got.pixels, row.expected);
    }
}

TEST_F(PngReader, InterlacedEqualsItsTwin)
{
    PngSpec spec;
    // Neither side is a multiple of 8, so the Adam7 passes also meet incomplete blocks at the
    // right and bottom edges.
    spec.width = 13;
    spec.height = 11;
    const Bytes source = kvtest::randomBytes(13 * 11 * 3, 7);
    spec.samples.assign(source.begin(), source.end());
    const PngLoad plain = load(kvtest::makePng(spec));
    spec.interlaced = true;
    const PngLoad interlaced = load(kvtest::makePng(spec));
    // 8-bit RGB without gamma or alpha needs no conversion, so both results can be compared with
    // the source bytes themselves.
    EXPECT_EQ(plain.pixels, source);
    EXPECT_EQ(interlaced.pixels, source);
    EXPECT_EQ(interlaced.width, 13u);
    EXPECT_EQ(interlaced.height, 11u);
}

TEST_F(PngReader, KeepsTextsOfTheLastRead)
{
    PngSpec spec = graySpec(1);
    spec.texts = {{"Title", "A picture", false, false},
                  {"Comment", "", false, false},
                  {"Description", "squeezed words", true, true}};
    ASSERT_EQ(load(kvtest::makePng(spec)).code, IMGERR_OK);
    // The reference stays in use across the loads below, so the later size checks see what those
    // loads did to the same list.
    const CPngTextList& list = ImgPngTextList();
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_STREQ(list.GetAt(0).keyword.get(), "Title");
    EXPECT_STREQ(list.GetAt(0).text.get(), "A picture");
    EXPECT_EQ(list.GetAt(0).compressed, 0);
    // An empty text is kept as a null pointer, not as an empty string.
    EXPECT_EQ(list.GetAt(1).text, nullptr);
    // This text was written after the image data, so finding it shows that the reader also
    // collects texts from the end of the file.
    EXPECT_STREQ(list.GetAt(2).keyword.get(), "Description");
    EXPECT_STREQ(list.GetAt(2).text.get(), "squeezed words");
    EXPECT_EQ(list.GetAt(2).compressed, 1);

    ASSERT_EQ(load(kvtest::makePng(graySpec(1))).code, IMGERR_OK);
    EXPECT_EQ(list.GetSize(), 0);
    spec.texts.resize(1);
    // The cut falls right after the text chunk: 33 bytes of signature and IHDR, then 12 + 5 + 1 +
    // 9 = 27 for the title. The text is therefore complete when the read fails for want of image
    // data.
    load(kvtest::makePng(spec).left(60));
    EXPECT_EQ(list.GetSize(), 0) << "a failed read leaves the list empty";
}

QByteArray deflated(const QByteArray& data)
{
    // compressBound gives the worst case, so the buffer cannot be too small; compress then sets
    // packedSize to the length used, and the array is cut to that.
    uLongf packedSize = compressBound(uLong(data.size()));
    QByteArray packed(int(packedSize), 0);
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(data.constData()),
             uLong(data.size()));
    packed.resize(int(packedSize));
    return packed;
}

// The file with the data of its one IDAT chunk replaced.
QByteArray withImageData(const QByteArray& png, const QByteArray& data)
{
    // The length field stands 4 bytes before the type. The file must contain an IDAT chunk, since
    // a failed search is not handled.
    const qsizetype at = png.indexOf("IDAT") - 4;
    const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + at);
    const qsizetype length = qsizetype(std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    // The old chunk takes 12 bytes besides its data: length, type and CRC. pngChunk computes a new
    // CRC, so the checksum is right whatever the data holds.
    return png.left(at) + kvtest::pngChunk("IDAT", data) + png.mid(at + 12 + length);
}

// Ancillary chunks that libpng finds damaged are skipped with a warning, as
// libpng does unless told otherwise; other decoders show these files too.
TEST_F(PngReader, DamagedAncillaryChunksAreSkipped)
{
    PngSpec rgba16 = rgbaSpec();
    rgba16.bitDepth = 16;
    for (std::uint16_t& v : rgba16.samples)
        v = std::uint16_t(v * 257);
    const QByteArray rgba8File = kvtest::makePng(rgbaSpec());
    const QByteArray rgba16File = kvtest::makePng(rgba16);
    const QByteArray gray = kvtest::makePng(graySpec(77));
    // A profile of 132 bytes whose header is not an ICC profile's.
    const QByteArray notAProfile = QByteArray("ICC\0\0", 5) + deflated(QByteArray(132, '\x5A'));
    // The data starts with the profile name, a zero byte and the compression method. PNG defines
    // only method 0, so 1 is unknown. The explicit length of 5 keeps the zero byte in the array.
    const QByteArray unknownMethod = QByteArray("ICC\0\1", 5) + deflated(QByteArray(132, '\x5A'));
    // The stream holds a filter byte of 0 and the sample 0x4D = 77, the same picture as the gray
    // twin, followed by 13 stray bytes inside the chunk.
    const QByteArray trailing = deflated(QByteArray("\0\x4D", 2)) + QByteArray("after the end", 13);

    struct Case {
        const char* name;
        QByteArray file;
        QByteArray twin; // the same picture without the damage
    } cases[] = {
        {"8-bit RGBA with an iCCP profile libpng judges invalid",
         kvtest::withChunkAfterHeader(rgba8File, "iCCP", notAProfile), rgba8File},
        {"16-bit RGBA with an iCCP profile libpng judges invalid",
         kvtest::withChunkAfterHeader(rgba16File, "iCCP", notAProfile), rgba16File},
        {"iCCP of an unknown compression method", kvtest::withChunkAfterHeader(rgba8File, "iCCP", unknownMethod),
         rgba8File},
        {"image data after the end of its zlib stream", withImageData(gray, trailing), gray},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PngLoad expected = load(row.twin);
        ASSERT_EQ(expected.code, IMGERR_OK);
        const PngLoad got = load(row.file);
        EXPECT_EQ(got.code, IMGERR_OK);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.pixels, expected.pixels);
    }
}

// A header claiming a picture the few bytes after it cannot hold.
QByteArray claimedSize(std::uint32_t width, std::uint32_t height, int colourType)
{
    // After the size come bit depth 8, the colour type, and zeros for compression, filter and
    // interlacing. The checksums are right, so the claimed size is what is wrong with the file.
    const QByteArray header =
        kvtest::ByteWriter().u32be(width).u32be(height).raw(bytesOf({8, colourType, 0, 0, 0})).bytes();
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + kvtest::pngChunk("IHDR", header)
        + kvtest::pngChunk("IDAT", deflated(QByteArray(64, 0))) + kvtest::pngChunk("IEND", {});
}

TEST_F(PngReader, RefusesDamagedFilesWithItsCode)
{
    const QByteArray good = kvtest::makePng(rgbaSpec());
    QByteArray badCrc = good;
    // Byte 29 is the first of the IHDR checksum: 8 signature, 4 length, 4 type and 13 data bytes
    // precede it.
    badCrc[29] = char(badCrc[29] ^ 1);
    // IEND takes the last 12 bytes, so cutting 20 also removes the IDAT checksum and 4 bytes of
    // its data. 20000 * 20000 is 400 million pixels, above 2^28 = 268435456. 9000 * 9000 stays
    // below that, but its RGB rows need about 243 MB, and deflate expands at most about 1032 to 1.
    struct Case {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"not a PNG", "GIF89a this is something else"},
        {"empty", {}},
        {"cut inside the image data", good.left(good.size() - 20)},
        {"no IEND", good.left(good.size() - 12)},
        {"damaged IHDR checksum", badCrc},
        {"more than 2^28 pixels", claimedSize(20000, 20000, 0)},
        {"rows longer than deflate can give", claimedSize(9000, 9000, 2)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PngLoad got = load(row.file);
        EXPECT_TRUE(got.pixels.empty());
        EXPECT_EQ(got.code, IMGERR_PNG);
        EXPECT_EQ(load(good).code, IMGERR_OK) << "a success after a failure leaves 0";
    }
}

// Chunks whose claims the file cannot back are refused before libpng
// allocates for them.
TEST_F(PngReader, RefusesChunksThatClaimMoreThanTheFileOrTheLimit)
{
    const QByteArray good = kvtest::makePng(graySpec(7));
    QByteArray hugeText = good.left(33);
    // These four bytes are the chunk length 0x6B49D200, or 1800000000. The file ends after the
    // type, with none of that data present.
    for (int v : {0x6B, 0x49, 0xD2, 0x00})
        hugeText.append(char(v));
    hugeText.append("tEXt", 4);
    ASSERT_EQ(hugeText.size(), 41);

    // 20 MB of text packed into a few kilobytes.
    const QByteArray packed = deflated(QByteArray(20 << 20, 'a'));
    const QByteArray ztxt = QByteArray("Comment\0\0", 9) + packed;
    // After the keyword and its zero byte come the compression flag 1, method 0, and the zero
    // bytes that end an empty language tag and an empty translated keyword: 7 + 5 = 12 bytes.
    const QByteArray itxt = QByteArray("Comment\0\1\0\0\0", 12) + packed;
    const QByteArray iccp = QByteArray("ICC\0\0", 5) + packed;

    struct Case {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"41-byte file whose tEXt claims 1.8 GB", hugeText},
        {"tEXt claiming past the end after the image",
         good.left(good.size() - 12) + good.mid(good.size() - 12, 4) + "tEXt" + QByteArray(16, 'x')},
        {"zTXt inflating beyond the limit", kvtest::withChunkAfterHeader(good, "zTXt", ztxt)},
        {"iTXt inflating beyond the limit", kvtest::withChunkAfterHeader(good, "iTXt", itxt)},
        {"iCCP inflating beyond the limit", kvtest::withChunkAfterHeader(good, "iCCP", iccp)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PngLoad got = load(row.file);
        EXPECT_TRUE(got.pixels.empty());
        EXPECT_EQ(got.code, IMGERR_PNG);
    }
}

TEST_F(PngReader, MissingFileCannotBeOpened)
{
    // Calls loadWith directly, because load would first create the file.
    const PngLoad got = kvtest::loadWith(ImgLoadPng, m_dir.filePath(QStringLiteral("absent.png")));
    EXPECT_TRUE(got.pixels.empty());
    EXPECT_EQ(got.code, IMGERR_OPEN);
    EXPECT_EQ(got.width, 0u);
    EXPECT_EQ(got.height, 0u);
}

TEST(PngTextList, CopiesBothStringsAndKeepsEmptyOnesNull)
{
    CPngTextList list;
    EXPECT_EQ(list.add("Author", "", true), 1);
    // add returns 1 for the second entry too, so the value is neither an index nor the new size. A
    // null keyword is accepted and stays null, so users of the list must expect null in either
    // string.
    EXPECT_EQ(list.add(nullptr, "text", false), 1);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_STREQ(list.GetAt(0).keyword.get(), "Author");
    EXPECT_EQ(list.GetAt(0).text, nullptr);
    EXPECT_EQ(list.GetAt(0).compressed, 1);
    EXPECT_EQ(list.GetAt(1).keyword, nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace
