// Texts, text buttons, paragraph texts and metafile pictures. Where glyphs
// are involved the checks use measured extents and colours, not pixels.

#include "ByteWriter.h"
#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include "model/MetaFile.h"
#include "model/ParagraphRenderer.h"
#include "model/render/TextLayout.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/SystemColors.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace model;

namespace {

using kvtest::Canvas;
using kvtest::makeObject;

// Unsmoothed glyphs are drawn in one flat colour, which is what lets ColourFollowsTheRunTimeState
// demand that each pixel off the paper has exactly the object's colour.
constexpr std::uint8_t kAliased = 3; // NONANTIALIASED_QUALITY

// One font serves both measure() and textObject(), so the extents the tests expect and the
// rectangles the objects fit come from the same metrics. Changing a field here changes both sides
// together.
LOGFONT testFont()
{
    LOGFONT f;
    f.lfHeight = -14;
    f.lfWeight = 400;
    f.lfQuality = kAliased;
    f.lfPitchAndFamily = 32;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

// Measures in the font the object draws with, on a context of its own.
win::Size measure(std::string_view text)
{
    // Only the extent is wanted and nothing is painted, so a 4 x 4 picture is enough to get a
    // context.
    Canvas canvas(4, 4);
    auto font = gdi::Font::create(testFont());
    canvas.dc->selectFont(font.get());
    return canvas.dc->textExtent(text);
}

// The default rectangle is a single pixel, so any width or height found after a draw must come
// from the draw's own fitting. The three colours differ so that a test can tell which run-time
// state was used.
std::unique_ptr<CGraphicObject> textObject(std::string text, int style = 0, win::Rect r = {10, 10, 11, 11})
{
    auto o = makeObject(KIND_TEXT, r);
    o->m_strText = std::move(text);
    o->m_nStyle = style;
    o->m_logFont = testFont();
    o->m_crColour = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    return o;
}

TEST(ObjectDrawText, RectangleFitsTheLinesAfterEveryDraw)
{
    // The height of a text with an ascender and a descender serves as the reference. Each row then
    // has to give the same line height, the empty text included.
    const int h = measure("Ay").cy;
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"one line", "Hello", {"Hello"}},
        {"CR LF", "A\r\nB", {"A", "B"}},
        {"bare line feed loses the character before it", "AB\nCD", {"A", "CD"}},
        {"line feed first", "\nWide line", {"", "Wide line"}},
        {"trailing CR LF ends with an empty line", "Text\r\n", {"Text", ""}},
        {"empty", "", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(200, 80);
        auto o = textObject(row.text);
        o->Draw(canvas.dc.get(), 0, 0);
        int widest = 0;
        // The widest line sets the width. For "\nWide line" the first line is empty and adds 0, so
        // the second decides, while the height still counts both lines.
        for (const auto& line : row.lines)
            widest = std::max(widest, measure(line).cx);
        const int lineHeight = measure(row.text).cy;
        EXPECT_EQ(lineHeight, h);
        // The left and top stay at 10 and only the right and bottom are fitted. "A\r\nB" therefore
        // ends at y = 10 + 2 line heights, and the empty text still takes one line with a width of
        // 0.
        EXPECT_EQ(o->m_rect, (win::Rect{10, 10, 10 + widest, 10 + int(row.lines.size()) * lineHeight}));
        // The ink lies within the fitted rectangle.
        const win::Rect ink = canvas.inkBox();
        // The empty row paints nothing and inkBox() then returns an all-zero rectangle, whose left
        // of 0 would fail the check against 10 - 1. Elsewhere one pixel of overhang is allowed on
        // either side, because a glyph may reach past its measured advance.
        if (!ink.isEmpty()) {
            EXPECT_GE(ink.left, o->m_rect.left - 1);
            EXPECT_LE(ink.right, o->m_rect.right + 1);
            EXPECT_LE(ink.bottom, o->m_rect.bottom);
        }
    }
}

// The first draw aligns the text within the wide rectangle it was given and then shrinks that
// rectangle to the text, keeping the left edge. The second draw aligns in the shrunken rectangle,
// so the text jumps left; from then on nothing moves.
TEST(ObjectDrawText, CentredAndRightAlignedTextMovesOnceThenStays)
{
    const int w = measure("Middle").cx;
    for (int style : {1, 2}) {
        SCOPED_TRACE(style);
        auto o = textObject("Middle", style, {20, 5, 180, 25});
        Canvas first(220, 40);
        o->Draw(first.dc.get(), 0, 0);
        const win::Rect firstInk = first.inkBox();
        // The given rectangle runs from 20 to 180, so centred ink has its middle at (20 + 180) / 2
        // = 100 and right-aligned ink ends at 180. The tolerance of 2 covers the blank space at
        // the sides of the glyphs.
        if (style == 1)
            EXPECT_NEAR((firstInk.left + firstInk.right) / 2, 100, 2);
        else
            EXPECT_NEAR(firstInk.right, 180, 2);
        EXPECT_EQ(o->m_rect.right, 20 + w);

        Canvas second(220, 40);
        o->Draw(second.dc.get(), 0, 0);
        const win::Rect secondInk = second.inkBox();
        // The rectangle is now 20 to 20 + w, so the centre is 20 + w / 2 and the right edge 20 +
        // w, both nearer the left than before.
        if (style == 1)
            EXPECT_NEAR((secondInk.left + secondInk.right) / 2, 20 + w / 2, 2);
        else
            EXPECT_NEAR(secondInk.right, 20 + w, 2);
        // With the rectangle already as wide as the text, a further draw has nothing left to fit,
        // so the ink must match to the pixel.
        Canvas third(220, 40);
        o->Draw(third.dc.get(), 0, 0);
        EXPECT_EQ(third.inkBox(), secondInk);
    }
}

TEST(ObjectDrawText, KeepsItsLayoutUntilTextFontOrRectangleChange)
{
    // After each change, the object that drew before draws exactly as one
    // that never drew; the layout is measured again only after a change.
    struct Row {
        const char* name;
        std::function<void(CGraphicObject&)> change;
        // Set on the context and not on the object, so it can differ between two draws of an
        // object whose own fields are all unchanged.
        int charExtra;
        bool kept;
    };
    // Whether a layout is kept depends on values, not on writes: assigning an equal string keeps
    // it. The first draw also fits m_rect itself, and the "nothing changed" row requires that this
    // does not count as a change of rectangle.
    const Row rows[] = {
        {"nothing changed", [](CGraphicObject&) {}, 0, true},
        {"the text", [](CGraphicObject& o) { o.m_strText = "Longer text\r\nin two lines"; }, 0, false},
        {"the same text again", [](CGraphicObject& o) { o.m_strText = std::string("Hello\r\nWorld"); }, 0, true},
        {"the font height", [](CGraphicObject& o) { o.m_logFont.lfHeight = -24; }, 0, false},
        {"the font face", [](CGraphicObject& o) { o.SetFaceName("Courier New"); }, 0, false},
        {"the font weight", [](CGraphicObject& o) { o.m_logFont.lfWeight = 700; }, 0, false},
        {"the rectangle moved",
         [](CGraphicObject& o) {
             o.m_rect = {40, 30, 41, 31};
         },
         0, false},
        {"the rectangle resized", [](CGraphicObject& o) { o.m_rect.right += 50; }, 0, false},
        {"the context's character spacing", [](CGraphicObject&) {}, 3, false},
    };
    // Each draw gets a new canvas, so the picture holds this draw alone. The rectangle is returned
    // by value because the next draw may fit it again.
    const auto draw = [](CGraphicObject& o, int charExtra) {
        Canvas canvas(240, 120);
        canvas.dc->setTextCharacterExtra(charExtra);
        o.Draw(canvas.dc.get(), 0, 0);
        return std::make_pair(canvas.image, o.m_rect);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto drawn = textObject("Hello\r\nWorld", 1);
        draw(*drawn, 0);
        ASSERT_NE(drawn->m_pTextLayout, nullptr);
        // Only equality of this number matters: the same value after a later draw means that the
        // layout was reused, another value that it was measured anew.
        const std::uint64_t measure = drawn->m_pTextLayout->measure;
        row.change(*drawn);
        // The copy has to be taken after the change and before the changed object draws again.
        // Drawing fits the rectangle, so a later copy would start from a different one and the
        // comparison would prove nothing.
        auto fresh = textObject("", 1);
        fresh->CopyFrom(*drawn);
        const auto [image, rect] = draw(*drawn, row.charExtra);
        const auto [freshImage, freshRect] = draw(*fresh, row.charExtra);
        EXPECT_EQ(rect, freshRect);
        EXPECT_TRUE(image == freshImage);
        EXPECT_EQ(drawn->m_pTextLayout->measure == measure, row.kept);
        // And kept from then on.
        const std::uint64_t second = drawn->m_pTextLayout->measure;
        // The spacing must be the same as in the draw before, since going back to 0 would itself
        // be a change in the last row.
        EXPECT_EQ(draw(*drawn, row.charExtra).second, rect);
        EXPECT_EQ(drawn->m_pTextLayout->measure, second);
    }
}

TEST(ObjectDrawText, ColourFollowsTheRunTimeState)
{
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        Canvas canvas(120, 40);
        auto o = textObject("Mm");
        o->SetState(state);
        o->Draw(canvas.dc.get(), 0, 0);
        // The run-time state is the index into the colours: 0 takes the red, 1 the green and 2 the
        // blue of textObject().
        const COLORREF want = o->m_crColour[std::size_t(state)];
        // Without a minimum of ink, a draw that painted nothing would pass the next check with 0
        // equal to 0.
        EXPECT_GT(canvas.pixelsOf(want).size(), 10u);
        EXPECT_EQ(int(canvas.pixelsOf(want).size()), canvas.countNot()) << "aliased text in one colour";
    }
}

