// Raster faces: the sizes they come in and their crisp drawing.

#include "GdiTestPixels.h"

#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace gdi;

namespace {

std::unique_ptr<Font> fontOf(const char* face, int height, std::uint8_t quality = DEFAULT_QUALITY, int width = 0)
{
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = quality;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return Font::create(lf);
}

int cellOf(const Font& font)
{
    return font.textMetrics().height;
}

// The colours of a picture and the columns its ink spans.
struct Ink {
    std::set<QRgb> colours;
    int left = -1;
    int right = -1;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            ink.colours.insert(p);
            if (p != 0xFFFFFF) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    return ink;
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

    EXPECT_EQ(inkOf(image).colours, (std::set<QRgb>{0x000000, 0xFFFFFF})) << "no grey edges";
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GE(bottom - top + 1, 8) << "capitals of the smallest size are 8 pixels tall";
}

// A width on a raster face: the size still comes from the height, and the
// cell widens only by the whole multiple nearest to the width asked for,
// drawn as crisply as the face's own.
TEST(GdiRasterFace, AWidthWidensTheCellByWholeMultiples)
{
    const std::string_view text = "HOME menu";
    auto measure = [&](int width) {
        auto font = fontOf("MS Sans Serif", 10, DEFAULT_QUALITY, width);
        QImage image = kvtest::whiteImage(240, 30);
        auto dc = DeviceContext::createOnImage(image);
        dc->selectFont(font.get());
        dc->setBkMode(TRANSPARENT);
        dc->setTextColor(RGB(0, 0, 0));
        const win::Size extent = dc->textExtent(text);
        dc->textOut(2, 2, text);
        dc->selectFont(stockFont(SYSTEM_FONT));
        return std::pair{extent, inkOf(image)};
    };
    const auto [plain, plainInk] = measure(0);
    const int average = fontOf("MS Sans Serif", 10)->textMetrics().averageCharWidth;
    ASSERT_GT(average, 0);
    const struct {
        const char* name;
        int width;
        int factor;
    } cases[] = {
        {"no width, the face's own", 0, 1},
        {"the face's average", average, 1},
        {"a little wider keeps the face's own", average * 4 / 3, 1},
        {"twice the average doubles the cell", 2 * average, 2},
        {"three times triples it", 3 * average, 3},
        {"a tiny width never narrows it", 1, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto [extent, ink] = measure(row.width);
        EXPECT_EQ(extent.cy, plain.cy) << "the height still picks the size";
        EXPECT_EQ(ink.colours, (std::set<QRgb>{0x000000, 0xFFFFFF})) << "no smoothing";
        const int inkWidth = ink.right - ink.left, plainInkWidth = plainInk.right - plainInk.left;
        if (row.factor == 1) {
            EXPECT_EQ(extent.cx, plain.cx);
            EXPECT_EQ(inkWidth, plainInkWidth);
            continue;
        }
        // The widened stand-in is drawn from its outline, not its hinted
        // pixels, so its advances come within a pixel or two per character.
        EXPECT_NEAR(extent.cx, row.factor * plain.cx, row.factor * plain.cx / 8);
        EXPECT_NEAR(inkWidth, row.factor * plainInkWidth, row.factor * plainInkWidth / 8);
    }
    auto arial = fontOf("Arial", 10, NONANTIALIASED_QUALITY);
    auto wide = fontOf("Arial", 10, NONANTIALIASED_QUALITY, 3 * arial->textMetrics().averageCharWidth / 2);
    QImage image = kvtest::whiteImage(10, 10);
    auto dc = DeviceContext::createOnImage(image);
    dc->selectFont(arial.get());
    const int arialWidth = dc->textExtent(text).cx;
    dc->selectFont(wide.get());
    EXPECT_GT(dc->textExtent(text).cx, arialWidth * 5 / 4) << "outline faces take any width";
    dc->selectFont(stockFont(SYSTEM_FONT));
}

} // namespace
