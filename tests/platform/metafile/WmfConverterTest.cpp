/*
 * Converts small WMF byte streams to EMF and checks the records that come out. WmfBytes builds the
 * source, convert() parses and converts it and collects the resulting records, and the tests
 * compare types, fields, frame and bounds. Order matters for objects: a create record takes a
 * slot, and later records name that slot by number. The text tests go through addFont(), addText()
 * and lastText() to compare characters with their advances. A final test runs whole files from a
 * corpus directory and is skipped when there is none.
 */
#include "TestSupport.h"
#include "WmfTestBytes.h"

#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverter.h"
#include "platform/metafile/WmfConverterContext.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using kvtest::WmfBytes;

// Keeps the converted bytes together with the records found in them. The records read their fields
// out of bytes, so that buffer must live as long as they do; a copied Emf would have records that
// still refer to the buffer of the original.
struct Emf {
    std::vector<std::uint8_t> bytes;
    std::vector<gdi::EmfRecord> records;
    // Past the end it gives 0, which matches none of the record types the tests look for, so a
    // missing record shows up as a failed comparison.
    std::uint32_t typeAt(std::size_t i) const { return i < records.size() ? records[i].type : 0; }
};

// Runs parse, conversion and walk in one go. A source that does not parse gives an Emf without
// bytes or records. With placeable null, the size of the picture has to come from the metafile
// itself.
Emf convert(const QByteArray& wmf, const gdi::WmfPlaceableHeader* placeable = nullptr)
{
    Emf emf;
    const auto pic = gdi::parseWmf(reinterpret_cast<const std::uint8_t*>(wmf.constData()), std::size_t(wmf.size()));
    if (!pic)
        return emf;
    // Stored before the walk, because the collected records refer to this buffer and not to a
    // temporary.
    emf.bytes = gdi::convertWmfToEmf(*pic, placeable);
    gdi::forEachEmfRecord(emf.bytes.data(), emf.bytes.size(), [&](const gdi::EmfRecord& r) {
        emf.records.push_back(r);
        return true;
    });
    return emf;
}

// Header, map mode, window origin and extent, viewport origin and extent.
constexpr std::size_t kPreamble = 6;

TEST(WmfConverter, WritesAWellFormedHeaderForTheQuadrant)
{
    const Emf emf = convert(WmfBytes::redQuadrant().plain());
    ASSERT_TRUE(gdi::isWellFormedEmf(emf.bytes.data(), emf.bytes.size()));
    const auto h = gdi::parseEmfHeader(emf.bytes.data(), emf.bytes.size());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->version, 0x10000u);
    EXPECT_EQ(h->bytes, emf.bytes.size());
    EXPECT_EQ(h->records, emf.records.size());
    EXPECT_EQ(h->handles, 3) << "two objects and the reserved index 0";
    // 1920 pixels over 508 mm, which is 20 inches, make the 96 dpi that the frame sizes are worked
    // out with; 1440 over 381 mm gives the same.
    EXPECT_EQ(h->device, (win::Size{1920, 1440}));
    EXPECT_EQ(h->millimeters, (win::Size{508, 381}));
    // The 100-unit window at 96 dpi: 100 px, 2646 hundredths of a mm.
    EXPECT_EQ(h->frame, (win::Rect{0, 0, 2646, 2646}));
    EXPECT_EQ(h->bounds, (win::Rect{50, 0, 100, 50}));
    // The first record is the header itself, 108 bytes long.
    EXPECT_EQ(emf.records.front().size, 108u);
    EXPECT_EQ(emf.records.back().type, gdi::EMR_EOF);

    // The window origin and extent appear twice: once in the preamble that the converter writes
    // for the frame, and again from the metafile's own records.
    const std::vector<std::uint32_t> expected = {
        gdi::EMR_HEADER, gdi::EMR_SETMAPMODE, gdi::EMR_SETWINDOWORGEX, gdi::EMR_SETWINDOWEXTEX,
        gdi::EMR_SETVIEWPORTORGEX, gdi::EMR_SETVIEWPORTEXTEX, gdi::EMR_SETWINDOWORGEX,
        gdi::EMR_SETWINDOWEXTEX, gdi::EMR_CREATEBRUSHINDIRECT, gdi::EMR_SELECTOBJECT,
        gdi::EMR_CREATEPEN, gdi::EMR_SELECTOBJECT, gdi::EMR_RECTANGLE, gdi::EMR_EOF};
    std::vector<std::uint32_t> types;
    for (const auto& r : emf.records)
        types.push_back(r.type);
    EXPECT_EQ(types, expected);
    // Index 12 is the rectangle in the list above. Its coordinates start at offset 8, after the
    // type and size.
    EXPECT_EQ(emf.records[12].rect(8), (win::Rect{50, 0, 100, 50}));
}

