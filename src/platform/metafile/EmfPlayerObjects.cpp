// The objects of the metafile player: pens, brushes, fonts and palettes in
// the handle table, selected and deleted by index.

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/metafile/EmfPlayerContext.h"
#include "platform/win/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace gdi {

// The font's one-byte fields are copied as one block.
static_assert(offsetof(LogFont, lfPitchAndFamily) == offsetof(LogFont, lfItalic) + kLogFontFlagBytes - 1);

namespace emfplay {
namespace {

// Records naming one object ([MS-EMF] 2.3.8): type, size, the index.
constexpr std::uint32_t kIndexRecord = 12;
// LOGFONTW in the font record: five integers from offset 12, eight bytes
// from 32, the 32-character face from 40 to 104.
constexpr std::uint64_t kFontFlags = 32;
constexpr std::uint64_t kFontFace = 40;
constexpr std::uint32_t kFontRecord = 104;

void selectObject(Player& p, const EmfRecord& rec)
{
    if (Object* o = p.object(rec.u32(8)))
        p.m_dc.selectObject(o);
}

void deleteObject(Player& p, const EmfRecord& rec)
{
    const std::uint32_t index = rec.u32(8);
    if (!(index & kEmfStockObject))
        p.store(index, nullptr);
}

void selectPalette(Player& p, const EmfRecord& rec)
{
    if (Object* o = p.object(rec.u32(8)); o && o->kind() == ObjectKind::Palette)
        p.m_dc.selectPalette(static_cast<Palette*>(o));
}

void createPen(Player& p, const EmfRecord& rec)
{
    // Like an extended pen, a pen of a width is that wide in logical units
    // and scales with the picture; only one of width 0 is a single pixel.
    LogPen lp;
    lp.style = rec.u32(12);
    if (rec.i32(16) > 0)
        lp.style |= PS_GEOMETRIC;
    lp.width = {p.penWidth(rec.i32(16)), 0};
    lp.color = rec.u32(24) & 0x00FFFFFF;
    p.store(rec.u32(8), Pen::createIndirect(lp));
}

void extCreatePen(Player& p, const EmfRecord& rec)
{
    // LogPenEx at offset 28: style, width, brush style, colour, hatch, then
    // the dash entries.
    const std::uint32_t style = rec.u32(28);
    const std::uint32_t width = rec.u32(32);
    const std::uint32_t brushStyle = rec.u32(36);
    const COLORREF color = rec.u32(40) & 0x00FFFFFF;
    const std::uint64_t entries = rec.u32(48);
    std::vector<std::uint32_t> dashes;
    if (rec.fits(52, entries * 4))
        for (std::uint64_t i = 0; i < entries; ++i)
            dashes.push_back(rec.u32(52 + 4 * i));
    // A geometric pen's width is logical and scales with the picture, but
    // one of width 0 is still a single pixel.
    unsigned finalStyle = brushStyle == BS_NULL ? PS_NULL : style;
    if (width == 0)
        finalStyle &= ~PS_TYPE_MASK;
    p.store(rec.u32(8), Pen::createExtended(finalStyle, p.penWidth(std::int64_t(width)), color,
                                            dashes.empty() ? nullptr : dashes.data(), int(dashes.size())));
}

void createBrush(Player& p, const EmfRecord& rec)
{
    LogBrush lb;
    lb.style = rec.u32(12);
    lb.color = rec.u32(16) & 0x00FFFFFF;
    lb.hatch = rec.i32(20);
    p.store(rec.u32(8), Brush::createIndirect(lb));
}

// Usage, then the offsets and sizes of the bitmap's info and bits. A
// monochrome brush draws in the colours of the context it is used on.
template <bool Monochrome>
void createDibBrush(Player& p, const EmfRecord& rec)
{
    std::vector<RgbQuad> colors;
    const std::optional<DibSource> dib = dibAt(rec, rec.u32(16), rec.u32(20), rec.u32(24), rec.u32(28),
                                               rec.u32(12), colors);
    std::unique_ptr<Brush> brush;
    if (dib)
        brush = Monochrome ? Brush::createMonochromeDibPattern(*dib) : Brush::createDibPattern(*dib);
    p.store(rec.u32(8), std::move(brush));
}

void createFont(Player& p, const EmfRecord& rec)
{
    LogFont f;
    f.lfHeight = std::clamp(rec.i32(12), -Player::kMaxLogicalSize, Player::kMaxLogicalSize);
    f.lfWidth = std::clamp(rec.i32(16), -Player::kMaxLogicalSize, Player::kMaxLogicalSize);
    f.lfEscapement = rec.i32(20);
    f.lfOrientation = rec.i32(24);
    f.lfWeight = rec.i32(28);
    if (const std::optional<win::ByteView> flags = rec.bytes().sub(kFontFlags, kLogFontFlagBytes))
        std::memcpy(&f.lfItalic, flags->data(), kLogFontFlagBytes);
    QString face;
    for (std::uint64_t i = 0; i < 32; ++i) {
        const std::uint16_t c = rec.u16(kFontFace + 2 * i);
        if (c == 0)
            break;
        face.append(QChar(char16_t(c)));
    }
    const std::string ansi = win::fromUnicodeLossy(face).substr(0, 31);
    std::memcpy(f.lfFaceName, ansi.data(), ansi.size());
    p.store(rec.u32(8), Font::create(f));
}

void createPalette(Player& p, const EmfRecord& rec)
{
    const std::uint64_t count = rec.u16(14);
    if (count == 0 || !rec.fits(16, count * 4))
        return;
    std::vector<PaletteEntry> entries;
    for (std::uint64_t i = 0; i < count; ++i) {
        // LOGPALETTEENTRY: reserved, blue, green, red as stored.
        const std::uint32_t e = rec.u32(16 + 4 * i);
        entries.push_back({std::uint8_t(e >> 24), std::uint8_t(e >> 16), std::uint8_t(e >> 8), 0});
    }
    p.store(rec.u32(8), Palette::create(entries.data(), int(entries.size())));
}

constexpr RecordHandler kHandlers[] = {
    {EMR_SELECTOBJECT, kIndexRecord, selectObject},
    {EMR_DELETEOBJECT, kIndexRecord, deleteObject},
    {EMR_SELECTPALETTE, kIndexRecord, selectPalette},
    {EMR_CREATEPEN, 28, createPen},
    {EMR_EXTCREATEPEN, 52, extCreatePen},
    {EMR_CREATEBRUSHINDIRECT, 24, createBrush},
    {EMR_CREATEDIBPATTERNBRUSHPT, 32, createDibBrush<false>},
    {EMR_CREATEMONOBRUSH, 32, createDibBrush<true>},
    {EMR_EXTCREATEFONTINDIRECTW, kFontRecord, createFont},
    {EMR_CREATEPALETTE, 16, createPalette},
};

} // namespace

std::span<const RecordHandler> objectHandlers()
{
    return kHandlers;
}

int Player::penWidth(std::int64_t logical) const
{
    // Pens wider than the device limit in the mapping they are made under
    // are narrowed to it: wider strokes only cost time.
    const QTransform t = m_dc.logicalToDevice();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    double limit = kMaxLogicalSize;
    if (scale > 0)
        limit = std::min(limit, kMaxPenWidth / scale);
    return int(std::clamp(double(logical), 0.0, std::max(1.0, limit)));
}

void Player::store(std::uint32_t index, std::unique_ptr<Object> obj)
{
    // Writers that count their handles wrong are met halfway: the table
    // grows, within the 16-bit count the header can hold.
    if (index == 0 || index >= kMaxHandles)
        return;
    if (index >= m_handles.size())
        m_handles.resize(std::size_t(index) + 1);
    m_handles[index] = std::move(obj);
}

Object* Player::object(std::uint32_t index) const
{
    if (index & kEmfStockObject)
        return stockObject(int(index & ~kEmfStockObject));
    return index < m_handles.size() ? m_handles[index].get() : nullptr;
}

} // namespace emfplay
} // namespace gdi
