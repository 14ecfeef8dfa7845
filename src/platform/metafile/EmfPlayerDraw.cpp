// Shapes, paths, text, bitmaps and regions of the metafile player.

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/metafile/EmfDib.h"
#include "platform/metafile/EmfPlayerContext.h"
#include "platform/metafile/EmfSymbolText.h"

#include <cmath>
#include <optional>

namespace gdi::emfplay {
namespace {

// The bitmap a record carries at the given offsets; nothing when they do
// not lie inside the record or the bitmap is unusable.
std::optional<DibSource> dibAt(const EmfRecord& rec, std::uint64_t offBmi, std::uint64_t cbBmi,
                               std::uint64_t offBits, std::uint64_t cbBits, std::uint32_t usage,
                               std::vector<RgbQuad>& colors)
{
    // Both ranges are checked before a pointer into the record is formed, since parse and source
    // below work on bare pointers. An info size of 0 means the record carries no bitmap, so it
    // ends here as well.
    if (cbBmi == 0 || !rec.fits(offBmi, cbBmi) || !rec.fits(offBits, cbBits))
        return std::nullopt;
    const std::optional<EmfDib> dib = EmfDib::parse(rec.data + offBmi, std::size_t(cbBmi), usage);
    if (!dib)
        return std::nullopt;
    return dib->source(rec.data + offBmi, rec.data + offBits, std::size_t(cbBits), colors);
}

// A source rectangle in bitmap pixels; no bitmap this player takes is larger
// than the DIB limit, so anything beyond it is damage.
bool sourceFits(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    // The parameters are 64 bits wide so that std::abs holds for every 32-bit field: -2147483648
    // becomes 2147483648, which an int could not hold. Negative sizes within the limit pass, with
    // their sign left to the drawing call.
    constexpr std::int64_t limit = 2 * EmfDib::kMaxSide;
    return std::abs(x) <= limit && std::abs(y) <= limit && std::abs(width) <= limit && std::abs(height) <= limit;
}

// Points of a poly record: 16-bit pairs or 32-bit pairs from `offset`.
std::vector<win::Point> pointsAt(const EmfRecord& rec, std::uint64_t offset, std::uint64_t count, bool small)
{
    std::vector<win::Point> points;
    const std::uint64_t size = small ? 4 : 8;
    // Dividing the record size first bounds the count before anything is reserved. In a 100-byte
    // record with 16-bit points at offset 28, a count of 25 passes the division but needs 100
    // bytes and fails fits, while 18 points end exactly at 28 + 72 = 100. An empty result stands
    // for no points and for damage alike.
    if (count == 0 || count > rec.size / size || !rec.fits(offset, count * size))
        return points;
    points.reserve(std::size_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + i * size;
        points.push_back(small ? win::Point{rec.i16(at), rec.i16(at + 2)}
                               : win::Point{rec.i32(at), rec.i32(at + 4)});
    }
    return points;
}

} // namespace

std::unique_ptr<Object> Player::dibBrush(const EmfRecord& rec)
{
    // The source must not outlive this table, so the table stays in scope until createDibPattern
    // has returned.
    std::vector<RgbQuad> colors;
    const std::optional<DibSource> dib = dibAt(rec, rec.u32(16), rec.u32(20), rec.u32(24), rec.u32(28),
                                               rec.u32(12), colors);
    if (!dib)
        return nullptr;
    return Brush::createDibPattern(*dib);
}

// Goes over the type twice: the first switch drops shapes whose coordinates leave the device
// limit, the second makes the drawing call. True means the type has a case here, even when nothing
// was drawn. Poly, text and bitmap records pass the first switch untouched because playPoly,
// playPolyPoly, playText and playBits test their own points.
bool Player::playDrawing(const EmfRecord& rec)
{
    const win::Rect box = rec.rect(8);
    // All four corners are needed because the mapping may rotate. Turned by 45 degrees, (0,0) and
    // (100,100) of a square land on one vertical line, while the other two corners land about 71
    // units to either side of it.
    const bool boxFits = onDevice({QPointF(box.left, box.top), QPointF(box.right, box.bottom),
                                   QPointF(box.left, box.bottom), QPointF(box.right, box.top)});
    switch (rec.type) {
    case EMR_RECTANGLE: case EMR_ELLIPSE:
        if (!boxFits)
            return true;
        break;
    case EMR_ROUNDRECT:
        // The corner ellipse's width and height are tested as if they were a point, which bounds
        // them by the same limit.
        if (!boxFits || !onDevice({QPointF(rec.i32(24), rec.i32(28))}))
            return true;
        break;
    case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE:
        // The radial points only give directions, but they too must be
        // coordinates the platform accepts.
        if (!boxFits || !onDevice({QPointF(rec.i32(24), rec.i32(28)), QPointF(rec.i32(32), rec.i32(36))}))
            return true;
        break;
    case EMR_LINETO: {
        const win::Point cp = m_dc.currentPosition();
        // The start is tested too, since a MoveTo is played without any check and may have left
        // the position far outside. A refused line still moves the position to its end, so that
        // the next LineTo starts where the picture expects it.
        if (!onDevice({QPointF(cp.x, cp.y), QPointF(rec.i32(8), rec.i32(12))})) {
            m_dc.moveTo(rec.i32(8), rec.i32(12));
            return true;
        }
        break;
    }
    case EMR_SETPIXELV:
        if (!onDevice({QPointF(rec.i32(8), rec.i32(12))}))
            return true;
        break;
    default:
        break;
    }
    switch (rec.type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        playPoly(rec, false);
        return true;
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        playPoly(rec, true);
        return true;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON:
        playPolyPoly(rec, false);
        return true;
    case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        playPolyPoly(rec, true);
        return true;
    case EMR_MOVETOEX:
        m_dc.moveTo(rec.i32(8), rec.i32(12));
        return true;
    case EMR_LINETO:
        m_dc.lineTo(rec.i32(8), rec.i32(12));
        return true;
    case EMR_RECTANGLE:
        m_dc.rectangle(box.left, box.top, box.right, box.bottom);
        return true;
    case EMR_ELLIPSE:
        m_dc.ellipse(box.left, box.top, box.right, box.bottom);
        return true;
    case EMR_ROUNDRECT:
        m_dc.roundRect(box.left, box.top, box.right, box.bottom, rec.i32(24), rec.i32(28));
        return true;
    case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE: {
        const int xs = rec.i32(24), ys = rec.i32(28), xe = rec.i32(32), ye = rec.i32(36);
        if (rec.type == EMR_ARC)
            m_dc.arc(box.left, box.top, box.right, box.bottom, xs, ys, xe, ye);
        else if (rec.type == EMR_ARCTO)
            m_dc.arcTo(box.left, box.top, box.right, box.bottom, xs, ys, xe, ye);
        else if (rec.type == EMR_CHORD)
            m_dc.chord(box.left, box.top, box.right, box.bottom, xs, ys, xe, ye);
        else
            m_dc.pie(box.left, box.top, box.right, box.bottom, xs, ys, xe, ye);
        return true;
    }
    case EMR_SETPIXELV:
        // The mask keeps the three colour bytes and drops the top one, so 0x02112233 is drawn as
        // 0x00112233.
        m_dc.setPixel(rec.i32(8), rec.i32(12), rec.u32(16) & 0x00FFFFFF);
        return true;
    case EMR_BEGINPATH: m_dc.beginPath(); return true;
    case EMR_ENDPATH: m_dc.endPath(); return true;
    case EMR_CLOSEFIGURE: m_dc.closeFigure(); return true;
    case EMR_FILLPATH: m_dc.fillPath(); return true;
    case EMR_STROKEANDFILLPATH: m_dc.strokeAndFillPath(); return true;
    case EMR_STROKEPATH: m_dc.strokePath(); return true;
    case EMR_FLATTENPATH: m_dc.flattenPath(); return true;
    case EMR_ABORTPATH: m_dc.abortPath(); return true;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        playText(rec, rec.type == EMR_EXTTEXTOUTW);
        return true;
    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_STRETCHDIBITS: case EMR_SETDIBITSTODEVICE:
        playBits(rec);
        return true;
    case EMR_FILLRGN: case EMR_FRAMERGN: case EMR_INVERTRGN: case EMR_PAINTRGN:
        playRegion(rec);
        return true;
    default:
        // Records this player does not draw (flood fills, masks, OpenGL,
        // comments) are skipped by their size.
        return false;
    }
}

void Player::playPoly(const EmfRecord& rec, bool small)
{
    // The count follows the bounds at offset 24 and the points start at 28. One point outside the
    // device limit drops the whole record; the shape is not cut down to the points that fit.
    const std::vector<win::Point> p = pointsAt(rec, 28, rec.u32(24), small);
    if (p.empty() || !onDevice(p))
        return;
    const int n = int(p.size());
    switch (rec.type) {
    case EMR_POLYBEZIER: case EMR_POLYBEZIER16: m_dc.polyBezier(p.data(), n); break;
    case EMR_POLYGON: case EMR_POLYGON16: m_dc.polygon(p.data(), n); break;
    case EMR_POLYLINE: case EMR_POLYLINE16: m_dc.polyline(p.data(), n); break;
    case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: m_dc.polyBezierTo(p.data(), n); break;
    // Stands for both widths of PolylineTo, the one kind left of those playDrawing sends here. A
    // new poly type needs its own case, or it would be drawn as this one.
    default: m_dc.polylineTo(p.data(), n); break;
    }
}

void Player::playPolyPoly(const EmfRecord& rec, bool small)
{
    const std::uint64_t polys = rec.u32(24);
    const std::uint64_t total = rec.u32(28);
    if (polys == 0 || polys > rec.size / 4 || !rec.fits(32, polys * 4))
        return;
    std::vector<int> counts;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < polys; ++i) {
        const std::uint32_t c = rec.u32(32 + 4 * i);
        sum += c;
        // Tested after each addition, so the sum cannot run past the record's own total. With
        // counts 3 and 4 and a total of 6, the second count makes 7 and nothing is drawn. A total
        // larger than the sum is accepted, and the surplus points are not read.
        if (sum > total)
            return;
        counts.push_back(int(c));
    }
    // The points begin right behind the counts: for two polygons at 32 + 8 = 40.
    const std::vector<win::Point> p = pointsAt(rec, 32 + 4 * polys, sum, small);
    if (p.empty() || !onDevice(p))
        return;
    if (rec.type == EMR_POLYPOLYGON || rec.type == EMR_POLYPOLYGON16)
        m_dc.polyPolygon(p.data(), counts.data(), int(counts.size()));
    else
        m_dc.polyPolyline(p.data(), counts.data(), int(counts.size()));
}

