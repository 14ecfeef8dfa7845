// The BMP reader on hand-made files of each variant and each failure, and
// the writer's exact bytes.

#include "ByteWriter.h"
#include "RgbTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"
#include "imaging/ImgFile.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>


using kvtest::Bytes;
using kvtest::takeBlock;

namespace {

// A BMP file: headers, colour table (blue, green, red, 0 per entry, or
// three bytes for the 12-byte header) and the given pixel bytes.
struct BmpSpec {
    // The defaults describe a 1 x 1 picture of 24 bits with the 40-byte header. Since pixels is
    // empty by default, a spec that leaves it out makes a file that ends before its rows.
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint32_t bits = 24;
    std::uint32_t compression = 0;
    // Written to the header as it stands and not derived from the palette, so a test can let the
    // two disagree.
    std::uint32_t coloursUsed = 0;
    std::uint32_t headerSize = 40;
    std::vector<std::array<std::uint8_t, 3>> palette = {};  // R, G, B
    Bytes pixels = {};
    std::uint32_t gap = 0;  // bytes between the table and the pixels
    // A negative value means the true position. Any other value changes only the header field; the
    // pixel bytes stay where they are.
    std::int64_t pixelOffset = -1;
};

// The layout is file header, information header, table, gap, pixels. With the 40-byte header, two
// colours and a gap of 3, the table starts at 54 and the pixels at 54 + 2 * 4 + 3 = 65. With the
// 12-byte header and three colours they start at 26 + 3 * 3 = 35.
Bytes makeBmp(const BmpSpec& s)
{
    const bool core = s.headerSize == 12;
    const std::size_t entry = core ? 3 : 4;
    const std::size_t table = 14 + s.headerSize;
    const std::size_t offset = table + s.palette.size() * entry + s.gap;
    // Room for every field; a shorter header drops the ones past its end.
    kvtest::ByteWriter b;
    b.zeros(std::max<std::size_t>(offset, 54));
    b.setU8(0, 'B').setU8(1, 'M');
    b.setU32(10, s.pixelOffset >= 0 ? std::uint32_t(s.pixelOffset) : std::uint32_t(offset));
    b.setU32(14, s.headerSize);
    if (core) {
        // The core header has 16-bit sizes and neither a compression nor a colour count field, so
        // those two members of the spec have no effect with it.
        b.setU16(18, std::uint32_t(s.width)).setU16(20, std::uint32_t(s.height)).setU16(22, 1).setU16(24, s.bits);
    } else {
        // A negative height keeps its bits in the cast: -2 is stored as 0xFFFFFFFE, which marks
        // rows stored from the top down.
        b.setU32(18, std::uint32_t(s.width)).setU32(22, std::uint32_t(s.height)).setU16(26, 1).setU16(28, s.bits);
        b.setU32(30, s.compression).setU32(46, s.coloursUsed);
    }
    for (std::size_t i = 0; i < s.palette.size(); ++i) {
        // The file stores blue first while the spec lists red first, hence the reversed indices.
        // The fourth byte of a long entry stays 0 from the fill above.
        b.setU8(table + i * entry, s.palette[i][2]);
        b.setU8(table + i * entry + 1, s.palette[i][1]);
        b.setU8(table + i * entry + 2, s.palette[i][0]);
    }
    b.resize(offset).raw(s.pixels.data(), s.pixels.size());
    // The file size goes in last, when the pixel bytes have been appended and the length is final.
    return b.setU32(2, std::uint32_t(b.size())).vector();
}

class BmpTest : public testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Loads the bytes as a file; the code and the picture.
    std::pair<std::int32_t, Bytes> load(const Bytes& file, std::uint32_t* w = nullptr, std::uint32_t* h = nullptr)
    {
        const QString p = path("in.bmp");
        kvtest::writeFile(p, QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())));
        // Neither value is a size any caller expects, so a reader that does not set them shows up
        // in the comparison.
        std::uint32_t width = 99, height = 99;
        Bytes pixels = takeBlock(ImgLoadBmp(p.toLocal8Bit().constData(), &width, &height));
        if (w)
            *w = width;
        if (h)
            *h = height;
        // The code is picked up here, directly after the load, before another library call can
        // replace it.
        return {ImgLastError, pixels};
    }

    // Each test gets its own fixture and with it an empty folder, so tests may list the folder's
    // files and reuse names.
    QTemporaryDir m_dir;
};

