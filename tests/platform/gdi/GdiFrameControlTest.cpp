// Frame controls and edges against fixed pixel maps of the classic look.

#include "GdiTestPixels.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/SystemColors.h"

#include <gtest/gtest.h>

using namespace gdi;
using kvtest::PixelMap;
using kvtest::pixelMap;

namespace {

// Face, shadow and 3-D light of the classic table.
const std::map<QRgb, char> kLegend = {{0xC0C0C0, 'f'}, {0x808080, 's'}, {0xDFDFDF, 'l'}};

// Draws one control over the whole image and returns its pixel map. The image starts out red,
// which is neither black, white nor in the legend, so a pixel the control leaves unpainted is not
// taken for part of its look.
PixelMap drawControl(int width, int height, unsigned type, unsigned state)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFFFF0000);
    auto dc = DeviceContext::createOnImage(image);
    EXPECT_TRUE(drawFrameControl(*dc, {0, 0, width, height}, type, state));
    return pixelMap(image, kLegend);
}

} // namespace

TEST(GdiFrameControl, PushButtonsInTheirFourLooks)
{
    struct Case {
        const char* name;
        unsigned state;
        PixelMap expected;
    };
    // The size of 7 by 6 is not square, so swapped axes would show. Pushed changes nothing on a
    // flat button: the last case expects the same map as "flat".
    const Case cases[] = {
        {"normal", 0, {"......#", ".lllls#", ".lfffs#", ".lfffs#", ".sssss#", "#######"}},
        {"pushed", DFCS_PUSHED, {"#######", "#sssss#", "#sfffs#", "#sfffs#", "#sssss#", "#######"}},
        {"flat", DFCS_FLAT, {"sssssss", "sfffffs", "sfffffs", "sfffffs", "sfffffs", "sssssss"}},
        {"mono", DFCS_MONO, {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}},
        {"flat and pushed", DFCS_FLAT | DFCS_PUSHED,
         {"sssssss", "sfffffs", "sfffffs", "sfffffs", "sfffffs", "sssssss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawControl(7, 6, DFC_BUTTON, DFCS_BUTTONPUSH | c.state), c.expected);
    }
}

TEST(GdiFrameControl, ScrollArrowsPointUpAndDown)
{
    const PixelMap up = {
        "..............#",
        ".lllllllllllls#",
        ".lfffffffffffs#",
        ".lfffffffffffs#",
        ".lfffffffffffs#",
        ".lfffff#fffffs#",
        ".lffff###ffffs#",
        ".lfff#####fffs#",
        ".lff#######ffs#",
        ".lfffffffffffs#",
        ".lfffffffffffs#",
        ".lfffffffffffs#",
        ".lfffffffffffs#",
        ".sssssssssssss#",
        "###############",
    };
    EXPECT_EQ(drawControl(15, 15, DFC_SCROLL, DFCS_SCROLLUP), up);
    PixelMap down = up;
    // The glyph fills rows 5 to 8 with widths 1, 3, 5 and 7. Swapping the outer and the inner pair
    // turns it over within the same rows, and the frame stays as it is.
    std::swap(down[5], down[8]);
    std::swap(down[6], down[7]);
    EXPECT_EQ(drawControl(15, 15, DFC_SCROLL, DFCS_SCROLLDOWN), down);
    // Flat and held: a shadow frame and the glyph moved one pixel right and down.
    const PixelMap held = drawControl(15, 15, DFC_SCROLL, DFCS_SCROLLUP | DFCS_FLAT | DFCS_PUSHED);
    EXPECT_EQ(held[0], "sssssssssssssss");
    // The tip moves from row 5, column 7 to row 6, column 8, and the base from columns 4 to 10 of
    // row 8 to columns 5 to 11 of row 9.
    EXPECT_EQ(held[6], "sfffffff#fffffs");
    EXPECT_EQ(held[9], "sffff#######ffs");
}

TEST(GdiFrameControl, EdgesAdjustTheirRectangle)
{
    QImage image = kvtest::whiteImage(6, 6);
    auto dc = DeviceContext::createOnImage(image);
    win::Rect rect{0, 0, 6, 6};
    // The rectangle is changed in place: a sunken edge is two lines thick, so each side moves in
    // by 2 and 0..6 becomes 2..4.
    EXPECT_TRUE(drawEdge(*dc, rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(rect, (win::Rect{2, 2, 4, 4}));
    EXPECT_EQ(pixelMap(image, kLegend)[0], "sssss.");
    // The second row crosses both rings: shadow outside and black inside on the left, light inside
    // and white outside on the right.
    EXPECT_EQ(pixelMap(image, kLegend)[1], "s###l.");
    EXPECT_EQ(systemMetric(SM_CXEDGE), 2);
    EXPECT_EQ(sysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // A control type that is not drawn is reported with false.
    EXPECT_FALSE(drawFrameControl(*dc, {0, 0, 4, 4}, DFC_CAPTION, 0));
}
