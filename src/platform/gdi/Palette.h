#pragma once
// Logical palettes. The screen is a true-colour device, so palettes never
// change a colour; they exist for the calls that make and select them.

#include "platform/gdi/GdiObject.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

class Palette : public Object {
public:
    // Palette version 0x300; null for a count outside 1..1024.
    static std::unique_ptr<Palette> create(const PaletteEntry* entries, int count);

    ObjectKind kind() const override { return ObjectKind::Palette; }
    const std::vector<PaletteEntry>& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    // Index of the entry nearest to the colour (squared distance).
    int nearestIndex(COLORREF color) const;

private:
    friend Palette* makeStockPalette();
    Palette() = default;
    std::vector<PaletteEntry> m_entries;
};

// The stock DEFAULT_PALETTE: the 20 static colours.
Palette* stockPalette();

} // namespace gdi
