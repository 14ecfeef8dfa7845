// ImgLoadPng: every PNG becomes 8-bit RGB without alpha through libpng's own
// transformations (expand, gray to RGB, strip 16, compose on a background).

#include "imaging/ImageLib.h"
#include "imaging/ImgFile.h"
#include "imaging/ImgResult.h"
#include "imaging/PngTextList.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

using imaging::pictureFits;

constexpr double kScreenGamma = 2.9;
// Deflate cannot shrink data by more than about 1032:1 (RFC 1951 3.2.5: a
// match of at most 258 bytes costs at least two bits), so raw rows longer
// than this multiple of the file size cannot come from the file.
constexpr std::uint64_t kMaxDeflateRatio = 1100;

struct PngContext {
    std::FILE* file = nullptr;
    std::uint64_t fileSize = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    win::MemoryHandle block = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

void onPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

std::uint32_t bigEndian32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Ancillary chunks are kept in memory whole, also after decompression
// (zTXt, iTXt, iCCP); none that a picture needs comes near this.
constexpr png_alloc_size_t kMaxChunkBytes = 16u << 20;

// Walks the chunk headers, reading only the data of IHDR and tRNS. A chunk
// that claims more bytes than the file has left can only be damage, and
// libpng would allocate what it claims before finding out. libpng 1.6 also
// reports the gamma of an sRGB chunk as if it were a gAMA chunk; only a real
// gAMA chunk (which must precede PLTE and IDAT, PNG 11.3.3.2) asks for gamma
// correction here. A gray transparency value beyond the bit depth matches no
// pixel (PNG 11.3.2.1), but libpng 1.6 masks it to the bit depth and makes
// pixels transparent that are not: such a chunk is ignored. A compressed
// text or profile that inflates beyond the chunk limit is refused like a
// chunk longer than the file: libpng would only skip it. The file position
// is left at the start.
struct ChunkScan {
    bool withinLimits = true;
    bool realGamma = false;
    bool impossibleGrayKey = false;
};

// Whether the compressed part of a zTXt, iCCP or iTXt chunk (international)
// whose data starts at the file position inflates to more than libpng may
// keep of it. Reads at most the chunk's data and returns how much it read.
std::uint64_t inflatesBeyondLimit(std::FILE* file, std::uint64_t length, bool international, bool& beyond)
{
    beyond = false;
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        return 0;
    // Before the compressed bytes: the keyword and its NUL; for iTXt the
    // compression flag, then the method, the language tag and the
    // translated keyword, each ended by NUL; for the others the method.
    enum class Stage { Keyword, Flag, Method, Language, Translated, Data, Done };
    Stage stage = Stage::Keyword;
    std::uint64_t read = 0, prefix = 0, produced = 0;
    unsigned char in[1 << 14];
    unsigned char out[1 << 15];
    while (stage != Stage::Done && read < length) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof in, length - read));
        const std::size_t got = std::fread(in, 1, want, file);
        read += got;
        if (got == 0)
            break;
        std::size_t at = 0;
        for (; stage != Stage::Data && stage != Stage::Done && at < got; ++at, ++prefix) {
            const unsigned char c = in[at];
            switch (stage) {
            case Stage::Keyword: stage = c ? stage : international ? Stage::Flag : Stage::Method; break;
            case Stage::Flag: stage = c == 1 ? Stage::Method : Stage::Done; break;
            case Stage::Method: stage = c != 0 ? Stage::Done : international ? Stage::Language : Stage::Data; break;
            case Stage::Language: stage = c ? stage : Stage::Translated; break;
            case Stage::Translated: stage = c ? stage : Stage::Data; break;
            default: break;
            }
        }
        if (stage != Stage::Data)
            continue;
        z.next_in = in + at;
        z.avail_in = uInt(got - at);
        while (z.avail_in > 0 && stage == Stage::Data) {
            z.next_out = out;
            z.avail_out = sizeof out;
            const int status = inflate(&z, Z_NO_FLUSH);
            produced += sizeof out - z.avail_out;
            if (produced + prefix + 1 > kMaxChunkBytes) {
                beyond = true;
                stage = Stage::Done;
            } else if (status != Z_OK) {
                stage = Stage::Done; // the end, or damage that libpng reports itself
            }
        }
    }
    inflateEnd(&z);
    return read;
}

