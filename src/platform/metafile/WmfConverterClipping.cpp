// Clipping and regions of the metafile conversion: clip rectangles, clip
// regions, and the regions the records fill, frame, paint and invert.

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"

namespace gdi::wmfconv {
namespace {

// RGNDATA ([MS-EMF] 2.2.24): a 32-byte header, then the rectangles.
constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kRegionRectSize = 16;
// The Region object ([MS-WMF] 2.2.2.16): eleven words of header and
// bounding box (the scan count in word 5), then the scans.
constexpr std::uint64_t kRegionScanCount = 10;
constexpr std::uint64_t kRegionScans = 22;

// IntersectClipRect and ExcludeClipRect: bottom, right, top, left.
template <std::uint32_t Type>
void clipRect(Converter& c, const WmfRecord& rec)
{
    c.m_out.begin(Type);
    c.m_out.putRect({rec.s16(3), rec.s16(2), rec.s16(1), rec.s16(0)});
}

void selectClipRegion(Converter& c, const WmfRecord& rec)
{
    c.selectClip(c.slotOf(rec.word(0), SlotKind::Region));
}

// The region's slot, then for filling and framing the brush's, then for
// framing the frame's height and width.
template <std::uint32_t Type>
void paintRegion(Converter& c, const WmfRecord& rec)
{
    constexpr bool needsBrush = Type == EMR_FILLRGN || Type == EMR_FRAMERGN;
    const Slot* region = c.slotOf(rec.word(0), SlotKind::Region);
    if (!region || (needsBrush && !c.slotOf(rec.word(1), SlotKind::Brush)))
        return;
    RecordBounds b;
    for (const win::Rect& r : region->region) {
        c.touch(b, r.left, r.top);
        c.touch(b, r.right, r.bottom);
    }
    c.m_out.begin(Type);
    c.m_out.putRect(b.rect());
    c.m_out.putU32(c.regionDataSize(region->region));
    if (needsBrush)
        c.m_out.putU32(std::uint32_t(rec.word(1)) + 1);
    if (Type == EMR_FRAMERGN) {
        c.m_out.putI32(rec.s16(3));
        c.m_out.putI32(rec.s16(2));
    }
    c.writeRegionData(region->region);
}

constexpr RecordHandler kHandlers[] = {
    {META_INTERSECTCLIPRECT, 4, clipRect<EMR_INTERSECTCLIPRECT>},
    {META_EXCLUDECLIPRECT, 4, clipRect<EMR_EXCLUDECLIPRECT>},
    {META_OFFSETCLIPRGN, 2,
     [](Converter& c, const WmfRecord& r) { c.writePair(EMR_OFFSETCLIPRGN, r.s16(1), r.s16(0)); }},
    {META_SELECTCLIPREGION, 1, selectClipRegion},
    {META_FILLREGION, 2, paintRegion<EMR_FILLRGN>},
    {META_FRAMEREGION, 4, paintRegion<EMR_FRAMERGN>},
    {META_PAINTREGION, 1, paintRegion<EMR_PAINTRGN>},
    {META_INVERTREGION, 1, paintRegion<EMR_INVERTRGN>},
};

} // namespace

std::span<const RecordHandler> clippingHandlers()
{
    return kHandlers;
}

std::vector<win::Rect> Converter::parseRegion(const WmfRecord& rec)
{
    // Each scan: a count of x coordinates, top, bottom, the (left, right)
    // pairs and the count again. Scans cut short end the region.
    std::vector<win::Rect> rects;
    win::ByteView in = rec.bytes();
    const std::size_t scans = in.u16At(kRegionScanCount).value_or(0);
    if (!in.seek(kRegionScans))
        return rects;
    for (std::size_t s = 0; s < scans; ++s) {
        const std::optional<std::uint16_t> count = in.readU16();
        const std::optional<std::int16_t> top = in.readI16();
        const std::optional<std::int16_t> bottom = in.readI16();
        if (!count || !top || !bottom)
            break;
        const std::optional<win::ByteView> xs = in.readView(2 * std::uint64_t(*count));
        if (!xs || !in.skip(2))
            break;
        for (std::uint64_t i = 0; i + 1 < *count; i += 2)
            rects.push_back({xs->i16At(2 * i).value_or(0), *top, xs->i16At(2 * i + 2).value_or(0), *bottom});
    }
    return rects;
}

std::uint32_t Converter::regionDataSize(const std::vector<win::Rect>& logical) const
{
    return kRegionHeaderSize + std::uint32_t(logical.size()) * kRegionRectSize;
}

void Converter::writeRegionData(const std::vector<win::Rect>& logical)
{
    // Region data is in device units ([MS-EMF] 2.2.24).
    std::vector<win::Rect> device;
    RecordBounds all;
    for (const win::Rect& r : logical) {
        RecordBounds one;
        one.add(devX(r.left), devY(r.top));
        one.add(devX(r.right), devY(r.bottom));
        device.push_back(one.rect());
        all.add(device.back().left, device.back().top);
        all.add(device.back().right, device.back().bottom);
    }
    m_out.putU32(kRegionHeaderSize);
    m_out.putU32(1);  // RDH_RECTANGLES
    m_out.putU32(std::uint32_t(device.size()));
    m_out.putU32(std::uint32_t(device.size()) * kRegionRectSize);
    m_out.putRect(device.empty() ? win::Rect{} : all.rect());
    for (const win::Rect& r : device)
        m_out.putRect(r);
}

void Converter::selectClip(const Slot* region)
{
    m_out.begin(EMR_EXTSELECTCLIPRGN);
    if (!region) {
        // No region: back to no clipping at all.
        m_out.putU32(0);
        m_out.putU32(RGN_COPY);
        return;
    }
    m_out.putU32(regionDataSize(region->region));
    m_out.putU32(RGN_COPY);
    writeRegionData(region->region);
}

} // namespace gdi::wmfconv