void Player::playText(const EmfRecord& rec, bool wide)
{
    // EMRTEXT from offset 36: reference point, count, string offset,
    // options, rectangle, advances offset ([MS-EMF] 2.2.5).
    const int graphicsMode = rec.i32(24);
    const int x = rec.i32(36), y = rec.i32(40);
    const std::uint64_t n = rec.u32(44);
    const std::uint64_t offString = rec.u32(48);
    unsigned options = rec.u32(52);
    const win::Rect rcl = rec.rect(56);
    const std::uint64_t offDx = rec.u32(72);
    // The count is widened to 64 bits, so doubling it for wide text cannot wrap. The string must
    // be known to lie in the record before the count is used to reserve memory.
    if (!rec.fits(offString, n * (wide ? 2 : 1)) || !onDevice({QPointF(x, y)}))
        return;
    QString text;
    text.reserve(qsizetype(n));
    // Narrow text takes one character per byte here only as a carrier: toLatin1 below turns it
    // back into bytes, which metafileText then decodes with the font at hand. The symbol step has
    // to follow, as it works on decoded characters.
    for (std::uint64_t i = 0; i < n; ++i)
        text.append(wide ? QChar(char16_t(rec.u16(offString + 2 * i)))
                         : QChar(char16_t(rec.data[offString + i])));
    const LogFont font = m_dc.currentFont() ? m_dc.currentFont()->logFont() : LogFont{};
    if (!wide)
        text = metafileText(text.toLatin1().toStdString(), font);
    if (isSymbolFont(font))
        text = symbolToUnicode(text);
    // Only the text goes, not the call: an opaque or clipping rectangle in the same record still
    // reaches extTextOut with an empty string.
    if (options & ETO_GLYPH_INDEX)
        text.clear();  // glyph numbers of another machine's fonts mean nothing here
    // With ETO_PDY each entry is a pair of advances, 8 bytes long, of which only the first is
    // kept: character 2 reads at offDx + 16. This must be worked out before the flag is cleared
    // below, where the list has become one value per character.
    const std::uint64_t step = (options & ETO_PDY) ? 8 : 4;
    std::vector<int> dx;
    // The length is that of the decoded text, which may differ from the record's count. If the
    // entries do not fit, the list stays empty and a null pointer is passed for the advances.
    if (offDx != 0 && rec.fits(offDx, std::uint64_t(text.size()) * step))
        for (qsizetype i = 0; i < text.size(); ++i)
            dx.push_back(rec.i32(offDx + std::uint64_t(i) * step));
    options &= ~(ETO_PDY | ETO_GLYPH_INDEX);
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;

    // Advanced mode draws under the full mapping, turns and mirroring included. TA_UPDATECP takes
    // this way too because the current position is kept in the records' logical units, which the
    // replaced transform further down would misplace.
    if (graphicsMode == GM_ADVANCED || (m_dc.textAlign() & TA_UPDATECP)) {
        if (glyphsFit())
            m_dc.extTextOut(x, y, options, hasRect ? &rcl : nullptr, QStringView(text),
                        dx.empty() ? nullptr : dx.data());
        return;
    }
    // In the compatible mode the page mapping moves the reference point and
    // sizes the glyphs but never turns or mirrors them; only the frame's
    // mapping onto the target (a flipped rectangle) mirrors text.
    const QTransform page = m_map.world * pageTransform();
    const QPointF ref = page.map(QPointF(x, y));
    // The lengths of the mapped unit vectors carry the scale without sign or angle: a vertical
    // factor of -0.4 gives 0.4, so the glyphs stay upright.
    const double ax = std::hypot(page.m11(), page.m12());
    const double ay = std::hypot(page.m21(), page.m22());
    // Written as a negation so that NaN is refused along with 0. Both would spoil the division by
    // ay and the inverse of the glyph transform below.
    if (!(ax > 0) || !(ay > 0))
        return;
    // Both axes take the vertical scale, so glyphs keep their proportions, and the horizontal
    // scale goes into the advances. With ax 2 and ay 4, an advance of 10 becomes 5, which the
    // glyph scale turns into 20, the same as 10 * 2.
    const QTransform glyph(ay, 0, 0, ay, ref.x(), ref.y());
    m_dc.setWorldTransform(toXForm(glyph * m_frameToTarget * m_entryWorld));
    for (int& d : dx)
        d = int(std::lround(d * ax / ay));
    win::Rect local;
    if (hasRect) {
        // The rectangle goes through the page mapping and back into glyph units, relative to the
        // reference point. With scales 2 and 4 and the text at (50,50), the rectangle
        // (50,50)-(100,60) becomes (0,0)-(25,10). Under a rotation, mapRect yields the upright
        // bounding box.
        const QTransform back = glyph.inverted();
        const QRectF r = back.mapRect(page.mapRect(QRectF(QPointF(rcl.left, rcl.top), QPointF(rcl.right, rcl.bottom))));
        local = {int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.right())),
                 int(std::lround(r.bottom()))};
    }
    // Must come after setWorldTransform, as glyphsFit measures with the transform the context has
    // now. The text goes to (0,0) because the glyph transform already holds the reference point.
    if (glyphsFit())
        m_dc.extTextOut(0, 0, options, hasRect ? &local : nullptr, QStringView(text), dx.empty() ? nullptr : dx.data());
    // Runs even when the glyphs were refused; otherwise the following records would be drawn under
    // the glyph transform.
    applyTransform();
}

