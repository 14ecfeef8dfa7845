#include "platform/metafile/WmfReader.h"

namespace gdi {
namespace {

// A record is its 32-bit size in words, its 16-bit function and parameters.
constexpr std::uint64_t kRecordHeaderWords = 3;
constexpr std::uint16_t kEndOfFile = 0x0000;
// The header size field counts words; [MS-WMF] 2.3.2.2 fixes it at 9.
constexpr std::uint16_t kHeaderWords = 9;

std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(readU16(p)) | (std::uint32_t(readU16(p + 2)) << 16);
}

} // namespace

std::uint16_t WmfRecord::word(std::size_t i) const
{
    if (i >= wordCount())
        return 0;
    return readU16(params.data() + 2 * i);
}

const std::uint8_t* WmfRecord::bytesAt(std::size_t i) const
{
    return i < wordCount() ? params.data() + 2 * i : nullptr;
}

std::size_t WmfRecord::bytesLeftAt(std::size_t i) const
{
    return i < wordCount() ? params.size() - 2 * i : 0;
}

std::optional<WmfPlaceableHeader> WmfPlaceableHeader::parse(const std::uint8_t* data, std::size_t size)
{
    if (size < kSize || readU32(data) != kKey)
        return std::nullopt;
    WmfPlaceableHeader h;
    // Key (4 bytes) and the reserved handle (2 bytes) come first.
    h.left = std::int16_t(readU16(data + 6));
    h.top = std::int16_t(readU16(data + 8));
    h.right = std::int16_t(readU16(data + 10));
    h.bottom = std::int16_t(readU16(data + 12));
    h.unitsPerInch = readU16(data + 14);
    return h;
}

std::optional<WmfPicture> parseWmfHeader(const std::uint8_t* data, std::size_t size)
{
    if (size < WmfPicture::kHeaderSize)
        return std::nullopt;
    WmfPicture pic;
    pic.type = readU16(data);
    pic.headerWords = readU16(data + 2);
    pic.version = readU16(data + 4);
    pic.sizeWords = readU32(data + 6);
    pic.objectCount = readU16(data + 10);
    pic.largestRecord = readU32(data + 12);
    if (pic.type != 1 && pic.type != 2)
        return std::nullopt;
    return pic;
}

std::optional<WmfPicture> parseWmf(const std::uint8_t* data, std::size_t size)
{
    std::optional<WmfPicture> pic = parseWmfHeader(data, size);
    if (!pic)
        return std::nullopt;
    // Writers that put something else in the header size still start the
    // records after the 18 header bytes; a larger value is honoured when the
    // bytes hold it.
    std::uint64_t pos = WmfPicture::kHeaderSize;
    if (pic->headerWords > kHeaderWords && std::uint64_t(pic->headerWords) * 2 <= size)
        pos = std::uint64_t(pic->headerWords) * 2;

    while (size - pos >= kRecordHeaderWords * 2) {
        const std::uint64_t words = readU32(data + pos);
        const std::uint16_t function = readU16(data + pos + 4);
        if (function == kEndOfFile)
            break;
        if (words < kRecordHeaderWords || words * 2 > size - pos)
            break;
        WmfRecord rec;
        rec.function = function;
        const std::uint8_t* first = data + pos + kRecordHeaderWords * 2;
        rec.params.assign(first, first + (words - kRecordHeaderWords) * 2);
        pic->records.push_back(std::move(rec));
        pos += words * 2;
    }
    return pic;
}

} // namespace gdi
