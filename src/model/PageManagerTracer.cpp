// The window-shape tracer: follows the outline of the foreground met from a
// start point, taking the colour of the top-left pixel as background.

#include "model/PageManager.h"

#include "platform/services/UiServices.h"

#include <algorithm>
#include <cstdlib>

namespace model {

namespace {

// Turns an image into a closed polygon in m_shape by walking around one foreground region.
// TraceShape takes the reference colour from the first pixel, lets a short-lived Tracer walk the
// image, then closes the polygon and drops it if it is too small. The walk finds an outline pixel,
// then keeps turning through the direction table until it is back at its first point. The image is
// given up after each attempt, so another trace needs a new one.
constexpr int kDirections[16][2] = {
    {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
    {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
};
// Indexed by the direction of the last step, gives where the next search begins. The direction
// table holds its eight entries twice so that a search can run past 7 without wrapping: the
// largest start, 7, plus six more is 13.
constexpr int kRestart[16] = {7, 7, 1, 1, 3, 3, 5, 5, 7, 7, 1, 1, 3, 3, 5, 5};
constexpr int kMinShapeExtent = 20;

// Borrows the pixel buffer and copies the rest, so the manager's image must outlive it and the
// reference colour must be set before it is built.
class Tracer {
public:
    explicit Tracer(const CPageManager& pm)
        : m_image(pm.m_pTracerImage.data()), m_width(pm.m_nTracerWidth), m_height(pm.m_nTracerHeight),
          m_tolerance(pm.m_nTracerTolerance), m_reference(pm.m_tracerColour)
    {
    }

    // B(x, y, outside): the background test; points outside the image give
    // the value passed for them.
    bool background(int x, int y, bool outside) const
    {
        if (x < 0 || y < 0 || x > m_width - 1 || y > m_height - 1)
            return outside;
        // Rows are packed with three bytes a pixel: at width 100, pixel (2, 1) starts at byte 306.
        const std::uint8_t* p = m_image + (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3;
        for (int c = 0; c < 3; ++c) {
            // Compared as unsigned numbers, so a negative tolerance makes
            // every pixel background.
            const unsigned diff = unsigned(std::abs(int(p[c]) - int(m_reference[std::size_t(c)])));
            if (diff > unsigned(m_tolerance))
                return false;
        }
        return true;
    }

    bool trace(int x0, int y0, std::vector<win::Point>& shape) const
    {
        const int w1 = m_width - 1;
        const int h1 = m_height - 1;
        // A start outside the image or on foreground falls back to (0, 0), which matches the
        // reference colour by definition.
        win::Point s = background(x0, y0, false) ? win::Point{x0, y0} : win::Point{0, 0};
        const int sx = s.x <= w1 / 2 ? 1 : -1;
        const int sy = s.y <= h1 / 2 ? 1 : -1;
        win::Point p{s.x + sx, s.y + sy};
        // Walks diagonally towards the farther sides; leaving the image also ends the loop,
        // because outside counts as not background here.
        while (background(p.x, p.y, false)) {
            p.x += sx;
            p.y += sy;
        }
        win::Point q{p.x - sx, p.y - sy};
        if (p.x < 0 || p.y < 0 || p.x > w1 || p.y > h1) {
            bool found = false;
            // The diagonal met nothing, so rows are scanned from the top. The pixel above the
            // first hit is background or outside, which makes it a valid q.
            for (int y = 0; y <= h1 && !found; ++y) {
                int x = 0;
                while (x <= w1 && background(x, y, true))
                    ++x;
                if (x <= w1) {
                    p = {x, y};
                    q = {x, y - 1};
                    found = true;
                }
            }
            if (!found)
                return false;
        }
        int qIndex = 0;
        for (int k = 0; k < 8; ++k) {
            if (p.x + kDirections[k][0] == q.x && p.y + kDirections[k][1] == q.y)
                qIndex = k;
        }
        int d = -1;
        win::Point first{};
        // Starting from the background neighbour q finds the outline's edge; a lone pixel has no
        // foreground neighbour and fails.
        for (int k = qIndex; k < qIndex + 8; ++k) {
            const win::Point n{p.x + kDirections[k][0], p.y + kDirections[k][1]};
            if (!background(n.x, n.y, true)) {
                first = n;
                d = k;
                break;
            }
        }
        if (d < 0)
            return false;
        shape.push_back(first);
        win::Point c = first;
        // Every point-and-direction state can occur once on a closed walk;
        // beyond that the walk cannot come back.
        const std::uint64_t limit = 8ull * std::uint64_t(m_width) * std::uint64_t(m_height) + 8;
        for (std::uint64_t step = 0; step < limit; ++step) {
            const int r = kRestart[d];
            int j = r;
            win::Point next = c;
            // The pixel just left is among the seven tried, so a one-pixel-wide spur is walked
            // back: after direction 1 the search runs 7 to 13, and 13 points back.
            for (; j < r + 7; ++j) {
                next = {c.x + kDirections[j][0], c.y + kDirections[j][1]};
                if (!background(next.x, next.y, true))
                    break;
            }
            if (j == r + 7)
                return false;
            // A step in the same direction moves the last point on instead of adding one, so
            // straight runs stay short.
            if (j == d)
                shape.back() = next;
            else
                shape.push_back(next);
            c = next;
            d = j;
            if (c == first)
                return true;
        }
        return false;
    }

private:
    const std::uint8_t* m_image;
    int m_width;
    int m_height;
    int m_tolerance;
    std::array<std::uint8_t, 3> m_reference;
};

} // namespace

void CPageManager::TraceShape()
{
    if (m_pTracerImage.empty() || m_nTracerWidth <= 0 || m_nTracerHeight <= 0) {
        m_pTracerImage.clear();
        return;
    }
    m_shape.clear();
    std::copy_n(m_pTracerImage.begin(), 3, m_tracerColour.begin());
    const bool traced = Tracer(*this).trace(m_nTracerStartX, m_nTracerStartY, m_shape);
    if (traced) {
        m_shape.push_back(m_shape.front());
        int maxX = 0, maxY = 0, minX = 100000, minY = 100000;
        for (const win::Point& p : m_shape) {
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        // Extents are differences: x from 10 to 29 gives 19 and is refused, 10 to 30 passes.
        if (maxX - minX < kMinShapeExtent || maxY - minY < kMinShapeExtent) {
            app::messageBox(std::string("Tracer cannot create the shape fom provided image.\n The X or Y "
                                        "size of the shape is less than 20 points.\nTry to change the "
                                        "starting point."));
            m_shape.clear();
        }
    } else {
        // A failed walk may have left points behind.
        m_shape.clear();
        app::messageBox(std::string("Cannot create the shape fom provided image.\n The tracer "
                                    "failed.\nTry to change the starting point."));
    }
    m_pTracerImage.clear();
    // Clearing alone would keep the buffer's capacity.
    m_pTracerImage.shrink_to_fit();
}

} // namespace model