TEST(ObjectDrawText, LeavesTheContextAsFound)
{
    Canvas canvas(120, 40);
    gdi::DeviceContext& dc = *canvas.dc;
    gdi::Font* font = dc.currentFont();
    gdi::Pen* pen = dc.currentPen();
    gdi::Brush* brush = dc.currentBrush();
    // The alignment and background mode are set to known values before the loop, so a kind that
    // changes either one while drawing and does not put it back is caught.
    dc.setTextAlign(gdi::TA_BASELINE);
    dc.setBkMode(gdi::OPAQUE);
    for (auto kind : {KIND_TEXT, KIND_TEXTBUTTON, KIND_PARAGRAPH, KIND_RECTANGLE, KIND_CIRCLE}) {
        SCOPED_TRACE(int(kind));
        auto o = textObject("Some text", 1, {5, 5, 100, 35});
        // The object is built as a text and then given another kind, so each kind draws with the
        // same text, font, colours and rectangle. The context is shared by the whole loop, so a
        // leftover from one kind would also show in the next.
        o->m_nKind = kind;
        o->SetState(OBJSTATE_PRESSED);
        o->Draw(&dc, 1, 0);
        EXPECT_EQ(dc.currentFont(), font);
        EXPECT_EQ(dc.currentPen(), pen);
        EXPECT_EQ(dc.currentBrush(), brush);
        EXPECT_EQ(dc.textAlign(), gdi::TA_BASELINE);
        EXPECT_EQ(dc.bkMode(), gdi::OPAQUE);
    }
}

