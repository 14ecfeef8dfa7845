// ImgLoadPcx: ZSoft PCX (versions 0, 2, 3 and 5), run-length encoded, with
// the 256-colour table at the end of the file, the 16-colour table of the
// header or a gray ramp.

#include "imaging/ImageLib.h"
#include "imaging/ImgFile.h"
#include "imaging/ImgResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

using imaging::pictureFits;

constexpr std::size_t kHeaderSize = 128;
constexpr std::uint8_t kManufacturer = 10;
constexpr std::uint8_t kTableMarker = 12;
// 256 entries of three bytes each; the marker byte stands just before them.
constexpr std::size_t kTableSize = 768;
constexpr int kHeaderColours = 16;
// One run covers at most 63 bytes of a scanline.
constexpr std::uint64_t kMaxRun = 63;

struct PcxHeader {
    std::uint8_t version = 0;
    std::uint8_t bitsPerPlane = 0;
    std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint8_t palette[kHeaderColours * 3] = {};
    std::uint8_t planes = 0;
    std::int16_t bytesPerLine = 0;
};

// Filled in a fixed order: readFile sets data and size, readHeader the header and pos, checkLayout
// the dimensions, depth and scanlineSize. Decoding and the colour table rely on all of these.
struct PcxContext {
    // The whole file; the cursor never leaves it.
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::size_t pos = 0;
    PcxHeader header;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    std::size_t scanlineSize = 0;
    std::uint8_t colours[256 * 3] = {};
};

// Low byte first: the bytes 0x40, 0x01 give 0x0140, which is 320.
std::uint16_t little16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

bool readFile(const char* fileName, PcxContext& ctx, imaging::ImgResult& result)
{
    imaging::FilePtr file = imaging::openInputFile(fileName);
    if (!file)
        return result.fail(IMGERR_OPEN);
    const std::int64_t size = imaging::fileSize(file.get());
    // The signed comparison also catches a negative size, and it guarantees that a complete header
    // can be read from the buffer.
    if (size < std::int64_t(kHeaderSize))
        return result.fail(IMGERR_PCX);
    ctx.data.reset(new (std::nothrow) std::uint8_t[std::size_t(size)]);
    if (!ctx.data)
        return result.fail(IMGERR_NOMEMORY);
    if (std::fread(ctx.data.get(), 1, std::size_t(size), file.get()) != std::size_t(size))
        return result.fail(IMGERR_PCX);
    ctx.size = std::size_t(size);
    return true;
}

bool readHeader(PcxContext& ctx, imaging::ImgResult& result)
{
    if (ctx.size < kHeaderSize)
        return result.fail(IMGERR_PCX);
    const std::uint8_t* p = ctx.data.get();
    PcxHeader& h = ctx.header;
    h.version = p[1];
    if (p[0] != kManufacturer || !(h.version == 0 || h.version == 2 || h.version == 3 || h.version == 5))
        return result.fail(IMGERR_PCX);
    h.bitsPerPlane = p[3];
    h.xMin = little16(p + 4);
    h.yMin = little16(p + 6);
    h.xMax = little16(p + 8);
    h.yMax = little16(p + 10);
    std::memcpy(h.palette, p + 16, sizeof h.palette);
    h.planes = p[65];
    // A stored value of 32768 or more turns negative here, and checkLayout then refuses it
    // together with zero.
    h.bytesPerLine = std::int16_t(little16(p + 66));
    ctx.pos = kHeaderSize;
    return true;
}

