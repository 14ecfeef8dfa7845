// The object tools: each creates its kind with its defaults and label, then
// the common ending; cursors while armed; the polygon's vertex list.

#include "ViewTestSupport.h"

#include "model/ImageFileFixtures.h"
#include "platform/metafile/WmfTestBytes.h"

#include <QApplication>

#include <optional>

using namespace model;

namespace {

using viewtest::ViewTest;

// Arms the editing view's object tools by command, places objects with mouse events in page
// coordinates, and checks what is left on the page and in the view, document and object list. A
// tool stays armed from its command until the gesture that finishes it, so the tests look at the
// cursor and command state before that gesture and at the object after it. Tools that ask for a
// file take a path from ui().files, which has to be filled before the gesture. The fixture's
// helpers write such pictures into the test's temporary folder.
class ViewTools : public ViewTest {
protected:
    // The 30 x 20 size shows up in the bitmap tool's expected rectangle: placed at (50, 60) it
    // ends at (50 + 30, 60 + 20) = (80, 80).
    QString bitmapFile()
    {
        const QString path = folder.filePath(QStringLiteral("picture.bmp"));
        kvtest::writePatternBmp(path, 30, 20);
        return path;
    }
    // The picture's own 100 x 100 frame does not decide the object's size: the metafile row
    // expects the dragged 60 x 60.
    QString metafileFile()
    {
        const QString path = folder.filePath(QStringLiteral("picture.wmf"));
        kvtest::writeFile(path, kvtest::WmfBytes::redQuadrant().placeable(0, 0, 100, 100, 96));
        return path;
    }
};

// Rows share one document and view, so each starts by emptying the page; exactly one object, at
// list row 0, must then be there after the gesture.
TEST_F(ViewTools, EveryToolCreatesItsKindWithItsDefaults)
{
    enum class Gesture { Click, Drag };
    // A missing rect or colour means the row does not pin that value. The text tool leaves its
    // size open this way, but its top left corner is still checked against the click.
    struct Row {
        const char* name;
        int tool;
        Gesture gesture;
        int kind;
        const char* label;
        std::optional<win::Rect> rect;
        std::optional<COLORREF> colour;
        const char* text;
        int cursor;
        bool needsFile;
    };
    // Clicks at (50, 60); drags from (120, 100) up and left to (60, 40).
    const Row rows[] = {
        {"text", editor::ID_TOOL_TEXT, Gesture::Click, KIND_TEXT, "Text0", std::nullopt, 0x000000,
         "Double-Click here...", editor::IDC_PLACE_TEXT, false},
        {"text button", editor::ID_TOOL_TEXT_BUTTON, Gesture::Click, KIND_TEXTBUTTON, "TextButton0",
         win::Rect{50, 60, 130, 85}, 0xC0C0C0, "Button", editor::IDC_PLACE_TEXT, false},
        {"bitmap", editor::ID_TOOL_BITMAP, Gesture::Click, KIND_BITMAP, "Bitmap0", win::Rect{50, 60, 80, 80},
         std::nullopt, "", editor::IDC_PLACE_PICTURE, true},
        {"bitmap button", editor::ID_TOOL_BITMAP_BUTTON, Gesture::Click, KIND_BITMAPBUTTON, "Button0",
         win::Rect{50, 60, 110, 90}, std::nullopt, "", editor::IDC_PLACE_PICTURE, false},
        {"video", editor::ID_TOOL_VIDEO, Gesture::Click, KIND_VIDEO, "Video0", win::Rect{50, 60, 210, 180},
         std::nullopt, "", editor::IDC_PLACE_PICTURE, false},
        {"rectangle", editor::ID_TOOL_RECTANGLE, Gesture::Drag, KIND_RECTANGLE, "Rectangle0",
         win::Rect{60, 40, 120, 100}, RGB(255, 0, 0), "", editor::IDC_CROSSHAIR, false},
        {"circle", editor::ID_TOOL_CIRCLE, Gesture::Drag, KIND_CIRCLE, "Circle0", win::Rect{60, 40, 120, 100},
         RGB(255, 0, 0), "", editor::IDC_CROSSHAIR, false},
        {"hot spot", editor::ID_TOOL_HOTSPOT, Gesture::Drag, KIND_HOTSPOT, "HotSpot0", win::Rect{60, 40, 120, 100},
         std::nullopt, "", editor::IDC_CROSSHAIR, false},
        {"paragraph", editor::ID_TOOL_PARAGRAPH, Gesture::Drag, KIND_PARAGRAPH, "Paragraph0",
         win::Rect{60, 40, 120, 100}, 0x000000, "Paragraph Text...", editor::IDC_CROSSHAIR, false},
        {"metafile", editor::ID_TOOL_METAFILE, Gesture::Drag, KIND_METAFILE, "Metafile0",
         win::Rect{60, 40, 120, 100}, std::nullopt, "", editor::IDC_CROSSHAIR, true},
        {"line", editor::ID_TOOL_LINE, Gesture::Drag, KIND_LINE, "Line0", win::Rect{56, 36, 124, 104}, 0x000000,
         "", editor::IDC_CROSSHAIR, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        // Cleared after the page is emptied, so that the isModified() check at the end can be met
        // only by the tool itself.
        doc->setModifiedFlag(false);
        if (row.needsFile)
            ui().files.push_back(row.kind == KIND_BITMAP ? bitmapFile() : metafileFile());

        command(row.tool);
        // The hot spot command shows no check mark even while its tool is armed; for that row the
        // cursor check below is what tells that arming worked.
        EXPECT_EQ(commandUi(row.tool).check(), row.kind == KIND_HOTSPOT ? 0 : 1);
        EXPECT_EQ(commandUi(editor::ID_TOOL_POINTER).check(), 0);
        move(50, 60);
        EXPECT_EQ(view->CurrentCursorId(), row.cursor);
        // Taken after arming and before the gesture, so a changed slot shows that placing the
        // object took the undo snapshot.
        const int slot = doc->m_nUndoSlot;
        if (row.gesture == Gesture::Click)
            click(50, 60);
        else
            drag(120, 100, 60, 40);

        // Stops the test here when nothing was made, as front() on an empty vector is undefined.
        ASSERT_EQ(page().m_pObjects.size(), 1u);
        const CGraphicObject& made = *page().m_pObjects.front();
        EXPECT_EQ(made.m_nKind, row.kind);
        EXPECT_EQ(made.m_strLabel, row.label);
        const win::Point topLeft{made.m_rect.left, made.m_rect.top};
        // Without an expected rect, value_or compares the made one with itself and passes. Drags
        // run up and left, so the rectangles also show that the corners are put in order: (120,
        // 100) to (60, 40) gives {60, 40, 120, 100}. The line's is 4 larger on each side, {56, 36,
        // 124, 104}.
        EXPECT_EQ(row.rect.value_or(made.m_rect), made.m_rect);
        EXPECT_EQ(topLeft, row.rect ? (win::Point{row.rect->left, row.rect->top}) : (win::Point{50, 60}));
        EXPECT_EQ(row.colour.value_or(made.m_crColour[0]), made.m_crColour[0]);
        EXPECT_EQ(made.m_strText, row.text);
        // The common ending.
        EXPECT_EQ(view->m_pCurrentObject, &made);
        EXPECT_EQ(view->m_pSelection, (std::vector<CGraphicObject*>{page().m_pObjects.front().get()}));
        EXPECT_TRUE(doc->isModified());
        EXPECT_NE(doc->m_nUndoSlot, slot);
        EXPECT_FALSE(view->m_bToolActive);
        EXPECT_EQ(commandUi(editor::ID_TOOL_POINTER).check(), 1);
        ASSERT_NE(frame->objects->List(), nullptr);
        EXPECT_EQ(frame->objects->List()->currentRow(), 0);
    }
}

// The cursor is read after a mouse move both times; once the click has used up the tool, the id
// expected is 0.
TEST_F(ViewTools, AfterAClickToolTheArrowReturns)
{
    command(editor::ID_TOOL_TEXT);
    move(50, 60);
    EXPECT_EQ(view->CurrentCursorId(), editor::IDC_PLACE_TEXT);
    click(50, 60);
    move(300, 200);
    EXPECT_EQ(view->CurrentCursorId(), 0);
}

// The drag rises to the right, from (60, 100) to (120, 40), which is stored as variant 1.
TEST_F(ViewTools, ALineKeepsItsDraggedDirectionAndItsTracker)
{
    command(editor::ID_TOOL_LINE);
    drag(60, 100, 120, 40);
    const CGraphicObject* line = page().FindObjectByLabel("Line0");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_nVariant, 1);
    ASSERT_NE(view->m_pTracker, nullptr);
    // The tracker's rectangle is in client coordinates and is turned back into page ones to
    // compare. Its top, 100, stays greater than its bottom, 40: sorting the corners would lose the
    // direction.
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{60, 100, 120, 40}));
    // The remembered line must be back to four zeros once the drag is over.
    EXPECT_EQ(view->m_rectLastLine, (std::array<std::int32_t, 4>{}));
}

