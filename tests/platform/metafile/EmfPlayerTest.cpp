/*
 * Plays enhanced metafiles onto small white images and judges the player by the pixels left there.
 * The metafiles are converted from hand-written WMF records, written record by record through
 * EmfRecorder, or read from corpus files; nearly all of them then go through render(), and the
 * tests probe single pixels, count ink or compare two pictures. Helpers that write a record must
 * put its fields in the exact order and at the exact offsets of the EMF format, because bitmap and
 * text offsets are written as plain numbers. Later tests feed damaged or extreme records, where
 * drawing nothing or merely surviving is the result wanted.
 */
#include "TestSupport.h"
#include "WmfTestBytes.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/metafile/EmfMetaFile.h"
#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/EmfPlayerContext.h"
#include "platform/metafile/EmfRecorder.h"
#include "platform/metafile/WmfReader.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>

namespace {

using kvtest::WmfBytes;

// Passing no placeable header converts the records alone; with one, its box and units per inch
// take part in working out the picture's frame.
std::unique_ptr<gdi::EmfMetaFile> fromWmf(const QByteArray& wmf, const gdi::WmfPlaceableHeader* placeable = nullptr)
{
    return gdi::EmfMetaFile::fromWinMetaFileBits(reinterpret_cast<const std::uint8_t*>(wmf.constData()),
                                                 std::size_t(wmf.size()), placeable);
}

// The result of playEmf is dropped on purpose: damaged metafiles come through here too, and their
// tests look at the pixels or only need the call to return. The white background is what inkCount
// and inkBox measure against.
QImage render(const std::vector<std::uint8_t>& emf, const win::Rect& rect, QSize size = {100, 100})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto dc = gdi::DeviceContext::createOnImage(image);
    gdi::playEmf(*dc, emf.data(), emf.size(), rect);
    return image;
}

// Only pure red counts, so a blended edge pixel is not red although inkCount counts it.
bool isRed(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 0, 0); }

int inkCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Grows a null rectangle by one pixel at a time, so a blank image gives a null box. Like any
// QRect, its right and bottom are the last inked column and row, not one past them.
QRect inkBox(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Walks the size of the first image, so the second must be at least as large.
int differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(EmfPlayer, FrameMapsOntoTheRectangleAndFlippedRectanglesMirror)
{
    const auto emf = fromWmf(WmfBytes::redQuadrant().plain());
    ASSERT_TRUE(emf);
    struct Row {
        const char* name;
        win::Rect rect;
        QPoint redCorner;  // a point well inside the quarter that must be red
    };
    // The drawn quarter is the upper right one. Swapping top and bottom of the target moves it to
    // (75, 75), swapping left and right to (25, 25), and both to (25, 75).
    const Row rows[] = {
        {"as drawn", {0, 0, 100, 100}, {75, 25}},
        {"vertical flip", {0, 100, 100, 0}, {75, 75}},
        {"horizontal flip", {100, 0, 0, 100}, {25, 25}},
        {"both", {100, 100, 0, 0}, {25, 75}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage img = render(emf->bits(), row.rect);
        for (QPoint p : {QPoint(25, 25), QPoint(75, 25), QPoint(25, 75), QPoint(75, 75)})
            EXPECT_EQ(isRed(img, p.x(), p.y()), p == row.redCorner) << p.x() << "," << p.y();
        // The quarter covers its half of the target to the pixel.
        const int x = row.redCorner.x() > 50 ? 52 : 47, y = row.redCorner.y() > 50 ? 52 : 47;
        // The probe lies two pixels inside the quarter's inner corner: 52 when the quarter starts
        // at 50, 47 when it ends at 49. A quarter that is placed or scaled wrongly by more than
        // that misses it.
        EXPECT_TRUE(isRed(img, x, y));
        // A quarter of 100 x 100 is 50 x 50 = 2500 pixels. The tolerance of 101 admits one extra
        // row and column, as 51 x 51 is 2601.
        EXPECT_NEAR(inkCount(img), 2500, 101);
    }
}

TEST(EmfPlayer, PlacementStretchesIntoAnyRectangle)
{
    const auto emf = fromWmf(WmfBytes::redQuadrant().plain());
    // The target is 40 wide and 80 tall, so its upper right quarter spans x 40 to 60 and y 10 to
    // 50. The probes lie inside it, left of it, below it and right of the whole target.
    const QImage img = render(emf->bits(), {20, 10, 60, 90});
    EXPECT_TRUE(isRed(img, 50, 20));
    EXPECT_FALSE(isRed(img, 30, 20));
    EXPECT_FALSE(isRed(img, 50, 60));
    EXPECT_FALSE(isRed(img, 70, 20));
}

TEST(EmfPlayer, PlaceableAndPlainMetafilesDrawTheSamePixels)
{
    // The box gives the metafile a physical size of 100/1440 inch, so its frame differs from the
    // plain one's. Playing maps either frame onto the same rectangle, hence equal pixels.
    const gdi::WmfPlaceableHeader box{0, 0, 100, 100, 1440};
    const auto plain = fromWmf(WmfBytes::redQuadrant().plain());
    const auto placeable = fromWmf(WmfBytes::redQuadrant().plain(), &box);
    ASSERT_TRUE(plain && placeable);
    EXPECT_NE(plain->header().frame, placeable->header().frame);
    EXPECT_EQ(render(plain->bits(), {0, 0, 80, 60}), render(placeable->bits(), {0, 0, 80, 60}));
}

// Builds a WMF that writes "FLP" in a bold 30-unit Arial. WMF parameters put y before x, and names
// and strings are packed two characters to a word, low byte first. A negative extent comes with a
// window origin of y = 100, so y = 80 under an extent of -100 lands at (80 - 100) / -100 = 0.2 of
// the height, the same place as y = 20 under an extent of 100.
QByteArray textWmf(int extY, int y)
{
    return WmfBytes()
        .rec(0x020B, {extY < 0 ? 100 : 0, 0})
        .rec(0x020C, {extY, 100})
        .rec(0x02FB, {-30, 0, 0, 0, 700, 0, 0, 0, 3, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'})
        .rec(0x012D, {0})
        .rec(0x0102, {1})
        .rec(0x0521, {3, 'F' | ('L' << 8), 'P', y, 10})
        .plain();
}

TEST(EmfPlayer, TextIsUprightUnderTheMappingAndMirroredByAFlippedTarget)
{
    const auto text = fromWmf(textWmf(100, 20));
    const auto upsideDownWindow = fromWmf(textWmf(-100, 80));
    ASSERT_TRUE(text && upsideDownWindow);
    const QImage normal = render(text->bits(), {0, 0, 100, 100});
    const int ink = inkCount(normal);
    // The limits below are fractions of this count, so a nearly blank picture must not get that
    // far.
    ASSERT_GT(ink, 100);
    // A window whose y axis points up moves the reference point, not the glyphs.
    EXPECT_LT(differing(normal, render(upsideDownWindow->bits(), {0, 0, 100, 100})), ink / 10);
    // A flipped target mirrors the glyphs with everything else.
    const QImage flipped = render(text->bits(), {100, 0, 0, 100});
    // Mirroring [0, 100) onto itself may land a pixel over.
    const QImage mirrored = normal.mirrored(true, false);
    // The smallest difference over shifts of -1, 0 and 1 pixel counts. Starting from the ink count
    // means that the result can never be worse than the amount of ink in the normal picture.
    int best = ink;
    for (int shift = -1; shift <= 1; ++shift)
        best = std::min(best, differing(flipped, mirrored.copy(shift, 0, 100, 100)));
    // Glyphs drawn mirrored rasterise a little differently; they still sit
    // where the mirror puts them and match it far better than the unmirrored.
    EXPECT_LT(best, differing(flipped, normal) / 2);
    const QRect box = inkBox(normal), flippedBox = inkBox(flipped);
    // In columns 0 to 99 the mirror of column x is 99 - x, so the right edge of the normal text
    // gives the left edge of the flipped one. The top edge must stay where it was.
    EXPECT_NEAR(flippedBox.left(), 99 - box.right(), 2);
    EXPECT_NEAR(flippedBox.right(), 99 - box.left(), 2);
    EXPECT_NEAR(flippedBox.top(), box.top(), 2);
}

TEST(EmfPlayer, ATallTitleIsDrawnAtItsFullSize)
{
    // A 3478-unit letter in a 10000-unit picture drawn 400 pixels tall: an
    // em of 139 pixels, a capital about 96 tall.
    const QByteArray title = WmfBytes()
                                 .rec(0x020B, {0, 0})
                                 .rec(0x020C, {10000, 10000})
                                 .rec(0x02FB, {-3478, 0, 0, 0, 700, 0, 0, 0, 3, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'})
                                 .rec(0x012D, {0})
                                 .rec(0x0102, {1})
                                 .rec(0x0521, {1, 'H', 1000, 1000})
                                 .plain();
    const auto emf = fromWmf(title);
    ASSERT_TRUE(emf);
    const QImage img = render(emf->bits(), {0, 0, 400, 400}, {400, 400});
    // Measures the letter as drawn, not the font that was asked for: a font size capped on the way
    // from 3478 units to 139 pixels would show as a lower box.
    EXPECT_NEAR(inkBox(img).height(), 96, 8);
}

// EXTCREATEFONTINDIRECTW into handle 1 and its selection: a 24-pixel font of
// the face and character set.
void addFont(gdi::EmfRecorder& r, const char16_t* face, int charset)
{
    r.useHandle(1);
    r.begin(gdi::EMR_EXTCREATEFONTINDIRECTW);
    r.putU32(1);
    // Height, width, escapement, orientation and weight. A negative height asks for the size of
    // the em, here 24 units, and not of the whole character cell.
    for (int v : {-24, 0, 0, 0, 400})
        r.putI32(v);
    // The eight one-byte fields of the font, with the character set fourth. Writing the first byte
    // of an int gives its low byte on a little-endian machine.
    for (int b : {0, 0, 0, charset, 0, 0, 3, 0})
        r.putBytes(&b, 1);
    // The face name is a fixed field of 32 characters, so short names are filled up with zeros and
    // the record keeps its size whatever the face.
    for (int i = 0; i < 32; ++i)
        r.putU16(i < int(std::char_traits<char16_t>::length(face)) ? face[i] : 0);
    r.begin(gdi::EMR_SELECTOBJECT);
    r.putU32(1);
}

// EXTTEXTOUTA (bytes) or EXTTEXTOUTW (text) at (5, 5), with the advances
// when given: one per byte or character.
void addText(gdi::EmfRecorder& r, const QByteArray& bytes, const std::u16string& text,
             const std::vector<int>& advances = {})
{
    // An empty byte string selects the wide record, so callers pass exactly one of the two texts
    // and leave the other empty.
    const bool wide = bytes.isEmpty();
    const std::uint32_t count = wide ? std::uint32_t(text.size()) : std::uint32_t(bytes.size());
    const std::uint32_t stringBytes = (wide ? count * 2 : count + 3) & ~3u;
    r.begin(wide ? gdi::EMR_EXTTEXTOUTW : gdi::EMR_EXTTEXTOUTA);
    r.putRect({0, 0, -1, -1});
    r.putU32(gdi::GM_COMPATIBLE);
    r.putF32(1);
    r.putF32(1);
    // The reference point (5, 5), the character count, the string's offset, no options and an
    // empty clipping rectangle. With the record header, bounds, mode, two scales and the advances'
    // offset that follows, the fixed part is 76 bytes, which is where the string starts.
    for (std::uint32_t v : {5u, 5u, count, 76u, 0u, 0u, 0u, 0u, 0u})
        r.putU32(v);
    r.putU32(advances.empty() ? 0 : 76 + stringBytes);
    if (wide) {
        for (char16_t c : text)
            r.putU16(c);
    } else {
        r.putBytes(bytes.constData(), std::size_t(bytes.size()));
    }
    // The advances are 32-bit values and start on a four-byte boundary, so a string such as three
    // ANSI bytes is filled up before they are written.
    r.pad();
    for (int a : advances)
        r.putI32(a);
}

TEST(EmfPlayer, AnsiTextReadsItsFontsCharacterSet)
{
    struct Row {
        const char* name;
        const char16_t* face;
        int charset;
        QByteArray bytes;
        std::vector<int> byteAdvances;
        std::u16string text;
        std::vector<int> advances;
    };
    // The second row gives advances per byte, so the two bytes of the first character must be
    // added: 14 + 14 = 28, then 12 for the "A". Its literal is split because "A" is a hexadecimal
    // digit and would otherwise be read as part of the escape before it.
    const Row rows[] = {
        {"Shift-JIS", u"MS Gothic", 128, QByteArray("\x93\xfa\x96\x7b"), {}, u"日本", {}},
        {"Shift-JIS with advances per byte", u"MS Gothic", 128, QByteArray("\x93\xfa" "A"), {14, 14, 12}, u"日A",
         {28, 12}},
        {"GBK", u"SimSun", 134, QByteArray("\xd6\xd0\xce\xc4"), {}, u"中文", {}},
        {"Greek", u"Arial", 161, QByteArray("\xd9\xec"), {}, u"Ωμ", {}},
        {"Wingdings", u"Wingdings", 2, QByteArray("J"), {}, u"\u263A", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gdi::EmfRecorder ansi, wide, plainFont;
        addFont(ansi, row.face, row.charset);
        addText(ansi, row.bytes, {}, row.byteAdvances);
        // The reference picture is the same text in Unicode. For the symbol character set (2) it
        // is written in Arial, because the player is expected to draw the Unicode character that
        // the symbol byte stands for.
        addFont(wide, row.charset == 2 ? u"Arial" : row.face, row.charset == 2 ? 0 : row.charset);
        addText(wide, {}, row.text, row.advances);
        // The frame is in hundredths of a millimetre: 26.46 mm is 100 pixels at 96 to the inch, so
        // on a 100-pixel target one logical unit is one pixel.
        const QImage shown = render(ansi.finish({0, 0, 2646, 2646}), {0, 0, 100, 100});
        // Two blank pictures would be equal as well, so the comparison means something only once
        // there is ink.
        EXPECT_GT(inkCount(shown), 20);
        EXPECT_EQ(shown, render(wide.finish({0, 0, 2646, 2646}), {0, 0, 100, 100}));
        // Read as Windows-1252 the same bytes draw other characters.
        addFont(plainFont, u"Arial", 0);
        addText(plainFont, row.bytes, {}, row.byteAdvances);
        // Guards the equality above: if the character set made no difference, this picture would
        // match too.
        EXPECT_NE(shown, render(plainFont.finish({0, 0, 2646, 2646}), {0, 0, 100, 100}));
    }
}

TEST(EmfPlayer, SymbolFacesDrawTheirOwnCharactersNotBoxes)
{
    struct Row {
        const char* name;
        const char16_t* face;
        std::u16string stored;
        std::u16string unicode;
    };
    // Symbol fonts keep their characters at U+F000 plus the byte, so U+F061 is byte 0x61, the
    // alpha of Symbol. The third row stores the bare "J" (0x4A) and must give the same face as
    // U+F04A in the row before.
    const Row rows[] = {
        {"Symbol", u"Symbol", u"\uF061\uF0A5", u"α∞"},
        {"Wingdings", u"Wingdings", u"\uF04A\uF0FC", u"☺✓"},
        {"Wingdings as plain characters", u"Wingdings", u"J", u"☺"},
        {"Webdings", u"Webdings", u"\uF061", u"✔"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gdi::EmfRecorder symbol, unicode, box;
        addFont(symbol, row.face, 2);
        addText(symbol, {}, row.stored);
        addFont(unicode, u"Arial", 0);
        addText(unicode, {}, row.unicode);
        addFont(box, u"Arial", 0);
        // As many white squares as there are characters. Without this picture, missing glyphs
        // drawn as boxes on both sides would pass for a match.
        addText(box, {}, std::u16string(row.unicode.size(), u'\u25A1'));
        const QImage shown = render(symbol.finish({0, 0, 2646, 2646}), {0, 0, 100, 100});
        EXPECT_GT(inkCount(shown), 20);
        EXPECT_EQ(shown, render(unicode.finish({0, 0, 2646, 2646}), {0, 0, 100, 100}));
        EXPECT_NE(shown, render(box.finish({0, 0, 2646, 2646}), {0, 0, 100, 100}));
    }
}

// A 10 x 10 window drawn 100 pixels wide: ten pixels per unit.
void addTenfoldMapping(gdi::EmfRecorder& r)
{
    // The mode comes first because GDI ignores window and viewport extents in the fixed modes such
    // as MM_TEXT.
    r.begin(gdi::EMR_SETMAPMODE);
    r.putU32(gdi::MM_ANISOTROPIC);
    r.begin(gdi::EMR_SETWINDOWEXTEX);
    r.putI32(10);
    r.putI32(10);
    r.begin(gdi::EMR_SETVIEWPORTEXTEX);
    r.putI32(100);
    r.putI32(100);
}

TEST(EmfPlayer, GeometricPensScaleWithThePicture)
{
    struct Row {
        const char* name;
        std::uint32_t record;
        std::uint32_t style;
        std::uint32_t width;
        int pixels;  // the line's thickness
    };
    // Widths are in logical units, so a geometric or plain pen of 2 units is 20 pixels under the
    // tenfold mapping, while a cosmetic pen or a width of 0 stays at one pixel. The dashed plain
    // pen must come out solid because GDI dashes such pens only up to a width of one pixel.
    const Row rows[] = {
        {"geometric, one unit", gdi::EMR_EXTCREATEPEN, gdi::PS_GEOMETRIC | gdi::PS_SOLID, 1, 10},
        {"geometric, two units", gdi::EMR_EXTCREATEPEN, gdi::PS_GEOMETRIC | gdi::PS_SOLID | gdi::PS_ENDCAP_FLAT, 2, 20},
        {"geometric of width 0 is a pixel", gdi::EMR_EXTCREATEPEN, gdi::PS_GEOMETRIC | gdi::PS_SOLID, 0, 1},
        {"cosmetic", gdi::EMR_EXTCREATEPEN, gdi::PS_COSMETIC | gdi::PS_SOLID, 1, 1},
        {"plain pen, one unit", gdi::EMR_CREATEPEN, gdi::PS_SOLID, 1, 10},
        {"plain dashed pen, one unit, draws solid", gdi::EMR_CREATEPEN, gdi::PS_DASH, 1, 10},
        {"plain pen of width 0 is a pixel", gdi::EMR_CREATEPEN, gdi::PS_SOLID, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gdi::EmfRecorder r;
        addTenfoldMapping(r);
        r.useHandle(1);
        r.begin(row.record);
        r.putU32(1);
        // The two records lay out their pens differently: EMR_CREATEPEN has style, width, an
        // unused second width and colour, while EMR_EXTCREATEPEN first has four bitmap offsets and
        // sizes, zero here, and ends with the brush and the count of dash entries.
        if (row.record == gdi::EMR_CREATEPEN) {
            for (std::uint32_t v : {row.style, row.width, 0u, 0u})
                r.putU32(v);
        } else {
            for (std::uint32_t v : {0u, 0u, 0u, 0u, row.style, row.width, std::uint32_t(gdi::BS_SOLID), 0u, 0u, 0u})
                r.putU32(v);
        }
        r.begin(gdi::EMR_SELECTOBJECT);
        r.putU32(1);
        // The line from (2, 5) to (8, 5) covers x 20 to 80 at y 50. Column 50 crosses its middle,
        // so end caps do not affect the measured thickness.
        r.begin(gdi::EMR_MOVETOEX);
        r.putI32(2);
        r.putI32(5);
        r.begin(gdi::EMR_LINETO);
        r.putI32(8);
        r.putI32(5);
        const QImage img = render(r.finish({0, 0, 2646, 2646}), {0, 0, 100, 100});
        int thickness = 0;
        for (int y = 0; y < 100; ++y)
            thickness += img.pixel(50, y) != qRgb(255, 255, 255);
        // The integer division allows one pixel for 10 and two for 20, but nothing for a one-pixel
        // line, which must be exact.
        EXPECT_NEAR(thickness, row.pixels, row.pixels / 10);
    }
}

// How a 1-bit DIB of dibOf() carries its colours.
enum class MonoTable { BlackWhite, None };

// A packed DIB of width x height pixels, each given as 0xAARRGGBB, at 32
// bits (alpha kept; with bit-field masks when bitFields) or 24; or at 1 bit
// from the pixels' lowest bit.
QByteArray dibOf(int width, int height, const std::vector<std::uint32_t>& pixels, int bits, bool bitFields = false,
                 MonoTable table = MonoTable::BlackWhite)
{
    kvtest::ByteWriter d;
    // The negative height makes the rows run from the top down, in the order of the pixel list.
    // Compression 3 announces bit-field masks, and the 20 zero bytes complete the 40-byte header.
    d.u32(40).i32(width).i32(-height).u16(1).u16(std::uint32_t(bits)).u32(bitFields ? 3 : 0).zeros(20);
    if (bitFields)
        d.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF);
    if (bits == 1 && table == MonoTable::BlackWhite)
        d.u32(0).u32(0x00FFFFFF);
    for (int y = 0; y < height; ++y) {
        kvtest::ByteWriter row;
        std::uint32_t mask = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = pixels[std::size_t(y * width + x)];
            if (bits == 1) {
                // The leftmost pixel goes into the highest bit, and the word is written high byte
                // first, so a row may be at most 32 pixels wide. Whatever the width, a 1-bit row
                // takes four bytes.
                mask |= (px & 1) << (31 - x);
                continue;
            }
            // Pixels are stored blue, green, red, so the lowest byte of 0xAARRGGBB goes first.
            row.u8(px).u8(px >> 8).u8(px >> 16);
            if (bits == 32)
                row.u8(px >> 24);
        }
        if (bits == 1)
            row.u32be(mask);
        // DIB rows are multiples of four bytes: two pixels at 24 bits are 6 bytes, filled up to 8.
        d.raw(row.pad(4).bytes());
    }
    return d.bytes();
}

// The usage, offsets and sizes of a bitmap that the record carries at `at`;
// a 1-bit one has its two-colour table in its info block unless the usage
// is DIB_PAL_INDICES (2), bit fields their masks.
void putBitmapFields(gdi::EmfRecorder& r, const QByteArray& dib, std::uint32_t at, std::uint32_t usage = 0)
{
    std::uint32_t info = 40;
    // Bytes 14 and 16 of the header are the low bytes of the bit count and of the compression, so
    // the size of the info block is read back from the bitmap itself. It is 40 bytes, plus 8 for
    // two colours, plus 12 for three masks.
    if (dib.at(14) == 1 && usage != 2)
        info += 8;
    if (dib.at(16) == 3)
        info += 12;
    r.putU32(usage);
    r.putU32(at);
    r.putU32(info);
    // The pixels follow the info block directly. A 24-bit bitmap at 108 thus has its header at 108
    // and its pixels at 148.
    r.putU32(at + info);
    r.putU32(std::uint32_t(dib.size()) - info);
}

// eM11, eM12, eM21, eM22, eDx, eDy.
using XFormValues = std::array<float, 6>;
constexpr XFormValues kIdentity = {1, 0, 0, 1, 0, 0};

void putXForm(gdi::EmfRecorder& r, const XFormValues& xform)
{
    for (float v : xform)
        r.putF32(v);
}

// The blits on a destination rectangle start alike: the destination (x, y,
// width, height), the operation, the source's origin, its transform and
// background colour.
void beginBlit(gdi::EmfRecorder& r, std::uint32_t type, win::Rect dest, std::uint32_t operation, QPoint src,
               const XFormValues& xformSrc)
{
    r.begin(type);
    r.putRect({0, 0, -1, -1});
    // The Rect only carries four numbers here: its right and bottom hold the width and height, so
    // {10, 10, 40, 40} reaches to 50, not 40.
    for (int v : {dest.left, dest.top, dest.right, dest.bottom})
        r.putI32(v);
    r.putU32(operation);
    r.putI32(src.x());
    r.putI32(src.y());
    putXForm(r, xformSrc);
    r.putU32(0);
}

// ALPHABLEND, TRANSPARENTBLT and STRETCHBLT: the blend, key or raster
// operation, the source and the bitmap. BITBLT reads the same bytes up to
// the bitmap's fields and leaves the source size unread.
void addBlend(gdi::EmfRecorder& r, std::uint32_t type, win::Rect dest, std::uint32_t blendOrKey, const QByteArray& dib,
              int cxSrc, int cySrc, QPoint src = {}, const XFormValues& xformSrc = kIdentity)
{
    beginBlit(r, type, dest, blendOrKey, src, xformSrc);
    // The common start takes 80 bytes, the bitmap's fields 20 and the source size 8, so the bitmap
    // lies at 108. The offset must change with any field added before it.
    putBitmapFields(r, dib, 108);
    r.putI32(cxSrc);
    r.putI32(cySrc);
    r.putBytes(dib.constData(), std::size_t(dib.size()));
}

// MASKBLT: the ROP4, the source and its bitmap, then the mask's bitmap; an
// empty mask is none.
void addMaskBlt(gdi::EmfRecorder& r, win::Rect dest, std::uint32_t rop4, const QByteArray& source,
                const QByteArray& mask, QPoint src = {}, const XFormValues& xformSrc = kIdentity)
{
    beginBlit(r, gdi::EMR_MASKBLT, dest, rop4, src, xformSrc);
    // Here the common start (80) is followed by two sets of bitmap fields (20 each) and the mask's
    // origin (8), which puts the source bitmap at 128.
    putBitmapFields(r, source, 128);
    r.putI32(0);
    r.putI32(0);
    if (mask.isEmpty()) {
        for (int i = 0; i < 5; ++i)
            r.putU32(0);
    } else {
        // The mask is stored right behind the source, so its offset depends on the source's size
        // and the two putBytes calls below must keep this order.
        putBitmapFields(r, mask, 128 + std::uint32_t(source.size()));
    }
    r.putBytes(source.constData(), std::size_t(source.size()));
    r.putBytes(mask.constData(), std::size_t(mask.size()));
}

// PLGBLT without a mask: the parallelogram's upper-left, upper-right and
// lower-left corners, the source rectangle and the bitmap.
void addPlgBlt(gdi::EmfRecorder& r, const std::array<int, 6>& corners, win::Rect src, const QByteArray& dib,
               const XFormValues& xformSrc = kIdentity)
{
    r.begin(gdi::EMR_PLGBLT);
    r.putRect({0, 0, -1, -1});
    for (int v : corners)
        r.putI32(v);
    for (int v : {src.left, src.top, src.right, src.bottom})
        r.putI32(v);
    putXForm(r, xformSrc);
    r.putU32(0);
    // Header, bounds, corners, source rectangle, transform and background colour take 92 bytes,
    // the bitmap's fields 20, and the mask's origin and fields, all zero here, another 28: the
    // bitmap starts at 140.
    putBitmapFields(r, dib, 140);
    for (int i = 0; i < 7; ++i)
        r.putU32(0);
    r.putBytes(dib.constData(), std::size_t(dib.size()));
}

// The metafile of the records `build` writes, a logical unit a pixel when
// played onto 100 pixels square.
std::vector<std::uint8_t> recorded(const std::function<void(gdi::EmfRecorder&)>& build)
{
    gdi::EmfRecorder r;
    build(r);
    return r.finish({0, 0, 2646, 2646});
}

// Blending and gradients may round differently by a few steps, so each channel may be off by up to
// 3.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

TEST(EmfPlayer, BlendMaskAndGradientRecordsDrawTheirPixels)
{
    const std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00;
    struct Probe {
        QPoint at;
        QRgb color;
    };
    struct Row {
        const char* name;
        std::function<void(gdi::EmfRecorder&)> build;
        std::vector<Probe> probes;
    };
    const Row rows[] = {
        {"alpha blend, constant alpha",
         [&](gdi::EmfRecorder& r) {
             // The constant alpha is the third byte of the blend value. At 128 of 255, red over
             // white leaves 255 - 128 = 127 of green and blue.
             addBlend(r, gdi::EMR_ALPHABLEND, {10, 10, 40, 40}, 128u << 16, dibOf(2, 2, {red, red, red, red}, 24), 2, 2);
         },
         {{{30, 30}, qRgb(255, 127, 127)}, {{60, 30}, qRgb(255, 255, 255)}}},
        {"alpha blend, premultiplied pixels",
         [&](gdi::EmfRecorder& r) {
             // The top byte of 1 turns on per-pixel alpha. The first pixel has alpha 128 and blue
             // 128 already multiplied, so over white it gives red and green 127 and blue 128 + 127
             // = 255; the second has alpha 0 and leaves the target white.
             addBlend(r, gdi::EMR_ALPHABLEND, {0, 0, 50, 50}, (1u << 24) | (255u << 16),
                      dibOf(2, 1, {0x80000080, 0x00000000}, 32), 2, 1);
         },
         {{{10, 10}, qRgb(127, 127, 255)}, {{40, 10}, qRgb(255, 255, 255)}}},
        {"alpha blend, premultiplied pixels with bit-field masks",
         [&](gdi::EmfRecorder& r) {
             addBlend(r, gdi::EMR_ALPHABLEND, {0, 0, 50, 50}, (1u << 24) | (255u << 16),
                      dibOf(2, 1, {0x80000080, 0x00000000}, 32, true), 2, 1);
         },
         {{{10, 10}, qRgb(127, 127, 255)}, {{40, 10}, qRgb(255, 255, 255)}}},
        {"transparent blit leaves the key colour's pixels",
         [&](gdi::EmfRecorder& r) {
             addBlend(r, gdi::EMR_TRANSPARENTBLT, {0, 0, 100, 50}, RGB(0, 255, 0), dibOf(2, 1, {red, green}, 24), 2, 1);
         },
         {{{25, 25}, qRgb(255, 0, 0)}, {{75, 25}, qRgb(255, 255, 255)}}},
        {"masked blit copies where the mask is set",
         [&](gdi::EmfRecorder& r) {
             const QByteArray source = dibOf(20, 10, std::vector<std::uint32_t>(200, red), 24);
             // The left ten of the mask's 20 columns are set. Drawn at x 10, they cover x 10 to
             // 19, so the probe at 12 is red and the one at 25, mask column 15, stays white.
             std::vector<std::uint32_t> bits(200, 0);
             for (int y = 0; y < 10; ++y)
                 for (int x = 0; x < 10; ++x)
                     bits[std::size_t(y * 20 + x)] = 1;
             const QByteArray mask = dibOf(20, 10, bits, 1);
             // Copy the source where the mask is set, keep the target elsewhere.
             addMaskBlt(r, {10, 10, 20, 10}, 0xAACC0020, source, mask);
         },
         {{{12, 15}, qRgb(255, 0, 0)}, {{25, 15}, qRgb(255, 255, 255)}}},
        {"parallelogram blit",
         [&](gdi::EmfRecorder& r) {
             // The fourth corner follows from the three given: (60 + 30 - 10, 10 + 60 - 10) = (80,
             // 60). At y 50 the shape is shifted by four fifths of 20 and spans x 26 to 76, so 70
             // is inside and 15 and 85 are outside.
             addPlgBlt(r, {10, 10, 60, 10, 30, 60}, {0, 0, 2, 2}, dibOf(2, 2, {red, red, red, red}, 24));
         },
         {{{35, 35}, qRgb(255, 0, 0)},
          {{70, 50}, qRgb(255, 0, 0)},
          {{15, 50}, qRgb(255, 255, 255)},
          {{85, 50}, qRgb(255, 255, 255)}}},
        {"gradient across a rectangle",
         [&](gdi::EmfRecorder& r) {
             r.begin(gdi::EMR_GRADIENTFILL);
             r.putRect({0, 0, 100, 50});
             // Two vertices, one rectangle, and mode 0, which runs the gradient from left to
             // right.
             for (std::uint32_t v : {2u, 1u, 0u})
                 r.putU32(v);
             // A vertex is x, y and four 16-bit channels packed in pairs: 0xFF00FF00 is red and
             // green at full, 0xFF00 is blue. From black at 0 to white at 100, x 25 gives about a
             // quarter, 64.
             for (std::uint32_t v : {0u, 0u, 0u, 0u, 100u, 50u, 0xFF00FF00u, 0xFF00u, 0u, 1u})
                 r.putU32(v);
         },
         {{{25, 25}, qRgb(64, 64, 64)}, {{75, 25}, qRgb(191, 191, 191)}, {{50, 75}, qRgb(255, 255, 255)}}},
        {"gradient over a triangle",
         [&](gdi::EmfRecorder& r) {
             r.begin(gdi::EMR_GRADIENTFILL);
             r.putRect({0, 50, 100, 100});
             for (std::uint32_t v : {3u, 1u, 2u})
                 r.putU32(v);
             // The corners are red at (0, 50), green at (100, 50) and blue at (0, 100). The pixel
             // (2, 52) has its centre 2.5 in from each side, so it takes 2.5/100 of green (6) and
             // 2.5/50 of blue (12), and the rest is red. The point (90, 95) lies beyond the
             // slanted edge.
             for (std::uint32_t v : {0u, 50u, 0xFF00u, 0u, 100u, 50u, 0xFF000000u, 0u, 0u, 100u, 0u, 0xFF00u})
                 r.putU32(v);
             for (std::uint32_t v : {0u, 1u, 2u})
                 r.putU32(v);
         },
         {{{2, 52}, qRgb(235, 6, 12)}, {{90, 95}, qRgb(255, 255, 255)}}},
        {"gradient naming a vertex it lacks",
         [&](gdi::EmfRecorder& r) {
             r.begin(gdi::EMR_GRADIENTFILL);
             r.putRect({0, 0, 100, 50});
             for (std::uint32_t v : {2u, 1u, 0u})
                 r.putU32(v);
             // The rectangle's second index is 7 although there are two vertices. The record's
             // framing is sound, so it passes the check below, and it is up to the player to draw
             // nothing.
             for (std::uint32_t v : {0u, 0u, 0u, 0u, 100u, 50u, 0u, 0u, 0u, 7u})
                 r.putU32(v);
         },
         {{{25, 25}, qRgb(255, 255, 255)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::uint8_t> bytes = recorded(row.build);
        ASSERT_TRUE(gdi::isWellFormedEmf(bytes.data(), bytes.size()));
        const QImage img = render(bytes, {0, 0, 100, 100});
        for (const Probe& probe : row.probes) {
            const QRgb got = img.pixel(probe.at);
            EXPECT_TRUE(near(got, probe.color)) << probe.at.x() << "," << probe.at.y() << ": " << std::hex << got;
        }
        // Cut short, each record is skipped.
        std::vector<std::uint8_t> cut = bytes;
        // The records start behind the 108-byte header, and a record's size is its second 32-bit
        // field. A size of 24 cuts off most of the fixed part and leaves the old record's data
        // where the next record should begin, so only survival is checked.
        const std::size_t first = 108;
        const std::uint32_t shortSize = 24;
        std::memcpy(cut.data() + first + 4, &shortSize, 4);
        render(cut, {0, 0, 100, 100});
    }
}

// A monochrome pattern brush takes its colours from the context as it is
// drawn with: its 0 bits the text colour, its 1 bits the background colour,
// whether or not its bitmap carries a colour table.
TEST(EmfPlayer, MonochromeBrushesDrawInTheTextAndBackgroundColours)
{
    // Columns 0 to 3 of the 8 x 8 pattern are set, 4 to 7 clear.
    std::vector<std::uint32_t> bits(64, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            bits[std::size_t(y * 8 + x)] = 1;
    struct Row {
        const char* name;
        std::uint32_t usage;
        MonoTable table;
    };
    const Row rows[] = {
        {"no colour table (DIB_PAL_INDICES)", 2, MonoTable::None},
        {"black and white table", 0, MonoTable::BlackWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray dib = dibOf(8, 8, bits, 1, false, row.table);
        const std::vector<std::uint8_t> bytes = recorded([&](gdi::EmfRecorder& r) {
            r.begin(gdi::EMR_SETTEXTCOLOR);
            r.putU32(RGB(255, 0, 0));
            r.begin(gdi::EMR_SETBKCOLOR);
            r.putU32(RGB(0, 0, 255));
            r.useHandle(1);
            r.begin(gdi::EMR_CREATEMONOBRUSH);
            r.putU32(1);
            // The brush record has 8 bytes of header, 4 of handle and 20 of bitmap fields, hence
            // the bitmap at 32.
            putBitmapFields(r, dib, 32, row.usage);
            r.putBytes(dib.constData(), std::size_t(dib.size()));
            r.begin(gdi::EMR_SELECTOBJECT);
            r.putU32(1);
            r.begin(gdi::EMR_RECTANGLE);
            r.putRect({0, 0, 40, 40});
        });
        const QImage img = render(bytes, {0, 0, 100, 100});
        // The pattern repeats every 8 pixels: x 9 is column 1, a set bit, and shows the
        // background's blue; x 13 is column 5, a clear bit, and shows the text's red. If the
        // table's own black and white were used, neither colour would appear.
        EXPECT_EQ(img.pixel(9, 10), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(13, 10), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(60, 60), qRgb(255, 255, 255));
    }
}

// The source transform of the blits takes their logical source rectangle to
// the bitmap's pixels. The bitmap's columns have colours of their own and
// the rectangle (1, 0)-(3, 1) is scaled by 2 and moved by 1: the
// destination shows columns 3 to 6, not 1 and 2.
TEST(EmfPlayer, BlitsTakeTheirSourceThroughItsTransform)
{
    constexpr int kColumns = 8;
    // No two pixels of the bitmap share a colour: the column sets red and blue, the row sets
    // green. Reading one column or row off therefore shows. Green is 0 or 200, so no pixel equals
    // the key colour of the transparent blit.
    auto colourOf = [](int column, int row) { return qRgb(column * 30, row * 200, 255 - column * 30); };
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < kColumns; ++column)
            pixels.push_back(0xFF000000u | colourOf(column, row));
    const QByteArray dib = dibOf(kColumns, 2, pixels, 24);
    // x' = 2x + 1 takes 1 to 3 onto 3 to 7, four columns that get ten destination pixels each.
    const XFormValues scaled = {2, 0, 0, 2, 1, 0};
    // x' = 8 - x takes 1 to 3 onto 7 down to 5, so the left half of the destination shows column 6
    // and the right half column 5.
    const XFormValues mirrored = {-1, 0, 0, 1, 8, 0};
    // The source (0, 0)-(2, 1) used with it becomes one column and two rows of the bitmap, so
    // moving right in the destination moves from row 0 to row 1.
    const XFormValues turned = {0, 1, -1, 0, 1, 0}; // x' = 1 - y, y' = x
    const QPoint src(1, 0);
    const win::Rect dest{0, 0, 40, 20};
    // The bitmap's column and row under x = 5, 15, 25 and 35 of the top row.
    using Pixels = std::vector<QPoint>;
    const Pixels fromScaled = {{3, 0}, {4, 0}, {5, 0}, {6, 0}}, fromLogical = {{1, 0}, {1, 0}, {2, 0}, {2, 0}};
    const Pixels fromMirrored = {{6, 0}, {6, 0}, {5, 0}, {5, 0}};

    struct Row {
        const char* name;
        std::function<void(gdi::EmfRecorder&)> build;
        Pixels pixels;
    };
    const Row rows[] = {
        {"alpha blend",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_ALPHABLEND, dest, 255u << 16, dib, 2, 1, src, scaled); },
         fromScaled},
        {"transparent blit",
         [&](gdi::EmfRecorder& r) {
             addBlend(r, gdi::EMR_TRANSPARENTBLT, dest, RGB(0, 255, 0), dib, 2, 1, src, scaled);
         },
         fromScaled},
        {"stretched blit",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_STRETCHBLT, dest, gdi::SRCCOPY, dib, 2, 1, src, scaled); },
         fromScaled},
        // The source is as large as the destination here: scaled down.
        {"masked blit",
         [&](gdi::EmfRecorder& r) {
             // This record has no source size, so the source is 40 x 20 like the destination. With
             // x' = 0.1x + 3, the destination's x 5 reads 0.1 * 6 + 3 = 3.6, column 3, as in the
             // other scaled rows. With no mask the whole source is copied.
             addMaskBlt(r, dest, 0xAACC0020, dib, {}, src, {0.1f, 0, 0, 0.1f, 3, 0});
         },
         fromScaled},
        {"parallelogram blit",
         [&](gdi::EmfRecorder& r) {
             // The three corners describe the upright rectangle 40 x 20, so this blit can be
             // checked against the same columns as the others.
             addPlgBlt(r, {0, 0, 40, 0, 0, 20}, {1, 0, 2, 1}, dib, scaled);
         },
         fromScaled},
        {"an identity transform reads the logical rectangle",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_ALPHABLEND, dest, 255u << 16, dib, 2, 1, src); }, fromLogical},
        {"identity, stretched blit",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_STRETCHBLT, dest, gdi::SRCCOPY, dib, 2, 1, src); },
         fromLogical},
        {"a mirroring transform mirrors",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_STRETCHBLT, dest, gdi::SRCCOPY, dib, 2, 1, src, mirrored); },
         fromMirrored},
        {"mirrored, alpha blend",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_ALPHABLEND, dest, 255u << 16, dib, 2, 1, src, mirrored); },
         fromMirrored},
        {"a turning transform turns the pixels it reads",
         [&](gdi::EmfRecorder& r) { addBlend(r, gdi::EMR_ALPHABLEND, dest, 255u << 16, dib, 2, 1, {}, turned); },
         {{0, 0}, {0, 0}, {0, 1}, {0, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::uint8_t> bytes = recorded(row.build);
        ASSERT_TRUE(gdi::isWellFormedEmf(bytes.data(), bytes.size()));
        const QImage img = render(bytes, {0, 0, 100, 100});
        for (std::size_t i = 0; i < row.pixels.size(); ++i) {
            // Samples the middle of each ten-pixel band, away from the edges where neighbouring
            // columns meet.
            const int x = 5 + 10 * int(i);
            const QPoint want = row.pixels[i];
            EXPECT_EQ(img.pixel(x, 5), colourOf(want.x(), want.y())) << "x " << x;
        }
        EXPECT_EQ(img.pixel(45, 5), qRgb(255, 255, 255)) << "nothing beyond the destination";
    }

    // A transform that takes the source beyond any bitmap, or to no number,
    // leaves the record undrawn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One transform overflows any pixel coordinate, the other moves y or x by a value that
    // compares unequal to everything, so a plain range check that only looks for too small or too
    // large would let it through.
    for (const XFormValues& hostile : {XFormValues{1e30f, 0, 0, 1, 0, 0}, XFormValues{1, 0, 0, 1, nan, 0}}) {
        for (std::uint32_t type : {gdi::EMR_ALPHABLEND, gdi::EMR_STRETCHBLT, gdi::EMR_BITBLT}) {
            SCOPED_TRACE(type);
            const std::vector<std::uint8_t> bytes = recorded([&](gdi::EmfRecorder& r) {
                addBlend(r, type, dest, type == gdi::EMR_ALPHABLEND ? 255u << 16 : gdi::SRCCOPY, dib, 2, 1, src,
                         hostile);
            });
            EXPECT_EQ(inkCount(render(bytes, {0, 0, 100, 100})), 0);
        }
    }
}

TEST(EmfPlayer, JustificationSpreadsTheExtraOverTheSpaces)
{
    // The text "l l" has a single space, so 30 extra units over one break must all go there and
    // widen the ink by 30 pixels.
    auto inkWidth = [](bool justified) {
        gdi::EmfRecorder r;
        addFont(r, u"Arial", 0);
        if (justified) {
            r.begin(gdi::EMR_SETTEXTJUSTIFICATION);
            r.putI32(30);
            r.putI32(1);
        }
        addText(r, {}, u"l l");
        return inkBox(render(r.finish({0, 0, 2646, 2646}), {0, 0, 100, 100})).width();
    };
    EXPECT_NEAR(inkWidth(true) - inkWidth(false), 30, 1);
}

// A metafile of the records Windows writes for converted clip-art.
std::vector<std::uint8_t> windowsStyle()
{
    gdi::EmfRecorder r;
    r.begin(gdi::EMR_SETMAPMODE);
    r.putU32(gdi::MM_TEXT);
    // A world transform moving everything 50 to the right.
    r.begin(gdi::EMR_SETWORLDTRANSFORM);
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 50.0f, 0.0f})
        r.putF32(v);
    r.begin(gdi::EMR_CREATEBRUSHINDIRECT);
    r.putU32(1);
    r.putU32(gdi::BS_SOLID);
    r.putU32(RGB(255, 0, 0));
    r.putU32(0);
    r.begin(gdi::EMR_SELECTOBJECT);
    r.putU32(1);
    r.begin(gdi::EMR_EXTCREATEPEN);
    r.putU32(2);
    for (int i = 0; i < 4; ++i)
        r.putU32(0);
    r.putU32(gdi::PS_GEOMETRIC | gdi::PS_SOLID);
    r.putU32(3);
    r.putU32(gdi::BS_SOLID);
    r.putU32(RGB(0, 0, 255));
    r.putU32(0);
    r.putU32(0);
    r.begin(gdi::EMR_SELECTOBJECT);
    r.putU32(2);
    // A filled path: a 16-bit polygon, top-left of the right half.
    r.begin(gdi::EMR_BEGINPATH);
    // The square from 5 to 40 is recorded into the path while the world transform is in force, so
    // it lands at x 55 to 90. That is why (70, 20) is red and (20, 20) is not.
    r.begin(gdi::EMR_POLYGON16);
    r.putRect({0, 0, 40, 40});
    r.putU32(4);
    for (int v : {5, 5, 40, 5, 40, 40, 5, 40})
        r.putI16(std::int16_t(v));
    r.begin(gdi::EMR_ENDPATH);
    r.begin(gdi::EMR_FILLPATH);
    r.putRect({0, 0, 40, 40});
    // A Bézier curve stroked with the wide blue pen.
    r.begin(gdi::EMR_POLYBEZIER16);
    r.putRect({0, 60, 40, 90});
    r.putU32(4);
    // Start point, two control points and end point. Moved by 50, the curve runs from x 55 to 95
    // around y 75, inside the area in which the test counts blue.
    for (int v : {5, 75, 15, 60, 30, 90, 45, 75})
        r.putI16(std::int16_t(v));
    // 2 x 2 green bits stretched into the lower left of the whole picture.
    r.begin(gdi::EMR_MODIFYWORLDTRANSFORM);
    // MWT_IDENTITY resets the transform and ignores these six values, but they belong to the
    // record's fixed part. Without the reset the bitmap would be drawn 50 pixels too far right.
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        r.putF32(v);
    r.putU32(gdi::MWT_IDENTITY);
    const QByteArray dib = WmfBytes::dib24(2, 2, RGB(0, 255, 0));
    r.begin(gdi::EMR_STRETCHDIBITS);
    r.putRect({0, 50, 40, 90});
    for (int v : {0, 50, 0, 0, 2, 2})
        r.putI32(v);
    // The fixed part of this record is 80 bytes, the bitmap's header 40, so the pixels are at 120.
    // The destination's size comes last, after the raster operation, and makes the bits cover x 0
    // to 40 and y 50 to 90.
    r.putU32(80);
    r.putU32(40);
    r.putU32(120);
    r.putU32(std::uint32_t(dib.size() - 40));
    r.putU32(0);
    r.putU32(gdi::SRCCOPY);
    r.putI32(40);
    r.putI32(40);
    r.putBytes(dib.constData(), std::size_t(dib.size()));
    return r.finish({0, 0, 2646, 2646});
}

