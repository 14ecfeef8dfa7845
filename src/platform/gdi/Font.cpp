#include "platform/gdi/Font.h"

#include "platform/gdi/GdiConstants.h"

#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <optional>

namespace gdi {

namespace {

// The character height given to a LOGFONT of height 0.
constexpr int kDefaultEmPixels = 12;
// Character heights are kept within the 16-bit range of the stored records;
// the size the glyphs reach on the device is limited where they are drawn.
constexpr int kMaxEmPixels = 32767;

// A size a raster face comes in at 96 dpi: its cell height and the internal
// leading above the characters.
struct RasterSize {
    int cell;
    int internalLeading;
};

struct RasterFace {
    const char* name; // lower case
    std::initializer_list<RasterSize> sizes;
};

// The platform's raster faces exist only in these sizes; the font mapper
// takes one of them whatever is asked, and never smooths them.
const RasterFace kRasterFaces[] = {
    {"ms sans serif", {{13, 2}, {16, 3}, {20, 4}, {24, 5}, {29, 6}, {37, 7}}},
    {"ms serif", {{13, 2}, {16, 3}, {19, 4}, {21, 4}, {27, 5}, {35, 7}}},
    {"courier", {{13, 2}, {16, 3}, {20, 4}}},
    {"system", {{16, 3}}},
    {"fixedsys", {{15, 3}}},
};

const RasterFace* rasterFace(const char* face)
{
    const QString lower = QString::fromLatin1(face).trimmed().toLower();
    for (const RasterFace& raster : kRasterFaces) {
        if (lower == QLatin1String(raster.name))
            return &raster;
    }
    return nullptr;
}

// The mapper's choice: the largest size whose cell (or, for a negative
// height, whose character height) does not exceed the request, else the
// smallest size. Height 0 asks for the default, the smallest.
RasterSize rasterSizeFor(const RasterFace& raster, std::int32_t height)
{
    RasterSize chosen = *raster.sizes.begin();
    for (const RasterSize& size : raster.sizes) {
        const std::int64_t measured = height < 0 ? size.cell - size.internalLeading : size.cell;
        const std::int64_t asked = height < 0 ? -std::int64_t(height) : height;
        if (height != 0 && measured <= asked)
            chosen = size;
    }
    return chosen;
}

// Qt's widest stretch, in percent of the face's own width.
constexpr int kMaxStretch = 4000;

// A measure of a face at a probe size, taken once per face and size: loading
// a face at a large size costs more than all the rest of making a font, and
// pages ask for the same faces over and over.
template <typename Measure>
double measuredOnce(const QFont& probe, Measure measure)
{
    static std::mutex mutex;
    static QHash<QString, double> measures;
    const QString key = probe.key();
    {
        const std::lock_guard lock(mutex);
        if (const auto found = measures.constFind(key); found != measures.cend())
            return *found;
    }
    const double value = measure(probe);
    const std::lock_guard lock(mutex);
    measures.insert(key, value);
    return value;
}

// A typical cell height per pixel of em, for a first guess of a size. The
// guess is rounded down: hinted ascents and descents round up, so the size
// that fits is more often the smaller one (11 pixels for the 13-pixel cell
// of the raster faces' commonest size).
constexpr double kTypicalCellPerEm = 1.11;

// The largest pixel size of `font` whose cell fits `height`. The sizes
// tried are copies of one face loaded through the font configuration, at the
// size the font most likely gets: loading a face that way costs more than all
// the rest of making a font, and a copy has the same metrics without it.
int emForCell(const QFont& font, int height)
{
    std::optional<QRawFont> face;
    const auto cellAt = [&](int pixels, auto round) -> double {
        if (!face) {
            QFont loaded = font;
            loaded.setPixelSize(pixels);
            face = QRawFont::fromFont(loaded);
        }
        face->setPixelSize(pixels);
        if (face->isValid())
            return round(face->ascent()) + round(face->descent());
        // No face to copy (a box engine): the font itself at that size.
        QFont sized = font;
        sized.setPixelSize(pixels);
        const QFontMetricsF metrics(sized);
        return round(metrics.ascent()) + round(metrics.descent());
    };
    const auto exact = [](qreal v) { return double(v); };
    const auto whole = [](qreal v) { return double(qRound(v)); };

    QFont probe = font;
    probe.setPixelSize(1000);
    const double cell = measuredOnce(probe, [&](const QFont&) {
        // Loaded at the likely size, measured on a copy at the probe size.
        cellAt(std::max(1, int(height / kTypicalCellPerEm)), exact);
        return cellAt(1000, exact);
    });
    int em = std::max(1, int(std::lround(height * 1000.0 / (cell > 0 ? cell : 1000.0))));
    for (int tries = 0; tries < 4; ++tries) {
        if (cellAt(em, whole) > height && em > 1)
            --em;
        else
            break;
    }
    return em;
}

// The average character width of the platform's TrueType faces
// (xAvgCharWidth of their OS/2 tables, [OpenType] OS/2 version 0 to 2): the
// lower-case letters and the space weighted by their frequency in English
// text. The Liberation faces have the advances of Arial, Times New Roman
// and Courier New, so this gives the real faces' average from the stand-in;
// Qt's average is that of all the stand-in's glyphs, a quarter wider.
constexpr struct {
    char c;
    int weight;
} kAverageWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
    {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
    {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
};
// The Symbol face is drawn from other faces' Greek, whose widths are not
// Symbol's: its own average per em, from its letters' widths in the same
// weights.
constexpr double kSymbolAveragePerEm = 0.479;

double averageCharWidth(const QFont& font, const char* face)
{
    if (QString::fromLatin1(face).trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0)
        return kSymbolAveragePerEm * font.pixelSize();
    // Measured at a large unhinted size, where advances are the design's.
    constexpr int kProbeEm = 2048;
    QFont probe = font;
    probe.setPixelSize(kProbeEm);
    probe.setHintingPreference(QFont::PreferNoHinting);
    const double sum = measuredOnce(probe, [](const QFont& f) {
        const QFontMetricsF metrics(f);
        double weighted = 0;
        for (const auto& [c, weight] : kAverageWeights)
            weighted += metrics.horizontalAdvance(QLatin1Char(c)) * weight;
        return weighted;
    });
    return sum / 1000.0 * font.pixelSize() / kProbeEm;
}

// A raster face widens only by whole multiples of its characters: the one
// nearest to the width asked for over the average character width the face
// reports, at least 1, so a narrower width keeps the face's own.
int rasterWidthFactor(const QFont& font, std::int32_t width)
{
    const int average = QFontMetrics(font).averageCharWidth();
    if (average <= 0)
        return 1;
    return int(std::clamp<long>(std::lround(double(width) / average), 1, kMaxStretch / 100));
}

} // namespace

QString Font::familyFor(const char* face, std::uint8_t pitchAndFamily)
{
    const QString name = QString::fromLatin1(face).trimmed();
    const QString lower = name.toLower();
    if (lower == "arial" || lower == "ms sans serif" || lower == "microsoft sans serif" || lower == "helvetica"
        || lower == "system" || lower == "ms shell dlg" || lower == "tahoma" || lower == "verdana")
        return "Liberation Sans";
    if (lower == "times new roman" || lower == "times" || lower == "ms serif")
        return "Liberation Serif";
    if (lower == "courier new" || lower == "courier" || lower == "fixedsys" || lower == "terminal")
        return "Liberation Mono";
    if (!name.isEmpty())
        return name;
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN: return "Liberation Serif";
    case FF_MODERN: return "Liberation Mono";
    default: return (pitchAndFamily & 0x3) == FIXED_PITCH ? "Liberation Mono" : "Liberation Sans";
    }
}

Font::Font(const LogFont& logFont)
    : m_logFont(logFont)
{
    m_logFont.lfFaceName[sizeof m_logFont.lfFaceName - 1] = '\0';
}

const QFont& Font::qfont() const
{
    resolve();
    return *m_font;
}

const QFontMetrics& Font::metrics() const
{
    resolve();
    return *m_metrics;
}

const Font::ShapedText& Font::shaped(const QString& text) const
{
    for (const ShapedText& s : m_shaped)
        if (s.text == text)
            return s;
    // Enough for the texts one page draws in one font.
    constexpr std::size_t kKept = 16;
    ShapedText made;
    made.text = text;
    made.advance = metrics().horizontalAdvance(text);
    QTextLayout layout(text, qfont());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        made.ascent = line.ascent();
        made.runs = layout.glyphRuns();
    }
    if (m_shaped.size() < kKept) {
        m_shaped.push_back(std::move(made));
        return m_shaped.back();
    }
    ShapedText& slot = m_shaped[m_nextShaped];
    m_nextShaped = (m_nextShaped + 1) % kKept;
    slot = std::move(made);
    return slot;
}

