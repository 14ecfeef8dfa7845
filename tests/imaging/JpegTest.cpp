// The JPEG reader and writer through the library, checked against Qt's own
// decoder; the library's messages are recorded, never shown.

#include "JpegFixtures.h"
#include "RgbTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

using kvtest::Bytes;
using kvtest::takeBlock;

namespace {

// GoogleTest makes a new object for each test, so every test starts with an empty folder and its
// own message recorder.
class JpegTest : public testing::Test {
protected:
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }

    // A failed load comes back as empty pixels. The caller's w and h are overwritten in that case
    // too, so a test that needs the null pointer itself calls ImgLoadJpeg directly.
    Bytes load(const std::string& file, std::uint32_t* w = nullptr, std::uint32_t* h = nullptr)
    {
        std::uint32_t width = 0, height = 0;
        Bytes pixels = takeBlock(ImgLoadJpeg(file.c_str(), &width, &height));
        if (w)
            *w = width;
        if (h)
            *h = height;
        return pixels;
    }

    // QImage pads its rows to a multiple of four bytes, while the reader's pixels are packed. At
    // width 37 a row has 111 bytes of pixels in a line of 112, so the rows are copied one by one
    // without the padding.
    static Bytes fromQImage(const QImage& image)
    {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        Bytes b;
        for (int y = 0; y < rgb.height(); ++y)
            b.insert(b.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
        return b;
    }

    // Bytes differ by 255 at most, so 256 for unequal lengths fails any tolerance a test may set.
    // Two empty blocks compare as equal.
    static int maxDifference(const Bytes& a, const Bytes& b)
    {
        int worst = a.size() == b.size() ? 0 : 256;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        return worst;
    }

    // A smooth colourful test picture.
    static Bytes gradient(std::uint32_t w, std::uint32_t h)
    {
        Bytes b(std::size_t(w) * h * 3);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint8_t* p = &b[(std::size_t(y) * w + x) * 3];
                // Red runs from 0 to 255 across and green from 0 to 255 down. w and h must be at
                // least 2, or the divisor is 0.
                p[0] = std::uint8_t(x * 255 / (w - 1));
                p[1] = std::uint8_t(y * 255 / (h - 1));
                // x - y is unsigned and wraps where y is larger, but the low byte kept by the cast
                // is still right: x = 0, y = 2 gives 0x7FFFFFFF after halving, and adding 128
                // leaves 127.
                p[2] = std::uint8_t(128 + (x - y) / 2);
            }
        return b;
    }

    kvtest::UiRecorderScope m_ui;
    QTemporaryDir m_dir;
};

