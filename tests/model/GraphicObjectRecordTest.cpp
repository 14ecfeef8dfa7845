#include "GraphicObjectTestFixtures.h"
#include "TestSupport.h"

#include "imaging/ImgResult.h"
#include "platform/win/Exceptions.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::Bytes;
using kvtest::loadRecord;
using kvtest::storeRecord;

// The image block of an object without images and default colours.
Bytes& emptyImageBlock(Bytes& b)
{
    b.repeat(3, 0);                          // transparent flags
    b.i32(0xFFFFFF).i32(0).i32(0xFFFFFF);    // colours
    b.repeat(3, 0);                          // no images
    b.repeat(4, 0);                          // offsets
    b.str("").str("").str("");
    return b.repeat(6, 0);
}

// A default object's record up to and including field 18.
Bytes& defaultHead(Bytes& b)
{
    b.str("").str("").str("").str("").str(""); // command, params, sounds, group
    b.i32(0).i32(0);                           // click command, kind
    b.repeat(4, 0);                            // rectangle
    b.str("");                                 // label
    b.repeat(5, 0);                            // style .. reserved
    b.str("").str("");                         // over target, click target 1
    return b.i32(0).i32(0);                    // over action, click action 1
}

// Everything after the point list of a default object.
Bytes& defaultTail(Bytes& b)
{
    b.i32(0).i32(0).i32(1).i32(0).i32(0);      // hidden, initial, shown, reserved
    b.repeat(4, 0);                            // saved rectangle
    b.f64(0.5).i32(0).i32(0);                  // opacity, alpha, reserved
    b.str("").i32(0);                          // text, no members
    b.i32(20).i32(0).i32(0).i32(0).i32(400);   // font metrics
    b.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(32);
    return b.str("Arial").i32(0);              // face, no metafile
}

QByteArray defaultRecord(bool withVersion2Fields)
{
    Bytes b;
    defaultHead(b);
    if (withVersion2Fields)
        b.str("").i32(0);
    b.i32(0).i32(0); // actions, clone
    emptyImageBlock(b);
    b.i32(0); // no points
    defaultTail(b);
    return b.bytes();
}

TEST(GraphicObjectRecord, DefaultObjectStoresItsExactRecord)
{
    CGraphicObject object;
    const QByteArray bytes = storeRecord(object);
    EXPECT_EQ(bytes.size(), 251);
    EXPECT_EQ(bytes, defaultRecord(true));

    const QByteArray block = kvtest::storeWith([&](core::Archive& ar) { object.SerializeImageBlock(ar); });
    Bytes expected;
    EXPECT_EQ(block.size(), 79);
    EXPECT_EQ(block, emptyImageBlock(expected).bytes());
}

TEST(GraphicObjectRecord, CloneHasNoImageBlock)
{
    CGraphicObject clone;
    clone.m_nKind = KIND_BITMAP;
    clone.m_bClone = 1;
    clone.m_strText = "Bitmap1";
    clone.m_points = {{5, 6}};
    Bytes b;
    defaultHead(b);
    // The kind is the sixth int32 after five empty strings.
    QByteArray head = b.bytes();
    head[5 + 4] = char(KIND_BITMAP);
    Bytes expected;
    expected.raw(head).str("").i32(0).i32(0).i32(1); // target 2, action 2, actions, clone
    expected.i32(1).i32(5).i32(6);                   // points right after the flag
    EXPECT_EQ(storeRecord(clone).left(expected.bytes().size()), expected.bytes());
    EXPECT_EQ(storeRecord(clone).size(), 251 - 79 + 8 + 7);

    auto loaded = loadRecord(storeRecord(clone));
    EXPECT_EQ(loaded->m_bClone, 1);
    EXPECT_EQ(loaded->m_strText, "Bitmap1");
    EXPECT_EQ(storeRecord(*loaded), storeRecord(clone));
}

