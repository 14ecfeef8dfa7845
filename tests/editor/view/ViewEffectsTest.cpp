// The Effects menu on bitmaps and metafiles: which picture each effect
// starts from, how each ends (snapshot, modified flag, list, repaint), the
// result against the image library's own functions, Restore Original and
// Make new Original, tile, crop, resampling after a resize, the balloon's
// advice, and long runs that show the progress window and can be stopped.

#include "ViewTestSupport.h"
#include "editor/clipboard/ClipboardTestSupport.h"

#include "editor/view/EffectProgress.h"
#include "imaging/ImageLib.h"

#include <QTest>

#include <functional>

using namespace model;

using editor::CBrimletView;
using editor::EffectProgress;

namespace {

using viewtest::ViewTest;
using Pixels = std::vector<std::uint8_t>;

// A picture whose every byte tells its place, so moved pixels show.
Pixels pattern(int w, int h, int seed)
{
    // The picture is packed: three bytes a pixel, rows with no padding between them. The cast
    // comes first so that the product is worked out in std::size_t and not in int.
    Pixels p(std::size_t(w) * h * 3);
    // The sum wraps at 256: x = 1, y = 2, c = 1 with seed 0 gives 37 + 182 + 53 = 272, stored as
    // 16. A seed shifts the whole picture by seed * 17, so two pictures of one size with seeds 0
    // and 3 differ at every byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(std::size_t(y) * w + x) * 3 + c] = std::uint8_t(x * 37 + y * 91 + c * 53 + seed * 17);
    return p;
}

// The expected bytes come from the library itself, called once on the whole picture. The tests
// therefore check which picture and strength the editor picks and how it splits the work, not the
// filter's arithmetic.
Pixels sharpened(const Pixels& src, int w, int h, int strength)
{
    Pixels out(src.size());
    ImgSharpen(src.data(), out.data(), std::uint32_t(w), std::uint32_t(h), strength);
    return out;
}

Pixels blurred(const Pixels& src, int w, int h, int strength)
{
    Pixels out(src.size());
    ImgBlur(src.data(), out.data(), std::uint32_t(w), std::uint32_t(h), strength);
    return out;
}

// Takes its picture by value because ImgMirror works in place; the caller's copy stays as the
// source for other comparisons.
Pixels mirrored(Pixels p, int w, int h)
{
    ImgMirror(p.data(), std::uint32_t(w), std::uint32_t(h));
    return p;
}

Pixels grayed(Pixels p, int w, int h)
{
    ImgMakeGray(p.data(), std::uint32_t(w), std::uint32_t(h));
    return p;
}

// Built from plain row copies, without the image library. Row y lands at h - 1 - y, so with h = 5
// row 0 goes to row 4 and row 2 stays where it is.
Pixels upsideDown(const Pixels& p, int w, int h)
{
    Pixels out(p.size());
    const std::size_t row = std::size_t(w) * 3;
    for (int y = 0; y < h; ++y)
        std::copy_n(p.data() + row * y, row, out.data() + row * (h - 1 - y));
    return out;
}

// The target buffer must hold nw * nh pixels before the call, since ImgResize gets only a pointer
// and the two sizes.
Pixels resized(const Pixels& p, int w, int h, int nw, int nh)
{
    Pixels out(std::size_t(nw) * nh * 3);
    ImgResize(p.data(), std::uint32_t(w), std::uint32_t(h), out.data(), std::uint32_t(nw), std::uint32_t(nh));
    return out;
}

class ViewEffects : public ViewTest {
protected:
    // A bitmap of w x h at (x, y) with a patterned original, made current.
    CGraphicObject* bitmap(int x, int y, int w, int h, int seed = 0)
    {
        auto made = std::make_unique<CGraphicObject>();
        made->m_nKind = KIND_BITMAP;
        // The count is read before the object joins the page, so the first picture on an empty
        // page is "Picture0".
        made->m_strLabel = "Picture" + std::to_string(page().m_pObjects.size());
        made->SetImage(0, w, h, pattern(w, h, seed));
        made->m_rect = {x, y, x + w, y + h};
        // The plain pointer is taken before the move, which leaves made empty. From then on the
        // page owns the object, and the pointer is good only as long as the page keeps it.
        CGraphicObject* o = made.get();
        page().m_pObjects.push_back(std::move(made));
        select(o);
        return o;
    }
    // Sets the selection, the current object and the tracker directly, with no mouse events. The
    // three belong together: commands act on the current object, while drags on a handle need the
    // tracker to stand on its rect.
    void select(CGraphicObject* o)
    {
        view->ClearSelection();
        view->m_pSelection.push_back(o);
        view->m_pCurrentObject = o;
        view->SetTracker(o->m_rect, CBrimletView::kTrackerStyle);
    }
    CGraphicObject* current() { return view->m_pCurrentObject; }
    int undoSlot() const { return doc->m_nUndoSlot; }
    // A hidden balloon reads as an empty string, so comparing with a text also proves that the
    // balloon is up.
    QString balloon() { return view->m_bubble.IsShown() ? view->m_bubble.GetWindowText() : QString(); }
};

// Runs each command on a 7 x 5 original, with or without a 4 x 6 working image. As the sizes
// differ, the size of the result already tells which picture the effect started from.
TEST_F(ViewEffects, EachEffectStartsFromThePictureShownAndKeepsTheOriginal)
{
    constexpr int w = 7;
    constexpr int h = 5;
    const Pixels original = pattern(w, h, 0);
    // A working image of another size, shown (style 1) or stale (style 0).
    constexpr int ww = 4;
    constexpr int wh = 6;
    const Pixels working = pattern(ww, wh, 3);

    // Fresh has no image in slot 1. Stale has one, but style 0 shows the original, so the effect
    // must ignore it. Working has one and style 1 shows it, so the effect builds on it.
    enum class Start { Fresh, Stale, Working };
    struct Row {
        const char* name;
        int command;
        Start start;
        std::function<Pixels(const Pixels&, int, int)> expected;
    };
    // The strength is captured by value, because the returned function is stored in the table and
    // runs long after this call has ended.
    const auto sharpen = [](int s) { return [s](const Pixels& p, int pw, int ph) { return sharpened(p, pw, ph, s); }; };
    const auto blur = [](int s) { return [s](const Pixels& p, int pw, int ph) { return blurred(p, pw, ph, s); }; };
    const Row rows[] = {
        {"sharpen, fresh: 50 from the original", editor::ID_EFFECT_SHARPEN, Start::Fresh, sharpen(50)},
        {"sharpen, stale working image: 50 from the original", editor::ID_EFFECT_SHARPEN, Start::Stale, sharpen(50)},
        {"sharpen, working image shown: 10 from it", editor::ID_EFFECT_SHARPEN, Start::Working, sharpen(10)},
        {"blur, fresh", editor::ID_EFFECT_BLUR, Start::Fresh, blur(50)},
        {"blur, working", editor::ID_EFFECT_BLUR, Start::Working, blur(10)},
        {"flip horizontally, fresh", editor::ID_FLIP_HORIZONTAL, Start::Fresh, mirrored},
        {"flip horizontally, working", editor::ID_FLIP_HORIZONTAL, Start::Working, mirrored},
        {"flip vertically, fresh", editor::ID_FLIP_VERTICAL, Start::Fresh, upsideDown},
        {"flip vertically within the working height", editor::ID_FLIP_VERTICAL, Start::Working, upsideDown},
        {"gray, stale", editor::ID_EFFECT_GRAY_SCALE, Start::Stale, grayed},
        {"gray, working", editor::ID_EFFECT_GRAY_SCALE, Start::Working, grayed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        CGraphicObject* o = bitmap(20, 30, w, h);
        if (row.start != Start::Fresh) {
            o->SetImage(1, ww, wh, working);
            o->m_nStyle = row.start == Start::Working ? 1 : 0;
        }
        // Cleared after the setup, so that a set flag further down can come only from the command.
        doc->setModifiedFlag(false);
        const int slot = undoSlot();
        ASSERT_TRUE(commandUi(row.command).enabled());
        command(row.command);

        // Only a working image that is shown counts as the source; the stale case expects the size
        // and bytes of the original, just like the fresh one.
        const bool fromWorking = row.start == Start::Working;
        const int sw = fromWorking ? ww : w;
        const int sh = fromWorking ? wh : h;
        EXPECT_EQ(o->m_nStyle, 1);
        EXPECT_EQ(o->m_pImage[0], original) << "the original is never touched";
        EXPECT_EQ(o->m_imageSize[1], (win::Size{sw, sh}));
        EXPECT_EQ(o->m_pImage[1], row.expected(fromWorking ? working : original, sw, sh));
        EXPECT_NE(undoSlot(), slot) << "a snapshot was taken";
        EXPECT_TRUE(doc->isModified());
        // The rect keeps its 7 x 5 size even when the result is 4 x 6: these effects change the
        // pixels and leave the object's place on the page alone.
        EXPECT_EQ(o->m_rect, (win::Rect{20, 30, 20 + w, 30 + h}));
    }
}

TEST_F(ViewEffects, HowEachEffectEnds)
{
    struct Row {
        const char* name;
        std::function<void()> run;
        viewtest::Ending ending; // snapshot, modified, listed, repainted
    };
    const auto run = [this](int id) { return [this, id] { command(id); }; };
    // Calls CropToRect directly, without crop mode or a mouse drag. The band is in page
    // coordinates: {12, 11, 15, 13} lies inside the bitmap at (10, 10) to (16, 14), while {200,
    // 100, 220, 120} misses it.
    const auto crop = [this](win::Rect band) { return [this, band] { view->CropToRect(band); }; };
    // Looks up current() when it runs, not when the table is built. That is why the rows can be
    // written before the loop has made any bitmap.
    const auto withWorkingImage = [this] {
        current()->SetImage(1, 6, 4, pattern(6, 4, 5));
        current()->m_nStyle = 1;
    };
    const Row rows[] = {
        {"sharpen", run(editor::ID_EFFECT_SHARPEN), {true, true, false, true}},
        {"restore original",
         [&] {
             withWorkingImage();
             command(editor::ID_RESTORE_ORIGINAL);
         },
         {true, true, false, true}},
        // The picture shown stays the same.
        {"make new original",
         [&] {
             withWorkingImage();
             // The command asks before it goes on, so the answer has to be waiting before the
             // command is sent.
             ui().answers = {app::IDOK};
             command(editor::ID_MAKE_NEW_ORIGINAL);
         },
         {false, true, false, false}},
        {"tile",
         [&] {
             // Tiling needs a rect that differs from the picture's own size; here 90 x 50 for a 6
             // x 4 picture. The next row leaves the rect alone and expects nothing to happen.
             current()->m_rect = {10, 10, 100, 60};
             command(editor::ID_EFFECT_TILE);
         },
         {false, true, false, true}},
        {"tile, not resized", run(editor::ID_EFFECT_TILE), {false, false, false, false}},
        {"flip a metafile",
         [&] {
             // The object was made and selected as a bitmap; changing its kind afterwards is
             // enough to send the flip down the metafile path, which ends without a snapshot.
             current()->m_nKind = KIND_METAFILE;
             command(editor::ID_FLIP_HORIZONTAL);
         },
         {false, true, false, true}},
        {"crop", crop({12, 11, 15, 13}), {false, true, false, true}},
        {"crop, nothing inside", crop({200, 100, 220, 120}), {false, false, false, true}},
        {"convert a text",
         [&] {
             current()->m_nKind = KIND_TEXT;
             current()->m_strText = "Press me";
             command(editor::ID_CONVERT_TO_BITMAP);
         },
         {true, true, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        addBystander();
        // Made after the bystander, so the bitmap is the one that is current when the row runs.
        bitmap(10, 10, 6, 4);
        // A failed ASSERT inside a helper only leaves that helper. This wrapper ends the test too,
        // so no ending is compared after a broken setup.
        ASSERT_NO_FATAL_FAILURE(changeBystander());
        EXPECT_EQ(endingOf(row.run), row.ending);
    }
}

TEST_F(ViewEffects, SharpenTwiceThenRestoreAndUndo)
{
    CGraphicObject* o = bitmap(10, 10, 6, 6);
    const Pixels original = o->m_pImage[0];
    command(editor::ID_EFFECT_SHARPEN);
    command(editor::ID_EFFECT_SHARPEN);
    // The first run takes the original at 50 and leaves its result shown. The second run finds
    // that working image and adds only 10 on top of it.
    EXPECT_EQ(o->m_pImage[1], sharpened(sharpened(original, 6, 6, 50), 6, 6, 10));

    EXPECT_TRUE(commandUi(editor::ID_RESTORE_ORIGINAL).enabled());
    command(editor::ID_RESTORE_ORIGINAL);
    EXPECT_EQ(o->m_nStyle, 0);
    EXPECT_EQ(o->m_pImage[0], original);
    EXPECT_TRUE(o->HasImage(1)) << "the working image stays, unshown";
    // Both commands depend on the working image being shown, not on its being there: slot 1 is
    // still filled here, yet style 0 disables them.
    EXPECT_FALSE(commandUi(editor::ID_RESTORE_ORIGINAL).enabled());
    EXPECT_FALSE(commandUi(editor::ID_MAKE_NEW_ORIGINAL).enabled());

    // Undo gives back the page before Restore: a copy of the sharpened bitmap.
    command(editor::ID_EDIT_UNDO);
    // From here the object is read from the page and not through o, because undo puts back a copy.
    ASSERT_EQ(page().m_pObjects.size(), 1u);
    const CGraphicObject& back = *page().m_pObjects[0];
    EXPECT_EQ(back.m_nStyle, 1);
    EXPECT_EQ(back.m_pImage[1], sharpened(sharpened(original, 6, 6, 50), 6, 6, 10));
}

TEST_F(ViewEffects, GrayThenFlipAndOneUndoGivesTheGrayImageUnflipped)
{
    CGraphicObject* o = bitmap(10, 10, 5, 3);
    command(editor::ID_EFFECT_GRAY_SCALE);
    // A copy, not a reference: the flip replaces the contents of slot 1, and the gray bytes are
    // needed twice more below.
    const Pixels gray = o->m_pImage[1];
    EXPECT_EQ(gray, grayed(o->m_pImage[0], 5, 3));
    command(editor::ID_FLIP_HORIZONTAL);
    EXPECT_EQ(o->m_pImage[1], mirrored(gray, 5, 3));
    // Gray and flip each took their own snapshot, so one undo takes back the flip alone and the
    // picture stays gray with style 1.
    command(editor::ID_EDIT_UNDO);
    EXPECT_EQ(page().m_pObjects[0]->m_pImage[1], gray);
    EXPECT_EQ(page().m_pObjects[0]->m_nStyle, 1);
}

TEST_F(ViewEffects, RestoreOriginalTakesTheOriginalSizeAndStretchesTheAlphaMapBack)
{
    CGraphicObject* o = bitmap(40, 50, 8, 6);
    const Pixels alpha = pattern(8, 6, 5);
    // Slot 2 holds the alpha map, at the same size as the picture it belongs to.
    o->SetImage(2, 8, 6, alpha);
    // The blur fills slot 1 with something other than the original, so the check after the resize
    // can tell which of the two was resampled.
    command(editor::ID_EFFECT_BLUR);
    // A resize resamples the original, not the blurred picture, and takes
    // the alpha map along.
    view->ResampleOnResize(o, {40, 50, 52, 59});
    EXPECT_EQ(o->m_rect, (win::Rect{40, 50, 52, 59}));
    EXPECT_EQ(o->m_nStyle, 1);
    // The new size follows from the rect: 52 - 40 = 12 wide and 59 - 50 = 9 high.
    EXPECT_EQ(o->m_pImage[1], resized(o->m_pImage[0], 8, 6, 12, 9));
    EXPECT_EQ(o->m_imageSize[2], (win::Size{12, 9}));
    const Pixels stretched = resized(alpha, 8, 6, 12, 9);
    EXPECT_EQ(o->m_pImage[2], stretched);
    EXPECT_EQ(balloon(), QStringLiteral("To Restore the original size click \"Restore original\" from menu Effects\n"
                                        "To maintain aspect ratio hold down CTRL during resizing."));

    command(editor::ID_RESTORE_ORIGINAL);
    EXPECT_EQ(o->m_nStyle, 0);
    // The top left corner stays and the size comes from the original: 40 + 8 = 48 and 50 + 6 = 56.
    EXPECT_EQ(o->m_rect, (win::Rect{40, 50, 48, 56}));
    EXPECT_EQ(o->m_imageSize[2], (win::Size{8, 6}));
    // The map is resampled from its stretched 12 x 9 state, as no copy of the first 8 x 6 map is
    // kept. The expected bytes therefore go through two resizes and are not compared with alpha.
    EXPECT_EQ(o->m_pImage[2], resized(stretched, 12, 9, 8, 6));
    ASSERT_TRUE(view->m_pTracker);
    // The tracker keeps its rect in client coordinates, so it is turned back into page coordinates
    // before the comparison. It must have followed the object to its restored size.
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), o->m_rect);
}

TEST_F(ViewEffects, AResizeWithTheTrackerResamplesWithoutASecondSnapshot)
{
    CGraphicObject* o = bitmap(100, 100, 20, 10);
    const int slot = undoSlot();
    // The bottom-right handle, dragged 20 right and 10 down.
    drag(119, 109, 139, 119);
    // The handle moves the right edge from 120 to 140 and the bottom edge from 110 to 120, which
    // doubles the picture both ways.
    EXPECT_EQ(o->m_rect, (win::Rect{100, 100, 140, 120}));
    EXPECT_EQ(o->m_nStyle, 1);
    EXPECT_EQ(o->m_imageSize[1], (win::Size{40, 20}));
    EXPECT_EQ(o->m_pImage[1], resized(o->m_pImage[0], 20, 10, 40, 20));
    EXPECT_EQ(undoSlot() - slot, 1) << "the move's snapshot only";
}

TEST_F(ViewEffects, MakeNewOriginalAsksFirstAndTakesNoSnapshot)
{
    CGraphicObject* o = bitmap(10, 10, 6, 4);
    command(editor::ID_EFFECT_SHARPEN);
    // Copied before the command, because agreeing empties slot 1 and replaces slot 0.
    const Pixels sharp = o->m_pImage[1];
    const Pixels original = o->m_pImage[0];

    ui().answers = {app::IDCANCEL};
    command(editor::ID_MAKE_NEW_ORIGINAL);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("This will make all changes in this bitmap permanent.\nYou will be not able to "
                             "restore the original image with Restore Original.\nDo you want to continue?"));
    // The low four bits of a message box style hold the set of buttons. The mask drops the icon
    // and other bits, so the check is about OK and Cancel alone.
    EXPECT_EQ(ui().messages[0].style & 0x0F, unsigned(app::MB_OKCANCEL));
    EXPECT_EQ(o->m_pImage[0], original);
    EXPECT_EQ(o->m_nStyle, 1);

    const int slot = undoSlot();
    command(editor::ID_MAKE_NEW_ORIGINAL);
    // The working image becomes slot 0, and slot 1 ends up empty with size 0 x 0. With style 0 the
    // object shows the same pixels as before.
    EXPECT_EQ(o->m_pImage[0], sharp);
    EXPECT_FALSE(o->HasImage(1));
    EXPECT_EQ(o->m_imageSize[1], (win::Size{0, 0}));
    EXPECT_EQ(o->m_nStyle, 0);
    EXPECT_EQ(undoSlot(), slot);
    EXPECT_FALSE(commandUi(editor::ID_RESTORE_ORIGINAL).enabled());

    // The next sharpen starts again from the new original at 50.
    command(editor::ID_EFFECT_SHARPEN);
    EXPECT_EQ(o->m_pImage[1], sharpened(sharp, 6, 4, 50));
}

TEST_F(ViewEffects, MetafileFlipsToggleTheFlipWithoutASnapshot)
{
    struct Row {
        int command;
        std::int32_t before;
        std::int32_t after;
    };
    // Horizontal sets 2 and vertical sets 1; repeating the same flip goes back to 0. The two do
    // not add up: a horizontal flip turns 1 into 2, not 3, and a starting value of 3 becomes 2 or
    // 1 by the command used.
    const Row rows[] = {
        {editor::ID_FLIP_HORIZONTAL, 0, 2}, {editor::ID_FLIP_HORIZONTAL, 1, 2}, {editor::ID_FLIP_HORIZONTAL, 2, 0},
        {editor::ID_FLIP_HORIZONTAL, 3, 2}, {editor::ID_FLIP_VERTICAL, 0, 1},   {editor::ID_FLIP_VERTICAL, 1, 0},
        {editor::ID_FLIP_VERTICAL, 2, 1},   {editor::ID_FLIP_VERTICAL, 3, 1},
    };
    auto made = std::make_unique<CGraphicObject>();
    made->m_nKind = KIND_METAFILE;
    made->m_strLabel = "Drawing";
    made->m_rect = {10, 10, 60, 60};
    CGraphicObject* o = made.get();
    page().m_pObjects.push_back(std::move(made));
    select(o);
    EXPECT_FALSE(commandUi(editor::ID_EFFECT_SHARPEN).enabled());
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.command << " from " << row.before);
        // Each row sets its own starting value, so no row depends on what the one before it left
        // behind.
        o->m_nVariant = row.before;
        const int slot = undoSlot();
        ASSERT_TRUE(commandUi(row.command).enabled());
        command(row.command);
        EXPECT_EQ(o->m_nVariant, row.after);
        EXPECT_EQ(undoSlot(), slot);
    }
}