TEST(EmfPlayer, PlaysTheRecordsWindowsWritesForClipArt)
{
    const std::vector<std::uint8_t> emf = windowsStyle();
    ASSERT_TRUE(gdi::isWellFormedEmf(emf.data(), emf.size()));
    const QImage img = render(emf, {0, 0, 100, 100});
    EXPECT_TRUE(isRed(img, 70, 20)) << "path filled under the world transform";
    EXPECT_FALSE(isRed(img, 20, 20));
    EXPECT_EQ(img.pixel(20, 70), qRgb(0, 255, 0)) << "stretched bits";
    int blue = 0;
    for (int y = 55; y < 95; ++y)
        for (int x = 50; x < 100; ++x)
            blue += img.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 40) << "the curve, with the wide pen";
}

TEST(EmfPlayer, LeavesTheContextAsItFoundIt)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto dc = gdi::DeviceContext::createOnImage(image);
    auto pen = gdi::Pen::create(gdi::PS_SOLID, 1, RGB(1, 2, 3));
    auto brush = gdi::Brush::createSolid(RGB(4, 5, 6));
    dc->selectPen(pen.get());
    dc->selectBrush(brush.get());
    dc->setBkMode(gdi::TRANSPARENT);
    dc->setTextAlign(gdi::TA_CENTER);
    const auto emf = fromWmf(textWmf(100, 20));
    // Playing selects a font and sets up a mapping of its own, besides the placement onto the
    // rectangle. The caller's pen, brush and modes must be back afterwards, and the world
    // transform must be the default again.
    EXPECT_TRUE(emf->play(*dc, {0, 0, 50, 50}));
    EXPECT_EQ(dc->currentPen(), pen.get());
    EXPECT_EQ(dc->currentBrush(), brush.get());
    EXPECT_EQ(dc->bkMode(), gdi::TRANSPARENT);
    EXPECT_EQ(dc->textAlign(), gdi::TA_CENTER);
    EXPECT_EQ(dc->worldTransform(), gdi::XForm{});
}