std::unique_ptr<CGraphicObject> textButton(int variant, int state, std::string text = "OK")
{
    auto o = makeObject(KIND_TEXTBUTTON, {4, 4, 84, 30});
    o->m_strText = std::move(text);
    o->m_nVariant = variant;
    o->m_crColour = {RGB(30, 160, 60), RGB(250, 250, 0), 0};
    o->SetState(state);
    return o;
}

// Where the button's text went: the pixels that differ from the same
// button drawn without text (the text is antialiased, so its colours vary).
win::Rect textBox(int variant, int state)
{
    // Both pictures have the same variant and state, so frame, face and focus rectangle cancel out
    // and only the text remains as a difference.
    Canvas with(90, 36), without(90, 36);
    textButton(variant, state)->Draw(with.dc.get(), 0, 0);
    textButton(variant, state, "")->Draw(without.dc.get(), 0, 0);
    // The box starts inside out so that the first differing pixel sets all four sides: a lone
    // pixel at (30, 12) gives {30, 12, 31, 13}. With no difference it stays inside out, counts as
    // empty and is returned as a zero rectangle.
    win::Rect box{90, 36, 0, 0};
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 90; ++x)
            if (with.at(x, y) != without.at(x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box.isEmpty() ? win::Rect{} : box;
}

TEST(ObjectDrawTextButton, ButtonLooks)
{
    const win::Rect r{4, 4, 84, 30};
    // The push button is drawn one pixel inside the object's rectangle, which leaves the outermost
    // ring free for the black frame of the hovered and pressed states.
    const win::Rect inner{5, 5, 83, 29};
    // The edge thickness is asked for and not written as a number, so the sample points below keep
    // to the face if the metric changes.
    const int ex = gdi::systemMetric(gdi::SM_CXEDGE), ey = gdi::systemMetric(gdi::SM_CYEDGE);
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        Canvas canvas(90, 36);
        textButton(0, state, "")->Draw(canvas.dc.get(), 0, 0);

        // The frame control's edge, as the drawing layer draws it alone.
        Canvas reference(90, 36);
        // Only state 2 draws the pushed edge; the hovered state 1 shares the raised edge of state
        // 0.
        gdi::drawFrameControl(*reference.dc, inner, gdi::DFC_BUTTON,
                              gdi::DFCS_BUTTONPUSH | (state == 2 ? gdi::DFCS_PUSHED : 0u));
        for (int x = inner.left; x < inner.right; ++x) {
            EXPECT_EQ(canvas.at(x, inner.top), reference.at(x, inner.top)) << x;
            EXPECT_EQ(canvas.at(x, inner.bottom - 1), reference.at(x, inner.bottom - 1)) << x;
        }
        // The face takes colour 1 up to the edge.
        EXPECT_EQ(canvas.at(inner.left + ex, inner.bottom - ey - 1), RGB(30, 160, 60));
        EXPECT_EQ(canvas.at(inner.right - ex - 1, inner.bottom - ey - 1), RGB(30, 160, 60));
        EXPECT_EQ(canvas.at(inner.left + ex - 1, inner.top + ey + 5),
                  reference.at(inner.left + ex - 1, inner.top + ey + 5));
        // Hovered and pressed buttons get the black frame on the object's
        // rectangle and a focus rectangle 3 pixels inside the edge.
        const COLORREF corner = state ? COLORREF(0) : Canvas::kPaper;
        EXPECT_EQ(canvas.at(r.left, r.top), corner);
        EXPECT_EQ(canvas.at(r.right - 1, r.bottom - 1), corner);
        EXPECT_EQ(canvas.at(r.right, r.bottom), Canvas::kPaper);
        // The face colour is missing at this point exactly when the focus rectangle runs through
        // it, so the comparison must be true for states 1 and 2 and false for 0.
        EXPECT_EQ(canvas.at(inner.left + 3, inner.top + 3) != RGB(30, 160, 60), state != 0);
    }
    // The text lies in the middle and shifts with the pressed face.
    const win::Rect normal = textBox(0, 0), pressed = textBox(0, 2);
    ASSERT_FALSE(normal.isEmpty());
    // The middle of the inner rectangle is (5 + 83) / 2 = 44 across and (5 + 29) / 2 = 17 down.
    EXPECT_NEAR((normal.left + normal.right) / 2, (inner.left + inner.right) / 2, 2);
    EXPECT_NEAR((normal.top + normal.bottom) / 2, (inner.top + inner.bottom) / 2, 2);
    EXPECT_EQ(pressed, normal.translated(1, 1));
}

