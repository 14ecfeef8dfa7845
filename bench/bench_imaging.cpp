// Pixel operations and readers of the image library on a 1920 x 1080
// picture, each beside the closest operation of a peer in the same
// iterations: libvips through its C interface, Qt's image readers, or a
// plain copy of the same bytes, on one thread and on all. The table at the
// end gives our time over the peer's.

#include "BenchSupport.h"

#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef KV_HAVE_VIPS
#include <vips/vips.h>
#endif

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kvbench;

// The first call writes both the BMP and the JPEG from the same picture, whichever name is asked
// for; later calls only build the path. Steps call this while they are being made, so writing the
// files stays out of the timed reads.
std::string fileOf(const char* name)
{
    static bool written = false;
    if (!written) {
        written = true;
        ImgSaveBmp(pathOf("picture.bmp").c_str(), picture().data(), kWidth, kHeight);
        ImgSaveJpeg(pathOf("picture.jpg").c_str(), picture().data(), kWidth, kHeight, 90, 1);
    }
    return pathOf(name);
}

// --- ours -------------------------------------------------------------------

// An in-place operation on a copy of the picture.
template <typename Op>
Step inPlace(Op op)
{
    // The copy is made once and lives in the step, so each run works on what the previous run
    // left. That suits flips, mirrors and channel swaps, where a second run undoes the first.
    return [b = picture(), op]() mutable { op(b.data()); };
}
// An in-place operation that must find the original picture every time.
template <typename Op>
Step inPlaceFresh(Op op)
{
    // Both lambdas must reach the same buffer, hence the shared pointer: captured by value, the
    // restoring lambda would refill a copy of its own and the operation would go on with changed
    // pixels.
    auto b = std::make_shared<Bytes>(picture());
    return {[b, op] { op(b->data()); }, [b] { *b = picture(); }};
}
// From the picture into a buffer of `bytes`.
template <typename Op>
Step intoBuffer(std::size_t bytes, Op op)
{
    // The output is allocated when the step is made and reused by each run, so its allocation is
    // not part of the operation.
    return [out = Bytes(bytes), op]() mutable { op(out.data()); };
}

Step kvFlipRows()
{
    return inPlace([](std::uint8_t* b) { ImgFlipRows(b, kWidth * 3, kHeight); });
}
Step kvSwapRedBlue()
{
    return inPlace([](std::uint8_t* b) { ImgSwapRedBlue(b, kWidth, kHeight); });
}
Step kvMakeGray()
{
    // Graying twice would feed already gray pixels to the second run, so the picture is restored
    // between runs.
    return inPlaceFresh([](std::uint8_t* b) { ImgMakeGray(b, kWidth, kHeight); });
}
Step kvMirror()
{
    return inPlace([](std::uint8_t* b) { ImgMirror(b, kWidth, kHeight); });
}
Step kvCrop()
{
    // The last two numbers are the right and bottom edges, not a size: 1600 - 320 = 1280 and 900 -
    // 180 = 720, the size the vips peer crops. The returned block belongs to the caller, so each
    // run also pays for freeing it.
    return [] { win::freeBlock(ImgCrop(picture().data(), kWidth, kHeight, 320, 180, 1600, 900)); };
}
Step kvResizeDown()
{
    // The buffer holds three bytes per pixel with no row padding: 1280 * 720 * 3 = 2,764,800
    // bytes. Changing the target size means changing it here, in the call and in the peer's scale.
    return intoBuffer(1280 * 720 * 3,
                      [](std::uint8_t* out) { ImgResize(picture().data(), kWidth, kHeight, out, 1280, 720); });
}
Step kvResizeUp()
{
    return intoBuffer(2560 * 1440 * 3,
                      [](std::uint8_t* out) { ImgResize(picture().data(), kWidth, kHeight, out, 2560, 1440); });
}
Step kvSharpen()
{
    return intoBuffer(picture().size(),
                      [](std::uint8_t* out) { ImgSharpen(picture().data(), out, kWidth, kHeight, 50); });
}
Step kvBlur()
{
    return intoBuffer(picture().size(),
                      [](std::uint8_t* out) { ImgBlur(picture().data(), out, kWidth, kHeight, 100); });
}
// The picture after an in-place operation.
Bytes pictureAfter(int (*op)(std::uint8_t*, std::uint32_t, std::uint32_t))
{
    Bytes b = picture();
    op(b.data(), kWidth, kHeight);
    return b;
}
const Bytes& otherPicture()
{
    // Built on first use and kept until the program ends. The vips images made from it point
    // straight at these bytes, so they must not move or be freed while a pipeline runs.
    static const Bytes b = pictureAfter(ImgMirror);
    return b;
}
const Bytes& grayMap()
{
    // The map keeps three equal bytes per pixel, like any picture here; the vips peer takes a
    // single band of it.
    static const Bytes map = pictureAfter(ImgMakeGray);
    return map;
}
// The blends mix the other picture into the picture, each time afresh.
Step kvBlend()
{
    // Without the restore, repeated blends would drift towards the other picture: 100 mixed with
    // 200 at one half gives 150, then 175, and so on.
    return inPlaceFresh(
        [](std::uint8_t* dst) { ImgBlend(dst, kWidth, kHeight, otherPicture().data(), kWidth, kHeight, 0, 0, 0.5); });
}
Step kvBlendKeyed()
{
    return inPlaceFresh([](std::uint8_t* dst) {
        // The key is the colour of the other picture's first pixel, so at least that pixel matches
        // it. The vips peer takes its key from the same place.
        const std::uint8_t* k = otherPicture().data();
        ImgBlendKeyed(dst, kWidth, kHeight, otherPicture().data(), kWidth, kHeight, 0, 0, 0.5, RGB(k[0], k[1], k[2]));
    });
}
Step kvBlendWithAlphaMap()
{
    return inPlaceFresh([](std::uint8_t* dst) {
        BlendWithAlphaMap(dst, kWidth, kHeight, otherPicture().data(), kWidth, kHeight, grayMap().data(), kWidth,
                          kHeight, 0, 0, 1.0, 0, 0);
    });
}
Step kvFillRgbBuffer()
{
    // The three channel values differ, so the fill has to repeat a three-byte pattern, while the
    // memset peer repeats a single byte.
    return intoBuffer(picture().size(), [](std::uint8_t* b) { FillRgbBuffer(b, kWidth, kHeight, RGB(1, 2, 3)); });
}
Step kvLoadBmp()
{
    return [file = fileOf("picture.bmp")] {
        std::uint32_t w, h;
        win::freeBlock(ImgLoadBmp(file.c_str(), &w, &h));
    };
}
Step kvLoadJpeg()
{
    return [file = fileOf("picture.jpg")] {
        std::uint32_t w, h;
        win::freeBlock(ImgLoadJpeg(file.c_str(), &w, &h));
    };
}

