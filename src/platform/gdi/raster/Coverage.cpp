#include "platform/gdi/raster/Coverage.h"

#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace gdi {

void Coverage::add(int y, int x0, int x1)
{
    x0 = std::max(x0, m_window.left());
    x1 = std::min(x1, m_window.right() + 1);
    if (x1 <= x0 || y < m_window.top() || y > m_window.bottom())
        return;
    if (m_target.bits) {
        m_target.fill(reinterpret_cast<QRgb*>(m_target.bits + std::size_t(y) * m_target.stride) + x0,
                      std::size_t(x1 - x0), m_target.color);
        m_painted.pixels += std::uint64_t(x1 - x0);
        return;
    }
    if (m_normalized && !m_spans.empty()) {
        Span& last = m_spans.back();
        // A span touching or overlapping the last one is merged now, as
        // spans() would merge it, when that keeps the spans in order: a
        // row drawn from either side stays one span and needs no sorting.
        if (y == last.y && x0 <= last.x1 && x1 >= last.x0) {
            const int from = std::min(x0, last.x0);
            const Span* before = m_spans.size() > 1 ? &m_spans[m_spans.size() - 2] : nullptr;
            if (from == last.x0 || !before || before->y != y || before->x1 < from) {
                last.x0 = from;
                last.x1 = std::max(last.x1, x1);
                return;
            }
        }
        if (y < last.y || (y == last.y && x0 <= last.x1))
            m_normalized = false;
    }
    m_spans.push_back({y, x0, x1});
}

void Coverage::addRect(const QRect& rect)
{
    const QRect visible = rect.intersected(m_window);
    if (!visible.isEmpty())
        reserve(std::size_t(visible.height()));
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        add(y, visible.left(), visible.right() + 1);
}

void Coverage::addCoverage(const Coverage& other)
{
    for (const Span& s : other.spans())
        add(s.y, s.x0, s.x1);
}

