/*
 * Builds palettes from caller-supplied entries, finds the entry closest to a colour, and keeps one
 * shared default palette. That palette is a single static object filled on first use, so callers
 * get a plain pointer to it and must not delete it.
 */
#include "platform/gdi/Palette.h"

namespace gdi {

std::unique_ptr<Palette> Palette::create(const PaletteEntry* entries, int count)
{
    constexpr int kMaxEntries = 1024;
    if (!entries || count < 1 || count > kMaxEntries)
        return nullptr;
    std::unique_ptr<Palette> palette(new Palette);
    palette->m_entries.assign(entries, entries + count);
    return palette;
}

// A linear scan in which -1 means nothing measured yet. The strict comparison keeps the lowest
// index on a tie, and an empty palette gives 0. In the stock palette RGB(250, 0, 0) gives 13,
// since (255, 0, 0) lies at distance 25.
int Palette::nearestIndex(COLORREF color) const
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < size(); ++i) {
        const PaletteEntry& e = m_entries[std::size_t(i)];
        const long dr = long(e.red) - GetRValue(color);
        const long dg = long(e.green) - GetGValue(color);
        const long db = long(e.blue) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

Palette* makeStockPalette()
{
    // The 20 static colours of a palette display.
    static const PaletteEntry colours[20] = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    static Palette palette;
    if (palette.m_entries.empty())
        palette.m_entries.assign(colours, colours + 20);
    return &palette;
}

Palette* stockPalette()
{
    return makeStockPalette();
}

} // namespace gdi