TEST(ObjectDrawTextButton, MenuItemLooks)
{
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        Canvas canvas(90, 36);
        textButton(1, state, "")->Draw(canvas.dc.get(), 0, 0);
        // A COLORREF keeps blue in its high byte, so 0x800000 is a dark blue. The resting item
        // paints no face and the paper shows through.
        const COLORREF face = state ? COLORREF(0x800000) : Canvas::kPaper;
        EXPECT_EQ(canvas.at(5, 5), face);
        EXPECT_EQ(canvas.at(82, 28), face);
        EXPECT_EQ(canvas.at(4, 4), Canvas::kPaper) << "only the rectangle's inside is filled";
        const win::Rect text = textBox(1, state);
        ASSERT_FALSE(text.isEmpty());
        // The filled inside begins at x = 5 and the text 10 pixels further, at 15. The upper limit
        // of 20 leaves room for the blank space before the first glyph.
        EXPECT_GE(text.left, 15) << "left-aligned 10 pixels in";
        EXPECT_LT(text.left, 20);
        EXPECT_NEAR((text.top + text.bottom) / 2, 17, 2);
    }
}

TEST(ObjectDrawParagraph, MakesItsLayoutAtTheFirstDrawAndKeepsTheStrip)
{
    auto o = makeObject(KIND_PARAGRAPH, {10, 10, 110, 60});
    o->m_strText = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    o->m_logFont = testFont();
    o->m_nStyle = 7;
    o->m_crColour[0] = RGB(200, 0, 0);
    EXPECT_FALSE(o->m_pParagraph);
    Canvas canvas(130, 80);
    o->Draw(canvas.dc.get(), 0, 0);
    ASSERT_TRUE(o->m_pParagraph);
    // The object owns the layout; this plain pointer only serves to tell after the second draw
    // that the layout is still the same one.
    const CParagraphRenderer* layout = o->m_pParagraph.get();
    EXPECT_EQ(layout->m_nAlign, 0) << "styles beyond 3 are left-aligned";
    EXPECT_EQ(layout->m_nLeft, 10);
    EXPECT_EQ(layout->m_nTop, 10);
    // Text stays left of the 15-pixel strip.
    for (const win::Point p : canvas.pixelsOf(RGB(200, 0, 0)))
        EXPECT_LT(p.x, 110 - 15);
    o->Draw(canvas.dc.get(), 0, 0);
    EXPECT_EQ(o->m_pParagraph.get(), layout);
}

} // namespace

