#pragma once
// Text bytes of metafile records in the code page of their font's character
// set: the ANSI text of a Japanese font is Shift-JIS, of a Greek font
// Windows-1253. Only drawing and measuring decode; stored bytes stay as
// they are.

#include "platform/gdi/Font.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace gdi {

// The Windows code page of a LOGFONT character set ([MS-WMF] 2.1.1.5):
// 932, 936, 949 and 950 for the East Asian sets, 874 and 1250 to 1258 for
// the single-byte ones, 1252 for ANSI and DEFAULT; nothing for SYMBOL, OEM
// and the sets of other systems.
std::optional<int> codePageOfCharset(std::uint8_t charset);

// Where a code page's characters come from: Qt (with ICU) when it knows the
// page, else iconv; tests name one.
enum class CodePageEngine { Preferred, Qt, Iconv };

// The bytes in `codePage` (one of the pages above), one character per
// single byte or per lead and trail byte, U+FFFD for what the page does not
// hold. `advances`, when it holds one advance per byte, becomes one advance
// per UTF-16 unit of the result: a double-byte character takes the sum of
// its bytes' advances. Nothing when no engine knows the page.
std::optional<QString> decodeCodePage(std::string_view bytes, int codePage, std::vector<int>* advances = nullptr,
                                      CodePageEngine engine = CodePageEngine::Preferred);

// The text of an ANSI text record in the font: a symbol font's bytes as
// U+F000 + byte (the form the platform stores in enhanced metafiles), other
// fonts' bytes in their character set's code page (Windows-1252 when the set
// has none). `advances` as for decodeCodePage.
QString decodeFontText(std::string_view bytes, const LogFont& font, std::vector<int>* advances = nullptr);

} // namespace gdi