bool Player::glyphsFit() const
{
    // The font's size as the context will draw it: damaged metafiles can
    // ask for glyphs larger than any page, which the font engine cannot make.
    const Font* font = m_dc.currentFont();
    if (!font)
        return true;
    const QTransform t = m_dc.logicalToDevice();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    // A height may be negative or 0, hence the absolute value and the floor of 16. A height of
    // -200 at scale 30 gives 6000 and is refused; a height of 12 counts as 16 and passes up to
    // scale 256.
    const double size = std::max({std::abs(double(font->logFont().lfHeight)),
                                  std::abs(double(font->logFont().lfWidth)), 16.0});
    return size * scale <= kMaxGlyphSize;
}

void Player::playBits(const EmfRecord& rec)
{
    std::vector<RgbQuad> colors;
    const int x = rec.i32(24), y = rec.i32(28);
    // The destination size sits in different fields per record.
    const bool stretchDib = rec.type == EMR_STRETCHDIBITS;
    // SetDIBitsToDevice has no destination size, so its source size at 40 and 44 is used for the
    // test.
    const int w = stretchDib ? rec.i32(72) : rec.type == EMR_SETDIBITSTODEVICE ? rec.i32(40) : rec.i32(32);
    const int h = stretchDib ? rec.i32(76) : rec.type == EMR_SETDIBITSTODEVICE ? rec.i32(44) : rec.i32(36);
    // The sums are made in double because x + w can leave the int range in a damaged record.
    if (!onDevice({QPointF(x, y), QPointF(double(x) + w, double(y) + h), QPointF(x, double(y) + h),
                   QPointF(double(x) + w, y)}))
        return;
    if (rec.type == EMR_STRETCHDIBITS || rec.type == EMR_SETDIBITSTODEVICE) {
        const int xSrc = rec.i32(32), ySrc = rec.i32(36), cxSrc = rec.i32(40), cySrc = rec.i32(44);
        if (!sourceFits(xSrc, ySrc, cxSrc, cySrc))
            return;
        const std::optional<DibSource> dib = dibAt(rec, rec.u32(48), rec.u32(52), rec.u32(56), rec.u32(60),
                                                   rec.u32(64), colors);
        if (rec.type == EMR_SETDIBITSTODEVICE) {
            if (dib)
                m_dc.setDIBitsToDevice(x, y, cxSrc, cySrc, xSrc, ySrc, *dib);
            return;
        }
        const std::uint32_t rop = rec.u32(68);
        // A bitmap that is present but unusable draws nothing. Only an info size of 0 makes this a
        // pattern operation.
        if (dib)
            m_dc.stretchDIBits(x, y, rec.i32(72), rec.i32(76), xSrc, ySrc, cxSrc, cySrc, *dib, rop);
        else if (rec.u32(52) == 0)
            m_dc.patBlt(x, y, rec.i32(72), rec.i32(76), rop);
        return;
    }
    // BitBlt and StretchBlt: the source is the bitmap the record carries,
    // or none for operations on the pattern and the target alone.
    const int cx = rec.i32(32), cy = rec.i32(36);
    const std::uint32_t rop = rec.u32(40);
    const int xSrc = rec.i32(44), ySrc = rec.i32(48);
    const std::uint64_t cbBmi = rec.u32(88);
    if (cbBmi == 0) {
        m_dc.patBlt(x, y, cx, cy, rop);
        return;
    }
    const std::optional<DibSource> dib = dibAt(rec, rec.u32(84), cbBmi, rec.u32(92), rec.u32(96), rec.u32(80), colors);
    if (!dib)
        return;
    const bool stretch = rec.type == EMR_STRETCHBLT;
    // Only StretchBlt stores a source size, at 100 and 104; BitBlt copies at the destination's
    // size, so those fields are not read for it.
    const int cxSrc = stretch ? rec.i32(100) : cx, cySrc = stretch ? rec.i32(104) : cy;
    if (sourceFits(xSrc, ySrc, cxSrc, cySrc))
        m_dc.stretchDIBits(x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, *dib, rop);
}