TEST(EmfPlayer, DamagedBytesNeverCrashOrOverrun)
{
    const auto emf = fromWmf(WmfBytes::redQuadrant().plain());
    std::vector<std::uint8_t> bytes = windowsStyle();
    // A record of size zero stops playing: nothing after it is drawn.
    std::vector<std::uint8_t> cut = emf->bits();
    // Counted from the end: the closing record takes 20 bytes and the rectangle before it 24, an
    // 8-byte header and four coordinates. Clearing the low byte of its size turns 24 into 0, which
    // would keep a careless reader on the same record forever.
    const std::size_t rectangle = cut.size() - 20 - 24;
    cut[rectangle + 4] = 0;
    EXPECT_EQ(inkCount(render(cut, {0, 0, 100, 100})), 0);

    // An arc whose radial points lie beyond the platform's coordinates.
    gdi::EmfRecorder chord;
    chord.begin(gdi::EMR_CHORD);
    chord.putRect({0, 0, 50, 50});
    // Each value fits an int, but the distance between 2000000000 and -2000000000 is 4000000000
    // and does not, so the angles cannot come from plain int differences.
    for (int v : {2000000000, -2000000000, 7, 2000000000})
        chord.putI32(v);
    const std::vector<std::uint8_t> chordBytes = chord.finish({0, 0, 1000, 1000});
    EXPECT_EQ(inkCount(render(chordBytes, {0, 0, 40, 40}, {40, 40})), 0);

    // A clip rectangle far beyond the device.
    gdi::EmfRecorder clip;
    clip.begin(gdi::EMR_INTERSECTCLIPRECT);
    // From -2^30 to 2^30 the width is 2^31, one more than an int holds. The clip still contains
    // the picture, so unlike the chord the rectangle must be drawn.
    clip.putRect({-1073741824, 0, 1073741824, 1073741824});
    clip.begin(gdi::EMR_RECTANGLE);
    clip.putRect({0, 0, 20, 20});
    const std::vector<std::uint8_t> clipBytes = clip.finish({0, 0, 1000, 1000});
    EXPECT_GT(inkCount(render(clipBytes, {0, 0, 40, 40}, {40, 40})), 0);

    // Stretched bits whose source lies far outside any bitmap.
    gdi::EmfRecorder far;
    const QByteArray dib = WmfBytes::dib24(2, 2, RGB(0, 255, 0));
    far.begin(gdi::EMR_STRETCHDIBITS);
    far.putRect({0, 0, 10, 10});
    // The source starts at x 1952804096 and is 1918989869 wide; its right edge, 3871793965,
    // exceeds an int.
    for (int v : {0, 0, 1952804096, 0, 1918989869, 2})
        far.putI32(v);
    for (std::uint32_t v : {80u, 40u, 120u, std::uint32_t(dib.size() - 40), 0u, gdi::SRCCOPY, 10u, 10u})
        far.putU32(v);
    far.putBytes(dib.constData(), std::size_t(dib.size()));
    const std::vector<std::uint8_t> farBytes = far.finish({0, 0, 1000, 1000});
    EXPECT_EQ(inkCount(render(farBytes, {0, 0, 40, 40}, {40, 40})), 0);

    // Text in a font far larger than any page.
    gdi::EmfRecorder giant;
    giant.begin(gdi::EMR_SETWORLDTRANSFORM);
    // The scale of 50 multiplies a font of 32767 units, an em of more than 1.6 million units. No
    // pixels are expected: the call only has to return.
    for (float v : {50.0f, 0.0f, 0.0f, 50.0f, 0.0f, 0.0f})
        giant.putF32(v);
    giant.begin(gdi::EMR_EXTCREATEFONTINDIRECTW);
    giant.putU32(1);
    giant.putI32(-32767);
    giant.putBytes(std::vector<std::uint8_t>(316, 0).data(), 316);
    giant.useHandle(1);
    giant.begin(gdi::EMR_SELECTOBJECT);
    giant.putU32(1);
    giant.begin(gdi::EMR_EXTTEXTOUTW);
    giant.putRect({0, 0, 10, 10});
    for (std::uint32_t v : {2u, 0u, 0u, 0u, 0u, 1u, 76u, 0u, 0u, 0u, 0u, 0u, 0u})
        giant.putU32(v);
    giant.putU32(u'W');
    const std::vector<std::uint8_t> giantBytes = giant.finish({0, 0, 1000, 1000});
    render(giantBytes, {0, 0, 40, 40}, {40, 40});

    // Text squashed thousands of times flatter than wide, which FreeType
    // fails to render and Qt then copies from nothing: by a world transform,
    // and by a header whose millimetre size is far out of proportion to its
    // device size under a rotated font.
    for (const char* name : {"crash-flat-glyphs.emf", "crash-squashed-rotated-text.emf"}) {
        SCOPED_TRACE(name);
        const QByteArray flat = kvtest::readFile(QStringLiteral(KV_TEST_SOURCE_DIR "/../fuzz/corpus/emf/")
                                                 + QLatin1String(name));
        ASSERT_FALSE(flat.isEmpty());
        // Two target sizes give the same text two different scales, and so different flattened
        // glyph sizes.
        render(std::vector<std::uint8_t>(flat.begin(), flat.end()), {0, 0, 40, 40}, {40, 40});
        render(std::vector<std::uint8_t>(flat.begin(), flat.end()), {0, 0, 48, 48}, {48, 48});
    }

    // The fixed seed repeats the same 300 damaged files on each run, so a failing round can be
    // found again.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> damaged = round % 2 ? bytes : emf->bits();
        const int changes = 1 + int(random() % 8);
        // Damage starts behind the 108-byte header, so that the changed bytes reach the records
        // instead of having the file turned away at its header. Every third round also cuts the
        // end off, leaving a header that promises more than there is.
        for (int i = 0; i < changes; ++i)
            damaged[108 + random() % (damaged.size() - 108)] = std::uint8_t(random());
        if (round % 3 == 0)
            damaged.resize(108 + random() % (damaged.size() - 108));
        render(damaged, {0, 0, 40, 40}, {40, 40});
    }
    // Fifty bytes are less than a header, so the call must report failure although those bytes
    // themselves are intact.
    EXPECT_FALSE(gdi::playEmf(*gdi::DeviceContext::createMemory(), bytes.data(), 50, {0, 0, 1, 1}));
}

