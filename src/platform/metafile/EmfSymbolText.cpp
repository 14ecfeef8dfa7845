/*
 * Carries symbol-font text in two steps: metafileText turns bytes into UTF-16, giving those of a
 * symbol font the form U+F000 + byte, and symbolToUnicode maps that form to the characters the
 * font shows. isSymbolFont decides the first step, while the second looks only at character values
 * and takes no font. Bytes below 0x80 go through a table, the others through a function.
 */
#include "platform/metafile/EmfSymbolText.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/win/Cp1252.h"

#include <cstring>

namespace gdi {
namespace {

// The Symbol font's encoding for 0x20..0x7F; letters are Greek.
constexpr char16_t kLow[96] = {
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+',
    u',', u'\u2212', u'.', u'/', u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9',
    u':', u';', u'<', u'=', u'>', u'?', u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394',
    u'\u0395', u'\u03A6', u'\u0393', u'\u0397', u'\u0399', u'\u03D1', u'\u039A', u'\u039B',
    u'\u039C', u'\u039D', u'\u039F', u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4',
    u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8', u'\u0396', u'[', u'\u2234', u']',
    u'\u22A5', u'_', u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6',
    u'\u03B3', u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD',
    u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6',
    u'\u03C9', u'\u03BE', u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', u' '};

// A few of the upper half that formulas use most.
char16_t upper(std::uint8_t b)
{
    // Pieces of tall parentheses, brackets and braces: 0xE6 to 0xEF on the
    // left, 0xF6 to 0xFE on the right, in the order of Unicode's.
    constexpr char16_t kLeftPieces[] = {u'\u239B', u'\u239C', u'\u239D', u'\u23A1', u'\u23A2',
                                        u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA'};
    // One entry fewer than on the left: the brace extension U+23AA, reached through 0xEF, has no
    // right-hand twin.
    constexpr char16_t kRightPieces[] = {u'\u239E', u'\u239F', u'\u23A0', u'\u23A4', u'\u23A5',
                                         u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD'};
    if (b >= 0xE6 && b <= 0xEF)
        return kLeftPieces[b - 0xE6];
    if (b >= 0xF6 && b <= 0xFE)
        return kRightPieces[b - 0xF6];
    switch (b) {
    case 0xA3: return u'\u2264';
    case 0xA5: return u'\u221E';
    case 0xAB: return u'\u2194';
    case 0xAC: return u'\u2190';
    case 0xAD: return u'\u2191';
    case 0xAE: return u'\u2192';
    case 0xAF: return u'\u2193';
    case 0xB0: return u'\u00B0';
    case 0xB1: return u'\u00B1';
    case 0xB3: return u'\u2265';
    case 0xB4: return u'\u00D7';
    case 0xB5: return u'\u221D';
    case 0xB6: return u'\u2202';
    case 0xB7: return u'\u2022';
    case 0xB8: return u'\u00F7';
    case 0xB9: return u'\u2260';
    case 0xBA: return u'\u2261';
    case 0xBB: return u'\u2248';
    case 0xC5: return u'\u2295';
    case 0xC6: return u'\u2205';
    case 0xC7: return u'\u2229';
    case 0xC8: return u'\u222A';
    case 0xCE: return u'\u2208';
    case 0xD1: return u'\u2207';
    case 0xD5: return u'\u220F';
    case 0xD6: return u'\u221A';
    case 0xD7: return u'\u22C5';
    case 0xE1: return u'\u2329';
    case 0xE5: return u'\u2211';
    case 0xF1: return u'\u232A';
    case 0xF2: return u'\u222B';
    case 0xF3: return u'\u2320';
    case 0xF4: return u'\u23AE';
    case 0xF5: return u'\u2321';
    default: return u'\u25A1';
    }
}

} // namespace

bool isSymbolFont(const LogFont& font)
{
    // The length is capped at the array size, as a name that fills the array has no terminator.
    const std::string face(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    // Either sign is enough: a face named "symbol" counts under any charset, but the whole name
    // must match.
    return font.lfCharSet == SYMBOL_CHARSET || QString::fromLatin1(face).compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QString metafileText(const std::string& ansi, const LogFont& font)
{
    if (!isSymbolFont(font))
        return win::toUnicode(ansi);
    QString out;
    out.reserve(qsizetype(ansi.size()));
    // The loop variable is unsigned because a signed char would turn byte 0xB7 into U+EFB7 instead
    // of U+F0B7.
    for (unsigned char c : ansi)
        out.append(QChar(char16_t(0xF000 + c)));
    return out;
}

QString symbolToUnicode(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // These limits keep the subtraction below within a byte and the index into kLow from going
        // negative; U+F01F, for one, is left as it is.
        if (u < 0xF020 || u > 0xF0FF)
            continue;
        const std::uint8_t b = std::uint8_t(u - 0xF000);
        // One unit replaces one unit, so positions in the text stay the same: U+F061 gives byte
        // 0x61, entry 65 of kLow, which is U+03B1.
        c = QChar(b < 0x80 ? kLow[b - 0x20] : upper(b));
    }
    return out;
}

} // namespace gdi
