#include "platform/gdi/Font.h"

#include "platform/gdi/GdiConstants.h"

#include <QFontInfo>
#include <QStringList>

#include <cmath>
#include <cstring>

namespace gdi {

namespace {

// The character height given to a LOGFONT of height 0.
constexpr int kDefaultEmPixels = 12;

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
    if (m_logFont.lfHeight < 0) {
        em = int(std::min<std::int64_t>(-std::int64_t(m_logFont.lfHeight), 2000));
    } else if (m_logFont.lfHeight > 0) {
        QFont probe = font;
        probe.setPixelSize(1000);
        const QFontMetricsF probeMetrics(probe);
        const double cell = probeMetrics.ascent() + probeMetrics.descent();
        const int height = std::min(m_logFont.lfHeight, 2000);
        em = std::max(1, int(std::lround(height * 1000.0 / (cell > 0 ? cell : 1000.0))));
        // Settle on the largest size whose cell fits the asked height.
        for (int tries = 0; tries < 4; ++tries) {
            probe.setPixelSize(em);
            const QFontMetrics m(probe);
            if (m.ascent() + m.descent() > height && em > 1)
                --em;
            else
                break;
        }
    }
    font.setPixelSize(std::max(em, 1));
    if (m_logFont.lfWidth > 0) {
        const QFontMetricsF natural(font);
        const double average = natural.averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * m_logFont.lfWidth / average)), 1, 4000));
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
    return m_logFont.lfQuality != NONANTIALIASED_QUALITY;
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
