#pragma once
// Basic Windows value types with Windows semantics, for code that stores and
// draws the way the original platform did.

#include <algorithm>
#include <cstdint>

// 0x00BBGGRR: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t GetGValue(COLORREF c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t GetBValue(COLORREF c) { return std::uint8_t((c >> 16) & 0xFF); }

namespace win {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive: a rectangle covers [left, right) x [top, bottom).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect normalized() const
    {
        return {std::min(left, right), std::min(top, bottom),
                std::max(left, right), std::max(top, bottom)};
    }
    constexpr Rect translated(std::int32_t dx, std::int32_t dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // Grown by dx at the left and right and by dy at the top and bottom;
    // negative values shrink it (InflateRect).
    constexpr Rect inflated(std::int32_t dx, std::int32_t dy) const
    {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    // The smallest rectangle holding both, as UnionRect: an empty rectangle
    // adds nothing, and two empty ones give the empty result (all zero).
    constexpr Rect united(const Rect& other) const
    {
        if (other.isEmpty())
            return isEmpty() ? Rect{} : *this;
        if (isEmpty())
            return other;
        return {std::min(left, other.left), std::min(top, other.top),
                std::max(right, other.right), std::max(bottom, other.bottom)};
    }
    // Empty result (all zero) when the two do not overlap, as IntersectRect.
    constexpr Rect intersected(const Rect& other) const
    {
        Rect r{std::max(left, other.left), std::max(top, other.top),
               std::min(right, other.right), std::min(bottom, other.bottom)};
        return r.isEmpty() ? Rect{} : r;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace win
