#pragma once
// Text in symbol fonts. The platform writes the bytes of a SYMBOL_CHARSET
// font into enhanced metafiles as U+F000 + byte; faces such as "Symbol" are
// not on this machine, so for drawing and measuring those characters are
// turned into the Unicode characters the Symbol font shows for them.

#include "platform/gdi/Font.h"

#include <QString>

#include <string>

namespace gdi {

// A font that draws the Symbol encoding: one of SYMBOL_CHARSET, or the face
// "Symbol" asked for with any charset, which the platform's font mapper
// also gives the symbol font.
bool isSymbolFont(const LogFont& font);

// The UTF-16 form a metafile stores for ANSI text in the font.
QString metafileText(const std::string& ansi, const LogFont& font);

// Characters U+F020..U+F0FF replaced by what the Symbol font draws for them;
// everything else unchanged.
QString symbolToUnicode(const QString& text);

} // namespace gdi
