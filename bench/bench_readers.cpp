// The PNG, TIFF, PCX and GIF readers on a 1920 x 1080 picture, each beside
// Qt's reader of the same file and libvips where they read the format, and
// beside reading the file's bytes, in the same iterations on one thread and
// on all. The table at the end gives our time over the peer's.

#include "BenchSupport.h"

#include "../tests/imaging/GifFixtures.h"

#include "imaging/GifReader.h"
#include "imaging/ImageLib.h"

#include <QImage>

#include <tiffio.h>

#include <fstream>
#include <memory>

namespace {

using namespace kvbench;

// Stores the shared picture as interleaved 8-bit RGB, row by row. The tags come before the first
// scanline because libtiff fixes the file's layout from them when writing starts.
void writeTiff(const char* name, std::uint16_t compression)
{
    TIFF* tiff = TIFFOpen(pathOf(name).c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    // With 1080 rows this gives 67 full strips and a last one of 8 rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    // TIFFWriteScanline takes a non-const buffer, so each row goes through this copy and the
    // picture the other writers share stays untouched.
    Bytes row(kWidth * 3);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        std::copy_n(picture().begin() + std::ptrdiff_t(y) * kWidth * 3, row.size(), row.begin());
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
}

// 24-bit PCX: three run-length encoded planes per row (ZSoft's layout).
void writePcx(const char* name)
{
    // Header fields not set below stay zero, among them the left and top edges.
    QByteArray bytes(128, 0);
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    // PCX stores the last column and row, not the size, low byte first: a width of 1920 gives
    // 1919, written as 0x7F 0x07.
    bytes[8] = char((kWidth - 1) & 0xFF);
    bytes[9] = char((kWidth - 1) >> 8);
    bytes[10] = char((kHeight - 1) & 0xFF);
    bytes[11] = char((kHeight - 1) >> 8);
    bytes[65] = 3;
    bytes[66] = char(kWidth & 0xFF);
    bytes[67] = char(kWidth >> 8);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (int plane = 0; plane < 3; ++plane) {
            // Points at the plane's first sample; steps of 3 from here stay in one colour channel.
            const std::uint8_t* row = picture().data() + std::size_t(y) * kWidth * 3 + plane;
            for (std::uint32_t x = 0; x < kWidth;) {
                std::uint32_t run = 1;
                // A run stops at the row's end, so planes never share one, and at 63, the most
                // that the count's six bits hold.
                while (x + run < kWidth && run < 63 && row[(x + run) * 3] == row[x * 3])
                    ++run;
                // A byte with both top bits set reads as a count, so even a single such value
                // needs one before it: a lone 0xD0 becomes 0xC1 0xD0, a lone 0x20 stays as it is,
                // and five of 0x20 become 0xC5 0x20.
                if (run > 1 || row[x * 3] >= 0xC0)
                    bytes.append(char(0xC0 | run));
                bytes.append(char(row[x * 3]));
                x += run;
            }
        }
    std::ofstream(pathOf(name), std::ios::binary).write(bytes.constData(), bytes.size());
}

// 256 colours: 3 bits of red and green, 2 of blue.
void writeGif(const char* name)
{
    std::vector<std::uint8_t> indices(std::size_t(kWidth) * kHeight);
    std::vector<std::uint8_t> table;
    for (int i = 0; i < 256; ++i)
        table.insert(table.end(), {std::uint8_t((i >> 5) * 36), std::uint8_t(((i >> 2) & 7) * 36),
                                   std::uint8_t((i & 3) * 85)});
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* p = &picture()[i * 3];
        // Must pack the bits as the table above unpacks them: (200, 100, 50) gives 6, 3 and 0, so
        // index 204, whose entry is (216, 108, 0).
        indices[i] = std::uint8_t((p[0] >> 5) << 5 | (p[1] >> 5) << 2 | p[2] >> 6);
    }
    const QByteArray table256(reinterpret_cast<const char*>(table.data()), qsizetype(table.size()));
    const QByteArray bytes = kvtest::gifHeader("89a", kWidth, kHeight, 7, 0, table256) +
                             kvtest::gifImage(0, 0, kWidth, kHeight, kvtest::lzwEncode(indices, 8)) + ";";
    std::ofstream(pathOf(name), std::ios::binary).write(bytes.constData(), bytes.size());
}

// Every step maker calls this first, so the files exist whichever benchmark is chosen; only the
// first call writes them.
void writeFiles()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    TIFFSetWarningHandler(nullptr);
    // QImage wraps the pixels without copying. The row length is passed because Qt otherwise
    // expects rows padded to 4 bytes.
    QImage(picture().data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888)
        .save(QString::fromStdString(pathOf("picture.png")));
    writeTiff("picture.tif", COMPRESSION_NONE);
    writeTiff("packbits.tif", COMPRESSION_PACKBITS);
    writeTiff("deflate.tif", COMPRESSION_DEFLATE);
    writePcx("picture.pcx");
    writeGif("picture.gif");
}

