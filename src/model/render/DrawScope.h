#pragma once
// Scoped selections for the object drawers: each makes its pen, brush or
// font for one draw, selects it, and on leaving puts the previous object
// back before the new one is deleted, so the context is left as found.

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace model {

namespace render {

// Holds a pen or brush selected into a context for one drawer.
template <class T, T* (gdi::DeviceContext::*Select)(T*)>
class ScopedSelection {
public:
    ScopedSelection(gdi::DeviceContext& dc, std::unique_ptr<T> object)
        : m_dc(dc), m_object(std::move(object)), m_old((dc.*Select)(m_object.get()))
    {
    }
    ~ScopedSelection()
    {
        if (m_old)
            (m_dc.*Select)(m_old);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    gdi::DeviceContext& m_dc;
    std::unique_ptr<T> m_object;
    T* m_old;
};

// A one-pixel pen of the style and colour.
class ScopedPen : public ScopedSelection<gdi::Pen, &gdi::DeviceContext::selectPen> {
public:
    ScopedPen(gdi::DeviceContext& dc, unsigned style, COLORREF color)
        : ScopedSelection(dc, gdi::Pen::create(style, 1, color))
    {
    }
};

// A solid brush of the colour.
class ScopedBrush : public ScopedSelection<gdi::Brush, &gdi::DeviceContext::selectBrush> {
public:
    ScopedBrush(gdi::DeviceContext& dc, COLORREF color) : ScopedSelection(dc, gdi::Brush::createSolid(color)) {}
};

// Also keeps the background mode, the text alignment and the text colour,
// which every text drawer changes.
class ScopedTextState {
public:
    ScopedTextState(gdi::DeviceContext& dc, const LOGFONT& logFont)
        : ScopedTextState(dc, gdi::Font::create(logFont), nullptr)
    {
    }
    // With a font the caller keeps for longer than the scope.
    ScopedTextState(gdi::DeviceContext& dc, gdi::Font& font) : ScopedTextState(dc, nullptr, &font) {}
    ~ScopedTextState()
    {
        m_dc.setTextColor(m_oldColor);
        m_dc.setTextAlign(m_oldAlign);
        m_dc.setBkMode(m_oldBkMode);
        if (m_oldFont)
            m_dc.selectFont(m_oldFont);
    }
    ScopedTextState(const ScopedTextState&) = delete;
    ScopedTextState& operator=(const ScopedTextState&) = delete;

private:
    ScopedTextState(gdi::DeviceContext& dc, std::unique_ptr<gdi::Font> owned, gdi::Font* kept)
        : m_dc(dc), m_font(std::move(owned)), m_oldFont(dc.selectFont(kept ? kept : m_font.get())),
          m_oldBkMode(dc.bkMode()), m_oldAlign(dc.textAlign()), m_oldColor(dc.textColor())
    {
    }

    gdi::DeviceContext& m_dc;
    std::unique_ptr<gdi::Font> m_font;
    gdi::Font* m_oldFont;
    int m_oldBkMode;
    unsigned m_oldAlign;
    COLORREF m_oldColor;
};

// Coordinates come from stored records and may lie anywhere in int32:
// sums are taken in 64 bits and held to the int32 range.
inline std::int32_t addClamped(std::int64_t a, std::int64_t b)
{
    return std::int32_t(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Fills with a brush made for the call (FillSolidRect would change the
// context's background colour).
inline void fillSolid(gdi::DeviceContext& dc, const win::Rect& rect, COLORREF color)
{
    auto brush = gdi::Brush::createSolid(color);
    dc.fillRect(rect, brush.get());
}

// The colours the drawers use besides the object's own.
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kDarkGrey = 0x808080;
inline constexpr COLORREF kLightGrey = 0xC0C0C0;
inline constexpr COLORREF kMenuHighlight = 0x800000;

} // namespace render

} // namespace model
