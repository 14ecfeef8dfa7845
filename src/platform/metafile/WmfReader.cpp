#include "platform/metafile/WmfReader.h"

namespace gdi {
namespace {

// A record is its 32-bit size in words, its 16-bit function and parameters.
constexpr std::uint64_t kRecordHeaderWords = 3;
constexpr std::uint16_t kEndOfFile = 0x0000;
// The header size field counts words; [MS-WMF] 2.3.2.2 fixes it at 9.
constexpr std::uint16_t kHeaderWords = 9;

// A cursor on the first record: writers that put something else in the
// header size still start the records after the 18 header bytes; a larger
// value is honoured when the bytes hold it.
win::ByteView recordsOf(const WmfPicture& pic, const std::uint8_t* data, std::size_t size)
{
    win::ByteView in(data, size);
    if (pic.headerWords <= kHeaderWords || !in.seek(std::uint64_t(pic.headerWords) * 2))
        in.seek(WmfPicture::kHeaderSize);
    return in;
}

// Calls visit for each record before the end-of-file record, which it
// leaves the cursor after. False when a record is too small to be one or
// runs past the end, or the bytes end before the end-of-file record.
template <typename Visit>
bool walkRecords(win::ByteView& in, Visit visit)
{
    while (in.remaining() >= kRecordHeaderWords * 2) {
        const std::uint64_t words = in.u32At(in.position()).value_or(0);
        const std::uint16_t function = in.u16At(in.position() + 4).value_or(0);
        if (words < kRecordHeaderWords)
            return false;
        const std::optional<win::ByteView> record = in.readView(words * 2);
        if (!record)
            return false;
        if (function == kEndOfFile)
            return true;
        visit(function, record->from(kRecordHeaderWords * 2));
    }
    return false;
}

} // namespace

std::optional<WmfPlaceableHeader> WmfPlaceableHeader::parse(const std::uint8_t* data, std::size_t size)
{
    const win::ByteView in(data, size);
    if (!in.fits(0, kSize) || in.u32At(0) != kKey)
        return std::nullopt;
    WmfPlaceableHeader h;
    // Key (4 bytes) and the reserved handle (2 bytes) come first.
    h.left = in.i16At(6).value_or(0);
    h.top = in.i16At(8).value_or(0);
    h.right = in.i16At(10).value_or(0);
    h.bottom = in.i16At(12).value_or(0);
    h.unitsPerInch = in.u16At(14).value_or(0);
    return h;
}

std::optional<WmfPicture> parseWmfHeader(const std::uint8_t* data, std::size_t size)
{
    const win::ByteView in(data, size);
    if (!in.fits(0, WmfPicture::kHeaderSize))
        return std::nullopt;
    WmfPicture pic;
    pic.type = in.u16At(0).value_or(0);
    pic.headerWords = in.u16At(2).value_or(0);
    pic.version = in.u16At(4).value_or(0);
    pic.sizeWords = in.u32At(6).value_or(0);
    pic.objectCount = in.u16At(10).value_or(0);
    pic.largestRecord = in.u32At(12).value_or(0);
    if (pic.type != 1 && pic.type != 2)
        return std::nullopt;
    return pic;
}

std::optional<WmfPicture> parseWmf(const std::uint8_t* data, std::size_t size)
{
    std::optional<WmfPicture> pic = parseWmfHeader(data, size);
    if (!pic)
        return std::nullopt;
    win::ByteView in = recordsOf(*pic, data, size);
    walkRecords(in, [&](std::uint16_t function, win::ByteView params) {
        WmfRecord rec;
        rec.function = function;
        rec.params.assign(params.data(), params.data() + params.size());
        pic->records.push_back(std::move(rec));
    });
    return pic;
}

std::optional<std::uint64_t> wmfLength(const std::uint8_t* data, std::size_t size)
{
    const std::optional<WmfPicture> pic = parseWmfHeader(data, size);
    if (!pic)
        return std::nullopt;
    const std::uint64_t claimed = std::uint64_t(pic->sizeWords) * 2;
    if (claimed <= size)
        return claimed;
    win::ByteView in = recordsOf(*pic, data, size);
    if (!walkRecords(in, [](std::uint16_t, win::ByteView) {}))
        return std::nullopt;
    return in.position();
}

} // namespace gdi
