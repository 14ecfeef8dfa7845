/*
 * Hands out the shared pens, brushes, fonts and palette by stock index, and decides which objects
 * may be freed. Each lookup returns null for an index that is not its own, which lets
 * stockObject() try the kinds in turn. Stock objects are made on first request and the same
 * pointer comes back every time, so deleteObject() can recognise them by address.
 */
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/SystemColors.h"

namespace gdi {

Brush* makeStockBrush(unsigned style, COLORREF color)
{
    // Stock objects live as long as the process; contexts may still refer
    // to them while static objects are destroyed, so they are never freed.
    auto* brush = new Brush;
    brush->m_style = style;
    brush->m_color = color;
    return brush;
}

namespace {

Pen* makeStockPen(unsigned style, COLORREF color)
{
    // release() drops ownership on purpose: the raw pointer is kept for the life of the process.
    return Pen::create(style, 1, color).release();
}

Font* makeStockFont(const char* face, int height, int weight)
{
    return Font::create(face, height, weight).release();
}

} // namespace

Pen* stockPen(int index)
{
    static Pen* const white = makeStockPen(PS_SOLID, 0xFFFFFF);
    static Pen* const black = makeStockPen(PS_SOLID, 0x000000);
    static Pen* const none = makeStockPen(PS_NULL, 0x000000);
    switch (index) {
    case WHITE_PEN: return white;
    case BLACK_PEN:
    case DC_PEN: return black;
    case NULL_PEN: return none;
    default: return nullptr;
    }
}

Brush* stockBrush(int index)
{
    static Brush* const brushes[6] = {
        makeStockBrush(BS_SOLID, 0xFFFFFF), makeStockBrush(BS_SOLID, 0xC0C0C0), makeStockBrush(BS_SOLID, 0x808080),
        makeStockBrush(BS_SOLID, 0x404040), makeStockBrush(BS_SOLID, 0x000000), makeStockBrush(BS_NULL, 0),
    };
    // DC_BRUSH lies outside the table's range, so it must be handled before the range check. The
    // table follows the order of the stock indices from WHITE_BRUSH to NULL_BRUSH.
    if (index == DC_BRUSH)
        return brushes[WHITE_BRUSH];
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return brushes[index];
}

Font* stockFont(int index)
{
    // Indices grouped in one case share a single font, created when one of them is first asked
    // for.
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: {
        static Font* const system = makeStockFont("System", 16, FW_BOLD);
        return system;
    }
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: {
        static Font* const gui = makeStockFont("MS Sans Serif", -11, FW_NORMAL);
        return gui;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        static Font* const fixed = makeStockFont("Courier New", -13, FW_NORMAL);
        return fixed;
    }
    default: return nullptr;
    }
}

Object* stockObject(int index)
{
    if (Pen* pen = stockPen(index))
        return pen;
    if (Brush* brush = stockBrush(index))
        return brush;
    if (Font* font = stockFont(index))
        return font;
    if (index == DEFAULT_PALETTE)
        return stockPalette();
    return nullptr;
}

bool deleteObject(Object* object)
{
    if (!object)
        return false;
    // This range also covers the default palette, a static object that must never reach delete.
    // Indices without an object yield null, which cannot match here.
    for (int index = WHITE_BRUSH; index <= DC_PEN; ++index)
        if (stockObject(index) == object)
            return false;
    // These brushes belong to the unique_ptrs inside sysColorBrush(), so deleting one here would
    // free it twice. The check creates any brush not yet made.
    for (int index = 0; index <= COLOR_GRADIENTINACTIVECAPTION; ++index)
        if (sysColorBrush(index) == object)
            return false;
    delete object;
    return true;
}

} // namespace gdi