void Font::resolve() const
{
    if (m_font)
        return;
    QFont font;
    const QString family = familyFor(m_logFont.lfFaceName, m_logFont.lfPitchAndFamily);
    font.setFamilies(QStringList{family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint((m_logFont.lfPitchAndFamily & 0xF0) == FF_ROMAN ? QFont::Serif
                      : (m_logFont.lfPitchAndFamily & 0xF0) == FF_MODERN ? QFont::Monospace
                                                                          : QFont::SansSerif);
    const int weight = m_logFont.lfWeight <= 0 ? FW_NORMAL : std::min(m_logFont.lfWeight, 1000);
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(m_logFont.lfItalic != 0);
    font.setUnderline(m_logFont.lfUnderline != 0);
    font.setStrikeOut(m_logFont.lfStrikeOut != 0);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(antialiased() ? QFont::PreferAntialias : QFont::NoAntialias);

    // Negative: the em size. Positive: the cell height, ascent + descent,
    // found from the face's proportions at a large size.
    int em = kDefaultEmPixels;
    const RasterFace* raster = rasterFace(m_logFont.lfFaceName);
    if (raster) {
        font.setStyleStrategy(QFont::NoAntialias);
        em = emForCell(font, rasterSizeFor(*raster, m_logFont.lfHeight).cell);
    } else if (m_logFont.lfHeight < 0) {
        em = int(std::min<std::int64_t>(-std::int64_t(m_logFont.lfHeight), kMaxEmPixels));
    } else if (m_logFont.lfHeight > 0) {
        em = emForCell(font, std::min(m_logFont.lfHeight, kMaxEmPixels));
    }
    font.setPixelSize(std::max(em, 1));
    if (m_logFont.lfWidth > 0 && raster) {
        if (const int factor = rasterWidthFactor(font, m_logFont.lfWidth); factor > 1)
            font.setStretch(100 * factor);
    } else if (m_logFont.lfWidth > 0) {
        const double average = averageCharWidth(font, m_logFont.lfFaceName);
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * m_logFont.lfWidth / average)), 1, kMaxStretch));
    }
    m_font = font;
    m_metrics.emplace(*m_font);
}

