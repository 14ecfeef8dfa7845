// Uncompressed Windows BMP files: reading 1-, 4-, 8-, 16- and 24-bit files
// into an RgbBuffer, writing 24-bit files. Layout after the Windows
// BITMAPFILEHEADER / BITMAPINFOHEADER documentation: little-endian fields,
// rows bottom-up (top-down when the height is negative), each row padded to
// a multiple of 4 bytes.

#include "imaging/ImgFile.h"
#include "imaging/ImgResult.h"
#include "platform/win/ByteView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace imaging {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
// The OS/2 core header (16-bit sizes, 3-byte colour entries).
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestHeaderSize = 124;
// The file header, the largest info header and the largest colour table:
// everything before the pixel rows that the reader looks at.
constexpr std::uint64_t kHeadSize = kFileHeaderSize + kLargestHeaderSize + 256 * 4;

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

struct BmpReadContext {
    std::FILE* file = nullptr;
    std::uint64_t fileSize = 0;
    // The first bytes of the file (all of a short one).
    std::vector<std::uint8_t> head;
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::uint64_t stride = 0;
    // Red, green, blue per entry; only the entries the bit count can index.
    std::vector<std::array<std::uint8_t, 3>> palette;

    win::ByteView headView() const { return {head.data(), head.size()}; }
};

bool readExact(std::FILE* file, void* bytes, std::size_t size)
{
    return std::fread(bytes, 1, size, file) == size;
}

bool readHead(ImgResult& r, BmpReadContext& c)
{
    c.head.resize(std::size_t(std::min(c.fileSize, kHeadSize)));
    if (!readExact(c.file, c.head.data(), c.head.size()))
        return r.fail(IMGERR_READ);
    return true;
}

bool readHeaders(ImgResult& r, BmpReadContext& c)
{
    win::ByteView in = c.headView();
    const std::optional<win::ByteView> fileHeader = in.readView(kFileHeaderSize);
    if (!fileHeader)
        return r.fail(IMGERR_READ);
    if (!fileHeader->matchesAt(0, "BM"))
        return r.fail(IMGERR_BADBMP);
    c.pixelOffset = fileHeader->u32At(10).value_or(0);

    const std::optional<std::uint32_t> headerSize = in.u32At(kFileHeaderSize);
    if (!headerSize)
        return r.fail(IMGERR_READ);
    c.headerSize = *headerSize;
    if (c.headerSize == kCoreHeaderSize) {
        const std::optional<win::ByteView> core = in.readView(kCoreHeaderSize);
        if (!core)
            return r.fail(IMGERR_READ);
        c.width = core->u16At(4).value_or(0);
        c.height = core->u16At(6).value_or(0);
        c.bits = core->u16At(10).value_or(0);
        return true;
    }
    // The Windows headers that extend the 40-byte one (the 52-, 56-, 108-
    // and 124-byte forms, and the 64-byte OS/2 form) begin with its fields.
    switch (c.headerSize) {
    case 40: case 52: case 56: case 64: case 108: case kLargestHeaderSize: break;
    default: return r.fail(IMGERR_BADBMP);
    }
    const std::optional<win::ByteView> info = in.readView(kInfoHeaderSize);
    if (!info)
        return r.fail(IMGERR_READ);
    c.width = info->i32At(4).value_or(0);
    const std::int32_t height = info->i32At(8).value_or(0);
    c.topDown = height < 0;
    c.height = c.topDown ? -std::int64_t(height) : height;
    c.bits = info->u16At(14).value_or(0);
    c.compression = info->u32At(16).value_or(0);
    c.coloursUsed = info->u32At(32).value_or(0);
    return true;
}

bool checkFormat(ImgResult& r, BmpReadContext& c)
{
    if (c.compression != 0)
        return r.fail(IMGERR_BMPCOMPRESSED);
    switch (c.bits) {
    case 1: case 4: case 8: case 16: case 24: break;
    default: return r.fail(IMGERR_BADBMP);
    }
    if (c.width <= 0 || c.height <= 0)
        return r.fail(IMGERR_BADBMP);
    if (!pictureFits(std::uint64_t(c.width), std::uint64_t(c.height)))
        return r.fail(IMGERR_NOMEMORY);
    // The pixel rows cannot start inside the headers.
    if (c.pixelOffset < kFileHeaderSize + c.headerSize)
        return r.fail(IMGERR_BADBMP);
    c.stride = (std::uint64_t(c.width) * c.bits + 31) / 32 * 4;
    if (std::uint64_t(c.pixelOffset) + c.stride * std::uint64_t(c.height) > c.fileSize)
        return r.fail(IMGERR_READ);
    return true;
}

// The colour table follows the header, whatever the header's size.
bool readColourTable(ImgResult& r, BmpReadContext& c)
{
    if (c.bits > 8)
        return true;
    const std::uint32_t tableStart = kFileHeaderSize + c.headerSize;
    const std::uint64_t indexable = std::uint64_t(1) << c.bits;
    const bool core = c.headerSize == kCoreHeaderSize;
    const std::uint32_t entrySize = core ? 3 : 4;
    std::uint64_t count = c.coloursUsed ? c.coloursUsed : indexable;
    // Core files have no count field; their table ends where the rows begin.
    if (core)
        count = std::min<std::uint64_t>(indexable, (c.pixelOffset - tableStart) / entrySize);
    // The whole table the header declares is in the file, even the entries
    // no pixel can index.
    if (tableStart + count * entrySize > c.fileSize)
        return r.fail(IMGERR_READ);
    count = std::min(count, indexable);
    const std::optional<win::ByteView> table = c.headView().sub(tableStart, count * entrySize);
    if (!table)
        return r.fail(IMGERR_READ);
    c.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t e = i * entrySize;
        c.palette[i] = {table->u8At(e + 2).value_or(0), table->u8At(e + 1).value_or(0), table->u8At(e).value_or(0)};
    }
    return true;
}

