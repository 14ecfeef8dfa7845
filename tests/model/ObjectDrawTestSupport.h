#pragma once
// Small drawing targets and object builders for the drawing tests.

#include "model/GraphicObject.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

// A picture filled with one colour and a context drawing into it.
struct Canvas {
    static constexpr COLORREF kPaper = RGB(0x12, 0x34, 0x56);

    QImage image;
    std::unique_ptr<gdi::DeviceContext> dc;

    Canvas(int width, int height, COLORREF paper = kPaper)
        : image(width, height, QImage::Format_RGB32)
    {
        image.fill(qRgb(GetRValue(paper), GetGValue(paper), GetBValue(paper)));
        dc = gdi::DeviceContext::createOnImage(image);
    }
    COLORREF at(int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
    }
    // Pixels that differ from the paper.
    int countNot(COLORREF paper = kPaper) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += at(x, y) != paper;
        return n;
    }
    // Every pixel whose colour is `color`, as (x, y).
    std::vector<win::Point> pixelsOf(COLORREF color) const
    {
        std::vector<win::Point> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(x, y) == color)
                    out.push_back({x, y});
        return out;
    }
    // The bounding box of the pixels that differ from the paper; empty when none.
    win::Rect inkBox(COLORREF paper = kPaper) const
    {
        win::Rect box{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(x, y) != paper)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
        return box.isEmpty() ? win::Rect{} : box;
    }
};

// The expected picture of a test: a grid of colours painted by hand.
struct Expected {
    int width;
    int height;
    std::vector<COLORREF> pixels;

    Expected(int w, int h, COLORREF paper = Canvas::kPaper) : width(w), height(h), pixels(std::size_t(w * h), paper) {}
    void set(int x, int y, COLORREF c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[std::size_t(y * width + x)] = c;
    }
    void fill(const win::Rect& r, COLORREF c)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                set(x, y, c);
    }
    // An axis-parallel path, each segment without its end point.
    void path(std::initializer_list<win::Point> points, COLORREF c)
    {
        auto it = points.begin();
        win::Point p = *it;
        for (++it; it != points.end(); ++it) {
            const int dx = it->x > p.x ? 1 : it->x < p.x ? -1 : 0;
            const int dy = it->y > p.y ? 1 : it->y < p.y ? -1 : 0;
            for (; p.x != it->x || p.y != it->y; p.x += dx, p.y += dy)
                set(p.x, p.y, c);
        }
    }
};

// Lists the first differing pixels, or nothing when the canvas matches.
inline std::string compare(const Canvas& canvas, const Expected& expected)
{
    std::string diff;
    int shown = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const COLORREF want = expected.pixels[std::size_t(y * expected.width + x)];
            const COLORREF got = canvas.at(x, y);
            if (want != got && shown++ < 8) {
                char line[80];
                std::snprintf(line, sizeof line, "(%d,%d) got %06X want %06X; ", x, y, unsigned(got), unsigned(want));
                diff += line;
            }
        }
    return diff;
}

// An RgbBuffer whose pixel (x, y) has the colour f(x, y).
inline std::vector<std::uint8_t> makeImage(int w, int h, const std::function<COLORREF(int, int)>& f)
{
    std::vector<std::uint8_t> px(std::size_t(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = f(x, y);
            auto* p = &px[std::size_t((y * w + x) * 3)];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
    return px;
}

inline std::vector<std::uint8_t> solidImage(int w, int h, COLORREF c)
{
    return makeImage(w, h, [c](int, int) { return c; });
}

inline std::unique_ptr<model::CGraphicObject> makeObject(std::int32_t kind, win::Rect r, std::string label = {})
{
    auto o = std::make_unique<model::CGraphicObject>();
    o->m_nKind = kind;
    o->m_rect = r;
    o->m_strLabel = std::move(label);
    return o;
}

} // namespace kvtest