TEST(EmfPlayer, RecordsShorterThanTheirFixedPartAreSkipped)
{
    // A rectangle record holding only its left and top, then a whole one.
    gdi::EmfRecorder r;
    r.begin(gdi::EMR_RECTANGLE);
    r.putI32(30);
    r.putI32(30);
    r.begin(gdi::EMR_RECTANGLE);
    r.putRect({60, 60, 80, 80});
    const std::vector<std::uint8_t> bytes = r.finish({0, 0, 2646, 2646});
    const QImage img = render(bytes, {0, 0, 100, 100});
    // The right and bottom edges are left out, so the ink ends at 79. Had the short record taken
    // its missing corner from the bytes of the next one, there would be ink outside this box.
    EXPECT_EQ(inkBox(img), QRect(QPoint(60, 60), QPoint(79, 79)));
}

TEST(EmfPlayer, EachRecordTypeHasOneHandlerThatHoldsTheRecordHeader)
{
    // One set serves all the families, so a type claimed by two of them fails just as one listed
    // twice in a single family does.
    std::set<std::uint32_t> types;
    for (const auto family : {gdi::emfplay::stateHandlers(), gdi::emfplay::clippingHandlers(),
                              gdi::emfplay::objectHandlers(), gdi::emfplay::shapeHandlers(),
                              gdi::emfplay::textHandlers(), gdi::emfplay::bitmapHandlers(),
                              gdi::emfplay::blendHandlers()}) {
        for (const gdi::emfplay::RecordHandler& handler : family) {
            SCOPED_TRACE(handler.type);
            EXPECT_TRUE(types.insert(handler.type).second);
            EXPECT_LT(handler.type, 128u);
            // Eight bytes are the type and size fields found in every record, and EMF records are
            // multiples of four bytes long. A smaller minimum would let a handler run on a record
            // without a whole header.
            EXPECT_GE(handler.minSize, 8u);
            EXPECT_EQ(handler.minSize % 4, 0u);
        }
    }
}