// --- peers ------------------------------------------------------------------

Step qtLoad(const char* name)
{
    return [file = QString::fromStdString(fileOf(name))] {
        QImage image(file);
        benchmark::DoNotOptimize(image.constBits());
    };
}

// Reading the file's bytes and nothing else: the floor for an uncompressed reader.
Step copyLoadBmp()
{
    return [file = fileOf("picture.bmp")] {
        std::ifstream in(file, std::ios::binary);
        // A 24-bit BMP has 14 + 40 = 54 bytes of headers, and a row of 1920 * 3 = 5760 bytes is
        // already a multiple of four, so no padding needs counting. The buffer is allocated and
        // zeroed in every run, as part of the cost.
        std::vector<char> bytes(std::size_t(54) + std::size_t(kWidth) * kHeight * 3);
        in.read(bytes.data(), std::streamsize(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    };
}
Step copyFill()
{
    return intoBuffer(picture().size(), [](std::uint8_t* b) {
        std::memset(b, 7, picture().size());
        benchmark::DoNotOptimize(b);
    });
}

#ifdef KV_HAVE_VIPS
VipsImage* vipsOf(const Bytes& bytes)
{
    // libvips wraps this memory without copying it, so the bytes must outlive the returned image
    // and every pipeline built on it.
    return vips_image_new_from_memory(bytes.data(), bytes.size(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
}

// Builds the pipeline that make gives on the picture and writes its result to memory.
template <typename Make>
Step vipsRun(Make make)
{
    // libvips pipelines are lazy: make only connects operations, and the pixels are computed when
    // the result is written to memory. make must return a reference of its own and leave the
    // input's to this function.
    return [make] {
        VipsImage* in = vipsOf(picture());
        vipsWriteToMemory(make(in));
        g_object_unref(in);
    };
}

VipsImage* toUchar(VipsImage* in)
{
    // Takes over the caller's reference: the input is released here, and only the returned image
    // may be used afterwards. The cast keeps what it needs of the input alive.
    VipsImage* out = nullptr;
    vips_cast(in, &out, VIPS_FORMAT_UCHAR, nullptr);
    g_object_unref(in);
    return out;
}

VipsImage* matrixOf(int w, int h, std::initializer_list<double> values, double scale)
{
    VipsImage* m = vips_image_new_matrix(w, h);
    // Values are given row by row: with w = 3, index 4 lands in column 1, row 1. There must be no
    // more than w * h of them, since nothing checks the position.
    int i = 0;
    for (double v : values)
        *VIPS_MATRIX(m, i % w, i / w) = v, ++i;
    vips_image_set_double(m, "scale", scale);
    vips_image_set_double(m, "offset", 0);
    return m;
}

Step vipsFlipRows()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* o = nullptr;
        vips_flip(in, &o, VIPS_DIRECTION_VERTICAL, nullptr);
        return o;
    });
}
Step vipsMirror()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* o = nullptr;
        vips_flip(in, &o, VIPS_DIRECTION_HORIZONTAL, nullptr);
        return o;
    });
}
Step vipsSwapRedBlue()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* bands[3] = {};
        // The bands are taken in reverse, so a pixel (10, 20, 30) comes out as (30, 20, 10). The
        // joined image holds its own references, which lets the three local ones go before any
        // pixel is computed.
        for (int i = 0; i < 3; ++i)
            vips_extract_band(in, &bands[i], 2 - i, nullptr);
        VipsImage* o = nullptr;
        vips_bandjoin(bands, &o, 3, nullptr);
        for (VipsImage* b : bands)
            g_object_unref(b);
        return o;
    });
}
Step vipsMakeGray()
{
    return vipsRun([](VipsImage* in) {
        // One row of three weights turns three bands into one: (100, 150, 200) gives 29.9 + 88.05
        // + 22.8 = 140.75. The result is floating point, so it is cast back to bytes at the end.
        VipsImage* m = matrixOf(3, 1, {0.299, 0.587, 0.114}, 1);
        VipsImage* g = nullptr;
        vips_recomb(in, &g, m, nullptr);
        g_object_unref(m);
        // The single gray band is repeated to give three bands, as our in-place version leaves
        // them. All three entries are the same reference, so it is released once.
        VipsImage* bands[3] = {g, g, g};
        VipsImage* o = nullptr;
        vips_bandjoin(bands, &o, 3, nullptr);
        g_object_unref(g);
        return toUchar(o);
    });
}
Step vipsCrop()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* o = nullptr;
        vips_crop(in, &o, 320, 180, 1280, 720, nullptr);
        return o;
    });
}
Step vipsResize(double scale)
{
    return vipsRun([scale](VipsImage* in) {
        VipsImage* o = nullptr;
        VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
        // The matrix has the scale on its diagonal and zeros elsewhere, a pure resize: 1920 * 2/3
        // = 1280 across and 1080 * 2/3 = 720 down.
        vips_affine(in, &o, scale, 0, 0, scale, "interpolate", bilinear, nullptr);
        g_object_unref(bilinear);
        return o;
    });
}
Step vipsResizeDown()
{
    return vipsResize(2.0 / 3.0);
}
Step vipsResizeUp()
{
    return vipsResize(4.0 / 3.0);
}
Step vipsConv(std::vector<double> mask, double scale)
{
    // The mask is copied into the step, and it must hold nine values, read row by row. Each result
    // is the weighted sum divided by the scale.
    return vipsRun([mask, scale](VipsImage* in) {
        VipsImage* m = vips_image_new_matrix(3, 3);
        for (int i = 0; i < 9; ++i)
            *VIPS_MATRIX(m, i % 3, i / 3) = mask[std::size_t(i)];
        vips_image_set_double(m, "scale", scale);
        vips_image_set_double(m, "offset", 0);
        VipsImage* o = nullptr;
        vips_conv(in, &o, m, "precision", VIPS_PRECISION_INTEGER, nullptr);
        g_object_unref(m);
        return o;
    });
}
Step vipsSharpen()
{
    // The weights add up to 12 - 8 = 4, the same as the scale, so flat areas keep their value: (12
    // * 100 - 8 * 100) / 4 = 100.
    return vipsConv({-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4);
}
Step vipsBlur()
{
    // The centre weight is zero: each pixel becomes the mean of its eight neighbours, without its
    // own value.
    return vipsConv({1, 1, 1, 1, 0, 1, 1, 1, 1}, 8);
}
Step vipsBlend()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* other = vipsOf(otherPicture());
        VipsImage* images[2] = {in, other};
        VipsImage* sum = nullptr;
        // The sum is held in a wider type than a byte, so 200 + 100 = 300 does not overflow;
        // halving then brings it back to 150, within byte range.
        vips_sum(images, &sum, 2, nullptr);
        g_object_unref(other);
        VipsImage* half = nullptr;
        vips_linear1(sum, &half, 0.5, 0, "uchar", TRUE, nullptr);
        g_object_unref(sum);
        return half;
    });
}
Step vipsBlendKeyed()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* other = vipsOf(otherPicture());
        const std::uint8_t* k = otherPicture().data();
        double key[3] = {double(k[0]), double(k[1]), double(k[2])};
        VipsImage* eq = nullptr;
        // The comparison works band by band, giving 255 or 0 for each. The AND across bands then
        // leaves 255 only where all three match, so a pixel sharing just red and green with the
        // key is still blended.
        vips_equal_const(other, &eq, key, 3, nullptr);
        VipsImage* all = nullptr;
        vips_bandand(eq, &all, nullptr);
        g_object_unref(eq);
        VipsImage* mixed = nullptr;
        VipsImage* images[2] = {in, other};
        VipsImage* sum = nullptr;
        vips_sum(images, &sum, 2, nullptr);
        vips_linear1(sum, &mixed, 0.5, 0, "uchar", TRUE, nullptr);
        g_object_unref(sum);
        VipsImage* o = nullptr;
        // Where the other picture has the key colour, the original pixel is kept; elsewhere the
        // half-and-half mix is used.
        vips_ifthenelse(all, in, mixed, &o, nullptr);
        g_object_unref(all);
        g_object_unref(mixed);
        g_object_unref(other);
        return o;
    });
}
Step vipsBlendWithAlphaMap()
{
    return vipsRun([](VipsImage* in) {
        VipsImage* other = vipsOf(otherPicture());
        VipsImage* alpha3 = vipsOf(grayMap());
        VipsImage* alpha = nullptr;
        vips_extract_band(alpha3, &alpha, 0, nullptr);
        g_object_unref(alpha3);
        VipsImage* o = nullptr;
        // With blending on, the condition is a weight instead of a switch: 255 gives the other
        // picture, 0 the original, and values between mix the two in proportion.
        vips_ifthenelse(alpha, other, in, &o, "blend", TRUE, nullptr);
        g_object_unref(alpha);
        g_object_unref(other);
        return o;
    });
}
Step vipsLoadJpeg()
{
    return [file = fileOf("picture.jpg")] {
        // Sequential access lets the decoder deliver rows from top to bottom as the write asks for
        // them, so decoding takes place inside the write.
        vipsWriteToMemory(vips_image_new_from_file(file.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    };
}
#endif

std::vector<Match> matches()
{
    // Kept outside the table because its peers depend on the build: Qt is there in any case, vips
    // only when available.
    std::vector<std::pair<const char*, MakeStep>> jpegPeers{{"qt", [] { return qtLoad("picture.jpg"); }}};
#ifdef KV_HAVE_VIPS
    jpegPeers.push_back({"vips", vipsLoadJpeg});
#endif
    // Operations whose only peer is vips drop out of a build without it, leaving the fill and the
    // two loads. The entries are functions, not finished steps, so buffers and files are made only
    // when a step is asked for.
    return {
#ifdef KV_HAVE_VIPS
        {"FlipRows", kvFlipRows, {{"vips", vipsFlipRows}}},
        {"SwapRedBlue", kvSwapRedBlue, {{"vips", vipsSwapRedBlue}}},
        {"MakeGray", kvMakeGray, {{"vips", vipsMakeGray}}},
        {"Mirror", kvMirror, {{"vips", vipsMirror}}},
        {"Crop", kvCrop, {{"vips", vipsCrop}}},
        {"ResizeDown", kvResizeDown, {{"vips", vipsResizeDown}}},
        {"ResizeUp", kvResizeUp, {{"vips", vipsResizeUp}}},
        {"Sharpen", kvSharpen, {{"vips", vipsSharpen}}},
        {"Blur", kvBlur, {{"vips", vipsBlur}}},
        {"Blend", kvBlend, {{"vips", vipsBlend}}},
        {"BlendKeyed", kvBlendKeyed, {{"vips", vipsBlendKeyed}}},
        {"BlendWithAlphaMap", kvBlendWithAlphaMap, {{"vips", vipsBlendWithAlphaMap}}},
#endif
        {"FillRgbBuffer", kvFillRgbBuffer, {{"memset", copyFill}}},
        {"LoadBmp", kvLoadBmp, {{"qt", [] { return qtLoad("picture.bmp"); }}, {"copy", copyLoadBmp}}},
        {"LoadJpeg", kvLoadJpeg, jpegPeers},
    };
}

} // namespace

int main(int argc, char** argv)
{
    return runMatches(argc, argv, matches);
}
