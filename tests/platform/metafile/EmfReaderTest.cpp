/*
 * Builds metafiles with EmfRecorder, reads them back through the EMF reader functions and checks
 * what is accepted. smallEmf() supplies one good metafile of three records, and the damage table
 * alters a fresh copy of it for each row. Three answers are compared per row: whether the header
 * parses, how many records the walk visits and whether the whole is well formed. The field-read
 * test needs no metafile and works on a record built by hand.
 */
#include "ByteWriter.h"

#include "platform/metafile/EmfReader.h"
#include "platform/metafile/EmfRecorder.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> smallEmf()
{
    gdi::EmfRecorder rec;
    rec.begin(gdi::EMR_RECTANGLE);
    rec.putRect({1, 2, 3, 4});
    rec.touch(1, 2);
    rec.touch(3, 4);
    return rec.finish({0, 0, 100, 100});
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    // The writer's result is assigned back to b, so the patch lands in the caller's vector and a
    // damage function needs no return value.
    b = kvtest::ByteWriter(b).setU32(at, v).vector();
}

TEST(EmfReader, RecorderWritesWhatTheReaderAccepts)
{
    const std::vector<std::uint8_t> emf = smallEmf();
    ASSERT_TRUE(gdi::isWellFormedEmf(emf.data(), emf.size()));
    const auto h = gdi::parseEmfHeader(emf.data(), emf.size());
    EXPECT_EQ(h->bounds, (win::Rect{1, 2, 3, 4}));
    EXPECT_EQ(h->frame, (win::Rect{0, 0, 100, 100}));
    EXPECT_EQ(h->records, 3u);
    // No object was created, so the count of 1 is the reserved index 0 alone.
    EXPECT_EQ(h->handles, 1);
    std::vector<std::uint32_t> types;
    EXPECT_TRUE(gdi::forEachEmfRecord(emf.data(), emf.size(), [&](const gdi::EmfRecord& r) {
        types.push_back(r.type);
        return true;
    }));
    EXPECT_EQ(types, (std::vector<std::uint32_t>{gdi::EMR_HEADER, gdi::EMR_RECTANGLE, gdi::EMR_EOF}));

    gdi::EmfRecorder empty;
    // With nothing drawn the bounds come out inverted, right -1 left of 0, and that still counts
    // as well formed.
    const std::vector<std::uint8_t> nothing = empty.finish({0, 0, 10, 10});
    ASSERT_TRUE(gdi::isWellFormedEmf(nothing.data(), nothing.size()));
    EXPECT_EQ(gdi::parseEmfHeader(nothing.data(), nothing.size())->bounds, (win::Rect{0, 0, -1, -1}));
}

TEST(EmfReader, DamagedMetafilesAreRefusedOrCutShort)
{
    const std::vector<std::uint8_t> good = smallEmf();
    // The rectangle record takes 24 bytes, 8 for type and size and 16 for coordinates. Its size
    // field is therefore at 112, and the 20-byte end-of-file record starts at 132.
    const std::size_t rect = 108;  // the rectangle record after the header
    struct Row {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool header;        // the header is still accepted
        std::size_t walked; // records visited
    };
    // A bad record size ends the walk at that record, leaving only the header visited. Wrong
    // totals in the header do not stop it: all 3 records are visited, yet the metafile is not well
    // formed.
    const Row rows[] = {
        {"intact", [](auto&) {}, true, 3},
        {"short", [](auto& b) { b.resize(80); }, false, 0},
        {"not a header record", [](auto& b) { put32(b, 0, 2); }, false, 0},
        {"no signature", [](auto& b) { put32(b, 40, 0x12345678); }, false, 0},
        {"header larger than the bytes", [](auto& b) { put32(b, 4, 4096); }, false, 0},
        {"record of size zero", [&](auto& b) { put32(b, rect + 4, 0); }, true, 1},
        {"record size not a multiple of four", [&](auto& b) { put32(b, rect + 4, 26); }, true, 1},
        {"record running past the end", [&](auto& b) { put32(b, rect + 4, 0x7FFFFFF0); }, true, 1},
        {"end-of-file record missing", [](auto& b) { b.resize(b.size() - 20); }, true, 2},
        {"byte count wrong", [](auto& b) { put32(b, 48, 7); }, true, 3},
        {"record count wrong", [](auto& b) { put32(b, 52, 9); }, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint8_t> bytes = good;
        row.damage(bytes);
        EXPECT_EQ(gdi::parseEmfHeader(bytes.data(), bytes.size()).has_value(), row.header);
        std::size_t walked = 0;
        // A refused header is not walked, so those rows must expect 0 records.
        if (row.header)
            gdi::forEachEmfRecord(bytes.data(), bytes.size(), [&](const gdi::EmfRecord&) {
                ++walked;
                return true;
            });
        EXPECT_EQ(walked, row.walked);
        // The good row is recognised by its name, so renaming "intact" breaks this check.
        EXPECT_EQ(gdi::isWellFormedEmf(bytes.data(), bytes.size()), std::string(row.name) == "intact");
    }
}

TEST(EmfReader, FieldReadsPastARecordGiveZero)
{
    const std::uint8_t bytes[12] = {1, 0, 0, 0, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const gdi::EmfRecord rec{1, 12, bytes};
    EXPECT_EQ(rec.u32(8), 0xFFFFFFFFu);
    // Four bytes from offset 9 would need byte 12, one past the end, so the whole read gives 0 and
    // not the three bytes that exist.
    EXPECT_EQ(rec.u32(9), 0u);
    EXPECT_EQ(rec.u16(11), 0u);
    // Adding this length to 8 in 64 bits wraps round to 7, which a plain sum would take as lying
    // within the 12 bytes.
    EXPECT_FALSE(rec.fits(8, ~std::uint64_t(0)));
    EXPECT_TRUE(rec.fits(12, 0));
}

} // namespace
