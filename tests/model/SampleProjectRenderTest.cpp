// Renders a sample project, built here, with every object kind on two pages
// with both masters, into pictures under the test output folder. The page
// without text is also compared with a kept picture: every pixel of it is
// fixed (fills, axis-parallel and diagonal lines, images, keyed and blended
// images, tiles). Set KV_UPDATE_GOLDEN=1 to write the kept picture anew.

#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include "model/PageManager.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

using namespace model;

namespace {

using kvtest::makeImage;
using kvtest::makeObject;
using kvtest::solidImage;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

QString goldenPath()
{
    return QStringLiteral(KV_TEST_SOURCE_DIR "/model/golden/sample_page2.png");
}

// Red follows x and green follows y, so a shifted or mirrored picture changes its pixels. Pixel
// (10, 10) is RGB(60, 60, 225); within 40 by 40 no channel wraps.
COLORREF swirl(int x, int y)
{
    return RGB(std::uint8_t(x * 6), std::uint8_t(y * 6), std::uint8_t(255 - x * 3));
}

CGraphicObject& add(CPage& page, std::unique_ptr<CGraphicObject> o)
{
    // The returned reference is to the object itself, not to its place in the list, so it stays
    // good while more objects are added.
    page.m_pObjects.push_back(std::move(o));
    return *page.m_pObjects.back();
}

CGraphicObject& addShape(CPage& page, std::int32_t kind, win::Rect r, int style, COLORREF fill, COLORREF border)
{
    auto& o = add(page, makeObject(kind, r));
    o.m_nStyle = style;
    o.m_crColour = {fill, border, 0xFFFFFF};
    return o;
}

LOGFONT font(int height, int weight = 400)
{
    // A negative height asks for the character height without the internal leading, as in Win32;
    // the callers here pass negative values.
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfPitchAndFamily = 32;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

// Page 1: texts, buttons, circles, polygons, hot spot, video outline,
// paragraph, on a colour background. Page 2: images and straight shapes on
// a tiled background, no text.
struct SampleProject {
    // The manager owns the pages; page1 and page2 only point into it. They must stay the first and
    // last page, because render reaches them that way.
    CPageManager pm;
    CPage* page1;
    CPage* page2;

    SampleProject()
    {
        pm.m_nPageWidth = kWidth;
        pm.m_nPageHeight = kHeight;
        page1 = pm.AddPage(std::make_unique<CPage>());
        page2 = pm.NewPage();

        CPage& master = pm.MasterPage();
        master.m_crBackground = RGB(230, 230, 250);
        addShape(master, KIND_RECTANGLE, {0, 220, 320, 240}, 3, RGB(40, 40, 120), 0);
        addShape(master, KIND_HOTSPOT, {250, 5, 315, 40}, 0, 0, 0); // never shows under a page
        CPage& layer = pm.MasterLayer();
        auto& badge = add(layer, makeObject(KIND_BITMAP, {296, 216, 316, 236}, "badge"));
        // Draws a gold disc of radius 8 on the key colour. Pixel (10, 3) gives 49 and is gold,
        // while (10, 2) gives 64, which is not below 64, and is left out as transparent.
        badge.SetImage(0, 20, 20, makeImage(20, 20, [](int x, int y) {
                           return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 64 ? RGB(250, 200, 0) : RGB(255, 0, 255);
                       }));
        badge.m_bTransparent[0] = 1;
        badge.m_crColour[0] = RGB(255, 0, 255);

        page1->m_crBackground = RGB(250, 250, 240);
        auto& title = add(*page1, makeObject(KIND_TEXT, {10, 8, 11, 9}, "title"));
        title.m_strText = "Korvantis sample\r\nsecond line";
        title.m_logFont = font(-18, 700);
        title.m_crColour[0] = RGB(20, 20, 90);
        addShape(*page1, KIND_CIRCLE, {10, 60, 60, 110}, 0, RGB(250, 120, 120), RGB(120, 0, 0));
        addShape(*page1, KIND_CIRCLE, {70, 60, 120, 110}, 1, RGB(120, 250, 120), 0);
        addShape(*page1, KIND_CIRCLE, {130, 60, 180, 110}, 2, RGB(120, 120, 250), 0);
        auto& poly = addShape(*page1, KIND_POLYGON, {190, 60, 250, 110}, 0, RGB(250, 220, 90), RGB(90, 60, 0));
        // The points span 60 by 50, the size of the rectangle, and count from its corner, not from
        // the page's.
        poly.m_points = {{30, 0}, {60, 50}, {0, 50}};
        addShape(*page1, KIND_HOTSPOT, {260, 60, 310, 110}, 0, 0, 0);
        // One button for each state, 65 wide with gaps of 5: they start at x = 10, 80 and 150.
        for (int state = 0; state < 3; ++state) {
            auto& b = addShape(*page1, KIND_TEXTBUTTON, {10 + 70 * state, 120, 75 + 70 * state, 145}, 0,
                               0xC0C0C0, 0);
            b.m_strText = "Button";
            b.SetState(state);
        }
        auto& menu = addShape(*page1, KIND_TEXTBUTTON, {220, 120, 310, 145}, 0, 0, RGB(0, 0, 0));
        menu.m_nVariant = 1;
        menu.m_strText = "Menu item";
        menu.SetState(OBJSTATE_MOUSEOVER);
        auto& para = addShape(*page1, KIND_PARAGRAPH, {10, 150, 200, 215}, 1, RGB(30, 30, 30), 0);
        para.m_strText = "A paragraph text wraps its words into the box and shows a scroll strip when "
                         "there are more lines than the box can hold, as here.";
        para.m_logFont = font(-12);
        addShape(*page1, KIND_VIDEO, {210, 150, 310, 215}, 0, 0, RGB(0, 120, 0));

        page2->m_bTile = 1;
        // The tile is 4 cells wide but 3 high. Rows 2 and 0 have the same pattern, so stacked
        // tiles show a double row at each seam, while side by side they join evenly.
        page2->m_pBackground = makeImage(40, 30, [](int x, int y) {
            return (x / 10 + y / 10) % 2 ? RGB(235, 235, 235) : RGB(210, 225, 245);
        });
        page2->m_nBackgroundWidth = 40;
        page2->m_nBackgroundHeight = 30;
        page2->m_bHasImage = 1;
        addShape(*page2, KIND_RECTANGLE, {10, 10, 70, 50}, 0, RGB(250, 100, 100), RGB(0, 0, 0));
        addShape(*page2, KIND_RECTANGLE, {80, 10, 140, 50}, 1, 0xC0C0C0, 0);
        addShape(*page2, KIND_RECTANGLE, {150, 10, 210, 50}, 2, 0xC0C0C0, 0);
        // Both line boxes are 40 by 40, so the diagonals go one pixel down for each pixel across
        // and need no rounding.
        addShape(*page2, KIND_LINE, {220, 10, 260, 50}, 0, RGB(200, 0, 0), 0);
        auto& up = addShape(*page2, KIND_LINE, {260, 10, 300, 50}, 0, RGB(0, 0, 200), 0);
        up.m_nVariant = 1;
        // The rectangle is 10 by 10 but the image 40 by 40. The test relies on this difference to
        // tell which size the clone takes over.
        auto& picture = add(*page2, makeObject(KIND_BITMAP, {10, 60, 20, 70}, "picture"));
        picture.SetImage(0, 40, 40, makeImage(40, 40, swirl));
        auto& keyed = add(*page2, makeObject(KIND_BITMAP, {60, 60, 100, 100}, "keyed"));
        keyed.SetImage(0, 40, 40, makeImage(40, 40, [](int x, int y) {
                           return (x / 8 + y / 8) % 2 ? RGB(0, 255, 0) : RGB(160, 0, 160);
                       }));
        keyed.m_bTransparent[0] = 1;
        keyed.m_crColour[0] = RGB(0, 255, 0);
        // Placed to overlap the lower parts of both pictures before it, so the blend is tested
        // over images as well as over the tiles.
        auto& alpha = add(*page2, makeObject(KIND_BITMAP, {40, 80, 80, 120}, "alpha"));
        alpha.SetImage(0, 40, 40, solidImage(40, 40, RGB(0, 0, 160)));
        // A single row of greys rising from 0 at x = 0 to 255 at x = 39; x = 20 gives 5100 / 39 =
        // 130. The product is worked out as int and only the result is narrowed to a byte.
        alpha.SetImage(2, 40, 1, makeImage(40, 1, [](int x, int) {
                           const auto a = std::uint8_t(x * 255 / 39);
                           return RGB(a, a, a);
                       }));
        alpha.m_bAlpha = 1;
        alpha.m_dOpacity = 0.8;
        auto& button = add(*page2, makeObject(KIND_BITMAPBUTTON, {120, 60, 150, 90}, "button"));
        button.SetImage(0, 30, 30, solidImage(30, 30, RGB(200, 120, 0)));
        // The 1 by 1 rectangle only fixes the corner; the size comes from the object labelled
        // "picture" when the page is rendered.
        auto& clone = add(*page2, makeObject(KIND_BITMAP, {160, 60, 161, 61}, "clone"));
        clone.m_bClone = 1;
        clone.m_strText = "picture";
    }

    QImage render(CPage* page, int mode = 0)
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill areas left undrawn could differ
        // from run to run.
        image.fill(Qt::black);
        auto dc = gdi::DeviceContext::createOnImage(image);
        // Any pointer other than page2 shows the first page. The page is chosen on each call,
        // since the manager keeps its place from the call before.
        if (page == page2)
            pm.GoToLastPage();
        else
            pm.GoToFirstPage();
        pm.Draw(dc.get(), mode, 1);
        return image;
    }
};

TEST(SampleProjectRender, EveryKindOnTwoPagesWithMasters)
{
    SampleProject project;
    const QImage first = project.render(project.page1);
    const QImage second = project.render(project.page2);
    // Editing shows the page's hot spot and the video's outline, still not the master's hot spot.
    const QImage editing = project.render(project.page1, 1);

    // Three pictures of 320 with two gaps of 10 make 980, so they start at x = 0, 330 and 660.
    QImage sheet(kWidth * 3 + 20, kHeight, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    {
        // The block ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        painter.drawImage(0, 0, first);
        painter.drawImage(kWidth + 10, 0, second);
        painter.drawImage(2 * (kWidth + 10), 0, editing);
    }
    // QImage::save does not create folders. The sheet is written ahead of the checks, so it can be
    // looked at when one of them fails.
    QDir().mkpath(kvtest::outputDir());
    const QString sheetPath = QDir(kvtest::outputDir()).filePath(QStringLiteral("sample_project.png"));
    ASSERT_TRUE(sheet.save(sheetPath));

    // The clone took the picture's size and pixels.
    const CGraphicObject* clone = project.page2->FindObjectByLabel("clone");
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->m_rect, (win::Rect{160, 60, 170, 70})) << "the source's rectangle, not its image";
    // Both points lie 10 right and 10 below their object's corner, just outside the 10 by 10
    // rectangles, so this also shows that the image is drawn at its full size.
    EXPECT_EQ(second.pixel(170, 70), second.pixel(20, 70));

    // Only the variable's presence counts, so even a value of 0 rewrites the picture. The run is
    // then reported as skipped, as nothing was compared.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(goldenPath()).path());
        ASSERT_TRUE(second.save(goldenPath()));
        GTEST_SKIP() << "wrote " << goldenPath().toStdString();
    }
    const QImage golden(goldenPath());
    ASSERT_FALSE(golden.isNull()) << "no kept picture at " << goldenPath().toStdString();
    // The loop below reads both pictures at the same positions, so equal sizes have to be certain
    // first.
    ASSERT_EQ(golden.size(), second.size());
    const QImage want = golden.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += (want.pixel(x, y) & 0xFFFFFF) != (second.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "page 2 differs from " << goldenPath().toStdString() << "; see " << sheetPath.toStdString();
}

} // namespace