const std::array<std::uint8_t, 3> kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255},
                                  kWhite = {255, 255, 255}, kBlack = {0, 0, 0};

TEST_F(BmpTest, ReadsEachSupportedVariant)
{
    struct Row {
        const char* name;
        BmpSpec spec;
        Bytes expected;
    };
    // The pixel bytes are as stored, the expected ones as loaded: top row first, red first, no
    // padding. In the 4-bit row, 0x21 holds indices 2 and 1 and the next high nibble 0, giving
    // blue, green, red. In the 16-bit row, the bytes 0x1F 0x7C form 0x7C1F with red 31, green 0,
    // blue 31, giving 255, 7, 255. In the gap row the pixels start at byte 65, so padding counted
    // from the file start would read the second row from the wrong place.
    const Row rows[] = {
        {"24 bits, bottom row first, padded to 4",
         {.width = 2, .height = 2, .pixels = {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}},
         {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"24 bits, top-down",
         {.width = 1, .height = -2, .pixels = {3, 2, 1, 0, 6, 5, 4, 0}},
         {1, 2, 3, 4, 5, 6}},
        {"1 bit, 10 wide: 2 bytes of bits, 2 of padding, last 6 bits dropped",
         {.width = 10, .height = 1, .bits = 1, .palette = {kBlack, kWhite}, .pixels = {0xA5, 0x7F, 0xEE, 0xEE}},
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255,
          0, 0, 0, 255, 255, 255}},
        {"4 bits, high nibble first",
         {.width = 3, .height = 1, .bits = 4, .coloursUsed = 3, .palette = {kRed, kGreen, kBlue},
          .pixels = {0x21, 0x00, 0, 0}},
         {0, 0, 255, 0, 255, 0, 255, 0, 0}},
        {"8 bits, 16 colours used",
         {.width = 2, .height = 1, .bits = 8, .coloursUsed = 16,
          .palette = {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite,
                      kRed, kGreen, kBlue, {1, 2, 3}},
          .pixels = {15, 2, 0, 0}},
         {1, 2, 3, 0, 0, 255}},
        {"16 bits 5-5-5 widened to v * 8 + 7, no colour table",
         {.width = 2, .height = 1, .bits = 16, .pixels = {0x00, 0x00, 0x1F, 0x7C}},
         {7, 7, 7, 255, 7, 255}},
        {"108-byte header: the table follows the header",
         {.width = 2, .height = 1, .bits = 8, .coloursUsed = 2, .headerSize = 108, .palette = {kRed, kGreen},
          .pixels = {1, 0, 0, 0}},
         {0, 255, 0, 255, 0, 0}},
        {"124-byte header",
         {.width = 1, .height = 1, .bits = 1, .coloursUsed = 2, .headerSize = 124, .palette = {kRed, kBlue},
          .pixels = {0x80, 0, 0, 0}},
         {0, 0, 255}},
        {"12-byte core header with 3-byte entries",
         {.width = 2, .height = 1, .bits = 8, .headerSize = 12, .palette = {kBlue, kWhite, kRed},
          .pixels = {2, 0, 0, 0}},
         {255, 0, 0, 0, 0, 255}},
        {"pixel rows after a gap: padding counts from the row start",
         {.width = 1, .height = 2, .bits = 8, .coloursUsed = 2, .palette = {kRed, kBlue}, .pixels = {1, 9, 9, 9, 0, 9, 9, 9},
          .gap = 3},
         {255, 0, 0, 0, 0, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::uint32_t w = 0, h = 0;
        const auto [code, pixels] = load(makeBmp(row.spec), &w, &h);
        EXPECT_EQ(code, IMGERR_OK);
        EXPECT_EQ(w, std::uint32_t(row.spec.width));
        // The sign of the height only tells the row order; the caller gets the plain number of
        // rows.
        EXPECT_EQ(h, std::uint32_t(std::abs(row.spec.height)));
        EXPECT_EQ(pixels, row.expected);
    }
}

TEST_F(BmpTest, RefusesWhatItCannotRead)
{
    // A file of 54 + 16 = 70 bytes that the failing ones below are made from: one has its first
    // two bytes swapped, one lacks its last byte, and one stops at byte 40, inside the headers.
    const Bytes ok = makeBmp({.width = 2, .height = 2, .pixels = Bytes(16, 0)});
    Bytes swappedMagic = ok;
    std::swap(swappedMagic[0], swappedMagic[1]);
    Bytes cut = ok;
    cut.resize(cut.size() - 1);
    // The colour count at byte 46 is patched after the file is built, so the file keeps its 62
    // bytes and a single table entry while claiming hundreds of millions.
    const Bytes hugeTable =
        kvtest::ByteWriter(makeBmp({.width = 1, .height = 1, .bits = 8, .palette = {kRed}, .pixels = Bytes(4, 0)}))
            .setU32(46, 0x12345678)
            .vector();
    struct Row {
        const char* name;
        Bytes file;
        std::int32_t code;
    };
    // The codes also fix the order of the checks. 67108864 is 2^26 and is refused for its size;
    // one pixel less passes that check and fails only because the rows are missing. Likewise 10000
    // x 10000 is an acceptable size without data, whereas 3000000 x 2000000 is refused although
    // its rows are missing too.
    const Row rows[] = {
        {"32 bits", makeBmp({.width = 1, .height = 1, .bits = 32, .pixels = Bytes(4, 0)}), IMGERR_BADBMP},
        {"2 bits",
         makeBmp({.width = 1, .height = 1, .bits = 2, .palette = {kRed, kRed, kRed, kRed}, .pixels = Bytes(4, 0)}),
         IMGERR_BADBMP},
        {"run-length encoded", makeBmp({.width = 1, .height = 1, .bits = 8, .compression = 1, .pixels = Bytes(4, 0)}),
         IMGERR_BMPCOMPRESSED},
        {"bit fields", makeBmp({.width = 1, .height = 1, .bits = 16, .compression = 3, .pixels = Bytes(4, 0)}),
         IMGERR_BMPCOMPRESSED},
        {"MB instead of BM", swappedMagic, IMGERR_BADBMP},
        {"ends inside the pixel rows", cut, IMGERR_READ},
        {"ends inside the file header", Bytes{'B', 'M', 0, 0}, IMGERR_READ},
        {"ends inside the information header", Bytes(ok.begin(), ok.begin() + 40), IMGERR_READ},
        {"index beyond the colour count",
         makeBmp(
             {.width = 1, .height = 1, .bits = 8, .coloursUsed = 2, .palette = {kRed, kBlue}, .pixels = {2, 0, 0, 0}}),
         IMGERR_BADBMP},
        {"colour table longer than the file", hugeTable, IMGERR_READ},
        {"width 0", makeBmp({.width = 0, .height = 1}), IMGERR_BADBMP},
        {"negative width", makeBmp({.width = -1, .height = 1, .pixels = Bytes(4, 0)}), IMGERR_BADBMP},
        {"height 0", makeBmp({.width = 1, .height = 0}), IMGERR_BADBMP},
        {"more pixels than any real picture", makeBmp({.width = 3000000, .height = 2000000}), IMGERR_NOMEMORY},
        {"pixel data longer than the file", makeBmp({.width = 10000, .height = 10000}), IMGERR_READ},
        // Pictures are refused that no device bitmap can hold, before
        // their rows are looked for.
        {"wider than a device bitmap holds", makeBmp({.width = 67108864, .height = 1}), IMGERR_NOMEMORY},
        {"as wide as a device bitmap holds, cut short", makeBmp({.width = 67108863, .height = 1}), IMGERR_READ},
        {"unknown header size", makeBmp({.headerSize = 20, .pixels = Bytes(4, 0)}), IMGERR_BADBMP},
        {"pixels inside the header", makeBmp({.pixels = Bytes(4, 0), .pixelOffset = 30}), IMGERR_BADBMP},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto [code, pixels] = load(row.file);
        EXPECT_EQ(code, row.code);
        // Holds for each row: a refused file hands out no partly read picture.
        EXPECT_TRUE(pixels.empty());
    }
    // Both start at 1 so that the zeros checked below must come from the reader, which clears the
    // sizes even when the file cannot be opened.
    std::uint32_t w = 1, h = 1;
    EXPECT_EQ(ImgLoadBmp(path("missing.bmp").toLocal8Bit().constData(), &w, &h), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_OPEN);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}

TEST_F(BmpTest, WritesThe54ByteHeaderAndPaddedRows)
{
    // 1 pixel wide, 2 high: rows of 3 colour bytes and 1 zero, bottom row first.
    const Bytes picture = {1, 2, 3, 4, 5, 6};
    const QString p = path("out.bmp");
    ASSERT_EQ(ImgSaveBmp(p.toLocal8Bit().constData(), picture.data(), 1, 2), 1);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    const QByteArray written = kvtest::readFile(p);
    // The size field is 54 + 2 * 4 = 62 and the pixel offset 54. The fields from byte 30 on are
    // all written as 0, including the image size, which the format allows for uncompressed files.
    const Bytes expected = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,
                            1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            6, 5, 4, 0, 3, 2, 1, 0};
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);

    // 4 pixels wide: rows of 12 bytes, no padding.
    const Bytes four = kvtest::randomBytes(4 * 3 * 3, 1);
    ASSERT_EQ(ImgSaveBmp(p.toLocal8Bit().constData(), four.data(), 4, 3), 1);
    // Rows of 4 * 3 = 12 bytes are already a multiple of 4, so the length alone shows that no
    // padding was added.
    EXPECT_EQ(kvtest::readFile(p).size(), 54 + 12 * 3);
}

