// Shapes, text and regions of the metafile conversion.

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfDib.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/EmfSymbolText.h"
#include "platform/metafile/WmfConverterContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace gdi::wmfconv {
namespace {

// Converts the drawing, text, blit, clip and region records of a 16-bit metafile into EMF records
// appended to m_out. playDrawing picks the case by record function; most cases reorder the
// reversed parameter words and pass them to a write helper. Helpers that need bounds gather them
// with touch before calling begin, because the bounds rectangle leads the record and the remaining
// fields must follow in exact order. The cases share the current position, the window mapping, the
// font and alignment, and the object slots that region records look up.
constexpr double kFramePerPixel = EmfRecorder::kDeviceMillimeters.cx * 100.0
                                  / EmfRecorder::kDevicePixels.cx;
// Text is measured at no more than this height and scaled, so a font in
// large logical units does not make huge glyphs.
constexpr int kMeasureHeight = 512;
// Records of the ExtTextOutW form ([MS-EMF] 2.3.5.8): fields up to the
// string.
constexpr std::uint32_t kTextRecordFixed = 76;
constexpr std::uint32_t kRegionHeaderSize = 32;

// Measures a string for writeText when the record's own advances cannot be used. The font is
// created at a capped height and each advance is multiplied back, so results stay in the units of
// the original lfHeight: at height 2048 the scale is 4, and a glyph measured as 300 yields 1200.
std::vector<std::int32_t> measureAdvances(const LogFont& logFont, const QString& text)
{
    LogFont f = logFont;
    double scale = 1;
    const int height = std::abs(f.lfHeight);
    if (height > kMeasureHeight) {
        scale = double(height) / kMeasureHeight;
        // The sign of lfHeight is kept because it selects between character height and cell
        // height. Height -2048 with width 800 becomes -512 and 200.
        f.lfHeight = f.lfHeight < 0 ? -kMeasureHeight : kMeasureHeight;
        f.lfWidth = int(std::lround(f.lfWidth / scale));
    }
    // This also applies when the height was small enough to stay unscaled, so a huge lfWidth alone
    // cannot produce huge glyphs.
    f.lfWidth = std::clamp(f.lfWidth, -kMeasureHeight, kMeasureHeight);
    std::vector<std::int32_t> advances;
    advances.reserve(std::size_t(text.size()));
    const std::unique_ptr<Font> font = Font::create(f);
    const QString shown = symbolToUnicode(text);
    // Without a font each character counts as half the original height, not the capped one, so no
    // scale is applied there.
    for (QChar c : shown)
        advances.push_back(font ? std::int32_t(std::lround(font->metrics().horizontalAdvance(c) * scale))
                                : std::int32_t(std::lround(height * 0.5)));
    return advances;
}

} // namespace

// Null covers an index beyond the table as well as a slot holding another kind of object, so
// callers need one test. The pointer refers into m_slots and does not survive a reallocation of
// that vector.
const Slot* Converter::slotOf(std::size_t index, SlotKind kind) const
{
    return index < m_slots.size() && m_slots[index].kind == kind ? &m_slots[index] : nullptr;
}

