/*
 * Converts one UTF-16 unit at a time, both ways through one table, so the two directions cannot
 * disagree. The strict and the lossy conversion differ only in what they do when toByte finds
 * nothing.
 */
#include "platform/win/Cp1252.h"

#include <array>

namespace win {
namespace {

// Code points of the bytes 0x80 to 0x9F; the others map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // U+20AC is found at index 0 and gives byte 0x80; U+0080 itself is not in the table and gets
    // nothing.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QString toUnicode(const std::string& ansi)
{
    QString out;
    out.reserve(qsizetype(ansi.size()));
    for (unsigned char b : ansi)
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    return out;
}

std::optional<std::string> fromUnicode(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        auto b = toByte(c.unicode());
        if (!b)
            return std::nullopt;
        out.push_back(*b);
    }
    return out;
}

std::string fromUnicodeLossy(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    // A character beyond U+FFFF is two units here and becomes two question marks.
    for (QChar c : text)
        out.push_back(toByte(c.unicode()).value_or('?'));
    return out;
}

} // namespace win
