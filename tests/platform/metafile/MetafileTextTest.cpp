/*
 * Checks how the bytes of metafile text become Unicode. The first group decodes bytes by character
 * set and code page, with two decoding engines, and merges the advances of double-byte characters.
 * The second group turns the stored codes of symbol fonts into displayable characters, chosen by
 * the face and character set of a LogFont. Both take an optional advances vector that is rewritten
 * in place, so that it goes on matching the text.
 */
#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfSymbolText.h"
#include "platform/metafile/MetafileCharset.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

gdi::LogFont fontOf(const char* face, std::uint8_t charset)
{
    gdi::LogFont f;
    // Copying one character less than the field holds keeps its last byte for the terminator when
    // a face name is too long.
    std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
    f.lfCharSet = charset;
    return f;
}

struct CodePageRow {
    const char* name;
    std::uint8_t charset;
    int codePage;
    // Passed as a zero-terminated string, so a row can't contain a zero byte. A literal is split
    // before a letter that is also a hex digit, as in "\xea" "A", because the escape would
    // otherwise run on into it.
    const char* bytes;
    const char16_t* text;
};

// Each character set's page, with characters outside ASCII.
const CodePageRow kCodePageRows[] = {
    {"Shift-JIS", 128, 932, "\x93\xfa\x96\x7b\x8c\xea" "A\xb1", u"日本語Aｱ"},
    {"Hangul", 129, 949, "\xc7\xd1\xb1\xb9", u"한국"},
    {"GBK", 134, 936, "\xd6\xd0\xce\xc4" "\x81\x40", u"中文丂"},
    {"Big5", 136, 950, "\xa4\xa4\xa4\xe5", u"中文"},
    {"Greek", 161, 1253, "\xd9\xec\xdd\xe3\xe1", u"Ωμέγα"},
    {"Turkish", 162, 1254, "\xf0\xfe\xdd", u"ğşİ"},
    {"Hebrew", 177, 1255, "\xf9\xec\xe5\xed", u"שלום"},
    {"Arabic", 178, 1256, "\xda\xc8", u"عب"},
    {"Baltic", 186, 1257, "\xe0\xde", u"ąŽ"},
    {"Cyrillic", 204, 1251, "\xcf\xf0\xe8\xe2\xe5\xf2", u"Привет"},
    {"Thai", 222, 874, "\xa1\xdf", u"ก฿"},
    {"Central European", 238, 1250, "\xb3\xd5", u"łŐ"},
};

TEST(MetafileCharset, EachCharacterSetReadsItsCodePageWithEitherEngine)
{
    for (const CodePageRow& row : kCodePageRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(gdi::codePageOfCharset(row.charset), row.codePage);
        const QString expected = QString::fromUtf16(row.text);
        // Both engines must give the same text, so that a result does not depend on which one is
        // used.
        for (const gdi::CodePageEngine engine : {gdi::CodePageEngine::Qt, gdi::CodePageEngine::Iconv}) {
            const std::optional<QString> decoded = gdi::decodeCodePage(row.bytes, row.codePage, nullptr, engine);
            // The optional is read on the next line, so a failed decode has to end the test here.
            ASSERT_TRUE(decoded) << int(engine);
            EXPECT_EQ(*decoded, expected) << int(engine);
        }
        // The same bytes go in through a font, which has to find the page from its character set
        // by itself.
        EXPECT_EQ(gdi::decodeFontText(row.bytes, fontOf("Arial", row.charset)), expected);
    }
}

TEST(MetafileCharset, SetsWithoutAPageAndTheAnsiSetsReadAsWindows1252)
{
    EXPECT_EQ(gdi::codePageOfCharset(0), 1252);
    EXPECT_EQ(gdi::codePageOfCharset(1), 1252);
    // Sets 2 and 255 have no page and give an empty optional, not 1252. The caller can thus tell
    // "no page" from the ANSI sets 0 and 1.
    EXPECT_FALSE(gdi::codePageOfCharset(2));
    EXPECT_FALSE(gdi::codePageOfCharset(255));
    // The five bytes Windows-1252 leaves unassigned keep their values.
    EXPECT_EQ(gdi::decodeFontText("\x80\x81\xe9", fontOf("Arial", 0)), QString::fromUtf16(u"€\u0081é"));
    EXPECT_EQ(gdi::decodeFontText("\x80\xe9", fontOf("Arial", 77)), QString::fromUtf16(u"€é"));
    // A symbol font's bytes are stored as the platform stores them.
    EXPECT_EQ(gdi::decodeFontText("a\xb1", fontOf("Symbol", 2)), QString::fromUtf16(u"\uF061\uF0B1"));
}

