/*
 * Makes brushes through static factories, each setting the style and only the fields that style
 * uses. The pattern factories all end in fromPattern(), which takes over a picture and turns a
 * null one, such as a failed decode, into a null brush. createIndirect() chooses among the styles
 * that need no picture.
 */
#include "platform/gdi/Brush.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/DibDecoder.h"

namespace gdi {

std::unique_ptr<Brush> Brush::createSolid(COLORREF color)
{
    std::unique_ptr<Brush> brush(new Brush);
    brush->m_style = BS_SOLID;
    // Keeps the red, green and blue bytes and drops the top byte of the COLORREF.
    brush->m_color = color & 0xFFFFFF;
    return brush;
}

std::unique_ptr<Brush> Brush::createHatch(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    std::unique_ptr<Brush> brush(new Brush);
    brush->m_style = BS_HATCHED;
    brush->m_color = color & 0xFFFFFF;
    brush->m_hatch = hatch;
    return brush;
}

std::unique_ptr<Brush> Brush::createPattern(const Bitmap& pattern)
{
    if (pattern.width() <= 0 || pattern.height() <= 0)
        return nullptr;
    // copy() makes a deep copy, so drawing into the bitmap later, or deleting it, leaves the brush
    // as it was.
    return fromPattern(pattern.image().copy(), BS_PATTERN, pattern.isMonochrome());
}

std::unique_ptr<Brush> Brush::fromPattern(QImage image, unsigned style, bool monochrome)
{
    if (image.isNull())
        return nullptr;
    std::unique_ptr<Brush> brush(new Brush);
    brush->m_style = style;
    brush->m_pattern = std::move(image);
    brush->m_monochrome = monochrome;
    return brush;
}

std::unique_ptr<Brush> Brush::createDibPattern(const DibSource& dib)
{
    // A DIB pattern keeps its own colours, even with two entries.
    return fromPattern(decodeDib(dib), BS_DIBPATTERN, false);
}

std::unique_ptr<Brush> Brush::createMonochromeDibPattern(const DibSource& dib)
{
    if (dib.header.biBitCount != 1)
        return createDibPattern(dib);
    // Replaces the DIB's colour table with black and white, so a 0 bit decodes to black and a 1
    // bit to white whatever colours came with it. Only the local DibSource is changed, not the
    // caller's.
    static constexpr RgbQuad kBits[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    DibSource bits = dib;
    bits.colors = kBits;
    bits.colorCount = 2;
    return fromPattern(decodeDib(bits), BS_PATTERN, true);
}

std::unique_ptr<Brush> Brush::createIndirect(const LogBrush& logBrush)
{
    switch (logBrush.style) {
    case BS_SOLID: return createSolid(logBrush.color);
    case BS_HATCHED: return createHatch(logBrush.hatch, logBrush.color);
    case BS_NULL: {
        std::unique_ptr<Brush> brush(new Brush);
        brush->m_style = BS_NULL;
        return brush;
    }
    default: return nullptr;
    }
}

} // namespace gdi
