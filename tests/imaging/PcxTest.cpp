/*
 * Builds small PCX files in memory, loads them through ImgLoadPcx and compares pixels, size and
 * error code with values worked out by hand. A PcxSpec describes a file, makePcx turns it into
 * bytes, and the fixture's load writes those bytes to a temporary directory before reading them
 * back. The first test covers the layouts that must load, the second the files that must be
 * refused. The third covers a null path and a missing file, which need no picture at all.
 */
#include "ByteWriter.h"
#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using kvtest::Bytes;

// The corners are inclusive, so the defaults describe one pixel (0 - 0 + 1) of 8 bits in one
// plane. Tests set only the fields that matter to them and must supply data to match, since
// nothing here derives one field from another.
struct PcxSpec {
    int manufacturer = 10;
    int version = 5;
    int bitsPerPlane = 8;
    int planes = 1;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int bytesPerLine = 2;
    Bytes headerColours;
    // Scanline bytes as stored (already run-length encoded).
    Bytes data;
    // Appended after the data with its marker byte.
    Bytes tailColours;
    int marker = 12;
};

// Starts from 128 zero bytes and patches the header fields in place, so an unset field stays 0.
// The scanlines follow at offset 128. The values are written as given, even when they contradict
// each other, which lets the refusal test describe broken files.
QByteArray makePcx(const PcxSpec& spec)
{
    kvtest::ByteWriter bytes;
    bytes.zeros(128);
    bytes.setU8(0, std::uint32_t(spec.manufacturer));
    bytes.setU8(1, std::uint32_t(spec.version));
    bytes.setU8(2, 1);
    bytes.setU8(3, std::uint32_t(spec.bitsPerPlane));
    bytes.setU16(4, std::uint32_t(spec.xMin));
    bytes.setU16(6, std::uint32_t(spec.yMin));
    bytes.setU16(8, std::uint32_t(spec.xMax));
    bytes.setU16(10, std::uint32_t(spec.yMax));
    // The header's colour table has room for 16 colours of 3 bytes at offset 16; the bound keeps a
    // longer list from running into the fields behind it.
    for (std::size_t i = 0; i < spec.headerColours.size() && i < 48; ++i)
        bytes.setU8(16 + i, spec.headerColours[i]);
    bytes.setU8(65, std::uint32_t(spec.planes));
    bytes.setU16(66, std::uint32_t(spec.bytesPerLine));
    bytes.raw(spec.data.data(), spec.data.size());
    // Without tail colours the marker byte is left out too, so such a file ends with its
    // scanlines.
    if (!spec.tailColours.empty())
        bytes.u8(std::uint32_t(spec.marker)).raw(spec.tailColours.data(), spec.tailColours.size());
    return bytes.bytes();
}

// Entry n of the 256 is the gray 255 - n, the reverse of a plain gray ramp. Index 2 therefore
// gives 253 through the table but 2 as a gray level, and a test can tell which of the two was
// used.
Bytes grayTable()
{
    Bytes table(768);
    for (int i = 0; i < 768; ++i)
        table[std::size_t(i)] = std::uint8_t(255 - i / 3);
    return table;
}

using PcxLoad = kvtest::ReaderLoad;

class PcxReader : public testing::Test {
protected:
    // Each call overwrites the same file, so only the latest picture exists on disk.
    PcxLoad load(const QByteArray& file)
    {
        const QString path = m_dir.filePath(QStringLiteral("picture.pcx"));
        kvtest::writeFile(path, file);
        return kvtest::loadWith(ImgLoadPcx, path);
    }
    QTemporaryDir m_dir;
};

