#pragma once
// Text in symbol fonts. The platform writes the bytes of a SYMBOL_CHARSET
// font into enhanced metafiles as U+F000 + byte; faces such as "Symbol" are
// not on this machine, so for drawing and measuring those characters are
// turned into the Unicode characters the Symbol font shows for them.

#include <QString>

#include <cstdint>
#include <string>

namespace gdi {

constexpr std::uint8_t kSymbolCharset = 2;

// The UTF-16 form a metafile stores for ANSI text in a font of this charset.
QString metafileText(const std::string& ansi, std::uint8_t charset);

// Characters U+F020..U+F0FF replaced by what the Symbol font draws for them;
// everything else unchanged.
QString symbolToUnicode(const QString& text);

} // namespace gdi
