// Pixel operations and readers of the image library on a 1920 x 1080
// picture, each beside the closest operation of a peer in the same run:
// libvips through its C interface on one thread, Qt's image readers, or a
// plain copy of the same bytes. The table at the end gives our time over
// the peer's.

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
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kvbench;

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

void kvFlipRows(benchmark::State& state)
{
    Bytes b = picture();
    for (auto _ : state)
        ImgFlipRows(b.data(), kWidth * 3, kHeight);
    setBytes(state);
}
void kvSwapRedBlue(benchmark::State& state)
{
    Bytes b = picture();
    for (auto _ : state)
        ImgSwapRedBlue(b.data(), kWidth, kHeight);
    setBytes(state);
}
void kvMakeGray(benchmark::State& state)
{
    Bytes b(picture().size());
    for (auto _ : state) {
        state.PauseTiming();
        b = picture();
        state.ResumeTiming();
        ImgMakeGray(b.data(), kWidth, kHeight);
    }
    setBytes(state);
}
void kvMirror(benchmark::State& state)
{
    Bytes b = picture();
    for (auto _ : state)
        ImgMirror(b.data(), kWidth, kHeight);
    setBytes(state);
}
void kvCrop(benchmark::State& state)
{
    for (auto _ : state)
        win::freeBlock(ImgCrop(picture().data(), kWidth, kHeight, 320, 180, 1600, 900));
    setBytes(state);
}
void kvResizeDown(benchmark::State& state)
{
    Bytes out(1280 * 720 * 3);
    for (auto _ : state)
        ImgResize(picture().data(), kWidth, kHeight, out.data(), 1280, 720);
    setBytes(state);
}
void kvResizeUp(benchmark::State& state)
{
    Bytes out(2560 * 1440 * 3);
    for (auto _ : state)
        ImgResize(picture().data(), kWidth, kHeight, out.data(), 2560, 1440);
    setBytes(state);
}
void kvSharpen(benchmark::State& state)
{
    Bytes out(picture().size());
    for (auto _ : state)
        ImgSharpen(picture().data(), out.data(), kWidth, kHeight, 50);
    setBytes(state);
}
void kvBlur(benchmark::State& state)
{
    Bytes out(picture().size());
    for (auto _ : state)
        ImgBlur(picture().data(), out.data(), kWidth, kHeight, 100);
    setBytes(state);
}
const Bytes& otherPicture()
{
    static const Bytes b = [] {
        Bytes o = picture();
        ImgMirror(o.data(), kWidth, kHeight);
        return o;
    }();
    return b;
}
void kvBlend(benchmark::State& state)
{
    Bytes dst = picture();
    for (auto _ : state)
        ImgBlend(dst.data(), kWidth, kHeight, otherPicture().data(), kWidth, kHeight, 0, 0, 0.5);
    setBytes(state);
}
void kvBlendKeyed(benchmark::State& state)
{
    Bytes dst = picture();
    const std::uint8_t* k = otherPicture().data();
    for (auto _ : state)
        ImgBlendKeyed(dst.data(), kWidth, kHeight, otherPicture().data(), kWidth, kHeight, 0, 0, 0.5,
                      RGB(k[0], k[1], k[2]));
    setBytes(state);
}
void kvBlendWithAlphaMap(benchmark::State& state)
{
    Bytes dst = picture();
    Bytes map = picture();
    ImgMakeGray(map.data(), kWidth, kHeight);
    for (auto _ : state)
        BlendWithAlphaMap(dst.data(), kWidth, kHeight, otherPicture().data(), kWidth, kHeight, map.data(), kWidth,
                          kHeight, 0, 0, 1.0, 0, 0);
    setBytes(state);
}
void kvFillRgbBuffer(benchmark::State& state)
{
    Bytes b(picture().size());
    for (auto _ : state)
        FillRgbBuffer(b.data(), kWidth, kHeight, RGB(1, 2, 3));
    setBytes(state);
}
void kvLoadBmp(benchmark::State& state)
{
    const std::string file = fileOf("picture.bmp");
    std::uint32_t w, h;
    for (auto _ : state)
        win::freeBlock(ImgLoadBmp(file.c_str(), &w, &h));
    setBytes(state);
}
void kvLoadJpeg(benchmark::State& state)
{
    const std::string file = fileOf("picture.jpg");
    std::uint32_t w, h;
    for (auto _ : state)
        win::freeBlock(ImgLoadJpeg(file.c_str(), &w, &h));
    setBytes(state);
}

