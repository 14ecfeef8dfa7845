/*
 * Splits metafile bytes into records and checks that they add up to a whole metafile. One helper
 * reads the record at a cursor, and both the header parser and the walk rely on it for size
 * checks. The well-formedness test parses the header first, then walks the records with a visitor
 * that counts them and notes where the last one ends. Records point into the caller's bytes, which
 * must outlive them.
 */
#include "platform/metafile/EmfReader.h"

#include <bit>

namespace gdi {
namespace {

constexpr std::uint32_t kRecordHeaderSize = 8;

// The record at the cursor, which moves past it; nothing when the bytes
// left cannot hold the record its header announces.
std::optional<EmfRecord> readRecord(win::ByteView& in)
{
    const std::optional<std::uint32_t> type = in.u32At(in.position());
    const std::optional<std::uint32_t> size = in.u32At(in.position() + 4);
    // The lower limit also keeps the walk moving: a size of 0 would leave the cursor where it is.
    if (!type || !size || *size < kRecordHeaderSize || *size % 4 != 0)
        return std::nullopt;
    const std::optional<win::ByteView> bytes = in.readView(*size);
    if (!bytes)
        return std::nullopt;
    return EmfRecord{*type, *size, bytes->data()};
}

} // namespace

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
    win::ByteView in(data, size);
    if (!in.fits(0, kEmfBaseHeaderSize))
        return std::nullopt;
    const std::optional<EmfRecord> rec = readRecord(in);
    // The size test ensures that the fields read below, the last ending at byte 88, lie inside the
    // record.
    if (!rec || rec->type != EMR_HEADER || rec->size < kEmfBaseHeaderSize || rec->u32(40) != kEmfSignature)
        return std::nullopt;
    EmfHeader h;
    h.bounds = rec->rect(8);
    h.frame = rec->rect(24);
    h.version = rec->u32(44);
    h.bytes = rec->u32(48);
    h.records = rec->u32(52);
    h.handles = rec->u16(56);
    h.device = {rec->i32(72), rec->i32(76)};
    h.millimeters = {rec->i32(80), rec->i32(84)};
    return h;
}

bool forEachEmfRecord(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(const EmfRecord&)>& visit)
{
    win::ByteView in(data, size);
    while (in.remaining() >= kRecordHeaderSize) {
        const std::optional<EmfRecord> rec = readRecord(in);
        if (!rec || !visit(*rec))
            return false;
        // Bytes behind this record are not looked at, so a caller that cares must compare the end
        // itself.
        if (rec->type == EMR_EOF)
            return true;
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
        // The offset just behind this record; after the walk it must equal size, which rules out
        // trailing bytes.
        end = std::uint64_t(rec.data - data) + rec.size;
        return true;
    });
    // The count includes the header and the end-of-file record, so one drawing record makes three.
    return reachedEof && headerFirst && end == size && records == header->records;
}

} // namespace gdi