// Store, load and store again gives the same bytes for every kind, in every
// layout that has the version-2 fields; version 1 reads the shorter record.
TEST(GraphicObjectRecord, EveryKindRoundTripsInEveryVersion)
{
    for (const std::int32_t kind : kvtest::allKinds()) {
        for (const int version : {3, 2}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " version " << version);
            auto object = kvtest::sampleObject(kind, "Object");
            const QByteArray bytes = storeRecord(*object);
            std::size_t consumed = 0;
            auto loaded = loadRecord(bytes, version, &consumed);
            EXPECT_EQ(consumed, std::size_t(bytes.size()));
            EXPECT_EQ(storeRecord(*loaded), bytes);
            EXPECT_EQ(loaded->m_strClickTarget2, "Target2");
            EXPECT_EQ(loaded->HasImage(0), object->HasImage(0));
            EXPECT_EQ(loaded->m_imageSize, object->m_imageSize);
            EXPECT_EQ(loaded->m_points, object->m_points);
            EXPECT_EQ(loaded->m_members, object->m_members);
            EXPECT_EQ(bool(loaded->m_pMetaFile), kind == KIND_METAFILE);
        }
    }
}

TEST(GraphicObjectRecord, VersionOneRecordLacksTheSecondTargetAndGainsItWhenSaved)
{
    std::size_t consumed = 0;
    auto loaded = loadRecord(defaultRecord(false), 1, &consumed);
    EXPECT_EQ(consumed, std::size_t(defaultRecord(false).size()));
    EXPECT_EQ(loaded->m_strClickTarget2, "");
    EXPECT_EQ(loaded->m_nClickAction2, 0);
    EXPECT_EQ(storeRecord(*loaded), defaultRecord(true));

    // A version-1 object with its own values loses nothing but the two
    // fields it never had.
    auto object = kvtest::sampleObject(KIND_BITMAP, "Pic");
    object->m_strClickTarget2.clear();
    object->m_nClickAction2 = 0;
    QByteArray current = storeRecord(*object);
    QByteArray old = current;
    // Field 19 (an empty string) and 20 sit after "Target1", two int32 on.
    const qsizetype at = current.indexOf("Target1") + 7 + 8;
    old.remove(at, 5);
    EXPECT_EQ(storeRecord(*loadRecord(old, 1)), current);
}