// The result tells whether the function is known here, not whether anything was written: a text
// record too short for its string still returns true.
bool Converter::playDrawing(const WmfRecord& rec)
{
    switch (rec.function) {
    case META_MOVETO:
        // Words hold y before x, so 20, 10 moves to (10, 20). The position is remembered because a
        // later line needs its start for the bounds, and text with TA_UPDATECP starts from it.
        m_curY = rec.s16(0);
        m_curX = rec.s16(1);
        writePair(EMR_MOVETOEX, rec.s16(1), rec.s16(0));
        return true;
    case META_LINETO: {
        RecordBounds b;
        // The start must be touched before the position is overwritten. EMR_LINETO itself gets no
        // bounds here; the two touches matter for the bounds of the whole picture.
        touch(b, m_curX, m_curY);
        m_curY = rec.s16(0);
        m_curX = rec.s16(1);
        touch(b, m_curX, m_curY);
        writePair(EMR_LINETO, rec.s16(1), rec.s16(0));
        return true;
    }
    case META_RECTANGLE:
        writeBox(EMR_RECTANGLE, rec, 0, 0);
        return true;
    case META_ELLIPSE:
        writeBox(EMR_ELLIPSE, rec, 0, 0);
        return true;
    case META_ROUNDRECT:
        writeBox(EMR_ROUNDRECT, rec, 2, 1);
        return true;
    case META_ARC:
        writeBox(EMR_ARC, rec, 4, 2);
        return true;
    case META_PIE:
        writeBox(EMR_PIE, rec, 4, 2);
        return true;
    case META_CHORD:
        writeBox(EMR_CHORD, rec, 4, 2);
        return true;
    case META_SETPIXEL: {
        RecordBounds b;
        touch(b, rec.s16(3), rec.s16(2));
        m_out.begin(EMR_SETPIXELV);
        m_out.putI32(rec.s16(3));
        m_out.putI32(rec.s16(2));
        // Keeps the three colour bytes and clears the top one: 0x02112233 becomes 0x00112233.
        m_out.putU32(rec.u32(0) & 0x00FFFFFF);
        return true;
    }
    case META_POLYGON:
        writePoly(EMR_POLYGON16, rec);
        return true;
    case META_POLYLINE:
        writePoly(EMR_POLYLINE16, rec);
        return true;
    case META_POLYPOLYGON:
        writePolyPolygon(rec);
        return true;
    case META_PATBLT:
        writePatBlt(rec.u32(0), rec.s16(5), rec.s16(4), rec.s16(3), rec.s16(2));
        return true;
    case META_TEXTOUT: {
        const std::size_t len = rec.word(0);
        // The string is padded to whole words, with y and x behind it. Five bytes take three
        // words, so y is word 4, x is word 5 and the record needs six words.
        const std::size_t strWords = (len + 1) / 2;
        if (rec.wordCount() < 1 + strWords + 2)
            return true;
        const std::uint8_t* p = rec.bytesAt(1);
        writeText(rec.s16(2 + strWords), rec.s16(1 + strWords), 0, nullptr,
                  std::string(reinterpret_cast<const char*>(p), len), {});
        return true;
    }
    case META_EXTTEXTOUT: {
        const std::size_t len = rec.word(2);
        const unsigned options = rec.word(3);
        std::size_t pos = 4;
        win::Rect clip;
        // The rectangle is present only with one of these two flags; otherwise the string starts
        // right at word 4.
        const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (hasRect) {
            clip = {rec.s16(4), rec.s16(5), rec.s16(6), rec.s16(7)};
            pos = 8;
        }
        const std::size_t strWords = (len + 1) / 2;
        if (rec.wordCount() < pos + strWords)
            return true;
        const std::uint8_t* p = rec.bytesAt(pos);
        std::string text = len ? std::string(reinterpret_cast<const char*>(p), len) : std::string();
        std::vector<std::int32_t> dx;
        // Advances are optional, one word per string byte, and are taken only when all are there.
        // With a rectangle and five bytes they occupy words 11 to 15, so 16 words are needed; with
        // fewer, dx stays empty and writeText measures the string.
        if (rec.wordCount() >= pos + strWords + len)
            for (std::size_t i = 0; i < len; ++i)
                dx.push_back(rec.s16(pos + strWords + i));
        writeText(rec.s16(1), rec.s16(0), options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &clip : nullptr,
                  text, std::move(dx));
        return true;
    }
    case META_DIBBITBLT:
        // The first flag says that the record carries a source size of its own, the second that
        // its bitmap is a Bitmap16 instead of a DIB.
        writeBlit(rec, false, false);
        return true;
    case META_DIBSTRETCHBLT:
        writeBlit(rec, true, false);
        return true;
    case META_BITBLT:
        writeBlit(rec, false, true);
        return true;
    case META_STRETCHBLT:
        writeBlit(rec, true, true);
        return true;
    case META_STRETCHDIB:
        writeStretchDib(rec, 11, rec.u32(0), rec.word(2), rec.s16(10), rec.s16(9), rec.s16(8),
                        rec.s16(7), rec.s16(6), rec.s16(5), rec.s16(4), rec.s16(3));
        return true;
    case META_SETDIBTODEV:
        writeSetDibToDevice(rec);
        return true;
    case META_FLOODFILL:
    case META_EXTFLOODFILL: {
        const bool ext = rec.function == META_EXTFLOODFILL;
        // The extended form has a leading mode word that shifts the colour, y and x by one. The
        // plain form has none and is written with mode 0, which fills up to a border of the given
        // colour.
        const std::size_t at = ext ? 1 : 0;
        m_out.begin(EMR_EXTFLOODFILL);
        m_out.putI32(rec.s16(at + 3));
        m_out.putI32(rec.s16(at + 2));
        m_out.putU32(rec.u32(at) & 0x00FFFFFF);
        m_out.putU32(ext ? rec.word(0) : 0);
        return true;
    }
    case META_INTERSECTCLIPRECT:
    case META_EXCLUDECLIPRECT:
        m_out.begin(rec.function == META_INTERSECTCLIPRECT ? EMR_INTERSECTCLIPRECT : EMR_EXCLUDECLIPRECT);
        m_out.putRect({rec.s16(3), rec.s16(2), rec.s16(1), rec.s16(0)});
        return true;
    case META_OFFSETCLIPRGN:
        writePair(EMR_OFFSETCLIPRGN, rec.s16(1), rec.s16(0));
        return true;
    case META_FILLREGION:
        writeRegionPaint(EMR_FILLRGN, rec);
        return true;
    case META_FRAMEREGION:
        writeRegionPaint(EMR_FRAMERGN, rec);
        return true;
    case META_PAINTREGION:
        writeRegionPaint(EMR_PAINTRGN, rec);
        return true;
    case META_INVERTREGION:
        writeRegionPaint(EMR_INVERTRGN, rec);
        return true;
    default:
        // Escapes, device-dependent bitmaps and records this conversion
        // does not know are skipped by their size.
        return false;
    }
}