TEST_F(BmpTest, WrittenFilesReadBackUnchanged)
{
    // The widths cover different paddings: 3 bytes need 1 more, 21 need 3 more and 192 need none.
    for (auto [w, h] : {std::pair{1u, 1u}, std::pair{7u, 5u}, std::pair{64u, 3u}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const Bytes picture = kvtest::randomBytes(std::size_t(w) * h * 3, w * h);
        const QString p = path("round.bmp");
        ASSERT_EQ(ImgSaveBmp(p.toLocal8Bit().constData(), picture.data(), w, h), 1);
        std::uint32_t rw = 0, rh = 0;
        // Random bytes make a swapped channel, a reversed row order or a shifted row visible,
        // which a plain colour would hide.
        EXPECT_EQ(takeBlock(ImgLoadBmp(p.toLocal8Bit().constData(), &rw, &rh)), picture);
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
    }
}

TEST_F(BmpTest, AFailedWriteLeavesThePreviousFile)
{
    const QString p = path("keep.bmp");
    const Bytes small = kvtest::solid(2, 2, 1, 2, 3);
    ASSERT_EQ(ImgSaveBmp(p.toLocal8Bit().constData(), small.data(), 2, 2), 1);
    const QByteArray before = kvtest::readFile(p);

    const Bytes big = kvtest::randomBytes(300 * 300 * 3, 2);
    // The smaller limit falls inside the 54-byte header and the larger one inside the pixel rows,
    // as the whole file would need 54 + 300 * 900 = 270054 bytes.
    for (rlim_t limit : {rlim_t(10), rlim_t(5000)}) {
        SCOPED_TRACE(limit);
        // Result and code are taken together inside the callback, while the limit is in force, so
        // nothing done to lift it can change the code.
        const auto [result, code] = kvtest::withFileSizeLimit(limit, [&] {
            const int ok = ImgSaveBmp(p.toLocal8Bit().constData(), big.data(), 300, 300);
            return std::pair{ok, ImgLastError};
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(code, IMGERR_WRITE);
    }
    EXPECT_EQ(kvtest::readFile(p), before);
    // Besides the old content, the folder listing counts: a failed save must not leave a partial
    // or temporary file next to the old one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.bmp")});
}

// Both exporters save as the project file does.
TEST_F(BmpTest, ExportsKeepPermissionsAndNeverReplaceAReadOnlyFile)
{
    const Bytes picture = kvtest::solid(2, 2, 9, 8, 7);
    using Writer = int (*)(const char*, const std::uint8_t*, std::uint32_t, std::uint32_t);
    const struct {
        const char* name;
        // Both exporters are wrapped to one signature; the JPEG one needs two more arguments,
        // which are fixed here.
        Writer write;
    } writers[] = {
        {"bmp", [](const char* f, const std::uint8_t* b, std::uint32_t w, std::uint32_t h) { return ImgSaveBmp(f, b, w, h); }},
        {"jpeg", [](const char* f, const std::uint8_t* b, std::uint32_t w, std::uint32_t h) {
             return ImgSaveJpeg(f, b, w, h, 1, 90);
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString shared = path(QStringLiteral("shared.") + writer.name);
        kvtest::writeFile(shared, "old");
        // Group write access is not what a newly created file usually gets, so the mode survives
        // only if the writer carries it over from the file it replaces.
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ReadOther;
        QFile::setPermissions(shared, mode);
        ASSERT_EQ(writer.write(shared.toLocal8Bit().constData(), picture.data(), 2, 2), 1);
        EXPECT_NE(kvtest::readFile(shared), "old");
        // Qt reports the rights of the current user in addition to those of the owner. They were
        // not part of the mode that was set, so they are masked out before comparing.
        const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        EXPECT_EQ(QFile::permissions(shared) & ~userBits, mode);

        const QString locked = path(QStringLiteral("locked.") + writer.name);
        kvtest::writeFile(locked, "keep");
        // Without write permission on the file itself the save has to fail on opening, even though
        // the folder is writable and a replacement by renaming would be possible.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        EXPECT_EQ(writer.write(locked.toLocal8Bit().constData(), picture.data(), 2, 2), 0);
        EXPECT_EQ(ImgLastError, IMGERR_OPEN);
        EXPECT_EQ(kvtest::readFile(locked), "keep");
    }
}

// A export killed half-way leaves nothing: while it is written, the folder
// shows no temporary file.
TEST_F(BmpTest, AnExportInProgressLeavesNoFileBehind)
{
    const QString p = path("being-written.bmp");
    {
        // The block ends the object's life with the two bytes written and no finishing call made,
        // as when an export is given up.
        imaging::OutputFile out;
        ASSERT_TRUE(out.open(p.toLocal8Bit().constData()));
        ASSERT_TRUE(out.write("BM", 2));
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed.
        EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Dropping the unfinished output must not create the target either.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(BmpTest, ReadersOpenOnlyRegularFiles)
{
    const QString fifo = path("pipe.bmp");
    // Nobody writes to this pipe, so a reader that simply opened it would wait forever and hang
    // the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    using Reader = RgbHandle (*)(const char*, std::uint32_t*, std::uint32_t*);
    for (Reader read : {Reader(ImgLoadBmp), Reader(ImgLoadJpeg), Reader(ImgLoadPng), Reader(ImgLoadPcx), Reader(ImgLoadTiff)}) {
        // Besides the pipe there is a device that delivers bytes without end and a folder. Each
        // reader has to refuse all three on opening, before it looks at any content.
        for (const QString& name : {fifo, QStringLiteral("/dev/zero"), m_dir.path()}) {
            SCOPED_TRACE(name.toStdString());
            std::uint32_t w = 0, h = 0;
            EXPECT_EQ(read(QFile::encodeName(name).constData(), &w, &h), nullptr);
            EXPECT_EQ(ImgLastError, IMGERR_OPEN);
        }
    }
}

TEST_F(BmpTest, WriterRefusesBadArguments)
{
    const Bytes picture = kvtest::solid(1, 1, 0, 0, 0);
    struct Row {
        const char* name;
        QString file;
        const std::uint8_t* buffer;
        std::uint32_t w, h;
        std::int32_t code;
    };
    // The writer does not create missing folders, so a path through one fails on opening, while
    // bad arguments are reported as such.
    const Row rows[] = {
        {"null buffer", path("a.bmp"), nullptr, 1, 1, IMGERR_BADARG},
        {"zero width", path("a.bmp"), picture.data(), 0, 1, IMGERR_BADARG},
        {"missing folder", path("no/such/a.bmp"), picture.data(), 1, 1, IMGERR_OPEN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ImgSaveBmp(row.file.toLocal8Bit().constData(), row.buffer, row.w, row.h), 0);
        EXPECT_EQ(ImgLastError, row.code);
    }
    // None of the refused calls may leave a file, not even an empty one.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