namespace {

// A placeable metafile of 20 x 10 units whose left half is a red rectangle
// without an outline.
QByteArray halfRedMetafile()
{
    // The stream is built in 16-bit words, and the sizes inside it count words, not bytes.
    // Changing a record means changing its own length, the sum in records and, if it becomes the
    // longest, the maximum of 8 in the header.
    kvtest::ByteWriter b;
    const int header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 20, 10, 1440, 0, 0};
    int checksum = 0;
    for (int w : header) {
        b.u16(std::uint32_t(w));
        // The checksum is the exclusive or of the ten words before it, so it must be gathered
        // while they are written and follow them directly.
        checksum ^= w;
    }
    b.u16(std::uint32_t(checksum));
    // The six records add up to 33 words, which with the 9 words of the header gives the 42
    // written as the total size.
    const int records = 7 + 8 + 4 + 4 + 7 + 3;
    b.u16(1).u16(9).u16(0x300).u32(std::uint32_t(9 + records)).u16(2).u32(8).u16(0);
    b.u32(7).u16(0x02FC).u16(0).u32(RGB(255, 0, 0)).u16(0);          // solid brush
    b.u32(8).u16(0x02FA).u16(5).u16(0).u16(0).u32(0);               // null pen
    // Objects are selected by the order in which they were created: the brush came first and is 0,
    // the pen second and is 1. Swapping the two creating records would swap these numbers.
    b.u32(4).u16(0x012D).u16(0);                                    // select brush
    b.u32(4).u16(0x012D).u16(1);                                    // select pen
    // The corners are stored bottom, right, top, left. They say 11 because, with a null pen, the
    // fill stops one unit short of the right and bottom, leaving 0 to 10.
    b.u32(7).u16(0x041B).u16(11).u16(11).u16(0).u16(0);             // rectangle 0,0 - 10,10
    b.u32(3).u16(0x0000);                                           // end
    return b.bytes();
}

TEST(ObjectDrawMetafile, VariantsFlipThePicture)
{
    QByteArray bytes = halfRedMetafile();
    // The buffer works on the byte array itself, so bytes has to outlive it.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    auto picture = std::make_unique<CMetaFile>();
    if (!picture->Read(file))
        GTEST_SKIP() << "the metafile reader did not take the sample";
    struct Row {
        const char* name;
        int variant;
        bool redLeft;
    };
    const Row rows[] = {{"none", 0, true}, {"vertical", 1, true}, {"horizontal", 2, false}, {"both", 3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto o = makeObject(KIND_METAFILE, {10, 10, 50, 30});
        o->m_pMetaFile = std::make_unique<CMetaFile>();
        // Each object owns its picture, so it gets a copy and the one that was read stays
        // available for the next row.
        o->m_pMetaFile->CopyFrom(*picture);
        o->m_nVariant = row.variant;
        Canvas canvas(60, 40);
        o->Draw(canvas.dc.get(), 0, 0);
        // The picture is stretched over x = 10 to 50, with its middle at 30, so 15 lies in the
        // left half and 45 in the right. The red covers the full height, which is why the vertical
        // flip leaves both samples as they were.
        EXPECT_EQ(canvas.at(15, 20) == RGB(255, 0, 0), row.redLeft);
        EXPECT_EQ(canvas.at(45, 20) == RGB(255, 0, 0), !row.redLeft);
        EXPECT_EQ(canvas.at(5, 5), Canvas::kPaper);
    }
    Canvas none(60, 40);
    // An object of this kind with no metafile set must draw nothing at all, so the canvas stays
    // plain paper.
    auto empty = makeObject(KIND_METAFILE, {10, 10, 50, 30});
    empty->Draw(none.dc.get(), 1, 1);
    EXPECT_EQ(none.countNot(), 0);
}

} // namespace
