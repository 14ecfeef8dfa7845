#pragma once
// Pens: style (PS_*), width in logical units and colour. A width of 0 or 1
// draws one device pixel (a cosmetic pen); wider pens are geometric with
// round ends and joins unless the extended style says otherwise.

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

struct LogPen {
    unsigned style = 0;
    win::Point width; // only x counts, as in the platform's record
    COLORREF color = 0;
};

class Pen : public Object {
public:
    // Null for a style the layer does not know.
    static std::unique_ptr<Pen> create(unsigned style, int width, COLORREF color);
    static std::unique_ptr<Pen> createIndirect(const LogPen& logPen);
    // Extended pens (styles with PS_GEOMETRIC, end caps and joins); a user
    // style takes its dash lengths (in pixels) from `dashes`. The brush's
    // colour is the pen's colour; other brush styles draw solid.
    static std::unique_ptr<Pen> createExtended(unsigned style, int width, COLORREF color,
                                               const std::uint32_t* dashes = nullptr, int dashCount = 0);

    ObjectKind kind() const override { return ObjectKind::Pen; }
    unsigned style() const { return m_style & PS_STYLE_MASK; }
    unsigned fullStyle() const { return m_style; }
    int width() const { return m_width; }
    COLORREF color() const { return m_color; }
    bool isNull() const { return style() == PS_NULL; }
    // The on/off run lengths of a dashed style, first run on; empty for solid.
    const std::vector<int>& dashes() const { return m_dashes; }

private:
    Pen() = default;
    unsigned m_style = 0;
    int m_width = 1;
    COLORREF m_color = 0;
    std::vector<int> m_dashes;
};

} // namespace gdi

using HPEN = gdi::Pen*;
