/*
 * Checks the metafile parser against hand-built byte arrays, both well-formed and damaged.
 * parseWmf gives no value when the header is refused, and otherwise the records read before the
 * end record or the first bad one. wmfLength answers a narrower question: how many bytes the
 * metafile takes up in a buffer that may hold more. Damaged inputs are spliced from a good file at
 * its fixed offsets: 18 header bytes, the records, then a 6-byte end record.
 */
#include "WmfTestBytes.h"

#include "platform/metafile/WmfReader.h"

#include <gtest/gtest.h>

namespace {

using kvtest::WmfBytes;

const std::uint8_t* bytesOf(const QByteArray& b) { return reinterpret_cast<const std::uint8_t*>(b.constData()); }

TEST(WmfReader, ReadsRecordsUpToTheEndOfFileRecord)
{
    const QByteArray bytes = WmfBytes::redQuadrant().rec(0x0102, {1}).plain();
    const auto pic = gdi::parseWmf(bytesOf(bytes), std::size_t(bytes.size()));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->type, 1);
    EXPECT_EQ(pic->sizeWords * 2, std::uint32_t(bytes.size()));
    // Seven records come from redQuadrant and one is added here; the end-of-file record is not
    // counted.
    ASSERT_EQ(pic->records.size(), 8u);
    EXPECT_EQ(pic->records[0].function, 0x020B);
    EXPECT_EQ(pic->records[6].function, 0x041B);
    EXPECT_EQ(pic->records[6].s16(1), 100);
    EXPECT_EQ(pic->records[6].word(99), 0) << "past the end reads as zero";
}

TEST(WmfReader, PlaceableHeaderKeepsItsBoxAndUnits)
{
    const QByteArray bytes = WmfBytes::placeableHeader(-10, 20, 300, 400, 1440);
    const auto h = gdi::WmfPlaceableHeader::parse(bytesOf(bytes), std::size_t(bytes.size()));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->left, -10);
    EXPECT_EQ(h->top, 20);
    EXPECT_EQ(h->right, 300);
    EXPECT_EQ(h->bottom, 400);
    EXPECT_EQ(h->unitsPerInch, 1440);
    // The header is eleven 16-bit words, 22 bytes, so 21 is one byte short.
    EXPECT_FALSE(gdi::WmfPlaceableHeader::parse(bytesOf(bytes), 21));
}

TEST(WmfReader, DamagedInputStopsReadingWithoutOverrun)
{
    const QByteArray good = WmfBytes().rec(0x0102, {1}).plain();
    // The good record is 4 words, 8 bytes, so its copy ends at byte 26. Reading on after the
    // damage would push the count above 1.
    auto withRecord = [&](const QByteArray& rec) {
        // The good record, then the damaged one, then another good one.
        QByteArray b = good.left(18 + 8) + rec + good.mid(18);
        return b;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        std::optional<std::size_t> records;  // nothing: header refused
    };
    // Record sizes are little-endian word counts that include the 3-word size and function, so 0
    // and 2 are impossible, and 0x0FFFFFFF runs past the buffer.
    const Row rows[] = {
        {"empty", QByteArray(), std::nullopt},
        {"short header", good.left(17), std::nullopt},
        {"type 0", QByteArray(1, '\0') + good.mid(1), std::nullopt},
        {"type 3", QByteArray(1, '\3') + good.mid(1), std::nullopt},
        {"type 2 on disk", QByteArray(1, '\2') + good.mid(1), 1},
        {"header only", good.left(18), 0},
        {"record of size zero", withRecord(QByteArray::fromHex("000000000201")), 1},
        {"record of size two", withRecord(QByteArray::fromHex("020000000201")), 1},
        {"record past the end", withRecord(QByteArray::fromHex("ffffff0f0201")), 1},
        {"record cut in its header", good.left(18 + 8) + QByteArray::fromHex("0400"), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto pic = gdi::parseWmf(bytesOf(row.bytes), std::size_t(row.bytes.size()));
        ASSERT_EQ(pic.has_value(), row.records.has_value());
        if (pic) {
            EXPECT_EQ(pic->records.size(), *row.records);
        }
    }
}

TEST(WmfReader, LengthIsTheSizeFieldOrTheEndOfTheRecords)
{
    const QByteArray good = WmfBytes::redQuadrant().plain();
    const std::uint64_t size = std::uint64_t(good.size());
    // Bytes 6 to 9 hold the file size in words, low byte first.
    auto withSize = [](QByteArray b, std::uint32_t words) {
        for (int i = 0; i < 4; ++i)
            b[6 + i] = char(words >> (8 * i));
        return b;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        std::optional<std::uint64_t> length;
    };
    // The good file is 104 bytes, 52 words. A size field that fits is believed, even with 10 stray
    // bytes behind it. One that does not fit, such as 152 words, makes the length come from
    // walking the records, which must reach the end record.
    const Row rows[] = {
        {"size field exact", good, size},
        {"size field short of the file", good + QByteArray(10, 'x'), size},
        {"size field beyond the file, records end within", withSize(good, 0x7FFFFFFF), size},
        {"size field beyond the file, bytes after the end record",
         withSize(good + QByteArray(4, '\0'), std::uint32_t(size / 2 + 100)), size},
        {"size field beyond the file, no end record", withSize(good.chopped(6), 0x7FFFFFFF), std::nullopt},
        {"size field beyond the file, a record past the end",
         withSize(good.left(18) + QByteArray::fromHex("ffff00000201") + good.mid(18), 0x7FFFFFFF), std::nullopt},
        {"header refused", QByteArray(1, '\3') + good.mid(1), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(gdi::wmfLength(bytesOf(row.bytes), std::size_t(row.bytes.size())), row.length);
    }
}

} // namespace
