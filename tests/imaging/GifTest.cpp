/*
 * Builds small GIF files in memory, writes them to a temporary folder, decodes them with
 * CGifReader and compares pixels, size and message text with what is expected. Tests that go
 * through the fixture pass a byte array to load, which stores it under one fixed name and hands
 * that name to readGif; readGif runs a new reader and gathers its answers in a GifLoad. Where a
 * file uses the fixtures' default colour table, coloursOf computes the expected bytes; where it
 * has its own table or none, the test spells them out.
 */
#include "GifFixtures.h"
#include "RgbTestSupport.h"
#include "TestSupport.h"

#include "imaging/GifReader.h"
#include "imaging/ImageLib.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using kvtest::Bytes;

struct GifLoad {
    Bytes pixels;
    bool loaded = false;
    // 77 is a marker rather than a size: a failed read must leave both numbers as they were, and
    // FailsWithItsTexts checks that they still hold 77.
    std::uint32_t width = 77;
    std::uint32_t height = 77;
    std::string text;
};

// A new reader for each call keeps the text of one file out of the result of the next. Success is
// judged by the pixels alone, because a picture that loads can still carry a note in text, as the
// one with non-square pixels does.
GifLoad readGif(const std::string& name)
{
    GifLoad result;
    CGifReader reader;
    result.pixels = reader.GIFRead(name.c_str(), &result.width, &result.height);
    result.loaded = !result.pixels.empty();
    if (result.loaded) {
        // Three bytes per pixel with no row padding. This must be an EXPECT: the ASSERT macros
        // return without a value and do not compile in a function that returns one.
        EXPECT_EQ(result.pixels.size(), std::size_t(result.width) * result.height * 3);
    }
    result.text = reader.GetErrorText();
    return result;
}

// The colours of pixel values in the fixtures' default table.
Bytes coloursOf(const std::vector<std::uint8_t>& values)
{
    Bytes out;
    // The casts wrap modulo 256 just as colourTable does, so value 100 gives (100, 200, 44), since
    // 300 - 256 = 44.
    for (std::uint8_t v : values)
        out.insert(out.end(), {v, std::uint8_t(v * 2), std::uint8_t(v * 3)});
    return out;
}

// Folds the bytes into 0 to colours - 1, so that each value has an entry in a table of that many
// colours; colours must not be 0. With 256 the bytes stay as they are.
std::vector<std::uint8_t> randomValues(std::size_t count, int colours, std::uint32_t seed)
{
    Bytes bytes = kvtest::randomBytes(count, seed);
    for (auto& b : bytes)
        b = std::uint8_t(b % colours);
    return bytes;
}

class GifReader : public testing::Test {
protected:
    // Each call overwrites the same file. Tests that expect the file name in an error text rely on
    // path() giving the name used here.
    GifLoad load(const QByteArray& file)
    {
        kvtest::writeFile(path(), file);
        return readGif(path().toStdString());
    }
    QString path() const { return m_dir.filePath(QStringLiteral("picture.gif")); }
    QTemporaryDir m_dir;
};