TEST(EmfPlayer, CorpusPicturesDrawRecognisably)
{
    const QString dir = kvtest::corpusDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus";
    QStringList files;
    for (const QString& name : QDir(dir + "/wmf").entryList({"*.wmf"}, QDir::Files))
        files << "wmf/" + name;
    for (const QString& name : QDir(dir + "/emf").entryList({"*.emf"}, QDir::Files))
        files << "emf/" + name;
    // No corpus at all skips the test, but a corpus without pictures is an error; otherwise the
    // loop below would pass without having drawn anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray file = kvtest::readFile(dir + "/" + name);
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.constData());
        std::unique_ptr<gdi::EmfMetaFile> emf;
        if (name.endsWith(".emf")) {
            emf = gdi::EmfMetaFile::fromBits(p, std::size_t(file.size()));
        } else {
            const auto placeable = gdi::WmfPlaceableHeader::parse(p, std::size_t(file.size()));
            // The placeable header is the first 22 bytes of the file and is handed over
            // separately, so it is cut off and the conversion sees only the metafile proper.
            emf = fromWmf(placeable ? file.mid(22) : file, placeable ? &*placeable : nullptr);
        }
        ASSERT_TRUE(emf);
        const win::Rect frame = emf->header().frame;
        // The divisor is at least 1, so a frame without width does not divide by zero. A frame of
        // 2000 x 1000 gives 0.5 and a picture of 400 x 200; extreme shapes are held between 40 and
        // 800 pixels tall.
        const double aspect = double(frame.bottom - frame.top) / std::max(1, frame.right - frame.left);
        const int height = std::clamp(int(400 * aspect), 40, 800);
        const QImage img = render(emf->bits(), {0, 0, 400, height}, {400, height});
        EXPECT_GT(inkCount(img), 100);
        // The ink count only rules out blank pictures. The saved images, with slashes and dots in
        // their names turned into dashes, allow a look at the rest.
        img.save(kvtest::outputDir() + "/metafile-" + QString(name).replace('/', '-').replace('.', '-') + ".png");
    }
}

} // namespace