// The drag is 50 high but has no width, from x 60 to x 60, and that alone is enough for no
// rectangle to be made. The tracker still stays where the drag ended.
TEST_F(ViewTools, AnEmptyDragCreatesNothingButDisarms)
{
    command(editor::ID_TOOL_RECTANGLE);
    drag(60, 40, 60, 90);
    EXPECT_TRUE(page().m_pObjects.empty());
    EXPECT_FALSE(view->m_bToolActive);
    ASSERT_NE(view->m_pTracker, nullptr);
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{60, 40, 60, 90}));
}

// No path is queued in ui().files, so the tool's question for a file gets no answer and no bitmap
// is made.
TEST_F(ViewTools, ACancelledFileLeavesNoCurrentObject)
{
    command(editor::ID_TOOL_BITMAP);
    click(50, 60);
    EXPECT_TRUE(page().m_pObjects.empty());
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    // The empty entry is skipped by every walk over the selection.
    EXPECT_EQ(view->SelectedCount(), 0);
    EXPECT_FALSE(commandUi(editor::ID_EDIT_DELETE).enabled());
}

TEST_F(ViewTools, AMetafileThatFailsToLoadAddsNothing)
{
    // Just enough of an enhanced metafile to be recognised as one: 88 bytes, the first of them 1,
    // and the signature " EMF" at offset 40. The replacement is four bytes for four, so the length
    // stays 88.
    QByteArray emf(88, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    // The damaged file's length, 7, is given because its bytes include zeros; without it the array
    // would end at the first one.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"damaged.wmf", QByteArray("\x01\x00\x09\x00\x00\x03\xff", 7)},
        {"picture.emf", emf},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        // This rectangle must be the one object left after the failed load. It is added before the
        // modified flag is cleared, so adding it cannot be mistaken for a change by the tool.
        addRectangle({300, 200, 340, 230});
        doc->setModifiedFlag(false);
        ui().messages.clear();
        const QString path = folder.filePath(QString::fromLatin1(row.name));
        kvtest::writeFile(path, row.bytes);
        ui().files.push_back(path);
        command(editor::ID_TOOL_METAFILE);
        drag(120, 100, 60, 40);
        EXPECT_EQ(page().m_pObjects.size(), 1u);
        EXPECT_FALSE(doc->isModified());
        EXPECT_EQ(view->m_pTracker, nullptr) << "no empty frame where nothing was added";
        ASSERT_EQ(ui().messages.size(), 1u);
        // Only the first two lines of the message are pinned, the fixed text and the path; what
        // follows them is left open.
        EXPECT_TRUE(ui().messages[0].text.startsWith(QStringLiteral("Error loading WMF file\n") + path + '\n'));
    }
}