void Player::playRegion(const EmfRecord& rec)
{
    const std::uint64_t size = rec.u32(24);
    switch (rec.type) {
    case EMR_FILLRGN:
    case EMR_FRAMERGN: {
        Object* o = object(rec.u32(28));
        // The index may name any kind of object, so the kind is checked before the cast. The
        // handle table or the stock keeps the object; it is only borrowed here.
        if (!o || o->kind() != ObjectKind::Brush)
            return;
        const auto* brush = static_cast<const Brush*>(o);
        if (rec.type == EMR_FILLRGN) {
            if (const std::unique_ptr<Region> r = region(rec, 32, size))
                m_dc.fillRegion(*r, brush);
        } else if (const std::unique_ptr<Region> r = region(rec, 40, size)) {
            m_dc.frameRegion(*r, brush, rec.i32(32), rec.i32(36));
        }
        return;
    }
    case EMR_INVERTRGN:
        if (const std::unique_ptr<Region> r = region(rec, 28, size))
            m_dc.invertRegion(*r);
        return;
    // PaintRgn, the one type left of those playDrawing sends here. It names no brush, so the
    // context's own applies.
    default:
        if (const std::unique_ptr<Region> r = region(rec, 28, size))
            m_dc.paintRegion(*r);
        return;
    }
}

} // namespace gdi::emfplay
