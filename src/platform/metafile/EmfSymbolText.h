#pragma once
// Text in symbol fonts. The platform writes the bytes of a SYMBOL_CHARSET
// font into enhanced metafiles as U+F000 + byte; faces such as "Symbol" and
// "Wingdings" are not on this machine, so for drawing and measuring those
// characters are turned into the Unicode characters the face shows for them.

#include "platform/gdi/Font.h"

#include <QString>

#include <vector>

namespace gdi {

// The encodings of the symbol faces this layer knows. A SYMBOL_CHARSET
// font of another face ("MT Extra") is drawn with the Symbol encoding, as
// the platform's font mapper gives it the Symbol font when the face is
// missing.
enum class SymbolFace { None, Symbol, Wingdings, Wingdings2, Wingdings3, Webdings };

// The encoding the font draws: SYMBOL_CHARSET, or one of the symbol faces
// asked for with any charset, which the platform's font mapper also gives
// the symbol face.
SymbolFace symbolFaceOf(const LogFont& font);
inline bool isSymbolFont(const LogFont& font) { return symbolFaceOf(font) != SymbolFace::None; }

// In a symbol font, characters U+F020..U+F0FF and U+0020..U+00FF (which the
// platform treats alike in symbol fonts) become what the face draws for
// them; other text is unchanged. A character beyond the Basic Multilingual
// Plane takes two UTF-16 units: `advances`, when it holds one advance per
// character of `text`, gets a 0 for the second unit.
QString symbolToUnicode(const QString& text, const LogFont& font, std::vector<int>* advances = nullptr);

} // namespace gdi