const std::vector<Span>& Coverage::spans() const
{
    if (m_normalized)
        return m_spans;
    std::sort(m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    std::vector<Span> merged;
    merged.reserve(m_spans.size());
    for (const Span& s : m_spans) {
        if (!merged.empty() && merged.back().y == s.y && s.x0 <= merged.back().x1)
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        else
            merged.push_back(s);
    }
    m_spans.swap(merged);
    m_normalized = true;
    return m_spans;
}

QRegion Coverage::toRegion() const
{
    std::vector<QRect> rects;
    rects.reserve(spans().size());
    for (const Span& s : spans())
        rects.emplace_back(s.x0, s.y, s.x1 - s.x0, 1);
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

void Coverage::subtract(const Coverage& other)
{
    const std::vector<Span>& mine = spans();
    const std::vector<Span>& theirs = other.spans();
    std::vector<Span> result;
    std::size_t j = 0;
    for (const Span& s : mine) {
        while (j < theirs.size() && theirs[j].y < s.y)
            ++j;
        int x = s.x0;
        for (std::size_t k = j; k < theirs.size() && theirs[k].y == s.y && x < s.x1; ++k) {
            const Span& t = theirs[k];
            if (t.x1 <= x)
                continue;
            if (t.x0 >= s.x1)
                break;
            if (t.x0 > x)
                result.push_back({s.y, x, t.x0});
            x = std::max(x, t.x1);
        }
        if (x < s.x1)
            result.push_back({s.y, x, s.x1});
    }
    m_spans.swap(result);
    m_normalized = true;
}

bool DashWalker::on() const
{
    return !runs || runs->empty() || run % 2 == 0;
}

void DashWalker::skip(std::int64_t steps)
{
    if (!runs || runs->empty() || steps <= 0)
        return;
    std::int64_t period = 0;
    for (int r : *runs)
        period += r;
    // The same state as `steps` calls of step(), one run at a time.
    if (left <= 0)
        left = (*runs)[std::size_t(run)];
    for (steps %= period; steps >= left;) {
        steps -= left;
        run = (run + 1) % int(runs->size());
        left = (*runs)[std::size_t(run)];
    }
    left -= int(steps);
}

void DashWalker::step()
{
    if (!runs || runs->empty())
        return;
    if (left <= 0)
        left = (*runs)[std::size_t(run)];
    if (--left == 0) {
        run = (run + 1) % int(runs->size());
        left = (*runs)[std::size_t(run)];
    }
}

namespace raster {
namespace {

std::atomic<std::uint64_t> g_work{0};

// The first of [from, to) at which `reached` holds, when it holds from some
// point on; `to` when it never does.
template <typename Int, typename Reached>
Int firstReached(Int from, Int to, Reached reached)
{
    while (from < to) {
        const Int mid = from + (to - from) / 2;
        if (reached(mid))
            to = mid;
        else
            from = mid + 1;
    }
    return from;
}

} // namespace

std::uint64_t workDone()
{
    return g_work.load(std::memory_order_relaxed);
}

void countWork(std::uint64_t steps)
{
    g_work.fetch_add(steps, std::memory_order_relaxed);
}

void line(int x0, int y0, int x1, int y1, Coverage& on, Coverage* off, DashWalker* dash)
{
    const std::int64_t dx = std::abs(std::int64_t(x1) - x0);
    const std::int64_t dy = std::abs(std::int64_t(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    const std::int64_t e0 = major / 2;
    if (dash && dash->runs && !dash->runs->empty() && dash->left <= 0)
        dash->left = (*dash->runs)[std::size_t(dash->run)];
    // Only the steps whose major coordinate lies near the window are walked;
    // the state at the first of them is computed directly.
    const QRect& w = on.window();
    const std::int64_t lo = (xMajor ? w.left() : w.top()) - 1;
    const std::int64_t hi = (xMajor ? w.right() : w.bottom()) + 1;
    const std::int64_t start = xMajor ? x0 : y0;
    const int s = xMajor ? sx : sy;
    std::int64_t first = s > 0 ? lo - start : start - hi;
    std::int64_t last = s > 0 ? hi - start : start - lo;
    first = std::clamp<std::int64_t>(first, 0, major);
    last = std::clamp<std::int64_t>(last + 1, 0, major);
    // After i steps the minor axis has moved k times, with k the least value
    // keeping the error term e0 - i * minor + k * major at 0 or above; the
    // term then lies in [0, major).
    auto movesAt = [&](std::int64_t i) { return i * minor > e0 ? (i * minor - e0 + major - 1) / major : 0; };
    // Nor those whose minor coordinate lies far from the window: it only
    // moves one way, so the steps that keep it near are found by bisection.
    const int t = xMajor ? sy : sx;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t minorLo = (xMajor ? w.top() : w.left()) - 1;
    const std::int64_t minorHi = (xMajor ? w.bottom() : w.right()) + 1;
    auto minorAt = [&](std::int64_t i) { return minorStart + t * movesAt(i); };
    if (first < last) {
        if (t > 0) {
            first = firstReached(first, last, [&](std::int64_t i) { return minorAt(i) >= minorLo; });
            last = firstReached(first, last, [&](std::int64_t i) { return minorAt(i) > minorHi; });
        } else {
            first = firstReached(first, last, [&](std::int64_t i) { return minorAt(i) <= minorHi; });
            last = firstReached(first, last, [&](std::int64_t i) { return minorAt(i) < minorLo; });
        }
    }
    if (first >= last) {
        if (dash)
            dash->skip(major);
        return;
    }
    if (dash)
        dash->skip(first);
    countWork(std::uint64_t(last - first));
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t err = 0;
    auto stateAt = [&](std::int64_t i) {
        const std::int64_t k = movesAt(i);
        err = e0 - i * minor + k * major;
        a = start + s * i;
        b = minorStart + t * k;
    };
    auto forward = [&] {
        a += s;
        err -= minor;
        if (err < 0) {
            b += t;
            err += major;
        }
    };
    // The step undone: the minor axis had moved when the term, taken back,
    // would leave [0, major).
    auto back = [&] {
        a -= s;
        err += minor;
        if (err >= major) {
            err -= major;
            b -= t;
        }
    };
    const bool solid = !dash || !dash->runs || dash->runs->empty();
    if (solid) {
        // The pixels of a row that follow each other go in as one span. A
        // line going up is walked from its far end, so that its rows reach
        // the coverage in order: the same pixels, no sorting.
        int runY = 0;
        int runX0 = 0;
        int runX1 = 0;
        bool open = false;
        auto put = [&](std::int64_t pa, std::int64_t pb) {
            const int px = int(xMajor ? pa : pb);
            const int py = int(xMajor ? pb : pa);
            if (open && py == runY && (px == runX1 || px == runX0 - 1)) {
                runX0 = std::min(runX0, px);
                runX1 = std::max(runX1, px + 1);
                return;
            }
            if (open)
                on.add(runY, runX0, runX1);
            runY = py;
            runX0 = px;
            runX1 = px + 1;
            open = true;
        };
        if (xMajor ? sy < 0 && minor > 0 : sy < 0) {
            stateAt(last - 1);
            for (std::int64_t i = last - 1; i >= first; --i, back())
                put(a, b);
        } else {
            stateAt(first);
            for (std::int64_t i = first; i < last; ++i, forward())
                put(a, b);
        }
        if (open)
            on.add(runY, runX0, runX1);
        return;
    }
    stateAt(first);
    for (std::int64_t i = first; i < last; ++i) {
        const int px = int(xMajor ? a : b);
        const int py = int(xMajor ? b : a);
        if (!dash || dash->on())
            on.addPixel(px, py);
        else if (off)
            off->addPixel(px, py);
        if (dash)
            dash->step();
        forward();
    }
    if (dash)
        dash->skip(major - last);
}

namespace {

// Whether every point of `window` lies well inside the band of half-width
// `half` around the segment from `a` along the unit vector u for `length`,
// extended by `ext` at both ends. The margin keeps sampling rules out of it.
bool bandHoldsWindow(const QRect& window, QPointF a, double ux, double uy, double length, double half, double ext)
{
    constexpr double kMargin = 2;
    const QPointF corners[4] = {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()};
    for (const QPointF& c : corners) {
        const double dx = c.x() - a.x();
        const double dy = c.y() - a.y();
        const double along = dx * ux + dy * uy;
        const double across = std::abs(dx * uy - dy * ux);
        if (across > half - kMargin || along < -ext + kMargin || along > length + ext - kMargin)
            return false;
    }
    return true;
}

bool discHoldsWindow(const QRect& window, QPointF centre, double radius)
{
    constexpr double kMargin = 2;
    const QPointF corners[4] = {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()};
    for (const QPointF& c : corners)
        if (std::hypot(c.x() - centre.x(), c.y() - centre.y()) > radius - kMargin)
            return false;
    return true;
}

} // namespace

bool wideLine(QPointF a, QPointF b, int width, unsigned endCap, Coverage& out)
{
    const double half = width / 2.0;
    const QRect& w = out.window();
    // Nothing of the line reaches beyond half its width (plus rounding)
    // from the segment.
    const double reach = half + 2;
    if (std::max(a.x(), b.x()) + reach < w.left() || std::min(a.x(), b.x()) - reach > w.right() + 1
        || std::max(a.y(), b.y()) + reach < w.top() || std::min(a.y(), b.y()) - reach > w.bottom() + 1)
        return false;
    const double vx = b.x() - a.x();
    const double vy = b.y() - a.y();
    const double length = std::hypot(vx, vy);
    const bool round = endCap == PS_ENDCAP_ROUND || endCap == 0;
    if (length > 0) {
        const double ux = vx / length;
        const double uy = vy / length;
        if (bandHoldsWindow(w, a, ux, uy, length, half, endCap == PS_ENDCAP_SQUARE ? half : 0)) {
            out.addRect(w);
            return true;
        }
        QPointF start = a;
        QPointF end = b;
        if (endCap == PS_ENDCAP_SQUARE) {
            start -= QPointF(ux * half, uy * half);
            end += QPointF(ux * half, uy * half);
        }
        // Sample positions are pixel positions, so the band around the
        // segment between two pixels is centred on those pixels.
        const QPointF n(-uy * half, ux * half);
        fillPolygons({{start + n, end + n, end - n, start - n}}, WINDING, out);
    }
    if (round) {
        for (const QPointF& p : {a, b}) {
            const int left = int(std::floor(p.x() - (width - 1) / 2.0 + 0.5));
            const int top = int(std::floor(p.y() - (width - 1) / 2.0 + 0.5));
            // Pixel centres are tested against the cap.
            if (discHoldsWindow(w, QPointF(left + half - 0.5, top + half - 0.5), half)) {
                out.addRect(w);
                return true;
            }
            ellipse(left, top, left + width, top + width, out, nullptr);
        }
    }
    return false;
}

namespace {

// Drawing never goes far outside a surface; keep hostile coordinates bounded.
constexpr double kFillLimit = 1 << 20;

struct FillEdge {
    double x0, y0, x1, y1; // y0 < y1
    int dir; // +1 where the outline runs down, -1 up
};

// The edges of the fill, and the rows its points span. False when a point
// is not finite: nothing is filled then.
bool fillEdges(const std::vector<std::vector<QPointF>>& polygons, std::vector<FillEdge>& edges, double& minY,
               double& maxY)
{
    std::size_t points = 0;
    for (const auto& poly : polygons)
        points += poly.size();
    edges.reserve(points);
    bool first = true;
    for (const auto& poly : polygons) {
        const std::size_t n = poly.size();
        if (n < 2)
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            const QPointF& p = poly[i];
            const QPointF& q = poly[(i + 1) % n];
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return false;
            if (first) {
                minY = maxY = p.y();
                first = false;
            }
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
            if (p.y() == q.y())
                continue;
            if (p.y() < q.y())
                edges.push_back({p.x(), p.y(), q.x(), q.y(), 1});
            else
                edges.push_back({q.x(), q.y(), p.x(), p.y(), -1});
        }
    }
    return true;
}

// Where edge e crosses row y (y0 <= y < y1). Computed the same way for
// every row, the value moves monotonically with y along an edge: each
// rounded step is monotone.
double crossingAt(const FillEdge& e, int y)
{
    const double t = (y - e.y0) / (e.y1 - e.y0);
    return e.x0 + t * (e.x1 - e.x0);
}

// The first pixel a crossing at x changes; NaN, from an edge whose width
// overflows, counts as far left.
int crossingPixel(double x)
{
    return int(std::ceil(x > -kFillLimit ? std::min(x, kFillLimit) : -kFillLimit));
}

// The scan over the rows [yStart, yEnd) of the window. A crossing at or
// left of the window's near side only adds to the winding that every pixel
// of its row starts with, and one at or right of the far side changes no
// pixel in the window. Along an edge its crossings pass from one side to the
// other in order, so each edge splits into three runs of rows found by
// bisection: those at the near side go into a difference table of the
// starting winding, and only the crossings inside the window are
// computed and sorted, row by row.
class PolygonScan {
public:
    PolygonScan(int yStart, int yEnd, const QRect& window, bool winding)
        : m_yStart(yStart), m_yEnd(yEnd), m_nearSide(window.left()), m_farSide(window.right() + 1), m_winding(winding),
          m_startWinding(std::size_t(yEnd - yStart) + 1, 0)
    {
    }

    void addEdge(const FillEdge& e)
    {
        if (e.y1 <= m_yStart || e.y0 >= m_yEnd)
            return;
        const int from = e.y0 <= m_yStart ? m_yStart : int(std::ceil(e.y0));
        const int to = e.y1 >= m_yEnd ? m_yEnd : int(std::ceil(e.y1));
        if (from >= to)
            return;
        // Down an edge leaning right the rows run near side, inside, far
        // side; down one leaning left the other way round.
        const bool right = e.x1 >= e.x0;
        int side = sideOfWhole(e);
        if (side < 0) {
            side = sideOf(e, from);
            if (side != sideOf(e, to - 1))
                side = -1;
        }
        int inFrom = from;
        int inTo = to;
        if (side == 0 || side == 2) {
            // An empty inside run lies where the near run ends or begins.
            inFrom = inTo = (side == 0) == right ? to : from;
        } else if (side < 0) {
            inFrom = firstReached(from, to, [&](int y) { return right ? sideOf(e, y) >= 1 : sideOf(e, y) <= 1; });
            inTo = firstReached(inFrom, to, [&](int y) { return right ? sideOf(e, y) >= 2 : sideOf(e, y) <= 0; });
        }
        const int nearFrom = right ? from : inTo;
        const int nearTo = right ? inFrom : to;
        if (nearFrom < nearTo) {
            const int weight = m_winding ? e.dir : 1;
            m_startWinding[std::size_t(nearFrom - m_yStart)] += weight;
            m_startWinding[std::size_t(nearTo - m_yStart)] -= weight;
        }
        if (inFrom < inTo)
            m_inside.push_back({&e, inFrom, inTo});
    }

    // Adds the spans row by row; returns the crossings computed.
    std::uint64_t scan(Coverage& out)
    {
        std::sort(m_inside.begin(), m_inside.end(), [](const Run& a, const Run& b) { return a.from < b.from; });
        struct Crossing {
            double x;
            int dir;
        };
        std::vector<Crossing> crossings;
        std::vector<const Run*> active;
        std::size_t next = 0;
        std::uint64_t computed = 0;
        int rowWinding = 0;
        for (int y = m_yStart; y < m_yEnd; ++y) {
            rowWinding += m_startWinding[std::size_t(y - m_yStart)];
            while (next < m_inside.size() && m_inside[next].from <= y)
                active.push_back(&m_inside[next++]);
            active.erase(std::remove_if(active.begin(), active.end(), [y](const Run* r) { return r->to <= y; }),
                         active.end());
            crossings.clear();
            for (const Run* r : active)
                crossings.push_back({crossingAt(*r->edge, y), r->edge->dir});
            computed += crossings.size();
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int count = rowWinding;
            bool inside = filled(count);
            int start = m_nearSide;
            for (const Crossing& c : crossings) {
                count += m_winding ? c.dir : 1;
                const bool now = filled(count);
                const int x = crossingPixel(c.x);
                if (now && !inside)
                    start = x;
                else if (!now && inside)
                    out.add(y, start, x);
                inside = now;
            }
            if (inside)
                out.add(y, start, m_farSide);
        }
        return computed;
    }

private:
    struct Run {
        const FillEdge* edge;
        int from, to; // rows [from, to)
    };

    bool filled(int count) const { return m_winding ? count != 0 : (count & 1) != 0; }

    // 0 at or left of the near side, 1 inside, 2 at or right of the far side.
    int sideOf(const FillEdge& e, int y) const
    {
        const int x = crossingPixel(crossingAt(e, y));
        return x <= m_nearSide ? 0 : x < m_farSide ? 1 : 2;
    }

    // The side of every crossing of e, when its ends tell it without a
    // crossing computed (most edges keep to one side); -1 when they do not.
    // Up to 2^40 a computed crossing strays from the ends' span by far less
    // than the pixel of margin taken here.
    int sideOfWhole(const FillEdge& e) const
    {
        constexpr double kReach = double(std::int64_t(1) << 40);
        const double lo = std::min(e.x0, e.x1);
        const double hi = std::max(e.x0, e.x1);
        if (!(lo > -kReach && hi < kReach) || m_nearSide <= -kFillLimit || m_farSide >= kFillLimit)
            return -1;
        if (hi <= m_nearSide - 1)
            return 0;
        if (lo >= m_nearSide + 1 && hi <= m_farSide - 2)
            return 1;
        return lo >= m_farSide ? 2 : -1;
    }

    int m_yStart, m_yEnd, m_nearSide, m_farSide;
    bool m_winding;
    std::vector<int> m_startWinding; // differences from row to row
    std::vector<Run> m_inside;
};

} // namespace

void fillPolygons(const std::vector<std::vector<QPointF>>& polygons, int fillMode, Coverage& out)
{
    std::vector<FillEdge> edges;
    double minY = 0;
    double maxY = 0;
    if (!fillEdges(polygons, edges, minY, maxY) || edges.empty())
        return;
    const QRect& w = out.window();
    const int yStart = std::max(int(std::ceil(std::clamp(minY, -kFillLimit, kFillLimit))), w.top());
    const int yEnd = std::min(int(std::ceil(std::clamp(maxY, -kFillLimit, kFillLimit))), w.bottom() + 1);
    if (yStart >= yEnd)
        return;
    PolygonScan scan(yStart, yEnd, w, fillMode == WINDING);
    for (const FillEdge& e : edges)
        scan.addEdge(e);
    const std::uint64_t crossings = scan.scan(out);
    countWork(std::uint64_t(edges.size()) + std::uint64_t(yEnd - yStart) + crossings);
}

namespace {

// Row extents [x0, x1) of the ellipse inscribed in a box, per row.
struct RowShape {
    int top = 0; // the row of rows[0]
    std::vector<std::pair<int, int>> rows;
};

// The rows of [top, bottom) that lie within the window or next to it.
std::pair<int, int> rowRange(int top, int bottom, const QRect& window)
{
    return {std::max(top, window.top() - 1), std::min(bottom, window.bottom() + 2)};
}

RowShape ellipseRows(int left, int top, int right, int bottom, const QRect& window)
{
    RowShape shape;
    const auto [from, to] = rowRange(top, bottom, window);
    shape.top = from;
    countWork(std::uint64_t(std::max(0, to - from)));
    shape.rows.reserve(std::size_t(std::max(0, to - from)));
    const double a = (double(right) - left) / 2.0;
    const double b = (double(bottom) - top) / 2.0;
    const double cx = left + a;
    const double cy = top + b;
    for (int y = from; y < to; ++y) {
        // Rows mirrored about the centre are alike: y + 0.5 - cy is exact
        // (half-integers far below 2^52) and only changes sign there.
        const std::int64_t mirror = std::int64_t(top) + bottom - 1 - y;
        if (mirror >= from && mirror < y) {
            shape.rows.push_back(shape.rows[std::size_t(mirror - from)]);
            continue;
        }
        const double dy = (y + 0.5 - cy) / b;
        const double t = 1.0 - dy * dy;
        if (t < 0) {
            shape.rows.emplace_back(0, 0);
            continue;
        }
        const double half = a * std::sqrt(t);
        // Pixel x is inside when its centre x + 0.5 lies within cx +- half.
        const int x0 = int(std::ceil(cx - half - 0.5 - 1e-9));
        const int x1 = int(std::floor(cx + half - 0.5 + 1e-9)) + 1;
        shape.rows.emplace_back(std::max(x0, left), std::min(x1, right));
    }
    return shape;
}

void emitRows(const RowShape& shape, Coverage& inside, Coverage* boundary)
{
    const std::size_t n = shape.rows.size();
    const QRect& w = inside.window();
    inside.reserve(n);
    if (boundary)
        boundary->reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const int y = shape.top + int(i);
        const auto [x0, x1] = shape.rows[i];
        if (x1 <= x0 || y < w.top() || y > w.bottom())
            continue;
        if (!boundary) {
            inside.add(y, x0, x1);
            continue;
        }
        // Pixels whose four neighbours are all inside are interior.
        int in0 = x0 + 1;
        int in1 = x1 - 1;
        // The first and last rows computed are the shape's own, or lie
        // outside the window and are not emitted.
        if (i == 0 || i + 1 >= n) {
            in1 = in0;
        } else {
            in0 = std::max({in0, shape.rows[i - 1].first, shape.rows[i + 1].first});
            in1 = std::min({in1, shape.rows[i - 1].second, shape.rows[i + 1].second});
        }
        if (in1 <= in0) {
            boundary->add(y, x0, x1);
            continue;
        }
        boundary->add(y, x0, in0);
        inside.add(y, in0, in1);
        boundary->add(y, in1, x1);
    }
}

} // namespace

void ellipse(int left, int top, int right, int bottom, Coverage& inside, Coverage* boundary)
{
    if (right <= left || bottom <= top)
        return;
    emitRows(ellipseRows(left, top, right, bottom, inside.window()), inside, boundary);
}

void roundRect(int left, int top, int right, int bottom, int w, int h, Coverage& inside, Coverage* boundary)
{
    if (right <= left || bottom <= top)
        return;
    w = int(std::clamp<std::int64_t>(w, 0, std::int64_t(right) - left));
    h = int(std::clamp<std::int64_t>(h, 0, std::int64_t(bottom) - top));
    const QRect& window = inside.window();
    const auto [from, to] = rowRange(top, bottom, window);
    RowShape shape;
    shape.top = from;
    const bool square = w < 2 || h < 2;
    const RowShape upper = square ? RowShape{} : ellipseRows(left, top, left + w, top + h, window);
    const RowShape lower = square ? RowShape{} : ellipseRows(left, bottom - h, left + w, bottom, window);
    for (int y = from; y < to; ++y) {
        int x0 = left;
        if (!square && y < top + h / 2)
            x0 = upper.rows[std::size_t(y - upper.top)].first;
        else if (!square && y >= bottom - h + h / 2)
            x0 = lower.rows[std::size_t(y - lower.top)].first;
        const int inset = x0 - left;
        shape.rows.emplace_back(x0, right - inset);
    }
    emitRows(shape, inside, boundary);
}

void rectangle(int l, int t, int r, int b, Coverage& inside, Coverage* boundary)
{
    const QRect& window = inside.window();
    const int from = std::max(t, window.top());
    const int to = std::min(b, window.bottom() + 1);
    countWork(std::uint64_t(std::max(0, to - from)));
    inside.reserve(std::size_t(std::max(0, to - from)));
    if (boundary)
        boundary->reserve(2 * std::size_t(std::max(0, to - from)));
    for (int y = from; y < to; ++y) {
        if (!boundary || ((y > t && y < b - 1) && std::int64_t(r) - l > 2)) {
            if (boundary) {
                boundary->add(y, l, l + 1);
                inside.add(y, l + 1, r - 1);
                boundary->add(y, r - 1, r);
            } else {
                inside.add(y, l, r);
            }
        } else {
            boundary->add(y, l, r);
        }
    }
}
std::vector<QPointF> arcPoints(double left, double top, double right, double bottom, double a0, double sweep,
                               double scaleX, double scaleY)
{
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    const double cx = left + a;
    const double cy = top + b;
    // About one point per device pixel; clamped as a double, since the
    // length of a hostile box does not fit an int.
    const double circumference = 2 * M_PI * std::max(std::abs(a * scaleX), std::abs(b * scaleY));
    const double length = circumference * std::abs(sweep) / (2 * M_PI);
    constexpr double kMaxSteps = 1 << 14;
    const int steps = std::isfinite(length) ? int(std::clamp(std::ceil(length), 1.0, kMaxSteps)) : 1;
    std::vector<QPointF> points;
    points.reserve(std::size_t(steps) + 1);
    countWork(std::uint64_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = a0 + sweep * i / steps;
        // Screen y grows downward: a counter-clockwise angle lowers y.
        points.emplace_back(cx + a * std::cos(t), cy - b * std::sin(t));
    }
    return points;
}

void flattenBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, std::vector<QPointF>& out)
{
    const double length = std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) + std::hypot(p2.x() - p1.x(), p2.y() - p1.y())
        + std::hypot(p3.x() - p2.x(), p3.y() - p2.y());
    // Clamped as a double: a hostile length does not fit an int.
    constexpr double kMaxSteps = 4096;
    const int steps = std::isfinite(length) ? int(std::clamp(std::ceil(length / 2.0), 1.0, kMaxSteps)) : 1;
    countWork(std::uint64_t(steps));
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double u = 1 - t;
        const double b0 = u * u * u;
        const double b1 = 3 * u * u * t;
        const double b2 = 3 * u * t * t;
        const double b3 = t * t * t;
        out.emplace_back(b0 * p0.x() + b1 * p1.x() + b2 * p2.x() + b3 * p3.x(),
                         b0 * p0.y() + b1 * p1.y() + b2 * p2.y() + b3 * p3.y());
    }
}

} // namespace raster
} // namespace gdi