TEST(WmfConverter, FrameComesFromTheWindowOrThePlaceableBox)
{
    struct Row {
        const char* name;
        QByteArray wmf;
        std::optional<gdi::WmfPlaceableHeader> placeable;
        // In hundredths of a millimetre, so pixels / 96 * 2540: 200 px give 5292 and 20 px give
        // 529.
        win::Rect frame;
        // In device pixels, after scaling. At 48 units per inch the quadrant's 50 to 100 becomes
        // 100 to 200.
        win::Rect bounds;
    };
    // A WMF rectangle stores its sides in reverse: bottom 40, right 30, top 20, left 10. It is 20
    // by 20 and does not start at the origin, so the rows can tell whether the picture was moved.
    // Without any box the bounds begin at 0, while with a placeable box they stay at {10, 20, 30,
    // 40}.
    const QByteArray noWindow = WmfBytes().rec(0x041B, {40, 30, 20, 10}).plain();
    // The 4000-unit window is cut down to 1440 px, the smaller side of the device, and 1440 / 96 *
    // 2540 gives the 38100 of its frame.
    const Row rows[] = {
        // 100 units at 48 per inch: 200 px.
        {"placeable box in inches", WmfBytes::redQuadrant().plain(), gdi::WmfPlaceableHeader{0, 0, 100, 100, 48},
         {0, 0, 5292, 5292}, {100, 0, 200, 100}},
        {"window larger than the device is shrunk", WmfBytes().rec(0x020C, {4000, 4000}).rec(0x041B, {4000, 4000, 0, 0}).plain(),
         std::nullopt, {0, 0, 38100, 38100}, {0, 0, 1440, 1440}},
        {"no window: what it draws", noWindow, std::nullopt, {0, 0, 529, 529}, {0, 0, 20, 20}},
        {"no window, placeable box", noWindow, gdi::WmfPlaceableHeader{0, 0, 50, 50, 96},
         {0, 0, 1323, 1323}, {10, 20, 30, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty optional must reach the converter as a null pointer, and not as a header full
        // of zeros.
        const Emf emf = convert(row.wmf, row.placeable ? &*row.placeable : nullptr);
        ASSERT_TRUE(gdi::isWellFormedEmf(emf.bytes.data(), emf.bytes.size()));
        const auto h = gdi::parseEmfHeader(emf.bytes.data(), emf.bytes.size());
        EXPECT_EQ(h->frame, row.frame);
        EXPECT_EQ(h->bounds, row.bounds);
    }
}

// Each row is a tiny metafile, and the type expected is that of the last record before the
// end-of-file record. Records that come earlier in a row only prepare for it, such as the save
// before a restore.
TEST(WmfConverter, EachRecordBecomesItsEnhancedForm)
{
    const QByteArray dib = WmfBytes::dib24(2, 2, 0x0000FF);
    QByteArray mono = QByteArray::fromHex("28000000" "08000000" "08000000" "0100" "0100" "00000000"
                                          "00000000" "00000000" "00000000" "00000000" "00000000"
                                          "00000000" "ffffff00");
    // The hex above is 48 bytes long, so mono.left(50) in the brush row without rows keeps just 2
    // of these 32.
    mono += QByteArray(32, '\x55');
    // Goes in as the trailing bytes of record 0x06FF and takes slot 0. Creating it writes nothing
    // by itself, as the row that fills it with no brush shows.
    const QByteArray region = QByteArray::fromHex("0000" "0600" "00000000" "2200" "0100" "0200"
                                                  "0000" "0000" "0a00" "0a00" "0200" "0000" "0a00"
                                                  "0000" "0a00" "0200");
    struct Row {
        const char* name;
        WmfBytes wmf;
        std::uint32_t type;  // 0: nothing is written
    };
    // Drawing records that are cut short are dropped, but a cut-short create still writes an
    // object, since later records count on its slot. A blit with a bitmap becomes
    // EMR_STRETCHDIBITS and one without becomes EMR_BITBLT; without a bitmap, record 0x0B41
    // carries one word more, 11 against 10, ahead of the destination size. Device bitmaps pad
    // their rows to 2 bytes: 8 one-bit pixels take 2 bytes, and one 24-bit pixel takes 4. With 8
    // bits per pixel they are skipped.
    const Row rows[] = {
        {"background mode", WmfBytes().rec(0x0102, {1}), gdi::EMR_SETBKMODE},
        {"background colour", WmfBytes().rec(0x0201, {0xFF, 0}), gdi::EMR_SETBKCOLOR},
        {"text colour", WmfBytes().rec(0x0209, {0xFF, 0}), gdi::EMR_SETTEXTCOLOR},
        {"text alignment", WmfBytes().rec(0x012E, {24}), gdi::EMR_SETTEXTALIGN},
        {"fill mode", WmfBytes().rec(0x0106, {2}), gdi::EMR_SETPOLYFILLMODE},
        {"raster operation", WmfBytes().rec(0x0104, {7}), gdi::EMR_SETROP2},
        {"stretch mode", WmfBytes().rec(0x0107, {3}), gdi::EMR_SETSTRETCHBLTMODE},
        {"save", WmfBytes().rec(0x001E, {}), gdi::EMR_SAVEDC},
        {"restore", WmfBytes().rec(0x001E, {}).rec(0x0127, {-1}), gdi::EMR_RESTOREDC},
        {"offset window", WmfBytes().rec(0x020F, {5, 5}), gdi::EMR_SETWINDOWORGEX},
        {"scale window", WmfBytes().rec(0x020C, {100, 100}).rec(0x0410, {1, 2, 1, 2}), gdi::EMR_SETWINDOWEXTEX},
        {"scale window to nothing", WmfBytes().rec(0x0410, {2, 1, 2, 1}), 0},
        {"viewport is the frame's", WmfBytes().rec(0x020E, {10, 10}).rec(0x020D, {1, 1}), 0},
        {"map mode is the frame's", WmfBytes().rec(0x0103, {1}), 0},
        {"escape skipped", WmfBytes().rec(0x0626, {15, 2, 0}), 0},
        {"unknown skipped", WmfBytes().rec(0x0999, {1, 2, 3}), 0},
        {"polygon", WmfBytes().rec(0x0324, {3, 0, 0, 10, 0, 10, 10}), gdi::EMR_POLYGON16},
        {"polyline", WmfBytes().rec(0x0325, {2, 0, 0, 10, 0}), gdi::EMR_POLYLINE16},
        {"poly-polygon", WmfBytes().rec(0x0538, {2, 3, 3, 0, 0, 9, 0, 9, 9, 20, 20, 29, 20, 29, 29}),
         gdi::EMR_POLYPOLYGON16},
        {"poly-polygon with too few points", WmfBytes().rec(0x0538, {2, 3, 30, 0, 0, 9, 0, 9, 9}), 0},
        {"move", WmfBytes().rec(0x0214, {5, 5}), gdi::EMR_MOVETOEX},
        {"line", WmfBytes().rec(0x0213, {5, 5}), gdi::EMR_LINETO},
        {"ellipse", WmfBytes().rec(0x0418, {20, 20, 0, 0}), gdi::EMR_ELLIPSE},
        {"round rectangle", WmfBytes().rec(0x061C, {4, 4, 20, 20, 0, 0}), gdi::EMR_ROUNDRECT},
        {"arc", WmfBytes().rec(0x0817, {0, 20, 20, 0, 20, 20, 0, 0}), gdi::EMR_ARC},
        {"pie", WmfBytes().rec(0x081A, {0, 20, 20, 0, 20, 20, 0, 0}), gdi::EMR_PIE},
        {"chord", WmfBytes().rec(0x0830, {0, 20, 20, 0, 20, 20, 0, 0}), gdi::EMR_CHORD},
        {"pixel", WmfBytes().rec(0x041F, {0xFF, 0, 3, 4}), gdi::EMR_SETPIXELV},
        {"pattern blit", WmfBytes().rec(0x061D, {0x0021, 0x00F0, 10, 10, 0, 0}), gdi::EMR_BITBLT},
        {"text", WmfBytes().rec(0x0521, {2, 'A' | ('B' << 8), 5, 5}), gdi::EMR_EXTTEXTOUTW},
        {"text cut short", WmfBytes().rec(0x0521, {20, 'A' | ('B' << 8)}), 0},
        {"extended text", WmfBytes().rec(0x0A32, {5, 5, 2, 0, 'A' | ('B' << 8), 7, 9}), gdi::EMR_EXTTEXTOUTW},
        {"stretched bits", WmfBytes().rec(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 0, 0}, dib),
         gdi::EMR_STRETCHDIBITS},
        {"stretched bits without bitmap", WmfBytes().rec(0x0B41, {0x0021, 0x00F0, 2, 2, 0, 0, 0, 20, 20, 0, 0}),
         gdi::EMR_BITBLT},
        {"blit of bits", WmfBytes().rec(0x0940, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0}, dib), gdi::EMR_STRETCHDIBITS},
        {"stretch DIB", WmfBytes().rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 0, 0}, dib),
         gdi::EMR_STRETCHDIBITS},
        {"blit of a monochrome device bitmap",
         WmfBytes().rec(0x0922, {0x0020, 0x00CC, 0, 0, 2, 8, 0, 0, 0, 8, 2, 2, 1 | (1 << 8)}, QByteArray("\xF0\x00\x0F\x00", 4)),
         gdi::EMR_STRETCHDIBITS},
        {"stretch of a true-colour device bitmap",
         WmfBytes().rec(0x0B23, {0x0020, 0x00CC, 1, 1, 0, 0, 10, 10, 0, 0, 0, 1, 1, 4, 1 | (24 << 8)}, QByteArray(4, '\x7F')),
         gdi::EMR_STRETCHDIBITS},
        {"device bitmap of a palette device", WmfBytes().rec(0x0922, {0x0020, 0x00CC, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 1 | (8 << 8)}, QByteArray(2, 'x')), 0},
        {"bits to device", WmfBytes().rec(0x0D33, {0, 2, 0, 0, 0, 2, 2, 0, 0}, dib), gdi::EMR_SETDIBITSTODEVICE},
        {"bits whose rows are missing", WmfBytes().rec(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 0, 0}, dib.left(44)), 0},
        {"pattern brush", WmfBytes().rec(0x0142, {5, 0}, mono), gdi::EMR_CREATEDIBPATTERNBRUSHPT},
        {"pattern brush of style BS_PATTERN", WmfBytes().rec(0x0142, {3, 1}, mono), gdi::EMR_CREATEDIBPATTERNBRUSHPT},
        {"pattern brush without its rows", WmfBytes().rec(0x0142, {5, 0}, mono.left(50)), gdi::EMR_CREATEBRUSHINDIRECT},
        {"font", WmfBytes().rec(0x02FB, {-12, 0, 0, 0, 400, 0, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'}),
         gdi::EMR_EXTCREATEFONTINDIRECTW},
        {"font record without a face", WmfBytes().rec(0x02FB, {-12, 0, 0}), gdi::EMR_EXTCREATEFONTINDIRECTW},
        {"palette", WmfBytes().rec(0x00F7, {0x0300, 1, 0x00FF, 0}), gdi::EMR_CREATEPALETTE},
        {"pen deleted", WmfBytes().rec(0x02FA, {0, 1, 0, 0, 0}).rec(0x01F0, {0}), gdi::EMR_DELETEOBJECT},
        {"deleting an empty slot", WmfBytes().rec(0x01F0, {3}), 0},
        {"selecting an empty slot", WmfBytes().rec(0x012D, {3}), 0},
        {"clip region", WmfBytes().rec(0x06FF, {}, region).rec(0x012C, {0}), gdi::EMR_EXTSELECTCLIPRGN},
        {"region by select object", WmfBytes().rec(0x06FF, {}, region).rec(0x012D, {0}), gdi::EMR_EXTSELECTCLIPRGN},
        {"filled region", WmfBytes().rec(0x06FF, {}, region).rec(0x02FC, {0, 0, 0, 0}).rec(0x0228, {0, 1}),
         gdi::EMR_FILLRGN},
        {"region filled with no brush", WmfBytes().rec(0x06FF, {}, region).rec(0x0228, {0, 1}), 0},
        {"rectangle cut short", WmfBytes().rec(0x041B, {50, 100}), 0},
        {"window origin cut short", WmfBytes().rec(0x020B, {7}), 0},
        {"pen cut short still takes its slot", WmfBytes().rec(0x02FA, {0, 1}), gdi::EMR_CREATEPEN},
        {"intersect clip", WmfBytes().rec(0x0416, {10, 10, 0, 0}), gdi::EMR_INTERSECTCLIPRECT},
        {"exclude clip", WmfBytes().rec(0x0415, {10, 10, 0, 0}), gdi::EMR_EXCLUDECLIPRECT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Emf emf = convert(row.wmf.plain());
        ASSERT_TRUE(gdi::isWellFormedEmf(emf.bytes.data(), emf.bytes.size()));
        // The end-of-file record is the very last, so the one before it is the last that the
        // source produced.
        const std::size_t last = emf.records.size() - 2;
        if (row.type == 0) {
            // Nothing was written when the record before the end is still the last of the
            // preamble, index 5. This also catches a stray record of any type, which a comparison
            // of types would not.
            EXPECT_EQ(last, kPreamble - 1);
        } else {
            EXPECT_EQ(emf.typeAt(last), row.type);
        }
    }
}

// Were the pen dropped, the brush would move down to slot 0 and the select of index 1 would find
// an empty slot.
TEST(WmfConverter, ObjectsKeepTheirIndexesWhenACreateIsCutShort)
{
    // A pen record without its fields, a red brush, then the brush selected
    // by its index: slot 1, handle 2.
    const Emf emf = convert(WmfBytes().rec(0x02FA, {}).rec(0x02FC, {0, 0x00FF, 0, 0}).rec(0x012D, {1}).plain());
    // The select is the last thing written before the end-of-file record.
    const gdi::EmfRecord& select = emf.records.at(emf.records.size() - 2);
    ASSERT_EQ(select.type, gdi::EMR_SELECTOBJECT);
    // EMF handles start at 1 because index 0 is reserved, so the handle is the slot plus one.
    EXPECT_EQ(select.u32(8), 2u);
}

// Goes through the handler tables of all six families together, because a clash between two
// families can't be seen within either table. Since the lookup uses the low byte, 0x041B would
// clash with any other function ending in 1B, even though the full numbers differ.
TEST(WmfConverter, EachFunctionHasOneHandler)
{
    std::set<std::uint16_t> functions;
    std::set<int> lowBytes;
    namespace conv = gdi::wmfconv;
    for (const auto family : {conv::stateHandlers(), conv::objectHandlers(), conv::shapeHandlers(),
                              conv::textHandlers(), conv::bitmapHandlers(), conv::clippingHandlers()}) {
        for (const conv::RecordHandler& handler : family) {
            SCOPED_TRACE(handler.function);
            EXPECT_TRUE(functions.insert(handler.function).second);
            EXPECT_TRUE(lowBytes.insert(handler.function & 0xFF).second) << "handlers are found by the low byte";
        }
    }
}

TEST(WmfConverter, TextKeepsItsSpacingAndSymbolFontsTheirPrivateCodes)
{
    const Emf spaced = convert(WmfBytes().rec(0x0A32, {5, 6, 2, 0, 'A' | ('B' << 8), 7, 9}).plain());
    // No font or other object comes first, so the text is the first record after the preamble.
    const gdi::EmfRecord& text = spaced.records[kPreamble];
    ASSERT_EQ(text.type, gdi::EMR_EXTTEXTOUTW);
    // The WMF record gives y before x, 5 and then 6; the enhanced record holds x at offset 36 and
    // y at 40.
    EXPECT_EQ(text.i32(36), 6);
    EXPECT_EQ(text.i32(40), 5);
    ASSERT_EQ(text.u32(44), 2u);
    // Offset 48 holds the place of the characters within the record, and offset 72 that of the
    // advances, which take 4 bytes each.
    EXPECT_EQ(text.u16(text.u32(48)), u'A');
    EXPECT_EQ(text.i32(text.u32(72)), 7);
    EXPECT_EQ(text.i32(text.u32(72) + 4), 9);

    // A SYMBOL_CHARSET font: its bytes are written as U+F000 + byte, with
    // measured advances when the metafile gives none.
    const Emf symbol = convert(WmfBytes()
                                   .rec(0x02FB, {-20, 0, 0, 0, 400, 0, 2 << 8, 0, 0, 'S' | ('y' << 8), 'm' | ('b' << 8), 'o' | ('l' << 8), 0})
                                   .rec(0x012D, {0})
                                   .rec(0x0521, {1, 'a', 5, 5})
                                   .plain());
    // The font is created and selected first, so this text is not at kPreamble and is looked up
    // from the end.
    const gdi::EmfRecord& greek = symbol.records.at(symbol.records.size() - 2);
    ASSERT_EQ(greek.type, gdi::EMR_EXTTEXTOUTW);
    EXPECT_EQ(greek.u16(greek.u32(48)), 0xF061);
    EXPECT_GT(greek.i32(greek.u32(72)), 0);
}

// CreateFontIndirect: height, width, weight and character set, then the face.
WmfBytes& addFont(WmfBytes& w, int height, int width, int charset, const char* face)
{
    // The character set shares a word with another byte field and sits in its high byte, hence the
    // shift by 8. The face follows as raw bytes with its closing zero.
    return w.rec(0x02FB, {height, width, 0, 0, 400, 0, charset << 8, 0, 0}, QByteArray(face) + '\0');
}

// ExtTextOut at (10, 20) of the bytes, with one advance per byte when given.
WmfBytes& addText(WmfBytes& w, const QByteArray& bytes, const std::vector<int>& advances = {})
{
    kvtest::ByteWriter tail;
    // The advances are 16-bit words and have to start on an even offset, so 3 text bytes are
    // padded to 4. The count in the record stays at 3.
    tail.raw(bytes).pad(2);
    for (int a : advances)
        tail.i16(a);
    // The record wants y first, so 20 comes before 10. The count is in bytes, not characters, and
    // the 0 means no options and hence no rectangle before the text.
    return w.rec(0x0A32, {20, 10, int(bytes.size()), 0}, tail.bytes());
}

// Holds copies of the characters and advances, one advance per UTF-16 unit, so it outlives the Emf
// it was read from.
struct TextRecord {
    std::u16string text;
    std::vector<int> advances;
};

// The last text record of the conversion.
TextRecord lastText(const Emf& emf)
{
    TextRecord t;
    for (const gdi::EmfRecord& r : emf.records) {
        if (r.type != gdi::EMR_EXTTEXTOUTW)
            continue;
        // Starts afresh at each text record, so only the last one remains. A conversion without
        // text returns both members empty.
        t = {};
        for (std::uint32_t i = 0; i < r.u32(44); ++i) {
            t.text.push_back(char16_t(r.u16(r.u32(48) + 2 * i)));
            t.advances.push_back(r.i32(r.u32(72) + 4 * i));
        }
    }
    return t;
}

TEST(WmfConverter, TextIsReadInItsFontsCharacterSet)
{
    struct Row {
        const char* name;
        int charset;
        const char* face;
        QByteArray bytes;
        std::vector<int> advances;  // per byte, as the metafile gives them
        std::u16string text;
        std::vector<int> expected;  // empty: measured, each above 0
    };
    // Double-byte advances are summed per character: 10+10, 12+12 and 14+14 give 20, 24 and 28.
    // Symbol faces keep codes such as U+F04A in the EMF even when asked for as ANSI.
    const Row rows[] = {
        {"Shift-JIS", 128, "MS Mincho", QByteArray("\x93\xfa\x96\x7b\x8c\xea"), {10, 10, 12, 12, 14, 14},
         u"日本語", {20, 24, 28}},
        {"Shift-JIS with half-width kana and letters", 128, "MS Gothic", QByteArray("\xb1" "A\x82\xa0"), {},
         u"ｱAあ", {}},
        {"GBK", 134, "SimSun", QByteArray("\xd6\xd0\xce\xc4"), {16, 16, 16, 16}, u"中文", {32, 32}},
        {"GBK measured", 134, "SimSun", QByteArray("\xd6\xd0\xce\xc4"), {}, u"中文", {}},
        {"Cyrillic", 204, "Arial", QByteArray("\xcf\xf0\xe8"), {}, u"При", {}},
        {"ANSI", 0, "Arial", QByteArray("\xe9\x80"), {}, u"é€", {}},
        {"Wingdings keeps the platform's private codes", 2, "Wingdings", QByteArray("J\xfc"), {},
         u"\uF04A\uF0FC", {}},
        {"Wingdings asked for as ANSI", 0, "Wingdings", QByteArray("J"), {}, u"\uF04A", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WmfBytes w;
        // The font goes into slot 0 and must be selected before the text, because the text is
        // decoded with the font in force at that point.
        addFont(w, -24, 0, row.charset, row.face).rec(0x012D, {0});
        addText(w, row.bytes, row.advances);
        const TextRecord t = lastText(convert(w.plain()));
        EXPECT_EQ(t.text, row.text);
        // Has to come before the loop below, which would pass without checking anything if there
        // were no advances.
        ASSERT_EQ(t.advances.size(), row.text.size());
        if (!row.expected.empty()) {
            EXPECT_EQ(t.advances, row.expected);
        } else {
            for (int a : t.advances)
                EXPECT_GT(a, 0);
        }
    }
}

TEST(WmfConverter, JustificationSpreadsItsExtraOverTheSpaces)
{
    // Gives the advances of "a b c" in one fixed font. A negative break count leaves the
    // justification record out altogether, which is not the same as sending a count of 0.
    auto advancesOf = [](int breaks, int extra) {
        WmfBytes w;
        addFont(w, -20, 0, 0, "Arial").rec(0x012D, {0});
        if (breaks >= 0)
            w.rec(0x020A, {breaks, extra});
        addText(w, "a b c");
        return lastText(convert(w.plain())).advances;
    };
    const std::vector<int> plain = advancesOf(-1, 0);
    ASSERT_EQ(plain.size(), 5u);
    // 21 units over 2 spaces are 10 each with 1 left over, so the space at index 1 gains 10 and
    // the one at index 3 gains 11.
    const std::vector<int> justified = advancesOf(2, 21);
    ASSERT_EQ(justified.size(), 5u);
    EXPECT_EQ(justified[1] - plain[1], 10);
    EXPECT_EQ(justified[3] - plain[3], 11) << "the last break takes what whole units leave";
    // The letters sit at the even positions and must not take any of the extra.
    for (int i : {0, 2, 4})
        EXPECT_EQ(justified[std::size_t(i)], plain[std::size_t(i)]);
    EXPECT_EQ(advancesOf(0, 21), plain) << "a break count of 0 ends justification";
}

// Asking for a width equal to the face's own average must leave the text as wide as width 0 does,
// and asking for twice that must double it. A converter that measured with a substitute face's
// average would miss both.
TEST(WmfConverter, AFontsWidthSqueezesByTheRealFacesAverage)
{
    struct Row {
        const char* face;
        int averageWidth;  // the real face's average width at a 100-unit em
    };
    // Arial's and Times New Roman's average widths are 904 and 821 of 2048
    // units per em.
    const Row rows[] = {{"Arial", 44}, {"Times New Roman", 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        auto width = [&](int lfWidth) {
            WmfBytes w;
            // The negative height asks for an em of 100 units, not a cell height, and this is what
            // averageWidth is based on.
            addFont(w, -100, lfWidth, 0, row.face).rec(0x012D, {0});
            addText(w, "the quick brown fox");
            int sum = 0;
            for (int a : lastText(convert(w.plain())).advances)
                sum += a;
            return sum;
        };
        const int natural = width(0);
        // The 3% leaves room for rounding, as each advance is a whole number. Below, 6% of the
        // natural width is the same 3% of the doubled one.
        EXPECT_NEAR(width(row.averageWidth), natural, natural * 0.03);
        EXPECT_NEAR(width(row.averageWidth * 2), 2 * natural, natural * 0.06);
    }
}

TEST(WmfConverter, CorpusConvertsToWellFormedMetafiles)
{
    const QString dir = kvtest::corpusDir();
    // A machine without the corpus skips the test, but a corpus directory without any .wmf files
    // fails it below, so an empty folder can't pass unnoticed.
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QStringList files = QDir(dir + "/wmf").entryList({"*.wmf"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray file = kvtest::readFile(dir + "/wmf/" + name);
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.constData());
        // Gives an empty optional when the file does not start with a placeable header, and the
        // file is then converted as it is.
        const auto placeable = gdi::WmfPlaceableHeader::parse(p, std::size_t(file.size()));
        // The placeable header is 22 bytes long and comes before the standard one. It is cut off
        // because convert() expects the bytes to begin with the standard header.
        const QByteArray wmf = placeable ? file.mid(22) : file;
        const Emf emf = convert(wmf, placeable ? &*placeable : nullptr);
        EXPECT_TRUE(gdi::isWellFormedEmf(emf.bytes.data(), emf.bytes.size()));
        // The preamble and the end-of-file record make 7, so a file must add at least one record
        // of its own.
        EXPECT_GT(emf.records.size(), kPreamble + 1);
    }
}

} // namespace
