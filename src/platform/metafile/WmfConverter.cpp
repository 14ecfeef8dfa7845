/*
 * Converts a Windows metafile by playing its records through handlers that write enhanced records
 * into the converter's recorder. A table indexed by the low byte of the function finds the
 * handler. convertWmfToEmf first settles the window, playing the whole picture into a throwaway
 * converter if nothing declares one, then works out the size in pixels. Only after that does it
 * write the mapping records, play the records for the output and finish with the frame.
 */
#include "platform/metafile/WmfConverter.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>

namespace gdi {
namespace wmfconv {
namespace {

// Hundredths of a millimetre per reference-device pixel, as a fraction.
constexpr double kFramePerPixelX = EmfRecorder::kDeviceMillimeters.cx * 100.0
                                   / EmfRecorder::kDevicePixels.cx;
constexpr double kFramePerPixelY = EmfRecorder::kDeviceMillimeters.cy * 100.0
                                   / EmfRecorder::kDevicePixels.cy;
constexpr double kScreenDpi = 96.0;

// Every family's handlers, by the low byte of the function: [MS-WMF] 2.1.1.1
// gives each record function a low byte of its own.
const std::array<const RecordHandler*, 256>& handlers()
{
    // Built once, on the first call. It keeps pointers into the families' tables, so those must
    // have static storage.
    static const std::array<const RecordHandler*, 256> table = [] {
        std::array<const RecordHandler*, 256> byLowByte{};
        for (const std::span<const RecordHandler> family :
             {stateHandlers(), objectHandlers(), shapeHandlers(), textHandlers(), bitmapHandlers(),
              clippingHandlers()}) {
            for (const RecordHandler& handler : family) {
                // Two handlers with the same low byte would compete for one slot, and the later
                // would replace the earlier.
                assert(!byLowByte[handler.function & 0xFF]);
                byLowByte[handler.function & 0xFF] = &handler;
            }
        }
        return byLowByte;
    }();
    return table;
}

} // namespace

const RecordHandler* handlerFor(const WmfRecord& rec)
{
    const RecordHandler* handler = handlers()[rec.function & 0xFF];
    // The slot proves only the low byte, so the whole function is compared: 0x0143 and 0x0F43
    // share slot 0x43. The length check lets handlers read their first minWords words without
    // testing again.
    if (!handler || handler->function != rec.function || rec.wordCount() < handler->minWords)
        return nullptr;
    return handler;
}

Converter::Converter(const WmfPicture& wmf, Window window, double viewportWidth,
                     double viewportHeight, bool followWindow)
    : m_wmf(wmf), m_window(window), m_vpW(viewportWidth), m_vpH(viewportHeight),
      m_followWindow(followWindow)
{
    // A picture that declares no objects still gets one slot.
    m_slots.resize(std::max<std::size_t>(wmf.objectCount, 1));
}

// Maps a logical point to device units and adds it both to the bounds of the record being written
// and to the recorder's total, which the window search in convertWmfToEmf reads back.
void Converter::touch(RecordBounds& bounds, double x, double y)
{
    const double dx = devX(x);
    const double dy = devY(y);
    bounds.add(dx, dy);
    m_out.touch(dx, dy);
}

void Converter::play(const WmfRecord& rec)
{
    // Escapes, device-dependent bitmaps, records this conversion does not
    // know and damaged records are skipped by their size.
    if (const RecordHandler* handler = handlerFor(rec))
        handler->convert(*this, rec);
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

} // namespace wmfconv

std::vector<std::uint8_t> convertWmfToEmf(const WmfPicture& wmf, const WmfPlaceableHeader* placeable)
{
    using namespace wmfconv;
    // The window the picture is drawn in: its first window records.
    std::optional<double> orgX, orgY, extX, extY;
    for (const WmfRecord& rec : wmf.records) {
        // A record that play would skip must not set the window either.
        if (!handlerFor(rec))
            continue;
        // The first origin and the first usable extent are taken independently, and the records
        // store y before x. An extent with a zero side is passed over, so a later one can still
        // count.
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
    // An origin without an extent is dropped here, and the box's own corner is used instead.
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
        // A picture that touches nothing, or has no width or no height, keeps the default window.
        if (b.right > b.left && b.bottom > b.top)
            window = {double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top)};
    }

    // Extents may be negative when an axis is flipped; the window keeps the sign, but a pixel size
    // cannot.
    double pxW = std::abs(window.extX);
    double pxH = std::abs(window.extY);
    // The box sets the size even when window records set the coordinates: 2880 units at 1440 per
    // inch make 2 inches, or 192 pixels.
    if (placeableBox && placeable->unitsPerInch > 0) {
        pxW = std::abs(placeable->right - placeable->left) * kScreenDpi / placeable->unitsPerInch;
        pxH = std::abs(placeable->bottom - placeable->top) * kScreenDpi / placeable->unitsPerInch;
    }
    // One factor for both sides keeps the proportions, and the 1.0 stops small pictures from being
    // enlarged. A picture twice as wide as the device, and not too tall, is halved both ways.
    const double fit = std::min({1.0, EmfRecorder::kDevicePixels.cx / pxW,
                                 EmfRecorder::kDevicePixels.cy / pxH});
    pxW = std::max(1.0, std::round(pxW * fit));
    pxH = std::max(1.0, std::round(pxH * fit));

    Converter conv(wmf, window, pxW, pxH, true);
    EmfRecorder& out = conv.out();
    // The mode comes first because GDI ignores window and viewport extents in the fixed-scale
    // mapping modes.
    conv.writeValue(EMR_SETMAPMODE, MM_ANISOTROPIC);
    conv.writeWindowOrg();
    conv.writeWindowExt();
    conv.writePair(EMR_SETVIEWPORTORGEX, 0, 0);
    conv.writePair(EMR_SETVIEWPORTEXTEX, std::int32_t(pxW), std::int32_t(pxH));
    for (const WmfRecord& rec : wmf.records)
        conv.play(rec);
    // The frame starts at the viewport's origin and is the rounded pixel size in hundredths of a
    // millimetre, so both describe the same area.
    const win::Rect frame{0, 0, std::int32_t(std::lround(pxW * kFramePerPixelX)),
                          std::int32_t(std::lround(pxH * kFramePerPixelY))};
    return out.finish(frame);
}

} // namespace gdi
