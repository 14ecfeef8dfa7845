#pragma once
// Fonts made from a LOGFONT. A negative height is the character height (the
// em size) in pixels, a positive one the cell height (ascent + descent), 0 a
// default size. Faces are matched through fontconfig; Liberation Sans, Serif
// and Mono stand in for Arial, Times New Roman and Courier New, Liberation
// Sans also for "MS Sans Serif" and the system faces. Text is antialiased
// unless the quality byte is NONANTIALIASED_QUALITY. The platform's raster
// faces ("MS Sans Serif", "MS Serif", "Courier", "System", "Fixedsys") keep
// their rules: they come in a few sizes only, the nearest of which is taken
// (never one below the smallest), a width widens them only by whole
// multiples, and they are never antialiased.

#include "platform/gdi/GdiObject.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

// The platform's LOGFONT with its ANSI face name; field order and sizes are
// those of the stored record.
struct LogFont {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    // Field by field, the whole face-name buffer included: two records that
    // store the same bytes.
    bool operator==(const LogFont&) const = default;
};

// Measurements of a selected font, in logical units.
struct TextMetrics {
    int height = 0;          // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - em size
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    int overhang = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t charSet = 0;
};

class Font : public Object {
public:
    static std::unique_ptr<Font> create(const LogFont& logFont);
    // Convenience for the common case: face, height as in LOGFONT, weight.
    static std::unique_ptr<Font> create(const char* face, int height, int weight = 400,
                                        bool italic = false);

    ObjectKind kind() const override { return ObjectKind::Font; }
    const LogFont& logFont() const { return m_logFont; }
    // The resolved Qt font at device pixel size and its metrics. Resolved at
    // first use, so contexts that draw no text need no font database.
    const QFont& qfont() const;
    const QFontMetrics& metrics() const;
    bool antialiased() const;
    TextMetrics textMetrics() const;
    // A line of text shaped once in this font and kept for the next draws of
    // the same text: its advance as the metrics measure it and its glyphs,
    // placed from the line's top left (the baseline `ascent` below it).
    struct ShapedText {
        QString text;
        int advance = 0;
        double ascent = 0;
        QList<QGlyphRun> runs;
    };
    const ShapedText& shaped(const QString& text) const;
    // The fontconfig family that stands in for a face name.
    static QString familyFor(const char* face, std::uint8_t pitchAndFamily);

private:
    explicit Font(const LogFont& logFont);
    void resolve() const;
    LogFont m_logFont;
    mutable std::optional<QFont> m_font;
    mutable std::optional<QFontMetrics> m_metrics;
    // The last few texts shaped, the oldest replaced first.
    mutable std::vector<ShapedText> m_shaped;
    mutable std::size_t m_nextShaped = 0;
};

} // namespace gdi

using LOGFONT = gdi::LogFont;
using HFONT = gdi::Font*;
