// The object table of the metafile conversion: pens, brushes, fonts,
// palettes and regions created into slots, selected and deleted by index.

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"
#include "platform/win/Cp1252.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace gdi {

// The font's one-byte fields are copied as one block.
static_assert(offsetof(LogFont, lfPitchAndFamily) == offsetof(LogFont, lfItalic) + kLogFontFlagBytes - 1);

namespace wmfconv {
namespace {

constexpr std::size_t kFontFixedWords = 9;  // five int16, eight bytes
constexpr std::size_t kFaceBytes = 31;      // and the terminating zero
// LogFontPanose ([MS-EMF] 2.2.16): a LOGFONTW and the fields Windows adds.
constexpr std::size_t kLogFontPanoseSize = 320;
constexpr std::size_t kLogFontWSize = 92;

// The lowest free slot, or kMaxSlots when the table is full.
std::size_t freeSlot(Converter& c)
{
    for (std::size_t i = 0; i < c.m_slots.size(); ++i)
        if (c.m_slots[i].kind == SlotKind::Free)
            return i;
    if (c.m_slots.size() >= Converter::kMaxSlots)
        return Converter::kMaxSlots;
    c.m_slots.emplace_back();
    return c.m_slots.size() - 1;
}

// Every create takes the lowest free slot, even when what it describes is
// unusable, so later indexes keep meaning what the writer meant. The slot
// takes `kind` and the enhanced record's handle; nothing when the table is
// full.
template <SlotKind Kind, void (*Describe)(Converter&, Slot&, std::uint32_t, const WmfRecord&)>
void create(Converter& c, const WmfRecord& rec)
{
    const std::size_t slot = freeSlot(c);
    if (slot >= Converter::kMaxSlots)
        return;
    const std::uint32_t handle = std::uint32_t(slot + 1);
    c.m_out.useHandle(handle);
    c.m_slots[slot].kind = Kind;
    Describe(c, c.m_slots[slot], handle, rec);
}

void describePen(Converter& c, Slot&, std::uint32_t handle, const WmfRecord& rec)
{
    c.m_out.begin(EMR_CREATEPEN);
    c.m_out.putU32(handle);
    c.m_out.putU32(rec.word(0));
    c.m_out.putI32(rec.s16(1));
    c.m_out.putI32(rec.s16(2));
    c.m_out.putU32(rec.u32(3) & 0x00FFFFFF);
}

void writeBrush(Converter& c, std::uint32_t handle, std::uint32_t style, COLORREF color, std::uint32_t hatch)
{
    c.m_out.begin(EMR_CREATEBRUSHINDIRECT);
    c.m_out.putU32(handle);
    c.m_out.putU32(style);
    c.m_out.putU32(color);
    c.m_out.putU32(hatch);
}

void describeBrush(Converter& c, Slot&, std::uint32_t handle, const WmfRecord& rec)
{
    writeBrush(c, handle, rec.word(0), rec.u32(1) & 0x00FFFFFF, rec.word(3));
}

// Old device-dependent patterns and unusable ones become a grey brush,
// which keeps the shape visible.
void describeGreyBrush(Converter& c, Slot&, std::uint32_t handle, const WmfRecord&)
{
    writeBrush(c, handle, BS_SOLID, RGB(128, 128, 128), 0);
}

void describeDibBrush(Converter& c, Slot& s, std::uint32_t handle, const WmfRecord& rec)
{
    if (!c.writeDibBrush(rec, handle))
        describeGreyBrush(c, s, handle, rec);
}

void describeFont(Converter& c, Slot& s, std::uint32_t handle, const WmfRecord& rec)
{
    LogFont& f = s.font;
    f.lfHeight = rec.s16(0);
    f.lfWidth = rec.s16(1);
    f.lfEscapement = rec.s16(2);
    f.lfOrientation = rec.s16(3);
    f.lfWeight = rec.s16(4);
    const win::ByteView flags = rec.bytesFrom(5).first(kLogFontFlagBytes);
    if (!flags.empty())
        std::memcpy(&f.lfItalic, flags.data(), flags.size());
    const win::ByteView face = rec.bytesFrom(kFontFixedWords).first(kFaceBytes);
    std::size_t len = 0;
    while (face.u8At(len).value_or(0) != 0)
        ++len;
    if (len > 0)
        std::memcpy(f.lfFaceName, face.data(), len);
    f.lfFaceName[len] = 0;

    c.m_out.begin(EMR_EXTCREATEFONTINDIRECTW);
    c.m_out.putU32(handle);
    for (std::int32_t v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
        c.m_out.putI32(v);
    c.m_out.putBytes(&f.lfItalic, kLogFontFlagBytes);
    const QString wide = win::toUnicode(std::string(f.lfFaceName, len));
    for (int i = 0; i < 32; ++i)
        c.m_out.putU16(i < wide.size() ? wide[i].unicode() : 0);
    const std::vector<std::uint8_t> rest(kLogFontPanoseSize - kLogFontWSize, 0);
    c.m_out.putBytes(rest.data(), rest.size());
}

void describePalette(Converter& c, Slot&, std::uint32_t handle, const WmfRecord& rec)
{
    // Start, count, then four bytes per entry.
    const win::ByteView entries = rec.bytesFrom(2);
    const std::size_t count = std::min<std::size_t>(rec.word(1), entries.size() / 4);
    c.m_out.begin(EMR_CREATEPALETTE);
    c.m_out.putU32(handle);
    c.m_out.putU16(0x0300);
    c.m_out.putU16(std::uint16_t(std::max<std::size_t>(count, 1)));
    if (count == 0)
        c.m_out.putU32(0);
    else
        c.m_out.putBytes(entries.first(count * 4));
}

void describeRegion(Converter&, Slot& s, std::uint32_t, const WmfRecord& rec)
{
    s.region = Converter::parseRegion(rec);
}

void selectPalette(Converter& c, const WmfRecord& rec)
{
    if (c.slotOf(rec.word(0), SlotKind::Palette))
        c.writeValue(EMR_SELECTPALETTE, std::uint32_t(rec.word(0)) + 1);
}

void deleteObject(Converter& c, const WmfRecord& rec)
{
    const std::size_t i = rec.word(0);
    if (i >= c.m_slots.size() || c.m_slots[i].kind == SlotKind::Free)
        return;
    if (c.m_slots[i].kind != SlotKind::Region)
        c.writeValue(EMR_DELETEOBJECT, std::uint32_t(i + 1));
    c.m_slots[i] = Slot{};
}

// Creates are never skipped for being short (their minimum is no words):
// each must take its slot, and the fields a short one lacks read as zero.
constexpr RecordHandler kHandlers[] = {
    {META_SELECTOBJECT, 1, [](Converter& c, const WmfRecord& r) { c.select(r.word(0)); }},
    {META_SELECTPALETTE, 1, selectPalette},
    {META_REALIZEPALETTE, 0, [](Converter& c, const WmfRecord&) { c.m_out.begin(EMR_REALIZEPALETTE); }},
    {META_DELETEOBJECT, 1, deleteObject},
    {META_CREATEPENINDIRECT, 0, create<SlotKind::Pen, describePen>},
    {META_CREATEBRUSHINDIRECT, 0, create<SlotKind::Brush, describeBrush>},
    {META_CREATEPATTERNBRUSH, 0, create<SlotKind::Brush, describeGreyBrush>},
    {META_DIBCREATEPATTERNBRUSH, 0, create<SlotKind::Brush, describeDibBrush>},
    {META_CREATEFONTINDIRECT, 0, create<SlotKind::Font, describeFont>},
    {META_CREATEPALETTE, 0, create<SlotKind::Palette, describePalette>},
    {META_CREATEREGION, 0, create<SlotKind::Region, describeRegion>},
};

} // namespace

std::span<const RecordHandler> objectHandlers()
{
    return kHandlers;
}

const Slot* Converter::slotOf(std::size_t index, SlotKind kind) const
{
    return index < m_slots.size() && m_slots[index].kind == kind ? &m_slots[index] : nullptr;
}

void Converter::select(std::size_t slot)
{
    if (slot >= m_slots.size())
        return;
    const Slot& s = m_slots[slot];
    switch (s.kind) {
    case SlotKind::Free:
        return;
    case SlotKind::Region:
        selectClip(&s);
        return;
    case SlotKind::Font:
        m_text.font = s.font;
        break;
    default:
        break;
    }
    writeValue(EMR_SELECTOBJECT, std::uint32_t(slot + 1));
}

} // namespace wmfconv
} // namespace gdi