TEST_F(JpegTest, ColourFileRoundTripsAndDecodesAsQtDoes)
{
    const Bytes picture = gradient(37, 21);
    const std::string file = path("colour.jpg");
    // The last two arguments are the quality and the colour switch; 0 for the switch writes a
    // grayscale file.
    ASSERT_EQ(ImgSaveJpeg(file.c_str(), picture.data(), 37, 21, 100, 1), 1);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    std::uint32_t w = 0, h = 0;
    const Bytes loaded = load(file, &w, &h);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    EXPECT_EQ(w, 37u);
    EXPECT_EQ(h, 21u);
    // JPEG loses a little even at quality 100, so the source is matched within a tolerance. Qt
    // decodes the very same file, so there the match has to be exact.
    EXPECT_LE(maxDifference(loaded, picture), 8);
    EXPECT_EQ(loaded, fromQImage(QImage(QString::fromStdString(file))));
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(JpegTest, QualityHundredWritesQuantisationTablesOfOnes)
{
    const Bytes picture = gradient(16, 16);
    const std::string file = path("q100.jpg");
    ASSERT_EQ(ImgSaveJpeg(file.c_str(), picture.data(), 16, 16, 100, 1), 1);
    const QByteArray bytes = kvtest::readFile(QString::fromStdString(file));
    int tables = 0;
    // Looks for the marker FF DB byte by byte. Compressed data cannot imitate it, because JPEG
    // follows an FF byte there with 00 or a restart marker.
    for (qsizetype i = 0; i + 4 < bytes.size(); ++i) {
        if (std::uint8_t(bytes[i]) != 0xFF || std::uint8_t(bytes[i + 1]) != 0xDB)
            continue;
        // The length counts its own two bytes but not the marker, so the segment ends at i + 2 +
        // length. A table takes 65 bytes, one for precision and number and 64 entries: a segment
        // with one table has length 67, and one with two has 132.
        const int length = (std::uint8_t(bytes[i + 2]) << 8) | std::uint8_t(bytes[i + 3]);
        for (qsizetype t = i + 4; t < i + 2 + length; t += 65) {
            EXPECT_EQ(std::uint8_t(bytes[t]) >> 4, 0) << "8-bit entries (baseline)";
            for (int k = 1; k <= 64; ++k)
                EXPECT_EQ(std::uint8_t(bytes[t + k]), 1);
            ++tables;
        }
    }
    // One table for brightness and one for colour.
    EXPECT_EQ(tables, 2);
}

TEST_F(JpegTest, GrayscaleFilesHaveOneComponentAndReadAsGray)
{
    const Bytes picture = gradient(20, 12);
    const std::string file = path("gray.jpg");
    ASSERT_EQ(ImgSaveJpeg(file.c_str(), picture.data(), 20, 12, 100, 0), 1);
    const QImage q(QString::fromStdString(file));
    // Qt picks this format for a file with a single component, which shows that the writer did not
    // store gray as three equal channels.
    EXPECT_EQ(q.format(), QImage::Format_Grayscale8);
    const Bytes loaded = load(file);
    ASSERT_EQ(loaded.size(), picture.size());
    // ImgMakeGray changes the pixels in place, so it gets a copy. Its result is the reference for
    // the writer's own conversion, with 2 allowed for rounding and loss.
    Bytes gray = picture;
    ImgMakeGray(gray.data(), 20, 12);
    for (std::size_t i = 0; i < loaded.size(); i += 3) {
        ASSERT_EQ(loaded[i], loaded[i + 1]);
        ASSERT_EQ(loaded[i], loaded[i + 2]);
    }
    EXPECT_LE(maxDifference(loaded, gray), 2);
    EXPECT_EQ(loaded, fromQImage(q));
}

TEST_F(JpegTest, ReadsFilesOtherProgramsWrite)
{
    QImage source(33, 17, QImage::Format_RGB888);
    const Bytes picture = gradient(33, 17);
    // Copied row by row because of the padding in QImage: a row has 99 bytes of pixels in a line
    // of 100.
    for (int y = 0; y < 17; ++y)
        std::copy_n(&picture[std::size_t(y) * 33 * 3], 33 * 3, source.scanLine(y));
    struct Row {
        const char* name;
        QImage image;
        bool progressive;
    };
    // The last row is one pixel wide and three high, smaller than a single 8 x 8 block, so the
    // decoder has to drop the filling on both sides.
    const Row rows[] = {
        {"baseline", source, false},
        {"progressive", source, true},
        {"grayscale", source.convertToFormat(QImage::Format_Grayscale8), false},
        {"odd size", source.copy(0, 0, 1, 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = path("other.jpg");
        QImageWriter writer(QString::fromStdString(file), "jpeg");
        writer.setProgressiveScanWrite(row.progressive);
        writer.setQuality(90);
        ASSERT_TRUE(writer.write(row.image));
        const Bytes loaded = load(file);
        EXPECT_EQ(ImgLastError, IMGERR_OK);
        // The quality is 90 here, so only the two decoders are compared, not the source.
        EXPECT_EQ(loaded, fromQImage(QImage(QString::fromStdString(file))));
    }
}

// Four-component files, as prepress programs write them: the library adds
// the Adobe marker with inverted inks.
TEST_F(JpegTest, CmykFilesBecomeRgb)
{
    const std::string file = path("cmyk.jpg");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first. They also reset the quality, so
    // the quality comes after them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::uint8_t row[8 * 4];
    for (int x = 0; x < 8; ++x) {
        // With inverted inks 255 means no ink, and a channel becomes ink * black / 255: 255 * 200
        // / 255 = 200, 128 * 200 / 255 = 100 and 0. These are the colours expected below.
        row[x * 4] = 255;
        row[x * 4 + 1] = 128;
        row[x * 4 + 2] = 0;
        row[x * 4 + 3] = 200;
    }
    // jpeg_write_scanlines advances next_scanline, which ends the loop; the same row is written
    // eight times.
    while (cinfo.next_scanline < 8) {
        JSAMPROW p = row;
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The library does not close a stream given to jpeg_stdio_dest. Closing it here puts the
    // buffered bytes on disk before load opens the file.
    std::fclose(out);

    const Bytes loaded = load(file);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    ASSERT_EQ(loaded.size(), 8u * 8 * 3);
    EXPECT_LE(maxDifference(loaded, kvtest::solid(8, 8, 200, 100, 0)), 2);
    EXPECT_EQ(loaded, fromQImage(QImage(QString::fromStdString(file))));
}

TEST_F(JpegTest, LibraryMessagesGoToTheUser)
{
    // Not a JPEG file at all: a fatal error, one box, null.
    const std::string text = path("notes.JPG");
    kvtest::writeFile(QString::fromStdString(text), "Hello, world");
    std::uint32_t w = 5, h = 5;
    EXPECT_EQ(ImgLoadJpeg(text.c_str(), &w, &h), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_JPEG);
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].caption, QStringLiteral("JPEG Fatal Error"));
    // 0x48 and 0x65 are the "H" and "e" of the text written above.
    EXPECT_EQ(m_ui.ui().messages[0].text, QStringLiteral("Not a JPEG file: starts with 0x48 0x65"));
    EXPECT_EQ(m_ui.ui().messages[0].style, unsigned(app::MB_OK | app::MB_ICONSTOP));
    // The recorder keeps adding to its list, so it is emptied before the next part counts its own
    // boxes.
    m_ui.ui().messages.clear();

    // Cut off in the middle: one warning box, and the picture loads.
    const Bytes picture = kvtest::randomBytes(64 * 64 * 3, 9);
    const std::string whole = path("whole.jpg");
    ASSERT_EQ(ImgSaveJpeg(whole.c_str(), picture.data(), 64, 64, 100, 1), 1);
    const QByteArray bytes = kvtest::readFile(QString::fromStdString(whole));
    const std::string cut = path("cut.jpg");
    kvtest::writeFile(QString::fromStdString(cut), bytes.left(bytes.size() / 2));
    const Bytes loaded = load(cut, &w, &h);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    // The block has its full size although part of the data is gone.
    EXPECT_EQ(loaded.size(), picture.size());
    EXPECT_EQ(w, 64u);
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].caption, QStringLiteral("JPEG Error"));
    EXPECT_EQ(m_ui.ui().messages[0].text, QStringLiteral("Premature end of JPEG file"));
    m_ui.ui().messages.clear();

    // A file that cannot be opened never gets as far as the library: the caller learns of it from
    // the error code alone, without a box.
    EXPECT_EQ(ImgLoadJpeg(path("missing.jpg").c_str(), &w, &h), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_OPEN);
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(JpegTest, ADamagedFileShowsOneMessage)
{
    const std::string whole = path("whole.jpg");
    ASSERT_EQ(ImgSaveJpeg(whole.c_str(), gradient(16, 16).data(), 16, 16, 75, 1), 1);
    const QByteArray bytes = kvtest::readFile(QString::fromStdString(whole));
    const std::string damaged = path("damaged.jpg");
    // Clears the recorder before each read, so the counts below belong to one file only.
    const auto read = [&](const QByteArray& file) {
        m_ui.ui().messages.clear();
        kvtest::writeFile(QString::fromStdString(damaged), file);
        return load(damaged);
    };
    // Cut inside its header a file warns of its premature end and then
    // fails: the failure alone is shown. Cut in its data it loads with the
    // warning.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const bool loaded = !read(bytes.left(length)).empty();
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_EQ(m_ui.ui().messages[0].caption,
                  loaded ? QStringLiteral("JPEG Error") : QStringLiteral("JPEG Fatal Error"));
        EXPECT_EQ(ImgLastError, loaded ? IMGERR_OK : IMGERR_JPEG);
    }

    // Two stray bytes before the first table give a warning; a size too
    // large to hold fails without a box of the reader's, so that its
    // caller's message is the only one.
    const QByteArray junk = kvtest::withStrayBytes(bytes);
    struct Row {
        const char* name;
        QByteArray file;
        int error;
        std::vector<QString> texts;
    };
    // In the second row the warning about the stray bytes gives way to the failure. In the third
    // even that warning is held back, so the list of texts is empty and only the error code tells
    // what happened.
    const Row rows[] = {
        {"stray bytes", junk, IMGERR_OK, {"Corrupt JPEG data: 2 extraneous bytes before marker 0xdb"}},
        {"stray bytes, cut in the header", junk.left(100), IMGERR_JPEG, {"JPEG datastream contains no image"}},
        {"stray bytes, too large", kvtest::withHugeSize(junk), IMGERR_NOMEMORY, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read(row.file).empty(), row.error != IMGERR_OK);
        EXPECT_EQ(ImgLastError, row.error);
        EXPECT_EQ(m_ui.ui().texts(), row.texts);
    }
}

