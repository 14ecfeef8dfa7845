#pragma once
// The Windows-1252 ("ANSI") code page in which stored strings are bytes.
// The five unassigned bytes map to the code points of the same value, so the
// table is lossless: every byte string survives toUnicode then fromUnicode.

#include <QString>

#include <optional>
#include <string>

namespace win {

QString toUnicode(const std::string& ansi);

// Nothing when the text holds a character the code page cannot hold; callers
// that take typed text must refuse it with a message then.
std::optional<std::string> fromUnicode(const QString& text);

// For data that is already Unicode inside a stored stream (the 16-bit string
// form): characters outside the code page become '?', as the platform's
// conversion with its default character does.
std::string fromUnicodeLossy(const QString& text);

} // namespace win