// Supported layouts: one plane of 1, 2, 4 or 8 bits, up to 8 planes of 1 bit,
// 2 planes of 2 or 4 bits (still at most 8 bits per pixel), and 24-bit colour
// as three planes of 8 bits. Every scanline must hold its row.
bool checkLayout(PcxContext& ctx, imaging::ImgResult& result)
{
    const PcxHeader& h = ctx.header;
    // Both bounds are inclusive, so 0 to 639 gives 640. The full range 0 to 65535 gives 65536,
    // which wraps to 0 and is refused below as an empty picture.
    ctx.width = std::uint16_t(h.xMax - h.xMin + 1);
    ctx.height = std::uint16_t(h.yMax - h.yMin + 1);
    ctx.depth = h.bitsPerPlane * h.planes;
    const bool packedBits = h.bitsPerPlane == 1 || h.bitsPerPlane == 2 || h.bitsPerPlane == 4 || h.bitsPerPlane == 8;
    // A depth of at most 8 keeps each index below 256, inside the colour table.
    const bool indexed = packedBits && h.planes >= 1 && ctx.depth <= 8;
    const bool trueColour = h.bitsPerPlane == 8 && h.planes == 3;
    if (!indexed && !trueColour)
        return result.fail(IMGERR_PCX);

    const std::uint64_t pixels = std::uint64_t(ctx.width) * ctx.height;
    // Rounded up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes. bytesPerLine may
    // be larger, and the padding is then decoded but not shown.
    const std::uint64_t rowBytes = (std::uint64_t(ctx.width) * h.bitsPerPlane + 7) / 8;
    if (pixels == 0 || !pictureFits(ctx.width, ctx.height) || h.bytesPerLine <= 0
        || std::uint64_t(h.bytesPerLine) < rowBytes)
        return result.fail(IMGERR_PCX);
    ctx.scanlineSize = std::size_t(h.planes) * std::size_t(h.bytesPerLine);
    // Each run of the file fills at most 63 bytes, so a file too short to
    // hold every scanline is refused before the picture is allocated.
    const std::uint64_t minimumData = (ctx.scanlineSize + kMaxRun - 1) / kMaxRun * ctx.height;
    // readFile has made sure of the header, so the subtraction cannot wrap. With a scanline of 100
    // bytes, two runs are needed per row, so 200 rows ask for at least 400 bytes after the header.
    if (minimumData > ctx.size - kHeaderSize)
        return result.fail(IMGERR_PCX);
    return true;
}

// Leaves a usable table in every case, so it has no failure to report. The table at the end of the
// file wins; otherwise a gray ramp is laid down first and the header's colours overwrite its start
// at depths below 8.
void fillColourTable(PcxContext& ctx)
{
    const PcxHeader& h = ctx.header;
    // A file may pass the header check with fewer than 769 bytes; without the size test the tail
    // pointer would start before the buffer.
    if (h.version == 5 && ctx.depth == 8 && ctx.size >= kTableSize + 1) {
        const std::uint8_t* tail = ctx.data.get() + ctx.size - kTableSize - 1;
        if (tail[0] == kTableMarker) {
            std::memcpy(ctx.colours, tail + 1, kTableSize);
            return;
        }
    }
    for (int i = 0; i < 256; ++i)
        std::memset(ctx.colours + i * 3, i, 3);
    if (ctx.depth < 8) {
        // Depth 1 takes 2 colours and depth 4 takes 16. Depths 5 to 7 also get only 16, since the
        // header holds no more, and their higher indexes stay gray.
        const int count = std::min(1 << ctx.depth, kHeaderColours);
        std::memcpy(ctx.colours, h.palette, std::size_t(count) * 3);
    }
}

// A run never continues into the next scanline. False when the file ends
// inside a run.
bool decodeScanline(PcxContext& ctx, std::uint8_t* line)
{
    std::size_t filled = 0;
    while (filled < ctx.scanlineSize) {
        if (ctx.pos >= ctx.size)
            return false;
        const std::uint8_t value = ctx.data[ctx.pos++];
        // Two set top bits announce a run: 0xC5 followed by 0x20 writes five bytes of 0x20. A
        // smaller byte stands for itself, so a literal of 0xC0 or above has to be stored as a run.
        if ((value & 0xC0) != 0xC0) {
            line[filled++] = value;
            continue;
        }
        if (ctx.pos >= ctx.size)
            return false;
        // The count is cut to the space left, which keeps the write inside the line buffer. A run
        // of zero writes nothing but still uses up its two bytes, so the loop always advances.
        const std::size_t count = std::min<std::size_t>(value & 0x3F, ctx.scanlineSize - filled);
        std::memset(line + filled, ctx.data[ctx.pos++], count);
        filled += count;
    }
    return true;
}

