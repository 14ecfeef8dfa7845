#pragma once
// Reading a Windows metafile ([MS-WMF]) into a list of records. The bytes are
// untrusted: the header and every record size are checked against what is
// left, and reading stops at the end-of-file record, at a record too small to
// be one (fewer than three words) or at one that runs past the end.

#include "platform/win/ByteView.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

// The Aldus placeable header that may precede a metafile in a file
// ([MS-WMF] 2.3.2.3): 22 bytes, key 0x9AC6CDD7.
struct WmfPlaceableHeader {
    static constexpr std::uint32_t kKey = 0x9AC6CDD7;
    static constexpr std::size_t kSize = 22;

    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t unitsPerInch = 0;

    // Nothing unless the bytes start with the key and hold the whole header.
    static std::optional<WmfPlaceableHeader> parse(const std::uint8_t* data, std::size_t size);
};

// One record: its function and its parameter words, little-endian.
struct WmfRecord {
    std::uint16_t function = 0;
    std::vector<std::uint8_t> params;

    std::size_t wordCount() const { return params.size() / 2; }
    // Parameter word i, or 0 past the end, so a short record reads as zeros
    // rather than out of bounds. Interpreters still check counts they use.
    std::uint16_t word(std::size_t i) const { return bytes().u16At(2 * std::uint64_t(i)).value_or(0); }
    std::int16_t s16(std::size_t i) const { return std::int16_t(word(i)); }
    std::uint32_t u32(std::size_t i) const { return word(i) | (std::uint32_t(word(i + 1)) << 16); }
    // The parameter bytes, and those from word i on (empty past the end).
    win::ByteView bytes() const { return {params.data(), params.size()}; }
    win::ByteView bytesFrom(std::size_t i) const { return bytes().from(2 * std::uint64_t(i)); }
};

struct WmfPicture {
    static constexpr std::size_t kHeaderSize = 18;

    std::uint16_t type = 0;          // 1 in memory, 2 on disk
    std::uint16_t headerWords = 0;
    std::uint16_t version = 0;
    std::uint32_t sizeWords = 0;     // the whole metafile, in 16-bit words
    std::uint16_t objectCount = 0;   // slots of the object table
    std::uint32_t largestRecord = 0;
    std::vector<WmfRecord> records;  // without the end-of-file record
};

// The metafile's own 18-byte header at the start of the bytes; nothing when
// it is short or its type is neither 1 nor 2.
std::optional<WmfPicture> parseWmfHeader(const std::uint8_t* data, std::size_t size);

// The metafile's length in bytes: its size field's when the bytes hold that
// many, else the end of its end-of-file record when the records reach it
// within the bytes (several writers overstate the size in the header);
// nothing when the header is refused or the records run past the end.
std::optional<std::uint64_t> wmfLength(const std::uint8_t* data, std::size_t size);

// The header and the records that follow it. Nothing when the header is
// refused; records after a damaged one are dropped.
std::optional<WmfPicture> parseWmf(const std::uint8_t* data, std::size_t size);

} // namespace gdi
