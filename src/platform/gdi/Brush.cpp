#include "platform/gdi/Brush.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DibDecoder.h"

namespace gdi {

std::unique_ptr<Brush> Brush::createSolid(COLORREF color)
{
    std::unique_ptr<Brush> brush(new Brush);
    brush->m_style = BS_SOLID;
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
    std::unique_ptr<Brush> brush(new Brush);
    brush->m_style = BS_PATTERN;
    brush->m_pattern = pattern.image().copy();
    brush->m_monochrome = pattern.isMonochrome();
    return brush;
}

std::unique_ptr<Brush> Brush::createDibPattern(const DibSource& dib)
{
    bool monochrome = false;
    QImage image = decodeDib(dib, &monochrome);
    if (image.isNull())
        return nullptr;
    std::unique_ptr<Brush> brush(new Brush);
    brush->m_style = BS_DIBPATTERN;
    brush->m_pattern = std::move(image);
    // A DIB pattern keeps its own colours, even with two entries.
    brush->m_monochrome = false;
    return brush;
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