// The parameter first is the number of words before the box, and extraPairs says how many pairs
// they form, so first must be twice extraPairs. For an arc, words 0 to 3 are end y, end x, start y
// and start x, and the box is in words 4 to 7.
void Converter::writeBox(std::uint32_t type, const WmfRecord& rec, std::size_t first, int extraPairs)
{
    // The box comes after the extra values, in the order bottom, right,
    // top, left.
    const int bottom = rec.s16(first), right = rec.s16(first + 1);
    const int top = rec.s16(first + 2), left = rec.s16(first + 3);
    RecordBounds b;
    touch(b, left, top);
    touch(b, right, bottom);
    m_out.begin(type);
    m_out.putRect({left, top, right, bottom});
    if (extraPairs == 1) {
        // The round corner's width and height.
        m_out.putI32(rec.s16(1));
        m_out.putI32(rec.s16(0));
    } else if (extraPairs == 2) {
        // The radial start point, then the end point.
        m_out.putI32(rec.s16(3));
        m_out.putI32(rec.s16(2));
        m_out.putI32(rec.s16(1));
        m_out.putI32(rec.s16(0));
    }
}

void Converter::writePoly(std::uint32_t type, const WmfRecord& rec)
{
    // The count is limited to the whole points present: a count of 10 in a record of 13 words
    // gives 6. The inner min keeps the unsigned subtraction from wrapping on an empty record.
    const std::size_t n = std::min<std::size_t>(rec.word(0), (rec.wordCount() - std::min<std::size_t>(rec.wordCount(), 1)) / 2);
    RecordBounds b;
    for (std::size_t i = 0; i < n; ++i)
        touch(b, rec.s16(1 + 2 * i), rec.s16(2 + 2 * i));
    m_out.begin(type);
    m_out.putRect(b.rect());
    m_out.putU32(std::uint32_t(n));
    // Points are stored x first as 16-bit pairs, the layout the 16-bit EMF records use, so four
    // bytes per point are copied unchanged.
    m_out.putBytes(rec.bytesAt(1), n * 4);
}

