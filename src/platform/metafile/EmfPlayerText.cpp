// Text of the metafile player.

#include "platform/gdi/Font.h"
#include "platform/metafile/EmfPlayerContext.h"
#include "platform/metafile/EmfSymbolText.h"
#include "platform/metafile/MetafileCharset.h"

#include <cmath>

namespace gdi::emfplay {
namespace {

// ExtTextOut records ([MS-EMF] 2.3.5.7, 2.3.5.8): bounds, graphics mode,
// scales and the 40-byte EMRTEXT.
constexpr std::uint32_t kTextRecord = 76;

bool glyphsFit(const DeviceContext& dc)
{
    // The font's size as the context will draw it: damaged metafiles can
    // ask for glyphs larger than any page, which the font engine cannot make.
    const Font* font = dc.currentFont();
    if (!font)
        return true;
    const QTransform t = dc.logicalToDevice();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const double size = std::max({std::abs(double(font->logFont().lfHeight)),
                                  std::abs(double(font->logFont().lfWidth)), 16.0});
    return size * scale <= Player::kMaxGlyphSize;
}

template <bool Wide>
void extTextOut(Player& p, const EmfRecord& rec)
{
    DeviceContext& dc = p.m_dc;
    // EMRTEXT from offset 36: reference point, count, string offset,
    // options, rectangle, advances offset ([MS-EMF] 2.2.5).
    const int graphicsMode = rec.i32(24);
    const int x = rec.i32(36), y = rec.i32(40);
    const std::uint64_t n = rec.u32(44);
    const std::uint64_t offString = rec.u32(48);
    unsigned options = rec.u32(52);
    const win::Rect rcl = rec.rect(56);
    const std::uint64_t offDx = rec.u32(72);
    if (!rec.fits(offString, n * (Wide ? 2 : 1)) || !p.onDevice({QPointF(x, y)}))
        return;
    // One advance per character of the record: per byte of ANSI text.
    const std::uint64_t step = (options & ETO_PDY) ? 8 : 4;
    std::vector<int> dx;
    if (offDx != 0 && rec.fits(offDx, n * step))
        for (std::uint64_t i = 0; i < n; ++i)
            dx.push_back(rec.i32(offDx + i * step));
    const LogFont font = dc.currentFont() ? dc.currentFont()->logFont() : LogFont{};
    QString text;
    if constexpr (Wide) {
        text.reserve(qsizetype(n));
        for (std::uint64_t i = 0; i < n; ++i)
            text.append(QChar(char16_t(rec.u16(offString + 2 * i))));
    } else {
        const win::ByteView bytes = rec.bytes().sub(offString, n).value_or(win::ByteView());
        text = decodeFontText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, font, &dx);
    }
    text = symbolToUnicode(text, font, &dx);
    if (dx.size() != std::size_t(text.size()))
        dx.clear();
    if (options & ETO_GLYPH_INDEX)
        text.clear();  // glyph numbers of another machine's fonts mean nothing here
    options &= ~(ETO_PDY | ETO_GLYPH_INDEX);
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;

    if (graphicsMode == GM_ADVANCED || (dc.textAlign() & TA_UPDATECP)) {
        if (glyphsFit(dc))
            dc.extTextOut(x, y, options, hasRect ? &rcl : nullptr, QStringView(text), dx.empty() ? nullptr : dx.data());
        return;
    }
    // In the compatible mode the page mapping moves the reference point and
    // sizes the glyphs but never turns or mirrors them; only the frame's
    // mapping onto the target (a flipped rectangle) mirrors text.
    const QTransform page = p.m_map.world * p.pageTransform();
    const QPointF ref = page.map(QPointF(x, y));
    const double ax = std::hypot(page.m11(), page.m12());
    const double ay = std::hypot(page.m21(), page.m22());
    if (!(ax > 0) || !(ay > 0))
        return;
    const QTransform glyph(ay, 0, 0, ay, ref.x(), ref.y());
    dc.setWorldTransform(toXForm(glyph * p.m_frameToTarget * p.m_entryWorld));
    for (int& d : dx)
        d = int(std::lround(d * ax / ay));
    win::Rect local;
    if (hasRect) {
        const QTransform back = glyph.inverted();
        const QRectF r = back.mapRect(page.mapRect(QRectF(QPointF(rcl.left, rcl.top), QPointF(rcl.right, rcl.bottom))));
        local = {int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.right())),
                 int(std::lround(r.bottom()))};
    }
    // Justification is in the record's logical units too.
    const int justifyExtra = dc.textJustificationExtra(), justifyBreaks = dc.textJustificationBreaks();
    if (justifyBreaks > 0)
        dc.setTextJustification(int(std::lround(justifyExtra * ax / ay)), justifyBreaks);
    if (glyphsFit(dc))
        dc.extTextOut(0, 0, options, hasRect ? &local : nullptr, QStringView(text), dx.empty() ? nullptr : dx.data());
    dc.setTextJustification(justifyExtra, justifyBreaks);
    p.applyTransform();
}

// EMR_SETTEXTJUSTIFICATION ([MS-EMF] 2.3.11.25): the extra, then the count.
void setTextJustification(Player& p, const EmfRecord& rec)
{
    p.m_dc.setTextJustification(rec.i32(8), rec.i32(12));
}

constexpr RecordHandler kHandlers[] = {
    {EMR_SETTEXTJUSTIFICATION, 16, setTextJustification},
    {EMR_EXTTEXTOUTA, kTextRecord, extTextOut<false>},
    {EMR_EXTTEXTOUTW, kTextRecord, extTextOut<true>},
};

} // namespace

std::span<const RecordHandler> textHandlers()
{
    return kHandlers;
}

} // namespace gdi::emfplay
