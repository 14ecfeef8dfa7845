// Polygon fill from points: the bytes give a fill mode, a clip, the number
// of figures and their points (32-bit x and y, cut to the reach of device
// points, or brought near the surface). The points become a polygon region
// and are filled on a small surface under the clip; every pixel painted
// must be one the region holds inside the clip, and the other way round.

#include "FuzzSupport.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace gdi;

constexpr int kWidth = 32;
constexpr int kHeight = 24;
constexpr int kMaxFigures = 4;
// Device points lie within +-2^30.
constexpr std::int64_t kReach = 1 << 30;

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    std::size_t left() const { return size - pos; }
    std::uint8_t u8() { return pos < size ? data[pos++] : 0; }
    int i32(bool far)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(u8()) << (8 * i);
        if (!far)
            return int(v % 64) - 16;
        return int(std::clamp<std::int64_t>(std::int32_t(v), -kReach, kReach));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    Input in{data, size};
    const std::uint8_t flags = in.u8();
    const int mode = (flags & 1) ? WINDING : ALTERNATE;
    const int figures = 1 + (flags >> 1) % kMaxFigures;
    auto rect = [&in] {
        const int x = in.u8() % kWidth;
        const int y = in.u8() % kHeight;
        return win::Rect{x, y, x + 1 + in.u8() % kWidth, y + 1 + in.u8() % kHeight};
    };
    const win::Rect clip = rect();
    const bool holed = (flags & 0x80) != 0;
    // Rows far from the surface make a region of many rows, which is slow to
    // build under the sanitizers; most inputs keep them near.
    const bool farX = (flags & 0x40) != 0;
    const bool farY = (flags & 0x20) != 0 && farX;
    const win::Rect hole = rect();
    std::vector<win::Point> points;
    while (in.left() >= 8)
        points.push_back({in.i32(farX), in.i32(farY)});
    // Every figure has two points at least, as drawing asks.
    if (int(points.size()) < 2 * figures)
        return 0;
    std::vector<int> counts(std::size_t(figures), int(points.size()) / figures);
    counts.back() += int(points.size()) % figures;

    const auto region = Region::createPolyPolygon(points.data(), counts.data(), figures, mode);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    auto dc = DeviceContext::createOnImage(image);
    auto brush = Brush::createSolid(RGB(255, 0, 0));
    dc->selectBrush(brush.get());
    dc->selectPen(stockPen(NULL_PEN));
    dc->setPolyFillMode(mode);
    dc->intersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    if (holed)
        dc->excludeClipRect(hole.left, hole.top, hole.right, hole.bottom);
    dc->polyPolygon(points.data(), counts.data(), figures);
    // Points are looked up in the part on the surface: a region of many
    // rows is slow to search point by point.
    const QRegion onSurface = region->qregion().intersected(QRect(0, 0, kWidth, kHeight));
    auto holds = [](const win::Rect& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool clipped = holds(clip, x, y) && !(holed && holds(hole, x, y));
            const bool painted = (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
            if (painted != (clipped && onSurface.contains(QPoint(x, y))))
                std::abort();
        }
    return 0;
}