// Advances arrive one per byte and must leave one per character. For two kanji and a letter, 10+6
// and 9+7 give 16 and 16, and the letter keeps its 5. A lead byte with no partner counts as a
// character of its own and keeps its 8. One advance for two bytes can't be paired, so that vector
// stays as it was.
TEST(MetafileCharset, AdvancesOfDoubleByteCharactersAreAddedUp)
{
    struct Row {
        const char* name;
        int codePage;
        std::string bytes;
        std::vector<int> perByte;
        std::vector<int> perChar;
    };
    const Row rows[] = {
        {"two kanji and a letter", 932, "\x93\xfa\x96\x7b" "A", {10, 6, 9, 7, 5}, {16, 16, 5}},
        {"a lead byte at the end", 936, "A\xd6", {5, 8}, {5, 8}},
        {"single-byte page", 1251, "\xcf\xf0", {7, 6}, {7, 6}},
        {"advances that do not match are left", 932, "\x93\xfa", {10}, {10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // decodeCodePage() rewrites the vector it is given, so it gets a copy of the row's values.
        std::vector<int> advances = row.perByte;
        const std::optional<QString> text = gdi::decodeCodePage(row.bytes, row.codePage, &advances);
        ASSERT_TRUE(text);
        EXPECT_EQ(advances, row.perChar);
    }
}

TEST(SymbolText, EachFaceShowsItsOwnCharacters)
{
    struct Row {
        const char* name;
        gdi::LogFont font;
        std::u16string stored;
        std::u32string shown;
    };
    // A symbol face is recognised by name even when asked for as ANSI, without regard to case, and
    // then plain letters are mapped as well as the private codes. An unknown face in character set
    // 2 falls back to Symbol. A code the face lacks shows U+25A1, and Arial's text passes
    // unchanged, private codes included.
    const Row rows[] = {
        {"Symbol: Greek", fontOf("Symbol", 2), u"\uF061\uF057", U"αΩ"},
        {"Symbol: mathematics", fontOf("Symbol", 2), u"\uF0A5\uF0B9\uF0C4\uF0E5\uF0F2\uF0D6",
         U"∞≠⊗∑∫√"},
        {"Symbol asked for as ANSI", fontOf("Symbol", 0), u"p", U"π"},
        {"unknown face in the symbol set draws Symbol", fontOf("MT Extra", 2), u"\uF061", U"α"},
        {"Wingdings", fontOf("Wingdings", 2), u"\uF04A\uF0FC", U"\u263A\u2713"},
        {"Wingdings asked for as ANSI", fontOf("wingdings", 0), u"J", U"\u263A"},
        {"Wingdings 2", fontOf("Wingdings 2", 2), u"\uF050", U"\U0001F5F8"},
        {"Wingdings 3", fontOf("Wingdings 3", 2), u"\uF0C7", U"\U0001F845"},
        {"Webdings", fontOf("Webdings", 2), u"\uF061", U"\u2714"},
        {"beyond the BMP", fontOf("Wingdings", 2), u"\uF021", U"\U0001F589"},
        {"a byte the face lacks", fontOf("Wingdings 3", 2), u"\uF0FF", U"\u25A1"},
        {"other fonts are left", fontOf("Arial", 0), u"\uF061a", U"\uF061a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString shown = gdi::symbolToUnicode(QString::fromStdU16String(row.stored), row.font);
        // Compared as UTF-32, where a character beyond the BMP is a single element and not a
        // surrogate pair.
        EXPECT_EQ(shown.toStdU32String(), row.shown);
    }
}

// U+F021 becomes U+1F589, which takes two UTF-16 units, so two stored characters give three units.
// The first unit keeps the 11 and the second gets 0, which leaves the total at 18 and the 7 still
// beside its own character.
TEST(SymbolText, CharactersOfTwoUnitsTakeTheirAdvanceOnTheFirst)
{
    std::vector<int> advances = {11, 7};
    const QString shown = gdi::symbolToUnicode(QString::fromUtf16(u"\uF021\uF04A"), fontOf("Wingdings", 2), &advances);
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(advances, (std::vector<int>{11, 0, 7}));
}

} // namespace
