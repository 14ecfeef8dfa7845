// The shadow and glow builders of graphic objects on a 1920 x 1080 picture,
// and one smoothing pass over a mask of that size. Each is compared with
// the straightforward per-pixel smoothing (SmoothPixel at every pixel, the
// form the fast pass is proved equal to) and, for the single pass, with a
// 3 x 3 integer convolution of libvips on one thread.
//
// Then what an author waits for in the editor: a drop shadow and a glow of a
// 512 x 512 bitmap at the dialog's default width of 20 (ten cycles of three
// passes over 532 x 532), against libvips doing the same 30 passes of its 3 x 3
// integer convolution over the same enlarged mask, and against the one
// Gaussian blur of the same spread (sigma = sqrt(30 x 0.75)); and a bitmap of
// 1024 x 576 resampled to 1920 x 1080 after a resize, against libvips'
// bilinear affine to the same size. Ours and the peers run in the same
// iterations, on one thread and on all, with the same count on both sides.

// GLib's headers use Qt's keyword names as identifiers.
#define QT_NO_KEYWORDS

#include "BenchSupport.h"

#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"
#include "model/GraphicObject.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace model;

namespace {

using kvbench::Bytes;
using kvbench::kHeight;
using kvbench::kWidth;

// The picture's red bytes as a gray mask.
const Bytes& mask()
{
    static const Bytes bytes = [] {
        Bytes b = kvbench::picture();
        for (std::size_t i = 0; i < b.size(); i += 3)
            b[i + 1] = b[i + 2] = b[i];
        return b;
    }();
    return bytes;
}

constexpr int kStrength = 60;
constexpr COLORREF kShadow = RGB(40, 40, 40);

void perPixelPass(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t w, std::uint32_t h, int strength)
{
    const double f = std::clamp(strength, 0, 100) * 0.01;
    for (std::uint32_t i = 0; i < h; ++i)
        for (std::uint32_t j = 0; j < w; ++j) {
            std::uint8_t* d = dst + (std::size_t(i) * w + j) * 3;
            d[0] = d[1] = d[2] = CGraphicObject::SmoothPixel(src, w, h, i, j, f);
        }
}

kvbench::Step smoothOurs()
{
    return [out = std::make_shared<Bytes>(mask().size())] {
        CGraphicObject::SmoothMask(mask().data(), out->data(), kWidth, kHeight, kStrength, 255, 0, 0);
        benchmark::DoNotOptimize(out->data());
    };
}

kvbench::Step smoothPerPixel()
{
    return [out = std::make_shared<Bytes>(mask().size())] {
        perPixelPass(mask().data(), out->data(), kWidth, kHeight, kStrength);
        benchmark::DoNotOptimize(out->data());
    };
}

#ifdef KV_HAVE_VIPS
kvbench::Step smoothVips()
{
    return [] {
        VipsImage* in = vips_image_new_from_memory(mask().data(), mask().size(), kWidth, kHeight, 3,
                                                   VIPS_FORMAT_UCHAR);
        VipsImage* m = vips_image_new_matrix(3, 3);
        for (int i = 0; i < 9; ++i)
            *VIPS_MATRIX(m, i % 3, i / 3) = i == 4 ? 16 : 3;
        vips_image_set_double(m, "scale", 40);
        vips_image_set_double(m, "offset", 0);
        VipsImage* out = nullptr;
        if (vips_conv(in, &out, m, "precision", VIPS_PRECISION_INTEGER, nullptr))
            out = nullptr;
        g_object_unref(m);
        g_object_unref(in);
        kvbench::vipsWriteToMemory(out);
    };
}
#endif

kvbench::Step glowOurs(int width)
{
    // Made once: a new object reads the profile for its font.
    return [o = std::make_shared<CGraphicObject>(), width] {
        o->MakeImageGlow(kvbench::picture().data(), kWidth, kHeight, 1, RGB(0, 0, 0), kShadow, width, 0, 200);
        benchmark::DoNotOptimize(o->m_pImage[2].data());
    };
}

// The same glow with the straightforward pass: mask, fill and schedule.
kvbench::Step glowPerPixel(int width)
{
    return [width] {
        const std::uint32_t w = kWidth + std::uint32_t(width);
        const std::uint32_t h = kHeight + std::uint32_t(width);
        const std::size_t margin = std::size_t(width / 2);
        Bytes colour(std::size_t(w) * h * 3);
        FillRgbBuffer(colour.data(), w, h, kShadow);
        Bytes m(colour.size());
        const Bytes& src = kvbench::picture();
        for (std::size_t i = 0; i < kHeight; ++i)
            for (std::size_t j = 0; j < kWidth; ++j) {
                const std::uint8_t* s = &src[(i * kWidth + j) * 3];
                if (s[0] || s[1] || s[2])
                    std::memset(&m[((margin + i) * w + margin + j) * 3], 200, 3);
            }
        Bytes out(m.size());
        if (width < 11) {
            perPixelPass(m.data(), out.data(), w, h, width * 10);
        } else {
            for (int k = 0; k < width - 10; ++k) {
                perPixelPass(m.data(), out.data(), w, h, 100);
                perPixelPass(out.data(), m.data(), w, h, 100);
                perPixelPass(m.data(), out.data(), w, h, 100);
            }
        }
        benchmark::DoNotOptimize(out.data());
    };
}

// The editor's effects on a bitmap of 512 x 512.
constexpr std::uint32_t kBitmapSide = 512;
constexpr int kDialogWidth = 20;
constexpr int kPasses = 3 * (kDialogWidth - 10);
constexpr std::uint32_t kGlowSide = kBitmapSide + kDialogWidth;
constexpr std::uint32_t kSourceWidth = 1024;
constexpr std::uint32_t kSourceHeight = 576;

// The top-left w x h of the picture.
Bytes cut(std::uint32_t w, std::uint32_t h)
{
    Bytes out;
    out.reserve(std::size_t(w) * h * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = &kvbench::picture()[std::size_t(y) * kWidth * 3];
        out.insert(out.end(), row, row + std::size_t(w) * 3);
    }
    return out;
}

const Bytes& bitmap512()
{
    static const Bytes bytes = cut(kBitmapSide, kBitmapSide);
    return bytes;
}

const Bytes& bitmapToResample()
{
    static const Bytes bytes = cut(kSourceWidth, kSourceHeight);
    return bytes;
}

// A shadow (Average) or a glow (Outer) as the view's commands make them.
kvbench::Step softCopyOurs(std::int32_t type)
{
    return [o = std::make_shared<CGraphicObject>(), type] {
        o->MakeImageGlow(bitmap512().data(), kBitmapSide, kBitmapSide, 0, 0, kShadow, kDialogWidth, type, 255);
        benchmark::DoNotOptimize(o->m_pImage[2].data());
    };
}

#ifdef KV_HAVE_VIPS
// The enlarged mask the glow smooths: 255 over the bitmap, 0 around it.
VipsImage* enlargedMask()
{
    static const Bytes white(std::size_t(kBitmapSide) * kBitmapSide * 3, 255);
    VipsImage* in = vips_image_new_from_memory(white.data(), white.size(), kBitmapSide, kBitmapSide, 3,
                                               VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    vips_embed(in, &out, kDialogWidth / 2, kDialogWidth / 2, kGlowSide, kGlowSide, nullptr);
    g_object_unref(in);
    return out;
}

// The same 30 passes of the eight neighbours' mean.
kvbench::Step softCopyVipsPasses()
{
    return [] {
        VipsImage* m = vips_image_new_matrix(3, 3);
        for (int i = 0; i < 9; ++i)
            *VIPS_MATRIX(m, i % 3, i / 3) = i == 4 ? 0 : 1;
        vips_image_set_double(m, "scale", 8);
        vips_image_set_double(m, "offset", 0);
        VipsImage* image = enlargedMask();
        for (int pass = 0; pass < kPasses && image; ++pass) {
            VipsImage* next = nullptr;
            if (vips_conv(image, &next, m, "precision", VIPS_PRECISION_INTEGER, nullptr))
                next = nullptr;
            g_object_unref(image);
            image = next;
            // Each pass reads the last one's pixels, as ours does.
            if (image) {
                if (VipsImage* copy = vips_image_copy_memory(image)) {
                    g_object_unref(image);
                    image = copy;
                }
            }
        }
        g_object_unref(m);
        kvbench::vipsWriteToMemory(image);
    };
}

// One Gaussian blur with the spread of the 30 passes.
kvbench::Step softCopyVipsGauss()
{
    return [] {
        const double sigma = std::sqrt(kPasses * 0.75);
        VipsImage* in = enlargedMask();
        VipsImage* out = nullptr;
        if (vips_gaussblur(in, &out, sigma, "precision", VIPS_PRECISION_INTEGER, nullptr))
            out = nullptr;
        g_object_unref(in);
        kvbench::vipsWriteToMemory(out);
    };
}

kvbench::Step resampleVips()
{
    return [] {
        const double scale = double(kWidth) / kSourceWidth;
        VipsImage* in = vips_image_new_from_memory(bitmapToResample().data(), bitmapToResample().size(),
                                                   kSourceWidth, kSourceHeight, 3, VIPS_FORMAT_UCHAR);
        VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
        VipsImage* out = nullptr;
        if (vips_affine(in, &out, scale, 0, 0, scale, "interpolate", bilinear, nullptr))
            out = nullptr;
        g_object_unref(bilinear);
        g_object_unref(in);
        kvbench::vipsWriteToMemory(out);
    };
}
#endif

// What the view does after a resize: a new block, and the original resampled into it.
kvbench::Step resampleOurs()
{
    return [] {
        Bytes out(std::size_t(kWidth) * kHeight * 3);
        ImgResize(bitmapToResample().data(), kSourceWidth, kSourceHeight, out.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(out.data());
    };
}

} // namespace

int main(int argc, char** argv)
{
    return kvbench::runMatches(argc, argv, [] {
        std::vector<kvbench::Match> matches;
        kvbench::Match smooth{"smooth_pass", smoothOurs, {{"per_pixel", smoothPerPixel}}};
#ifdef KV_HAVE_VIPS
        smooth.peers.push_back({"vips", smoothVips});
#endif
        matches.push_back(smooth);
        for (const auto& [name, width] : {std::pair<const char*, int>{"image_glow_w8", 8}, {"image_glow_w14", 14}})
            matches.push_back(
                {name, [w = width] { return glowOurs(w); }, {{"per_pixel", [w = width] { return glowPerPixel(w); }}}});
        for (const auto& [name, type] : {std::pair<const char*, std::int32_t>{"drop_shadow_512", 0}, {"glow_512", 2}}) {
            kvbench::Match soft{name, [t = type] { return softCopyOurs(t); }, {}};
#ifdef KV_HAVE_VIPS
            soft.peers.push_back({"vips_conv_x30", softCopyVipsPasses});
            soft.peers.push_back({"vips_gauss", softCopyVipsGauss});
#endif
            matches.push_back(soft);
        }
        kvbench::Match resample{"resample_1080p", resampleOurs, {}};
#ifdef KV_HAVE_VIPS
        resample.peers.push_back({"vips", resampleVips});
#endif
        matches.push_back(resample);
        return matches;
    });
}
