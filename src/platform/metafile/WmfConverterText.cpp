// Text of the metafile conversion: both text records become ExtTextOutW
// records with an advance for every character.

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/EmfSymbolText.h"
#include "platform/metafile/MetafileCharset.h"
#include "platform/metafile/WmfConverterContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gdi::wmfconv {
namespace {

constexpr double kFramePerPixel = EmfRecorder::kDeviceMillimeters.cx * 100.0
                                  / EmfRecorder::kDevicePixels.cx;
// Text is measured at no more than this height and scaled, so a font in
// large logical units does not make huge glyphs.
constexpr int kMeasureHeight = 512;
// Records of the ExtTextOutW form ([MS-EMF] 2.3.5.8): fields up to the
// string.
constexpr std::uint32_t kTextRecordFixed = 76;

// Advances of each UTF-16 unit of the text, measured; a character of two
// units takes its advance on the first.
std::vector<int> measureAdvances(const LogFont& logFont, const QString& text)
{
    LogFont f = logFont;
    double scale = 1;
    const int height = std::abs(f.lfHeight);
    if (height > kMeasureHeight) {
        scale = double(height) / kMeasureHeight;
        f.lfHeight = f.lfHeight < 0 ? -kMeasureHeight : kMeasureHeight;
        f.lfWidth = int(std::lround(f.lfWidth / scale));
    }
    f.lfWidth = std::clamp(f.lfWidth, -kMeasureHeight, kMeasureHeight);
    std::vector<int> advances;
    advances.reserve(std::size_t(text.size()));
    const std::unique_ptr<Font> font = Font::create(f);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString shown = symbolToUnicode(text.mid(i, length), logFont);
        advances.push_back(font ? int(std::lround(font->metrics().horizontalAdvance(shown) * scale))
                                : int(std::lround(height * 0.5)));
        if (length == 2)
            advances.push_back(0);
        i += length - 1;
    }
    return advances;
}

// The extra of SetTextCharacterExtra on every character and that of
// SetTextJustification spread over the break characters, as whole units.
void addSpacing(const Converter& c, const QString& text, std::vector<int>& advances)
{
    const char16_t breakChar = isSymbolFont(c.m_text.font) ? u'\uF020' : u' ';
    std::int64_t spread = 0;
    int breakIndex = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        int& advance = advances[std::size_t(i)];
        if (text.at(i).isLowSurrogate())
            continue;
        advance += c.m_text.charExtra;
        if (c.m_text.justifyBreaks > 0 && text.at(i).unicode() == breakChar) {
            const std::int64_t share = std::int64_t(c.m_text.justifyExtra) * (breakIndex + 1) / c.m_text.justifyBreaks - spread;
            spread += share;
            advance += int(share);
            ++breakIndex;
        }
    }
}

// Text at (x, y) in the current font; advances the metafile does not give
// for every byte are measured.
void writeText(Converter& c, double x, double y, unsigned options, const win::Rect* clip, win::ByteView bytes,
               std::vector<int> dx)
{
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const QString wide = decodeFontText(raw, c.m_text.font, &dx);
    if (dx.size() != std::size_t(wide.size())) {
        dx = measureAdvances(c.m_text.font, wide);
        addSpacing(c, wide, dx);
    }
    double width = 0;
    for (int d : dx)
        width += d;

    // Bounds of the text cell from the reference point and the alignment,
    // in the directions the axes run on the device.
    const unsigned align = c.m_text.textAlign;
    const bool updateCp = (align & TA_UPDATECP) != 0;
    const double refX = updateCp ? c.m_curX : x;
    const double refY = updateCp ? c.m_curY : y;
    const double sx = (c.m_window.extX < 0) != (c.m_vpW < 0) ? -1 : 1;
    const double sy = (c.m_window.extY < 0) != (c.m_vpH < 0) ? -1 : 1;
    const double height = c.m_text.font.lfHeight != 0 ? std::abs(c.m_text.font.lfHeight) : 16;
    double left = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (align & TA_RIGHT)
        left = -width;
    double top = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = -height * 0.8;
    else if (align & TA_BOTTOM)
        top = -height;
    RecordBounds b;
    c.touch(b, refX + sx * left, refY + sy * top);
    c.touch(b, refX + sx * (left + width), refY + sy * (top + height));
    if (updateCp)
        c.m_curX += sx * width;

    EmfRecorder& out = c.m_out;
    const std::uint32_t n = std::uint32_t(wide.size());
    const std::uint32_t offDx = kTextRecordFixed + padded4(std::uint64_t(n) * 2);
    out.begin(EMR_EXTTEXTOUTW);
    out.putRect(b.rect());
    out.putU32(GM_COMPATIBLE);
    out.putF32(float(std::abs(kFramePerPixel * c.m_vpW / c.m_window.extX)));
    out.putF32(float(std::abs(kFramePerPixel * c.m_vpH / c.m_window.extY)));
    out.putI32(std::int32_t(x));
    out.putI32(std::int32_t(y));
    out.putU32(n);
    out.putU32(kTextRecordFixed);
    out.putU32(options);
    out.putRect(clip ? *clip : win::Rect{0, 0, -1, -1});
    out.putU32(offDx);
    for (QChar ch : wide)
        out.putU16(ch.unicode());
    out.pad();
    for (int d : dx)
        out.putI32(d);
}

// TextOut: the count, the string padded to a word, then y and x.
void textOut(Converter& c, const WmfRecord& rec)
{
    const std::size_t len = rec.word(0);
    const std::size_t strWords = (len + 1) / 2;
    if (rec.wordCount() < 1 + strWords + 2)
        return;
    writeText(c, rec.s16(2 + strWords), rec.s16(1 + strWords), 0, nullptr, rec.bytesFrom(1).first(len), {});
}

// ExtTextOut: y, x, the count, the options, the rectangle when the options
// use one, the string padded to a word, and maybe one advance per byte.
void extTextOut(Converter& c, const WmfRecord& rec)
{
    const std::size_t len = rec.word(2);
    const unsigned options = rec.word(3);
    std::size_t pos = 4;
    win::Rect clip;
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect) {
        clip = {rec.s16(4), rec.s16(5), rec.s16(6), rec.s16(7)};
        pos = 8;
    }
    const std::size_t strWords = (len + 1) / 2;
    if (rec.wordCount() < pos + strWords)
        return;
    std::vector<int> dx;
    if (rec.wordCount() >= pos + strWords + len)
        for (std::size_t i = 0; i < len; ++i)
            dx.push_back(rec.s16(pos + strWords + i));
    writeText(c, rec.s16(1), rec.s16(0), options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &clip : nullptr,
              rec.bytesFrom(pos).first(len), std::move(dx));
}

void setTextJustification(Converter& c, const WmfRecord& rec)
{
    // The enhanced form's record is one players may ignore: the extra goes
    // into the advances of each text record instead.
    c.m_text.justifyBreaks = rec.word(0);
    c.m_text.justifyExtra = c.m_text.justifyBreaks > 0 ? rec.s16(1) : 0;
}

constexpr RecordHandler kHandlers[] = {
    {META_SETTEXTJUSTIFICATION, 2, setTextJustification},
    {META_TEXTOUT, 1, textOut},
    {META_EXTTEXTOUT, 4, extTextOut},
};

} // namespace

std::span<const RecordHandler> textHandlers()
{
    return kHandlers;
}

} // namespace gdi::wmfconv