void Converter::writePolyPolygon(const WmfRecord& rec)
{
    const std::size_t polys = rec.word(0);
    if (polys == 0 || rec.wordCount() < 1 + polys)
        return;
    // The sum is 64 bits wide because 65535 counts of 65535 points, once doubled into words, would
    // overflow 32 bits.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < polys; ++i)
        total += rec.word(1 + i);
    const std::size_t first = 1 + polys;
    // Missing points drop the whole record, whereas writePoly shortens its list. Polygons of 3 and
    // 4 points start at word 3 and need 14 more words. The earlier length test keeps the
    // subtraction from wrapping.
    if (total * 2 > rec.wordCount() - first)
        return;
    RecordBounds b;
    for (std::size_t i = 0; i < total; ++i)
        touch(b, rec.s16(first + 2 * i), rec.s16(first + 2 * i + 1));
    m_out.begin(EMR_POLYPOLYGON16);
    m_out.putRect(b.rect());
    m_out.putU32(std::uint32_t(polys));
    m_out.putU32(std::uint32_t(total));
    for (std::size_t i = 0; i < polys; ++i)
        m_out.putU32(rec.word(1 + i));
    m_out.putBytes(rec.bytesAt(first), std::size_t(total) * 4);
}

void Converter::writeText(double x, double y, unsigned options, const win::Rect* clip,
                          const std::string& text, std::vector<std::int32_t> dx)
{
    const QString wide = metafileText(text, m_font);
    // Supplied advances are per byte, so they no longer fit when the conversion to UTF-16 changes
    // the number of units. Extra character spacing is added only to measured advances; supplied
    // ones are used as they stand.
    if (dx.size() != std::size_t(wide.size())) {
        dx = measureAdvances(m_font, wide);
        for (std::int32_t& d : dx)
            d += m_charExtra;
    }
    double width = 0;
    for (std::int32_t d : dx)
        width += d;

    // Bounds of the text cell from the reference point and the alignment,
    // in the directions the axes run on the device.
    const bool updateCp = (m_textAlign & TA_UPDATECP) != 0;
    const double refX = updateCp ? m_curX : x;
    const double refY = updateCp ? m_curY : y;
    // The sign is -1 when exactly one of window extent and viewport size is negative. With extY
    // -1000 and m_vpH 500, smaller logical y lies lower on the device, so the cell must grow
    // towards smaller y.
    const double sx = (m_window.extX < 0) != (m_vpW < 0) ? -1 : 1;
    const double sy = (m_window.extY < 0) != (m_vpH < 0) ? -1 : 1;
    const double height = m_font.lfHeight != 0 ? std::abs(m_font.lfHeight) : 16;
    double left = 0;
    // TA_CENTER includes the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the combined
    // values are compared in full and tested first. A width of 100 starts at -50 when centred and
    // at -100 when right-aligned.
    if ((m_textAlign & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (m_textAlign & TA_RIGHT)
        left = -width;
    double top = 0;
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
        top = -height * 0.8;
    else if (m_textAlign & TA_BOTTOM)
        top = -height;
    RecordBounds b;
    touch(b, refX + sx * left, refY + sy * top);
    touch(b, refX + sx * (left + width), refY + sy * (top + height));
    if (updateCp)
        m_curX += sx * width;

    const std::uint32_t n = std::uint32_t(wide.size());
    // The advances follow the padded string: 5 characters take 10 bytes, padded to 12, giving
    // offset 88. The pad call after the characters has to agree with this.
    const std::uint32_t offDx = kTextRecordFixed + padded4(std::uint64_t(n) * 2);
    m_out.begin(EMR_EXTTEXTOUTW);
    m_out.putRect(b.rect());
    m_out.putU32(GM_COMPATIBLE);
    // The scales are hundredths of a millimetre per logical unit, without sign. At 25 per pixel
    // and 2 pixels per unit the value is 50.
    m_out.putF32(float(std::abs(kFramePerPixel * m_vpW / m_window.extX)));
    m_out.putF32(float(std::abs(kFramePerPixel * m_vpH / m_window.extY)));
    m_out.putI32(std::int32_t(x));
    m_out.putI32(std::int32_t(y));
    m_out.putU32(n);
    m_out.putU32(kTextRecordFixed);
    m_out.putU32(options);
    // A right edge left of the left edge marks the rectangle as empty when the record has none.
    m_out.putRect(clip ? *clip : win::Rect{0, 0, -1, -1});
    m_out.putU32(offDx);
    for (QChar c : wide)
        m_out.putU16(c.unicode());
    m_out.pad();
    for (std::int32_t d : dx)
        m_out.putI32(d);
}

std::vector<win::Rect> Converter::parseRegion(const WmfRecord& rec)
{
    // [MS-WMF] 2.2.2.16: eleven words of header and bounding box, then the
    // scans: a count of x coordinates, top, bottom, the (left, right)
    // pairs and the count again.
    std::vector<win::Rect> rects;
    const std::size_t scans = rec.word(5);
    std::size_t pos = 11;
    for (std::size_t s = 0; s < scans && pos + 3 <= rec.wordCount(); ++s) {
        const std::size_t count = rec.word(pos);
        const int top = rec.s16(pos + 1);
        const int bottom = rec.s16(pos + 2);
        // The closing count must fit too, or the scan is dropped and the rectangles read so far
        // are returned. A count of 4 makes a scan of 8 words and two rectangles.
        if (pos + 3 + count + 1 > rec.wordCount())
            break;
        for (std::size_t i = 0; i + 1 < count; i += 2)
            rects.push_back({rec.s16(pos + 3 + i), top, rec.s16(pos + 4 + i), bottom});
        pos += 3 + count + 1;
    }
    return rects;
}

std::uint32_t Converter::regionDataSize(const std::vector<win::Rect>& logical) const
{
    return kRegionHeaderSize + std::uint32_t(logical.size()) * 16;
}

// Writes exactly the number of bytes regionDataSize announces, which callers put in front: a
// header of four values and one rectangle, 32 bytes, then 16 per rectangle. Three rectangles make
// 80 bytes.
void Converter::writeRegionData(const std::vector<win::Rect>& logical)
{
    // Region data is in device units ([MS-EMF] 2.2.24).
    std::vector<win::Rect> device;
    RecordBounds all;
    for (const win::Rect& r : logical) {
        // Each rectangle goes through bounds of its own, since a negative extent can swap its
        // corners on the device.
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
    m_out.putU32(std::uint32_t(device.size()) * 16);
    m_out.putRect(device.empty() ? win::Rect{} : all.rect());
    for (const win::Rect& r : device)
        m_out.putRect(r);
}

void Converter::selectClip(const Slot* region)
{
    m_out.begin(EMR_EXTSELECTCLIPRGN);
    // A region slot without rectangles is a different case: it still writes a header, with a count
    // of zero.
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

// Nothing is written when the region, or a brush the type needs, is not in its slot. Both checks
// precede begin, so no partial record is left behind.
void Converter::writeRegionPaint(std::uint32_t type, const WmfRecord& rec)
{
    const Slot* region = slotOf(rec.word(0), SlotKind::Region);
    const bool needsBrush = type == EMR_FILLRGN || type == EMR_FRAMERGN;
    if (!region || (needsBrush && !slotOf(rec.word(1), SlotKind::Brush)))
        return;
    RecordBounds b;
    for (const win::Rect& r : region->region) {
        touch(b, r.left, r.top);
        touch(b, r.right, r.bottom);
    }
    m_out.begin(type);
    m_out.putRect(b.rect());
    m_out.putU32(regionDataSize(region->region));
    // EMF handle 0 stands for the metafile itself, so slot 0 is written as handle 1.
    if (needsBrush)
        m_out.putU32(std::uint32_t(rec.word(1)) + 1);
    if (type == EMR_FRAMERGN) {
        m_out.putI32(rec.s16(3));
        m_out.putI32(rec.s16(2));
    }
    writeRegionData(region->region);
}

} // namespace gdi::wmfconv
