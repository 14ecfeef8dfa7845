#include "GdiTestPixels.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/raster/SpanPainter.h"

#include <gtest/gtest.h>

namespace {

using kvtest::PixelMap;

constexpr QRgb kRed = 0xFFFF0000;

gdi::Coverage box(int left, int top, int right, int bottom)
{
    gdi::Coverage c;
    c.addRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    return c;
}

TEST(SpanPainter, PaintsOnlyInsideItsClip)
{
    QImage image = kvtest::whiteImage(6, 4);
    QRegion clip(QRect(1, 0, 2, 4));
    clip += QRect(4, 1, 1, 1);
    gdi::raster::SpanPainter(image, clip).paintSolid(box(0, 1, 6, 3), 0xFF000000, gdi::R2_COPYPEN);
    EXPECT_EQ(kvtest::pixelMap(image), (PixelMap{
                                           "......",
                                           ".##.#.",
                                           ".##...",
                                           "......",
                                       }));
}

TEST(SpanPainter, RasterOperationsCombineWithWhatIsThere)
{
    struct Row {
        const char* name;
        int rop2;
        QRgb pen;
        QRgb before;
        QRgb after;
    };
    const Row rows[] = {
        {"copy", gdi::R2_COPYPEN, kRed, 0xFF00FF00, kRed},
        {"nothing", gdi::R2_NOP, kRed, 0xFF00FF00, 0xFF00FF00},
        {"xor", gdi::R2_XORPEN, 0xFF0000FF, 0xFF00FF0F, 0xFF00FFF0},
        {"invert the target", gdi::R2_NOT, kRed, 0xFF123456, 0xFFEDCBA9},
        {"mask", gdi::R2_MASKPEN, 0xFFF0F0F0, 0xFF3C3C3C, 0xFF303030},
        {"white", gdi::R2_WHITE, kRed, 0xFF000000, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(row.before);
        gdi::raster::SpanPainter(image, QRegion(0, 0, 1, 1)).paintSolid(box(0, 0, 1, 1), row.pen, row.rop2);
        EXPECT_EQ(image.pixel(0, 0), row.after);
    }
}

TEST(SpanPainter, PerPixelColoursMayLeavePixelsAlone)
{
    QImage image = kvtest::whiteImage(4, 2);
    gdi::raster::SpanPainter(image, QRegion(0, 0, 4, 2))
        .paint(box(0, 0, 4, 2), gdi::R2_COPYPEN, [](int x, int y) -> std::optional<QRgb> {
            if ((x + y) % 2)
                return std::nullopt;
            return kRed;
        });
    EXPECT_EQ(kvtest::pixelMap(image, {{0xFF0000, 'r'}}), (PixelMap{"r.r.", ".r.r"}));
}

} // namespace