TEST_F(ViewEffects, TheEnableRules)
{
    struct Row {
        const char* name;
        std::int32_t kind;
        std::int32_t style;
        std::vector<int> enabled;
        std::vector<int> disabled;
    };
    // The two flips are kept out of this list because metafiles can be flipped too.
    const std::vector<int> bitmapOnly{editor::ID_EFFECT_SHARPEN, editor::ID_EFFECT_BLUR, editor::ID_EFFECT_GRAY_SCALE,
                                      editor::ID_EFFECT_TILE, editor::ID_EFFECT_CROP};
    const std::vector<int> shadows{editor::ID_DROP_SHADOW, editor::ID_GLOW, editor::ID_GLOW_ON_MOUSE_MOVE};
    // The first list is taken by value and extended, so the shared lists stay as they are for the
    // other rows.
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Row rows[] = {
        {"bitmap, original shown", KIND_BITMAP, 0,
         join(join(bitmapOnly, shadows), {editor::ID_FLIP_HORIZONTAL, editor::ID_FLIP_VERTICAL}),
         {editor::ID_RESTORE_ORIGINAL, editor::ID_MAKE_NEW_ORIGINAL, editor::ID_CONVERT_TO_BITMAP}},
        {"bitmap, working image shown", KIND_BITMAP, 1,
         {editor::ID_RESTORE_ORIGINAL, editor::ID_MAKE_NEW_ORIGINAL}, {}},
        {"text", KIND_TEXT, 0, join(shadows, {editor::ID_CONVERT_TO_BITMAP}),
         join(bitmapOnly, {editor::ID_FLIP_HORIZONTAL})},
        {"rectangle", KIND_RECTANGLE, 0, shadows, {editor::ID_CONVERT_TO_BITMAP, editor::ID_FLIP_VERTICAL}},
        {"bitmap button", KIND_BITMAPBUTTON, 0, shadows, bitmapOnly},
        {"text button", KIND_TEXTBUTTON, 0, shadows, bitmapOnly},
        {"circle", KIND_CIRCLE, 0, {editor::ID_COMBINE_WITH_BACKGROUND}, shadows},
        {"hot spot", KIND_HOTSPOT, 0, {}, join(shadows, {editor::ID_FLIP_HORIZONTAL})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        // The test itself sets only a kind, a style and a rect, and no picture: the rows vary
        // nothing but kind and style.
        CGraphicObject& o = *kvtest::addObject(page(), row.kind, "Object", {10, 10, 50, 30});
        o.m_nStyle = row.style;
        select(&o);
        for (int id : row.enabled)
            EXPECT_TRUE(commandUi(id).enabled()) << id;
        for (int id : row.disabled)
            EXPECT_FALSE(commandUi(id).enabled()) << id;
    }
    // With the page cleared there is no current object, and even the commands that suit several
    // kinds must be off.
    clearPage();
    for (int id : join(join(bitmapOnly, shadows), {editor::ID_COMBINE_WITH_BACKGROUND, editor::ID_FLIP_VERTICAL}))
        EXPECT_FALSE(commandUi(id).enabled()) << "no current object: " << id;
}

TEST_F(ViewEffects, TileRepeatsTheOriginalFromTheTopLeftWithoutASnapshot)
{
    CGraphicObject* o = bitmap(10, 20, 100, 50);
    const int slot = undoSlot();
    // The rect still equals the 100 x 50 picture, so there is no room to repeat it. The command
    // only shows its advice and leaves slot 1 empty.
    command(editor::ID_EFFECT_TILE);
    EXPECT_EQ(balloon(), QStringLiteral("You have to resize the object first !"));
    EXPECT_FALSE(o->HasImage(1));
    EXPECT_EQ(o->m_nStyle, 0);

    // The rect is set directly instead of going through a resize, which would fill slot 1 with a
    // stretched picture. The new area is 250 x 120, or 2.5 copies across and 2.4 down.
    o->m_rect = {10, 20, 260, 140};
    command(editor::ID_EFFECT_TILE);
    ASSERT_EQ(o->m_imageSize[1], (win::Size{250, 120}));
    EXPECT_EQ(o->m_nStyle, 1);
    const Pixels& original = o->m_pImage[0];
    bool same = true;
    for (int y = 0; y < 120 && same; ++y)
        for (int x = 0; x < 250 && same; ++x) {
            const std::uint8_t* tile = &o->m_pImage[1][(std::size_t(y) * 250 + x) * 3];
            // The remainders lead back to the original pixel: (230, 110) in the tiled picture must
            // equal (30, 10) in the 100 x 50 original.
            same = std::equal(tile, tile + 3, &original[(std::size_t(y % 50) * 100 + x % 100) * 3]);
        }
    // One check for all 30,000 pixels. The loops stop at the first difference, so a failure prints
    // one line and not thousands.
    EXPECT_TRUE(same);
    EXPECT_EQ(undoSlot(), slot);
    EXPECT_EQ(ui().waitDepth, 0);
    EXPECT_EQ(balloon(), QStringLiteral("Resizing this object will Restore the original image.\n"
                                        "To make the tile permanet select \"Make new Original\" from Effect menu"));
}

TEST_F(ViewEffects, CropWithTheBandCutsThePictureShown)
{
    struct Row {
        const char* name;
        bool working;
        win::Rect drag;
        win::Rect result;  // empty: nothing cropped
    };
    // The band is clipped to the object. In the first row (60, 60) to (400, 400) meets the bitmap,
    // which ends at (210, 210), and leaves 150 x 150 pixels.
    const Row rows[] = {
        {"the example: a 200 x 200 bitmap at (10, 10)", false, {60, 60, 400, 400}, {60, 60, 210, 210}},
        {"dragged from bottom right to top left", false, {100, 120, 30, 40}, {30, 40, 100, 120}},
        {"the working image is cut when shown", true, {20, 20, 50, 60}, {20, 20, 50, 60}},
        {"entirely outside", false, {300, 220, 390, 240}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        // Hidden at the start of each row, so the text read later was shown by this row's crop and
        // not left over from the last one.
        view->m_bubble.Hide();
        CGraphicObject* o = bitmap(10, 10, 200, 200);
        if (row.working) {
            o->SetImage(1, 200, 200, pattern(200, 200, 9));
            o->m_nStyle = 1;
        }
        // Copied before the crop, which writes its result to slot 1, the very slot the working
        // image is read from.
        const Pixels source = o->m_pImage[row.working ? 1 : 0];
        const int slot = undoSlot();
        command(editor::ID_EFFECT_CROP);
        // The command only switches crop mode on, as the cursor shows; the cut happens when the
        // band has been dragged.
        EXPECT_EQ(view->CursorIdAt({0, 0}, false), editor::IDC_CROP);
        drag(row.drag.left, row.drag.top, row.drag.right, row.drag.bottom);
        // One drag ends crop mode, including a drag that met nothing.
        EXPECT_EQ(view->m_bCropMode, 0);
        EXPECT_EQ(ui().waitDepth, 0);
        EXPECT_EQ(undoSlot(), slot);
        if (row.result.isEmpty()) {
            EXPECT_EQ(balloon(), QStringLiteral("Nothing to crop!\n You have to crop insid the selected image."));
            EXPECT_EQ(o->m_rect, (win::Rect{10, 10, 210, 210}));
            EXPECT_EQ(o->m_nStyle, row.working ? 1 : 0);
            continue;
        }
        EXPECT_EQ(o->m_rect, row.result);
        const int w = row.result.width();
        const int h = row.result.height();
        // An ASSERT, because the loop below indexes slot 1 by w and h and would read outside a
        // smaller picture.
        ASSERT_EQ(o->m_imageSize[1], (win::Size{w, h}));
        EXPECT_EQ(o->m_nStyle, 1);
        // Turns the page position into an offset inside the picture: a result at (30, 40) in a
        // bitmap at (10, 10) starts at column 20, row 30. The source keeps its stride of 200
        // pixels, while the result's rows are only w wide.
        const int dx = row.result.left - 10;
        const int dy = row.result.top - 10;
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            same = std::equal(&o->m_pImage[1][std::size_t(y) * w * 3], &o->m_pImage[1][std::size_t(y) * w * 3] + w * 3,
                              &source[((std::size_t(dy + y)) * 200 + dx) * 3]);
        EXPECT_TRUE(same);
        EXPECT_EQ(balloon(), QStringLiteral("Resizing this object will Restore the original image.\n"
                                            "To make the crop permanet select \"Make new Original\" from Effect menu"));
    }
}

TEST_F(ViewEffects, TheBalloonStandsFiveBelowTheObject)
{
    CGraphicObject* o = bitmap(30, 40, 20, 10);
    command(editor::ID_EFFECT_TILE);
    ASSERT_TRUE(view->m_bubble.IsShown());
    // The balloon's position is in screen coordinates, so the viewport's origin is added to the
    // object's client rect.
    const QPoint client = view->viewport()->mapToGlobal(QPoint(0, 0));
    const win::Rect r = view->PageRectToClient(o->m_rect);
    // Lets the event loop run for a moment, so that the window's position has settled before it is
    // read.
    QTest::qWait(100);
    EXPECT_EQ(view->m_bubble.pos(), QPoint(client.x() + r.left, client.y() + r.bottom + 5));
}

// A progress window that records its steps and stops the work at a step.
class FakeProgress : public Progress {
public:
    // The log lives outside the window because the factory makes a new FakeProgress on each call
    // and the caller owns it. The test can still read the log once that window is gone.
    struct Log {
        int starts = 0;
        int finishes = 0;
        std::vector<std::int32_t> steps;
        std::int32_t upper = 0;
        std::size_t cancelAt = 0;  // 0: never
    };
    explicit FakeProgress(Log& log) : m_log(log) {}
    void start(std::int32_t, std::int32_t upper) override
    {
        ++m_log.starts;
        m_log.upper = upper;
    }
    void step(std::int32_t position) override { m_log.steps.push_back(position); }
    void finish() override { ++m_log.finishes; }
    // Turns true once the given step has been recorded and stays true, as steps are only added.
    // With cancelAt = 2 a run records step 2 and then learns that it must stop.
    bool cancelled() const override { return m_log.cancelAt != 0 && m_log.steps.size() >= m_log.cancelAt; }

private:
    Log& m_log;
};

// The factory holds a reference to log, so log must outlive the returned scope. The tests declare
// the log first, which makes it the last to be destroyed.
ScopedModelServices fakeProgress(FakeProgress::Log& log)
{
    ModelServices services;
    services.progress = [&log] { return std::make_unique<FakeProgress>(log); };
    return ScopedModelServices(std::move(services));
}

TEST_F(ViewEffects, LongRunsGoInBandsThatGiveTheSameBytesAndCanBeStopped)
{
    // 1100 pixels wide: 953 rows a band, so 2000 rows take three bands.
    constexpr int w = 1100;
    // The bands hold 953, 953 and 94 rows. Both sizes are constexpr, so the lambdas in the table
    // can use them without a capture.
    constexpr int h = 2000;
    struct Row {
        const char* name;
        int command;
        std::function<Pixels(const Pixels&)> expected;
    };
    const Row rows[] = {
        {"sharpen", editor::ID_EFFECT_SHARPEN, [](const Pixels& p) { return sharpened(p, w, h, 50); }},
        {"blur", editor::ID_EFFECT_BLUR, [](const Pixels& p) { return blurred(p, w, h, 50); }},
        {"mirror", editor::ID_FLIP_HORIZONTAL, [](const Pixels& p) { return mirrored(p, w, h); }},
        {"upside down", editor::ID_FLIP_VERTICAL, [](const Pixels& p) { return upsideDown(p, w, h); }},
        {"gray", editor::ID_EFFECT_GRAY_SCALE, [](const Pixels& p) { return grayed(p, w, h); }},
    };
    // Lowers the limit from which a run shows progress, so that these pictures are sure to reach
    // it.
    const EffectProgress::ThresholdScope low(1000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeProgress::Log log;
        const ScopedModelServices scope = fakeProgress(log);
        clearPage();
        CGraphicObject* o = bitmap(0, 0, w, h);
        command(row.command);
        EXPECT_EQ(log.starts, 1);
        EXPECT_EQ(log.finishes, 1);
        EXPECT_EQ(log.upper, 3);
        EXPECT_EQ(log.steps, (std::vector<std::int32_t>{1, 2, 3}));
        // The expected picture is made in one call over all rows. Equal bytes show that sharpen
        // and blur, which look at neighbouring pixels, leave no seam where two bands meet.
        EXPECT_EQ(o->m_pImage[1], row.expected(o->m_pImage[0]));

        // Stopped at the second band: the object stays as it was.
        FakeProgress::Log stopped;
        stopped.cancelAt = 2;
        // Takes over from the first scope for the rest of this row. The two are destroyed in
        // reverse order, and each has its own log.
        const ScopedModelServices stopping = fakeProgress(stopped);
        const Pixels before = o->m_pImage[1];
        doc->setModifiedFlag(false);
        const int slot = undoSlot();
        command(row.command);
        EXPECT_EQ(stopped.steps.size(), 2u);
        EXPECT_EQ(stopped.finishes, 1);
        // The bands finished before the stop must not reach the object, and neither a snapshot nor
        // the modified flag may remain. An effect therefore has to complete its result before it
        // commits anything to the document.
        EXPECT_EQ(o->m_pImage[1], before);
        EXPECT_EQ(undoSlot(), slot);
        EXPECT_FALSE(doc->isModified());
    }
}

TEST_F(ViewEffects, SmallPicturesShowNoProgress)
{
    // No threshold is set here, so the usual limit applies, and 300 x 200 pixels stay below it.
    FakeProgress::Log log;
    const ScopedModelServices scope = fakeProgress(log);
    bitmap(0, 0, 300, 200);
    command(editor::ID_EFFECT_SHARPEN);
    EXPECT_EQ(log.starts, 0);
}

TEST_F(ViewEffects, AStoppedTileOrResampleLeavesThePicture)
{
    const EffectProgress::ThresholdScope low(1000);
    FakeProgress::Log log;
    // Both runs below share this log and its steps add up. The tile stops at its first step, and
    // the resample then finds the count already reached.
    log.cancelAt = 1;
    const ScopedModelServices scope = fakeProgress(log);
    CGraphicObject* o = bitmap(0, 0, 40, 40);
    // Larger than the 40 x 40 picture, since tile would otherwise refuse before doing any work.
    o->m_rect = {0, 0, 100, 80};
    command(editor::ID_EFFECT_TILE);
    EXPECT_FALSE(o->HasImage(1));
    EXPECT_EQ(o->m_nStyle, 0);
    view->ResampleOnResize(o, {0, 0, 120, 90});
    // Each start overwrites the upper value, so this one belongs to the resample. It counts the
    // alpha map as a step even though this test gave the object none.
    EXPECT_EQ(log.upper, 2) << "the picture and the alpha map";
    EXPECT_FALSE(o->HasImage(1));
    EXPECT_EQ(o->m_nStyle, 0);
    // A stopped run must leave the wait state as cleanly as a finished one, so the depth is back
    // at zero after both.
    EXPECT_EQ(ui().waitDepth, 0);
}

} // namespace
