#pragma once
// The pixels one drawing primitive touches, as horizontal spans in device
// pixels. Spans are merged before painting, so every pixel is painted once
// per primitive, which keeps inverting raster operations exact.

#include <QPointF>
#include <QRegion>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

struct Span {
    int y = 0;
    int x0 = 0; // first pixel
    int x1 = 0; // one past the last pixel
};

namespace raster {
void countWork(std::uint64_t steps);
}

// Where a coverage that paints as it goes puts its pixels: rows of 32-bit
// pixels `stride` bytes apart, all in one colour, by `fill`.
struct SolidTarget {
    std::uint8_t* bits = nullptr;
    std::size_t stride = 0;
    QRgb color = 0;
    void (*fill)(QRgb* pixels, std::size_t count, QRgb color) = nullptr;
};

class Coverage {
public:
    // The device pixels a primitive may reach (the clip's bounds): the
    // rasterisers work only near it, so huge coordinates cost nothing.
    static constexpr int kDefaultReach = 1 << 16;
    Coverage() = default;
    explicit Coverage(const QRect& window)
        : m_window(window)
    {
    }
    // One that paints each span in `target` as it is added and keeps none,
    // for a colour copied over what is there: painting a pixel twice then
    // changes nothing, and a clip of one rectangle (the window) cuts the
    // spans as painting them afterwards would.
    Coverage(const QRect& window, const SolidTarget& target) : m_window(window), m_target(target) {}
    bool paintsAsItGoes() const { return m_target.bits != nullptr; }
    const QRect& window() const { return m_window; }

    // Parts outside the window are dropped: nothing draws there.
    void add(int y, int x0, int x1);
    // The pixels of `rect` inside the window, row by row.
    void addRect(const QRect& rect);
    void addPixel(int x, int y) { add(y, x, x + 1); }
    // Room for `spans` spans before the first is added, when their number is known.
    void reserve(std::size_t spans)
    {
        if (m_spans.empty() && !paintsAsItGoes())
            m_spans.reserve(spans);
    }
    void addCoverage(const Coverage& other);
    // Sorted by row, then x, with overlapping and touching spans merged.
    const std::vector<Span>& spans() const;
    bool isEmpty() const { return m_spans.empty(); }
    void clear() { m_spans.clear(); }
    QRegion toRegion() const;
    // Removes every pixel that `other` covers.
    void subtract(const Coverage& other);

private:
    // The pixels painted as the spans came, counted as work once, when the
    // coverage goes; a copy starts again from none.
    struct PaintedCount {
        std::uint64_t pixels = 0;
        PaintedCount() = default;
        PaintedCount(const PaintedCount&) {}
        PaintedCount& operator=(const PaintedCount&) { return *this; }
        ~PaintedCount()
        {
            if (pixels)
                raster::countWork(pixels);
        }
    };

    QRect m_window{-kDefaultReach, -kDefaultReach, 2 * kDefaultReach, 2 * kDefaultReach};
    mutable std::vector<Span> m_spans;
    mutable bool m_normalized = true;
    SolidTarget m_target;
    PaintedCount m_painted;
};

// Cosmetic line state: the dash pattern (run lengths, first run on) and the
// position in it, carried from segment to segment of one polyline.
struct DashWalker {
    const std::vector<int>* runs = nullptr;
    int run = 0;
    int left = 0;
    bool on() const;
    void step();
    void skip(std::int64_t steps);
};

namespace raster {

// The steps the rasterisers, blits and text output have taken so far in the
// process: pixels walked along lines, rows scanned by fills, outline points
// made, pixels painted or copied, characters laid out. Each primitive adds
// its count once; tests read it to check that coordinates far outside the
// surface cost only what lies near it.
std::uint64_t workDone();
void countWork(std::uint64_t steps);

// A one-pixel line from a to b without b. With a walker, pixels of off runs
// go to `off` (when given) instead of `on`.
void line(int x0, int y0, int x1, int y1, Coverage& on, Coverage* off, DashWalker* dash);
// A line of `width` pixels centred on the segment; round, square or flat
// ends (PS_ENDCAP_*). True when it covers the whole window, so that further
// pieces of the same stroke would add nothing.
bool wideLine(QPointF a, QPointF b, int width, unsigned endCap, Coverage& out);
// Fills closed polygons sampled at whole pixel positions with half-open
// edges, so a square from (0, 0) to (10, 10) covers x, y = 0..9. Regions
// and drawing both fill through it. It costs about points x log(rows) +
// rows + the crossings inside the window, sorted row by row, whatever the
// rows and columns the points reach beyond the window.
void fillPolygons(const std::vector<std::vector<QPointF>>& polygons, int fillMode, Coverage& out);
// The pixels of the ellipse inscribed in [left, right) x [top, bottom),
// tested at pixel centres; `boundary` (optional) receives the pixels with a
// neighbour outside, `inside` the rest.
void ellipse(int left, int top, int right, int bottom, Coverage& inside, Coverage* boundary);
// The pixels of [l, r) x [t, b); `boundary` (optional) receives the frame.
void rectangle(int l, int t, int r, int b, Coverage& inside, Coverage* boundary);
// The same for a rectangle with rounded corners (corner ellipse w x h).
void roundRect(int left, int top, int right, int bottom, int w, int h, Coverage& inside,
               Coverage* boundary);
// Points along the ellipse of the box from angle a0 sweeping `sweep` radians
// (counter-clockwise on screen for positive sweep), about one per device
// pixel: scaleX and scaleY are the device pixels per unit along each axis.
std::vector<QPointF> arcPoints(double left, double top, double right, double bottom, double a0,
                               double sweep, double scaleX = 1, double scaleY = 1);
// Flattens a cubic Bézier from p0 (excluded) to p3 into `out`.
void flattenBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, std::vector<QPointF>& out);

} // namespace raster
} // namespace gdi