void indexedRow(const PcxContext& ctx, const std::uint8_t* line, std::uint8_t* out)
{
    const int bits = ctx.header.bitsPerPlane;
    const int planes = ctx.header.planes;
    const std::size_t stride = std::size_t(ctx.header.bytesPerLine);
    const unsigned mask = (1u << bits) - 1;
    // Pixels are packed from the most significant bits; plane 0 gives the
    // lowest bits of the index.
    for (std::uint32_t x = 0; x < ctx.width; ++x, out += 3) {
        const std::size_t bit = std::size_t(x) * bits;
        // With 2 bits per plane, pixel 5 starts at bit 10: byte 1, bit offset 2, so the shift is 8
        // - 2 - 2 = 4.
        const int shift = 8 - bits - int(bit % 8);
        // With four planes of 1 bit, a pixel set in planes 0 and 2 gets index 1 + 4 = 5.
        unsigned index = 0;
        for (int k = 0; k < planes; ++k)
            index |= ((line[k * stride + bit / 8] >> shift) & mask) << (k * bits);
        std::memcpy(out, ctx.colours + index * 3, 3);
    }
}

// The scanline holds three planes one after another, each bytesPerLine long; they are interleaved
// here into three bytes per pixel, and padding past the width is skipped.
void trueColourRow(const PcxContext& ctx, const std::uint8_t* line, std::uint8_t* out)
{
    const std::size_t stride = std::size_t(ctx.header.bytesPerLine);
    for (std::uint32_t x = 0; x < ctx.width; ++x, out += 3) {
        out[0] = line[x];
        out[1] = line[stride + x];
        out[2] = line[2 * stride + x];
    }
}

win::MemoryHandle loadPcx(const char* fileName, std::uint32_t* width, std::uint32_t* height,
                          imaging::ImgResult& result)
{
    auto ctx = std::make_unique<PcxContext>();
    if (!readFile(fileName, *ctx, result) || !readHeader(*ctx, result) || !checkLayout(*ctx, result))
        return nullptr;
    fillColourTable(*ctx);

    // One buffer serves all rows; it holds every plane of a scanline, padding included.
    std::unique_ptr<std::uint8_t[]> line(new (std::nothrow) std::uint8_t[ctx->scanlineSize]);
    win::UniqueBlock block(win::allocBlock(std::size_t(ctx->width) * ctx->height * 3));
    if (!line || !block) {
        result.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    std::uint8_t* out = win::lockBlock(block.get());
    const std::size_t rowSize = std::size_t(ctx->width) * 3;
    for (std::uint32_t y = 0; y < ctx->height; ++y, out += rowSize) {
        if (!decodeScanline(*ctx, line.get())) {
            result.fail(IMGERR_PCX);
            return nullptr;
        }
        // checkLayout lets depth 24 through only as three planes of 8 bits; everything else is
        // indexed.
        if (ctx->depth == 24)
            trueColourRow(*ctx, line.get(), out);
        else
            indexedRow(*ctx, line.get(), out);
    }
    win::unlockBlock(block.get());
    *width = ctx->width;
    *height = ctx->height;
    // Ownership passes to the caller only here, after every row has been decoded.
    return block.release();
}

} // namespace

// A null name is refused before width and height are touched. After that both must be valid
// pointers: they are zeroed first and get the real size only when the whole picture has loaded.
RgbHandle ImgLoadPcx(const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    imaging::ImgResult result;
    if (!fileName) {
        result.fail(IMGERR_BADARG);
        return imaging::finish(result, RgbHandle(nullptr));
    }
    *width = 0;
    *height = 0;
    RgbHandle block = loadPcx(fileName, width, height, result);
    return imaging::finish(result, block);
}