// --- peers ------------------------------------------------------------------

void qtLoad(benchmark::State& state, const char* name)
{
    const QString file = QString::fromStdString(fileOf(name));
    for (auto _ : state) {
        QImage image(file);
        benchmark::DoNotOptimize(image.constBits());
    }
    setBytes(state);
}
void qtLoadBmp(benchmark::State& state) { qtLoad(state, "picture.bmp"); }
void qtLoadJpeg(benchmark::State& state) { qtLoad(state, "picture.jpg"); }

// Reading the file's bytes and nothing else: the floor for an uncompressed reader.
void copyLoadBmp(benchmark::State& state)
{
    const std::string file = fileOf("picture.bmp");
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes(std::size_t(54) + std::size_t(kWidth) * kHeight * 3);
        in.read(bytes.data(), std::streamsize(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
}
void copyFill(benchmark::State& state)
{
    Bytes b(picture().size());
    for (auto _ : state) {
        std::memset(b.data(), 7, b.size());
        benchmark::DoNotOptimize(b.data());
    }
    setBytes(state);
}

#ifdef KV_HAVE_VIPS
VipsImage* vipsOf(const Bytes& bytes)
{
    return vips_image_new_from_memory(bytes.data(), bytes.size(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
}

// Runs the pipeline that make builds and writes its result to memory.
template <typename Make>
void vipsRun(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        VipsImage* in = vipsOf(picture());
        VipsImage* out = make(in);
        if (!out) {
            state.SkipWithError(vips_error_buffer());
            vips_error_clear();
            g_object_unref(in);
            break;
        }
        std::size_t size = 0;
        void* memory = vips_image_write_to_memory(out, &size);
        g_free(memory);
        g_object_unref(out);
        g_object_unref(in);
    }
    setBytes(state);
}

VipsImage* toUchar(VipsImage* in)
{
    VipsImage* out = nullptr;
    vips_cast(in, &out, VIPS_FORMAT_UCHAR, nullptr);
    g_object_unref(in);
    return out;
}

VipsImage* matrixOf(int w, int h, std::initializer_list<double> values, double scale)
{
    VipsImage* m = vips_image_new_matrix(w, h);
    int i = 0;
    for (double v : values)
        *VIPS_MATRIX(m, i % w, i / w) = v, ++i;
    vips_image_set_double(m, "scale", scale);
    vips_image_set_double(m, "offset", 0);
    return m;
}

void vipsFlipRows(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) { VipsImage* o = nullptr; vips_flip(in, &o, VIPS_DIRECTION_VERTICAL, nullptr); return o; });
}
void vipsMirror(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) { VipsImage* o = nullptr; vips_flip(in, &o, VIPS_DIRECTION_HORIZONTAL, nullptr); return o; });
}
void vipsSwapRedBlue(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) {
        VipsImage* bands[3] = {};
        for (int i = 0; i < 3; ++i)
            vips_extract_band(in, &bands[i], 2 - i, nullptr);
        VipsImage* o = nullptr;
        vips_bandjoin(bands, &o, 3, nullptr);
        for (VipsImage* b : bands)
            g_object_unref(b);
        return o;
    });
}
void vipsMakeGray(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) {
        VipsImage* m = matrixOf(3, 1, {0.299, 0.587, 0.114}, 1);
        VipsImage* g = nullptr;
        vips_recomb(in, &g, m, nullptr);
        g_object_unref(m);
        VipsImage* bands[3] = {g, g, g};
        VipsImage* o = nullptr;
        vips_bandjoin(bands, &o, 3, nullptr);
        g_object_unref(g);
        return toUchar(o);
    });
}
void vipsCrop(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) { VipsImage* o = nullptr; vips_crop(in, &o, 320, 180, 1280, 720, nullptr); return o; });
}
void vipsResize(benchmark::State& s, double scale)
{
    vipsRun(s, [scale](VipsImage* in) {
        VipsImage* o = nullptr;
        VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
        vips_affine(in, &o, scale, 0, 0, scale, "interpolate", bilinear, nullptr);
        g_object_unref(bilinear);
        return o;
    });
}
void vipsResizeDown(benchmark::State& s) { vipsResize(s, 2.0 / 3.0); }
void vipsResizeUp(benchmark::State& s) { vipsResize(s, 4.0 / 3.0); }
void vipsConv(benchmark::State& s, std::initializer_list<double> mask, double scale)
{
    vipsRun(s, [&](VipsImage* in) {
        VipsImage* m = matrixOf(3, 3, mask, scale);
        VipsImage* o = nullptr;
        vips_conv(in, &o, m, "precision", VIPS_PRECISION_INTEGER, nullptr);
        g_object_unref(m);
        return o;
    });
}
void vipsSharpen(benchmark::State& s) { vipsConv(s, {-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4); }
void vipsBlur(benchmark::State& s) { vipsConv(s, {1, 1, 1, 1, 0, 1, 1, 1, 1}, 8); }
void vipsBlend(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) {
        VipsImage* other = vipsOf(otherPicture());
        VipsImage* images[2] = {in, other};
        VipsImage* sum = nullptr;
        vips_sum(images, &sum, 2, nullptr);
        g_object_unref(other);
        VipsImage* half = nullptr;
        vips_linear1(sum, &half, 0.5, 0, "uchar", TRUE, nullptr);
        g_object_unref(sum);
        return half;
    });
}
void vipsBlendKeyed(benchmark::State& s)
{
    vipsRun(s, [](VipsImage* in) {
        VipsImage* other = vipsOf(otherPicture());
        const std::uint8_t* k = otherPicture().data();
        double key[3] = {double(k[0]), double(k[1]), double(k[2])};
        VipsImage* eq = nullptr;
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
        vips_ifthenelse(all, in, mixed, &o, nullptr);
        g_object_unref(all);
        g_object_unref(mixed);
        g_object_unref(other);
        return o;
    });
}
void vipsBlendWithAlphaMap(benchmark::State& s)
{
    static const Bytes map = [] {
        Bytes m = picture();
        ImgMakeGray(m.data(), kWidth, kHeight);
        return m;
    }();
    vipsRun(s, [](VipsImage* in) {
        VipsImage* other = vipsOf(otherPicture());
        VipsImage* alpha3 = vipsOf(map);
        VipsImage* alpha = nullptr;
        vips_extract_band(alpha3, &alpha, 0, nullptr);
        g_object_unref(alpha3);
        VipsImage* o = nullptr;
        vips_ifthenelse(alpha, other, in, &o, "blend", TRUE, nullptr);
        g_object_unref(alpha);
        g_object_unref(other);
        return o;
    });
}
void vipsLoadJpeg(benchmark::State& state)
{
    const std::string file = fileOf("picture.jpg");
    for (auto _ : state) {
        VipsImage* image = vips_image_new_from_file(file.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        std::size_t size = 0;
        g_free(vips_image_write_to_memory(image, &size));
        g_object_unref(image);
    }
    setBytes(state);
}
#endif

std::vector<Pair> pairs()
{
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
        {"FillRgbBuffer", kvFillRgbBuffer, {{"memset", copyFill}}},
        {"LoadBmp", kvLoadBmp, {{"qt", qtLoadBmp}, {"copy", copyLoadBmp}}},
        {"LoadJpeg", kvLoadJpeg, {{"qt", qtLoadJpeg}, {"vips", vipsLoadJpeg}}},
#else
        {"FlipRows", kvFlipRows, {}},
        {"SwapRedBlue", kvSwapRedBlue, {}},
        {"MakeGray", kvMakeGray, {}},
        {"Mirror", kvMirror, {}},
        {"Crop", kvCrop, {}},
        {"ResizeDown", kvResizeDown, {}},
        {"ResizeUp", kvResizeUp, {}},
        {"Sharpen", kvSharpen, {}},
        {"Blur", kvBlur, {}},
        {"Blend", kvBlend, {}},
        {"BlendKeyed", kvBlendKeyed, {}},
        {"BlendWithAlphaMap", kvBlendWithAlphaMap, {}},
        {"FillRgbBuffer", kvFillRgbBuffer, {{"memset", copyFill}}},
        {"LoadBmp", kvLoadBmp, {{"qt", qtLoadBmp}, {"copy", copyLoadBmp}}},
        {"LoadJpeg", kvLoadJpeg, {{"qt", qtLoadJpeg}}},
#endif
    };
}

} // namespace

int main(int argc, char** argv)
{
    return runPairs(argc, argv, pairs);
}
