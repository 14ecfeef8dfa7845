// The shadow and glow builders of graphic objects on a 1920 x 1080 picture,
// and one smoothing pass over a mask of that size. Each is compared with
// the straightforward per-pixel smoothing (SmoothPixel at every pixel, the
// form the fast pass is proved equal to) and, for the single pass, with a
// 3 x 3 integer convolution of libvips, in the same iterations on one thread
// and on all.

// GLib's headers use Qt's keyword names as identifiers.
#define QT_NO_KEYWORDS

#include "BenchSupport.h"

#include "imaging/AlphaMap.h"
#include "model/GraphicObject.h"

#include <cstring>
#include <memory>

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
    return [out = Bytes(mask().size())]() mutable {
        CGraphicObject::SmoothMask(mask().data(), out.data(), kWidth, kHeight, kStrength, 255, 0, 0);
        benchmark::DoNotOptimize(out.data());
    };
}

kvbench::Step smoothPerPixel()
{
    return [out = Bytes(mask().size())]() mutable {
        perPixelPass(mask().data(), out.data(), kWidth, kHeight, kStrength);
        benchmark::DoNotOptimize(out.data());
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
        vips_conv(in, &out, m, "precision", VIPS_PRECISION_INTEGER, nullptr);
        kvbench::vipsWriteToMemory(out);
        g_object_unref(m);
        g_object_unref(in);
    };
}
#endif

kvbench::Step glowOurs(int width)
{
    // Made once: a new object reads the profile for its font.
    auto o = std::make_shared<CGraphicObject>();
    return [o, width] {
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
        return matches;
    });
}
