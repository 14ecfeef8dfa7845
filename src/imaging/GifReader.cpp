#include "imaging/GifReader.h"

#include "imaging/ImgFile.h"
#include "imaging/ImgResult.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using imaging::pictureFits;

constexpr int kMaxCodes = 4096;
constexpr int kStackSize = 8192;
constexpr int kBitBufferSize = 280;
// Codes are at most 12 bits wide, so the minimum code size is at most 11.
// Values beyond the 256 table entries show black.
constexpr int kMaxMinCodeSize = 11;
// The aspect byte of square pixels ((49 + 15) / 64 = 1, GIF89a 18).
constexpr int kSquareAspect = 49;

using ColourTable = std::uint8_t[256 * 3];

// The whole file, read through one bounded cursor.
struct GifInput {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;

    int readByte() { return pos < bytes.size() ? bytes[pos++] : -1; }
    bool read(void* dst, std::size_t n)
    {
        if (n > bytes.size() - pos)
            return false;
        std::memcpy(dst, bytes.data() + pos, n);
        pos += n;
        return true;
    }
    // A cut-off skip leaves the cursor at the end, as a failed read would.
    bool skip(std::size_t n)
    {
        const bool whole = n <= bytes.size() - pos;
        pos = whole ? pos + n : bytes.size();
        return whole;
    }
};

// The variable-length-code LZW decoder of GIF89a appendix F, fed from data
// sub-blocks.
struct GifDecoder {
    explicit GifDecoder(GifInput& input) : in(input) {}

    GifInput& in;
    // Code reader: the last two bytes of the previous sub-block stay at 0 and
    // 1 so a code may straddle two sub-blocks.
    std::uint8_t bits[kBitBufferSize] = {};
    int bitPos = 0;
    int bitCount = 0;
    int lastByte = 2;
    bool ended = false;
    bool zeroBlock = false;
    std::uint8_t block[256] = {};
    // Code tables.
    int minCodeSize = 0;
    int codeSize = 0;
    int clearCode = 0;
    int endCode = 0;
    int limit = 0;
    int nextCode = 0;
    int first = 0;
    int old = 0;
    bool fresh = false;
    std::uint16_t prefix[kMaxCodes] = {};
    std::uint16_t suffix[kMaxCodes] = {};
    std::uint16_t stack[kStackSize] = {};
    int sp = 0;
};

int readSubBlock(GifDecoder& d, std::uint8_t* dst)
{
    const int length = d.in.readByte();
    if (length < 0)
        return -1;
    d.zeroBlock = length == 0;
    if (!d.in.read(dst, std::size_t(length)))
        return -1;
    return length;
}

void resetCodeReader(GifDecoder& d)
{
    d.bitPos = 0;
    d.bitCount = 0;
    d.ended = false;
    d.lastByte = 2;
    std::memset(d.bits, 0, sizeof d.bits);
}

int readCode(GifDecoder& d, int size)
{
    if (d.bitPos + size >= d.bitCount) {
        if (d.ended)
            return d.bitPos >= d.bitCount ? 0 : -1;
        d.bits[0] = d.bits[d.lastByte - 2];
        d.bits[1] = d.bits[d.lastByte - 1];
        const int length = readSubBlock(d, d.bits + 2);
        if (length < 0)
            return -1;
        if (length == 0)
            d.ended = true;
        d.lastByte = 2 + length;
        d.bitPos = d.bitPos - d.bitCount + 16;
        d.bitCount = (2 + length) * 8;
    }
    // A code of at most 12 bits lies within three bytes; the buffer holds
    // 2 + 255 bytes of data in 280, so the third byte is always inside it.
    const std::uint8_t* p = d.bits + d.bitPos / 8;
    const std::uint32_t window = p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    d.bitPos += size;
    return int((window >> ((d.bitPos - size) % 8)) & ((1u << size) - 1));
}

void resetTables(GifDecoder& d)
{
    for (int i = 0; i < kMaxCodes; ++i) {
        d.prefix[i] = 0;
        d.suffix[i] = i < d.clearCode ? std::uint16_t(i) : 0;
    }
    d.codeSize = d.minCodeSize + 1;
    d.limit = 2 * d.clearCode;
    d.nextCode = d.clearCode + 2;
    d.sp = 0;
}

void startLzw(GifDecoder& d, int minCodeSize)
{
    d.minCodeSize = minCodeSize;
    d.clearCode = 1 << minCodeSize;
    d.endCode = d.clearCode + 1;
    resetCodeReader(d);
    resetTables(d);
    d.fresh = true;
}

