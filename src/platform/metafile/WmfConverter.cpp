#include "platform/metafile/WmfConverter.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"
#include "platform/win/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

namespace gdi {

// The font's one-byte fields are copied as one block.
static_assert(offsetof(LogFont, lfPitchAndFamily) == offsetof(LogFont, lfItalic) + kLogFontFlagBytes - 1);
namespace wmfconv {
namespace {

// Hundredths of a millimetre per reference-device pixel, as a fraction.
constexpr double kFramePerPixelX = EmfRecorder::kDeviceMillimeters.cx * 100.0
                                   / EmfRecorder::kDevicePixels.cx;
constexpr double kFramePerPixelY = EmfRecorder::kDeviceMillimeters.cy * 100.0
                                   / EmfRecorder::kDevicePixels.cy;
constexpr double kScreenDpi = 96.0;
constexpr std::size_t kFontFixedWords = 9;  // five int16, eight bytes
// LogFontPanose ([MS-EMF] 2.2.16): a LOGFONTW and the fields Windows adds.
constexpr std::size_t kLogFontPanoseSize = 320;
constexpr std::size_t kLogFontWSize = 92;

} // namespace

Converter::Converter(const WmfPicture& wmf, Window window, double viewportWidth,
                     double viewportHeight, bool followWindow)
    : m_wmf(wmf), m_window(window), m_vpW(viewportWidth), m_vpH(viewportHeight),
      m_followWindow(followWindow)
{
    m_slots.resize(std::max<std::size_t>(wmf.objectCount, 1));
}

void Converter::touch(RecordBounds& bounds, double x, double y)
{
    const double dx = devX(x);
    const double dy = devY(y);
    bounds.add(dx, dy);
    m_out.touch(dx, dy);
}

void Converter::play(const WmfRecord& rec)
{
    if (playState(rec) || playObject(rec))
        return;
    playDrawing(rec);
}

void Converter::writeValue(std::uint32_t type, std::uint32_t value)
{
    m_out.begin(type);
    m_out.putU32(value);
}

void Converter::writePair(std::uint32_t type, std::int32_t a, std::int32_t b)
{
    m_out.begin(type);
    m_out.putI32(a);
    m_out.putI32(b);
}

void Converter::writeWindowOrg()
{
    writePair(EMR_SETWINDOWORGEX, std::int32_t(m_window.orgX), std::int32_t(m_window.orgY));
}

void Converter::writeWindowExt()
{
    writePair(EMR_SETWINDOWEXTEX, std::int32_t(m_window.extX), std::int32_t(m_window.extY));
}

bool Converter::playState(const WmfRecord& rec)
{
    // Modes whose one word becomes the one value of the enhanced record.
    struct ModeRecord {
        std::uint16_t function;
        std::uint32_t type;
    };
    static constexpr ModeRecord kModes[] = {
        {META_SETBKMODE, EMR_SETBKMODE},
        {META_SETROP2, EMR_SETROP2},
        {META_SETPOLYFILLMODE, EMR_SETPOLYFILLMODE},
        {META_SETSTRETCHBLTMODE, EMR_SETSTRETCHBLTMODE},
    };
    for (const ModeRecord& mode : kModes) {
        if (mode.function == rec.function) {
            writeValue(mode.type, rec.word(0));
            return true;
        }
    }
    switch (rec.function) {
    case META_SETTEXTALIGN:
        m_textAlign = rec.word(0);
        writeValue(EMR_SETTEXTALIGN, m_textAlign);
        return true;
    case META_SETBKCOLOR:
        writeValue(EMR_SETBKCOLOR, rec.u32(0) & 0x00FFFFFF);
        return true;
    case META_SETTEXTCOLOR:
        writeValue(EMR_SETTEXTCOLOR, rec.u32(0) & 0x00FFFFFF);
        return true;
    case META_SETMAPPERFLAGS:
        writeValue(EMR_SETMAPPERFLAGS, rec.u32(0));
        return true;
    case META_SETTEXTCHAREXTRA:
        // The enhanced form has no such record: the extra goes into the
        // advances of each text record.
        m_charExtra = rec.s16(0);
        return true;
    case META_SAVEDC:
        m_saved.push_back({m_window, m_font, m_charExtra, m_textAlign});
        m_out.begin(EMR_SAVEDC);
        return true;
    case META_RESTOREDC: {
        const int level = rec.s16(0);
        std::size_t keep = m_saved.size();
        if (level < 0)
            keep = std::size_t(std::max<std::int64_t>(0, std::int64_t(m_saved.size()) + level));
        else if (level > 0)
            keep = std::min<std::size_t>(m_saved.size(), std::size_t(level - 1));
        if (keep < m_saved.size()) {
            const Saved s = m_saved[keep];
            m_saved.resize(keep);
            m_window = m_followWindow ? s.window : m_window;
            m_font = s.font;
            m_charExtra = s.charExtra;
            m_textAlign = s.textAlign;
        }
        writeValue(EMR_RESTOREDC, std::uint32_t(std::int32_t(level)));
        return true;
    }
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_OFFSETWINDOWORG:
    case META_SCALEWINDOWEXT: {
        Window w = m_window;
        if (rec.function == META_SETWINDOWORG) {
            w.orgY = rec.s16(0);
            w.orgX = rec.s16(1);
        } else if (rec.function == META_OFFSETWINDOWORG) {
            w.orgY += rec.s16(0);
            w.orgX += rec.s16(1);
        } else if (rec.function == META_SETWINDOWEXT) {
            w.extY = rec.s16(0);
            w.extX = rec.s16(1);
        } else {
            const int yDenom = rec.s16(0), yNum = rec.s16(1), xDenom = rec.s16(2), xNum = rec.s16(3);
            if (xDenom == 0 || yDenom == 0)
                return true;
            w.extX = std::trunc(w.extX * xNum / xDenom);
            w.extY = std::trunc(w.extY * yNum / yDenom);
        }
        // The platform refuses an extent of zero; so does the conversion,
        // which keeps every later mapping finite.
        if (w.extX == 0 || w.extY == 0)
            return true;
        if (m_followWindow) {
            m_window = w;
            if (rec.function == META_SETWINDOWORG || rec.function == META_OFFSETWINDOWORG)
                writeWindowOrg();
            else
                writeWindowExt();
        }
        return true;
    }
    case META_SETMAPMODE:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case 0x0211:  // META_OFFSETVIEWPORTORG
    case 0x0412:  // META_SCALEVIEWPORTEXT
    case META_ESCAPE:
        return true;
    default:
        return false;
    }
}

std::size_t Converter::freeSlot()
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].kind == SlotKind::Free)
            return i;
    if (m_slots.size() >= kMaxSlots)
        return kMaxSlots;
    m_slots.emplace_back();
    return m_slots.size() - 1;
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
        m_font = s.font;
        break;
    default:
        break;
    }
    writeValue(EMR_SELECTOBJECT, std::uint32_t(slot + 1));
}

