// Raster faces: the sizes they come in and their crisp drawing.

#include "GdiTestPixels.h"

#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace gdi;

namespace {

std::unique_ptr<Font> fontOf(const char* face, int height, std::uint8_t quality = DEFAULT_QUALITY)
{
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = quality;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return Font::create(lf);
}

int cellOf(const Font& font)
{
    return font.textMetrics().height;
}

TEST(GdiRasterFace, TheMapperTakesASizeTheFaceComesIn)
{
    const int smallest = cellOf(*fontOf("MS Sans Serif", 13));
    const struct {
        const char* name;
        const char* face;
        int height;
        int sameAsHeight; // the request that gives the same size
    } cases[] = {
        {"below the smallest size", "MS Sans Serif", 10, 13},
        {"height 0 is the default, the smallest", "MS Sans Serif", 0, 13},
        {"between two sizes takes the lower", "MS Sans Serif", 19, 16},
        {"a character height", "MS Sans Serif", -11, 13},
        {"beyond the largest", "MS Sans Serif", 80, 37},
        {"the name in any case", "ms sans serif", 14, 13},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cellOf(*fontOf(row.face, row.height)), cellOf(*fontOf("MS Sans Serif", row.sameAsHeight)));
    }
    EXPECT_LE(smallest, 13);
    EXPECT_GE(smallest, 11) << "a 13-pixel cell is not drawn as a 10-pixel one";
    EXPECT_LT(cellOf(*fontOf("Arial", 10)), smallest) << "TrueType faces take any size";
}

// A caption in "MS Sans Serif" of height 10, as text buttons draw it: solid
// and at least as tall as the face's smallest size, whatever the quality.
TEST(GdiRasterFace, CaptionsAreCrispAndFullSized)
{
    QImage image = kvtest::whiteImage(80, 30);
    auto dc = DeviceContext::createOnImage(image);
    auto font = fontOf("MS Sans Serif", 10, ANTIALIASED_QUALITY);
    EXPECT_FALSE(font->antialiased());
    dc->selectFont(font.get());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(RGB(0, 0, 0));
    dc->textOut(2, 2, std::string_view("HOME"));
    dc->selectFont(stockFont(SYSTEM_FONT));

    std::set<QRgb> colours;
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            colours.insert(p);
            if (p != 0xFFFFFF) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_EQ(colours, (std::set<QRgb>{0x000000, 0xFFFFFF})) << "no grey edges";
    EXPECT_GE(bottom - top + 1, 8) << "capitals of the smallest size are 8 pixels tall";
}

} // namespace
