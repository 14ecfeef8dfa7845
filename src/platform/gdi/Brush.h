#pragma once
// Brushes: solid, null, hatched (HS_*) and pattern. A monochrome pattern
// draws its 0 bits in the context's text colour and its 1 bits in the
// background colour, as on the platform; hatches draw their lines in the
// brush colour and their gaps in the background colour when the background
// mode is OPAQUE. Patterns are aligned to the brush origin of the context.

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/WinTypes.h"

#include <QImage>

#include <memory>

namespace gdi {

class Bitmap;
struct DibSource;

struct LogBrush {
    unsigned style = 0;
    COLORREF color = 0;
    std::int32_t hatch = 0;
};

class Brush : public Object {
public:
    static std::unique_ptr<Brush> createSolid(COLORREF color);
    // Null for an unknown hatch style.
    static std::unique_ptr<Brush> createHatch(int hatch, COLORREF color);
    // Copies the bitmap's pixels; null for an empty bitmap.
    static std::unique_ptr<Brush> createPattern(const Bitmap& pattern);
    // A pattern from device-independent bits (metafiles); null when the bits are unusable.
    static std::unique_ptr<Brush> createDibPattern(const DibSource& dib);
    // A monochrome pattern from 1-bit device-independent bits: their bits
    // count, not their colour table, which they need not have. Bits of
    // another depth make a colour pattern.
    static std::unique_ptr<Brush> createMonochromeDibPattern(const DibSource& dib);
    // Solid, null and hatched brushes; null for pattern styles (they need bits).
    static std::unique_ptr<Brush> createIndirect(const LogBrush& logBrush);

    ObjectKind kind() const override { return ObjectKind::Brush; }
    unsigned style() const { return m_style; }
    COLORREF color() const { return m_color; }
    int hatch() const { return m_hatch; }
    bool isNull() const { return m_style == BS_NULL; }
    // Pattern brushes: the pattern (Format_RGB32) and whether it is monochrome.
    const QImage& pattern() const { return m_pattern; }
    bool isMonochromePattern() const { return m_monochrome; }

private:
    friend Brush* makeStockBrush(unsigned style, COLORREF color);
    Brush() = default;
    // Null for a null picture.
    static std::unique_ptr<Brush> fromPattern(QImage image, unsigned style, bool monochrome);
    unsigned m_style = 0;
    COLORREF m_color = 0;
    int m_hatch = 0;
    QImage m_pattern;
    bool m_monochrome = false;
};

} // namespace gdi

using HBRUSH = gdi::Brush*;