TEST_F(PcxReader, LoadsEveryLayout)
{
    PcxSpec rgb;
    rgb.bitsPerPlane = 8;
    rgb.planes = 3;
    rgb.xMax = 1;
    rgb.data = {10, 11, 20, 21, 30, 31};

    // 0xC2 is a run of two, so the line unpacks to 2, 2, 9, 9. The picture is 3 wide and the
    // fourth byte is padding that must not show up as a pixel.
    PcxSpec indexed;
    indexed.xMax = 2;
    indexed.bytesPerLine = 4;
    indexed.data = {0xC2, 2, 0xC2, 9};
    indexed.tailColours = grayTable();
    // Copied after the table is set, so the two files differ in the marker byte alone.
    PcxSpec noMarker = indexed;
    noMarker.marker = 13;

    // Four planes of one bit: pixel 0 has bits 0 and 2, pixel 1 bit 3.
    PcxSpec planar;
    planar.version = 3;
    planar.bitsPerPlane = 1;
    planar.planes = 4;
    planar.xMax = 1;
    planar.bytesPerLine = 1;
    planar.headerColours.resize(48);
    for (int i = 0; i < 48; ++i)
        planar.headerColours[std::size_t(i)] = std::uint8_t(i * 5);
    // Pixel 0 has index 1 + 4 = 5, whose colour starts at table byte 15: 15 * 5 = 75. Pixel 1 has
    // index 8, starting at byte 24: 120.
    planar.data = {0x80, 0x00, 0x80, 0x40};

    // Seven pixels of four bits in one plane: indices 1..7.
    PcxSpec nibbles = planar;
    nibbles.bitsPerPlane = 4;
    nibbles.planes = 1;
    nibbles.xMax = 6;
    nibbles.bytesPerLine = 4;
    // The high nibble comes first: 0x12 holds pixels 1 and 2. The last low nibble is padding.
    nibbles.data = {0x12, 0x34, 0x56, 0x70};
    Bytes nibbleColours;
    for (int i = 1; i <= 7; ++i)
        for (int c = 0; c < 3; ++c)
            nibbleColours.push_back(std::uint8_t((i * 3 + c) * 5));

    PcxSpec mono;
    mono.version = 2;
    mono.bitsPerPlane = 1;
    mono.xMin = 10;
    mono.xMax = 19;
    mono.bytesPerLine = 2;
    mono.headerColours = {1, 2, 3, 250, 251, 252};
    // 0xA5 has its two top bits set and would read as a run length, so it is stored as a run of
    // one. The bits 10100101 01 are the ten pixels that mono10 spells out.
    mono.data = {0xC1, 0xA5, 0x40};
    PcxSpec darkMono = mono;
    darkMono.headerColours.clear();

    // Two planes of one bit: four colours from the header table.
    PcxSpec twoPlanes = mono;
    twoPlanes.planes = 2;
    twoPlanes.xMin = 0;
    twoPlanes.xMax = 1;
    twoPlanes.bytesPerLine = 1;
    twoPlanes.headerColours = {0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30};
    // Plane 0 is 0x80 and plane 1 is 0xC0, again a run of one. Pixel 0 has both bits, index 3, and
    // pixel 1 only the second, index 2.
    twoPlanes.data = {0x80, 0xC1, 0xC0};

    // A run of 63 that starts 2 bytes before a scanline's end fills those 2
    // and no more; the next scanline starts with the next run.
    PcxSpec runs;
    runs.xMax = 3;
    runs.yMax = 1;
    runs.bytesPerLine = 4;
    runs.data = {1, 2, 0xFF, 7, 0xC4, 9};

    auto mono10 = [](Bytes zero, Bytes one) {
        Bytes out;
        for (int bit : {1, 0, 1, 0, 0, 1, 0, 1, 0, 1})
            out.insert(out.end(), bit ? one.begin() : zero.begin(), bit ? one.end() : zero.end());
        return out;
    };
    struct Case {
        const char* name;
        PcxSpec spec;
        std::uint32_t width, height;
        Bytes expected;
    } cases[] = {
        {"24 bits as three planes, plane 0 red", rgb, 2, 1, {10, 20, 30, 11, 21, 31}},
        {"256 colours from the table after marker 12", indexed, 3, 1, {253, 253, 253, 253, 253, 253, 246, 246, 246}},
        {"another marker gives gray levels", noMarker, 3, 1, {2, 2, 2, 2, 2, 2, 9, 9, 9}},
        {"16 colours from 4 planes", planar, 2, 1, {75, 80, 85, 120, 125, 130}},
        {"16 colours packed in nibbles, 7 wide", nibbles, 7, 1, nibbleColours},
        {"monochrome 10 wide from xmin 10", mono, 10, 1, mono10({1, 2, 3}, {250, 251, 252})},
        {"monochrome with an empty table is black", darkMono, 10, 1, Bytes(30, 0)},
        {"two planes of one bit", twoPlanes, 2, 1, {30, 30, 30, 20, 20, 20}},
        {"runs end with their scanline", runs, 4, 2, {1, 1, 1, 2, 2, 2, 7, 7, 7, 7, 7, 7,
                                                      9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PcxLoad got = load(makePcx(row.spec));
        EXPECT_EQ(got.code, IMGERR_OK);
        EXPECT_EQ(got.width, row.width);
        EXPECT_EQ(got.height, row.height);
        EXPECT_EQ(got.pixels, row.expected);
    }
}

TEST_F(PcxReader, RefusesWhatItCannotRead)
{
    // A valid picture of two gray pixels. Each case spoils a copy of it, so a refusal comes from
    // that change and not from the base.
    PcxSpec good;
    good.xMax = 1;
    good.data = {5, 6};
    auto with = [&](auto change) {
        PcxSpec spec = good;
        change(spec);
        return makePcx(spec);
    };
    struct Case {
        const char* name;
        // Finished bytes rather than a spec, because one case cuts the file off inside its header.
        QByteArray file;
    } cases[] = {
        {"version 4", with([](PcxSpec& s) { s.version = 4; })},
        {"version 1", with([](PcxSpec& s) { s.version = 1; })},
        {"not made by ZSoft", with([](PcxSpec& s) { s.manufacturer = 11; })},
        {"shorter than its header", makePcx(good).left(100)},
        {"ends inside the scanlines", with([](PcxSpec& s) { s.yMax = 1; })},
        {"ends inside a run", with([](PcxSpec& s) { s.data = {5, 0xC2}; })},
        {"bytes per line shorter than a row", with([](PcxSpec& s) { s.bytesPerLine = 1; })},
        {"no bytes per line", with([](PcxSpec& s) { s.bytesPerLine = 0; })},
        {"negative bytes per line", with([](PcxSpec& s) { s.bytesPerLine = -2; })},
        {"16 bits per pixel", with([](PcxSpec& s) { s.planes = 2; })},
        {"24 bits not as three 8-bit planes", with([](PcxSpec& s) { s.bitsPerPlane = 24; })},
        {"32 bits", with([](PcxSpec& s) { s.planes = 4; })},
        {"no planes", with([](PcxSpec& s) { s.planes = 0; })},
        {"zero width", with([](PcxSpec& s) { s.xMin = 1; s.xMax = 0; })},
        {"too big for its data", with([](PcxSpec& s) { s.xMax = 9999; s.yMax = 9999; s.bytesPerLine = 10000; })},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PcxLoad got = load(row.file);
        EXPECT_TRUE(got.pixels.empty());
        EXPECT_EQ(got.code, IMGERR_PCX);
        // Loading the good file after each failure shows that the error code does not stick.
        EXPECT_EQ(load(makePcx(good)).code, IMGERR_OK) << "a success after a failure leaves 0";
    }
}

TEST_F(PcxReader, RefusesBadArgumentsAndMissingFiles)
{
    // Distinct non-zero values, so that a write to either output would be noticed.
    std::uint32_t width = 5;
    std::uint32_t height = 6;
    EXPECT_EQ(ImgLoadPcx(nullptr, &width, &height), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_BADARG);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 6u);
    const std::string missing = m_dir.filePath(QStringLiteral("absent.pcx")).toStdString();
    EXPECT_EQ(ImgLoadPcx(missing.c_str(), &width, &height), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_OPEN);
}

} // namespace