// 5-bit channels widen to v * 8 + 7, so 0 gives 7 and 31 gives 255.
std::uint8_t widen5(unsigned v)
{
    return std::uint8_t(v * 8 + 7);
}

// The row holds c.stride bytes, enough for every pixel of the width.
bool decodeRow(ImgResult& r, const BmpReadContext& c, win::ByteView row, std::uint8_t* out)
{
    const std::size_t width = std::size_t(c.width);
    const std::uint8_t* in = row.data();
    switch (c.bits) {
    case 24:
        for (std::size_t x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        return true;
    case 16:
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            const unsigned v = row.u16At(2 * x).value_or(0);
            out[0] = widen5((v >> 10) & 31);
            out[1] = widen5((v >> 5) & 31);
            out[2] = widen5(v & 31);
        }
        return true;
    default: {
        // Indexed pixels fill each byte from its most significant bits.
        const unsigned bits = c.bits;
        const unsigned mask = (1u << bits) - 1;
        const unsigned perByte = 8 / bits;
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            const unsigned shift = 8 - bits * (unsigned(x % perByte) + 1);
            const unsigned index = (in[x / perByte] >> shift) & mask;
            if (index >= c.palette.size())
                return r.fail(IMGERR_BADBMP);
            std::memcpy(out, c.palette[index].data(), 3);
        }
        return true;
    }
    }
}

bool readPixels(ImgResult& r, BmpReadContext& c, std::uint8_t* pixels)
{
    if (fseeko(c.file, off_t(c.pixelOffset), SEEK_SET) != 0)
        return r.fail(IMGERR_BADBMP);
    auto row = tryAllocArray<std::uint8_t>(c.stride);
    if (!row)
        return r.fail(IMGERR_NOMEMORY);
    const std::size_t rowBytes = std::size_t(c.width) * 3;
    for (std::int64_t i = 0; i < c.height; ++i) {
        if (!readExact(c.file, row.get(), c.stride))
            return r.fail(IMGERR_READ);
        const std::int64_t target = c.topDown ? i : c.height - 1 - i;
        if (!decodeRow(r, c, {row.get(), std::size_t(c.stride)}, pixels + std::size_t(target) * rowBytes))
            return false;
    }
    return true;
}

RgbHandle readBmp(ImgResult& r, const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    *width = 0;
    *height = 0;
    FilePtr file = openInputFile(fileName);
    if (!file) {
        r.fail(IMGERR_OPEN);
        return nullptr;
    }
    BmpReadContext c;
    c.file = file.get();
    const std::int64_t size = fileSize(c.file);
    if (size < 0) {
        r.fail(IMGERR_OPEN);
        return nullptr;
    }
    c.fileSize = std::uint64_t(size);
    if (!readHead(r, c) || !readHeaders(r, c) || !checkFormat(r, c) || !readColourTable(r, c))
        return nullptr;
    *width = std::uint32_t(c.width);
    *height = std::uint32_t(c.height);
    win::UniqueBlock block(win::allocBlock(std::size_t(c.width) * std::size_t(c.height) * 3));
    std::uint8_t* pixels = block ? win::lockBlock(block.get()) : nullptr;
    if (!pixels) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    if (!readPixels(r, c, pixels))
        return nullptr;
    win::unlockBlock(block.get());
    return block.release();
}

bool writeBmp(ImgResult& r, const char* fileName, const std::uint8_t* buffer, std::uint32_t width,
              std::uint32_t height)
{
    if (!buffer || width == 0 || height == 0)
        return r.fail(IMGERR_BADARG);
    const std::uint64_t stride = (std::uint64_t(width) * 24 + 31) / 32 * 4;
    const std::uint64_t total = 54 + stride * height;
    // The size fields are 32-bit (the width and height fields signed).
    if (total > 0xFFFFFFFFu || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return r.fail(IMGERR_BADARG);
    auto row = tryAllocArray<std::uint8_t>(stride);
    if (!row)
        return r.fail(IMGERR_NOMEMORY);
    OutputFile out;
    if (!out.open(fileName))
        return r.fail(IMGERR_OPEN);

    std::uint8_t header[54] = {'B', 'M'};
    put32(header + 2, std::uint32_t(total));
    put32(header + 10, 54);
    put32(header + 14, kInfoHeaderSize);
    put32(header + 18, width);
    put32(header + 22, height);
    put16(header + 26, 1);
    put16(header + 28, 24);
    if (!out.write(header, sizeof header))
        return r.fail(IMGERR_WRITE);
    // Bottom row first, blue-green-red, zero padding (tryAllocArray zeroed it).
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (std::uint32_t i = height; i-- > 0;) {
        const std::uint8_t* in = buffer + i * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            row[x] = in[x + 2];
            row[x + 1] = in[x + 1];
            row[x + 2] = in[x];
        }
        if (!out.write(row.get(), stride))
            return r.fail(IMGERR_WRITE);
    }
    if (!out.close())
        return r.fail(IMGERR_WRITE);
    if (!out.commit())
        return r.fail(IMGERR_OPEN);
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

RgbHandle ImgLoadBmp(const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    ImgResult r;
    RgbHandle block = readBmp(r, fileName, width, height);
    return finish(r, block);
}

int ImgSaveBmp(const char* fileName, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    ImgResult r;
    return finish(r, writeBmp(r, fileName, buffer, width, height) ? 1 : 0);
}
