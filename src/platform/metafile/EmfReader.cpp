#include "platform/metafile/EmfReader.h"

#include <bit>
#include <cstring>

namespace gdi {
namespace {

constexpr std::uint32_t kRecordHeaderSize = 8;

std::uint32_t load32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
}

} // namespace

std::uint32_t EmfRecord::u32(std::uint64_t offset) const
{
    return fits(offset, 4) ? load32(data + offset) : 0;
}

std::uint16_t EmfRecord::u16(std::uint64_t offset) const
{
    return fits(offset, 2) ? std::uint16_t(data[offset] | (data[offset + 1] << 8)) : 0;
}

float EmfRecord::f32(std::uint64_t offset) const
{
    return std::bit_cast<float>(u32(offset));
}

win::Rect EmfRecord::rect(std::uint64_t offset) const
{
    return {i32(offset), i32(offset + 4), i32(offset + 8), i32(offset + 12)};
}

std::optional<EmfHeader> parseEmfHeader(const std::uint8_t* data, std::size_t size)
{
    if (size < kEmfBaseHeaderSize)
        return std::nullopt;
    const EmfRecord rec{load32(data), load32(data + 4), data};
    if (rec.type != EMR_HEADER || rec.size < kEmfBaseHeaderSize || rec.size > size
        || rec.size % 4 != 0 || rec.u32(40) != kEmfSignature)
        return std::nullopt;
    EmfHeader h;
    h.bounds = rec.rect(8);
    h.frame = rec.rect(24);
    h.version = rec.u32(44);
    h.bytes = rec.u32(48);
    h.records = rec.u32(52);
    h.handles = rec.u16(56);
    h.device = {rec.i32(72), rec.i32(76)};
    h.millimeters = {rec.i32(80), rec.i32(84)};
    return h;
}

bool forEachEmfRecord(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(const EmfRecord&)>& visit)
{
    std::uint64_t pos = 0;
    while (size - pos >= kRecordHeaderSize) {
        const EmfRecord rec{load32(data + pos), load32(data + pos + 4), data + pos};
        if (rec.size < kRecordHeaderSize || rec.size % 4 != 0 || rec.size > size - pos)
            return false;
        if (!visit(rec))
            return false;
        if (rec.type == EMR_EOF)
            return true;
        pos += rec.size;
    }
    return false;
}

bool isWellFormedEmf(const std::uint8_t* data, std::size_t size)
{
    const std::optional<EmfHeader> header = parseEmfHeader(data, size);
    if (!header || header->bytes != size || header->version != kEmfVersion)
        return false;
    std::uint64_t records = 0;
    std::uint64_t end = 0;
    bool first = true;
    bool headerFirst = true;
    const bool reachedEof = forEachEmfRecord(data, size, [&](const EmfRecord& rec) {
        if (first)
            headerFirst = rec.type == EMR_HEADER;
        else if (rec.type == EMR_HEADER)
            return false;
        first = false;
        ++records;
        end = std::uint64_t(rec.data - data) + rec.size;
        return true;
    });
    return reachedEof && headerFirst && end == size && records == header->records;
}

} // namespace gdi