TEST_F(JpegTest, WriterRefusesBadArgumentsWithoutABox)
{
    const Bytes picture = kvtest::solid(2, 2, 1, 2, 3);
    struct Row {
        const char* name;
        std::string file;
        const std::uint8_t* buffer;
        std::uint32_t w, h;
        std::int32_t code;
    };
    const Row rows[] = {
        {"null buffer", path("a.jpg"), nullptr, 2, 2, IMGERR_BADARG},
        {"zero width", path("a.jpg"), picture.data(), 0, 2, IMGERR_BADARG},
        {"zero height", path("a.jpg"), picture.data(), 2, 0, IMGERR_BADARG},
        {"missing folder", path("no/such/a.jpg"), picture.data(), 2, 2, IMGERR_OPEN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ImgSaveJpeg(row.file.c_str(), row.buffer, row.w, row.h, 100, 1), 0);
        EXPECT_EQ(ImgLastError, row.code);
    }
    EXPECT_TRUE(m_ui.ui().messages.empty());
    // A refused call must not leave an empty or partial file behind either.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(JpegTest, AFailedWriteLeavesThePreviousFile)
{
    const std::string file = path("keep.jpg");
    const Bytes small = kvtest::solid(4, 4, 9, 9, 9);
    // A small valid file, written without a limit, is the one that has to survive.
    ASSERT_EQ(ImgSaveJpeg(file.c_str(), small.data(), 4, 4, 100, 1), 1);
    const QByteArray before = kvtest::readFile(QString::fromStdString(file));

    const Bytes big = kvtest::randomBytes(200 * 200 * 3, 4);
    // 40000 pixels of noise at quality 100 need far more than 1000 bytes, so the write fails
    // partway. ImgLastError is read inside the lambda, before anything that runs after the save
    // could change it.
    const auto [result, code] = kvtest::withFileSizeLimit(1000, [&] {
        const int ok = ImgSaveJpeg(file.c_str(), big.data(), 200, 200, 100, 1);
        return std::pair{ok, ImgLastError};
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, IMGERR_JPEG);
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].caption, QStringLiteral("JPEG Fatal Error"));
    // The old bytes must be unchanged, and the folder must list no second file, such as a
    // half-written one.
    EXPECT_EQ(kvtest::readFile(QString::fromStdString(file)), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.jpg")});
}

} // namespace