ChunkScan scanChunks(std::FILE* file, std::uint64_t fileSize)
{
    ChunkScan scan;
    bool beforeImage = true;
    int bitDepth = 0;
    int colourType = -1;
    std::uint64_t offset = 8;
    if (std::fseek(file, 8, SEEK_SET) == 0) {
        unsigned char head[8];
        while (std::fread(head, 1, 8, file) == 8) {
            offset += 8;
            const std::uint64_t length = bigEndian32(head);
            const std::uint64_t left = fileSize - std::min(offset, fileSize);
            // Data and CRC; PNG 5.3: a length fits in 31 bits.
            if (length > 0x7FFFFFFFu || length + 4 > left) {
                scan.withinLimits = false;
                break;
            }
            const char* type = reinterpret_cast<const char*>(head + 4);
            if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0)
                beforeImage = false;
            if (beforeImage && std::memcmp(type, "gAMA", 4) == 0)
                scan.realGamma = true;
            unsigned char data[13];
            std::uint64_t consumed = 0;
            if (std::memcmp(type, "IHDR", 4) == 0 && length == 13 && std::fread(data, 1, 13, file) == 13) {
                bitDepth = data[8];
                colourType = data[9];
                consumed = 13;
            } else if (std::memcmp(type, "tRNS", 4) == 0 && length == 2 && colourType == PNG_COLOR_TYPE_GRAY &&
                       bitDepth < 16 && std::fread(data, 1, 2, file) == 2) {
                scan.impossibleGrayKey = (unsigned(data[0]) << 8 | data[1]) > (1u << bitDepth) - 1;
                consumed = 2;
            } else if (std::memcmp(type, "zTXt", 4) == 0 || std::memcmp(type, "iCCP", 4) == 0
                       || std::memcmp(type, "iTXt", 4) == 0) {
                bool beyond = false;
                consumed = inflatesBeyondLimit(file, length, type[0] == 'i' && type[1] == 'T', beyond);
                if (beyond) {
                    scan.withinLimits = false;
                    break;
                }
            }
            if (std::memcmp(type, "IEND", 4) == 0 || std::fseek(file, long(length - consumed) + 4, SEEK_CUR) != 0)
                break;
            offset += length + 4;
        }
    }
    std::rewind(file);
    return scan;
}