// The first code of the data or after a clear must be a pixel value; any
// other code ends the data. Repeated clear codes are passed over.
int firstPixel(GifDecoder& d)
{
    int code;
    do {
        code = readCode(d, d.codeSize);
    } while (code == d.clearCode);
    if (code < 0)
        return code;
    if (code >= d.clearCode)
        return -2;
    d.first = d.old = code;
    return code;
}

// The next pixel value, -1 for a read failure or a damaged table, -2 at the
// end of the data.
int nextPixel(GifDecoder& d)
{
    if (d.fresh) {
        d.fresh = false;
        return firstPixel(d);
    }
    if (d.sp > 0)
        return d.stack[--d.sp];

    int code = readCode(d, d.codeSize);
    if (code < 0)
        return code;
    if (code == d.clearCode) {
        resetTables(d);
        return firstPixel(d);
    }
    if (code == d.endCode) {
        if (!d.zeroBlock) {
            while (readSubBlock(d, d.block) > 0) {
            }
        }
        return -2;
    }
    // Only the next free code may be used before it is defined.
    if (code > d.nextCode)
        return -2;
    const int incode = code;
    if (code == d.nextCode) {
        d.stack[d.sp++] = std::uint16_t(d.first);
        code = d.old;
    }
    while (code >= d.clearCode) {
        if (d.sp >= kStackSize - 1 || d.prefix[code] == code)
            return -1;
        d.stack[d.sp++] = d.suffix[code];
        code = d.prefix[code];
    }
    d.first = d.suffix[code];
    d.stack[d.sp++] = std::uint16_t(d.first);
    if (d.nextCode < kMaxCodes) {
        d.prefix[d.nextCode] = std::uint16_t(d.old);
        d.suffix[d.nextCode] = std::uint16_t(d.first);
        ++d.nextCode;
        if (d.nextCode >= d.limit && d.limit < kMaxCodes) {
            d.limit *= 2;
            ++d.codeSize;
        }
    }
    d.old = incode;
    return d.stack[--d.sp];
}

// Rows of an interlaced image come in four passes (GIF89a appendix E).
struct RowOrder {
    bool interlaced = false;
    int pass = 0;
    std::uint32_t row = 0;

    // False once the image is complete.
    bool advance(std::uint32_t height)
    {
        static constexpr std::uint32_t kStart[] = {0, 4, 2, 1};
        static constexpr std::uint32_t kStep[] = {8, 8, 4, 2};
        if (!interlaced)
            return ++row < height;
        row += kStep[pass];
        while (row >= height) {
            if (++pass > 3)
                return false;
            row = kStart[pass];
        }
        return true;
    }
};

// The minimum code size that starts the image data, or -1 when it is
// missing or too large for the code tables.
int readMinCodeSize(GifInput& in)
{
    const int size = in.readByte();
    return size <= kMaxMinCodeSize ? size : -1;
}

// Once the data has ended with a zero-length sub-block, every further code
// reads as 0 and gives pixel value 0.
bool onlyZerosLeft(const GifDecoder& d)
{
    return d.sp == 0 && d.ended && d.bitPos >= d.bitCount;
}

// Gives colour entry 0 to pixel x of the current row and every pixel after
// it in row order. The first whole row filled is the pattern of the others.
void fillRest(std::uint8_t* out, std::uint32_t width, std::uint32_t height, RowOrder& order, std::uint32_t x,
              const ColourTable& colours)
{
    const std::size_t rowSize = std::size_t(width) * 3;
    auto fillRow = [&](std::uint8_t* row, std::uint32_t from) {
        for (std::uint32_t i = from; i < width; ++i)
            std::memcpy(row + std::size_t(i) * 3, colours, 3);
    };
    fillRow(out + order.row * rowSize, x);
    const std::uint8_t* pattern = x == 0 ? out + order.row * rowSize : nullptr;
    while (order.advance(height)) {
        std::uint8_t* row = out + order.row * rowSize;
        if (pattern) {
            std::memcpy(row, pattern, rowSize);
        } else {
            fillRow(row, 0);
            pattern = row;
        }
    }
}

// Data that ends early leaves the rest of the picture black; data that ends
// without an end code fills it with colour entry 0.
void readImage(GifInput& in, int minCodeSize, std::uint8_t* out, std::uint32_t width, std::uint32_t height,
               const ColourTable& colours, bool interlaced)
{
    static constexpr std::uint8_t kBlack[3] = {};
    auto d = std::make_unique<GifDecoder>(in);
    startLzw(*d, minCodeSize);
    RowOrder order;
    order.interlaced = interlaced;
    std::uint32_t x = 0;
    for (;;) {
        if (onlyZerosLeft(*d)) {
            fillRest(out, width, height, order, x, colours);
            return;
        }
        const int v = d->sp > 0 ? d->stack[--d->sp] : nextPixel(*d);
        if (v < 0)
            break;
        std::memcpy(out + (std::size_t(order.row) * width + x) * 3, v < 256 ? colours + v * 3 : kBlack, 3);
        if (++x == width) {
            x = 0;
            if (!order.advance(height))
                break;
        }
    }
    nextPixel(*d);
}