std::unique_ptr<Font> Font::create(const LogFont& logFont)
{
    return std::unique_ptr<Font>(new Font(logFont));
}

std::unique_ptr<Font> Font::create(const char* face, int height, int weight, bool italic)
{
    LogFont logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? 1 : 0;
    std::strncpy(logFont.lfFaceName, face ? face : "", sizeof logFont.lfFaceName - 1);
    return create(logFont);
}

bool Font::antialiased() const
{
    return m_logFont.lfQuality != NONANTIALIASED_QUALITY && !rasterFace(m_logFont.lfFaceName);
}

TextMetrics Font::textMetrics() const
{
    TextMetrics tm;
    const QFontMetrics& m = metrics();
    tm.ascent = m.ascent();
    tm.descent = m.descent();
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - qfont().pixelSize());
    tm.externalLeading = std::max(0, m.leading());
    tm.averageCharWidth = m.averageCharWidth();
    tm.maxCharWidth = m.maxWidth();
    tm.weight = m_logFont.lfWeight <= 0 ? FW_NORMAL : m_logFont.lfWeight;
    tm.italic = m_logFont.lfItalic != 0;
    tm.underlined = m_logFont.lfUnderline != 0;
    tm.struckOut = m_logFont.lfStrikeOut != 0;
    tm.pitchAndFamily = m_logFont.lfPitchAndFamily;
    tm.charSet = m_logFont.lfCharSet;
    return tm;
}

} // namespace gdi