void setTransformations(PngContext& ctx, int bitDepth, int colourType, bool realGamma)
{
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(ctx.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand(ctx.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(ctx.png);
    if (bitDepth == 16)
        png_set_strip_16(ctx.png);

    png_color_16p fileBackground = nullptr;
    if (png_get_bKGD(ctx.png, ctx.info, &fileBackground) && fileBackground) {
        png_set_background(ctx.png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    } else {
        png_color_16 black = {0, 0, 0, 0, 0};
        png_set_background(ctx.png, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }

    // Without a gAMA chunk both gammas are 1: libpng then builds no gamma
    // tables and composes alpha on the stored sample values.
    double fileGamma = 0;
    if (realGamma && png_get_gAMA(ctx.png, ctx.info, &fileGamma) && fileGamma > 0)
        png_set_gamma(ctx.png, kScreenGamma, fileGamma);
    else
        png_set_gamma(ctx.png, 1.0, 1.0);
}

// Everything libpng may leave by its long jump; only plain data lives here,
// so no destructor is skipped. The caller releases what ctx holds.
bool decodePng(PngContext& ctx, imaging::ImgResult& result, const ChunkScan& scan)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return result.fail(IMGERR_PNG);

    png_init_io(ctx.png, ctx.file);
    // No chunk may ask for more than the limit. A damaged ancillary chunk is
    // skipped with a warning, as libpng does by default: profiles it judges
    // invalid and image data after the end of its stream are common in files
    // that every other decoder shows.
    png_set_chunk_malloc_max(ctx.png, kMaxChunkBytes);
    if (scan.impossibleGrayKey) {
        static const png_byte tRNS[] = {'t', 'R', 'N', 'S', '\0'};
        png_set_keep_unknown_chunks(ctx.png, PNG_HANDLE_CHUNK_NEVER, tRNS, 1);
    }
    png_read_info(ctx.png, ctx.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(ctx.png, ctx.info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

    const std::uint64_t rawBytes = (png_get_rowbytes(ctx.png, ctx.info) + 1) * std::uint64_t(height);
    if (width == 0 || height == 0 || !pictureFits(width, height) || rawBytes > ctx.fileSize * kMaxDeflateRatio)
        return result.fail(IMGERR_PNG);

    setTransformations(ctx, bitDepth, colourType, scan.realGamma);
    const int passes = png_set_interlace_handling(ctx.png);
    png_read_update_info(ctx.png, ctx.info);

    const std::uint64_t rowSize = png_get_rowbytes(ctx.png, ctx.info);
    if (rowSize != std::uint64_t(width) * 3)
        return result.fail(IMGERR_PNGROWSIZE);

    ctx.block = win::allocBlock(std::size_t(rowSize * height));
    if (!ctx.block)
        return result.fail(IMGERR_NOMEMORY);
    std::uint8_t* pixelsOut = win::lockBlock(ctx.block);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(ctx.png, pixelsOut + std::size_t(y) * rowSize, nullptr);
    }
    ctx.width = width;
    ctx.height = height;
    png_read_end(ctx.png, ctx.info);
    return true;
}

void collectTexts(const PngContext& ctx)
{
    png_textp texts = nullptr;
    const int count = png_get_text(ctx.png, ctx.info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        const bool compressed = texts[i].compression == PNG_TEXT_COMPRESSION_zTXt;
        ImgPngTextList().add(texts[i].key, texts[i].text, compressed);
    }
}

win::MemoryHandle loadPng(const char* fileName, std::uint32_t* width, std::uint32_t* height,
                          imaging::ImgResult& result)
{
    imaging::FilePtr file = imaging::openInputFile(fileName);
    if (!file) {
        result.fail(IMGERR_OPEN);
        return nullptr;
    }
    PngContext ctx;
    ctx.file = file.get();
    ctx.fileSize = std::uint64_t(std::max<std::int64_t>(imaging::fileSize(ctx.file), 0));
    const ChunkScan scan = scanChunks(ctx.file, ctx.fileSize);
    if (!scan.withinLimits) {
        result.fail(IMGERR_PNG);
        return nullptr;
    }

    ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (ctx.png)
        ctx.info = png_create_info_struct(ctx.png);
    bool decoded = false;
    if (!ctx.png || !ctx.info)
        result.fail(IMGERR_PNGINIT);
    else
        decoded = decodePng(ctx, result, scan);

    if (decoded) {
        collectTexts(ctx);
        win::unlockBlock(ctx.block);
        *width = ctx.width;
        *height = ctx.height;
    } else {
        win::freeBlock(ctx.block);
        ctx.block = nullptr;
    }
    png_destroy_read_struct(ctx.png ? &ctx.png : nullptr, ctx.info ? &ctx.info : nullptr, nullptr);
    return ctx.block;
}

} // namespace

RgbHandle ImgLoadPng(const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    imaging::ImgResult result;
    ImgPngTextList().RemoveAll();
    *width = 0;
    *height = 0;
    RgbHandle block = loadPng(fileName, width, height, result);
    return imaging::finish(result, block);
}
