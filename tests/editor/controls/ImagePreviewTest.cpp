// The preview's scaling rule and the object list box's lines, pixel by pixel.

#include "TestSupport.h"

#include "editor/controls/ImagePreview.h"
#include "editor/controls/ObjectListBox.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace model;

using editor::CImagePreview;
using editor::CObjectListBox;

namespace {

// Opaque alpha is part of the constant, because a pixel read from an RGB32 image carries it and
// the comparison is on the full value.
constexpr QRgb kGrey = 0xFFC0C0C0;

// The box of the pixels that are not the background.
QRect inkBox(const QImage& image, QRgb background)
{
    // Starts as a null rectangle. Uniting it with the first pixel gives just that pixel, and if no
    // pixel differs it stays null, which the tests read as nothing drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ImagePreview, ScalesDownOnlyWhatDoesNotFitStrictlyInside)
{
    struct Row {
        const char* name;
        QSize client;
        QSize picture;
        QRect drawn; // empty: only grey
    };
    // A picture is never enlarged, and the spare room is halved with the fraction dropped. The 400
    // x 100 picture is halved to 200 x 50, so its top is (125 - 50) / 2 = 37. The tall one is
    // limited by its height: 250 becomes 125 and 100 becomes 50, with the left edge at (200 - 50)
    // / 2 = 75.
    const Row rows[] = {
        {"wide picture scaled to the width", {200, 125}, {400, 100}, {0, 37, 200, 50}},
        {"small picture at its own size", {200, 125}, {50, 50}, {75, 37, 50, 50}},
        {"exactly as wide is scaled by 1", {200, 125}, {200, 50}, {0, 37, 200, 50}},
        {"exactly as high is scaled by 1", {200, 125}, {40, 125}, {80, 0, 40, 125}},
        {"tall picture scaled to the height", {200, 125}, {100, 250}, {75, 0, 50, 125}},
        {"odd sizes centre with integer halves", {201, 101}, {51, 21}, {75, 40, 51, 21}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rule is a static function of four sizes, so it is checked first without a widget;
        // the painting below must then agree with it.
        const win::Rect r = CImagePreview::DrawRect(row.client.width(), row.client.height(),
                                                    std::uint32_t(row.picture.width()),
                                                    std::uint32_t(row.picture.height()));
        EXPECT_EQ(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), row.drawn);

        // The same on the screen: a red picture on grey.
        std::vector<std::uint8_t> red(std::size_t(row.picture.width()) * row.picture.height() * 3);
        // Three bytes a pixel, the first of them red, and no padding between rows: a row of 51
        // pixels takes 153 bytes. Setting only the first byte also shows a mix-up of red and blue.
        for (std::size_t i = 0; i < red.size(); i += 3)
            red[i] = 255;
        CImagePreview preview;
        preview.resize(row.client);
        // The preview gets a bare pointer, so the pixels have to outlive it. They are declared
        // before it and are therefore destroyed after it.
        preview.m_pImage = red.data();
        preview.m_nWidth = std::uint32_t(row.picture.width());
        preview.m_nHeight = std::uint32_t(row.picture.height());
        const QImage shown = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(inkBox(shown, kGrey), row.drawn);
        EXPECT_EQ(shown.pixel(row.drawn.center()), 0xFFFF0000u);
    }
}

TEST(ImagePreview, WithoutPixelsOrRoomOnlyGrey)
{
    struct Row {
        const char* name;
        QSize client;
        std::uint32_t width, height;
        bool pixels;
    };
    const Row rows[] = {
        {"no pixels", {120, 80}, 30, 30, false},
        {"empty picture", {120, 80}, 0, 0, true},
        {"no room", {0, 0}, 0, 0, true},
    };
    // Black pixels for the largest picture in the table, 30 x 30. If any were drawn they would
    // stand out against the grey.
    std::vector<std::uint8_t> bytes(30 * 30 * 3, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CImagePreview preview;
        preview.resize(row.client);
        preview.m_pImage = row.pixels ? bytes.data() : nullptr;
        preview.m_nWidth = row.width;
        preview.m_nHeight = row.height;
        const QImage shown = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A client of no size yields no image to examine; for that row it is enough that painting
        // comes to an end.
        if (!row.client.isEmpty()) {
            EXPECT_TRUE(inkBox(shown, kGrey).isEmpty());
        }
    }
}

TEST(ImagePreview, ABlackFrameStaysOutsideThePicture)
{
    CImagePreview preview;
    preview.setFrameStyle(QFrame::Box | QFrame::Plain);
    // The frame takes one pixel on each side and leaves 200 x 125, the client of the scaling
    // table's first row. The picture therefore covers rows 37 to 86 of the client, which are 38 to
    // 87 of the widget: row 60 is white and row 1 still grey.
    preview.resize(202, 127);
    std::vector<std::uint8_t> white(400 * 100 * 3, 255);
    preview.m_pImage = white.data();
    preview.m_nWidth = 400;
    preview.m_nHeight = 100;
    const QImage shown = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(shown.pixel(201, 126), 0xFF000000u);
    EXPECT_EQ(shown.pixel(1, 60), 0xFFFFFFFFu);
    EXPECT_EQ(shown.pixel(1, 1), kGrey);
}

std::unique_ptr<CGraphicObject> filledRectangle(COLORREF fill)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = KIND_RECTANGLE;
    object->m_nStyle = 3; // no border
    // The first two colours are equal, so the pixel sampled at the centre of a line is the fill
    // whichever of them is used there.
    object->m_crColour = {fill, fill, 0};
    // A tiny rectangle unlike that of any line, so finding the line's rectangle in it later proves
    // that the list box changed it.
    object->m_rect = {1, 2, 3, 4};
    return object;
}

TEST(ObjectListBox, EveryLineIsAHundredPixelsAndMovesItsObjectThere)
{
    // The list box is handed plain pointers. Both objects are declared before it and so outlive
    // it.
    auto first = filledRectangle(RGB(200, 30, 30));
    auto second = filledRectangle(RGB(30, 200, 30));
    CObjectListBox list;
    // Tall enough for three lines of 100 in full, so every line's centre is in the picture.
    list.resize(180, 330);
    list.SetItemDataPtr(list.AddString(QStringLiteral("first")), first.get());
    list.SetItemDataPtr(list.AddString(QStringLiteral("second")), second.get());
    list.AddString(QStringLiteral("no object"));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Selects the line that has no object, where the selection colour is not covered by a drawing.
    list.SetCurSel(2);
    EXPECT_EQ(list.GetCurSel(), 2);

    // Painting happens here at the latest, so the objects' rectangles are read only after this.
    const QImage shown = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect line = list.visualItemRect(list.item(i));
        EXPECT_EQ(line.height(), CObjectListBox::kLineHeight);
        EXPECT_EQ(line.top(), i * CObjectListBox::kLineHeight);
    }
    const QRect line0 = list.visualItemRect(list.item(0));
    EXPECT_EQ(first->m_rect.left, line0.left());
    EXPECT_EQ(first->m_rect.top, line0.top());
    // The object's right and bottom are exclusive, hence left plus width instead of
    // QRect::right(), which would be one less.
    EXPECT_EQ(first->m_rect.right, line0.left() + line0.width());
    EXPECT_EQ(first->m_rect.bottom, line0.top() + line0.height());
    EXPECT_EQ(second->m_rect.top, 100);
    EXPECT_EQ(shown.pixel(line0.center()), qRgb(200, 30, 30));
    EXPECT_EQ(shown.pixel(list.visualItemRect(list.item(1)).center()), qRgb(30, 200, 30));
    // A line without an object shows only its fill: navy when selected.
    EXPECT_EQ(shown.pixel(list.visualItemRect(list.item(2)).center()), qRgb(0, 0, 128));
    list.SetCurSel(0);
    const QImage after = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after.pixel(list.visualItemRect(list.item(2)).center()), qRgb(255, 255, 255));
    EXPECT_EQ(list.GetItemDataPtr(1), second.get());
    // A line without data and an index past the end both answer with null, so a caller need not
    // check the index first.
    EXPECT_EQ(list.GetItemDataPtr(2), nullptr);
    EXPECT_EQ(list.GetItemDataPtr(7), nullptr);
}

} // namespace