// Vertices are stored relative to the rectangle's top left corner, so (50, 50) becomes (40, 40).
// Three clicks give three vertices, the double click gives {0, 40} twice, once for its first press
// and once for the double click itself, and the closing {0, 0} makes six.
TEST_F(ViewTools, APolygonEndedByADoubleClickHasSixVertices)
{
    command(editor::ID_TOOL_POLYGON);
    click(10, 10);
    move(50, 10);
    click(50, 10);
    move(50, 50);
    click(50, 50);
    move(10, 50);
    // Unlike the other click tools, the polygon stays armed from click to click until the double
    // click.
    EXPECT_TRUE(view->m_bToolActive);
    doubleClick(10, 50);
    const CGraphicObject* polygon = page().FindObjectByLabel("Poly0");
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_rect, (win::Rect{10, 10, 50, 50}));
    const std::vector<win::Point> expected{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 40}, {0, 0}};
    EXPECT_EQ(polygon->m_points, expected);
    EXPECT_EQ(polygon->m_crColour[0], RGB(255, 0, 0));
    EXPECT_FALSE(view->m_bToolActive);
    EXPECT_EQ(view->m_pCurrentObject, polygon);
    // The moves drew a closed preview; the new object's paint leaves none
    // of it on the screen.
    EXPECT_EQ(view->ScreenImage().pixel(at(30, 30)), qRgb(255, 0, 0));
}

// The second tool command must keep the vertex already set. (10, 10), (60, 10), (60, 60) twice and
// the closing point make 5; starting afresh would give 4.
TEST_F(ViewTools, APolygonOnlyStartedGoesOnAfterAnotherTool)
{
    command(editor::ID_TOOL_POLYGON);
    click(10, 10);
    command(editor::ID_TOOL_POLYGON);
    click(60, 10);
    doubleClick(60, 60);
    const CGraphicObject* polygon = page().FindObjectByLabel("Poly0");
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_points.size(), 5u);
}

} // namespace
