// Records that mix a bitmap or colours with the target pixel by pixel:
// alpha blends, transparent, masked and parallelogram blits, gradients. Each
// is worked out on the device pixels it covers, read from the target, and
// put back through the context, so its clip still holds.

#include "platform/gdi/Brush.h"
#include "platform/gdi/DibDecoder.h"
#include "platform/metafile/EmfPlayerContext.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>

namespace gdi::emfplay {
namespace {

// The fixed parts ([MS-EMF] 2.3.1.1, 2.3.1.8, 2.3.1.3, 2.3.1.5, 2.3.5.12).
constexpr std::uint32_t kAlphaBlendRecord = 108;
constexpr std::uint32_t kTransparentBltRecord = 108;
constexpr std::uint32_t kMaskBltRecord = 128;
constexpr std::uint32_t kPlgBltRecord = 140;
constexpr std::uint32_t kGradientFillRecord = 36;
constexpr std::uint32_t kAcSrcAlpha = 0x01;
// GRADIENT_FILL_RECT_H, _RECT_V and _TRIANGLE ([MS-EMF] 2.1.15); V is
// every rectangle that is not H.
constexpr std::uint32_t kGradientRectH = 0, kGradientTriangle = 2;
// A source rectangle larger than any bitmap the player takes is damage.
constexpr std::int64_t kMaxSource = 32768;
// Where the records keep their source's transform: after the source origin,
// or after the source rectangle for the parallelogram.
constexpr std::uint64_t kXformSrc = 52, kPlgXformSrc = 64;

// The colour a pixel of the target gets, or nothing to leave it; given the
// pixel's centre in the record's logical units and its colour now.
using Shade = std::function<std::optional<QRgb>(QPointF logical, QRgb target)>;

// Runs shade over the device pixels inside the logical polygon.
void shadeArea(Player& p, const QPolygonF& logical, const Shade& shade)
{
    std::initializer_list<QPointF> corners = {logical.value(0), logical.value(1), logical.value(2), logical.value(3)};
    if (logical.size() < 3 || !p.onDevice(corners))
        return;
    DeviceContext& dc = p.m_dc;
    const QTransform toDevice = dc.logicalToDevice();
    bool invertible = false;
    const QTransform toLogical = toDevice.inverted(&invertible);
    if (!invertible)
        return;
    const QRect area = toDevice.map(logical).boundingRect().toAlignedRect().intersected(dc.image().rect());
    if (area.isEmpty())
        return;
    QImage pixels = dc.image().copy(area).convertToFormat(QImage::Format_RGB32);
    bool changed = false;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QPointF at = toLogical.map(QPointF(area.x() + x + 0.5, area.y() + y + 0.5));
            if (const std::optional<QRgb> c = shade(at, row[x])) {
                row[x] = *c | 0xFF000000u;
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    // Back through the context with logical units made device pixels.
    DibSource dib;
    dib.header.biWidth = pixels.width();
    dib.header.biHeight = -pixels.height();
    dib.header.biBitCount = 32;
    dib.bits = pixels.constBits();
    dib.bitsSize = std::size_t(pixels.sizeInBytes());
    const QTransform pageOnly = toQTransform(dc.worldTransform()).inverted() * toDevice;
    if (dc.setWorldTransform(toXForm(pageOnly.inverted())))
        dc.stretchDIBits(area.x(), area.y(), area.width(), area.height(), 0, 0, area.width(), area.height(), dib,
                         SRCCOPY);
    p.applyTransform();
}

// A decoded bitmap of a record with its alpha bytes when it has 32 bits.
struct Picture {
    QImage image;  // top-down, Format_RGB32
    std::vector<std::uint8_t> alpha;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < image.width() && y < image.height(); }
    QRgb at(int x, int y) const { return image.pixel(x, y); }
    std::uint8_t alphaAt(int x, int y) const
    {
        return alpha.empty() ? 255 : alpha[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)];
    }
};

std::optional<Picture> pictureAt(const EmfRecord& rec, std::uint64_t usageAt)
{
    std::vector<RgbQuad> colors;
    const std::optional<DibSource> dib = dibAt(rec, rec.u32(usageAt + 4), rec.u32(usageAt + 8), rec.u32(usageAt + 12),
                                               rec.u32(usageAt + 16), rec.u32(usageAt), colors);
    if (!dib)
        return std::nullopt;
    Picture pic;
    pic.image = decodeDib(*dib);
    if (pic.image.isNull())
        return std::nullopt;
    pic.alpha = decodeDibAlpha(*dib);
    return pic;
}

// The bitmap pixel under a point of the source in its logical units.
QPoint pixelAt(const QTransform& toPixels, QPointF logical)
{
    const QPointF p = toPixels.map(logical);
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

// The source under a logical point of the destination rectangle.
struct SourceMap {
    double x, y, cx, cy;           // destination, logical
    double xSrc, ySrc, cxSrc, cySrc; // the source's logical units
    QTransform toPixels;

    std::optional<QPointF> logical(QPointF at) const
    {
        const double u = (at.x() - x) / cx, v = (at.y() - y) / cy;
        if (!(u >= 0 && u < 1 && v >= 0 && v < 1))
            return std::nullopt;
        return QPointF(xSrc + u * cxSrc, ySrc + v * cySrc);
    }
    std::optional<QPoint> operator()(QPointF at) const
    {
        const std::optional<QPointF> s = logical(at);
        return s ? std::optional(pixelAt(toPixels, *s)) : std::nullopt;
    }
};

// Destination at 24 (x, y, cx, cy), source origin at 44 and its size at
// `sizeAt`, as the blend and transparent blits lay them out.
std::optional<SourceMap> sourceMapOf(const EmfRecord& rec, std::uint64_t sizeAt)
{
    const double x = rec.i32(24), y = rec.i32(28), cx = rec.i32(32), cy = rec.i32(36);
    const double xSrc = rec.i32(44), ySrc = rec.i32(48), cxSrc = rec.i32(sizeAt), cySrc = rec.i32(sizeAt + 4);
    for (double v : {xSrc, ySrc, cxSrc, cySrc})
        if (std::abs(v) > kMaxSource)
            return std::nullopt;
    if (cx == 0 || cy == 0)
        return std::nullopt;
    const std::optional<QTransform> toPixels = sourceToPixels(rec, kXformSrc, QRectF(xSrc, ySrc, cxSrc, cySrc));
    if (!toPixels)
        return std::nullopt;
    return SourceMap{x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, *toPixels};
}

QPolygonF rectangleOf(double x, double y, double cx, double cy)
{
    return QPolygonF({QPointF(x, y), QPointF(x + cx, y), QPointF(x + cx, y + cy), QPointF(x, y + cy)});
}

int mix(int src, int dst, int alpha) { return (src * alpha + dst * (255 - alpha) + 127) / 255; }

void alphaBlend(Player& p, const EmfRecord& rec)
{
    // BLENDFUNCTION: operation, flags, constant alpha, alpha format.
    const std::uint32_t blend = rec.u32(40);
    const int constant = int((blend >> 16) & 0xFF);
    const bool perPixel = ((blend >> 24) & kAcSrcAlpha) != 0;
    const std::optional<SourceMap> map = sourceMapOf(rec, 100);
    const std::optional<Picture> pic = map ? pictureAt(rec, 80) : std::nullopt;
    if (!pic)
        return;
    shadeArea(p, rectangleOf(map->x, map->y, map->cx, map->cy), [&](QPointF at, QRgb dst) -> std::optional<QRgb> {
        const std::optional<QPoint> s = (*map)(at);
        if (!s || !pic->contains(s->x(), s->y()))
            return std::nullopt;
        const QRgb src = pic->at(s->x(), s->y());
        if (!perPixel)
            return qRgb(mix(qRed(src), qRed(dst), constant), mix(qGreen(src), qGreen(dst), constant),
                        mix(qBlue(src), qBlue(dst), constant));
        // Premultiplied source: its colour is already scaled by its alpha.
        const int a = pic->alphaAt(s->x(), s->y()) * constant / 255;
        auto channel = [&](int sc, int dc) {
            return std::clamp((sc * constant + dc * (255 - a) + 127) / 255, 0, 255);
        };
        return qRgb(channel(qRed(src), qRed(dst)), channel(qGreen(src), qGreen(dst)), channel(qBlue(src), qBlue(dst)));
    });
}

void transparentBlt(Player& p, const EmfRecord& rec)
{
    const COLORREF key = rec.u32(40) & 0x00FFFFFF;
    const std::optional<SourceMap> map = sourceMapOf(rec, 100);
    const std::optional<Picture> pic = map ? pictureAt(rec, 80) : std::nullopt;
    if (!pic)
        return;
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    shadeArea(p, rectangleOf(map->x, map->y, map->cx, map->cy), [&](QPointF at, QRgb) -> std::optional<QRgb> {
        const std::optional<QPoint> s = (*map)(at);
        if (!s || !pic->contains(s->x(), s->y()))
            return std::nullopt;
        const QRgb src = pic->at(s->x(), s->y()) & 0x00FFFFFF;
        if (src == (keyRgb & 0x00FFFFFF))
            return std::nullopt;
        return src;
    });
}

// A monochrome mask's bit at a pixel: 1 where the foreground applies. Read
// from the bits, not the colours, as the platform does.
struct Mask {
    QImage image;
    bool bit(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) >= 128;
    }
};

std::optional<Mask> maskAt(const EmfRecord& rec, std::uint64_t usageAt)
{
    if (rec.u32(usageAt + 8) == 0)
        return Mask{};
    std::vector<RgbQuad> colors;
    std::optional<DibSource> dib = dibAt(rec, rec.u32(usageAt + 4), rec.u32(usageAt + 8), rec.u32(usageAt + 12),
                                         rec.u32(usageAt + 16), rec.u32(usageAt), colors);
    if (!dib || dib->header.biBitCount != 1)
        return std::nullopt;
    const RgbQuad bits[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    dib->colors = bits;
    dib->colorCount = 2;
    Mask mask{decodeDib(*dib)};
    if (mask.image.isNull())
        return std::nullopt;
    return mask;
}

// A ternary raster operation on one pixel, bit by bit: its index byte holds
// the result for each combination of pattern, source and target bits.
QRgb rop3(std::uint32_t rop, QRgb pattern, QRgb source, QRgb target)
{
    const std::uint32_t index = (rop >> 16) & 0xFF;
    std::uint32_t out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const std::uint32_t pbit = (pattern >> bit) & 1, sbit = (source >> bit) & 1, dbit = (target >> bit) & 1;
        out |= ((index >> ((pbit << 2) | (sbit << 1) | dbit)) & 1) << bit;
    }
    return out;
}

QRgb brushColor(const Player& p)
{
    const Brush* brush = p.m_dc.currentBrush();
    const COLORREF c = brush && !brush->isNull() ? brush->color() : RGB(255, 255, 255);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0x00FFFFFF;
}

void maskBlt(Player& p, const EmfRecord& rec)
{
    // ROP4: the foreground operation in the low three bytes, the
    // background's index byte in the high byte.
    const std::uint32_t rop4 = rec.u32(40);
    const std::uint32_t foreground = rop4 & 0x00FFFFFF;
    const std::uint32_t background = (rop4 >> 8) & 0x00FF0000;
    const double x = rec.i32(24), y = rec.i32(28), cx = rec.i32(32), cy = rec.i32(36);
    const std::optional<SourceMap> map = sourceMapOf(rec, 32);  // the source is as large as the destination
    std::optional<Picture> pic;
    if (rec.u32(88) != 0 && !(pic = pictureAt(rec, 80)))
        return;
    const std::optional<Mask> mask = maskAt(rec, 108);
    if (!map || !mask)
        return;
    const int xMask = rec.i32(100), yMask = rec.i32(104);
    const QRgb pattern = brushColor(p);
    shadeArea(p, rectangleOf(x, y, cx, cy), [&](QPointF at, QRgb dst) -> std::optional<QRgb> {
        const std::optional<QPointF> logical = map->logical(at);
        if (!logical)
            return std::nullopt;
        const QPoint s = pixelAt(map->toPixels, *logical);
        const QRgb src = pic && pic->contains(s.x(), s.y()) ? pic->at(s.x(), s.y()) & 0x00FFFFFF : 0;
        // The mask lies over the source rectangle in its logical units: the
        // transform is the source bitmap's alone.
        const int mx = xMask + int(std::floor(logical->x()) - map->xSrc);
        const int my = yMask + int(std::floor(logical->y()) - map->ySrc);
        const bool fore = mask->image.isNull() || mask->bit(mx, my);
        return rop3(fore ? foreground : background, pattern, src, dst & 0x00FFFFFF);
    });
}

void plgBlt(Player& p, const EmfRecord& rec)
{
    // The parallelogram's upper-left, upper-right and lower-left corners.
    const QPointF a(rec.i32(24), rec.i32(28)), b(rec.i32(32), rec.i32(36)), c(rec.i32(40), rec.i32(44));
    const double xSrc = rec.i32(48), ySrc = rec.i32(52), cxSrc = rec.i32(56), cySrc = rec.i32(60);
    for (double v : {xSrc, ySrc, cxSrc, cySrc})
        if (std::abs(v) > kMaxSource)
            return;
    const QPointF u = b - a, v = c - a;
    const double det = u.x() * v.y() - u.y() * v.x();
    const std::optional<QTransform> toPixels = sourceToPixels(rec, kPlgXformSrc, QRectF(xSrc, ySrc, cxSrc, cySrc));
    const std::optional<Picture> pic = toPixels ? pictureAt(rec, 92) : std::nullopt;
    const std::optional<Mask> mask = maskAt(rec, 120);
    if (det == 0 || !pic || !mask)
        return;
    const int xMask = rec.i32(112), yMask = rec.i32(116);
    shadeArea(p, QPolygonF({a, b, b + v, c}), [&](QPointF at, QRgb) -> std::optional<QRgb> {
        const QPointF d = at - a;
        const double s = (d.x() * v.y() - d.y() * v.x()) / det, t = (u.x() * d.y() - u.y() * d.x()) / det;
        if (!(s >= 0 && s < 1 && t >= 0 && t < 1))
            return std::nullopt;
        const int sx = int(std::floor(s * cxSrc)), sy = int(std::floor(t * cySrc));
        if (!mask->image.isNull() && !mask->bit(xMask + sx, yMask + sy))
            return std::nullopt;
        const QPoint px = pixelAt(*toPixels, QPointF(xSrc + s * cxSrc, ySrc + t * cySrc));
        if (!pic->contains(px.x(), px.y()))
            return std::nullopt;
        return pic->at(px.x(), px.y());
    });
}

// TriVertex ([MS-EMF] 2.2.26): x, y, then 16-bit red, green, blue, alpha.
struct Vertex {
    QPointF at;
    double rgb[3];
};

void gradientFill(Player& p, const EmfRecord& rec)
{
    const std::uint64_t vertices = rec.u32(24), objects = rec.u32(28);
    const std::uint32_t mode = rec.u32(32);
    const std::uint64_t objectSize = mode == kGradientTriangle ? 12 : 8;
    if (mode > kGradientTriangle || !rec.fits(36, vertices * 16) || !rec.fits(36 + vertices * 16, objects * objectSize))
        return;
    std::vector<Vertex> v;
    for (std::uint64_t i = 0; i < vertices; ++i) {
        const std::uint64_t at = 36 + 16 * i;
        v.push_back({QPointF(rec.i32(at), rec.i32(at + 4)),
                     {rec.u16(at + 8) / 256.0, rec.u16(at + 10) / 256.0, rec.u16(at + 12) / 256.0}});
    }
    auto colour = [](const double (&c)[3]) {
        return qRgb(std::clamp(int(c[0]), 0, 255), std::clamp(int(c[1]), 0, 255), std::clamp(int(c[2]), 0, 255));
    };
    for (std::uint64_t i = 0; i < objects; ++i) {
        const std::uint64_t at = 36 + vertices * 16 + i * objectSize;
        const std::uint32_t i0 = rec.u32(at), i1 = rec.u32(at + 4), i2 = mode == kGradientTriangle ? rec.u32(at + 8) : 0;
        if (i0 >= vertices || i1 >= vertices || i2 >= vertices)
            continue;
        if (mode != kGradientTriangle) {
            // A rectangle from one corner to the other; the colour runs
            // across (H) or down (V).
            const Vertex& from = v[i0];
            const Vertex& to = v[i1];
            const QRectF box = QRectF(from.at, to.at).normalized();
            const bool across = mode == kGradientRectH;
            shadeArea(p, rectangleOf(box.x(), box.y(), box.width(), box.height()),
                      [&](QPointF pt, QRgb) -> std::optional<QRgb> {
                          if (!box.contains(pt))
                              return std::nullopt;
                          const double span = across ? to.at.x() - from.at.x() : to.at.y() - from.at.y();
                          const double f = span == 0 ? 0
                              : std::clamp(((across ? pt.x() - from.at.x() : pt.y() - from.at.y())) / span, 0.0, 1.0);
                          const double c[3] = {from.rgb[0] + f * (to.rgb[0] - from.rgb[0]),
                                               from.rgb[1] + f * (to.rgb[1] - from.rgb[1]),
                                               from.rgb[2] + f * (to.rgb[2] - from.rgb[2])};
                          return colour(c);
                      });
            continue;
        }
        const Vertex& va = v[i0];
        const Vertex& vb = v[i1];
        const Vertex& vc = v[i2];
        const QPointF e1 = vb.at - va.at, e2 = vc.at - va.at;
        const double det = e1.x() * e2.y() - e1.y() * e2.x();
        if (det == 0)
            continue;
        shadeArea(p, QPolygonF({va.at, vb.at, vc.at, vc.at}), [&](QPointF pt, QRgb) -> std::optional<QRgb> {
            const QPointF d = pt - va.at;
            const double s = (d.x() * e2.y() - d.y() * e2.x()) / det, t = (e1.x() * d.y() - e1.y() * d.x()) / det;
            if (s < 0 || t < 0 || s + t > 1)
                return std::nullopt;
            double c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = va.rgb[k] + s * (vb.rgb[k] - va.rgb[k]) + t * (vc.rgb[k] - va.rgb[k]);
            return colour(c);
        });
    }
}

constexpr RecordHandler kHandlers[] = {
    {EMR_ALPHABLEND, kAlphaBlendRecord, alphaBlend},
    {EMR_TRANSPARENTBLT, kTransparentBltRecord, transparentBlt},
    {EMR_MASKBLT, kMaskBltRecord, maskBlt},
    {EMR_PLGBLT, kPlgBltRecord, plgBlt},
    {EMR_GRADIENTFILL, kGradientFillRecord, gradientFill},
};

} // namespace

std::span<const RecordHandler> blendHandlers()
{
    return kHandlers;
}

} // namespace gdi::emfplay
