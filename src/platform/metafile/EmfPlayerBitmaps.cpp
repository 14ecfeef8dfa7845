// Bitmaps of the metafile player: blits and device-independent bits.

#include "platform/metafile/EmfDib.h"
#include "platform/metafile/EmfPlayerContext.h"

#include <cmath>
#include <cstdlib>

namespace gdi::emfplay {
namespace {

// The fixed parts of the bitmap records ([MS-EMF] 2.3.1), after which the
// bitmaps follow.
constexpr std::uint32_t kBitBltRecord = 100;
constexpr std::uint32_t kStretchBltRecord = 108;
constexpr std::uint32_t kSetDibitsRecord = 76;
constexpr std::uint32_t kStretchDibitsRecord = 80;
// Where the blits keep their source's transform.
constexpr std::uint64_t kBlitXformSrc = 52;
// Mapped source corners stay well inside int, whatever the transform.
constexpr double kPixelLimit = 1 << 30;

// A source rectangle in bitmap pixels; no bitmap this player takes is larger
// than the DIB limit, so anything beyond it is damage.
bool sourceFits(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    constexpr std::int64_t limit = 2 * EmfDib::kMaxSide;
    return std::abs(x) <= limit && std::abs(y) <= limit && std::abs(width) <= limit && std::abs(height) <= limit;
}

// The destination of every bitmap record starts at offset 24; its size sits
// elsewhere per record.
bool destinationOnDevice(const Player& p, const EmfRecord& rec, std::uint64_t sizeAt)
{
    const int x = rec.i32(24), y = rec.i32(28), w = rec.i32(sizeAt), h = rec.i32(sizeAt + 4);
    return p.onDevice({QPointF(x, y), QPointF(double(x) + w, double(y) + h), QPointF(x, double(y) + h),
                       QPointF(double(x) + w, y)});
}

// SetDIBitsToDevice and StretchDIBits: destination, source rectangle from
// 32, then the bitmap's offsets and sizes from 48 and its usage at 64.
std::optional<DibSource> dibOf(const EmfRecord& rec, std::vector<RgbQuad>& colors)
{
    return dibAt(rec, rec.u32(48), rec.u32(52), rec.u32(56), rec.u32(60), rec.u32(64), colors);
}

bool sourceOfDibitsFits(const EmfRecord& rec)
{
    return sourceFits(rec.i32(32), rec.i32(36), rec.i32(40), rec.i32(44));
}

void setDibitsToDevice(Player& p, const EmfRecord& rec)
{
    if (!destinationOnDevice(p, rec, 40) || !sourceOfDibitsFits(rec))
        return;
    std::vector<RgbQuad> colors;
    if (const std::optional<DibSource> dib = dibOf(rec, colors))
        p.m_dc.setDIBitsToDevice(rec.i32(24), rec.i32(28), rec.i32(40), rec.i32(44), rec.i32(32), rec.i32(36), *dib);
}

void stretchDibits(Player& p, const EmfRecord& rec)
{
    if (!destinationOnDevice(p, rec, 72) || !sourceOfDibitsFits(rec))
        return;
    const int x = rec.i32(24), y = rec.i32(28), cx = rec.i32(72), cy = rec.i32(76);
    const std::uint32_t rop = rec.u32(68);
    std::vector<RgbQuad> colors;
    if (const std::optional<DibSource> dib = dibOf(rec, colors))
        p.m_dc.stretchDIBits(x, y, cx, cy, rec.i32(32), rec.i32(36), rec.i32(40), rec.i32(44), *dib, rop);
    else if (rec.u32(52) == 0)
        p.m_dc.patBlt(x, y, cx, cy, rop);
}

// A rectangle of bitmap pixels: origin and signed size.
struct Pixels {
    std::int64_t x, y, width, height;
};

// The pixels a blit's logical source rectangle covers; a mirroring transform
// still mirrors. A transform that turns or shears the source has no such
// rectangle: the bounding box of the mapped corners stands in for it.
std::optional<Pixels> sourcePixels(const EmfRecord& rec, const QRectF& source)
{
    const std::optional<QTransform> toPixels = sourceToPixels(rec, kBlitXformSrc, source);
    if (!toPixels)
        return std::nullopt;
    QPointF from = toPixels->map(source.topLeft()), to = toPixels->map(source.bottomRight());
    if (toPixels->type() > QTransform::TxScale) {
        const QRectF box = toPixels->mapRect(source.normalized());
        from = box.topLeft();
        to = box.bottomRight();
    }
    const std::int64_t left = std::llround(from.x()), top = std::llround(from.y());
    return Pixels{left, top, std::llround(to.x()) - left, std::llround(to.y()) - top};
}

// BitBlt and StretchBlt: the source is the bitmap the record carries, or
// none for operations on the pattern and the target alone.
template <bool Stretch>
void blit(Player& p, const EmfRecord& rec)
{
    if (!destinationOnDevice(p, rec, 32))
        return;
    const int x = rec.i32(24), y = rec.i32(28), cx = rec.i32(32), cy = rec.i32(36);
    const std::uint32_t rop = rec.u32(40);
    const int xSrc = rec.i32(44), ySrc = rec.i32(48);
    const std::uint64_t cbBmi = rec.u32(88);
    if (cbBmi == 0) {
        p.m_dc.patBlt(x, y, cx, cy, rop);
        return;
    }
    std::vector<RgbQuad> colors;
    const std::optional<DibSource> dib = dibAt(rec, rec.u32(84), cbBmi, rec.u32(92), rec.u32(96), rec.u32(80), colors);
    if (!dib)
        return;
    const int cxSrc = Stretch ? rec.i32(100) : cx, cySrc = Stretch ? rec.i32(104) : cy;
    const std::optional<Pixels> s = sourcePixels(rec, QRectF(xSrc, ySrc, cxSrc, cySrc));
    if (s && sourceFits(s->x, s->y, s->width, s->height))
        p.m_dc.stretchDIBits(x, y, cx, cy, int(s->x), int(s->y), int(s->width), int(s->height), *dib, rop);
}

constexpr RecordHandler kHandlers[] = {
    {EMR_BITBLT, kBitBltRecord, blit<false>},
    {EMR_STRETCHBLT, kStretchBltRecord, blit<true>},
    {EMR_SETDIBITSTODEVICE, kSetDibitsRecord, setDibitsToDevice},
    {EMR_STRETCHDIBITS, kStretchDibitsRecord, stretchDibits},
};

} // namespace

std::span<const RecordHandler> bitmapHandlers()
{
    return kHandlers;
}

std::optional<QTransform> sourceToPixels(const EmfRecord& rec, std::uint64_t at, const QRectF& source)
{
    const QTransform t = toQTransform(readXForm(rec, at));
    for (const QPointF corner : {source.topLeft(), source.topRight(), source.bottomLeft(), source.bottomRight()}) {
        const QPointF mapped = t.map(corner);
        if (!(std::abs(mapped.x()) <= kPixelLimit && std::abs(mapped.y()) <= kPixelLimit))
            return std::nullopt;
    }
    return t;
}

std::optional<DibSource> dibAt(const EmfRecord& rec, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits,
                               std::uint64_t cbBits, std::uint32_t usage, std::vector<RgbQuad>& colors)
{
    const std::optional<win::ByteView> info = rec.bytes().sub(offBmi, cbBmi);
    const std::optional<win::ByteView> bits = rec.bytes().sub(offBits, cbBits);
    if (cbBmi == 0 || !info || !bits)
        return std::nullopt;
    const std::optional<EmfDib> dib = EmfDib::parse(*info, usage);
    if (!dib)
        return std::nullopt;
    return dib->source(*info, *bits, colors);
}

} // namespace gdi::emfplay
