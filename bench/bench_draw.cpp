// The drawing functions of the image library on a 1920 x 1080 picture,
// each beside QPainter::drawImage of the same pixels onto the same kind of
// target in the same iterations, on one thread and on all. The keyed draw
// is also set beside Qt drawing the picture with its key pixels made
// transparent beforehand, the nearest thing Qt does.

#include "BenchSupport.h"

#include "imaging/ImageLib.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <random>
#include <vector>

namespace {

using kvbench::Step;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr COLORREF kKey = RGB(0x10, 0x20, 0x30);

const std::vector<std::uint8_t>& picture()
{
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(std::size_t(kWidth) * kHeight * 3);
        std::mt19937 random(42);
        for (auto& b : p)
            b = std::uint8_t(random() & 0xF0); // few colours, so keyed drawing has work
        return p;
    }();
    return pixels;
}

// The same picture as Qt holds it.
const QImage& qtPicture()
{
    static const QImage image(picture().data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888);
    return image;
}

// With the key colour's pixels transparent.
const QImage& qtMaskedPicture()
{
    static const QImage image = [] {
        QImage masked = qtPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRgb key = qRgb(GetRValue(kKey), GetGValue(kKey), GetBValue(kKey));
        for (int y = 0; y < masked.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x)
                if (row[x] == key)
                    row[x] = 0;
        }
        return masked;
    }();
    return image;
}

// A target of the window's format and our context on it.
struct Target {
    Target() : image(kWidth, kHeight, QImage::Format_RGB32), dc(gdi::DeviceContext::createOnImage(image))
    {
        image.fill(0xFFFFFFFF);
    }
    QImage image;
    std::unique_ptr<gdi::DeviceContext> dc;
};

template <typename Draw>
Step ours(Draw draw)
{
    auto target = std::make_shared<Target>();
    return [target, draw] {
        draw(target->dc.get());
        benchmark::DoNotOptimize(target->image.constBits());
    };
}

// drawImage of `picture` into `to` (null: at the origin, unscaled).
Step qpainter(const QImage& picture, const QRect& to = {})
{
    auto target = std::make_shared<QImage>(kWidth, kHeight, QImage::Format_RGB32);
    target->fill(0xFFFFFFFF);
    return [target, &picture, to] {
        QPainter painter(target.get());
        if (to.isNull())
            painter.drawImage(0, 0, picture);
        else
            painter.drawImage(to, picture);
        painter.end();
        benchmark::DoNotOptimize(target->constBits());
    };
}

} // namespace

int main(int argc, char** argv)
{
    return kvbench::runMatches(argc, argv, [] {
        const auto plain = [] { return qpainter(qtPicture()); };
        const auto half = [] { return qpainter(qtPicture(), QRect(0, 0, kWidth / 2, kHeight / 2)); };
        std::vector<kvbench::Match> matches{
            {"ImgDraw",
             [] {
                 return ours(
                     [](HDC dc) { ImgDraw(dc, picture().data(), kWidth, kHeight, 0, 0, kWidth, kHeight, nullptr); });
             },
             {{"qpainter", plain}}},
            {"ImgStretchDraw",
             [] {
                 return ours(
                     [](HDC dc) { ImgStretchDraw(dc, picture().data(), kWidth, kHeight, 0, 0, kWidth, kHeight); });
             },
             {{"qpainter", plain}}},
            {"ImgStretchDrawHalf",
             [] {
                 return ours([](HDC dc) {
                     ImgStretchDraw(dc, picture().data(), kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2);
                 });
             },
             {{"qpainter", half}}},
            {"ImgDrawTransparent",
             [] { return ours([](HDC dc) { ImgDrawTransparent(dc, picture().data(), kWidth, kHeight, 0, 0, kKey); }); },
             {{"qpainter", plain}, {"qt_masked", [] { return qpainter(qtMaskedPicture()); }}}},
        };
        return matches;
    });
}
