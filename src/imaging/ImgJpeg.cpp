// JPEG files through the IJG library interface (libjpeg 6 API): reading
// into an RgbBuffer, writing baseline colour or grayscale files. Library
// messages reach the user through message boxes, one per call: a fatal one
// ends the call through the recovery point of its error manager, a warning
// waits for the call to succeed. Without the library (opened on first use)
// every read and write fails with IMGERR_JPEG.

#include "imaging/ImgFile.h"
#include "imaging/ImgResult.h"
#include "imaging/JpegLibrary.h"
#include "imaging/PixelKernels.h"
#include "platform/services/UiServices.h"

#include <QString>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace imaging {
namespace {

// The library's standard manager followed by the recovery point of the
// current read or write, and the warning the call has not shown yet.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
    char warning[JMSG_LENGTH_MAX];
    bool warningPending;
};

JpegErrorManager& managerOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

void showMessage(const char* text, const char* caption, unsigned style)
{
    app::ui().messageBox(QString::fromLatin1(text), QString::fromLatin1(caption), style);
}

// A call that fails says so in one box: a warning it gave on the way (a
// file cut inside its header warns of its premature end before it fails)
// is shown only once the call has succeeded, and dropped when it fails.
void showPendingWarning(JpegErrorManager& err)
{
    if (!err.warningPending)
        return;
    err.warningPending = false;
    showMessage(err.warning, "JPEG Error", app::MB_OK);
}

[[noreturn]] void fatalError(j_common_ptr cinfo)
{
    JpegErrorManager& err = managerOf(cinfo);
    err.warningPending = false;
    // The box and its strings are gone before the jump.
    {
        char text[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, text);
        showMessage(text, "JPEG Fatal Error", app::MB_OK | app::MB_ICONSTOP);
    }
    std::longjmp(err.recovery, 1);
}

void outputMessage(j_common_ptr cinfo)
{
    JpegErrorManager& err = managerOf(cinfo);
    // Only with a raised trace level does a second message come; the first
    // has waited long enough.
    showPendingWarning(err);
    (*cinfo->err->format_message)(cinfo, err.warning);
    err.warningPending = true;
}

void installErrorManager(const JpegLibrary& jpeg, JpegErrorManager& err)
{
    jpeg.jpeg_std_error(&err.pub);
    err.pub.error_exit = fatalError;
    err.pub.output_message = outputMessage;
    err.warningPending = false;
}

// Everything a read holds lives here, outside the function that sets the
// recovery point, so a jump back skips no destructor and finds every value.
struct JpegReadContext {
    const JpegLibrary* jpeg = nullptr;
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
    std::FILE* file = nullptr;
    win::MemoryHandle block = nullptr;
};

// Four-component files (CMYK, and YCCK which the library turns into CMYK)
// become RGB. Files with an Adobe marker store the inks inverted, as
// Photoshop writes them.
void cmykRow(const JSAMPLE* in, std::uint8_t* out, std::size_t width, bool inverted)
{
    for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned k = inverted ? in[3] : 255u - in[3];
        for (int ch = 0; ch < 3; ++ch) {
            const unsigned c = inverted ? in[ch] : 255u - in[ch];
            out[ch] = std::uint8_t(c * k / 255);
        }
    }
}

bool decode(ImgResult& r, JpegReadContext& c, std::uint32_t* width, std::uint32_t* height)
{
    c.cinfo.err = &c.err.pub;
    installErrorManager(*c.jpeg, c.err);
    if (setjmp(c.err.recovery))
        return r.fail(IMGERR_JPEG);
    c.jpeg->jpeg_CreateDecompress(&c.cinfo, JPEG_LIB_VERSION, sizeof(c.cinfo));
    c.jpeg->jpeg_stdio_src(&c.cinfo, c.file);
    c.jpeg->jpeg_read_header(&c.cinfo, TRUE);
    if (c.cinfo.jpeg_color_space == JCS_CMYK || c.cinfo.jpeg_color_space == JCS_YCCK)
        c.cinfo.out_color_space = JCS_CMYK;
    if (!pictureFits(c.cinfo.image_width, c.cinfo.image_height))
        return r.fail(IMGERR_NOMEMORY);
    c.jpeg->jpeg_start_decompress(&c.cinfo);

    const std::size_t w = c.cinfo.output_width;
    const std::size_t h = c.cinfo.output_height;
    c.block = win::allocBlock(w * h * 3);
    std::uint8_t* pixels = c.block ? win::lockBlock(c.block) : nullptr;
    if (!pixels)
        return r.fail(IMGERR_NOMEMORY);
    *width = std::uint32_t(w);
    *height = std::uint32_t(h);
    const int components = c.cinfo.output_components;
    JSAMPARRAY row = (*c.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c.cinfo), JPOOL_IMAGE,
                                                  JDIMENSION(w * components), 1);
    const bool inverted = c.cinfo.saw_Adobe_marker;
    while (c.cinfo.output_scanline < c.cinfo.output_height) {
        c.jpeg->jpeg_read_scanlines(&c.cinfo, row, 1);
        std::uint8_t* out = pixels + std::size_t(c.cinfo.output_scanline - 1) * w * 3;
        if (components == 3) {
            std::memcpy(out, row[0], w * 3);
        } else if (components == 1) {
            for (std::size_t x = 0; x < w; ++x)
                out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = row[0][x];
        } else if (components == 4) {
            cmykRow(row[0], out, w, inverted);
        }
    }
    c.jpeg->jpeg_finish_decompress(&c.cinfo);
    win::unlockBlock(c.block);
    return true;
}

