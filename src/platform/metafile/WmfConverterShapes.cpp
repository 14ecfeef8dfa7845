// Lines, shapes and fills of the metafile conversion.

#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"

#include <algorithm>

namespace gdi::wmfconv {
namespace {

// Parameters come y first. The position is kept in logical units because lineTo starts its bounds
// from it, and so does text aligned with TA_UPDATECP.
void moveTo(Converter& c, const WmfRecord& rec)
{
    c.m_curY = rec.s16(0);
    c.m_curX = rec.s16(1);
    c.writePair(EMR_MOVETOEX, rec.s16(1), rec.s16(0));
}

void lineTo(Converter& c, const WmfRecord& rec)
{
    RecordBounds b;
    // The old position is the line's start, so it has to be touched before the next two lines
    // overwrite it.
    c.touch(b, c.m_curX, c.m_curY);
    c.m_curY = rec.s16(0);
    c.m_curX = rec.s16(1);
    c.touch(b, c.m_curX, c.m_curY);
    c.writePair(EMR_LINETO, rec.s16(1), rec.s16(0));
}

// Shapes in a box: `Extras` pairs of values (the round corner's size, or
// the radial start and end points), then the box as bottom, right, top,
// left, all in reverse.
template <std::uint32_t Type, int Extras>
void box(Converter& c, const WmfRecord& rec)
{
    // The extras fill the words before the box. An arc has two pairs, so its box sits in words 4
    // to 7, which is why its handler asks for 8 words.
    constexpr std::size_t first = 2 * Extras;
    const int bottom = rec.s16(first), right = rec.s16(first + 1);
    const int top = rec.s16(first + 2), left = rec.s16(first + 3);
    RecordBounds b;
    c.touch(b, left, top);
    c.touch(b, right, bottom);
    c.m_out.begin(Type);
    c.m_out.putRect({left, top, right, bottom});
    // Walking down from the last extra turns the reversed words into x, y order: an arc gives
    // words 3, 2, then 1, 0. With no extras i starts at -1 and nothing is written.
    for (int i = 2 * Extras - 1; i >= 0; i -= 2) {
        c.m_out.putI32(rec.s16(std::size_t(i)));
        c.m_out.putI32(rec.s16(std::size_t(i - 1)));
    }
}

void setPixel(Converter& c, const WmfRecord& rec)
{
    RecordBounds b;
    c.touch(b, rec.s16(3), rec.s16(2));
    c.m_out.begin(EMR_SETPIXELV);
    c.m_out.putI32(rec.s16(3));
    c.m_out.putI32(rec.s16(2));
    // The mask clears the colour's top byte and leaves the three bytes of blue, green and red.
    c.m_out.putU32(rec.u32(0) & 0x00FFFFFF);
}

// A count and as many (x, y) pairs as the record holds of them.
template <std::uint32_t Type>
void poly(Converter& c, const WmfRecord& rec)
{
    const win::ByteView points = rec.bytesFrom(1);
    // A count of 10 over 12 bytes of points gives n = 3, so the bounds, the written count and the
    // copied bytes all agree.
    const std::size_t n = std::min<std::size_t>(rec.word(0), points.size() / 4);
    RecordBounds b;
    for (std::size_t i = 0; i < n; ++i)
        c.touch(b, rec.s16(1 + 2 * i), rec.s16(2 + 2 * i));
    c.m_out.begin(Type);
    c.m_out.putRect(b.rect());
    c.m_out.putU32(std::uint32_t(n));
    c.m_out.putBytes(points.first(n * 4));
}

void polyPolygon(Converter& c, const WmfRecord& rec)
{
    // Unlike poly, a record that lacks some of its counts or points is dropped whole rather than
    // cut short.
    const std::size_t polys = rec.word(0);
    if (polys == 0 || rec.wordCount() < 1 + polys)
        return;
    // 65535 polygons of 65535 points still fit 32 bits, but four bytes for each point would not,
    // so the sum is 64-bit.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < polys; ++i)
        total += rec.word(1 + i);
    const std::size_t first = 1 + polys;
    const win::ByteView points = rec.bytesFrom(first);
    if (!points.fits(0, total * 4))
        return;
    RecordBounds b;
    for (std::size_t i = 0; i < total; ++i)
        c.touch(b, rec.s16(first + 2 * i), rec.s16(first + 2 * i + 1));
    c.m_out.begin(EMR_POLYPOLYGON16);
    c.m_out.putRect(b.rect());
    c.m_out.putU32(std::uint32_t(polys));
    c.m_out.putU32(std::uint32_t(total));
    for (std::size_t i = 0; i < polys; ++i)
        c.m_out.putU32(rec.word(1 + i));
    c.m_out.putBytes(points.first(total * 4));
}

// FloodFill: colour, y, x; ExtFloodFill puts its mode first.
template <bool Ext>
void floodFill(Converter& c, const WmfRecord& rec)
{
    constexpr std::size_t at = Ext ? 1 : 0;
    c.m_out.begin(EMR_EXTFLOODFILL);
    c.m_out.putI32(rec.s16(at + 3));
    c.m_out.putI32(rec.s16(at + 2));
    c.m_out.putU32(rec.u32(at) & 0x00FFFFFF);
    // Mode 0 is FLOODFILLBORDER, the way plain FloodFill works: it fills until it meets the given
    // colour.
    c.m_out.putU32(Ext ? rec.word(0) : 0);
}

constexpr RecordHandler kHandlers[] = {
    {META_MOVETO, 2, moveTo},
    {META_LINETO, 2, lineTo},
    {META_RECTANGLE, 4, box<EMR_RECTANGLE, 0>},
    {META_ELLIPSE, 4, box<EMR_ELLIPSE, 0>},
    {META_ROUNDRECT, 6, box<EMR_ROUNDRECT, 1>},
    {META_ARC, 8, box<EMR_ARC, 2>},
    {META_PIE, 8, box<EMR_PIE, 2>},
    {META_CHORD, 8, box<EMR_CHORD, 2>},
    {META_SETPIXEL, 4, setPixel},
    {META_POLYGON, 1, poly<EMR_POLYGON16>},
    {META_POLYLINE, 1, poly<EMR_POLYLINE16>},
    {META_POLYPOLYGON, 1, polyPolygon},
    {META_FLOODFILL, 4, floodFill<false>},
    {META_EXTFLOODFILL, 5, floodFill<true>},
};

} // namespace

std::span<const RecordHandler> shapeHandlers()
{
    return kHandlers;
}

} // namespace gdi::wmfconv