bool readColourTable(GifInput& in, int entries, ColourTable& table)
{
    return in.read(table, std::size_t(entries) * 3);
}

void skipExtension(GifInput& in)
{
    for (;;) {
        const int length = in.readByte();
        if (length <= 0 || !in.skip(std::size_t(length)))
            return;
    }
}

std::uint16_t little16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

bool readWholeFile(const char* fileName, GifInput& in)
{
    imaging::FilePtr file = imaging::openInputFile(fileName);
    const std::int64_t size = file ? imaging::fileSize(file.get()) : -1;
    if (size < 0)
        return false;
    try {
        in.bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return std::fread(in.bytes.data(), 1, in.bytes.size(), file.get()) == in.bytes.size();
}

} // namespace

CGifReader::CGifReader() : m_strError("No Error") {}

std::vector<std::uint8_t> CGifReader::GIFRead(const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    const std::string name = fileName ? fileName : "";
    if (name.empty()) {
        m_strError = "No Name Given";
        return {};
    }
    GifInput in;
    if (!readWholeFile(fileName, in)) {
        m_strError = "Cant open GIF :\n" + name;
        return {};
    }
    std::uint8_t magic[6];
    if (!in.read(magic, 6)) {
        m_strError = "Error reading GIF Magic #\n" + name;
        return {};
    }
    if (std::memcmp(magic, "GIF", 3) != 0) {
        m_strError = "Error, " + name + " is not a valid .GIF file";
        return {};
    }
    if (std::memcmp(magic + 3, "87a", 3) != 0 && std::memcmp(magic + 3, "89a", 3) != 0) {
        m_strError = "Error, Bad GIF Version number";
        return {};
    }
    std::uint8_t screen[7];
    if (!in.read(screen, 7)) {
        m_strError = "Error, failed to GIF read screen descriptor.\nGiving up";
        return {};
    }
    // An image without any colour table shows its pixel values as gray.
    ColourTable global;
    for (int i = 0; i < 256; ++i)
        std::memset(global + i * 3, i, 3);
    if (screen[4] & 0x80) {
        std::memset(global, 0, sizeof global);
        if (!readColourTable(in, 2 << (screen[4] & 7), global)) {
            m_strError = "Error reading GIF colormap";
            return {};
        }
    }
    if (screen[6] != 0 && screen[6] != kSquareAspect)
        m_strError = "Non-square pixels in GIF image.\nIgnoring that fact...";

    for (;;) {
        const int tag = in.readByte();
        if (tag < 0) {
            m_strError = "Unexpected EOF in GIF.\nGiving up";
            return {};
        }
        if (tag == '!') {
            if (in.readByte() < 0) {
                m_strError = "Error on extension read.\nGiving up";
                return {};
            }
            skipExtension(in);
            continue;
        }
        if (tag != ',')
            continue;

        std::uint8_t descriptor[9];
        if (!in.read(descriptor, 9)) {
            m_strError = "Error on dimension read\nGiving up";
            return {};
        }
        const std::uint32_t w = little16(descriptor + 4);
        const std::uint32_t h = little16(descriptor + 6);
        const std::uint64_t pixels = std::uint64_t(w) * h;
        if (pixels == 0 || !pictureFits(w, h)) {
            m_strError = "Error, bad GIF image size\nGiving up";
            return {};
        }
        // The tables and the code size are read before the picture is
        // allocated, so a damaged header costs no memory.
        const bool hasLocal = descriptor[8] & 0x80;
        ColourTable local = {};
        if (hasLocal && !readColourTable(in, 1 << ((descriptor[8] & 7) + 1), local)) {
            m_strError = "Error reading GIF colormap\nGiving up";
            return {};
        }
        const int minCodeSize = readMinCodeSize(in);
        if (minCodeSize < 0) {
            m_strError = hasLocal ? "Error reading GIF file\nLocalColorMap\nGiving up"
                                  : "Error reading GIF file\nGIFScreen Colormap\nGiving up";
            return {};
        }
        // The picture is made where it is kept, so a large one is never held twice.
        std::vector<std::uint8_t> picture;
        try {
            picture.resize(pixels * 3);
        } catch (const std::bad_alloc&) {
            m_strError = "Out of Memory in GIFRead";
            return {};
        }
        readImage(in, minCodeSize, picture.data(), w, h, hasLocal ? local : global, descriptor[8] & 0x40);
        *width = w;
        *height = h;
        return picture;
    }
}