// The loader is a template argument, so each instance is a plain function that the table in
// matches() can point to.
template <RgbHandle (*Load)(const char*, std::uint32_t*, std::uint32_t*)>
Step kvLoad(const char* name)
{
    writeFiles();
    return [file = pathOf(name)] {
        std::uint32_t w = 0, h = 0;
        RgbHandle block = Load(file.c_str(), &w, &h);
        // Stops the whole run, since a failed load would otherwise be timed as a very quick one.
        if (!block) {
            std::fprintf(stderr, "the reader failed on %s\n", file.c_str());
            std::exit(1);
        }
        // Freeing the block is part of the timed step, as it is for the peers, whose buffers go at
        // the end of theirs.
        win::freeBlock(block);
    };
}

// GIFRead is a member that returns a vector, so it does not fit kvLoad; each step starts with a
// new reader.
Step kvLoadGif()
{
    writeFiles();
    return [file = pathOf("picture.gif")] {
        std::uint32_t w = 0, h = 0;
        CGifReader reader;
        std::vector<std::uint8_t> pixels = reader.GIFRead(file.c_str(), &w, &h);
        benchmark::DoNotOptimize(pixels.data());
    };
}

Step qtLoad(const char* name)
{
    writeFiles();
    return [file = QString::fromStdString(pathOf(name))] {
        QImage image(file);
        benchmark::DoNotOptimize(image.constBits());
    };
}

// Reading the file's bytes and nothing else.
Step copyLoad(const char* name)
{
    writeFiles();
    return [file = pathOf(name)] {
        // Opened at the end so that tellg() gives the size for the buffer before seeking back.
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(std::size_t(in.tellg()));
        in.seekg(0).read(bytes.data(), std::streamsize(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    };
}

#ifdef KV_HAVE_VIPS
Step vipsLoad(const char* name)
{
    writeFiles();
    return [file = pathOf(name)] {
        // libvips opens files lazily and decodes when pixels are asked for, so the image has to be
        // written out to be measured. Sequential access suits this single pass from top to bottom.
        vipsWriteToMemory(vips_image_new_from_file(file.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    };
}
#endif

std::vector<Match> matches()
{
    // The file names are kept as bare pointers, which is enough for string literals. In a build
    // without libvips the vips flag has no effect.
    auto peers = [](const char* file, bool qt, bool vips) {
        std::vector<std::pair<const char*, MakeStep>> list;
        if (qt)
            list.push_back({"qt", [file] { return qtLoad(file); }});
#ifdef KV_HAVE_VIPS
        if (vips)
            list.push_back({"vips", [file] { return vipsLoad(file); }});
#endif
        list.push_back({"copy", [file] { return copyLoad(file); }});
        return list;
    };
    // Binds loader and file into a maker without arguments, so nothing is written or read until
    // the maker is called.
    auto ours = [](Step (*load)(const char*), const char* file) { return [load, file] { return load(file); }; };
    return {
        {"LoadPng", ours(kvLoad<ImgLoadPng>, "picture.png"), peers("picture.png", true, true)},
        {"LoadTiff", ours(kvLoad<ImgLoadTiff>, "picture.tif"), peers("picture.tif", false, true)},
        {"LoadTiffPackBits", ours(kvLoad<ImgLoadTiff>, "packbits.tif"), peers("packbits.tif", false, true)},
        {"LoadTiffDeflate", ours(kvLoad<ImgLoadTiff>, "deflate.tif"), peers("deflate.tif", false, true)},
        {"LoadPcx", ours(kvLoad<ImgLoadPcx>, "picture.pcx"), peers("picture.pcx", false, false)},
        {"LoadGif", kvLoadGif, peers("picture.gif", true, true)},
    };
}

} // namespace

int main(int argc, char** argv)
{
    return runMatches(argc, argv, matches);
}