RgbHandle readJpeg(ImgResult& r, const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    *width = 0;
    *height = 0;
    const JpegLibrary* jpeg = JpegLibrary::get();
    if (!jpeg) {
        r.fail(IMGERR_JPEG);
        return nullptr;
    }
    FilePtr file = openInputFile(fileName);
    if (!file) {
        r.fail(IMGERR_OPEN);
        return nullptr;
    }
    JpegReadContext c;
    c.jpeg = jpeg;
    c.file = file.get();
    const bool ok = decode(r, c, width, height);
    jpeg->jpeg_destroy_decompress(&c.cinfo);
    if (!ok) {
        win::freeBlock(c.block);
        return nullptr;
    }
    showPendingWarning(c.err);
    return c.block;
}

struct JpegWriteContext {
    const JpegLibrary* jpeg = nullptr;
    jpeg_compress_struct cinfo{};
    JpegErrorManager err{};
    std::FILE* file = nullptr;
    const std::uint8_t* rows = nullptr;
    std::size_t rowBytes = 0;
};

bool encode(ImgResult& r, JpegWriteContext& c, std::uint32_t width, std::uint32_t height, int quality,
            bool colour)
{
    c.cinfo.err = &c.err.pub;
    installErrorManager(*c.jpeg, c.err);
    if (setjmp(c.err.recovery))
        return r.fail(IMGERR_JPEG);
    c.jpeg->jpeg_CreateCompress(&c.cinfo, JPEG_LIB_VERSION, sizeof(c.cinfo));
    c.jpeg->jpeg_stdio_dest(&c.cinfo, c.file);
    c.cinfo.image_width = width;
    c.cinfo.image_height = height;
    c.cinfo.input_components = colour ? 3 : 1;
    c.cinfo.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    c.jpeg->jpeg_set_defaults(&c.cinfo);
    c.jpeg->jpeg_set_quality(&c.cinfo, quality, TRUE);
    c.jpeg->jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(c.rows + std::size_t(c.cinfo.next_scanline) * c.rowBytes);
        c.jpeg->jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    c.jpeg->jpeg_finish_compress(&c.cinfo);
    return true;
}

bool writeJpeg(ImgResult& r, const char* fileName, const std::uint8_t* buffer, std::uint32_t width,
               std::uint32_t height, int quality, int colour)
{
    if (!buffer || width == 0 || height == 0)
        return r.fail(IMGERR_BADARG);
    const JpegLibrary* jpeg = JpegLibrary::get();
    if (!jpeg)
        return r.fail(IMGERR_JPEG);
    const std::size_t pixels = std::size_t(width) * height;
    std::unique_ptr<std::uint8_t[]> gray;
    if (!colour) {
        gray = tryAllocArray<std::uint8_t>(pixels);
        if (!gray)
            return r.fail(IMGERR_NOMEMORY);
        grayRow(buffer, gray.get(), pixels);
    }
    OutputFile out;
    if (!out.open(fileName))
        return r.fail(IMGERR_OPEN);
    JpegWriteContext c;
    c.jpeg = jpeg;
    c.file = out.file();
    c.rows = colour ? buffer : gray.get();
    c.rowBytes = colour ? std::size_t(width) * 3 : width;
    const bool ok = encode(r, c, width, height, quality, colour != 0);
    jpeg->jpeg_destroy_compress(&c.cinfo);
    if (!ok)
        return false;
    // The library has flushed its last buffer; the file must reach the disk.
    if (!out.close())
        return r.fail(IMGERR_JPEG);
    if (!out.commit())
        return r.fail(IMGERR_OPEN);
    showPendingWarning(c.err);
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

RgbHandle ImgLoadJpeg(const char* fileName, std::uint32_t* width, std::uint32_t* height)
{
    ImgResult r;
    RgbHandle block = readJpeg(r, fileName, width, height);
    return finish(r, block);
}

int ImgSaveJpeg(const char* fileName, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                int quality, int colour)
{
    ImgResult r;
    return finish(r, writeJpeg(r, fileName, buffer, width, height, quality, colour) ? 1 : 0);
}
