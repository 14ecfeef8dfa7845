/*
 * Turns a style word, width and colour into a pen whose dash runs are settled at creation. The
 * drawing code only reads the finished runs: an empty list means solid, and even positions are on.
 * Only pens of width 1 keep dashes, whichever factory made them.
 */
#include "platform/gdi/Pen.h"

#include <algorithm>

namespace gdi {

namespace {

// Run lengths of the cosmetic dashed styles, in pixels, first run on.
std::vector<int> dashesFor(unsigned style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
    }
}

} // namespace

std::unique_ptr<Pen> Pen::create(unsigned style, int width, COLORREF color)
{
    // The style bits alone choose the pattern; the full word, with its type, cap and join bits, is
    // kept in m_style. PS_USERSTYLE is refused here because this call has no dash list.
    const unsigned basic = style & PS_STYLE_MASK;
    if (basic > PS_ALTERNATE || basic == PS_USERSTYLE)
        return nullptr;
    std::unique_ptr<Pen> pen(new Pen);
    pen->m_style = style;
    pen->m_width = std::max(width, 1);
    pen->m_color = color & 0xFFFFFF;
    // Wide pens of the dashed styles draw solid, as the platform's CreatePen does.
    if (pen->m_width == 1)
        pen->m_dashes = dashesFor(basic);
    return pen;
}

std::unique_ptr<Pen> Pen::createIndirect(const LogPen& logPen)
{
    return create(logPen.style, logPen.width.x, logPen.color);
}

std::unique_ptr<Pen> Pen::createExtended(unsigned style, int width, COLORREF color,
                                         const std::uint32_t* dashes, int dashCount)
{
    const unsigned basic = style & PS_STYLE_MASK;
    if (basic > PS_ALTERNATE)
        return nullptr;
    std::unique_ptr<Pen> pen(new Pen);
    pen->m_style = style;
    pen->m_width = std::max(width, 1);
    pen->m_color = color & 0xFFFFFF;
    if (basic == PS_USERSTYLE) {
        constexpr int kMaxDashes = 16;
        // A missing list or one longer than 16 leaves the pen solid. Raising each run to at least
        // 1 keeps the total period above zero, which DashWalker::skip() divides by.
        if (dashes && dashCount > 0 && dashCount <= kMaxDashes) {
            for (int i = 0; i < dashCount; ++i)
                pen->m_dashes.push_back(int(std::clamp<std::uint32_t>(dashes[i], 1, 1024)));
        }
        // On and off follow the parity of the index, so an odd list would join its last run to the
        // first. {5, 2, 3} becomes {5, 2, 3, 3}.
        if (pen->m_dashes.size() % 2)
            pen->m_dashes.push_back(pen->m_dashes.back());
    } else if (pen->m_width == 1 || (style & PS_TYPE_MASK) == PS_GEOMETRIC) {
        pen->m_dashes = dashesFor(basic);
    }
    if (pen->m_width > 1)
        pen->m_dashes.clear(); // wide lines draw solid in this layer
    return pen;
}

} // namespace gdi