TEST(GraphicObjectRecord, FaceNameOfMoreThan31CharactersIsNotTaken)
{
    struct Row {
        const char* name;
        std::string stored;
        std::string expected;
    } rows[] = {
        {"31 characters", std::string(31, 'F'), std::string(31, 'F')},
        {"32 characters", std::string(32, 'F'), "Arial"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = defaultRecord(true);
        bytes.chop(4 + 6);
        Bytes b;
        b.raw(bytes).str(row.stored).i32(0);
        EXPECT_EQ(loadRecord(b.bytes())->GetFaceName(), row.expected);
    }
}

TEST(GraphicObjectRecord, AnyNonZeroMetafileFlagReadsThePicture)
{
    for (const std::int32_t flag : {1, 7, -1}) {
        SCOPED_TRACE(flag);
        QByteArray bytes = defaultRecord(true);
        bytes.chop(4);
        Bytes b;
        b.raw(bytes).i32(flag).raw(kvtest::metafileRecord());
        std::size_t consumed = 0;
        auto loaded = loadRecord(b.bytes(), 3, &consumed);
        EXPECT_EQ(consumed, std::size_t(b.bytes().size()));
        ASSERT_TRUE(loaded->m_pMetaFile);
        EXPECT_TRUE(loaded->m_pMetaFile->HasPicture());
        Bytes again;
        again.raw(bytes).i32(1).raw(kvtest::metafileRecord());
        EXPECT_EQ(storeRecord(*loaded), again.bytes());
    }
}

TEST(GraphicObjectRecord, CountsOfZeroOrLessReadAsEmptyLists)
{
    QByteArray bytes = defaultRecord(true);
    // The point count sits right after the image block.
    const qsizetype points = 73 + 79;
    const qsizetype members = bytes.size() - (4 + 6 + 8 + 20 + 4);
    for (const std::int32_t count : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(count);
        QByteArray b = bytes;
        Bytes c;
        c.i32(count);
        b.replace(points, 4, c.bytes());
        b.replace(members, 4, c.bytes());
        auto loaded = loadRecord(b);
        EXPECT_TRUE(loaded->m_points.empty());
        EXPECT_TRUE(loaded->m_members.empty());
    }
}

// Image sizes of the first image slot, read from an otherwise default record.
QByteArray recordWithImage1(std::int32_t width, std::int32_t height, qsizetype pixelBytes)
{
    const QByteArray base = defaultRecord(true);
    const qsizetype slot = 73 + 24;
    Bytes b;
    b.raw(base.left(slot)).i32(1).i32(width).i32(height).raw(QByteArray(pixelBytes, '\x55'));
    b.raw(base.mid(slot + 4));
    return b.bytes();
}

TEST(GraphicObjectRecord, EmptyImageReadsAsAbsent)
{
    for (const auto& [w, h] : {std::pair{0, 0}, {0, 7}, {7, 0}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        auto loaded = loadRecord(recordWithImage1(w, h, 0));
        EXPECT_FALSE(loaded->HasImage(0));
        EXPECT_EQ(loaded->m_imageSize[0], win::Size{});
        EXPECT_EQ(storeRecord(*loaded), defaultRecord(true));
    }
    auto loaded = loadRecord(recordWithImage1(2, 1, 6));
    ASSERT_TRUE(loaded->HasImage(0));
    EXPECT_EQ(loaded->m_imageSize[0], (win::Size{2, 1}));
}

// Pixels that disagree with their size would make the saved file unreadable.
TEST(GraphicObjectRecord, MismatchedPixelsAreStoredAsNoImage)
{
    CGraphicObject object;
    object.m_pImage[0].assign(5, 0x11);
    object.m_imageSize[0] = {2, 2};
    EXPECT_EQ(storeRecord(object), defaultRecord(true));
}

TEST(GraphicObjectRecord, HostileRecordsFailAsArchiveErrors)
{
    const QByteArray base = defaultRecord(true);
    auto withCount = [&](qsizetype at, std::int32_t count) {
        QByteArray b = base;
        Bytes c;
        c.i32(count);
        b.replace(at, 4, c.bytes());
        return b;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"negative width", recordWithImage1(-1, 4, 0)},
        {"negative height", recordWithImage1(4, INT32_MIN, 0)},
        {"size past the end", recordWithImage1(1000, 1000, 10)},
        {"size overflowing 32 bits", recordWithImage1(0x7FFFFFFF, 0x7FFFFFFF, 0)},
        {"point count past the end", withCount(73 + 79, 0x10000000)},
        {"member count past the end", withCount(base.size() - (4 + 6 + 8 + 20 + 4), 0x7FFFFFFF)},
        {"metafile size past the end", [&] {
             QByteArray b = base;
             b.chop(4);
             Bytes c;
             c.raw(b).i32(1).raw(QByteArray(24, '\0')).i32(-1);
             return c.bytes();
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(loadRecord(row.bytes), win::ArchiveException);
    }
}

// A picture really stored but beyond what can be drawn fails the load as
// the memory it needs, not as an object that draws blank.
TEST(GraphicObjectRecord, PictureTooLargeToDrawFailsAsOutOfMemory)
{
    const std::uint64_t limit = imaging::maxPixels();
    imaging::setMaxPixels(20);
    EXPECT_THROW(loadRecord(recordWithImage1(5, 5, 75)), std::bad_alloc);
    EXPECT_TRUE(loadRecord(recordWithImage1(5, 4, 60))->HasImage(0));
    imaging::setMaxPixels(limit);
}

TEST(GraphicObjectRecord, EveryTruncationFails)
{
    auto object = kvtest::sampleObject(KIND_BITMAP, "Pic");
    object->m_points = {{1, 2}};
    object->m_members = {"m"};
    object->m_pMetaFile = kvtest::sampleMetaFile();
    const QByteArray bytes = storeRecord(*object);
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(loadRecord(bytes.left(n)), win::ArchiveException);
    }
}

} // namespace