bool Converter::playObject(const WmfRecord& rec)
{
    switch (rec.function) {
    case META_SELECTOBJECT:
        select(rec.word(0));
        return true;
    case META_SELECTPALETTE:
        if (rec.word(0) < m_slots.size() && m_slots[rec.word(0)].kind == SlotKind::Palette)
            writeValue(EMR_SELECTPALETTE, std::uint32_t(rec.word(0)) + 1);
        return true;
    case META_REALIZEPALETTE:
        m_out.begin(EMR_REALIZEPALETTE);
        return true;
    case META_SELECTCLIPREGION: {
        const std::size_t i = rec.word(0);
        selectClip(i < m_slots.size() && m_slots[i].kind == SlotKind::Region ? &m_slots[i] : nullptr);
        return true;
    }
    case META_DELETEOBJECT: {
        const std::size_t i = rec.word(0);
        if (i >= m_slots.size() || m_slots[i].kind == SlotKind::Free)
            return true;
        if (m_slots[i].kind != SlotKind::Region)
            writeValue(EMR_DELETEOBJECT, std::uint32_t(i + 1));
        m_slots[i] = Slot{};
        return true;
    }
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEPALETTE:
    case META_CREATEREGION:
        break;
    default:
        return false;
    }

    // Every create takes the lowest free slot, even when what it describes
    // is unusable, so later indexes keep meaning what the writer meant.
    const std::size_t slot = freeSlot();
    if (slot >= kMaxSlots)
        return true;
    Slot& s = m_slots[slot];
    const std::uint32_t handle = std::uint32_t(slot + 1);
    m_out.useHandle(handle);
    switch (rec.function) {
    case META_CREATEPENINDIRECT:
        s.kind = SlotKind::Pen;
        m_out.begin(EMR_CREATEPEN);
        m_out.putU32(handle);
        m_out.putU32(rec.word(0));
        m_out.putI32(rec.s16(1));
        m_out.putI32(rec.s16(2));
        m_out.putU32(rec.u32(3) & 0x00FFFFFF);
        return true;
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH: {
        s.kind = SlotKind::Brush;
        if (rec.function == META_DIBCREATEPATTERNBRUSH && writeDibBrush(rec, handle))
            return true;
        // Old device-dependent patterns and unusable ones become a grey
        // brush, which keeps the shape visible.
        const bool indirect = rec.function == META_CREATEBRUSHINDIRECT;
        m_out.begin(EMR_CREATEBRUSHINDIRECT);
        m_out.putU32(handle);
        m_out.putU32(indirect ? rec.word(0) : BS_SOLID);
        m_out.putU32(indirect ? rec.u32(1) & 0x00FFFFFF : RGB(128, 128, 128));
        m_out.putU32(indirect ? rec.word(3) : 0);
        return true;
    }
    case META_CREATEFONTINDIRECT: {
        s.kind = SlotKind::Font;
        LogFont& f = s.font;
        f.lfHeight = rec.s16(0);
        f.lfWidth = rec.s16(1);
        f.lfEscapement = rec.s16(2);
        f.lfOrientation = rec.s16(3);
        f.lfWeight = rec.s16(4);
        const std::uint8_t* b = rec.bytesAt(5);
        const std::size_t n = rec.bytesLeftAt(5);
        if (b)
            std::memcpy(&f.lfItalic, b, std::min<std::size_t>(n, kLogFontFlagBytes));
        const std::uint8_t* face = rec.bytesAt(kFontFixedWords);
        const std::size_t faceBytes = std::min<std::size_t>(rec.bytesLeftAt(kFontFixedWords), 31);
        std::size_t len = 0;
        while (len < faceBytes && face[len] != 0)
            ++len;
        if (len > 0)
            std::memcpy(f.lfFaceName, face, len);
        f.lfFaceName[len] = 0;

        m_out.begin(EMR_EXTCREATEFONTINDIRECTW);
        m_out.putU32(handle);
        for (std::int32_t v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
            m_out.putI32(v);
        m_out.putBytes(&f.lfItalic, kLogFontFlagBytes);
        const QString wide = win::toUnicode(std::string(f.lfFaceName, len));
        for (int i = 0; i < 32; ++i)
            m_out.putU16(i < wide.size() ? wide[i].unicode() : 0);
        const std::vector<std::uint8_t> rest(kLogFontPanoseSize - kLogFontWSize, 0);
        m_out.putBytes(rest.data(), rest.size());
        return true;
    }
    case META_CREATEPALETTE: {
        s.kind = SlotKind::Palette;
        const std::size_t count = std::min<std::size_t>(rec.word(1), (rec.wordCount() - std::min<std::size_t>(rec.wordCount(), 2)) / 2);
        m_out.begin(EMR_CREATEPALETTE);
        m_out.putU32(handle);
        m_out.putU16(0x0300);
        m_out.putU16(std::uint16_t(std::max<std::size_t>(count, 1)));
        if (count == 0)
            m_out.putU32(0);
        else
            m_out.putBytes(rec.bytesAt(2), count * 4);
        return true;
    }
    case META_CREATEREGION:
        s.kind = SlotKind::Region;
        s.region = parseRegion(rec);
        return true;
    default:
        return true;
    }
}

} // namespace wmfconv