TEST_F(GifReader, DecodesCompressedImagesExactly)
{
    // colourBits is the table size field, so the table has 2 << colourBits entries: 0 gives 2 and
    // 7 gives 256. codeSize is chosen apart from it. At 8, codes 258 to 4095 leave 3838 table
    // entries, which 24000 random pixels use up, so the encoder has to send a clear code midway.
    // At 11, codes start at 12 bits, the widest there is, and never grow.
    struct Case {
        const char* name;
        int width, height, colourBits, codeSize;
        std::uint32_t seed;
    } cases[] = {
        {"two colours", 37, 23, 0, 2, 1},
        {"sixteen colours", 64, 40, 3, 4, 2},
        {"256 colours fill the code table", 200, 120, 7, 8, 3},
        {"codes wider than the colours need", 50, 30, 2, 11, 5},
        {"one pixel", 1, 1, 1, 2, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto values = randomValues(std::size_t(row.width) * row.height, 2 << row.colourBits, row.seed);
        const GifLoad got = load(kvtest::gifHeader("87a", row.width, row.height, row.colourBits) +
                                 kvtest::gifImage(0, 0, row.width, row.height, kvtest::lzwEncode(values, row.codeSize)) +
                                 ";");
        ASSERT_TRUE(got.loaded) << got.text;
        EXPECT_EQ(got.text, "No Error");
        EXPECT_EQ(got.width, std::uint32_t(row.width));
        EXPECT_EQ(got.height, std::uint32_t(row.height));
        EXPECT_EQ(got.pixels, coloursOf(values));
    }
}

TEST_F(GifReader, ReadsTheFirstImageWithItsTable)
{
    const std::vector<std::uint8_t> values = {0, 1, 2, 3, 3, 2};
    const QByteArray data = kvtest::lzwEncode(values, 2);
    // Flag byte 1 switches transparency on and the last byte before the terminator names value 2,
    // which the picture uses, so honouring it would show. The explicit lengths here and below are
    // needed because the literals contain zero bytes.
    const QByteArray control("!\xF9\x04\x01\x00\x00\x02\x00", 8);
    const QByteArray comment("!\xFE\x05hello\x00", 9);
    // Entries 0 to 3 are (9, 8, 7), (6, 5, 4), (3, 2, 1) and (90, 80, 70). None of them equals an
    // entry of the default table, so a pixel looked up in the wrong table is noticed.
    const QByteArray local = kvtest::colourTable(1, {9, 8, 7, 6, 5, 4, 3, 2, 1, 90, 80, 70});
    // Every pixel is 1, so decoding this image in place of the first, or over it, changes the
    // result.
    const QByteArray second = kvtest::gifImage(0, 0, 3, 2, kvtest::lzwEncode({1, 1, 1, 1, 1, 1}, 2));
    // The files without a final ";" must load too, since nothing after the first image is needed.
    // The stray bytes include a ";", so that byte does not end the search for an image. Without
    // any table a value v shows as (v, v, v).
    struct Case {
        const char* name;
        QByteArray file;
        Bytes expected;
    } cases[] = {
        {"transparency of a graphic control is ignored",
         kvtest::gifHeader("89a", 3, 2, 1) + control + comment + kvtest::gifImage(0, 0, 3, 2, data) + ";",
         coloursOf(values)},
        {"only the first image of an animation", kvtest::gifHeader("89a", 3, 2, 1) + kvtest::gifImage(0, 0, 3, 2, data) +
                                                     control + second + ";",
         coloursOf(values)},
        {"an offset image keeps its own size", kvtest::gifHeader("89a", 40, 30, 1) + kvtest::gifImage(10, 10, 3, 2, data),
         coloursOf(values)},
        {"the local table wins", kvtest::gifHeader("87a", 3, 2, 1) + kvtest::gifImage(0, 0, 3, 2, data, false, 1, local),
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 90, 80, 70, 90, 80, 70, 3, 2, 1}},
        {"no table at all shows gray", kvtest::gifHeader("87a", 3, 2, -1) + kvtest::gifImage(0, 0, 3, 2, data),
         {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 2}},
        {"stray bytes between blocks are passed over",
         kvtest::gifHeader("89a", 3, 2, 1) + "\x01;?" + kvtest::gifImage(0, 0, 3, 2, data), coloursOf(values)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GifLoad got = load(row.file);
        ASSERT_TRUE(got.loaded) << got.text;
        // The size comes from the image descriptor, even where the screen is 40 x 30.
        EXPECT_EQ(got.width, 3u);
        EXPECT_EQ(got.height, 2u);
        EXPECT_EQ(got.pixels, row.expected);
    }
}

TEST_F(GifReader, InterlacedRowsComeInFourPasses)
{
    // Small heights leave passes empty: height 1 has only row 0, and height 5 is stored as 0, 4,
    // 2, 1, 3. Height 17 adds row 16 to the first pass, after 0 and 8.
    for (int height : {1, 2, 3, 4, 5, 16, 17}) {
        SCOPED_TRACE(height);
        // Row r of the picture holds the value r; the file stores the rows
        // in pass order 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
        std::vector<std::uint8_t> stored;
        const int starts[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int r = starts[pass]; r < height; r += steps[pass])
                stored.insert(stored.end(), 2, std::uint8_t(r));
        std::vector<std::uint8_t> plain;
        for (int r = 0; r < height; ++r)
            plain.insert(plain.end(), 2, std::uint8_t(r));
        // Code size 5 and a table of 32 entries cover the highest row value, 16.
        const GifLoad interlaced = load(kvtest::gifHeader("89a", 2, height, 4) +
                                        kvtest::gifImage(0, 0, 2, height, kvtest::lzwEncode(stored, 5), true));
        EXPECT_EQ(interlaced.pixels, coloursOf(plain));
    }
}

TEST_F(GifReader, NotesNonSquarePixels)
{
    const QByteArray image = kvtest::gifImage(0, 0, 1, 1, kvtest::lzwEncode({1}, 2));
    // The format defines the ratio as (aspect + 15) / 64 and 0 as not given. 49 gives 64 / 64,
    // which is square, and 50 is the first value above it. The note does not stop the picture from
    // loading.
    for (int aspect : {0, 49, 50}) {
        SCOPED_TRACE(aspect);
        const GifLoad got = load(kvtest::gifHeader("89a", 1, 1, 1, aspect) + image);
        EXPECT_TRUE(got.loaded);
        EXPECT_EQ(got.text, aspect == 50 ? "Non-square pixels in GIF image.\nIgnoring that fact..." : "No Error");
    }
}

// Streams that end or go wrong inside the image data still give a picture;
// what was not decoded stays black (or takes entry 0, see below).
TEST_F(GifReader, DataThatEndsEarlyLeavesTheRest)
{
    // Entry 0 is (50, 60, 70) and not black, so that a decoded 0 can be told from a pixel that was
    // never written.
    const QByteArray table = kvtest::colourTable(1, {50, 60, 70, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Bytes black(18, 0);
    // With code size 2 the clear code is 4, the end code 5 and the first free code 6, all read as
    // 3 bits. After a clear only 0 to 3 can be decoded, so 6 and 7 stop the picture there. After a
    // first code of 1 the next free code is 6, so 7 is one too far. With code size 9 the value 300
    // is a valid code without a colour: it shows black and decoding goes on.
    struct Case {
        const char* name;
        QByteArray data;
        Bytes expected;
    } cases[] = {
        // A zero-length block without an end code goes on with codes of 0.
        {"no end code", kvtest::packCodes(2, {{4, 3}, {1, 3}, {2, 3}}),
         {1, 2, 3, 4, 5, 6, 50, 60, 70, 50, 60, 70, 50, 60, 70, 50, 60, 70}},
        {"end code first", kvtest::packCodes(2, {{4, 3}, {5, 3}}), black},
        {"undefined first code", kvtest::packCodes(2, {{4, 3}, {7, 3}, {1, 3}}), black},
        {"undefined code after a clear", kvtest::packCodes(2, {{1, 3}, {4, 3}, {6, 3}, {1, 3}}),
         {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"code beyond the next free one", kvtest::packCodes(2, {{1, 3}, {7, 3}, {1, 3}}),
         {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"values beyond the table show black", kvtest::packCodes(9, {{512, 10}, {300, 10}, {1, 10}, {513, 10}}),
         {0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"repeated clear codes", kvtest::packCodes(2, {{4, 3}, {4, 3}, {4, 3}, {2, 3}, {5, 3}}),
         {4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GifLoad got = load(kvtest::gifHeader("89a", 3, 2, 1, 0, table) + kvtest::gifImage(0, 0, 3, 2, row.data));
        ASSERT_TRUE(got.loaded) << got.text;
        EXPECT_EQ(got.pixels, row.expected);
    }

    // Interlaced, the rest is every row not reached yet, in pass order.
    const GifLoad interlaced = load(kvtest::gifHeader("89a", 2, 5, 1, 0, table) +
                                    kvtest::gifImage(0, 0, 2, 5, kvtest::packCodes(2, {{4, 3}, {1, 3}}), true));
    Bytes expected;
    // Only the first pixel has a code of its own. The other nine are codes of 0, and the four
    // passes carry them to every row, so no pixel stays black.
    for (int i = 0; i < 10; ++i)
        expected.insert(expected.end(), {50, 60, 70});
    std::copy_n(Bytes{1, 2, 3}.begin(), 3, expected.begin());
    EXPECT_EQ(interlaced.pixels, expected);
}

TEST_F(GifReader, FileCutOffInsideTheDataLoadsWithTheRestBlack)
{
    const auto values = randomValues(64 * 64, 256, 9);
    const QByteArray data = kvtest::lzwEncode(values, 8);
    // Makes sure that the 513 bytes kept below really cut the data short.
    ASSERT_GT(data.size(), 600);
    // The code size byte and two whole sub-blocks.
    const GifLoad got = load(kvtest::gifHeader("89a", 64, 64, 7) + kvtest::gifImage(0, 0, 64, 64, data.left(1 + 2 * 256)));
    ASSERT_TRUE(got.loaded) << got.text;
    const Bytes expected = coloursOf(values);
    const auto firstWrong = std::mismatch(got.pixels.begin(), got.pixels.end(), expected.begin()).first;
    // The two blocks hold 510 bytes, or 4080 bits. The clear code and the first 255 codes take 9
    // bits each, and the remaining 1776 bits hold 177 codes of 10 bits, so about 432 pixels, or
    // 1296 bytes, can be decoded. The bound of 900 leaves room for a reader that stops a little
    // earlier.
    EXPECT_GT(firstWrong - got.pixels.begin(), 900);
    EXPECT_TRUE(std::all_of(firstWrong, got.pixels.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(GifReader, FailsWithItsTexts)
{
    const std::string name = path().toStdString();
    const QByteArray screen = kvtest::gifHeader("89a", 2, 2, 1);
    const QByteArray data = kvtest::lzwEncode({0, 1, 0, 1}, 2);
    // The screen has 13 bytes and its table 12, so left(16) keeps one entry of four. The image
    // descriptor has 10 bytes, so left(16) there keeps two entries. The cut-off comment announces
    // 16 bytes and brings 3; its literal is split because a, b and c would otherwise be read as
    // part of the hex escape.
    struct Case {
        const char* name;
        QByteArray file;
        std::string text;
    } cases[] = {
        {"short magic", "GIF8", "Error reading GIF Magic #\n" + name},
        {"lower-case signature", "gif89a\x02\x00\x02\x00\x00\x00\x00;", "Error, " + name + " is not a valid .GIF file"},
        {"version 88a", "GIF88a\x02\x00\x02\x00\x00\x00\x00;", "Error, Bad GIF Version number"},
        {"short screen descriptor", "GIF89a\x02\x00\x02", "Error, failed to GIF read screen descriptor.\nGiving up"},
        {"short global table", screen.left(16), "Error reading GIF colormap"},
        {"only a screen and the trailer", screen + ";", "Unexpected EOF in GIF.\nGiving up"},
        {"extension without label", screen + "!", "Error on extension read.\nGiving up"},
        {"extension cut off", screen + "!\xFE\x10" "abc", "Unexpected EOF in GIF.\nGiving up"},
        {"short image descriptor", screen + ",\x00\x00\x00\x00\x02", "Error on dimension read\nGiving up"},
        {"short local table", screen + kvtest::gifImage(0, 0, 2, 2, {}, false, 1).left(16),
         "Error reading GIF colormap\nGiving up"},
        {"no code size after a local table", screen + kvtest::gifImage(0, 0, 2, 2, {}, false, 1),
         "Error reading GIF file\nLocalColorMap\nGiving up"},
        {"no code size", screen + kvtest::gifImage(0, 0, 2, 2, {}), "Error reading GIF file\nGIFScreen Colormap\nGiving up"},
        {"code size beyond 11", screen + kvtest::gifImage(0, 0, 2, 2, QByteArray("\x0C\x01\x00\x00", 4)),
         "Error reading GIF file\nGIFScreen Colormap\nGiving up"},
        {"zero width", screen + kvtest::gifImage(0, 0, 0, 2, data), "Error, bad GIF image size\nGiving up"},
        {"zero height", screen + kvtest::gifImage(0, 0, 2, 0, data), "Error, bad GIF image size\nGiving up"},
        {"more than 2^28 pixels", screen + kvtest::gifImage(0, 0, 65535, 65535, data),
         "Error, bad GIF image size\nGiving up"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // An arbitrary value, set anew for each row, shows whether the reader writes to this
        // global.
        ImgLastError = 12345;
        const GifLoad got = load(row.file);
        EXPECT_FALSE(got.loaded);
        EXPECT_EQ(got.text, row.text);
        EXPECT_EQ(got.width, 77u);
        EXPECT_EQ(got.height, 77u);
        EXPECT_EQ(ImgLastError, 12345) << "the GIF reader leaves the last error alone";
    }
    // The global outlives this test, so the marker must not reach the next one. The loop uses only
    // EXPECT checks, which do not return early, so this line is reached.
    ImgLastError = IMGERR_OK;

    // These two call readGif directly, because load would create the file first.
    EXPECT_EQ(readGif("").text, "No Name Given");
    const std::string missing = m_dir.filePath(QStringLiteral("absent.gif")).toStdString();
    EXPECT_EQ(readGif(missing).text, "Cant open GIF :\n" + missing);
}

} // namespace