std::vector<std::uint8_t> convertWmfToEmf(const WmfPicture& wmf, const WmfPlaceableHeader* placeable)
{
    using namespace wmfconv;
    // The window the picture is drawn in: its first window records.
    std::optional<double> orgX, orgY, extX, extY;
    for (const WmfRecord& rec : wmf.records) {
        if (rec.function == META_SETWINDOWORG && !orgX) {
            orgY = rec.s16(0);
            orgX = rec.s16(1);
        } else if (rec.function == META_SETWINDOWEXT && !extX && rec.s16(0) != 0 && rec.s16(1) != 0) {
            extY = rec.s16(0);
            extX = rec.s16(1);
        }
    }
    Window window;
    const bool placeableBox = placeable && placeable->right != placeable->left
                              && placeable->bottom != placeable->top;
    if (extX) {
        window = {orgX.value_or(0), orgY.value_or(0), *extX, *extY};
    } else if (placeableBox) {
        window = {double(placeable->left), double(placeable->top),
                  double(placeable->right - placeable->left), double(placeable->bottom - placeable->top)};
    } else {
        // Neither: the picture is what it draws, in its own units.
        Converter probe(wmf, Window{}, 1, 1, false);
        for (const WmfRecord& rec : wmf.records)
            probe.play(rec);
        const win::Rect b = probe.out().touchedBounds();
        if (b.right > b.left && b.bottom > b.top)
            window = {double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top)};
    }

    double pxW = std::abs(window.extX);
    double pxH = std::abs(window.extY);
    if (placeableBox && placeable->unitsPerInch > 0) {
        pxW = std::abs(placeable->right - placeable->left) * kScreenDpi / placeable->unitsPerInch;
        pxH = std::abs(placeable->bottom - placeable->top) * kScreenDpi / placeable->unitsPerInch;
    }
    const double fit = std::min({1.0, EmfRecorder::kDevicePixels.cx / pxW,
                                 EmfRecorder::kDevicePixels.cy / pxH});
    pxW = std::max(1.0, std::round(pxW * fit));
    pxH = std::max(1.0, std::round(pxH * fit));

    Converter conv(wmf, window, pxW, pxH, true);
    EmfRecorder& out = conv.out();
    conv.writeValue(EMR_SETMAPMODE, MM_ANISOTROPIC);
    conv.writeWindowOrg();
    conv.writeWindowExt();
    conv.writePair(EMR_SETVIEWPORTORGEX, 0, 0);
    conv.writePair(EMR_SETVIEWPORTEXTEX, std::int32_t(pxW), std::int32_t(pxH));
    for (const WmfRecord& rec : wmf.records)
        conv.play(rec);
    const win::Rect frame{0, 0, std::int32_t(std::lround(pxW * kFramePerPixelX)),
                          std::int32_t(std::lround(pxH * kFramePerPixelY))};
    return out.finish(frame);
}

} // namespace gdi
