// Drop shadows, glows, glows on mouse move, text to bitmap and the page
// background combined with the selection: which picture a shadow follows,
// its size, place, order and group, the profile, the label rule, the undo
// steps, and the combined picture against a hand-computed blend.

#include "ViewTestSupport.h"
#include "editor/DialogTestSupport.h"
#include "editor/clipboard/ClipboardTestSupport.h"

#include "editor/dialogs/CombineDlg.h"
#include "editor/resources/ControlIds.h"
#include "imaging/ImageLib.h"
#include "platform/services/Profile.h"

#include <QTest>

#include <functional>

using namespace editor;
using namespace model;

namespace {

using viewtest::ViewTest;
using Pixels = std::vector<std::uint8_t>;

// Fixture for the shadow and glow commands. A test selects an object, stores a handler in
// ui().onModal that plays the user, runs the command and then reads the page, the document and the
// profile. The handler must be set before command(), because the dialog runs inside that call.
class ViewGlow : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // OK writes the entries back to the profile, so values left by an earlier test would
        // replace the defaults that these tests expect.
        clearProfile();
    }
    void TearDown() override
    {
        clearProfile();
        ViewTest::TearDown();
    }
    static void clearProfile()
    {
        app::Profile::removeSection(QStringLiteral("DropShadow"));
        app::Profile::removeSection(QStringLiteral("Glow"));
    }

    // Sets the selection list, the current object and the tracker together, so that a command
    // finds them in agreement. Without the clearing, a second call would leave the earlier object
    // in the list.
    void select(CGraphicObject* o)
    {
        view->ClearSelection();
        view->m_pSelection.push_back(o);
        view->m_pCurrentObject = o;
        view->SetTracker(o->m_rect, CBrimletView::kTrackerStyle);
    }
    CGraphicObject* add(std::int32_t kind, const std::string& label, const win::Rect& rect)
    {
        return kvtest::addObject(page(), kind, label, rect);
    }
    // The picture size w x h is independent of rect, which lets the placement test tell the two
    // apart. Pixels take 3 bytes and rows have no padding; w must be at least 1 for the black
    // column to fit.
    CGraphicObject* bitmap(const std::string& label, const win::Rect& rect, int w, int h)
    {
        CGraphicObject* o = add(KIND_BITMAP, label, rect);
        Pixels pixels(std::size_t(w) * h * 3, 200);
        // A key-coloured left column, left out of the mask when keyed.
        for (int y = 0; y < h; ++y)
            std::fill_n(&pixels[std::size_t(y) * w * 3], 3, 0);
        o->SetImage(0, w, h, std::move(pixels));
        o->m_crColour[0] = RGB(0, 0, 0);
        return o;
    }
    // The dialog's entries, then OK; each run is counted.
    void answerShadowDialog(std::function<void(QDialog&)> entries = {})
    {
        // entries is captured by copy because the handler runs later, inside command(), when this
        // function has returned. Whatever entries holds by reference must still be alive then.
        ui().onModal = [this, entries](QDialog& d) {
            ++dialogRuns;
            EXPECT_EQ(d.objectName(), QStringLiteral("150"));
            if (entries)
                entries(d);
            dialogtest::ok(d);
        };
    }
    // Index 0 is furthest back. An unknown label gives the largest size_t, and adding 2 to that
    // wraps round to 1, so check that the object exists before doing sums with the result.
    std::size_t indexOf(const std::string& label)
    {
        const auto at = page().FindObjectPosition(page().FindObjectByLabel(label));
        return at ? *at : std::size_t(-1);
    }

    int dialogRuns = 0;
};

TEST_F(ViewGlow, ADropShadowOnATextWithTheDefaults)
{
    CGraphicObject* text = add(KIND_TEXT, "Title", {40, 30, 140, 50});
    text->m_strText = "Hello";
    view->ScreenImage();  // the text takes its size on drawing
    // Copied after drawing, because the expected rectangle is built from the size the text was
    // drawn at, not from the 100 x 20 given to add().
    const win::Rect s = text->m_rect;
    select(text);
    std::vector<QString> shown;
    answerShadowDialog([&](QDialog& d) {
        for (int id :
             {IDC_SHADOW_OFFSET_X, IDC_SHADOW_OFFSET_Y, IDC_SHADOW_OPACITY, IDC_SHADOW_WIDTH, IDC_SHADOW_LABEL})
            shown.push_back(dialogtest::text(d, id));
        shown.push_back(QString::number(dialogtest::chosen(d, IDC_SHADOW_DIRECTION)));
        shown.push_back(dialogtest::checked(d, IDC_SHADOW_GROUP) ? "grouped" : "alone");
        EXPECT_EQ(dialogtest::colourOf(d, IDC_SHADOW_COLOUR), RGB(255, 0, 0));
    });
    command(editor::ID_DROP_SHADOW);
    EXPECT_EQ(shown, (std::vector<QString>{"3", "3", "255", "20", "Title_DropSh", "0", "grouped"}));

    const CGraphicObject* shadow = page().FindObjectByLabel("Title_DropSh");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->m_nKind, KIND_BITMAP);
    // With width 20 the bitmap is 20 larger than the text both ways, so 10 of it goes out on each
    // side. The offset of 3 then moves left and top to 3 - 10 = -7.
    EXPECT_EQ(shadow->m_rect,
              (win::Rect{s.left - 7, s.top - 7, s.left - 7 + s.width() + 20, s.top - 7 + s.height() + 20}));
    EXPECT_EQ(shadow->m_bAlpha, 1);
    EXPECT_EQ(indexOf("Title_DropSh") + 2, indexOf("Title")) << "behind the text, the group between";
    const CGraphicObject* group = page().FindObjectByLabel(shadow->m_strGroup);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"Title_DropSh", "Title"}));
    EXPECT_TRUE(doc->isModified());
    // The nine keys went back to the profile.
    EXPECT_EQ(app::Profile::getInt("DropShadow", "OffsetX", -1), 3);
    EXPECT_EQ(app::Profile::getInt("DropShadow", "Width", -1), 20);
    EXPECT_EQ(app::Profile::getInt("DropShadow", "ColorR", -1), 255);
    EXPECT_EQ(app::Profile::getInt("DropShadow", "ColorB", -1), 0);
}

// The new picture is the source size plus the width, in both directions. Its left and top are
// those of the source, less half the growth, plus the offset. Second row: 21 + 5 = 26 wide, (26 -
// 21) / 2 = 2, so left is 100 - 2 - 4 = 94 and right is 94 + 26 = 120.
TEST_F(ViewGlow, PlacementCentresOnTheSourceWithHalvesTruncatedTowardZero)
{
    struct Row {
        const char* name;
        std::int32_t kind;
        win::Rect source;
        win::Size image;  // bitmaps: the picture shown, which may differ from the rectangle
        const char* width;
        const char* offsetX;
        const char* offsetY;
        win::Rect expected;
    };
    // For a bitmap the size comes from the picture but the centring from the rectangle. Last row:
    // 11 x 9 plus 11 is 22 x 20, both halves are 5, so left is 200 - 5 - 2 = 193 and top is 100 -
    // 5 - 3 = 92.
    const Row rows[] = {
        {"even rectangle, even width", KIND_RECTANGLE, {100, 50, 120, 60}, {}, "20", "3", "3", {93, 43, 133, 73}},
        {"odd rectangle, odd width, negative offset", KIND_RECTANGLE, {100, 50, 121, 61}, {}, "5", "-4", "2",
         {94, 50, 120, 66}},
        {"text button, width 0", KIND_TEXTBUTTON, {10, 10, 31, 20}, {}, "0", "0", "-1", {10, 9, 31, 19}},
        // (15 - 30) / 2 is -7, not -8; (15 - 31) / 2 is -8.
        {"bitmap larger than its picture", KIND_BITMAP, {200, 100, 230, 131}, {10, 10}, "5", "0", "0",
         {207, 108, 222, 123}},
        {"bitmap, odd picture", KIND_BITMAP, {200, 100, 211, 109}, {11, 9}, "11", "-2", "-3", {193, 92, 215, 112}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The labels are compared as a whole list and Source_Glow has to be free, so nothing of
        // the row before may stay on the page.
        clearPage();
        CGraphicObject* source = row.kind == KIND_BITMAP ? bitmap("Source", row.source, row.image.cx, row.image.cy)
                                                          : add(row.kind, "Source", row.source);
        select(source);
        // Types every value the expected rectangle depends on, so that no row leans on entries
        // stored by the one before.
        answerShadowDialog([&](QDialog& d) {
            dialogtest::setText(d, IDC_SHADOW_WIDTH, QString::fromLatin1(row.width));
            dialogtest::setText(d, IDC_SHADOW_OFFSET_X, QString::fromLatin1(row.offsetX));
            dialogtest::setText(d, IDC_SHADOW_OFFSET_Y, QString::fromLatin1(row.offsetY));
            dialogtest::setChecked(d, IDC_SHADOW_GROUP, false);
        });
        command(editor::ID_GLOW);
        const CGraphicObject* glow = page().FindObjectByLabel("Source_Glow");
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->m_rect, row.expected);
        EXPECT_EQ(labels(), (std::vector<std::string>{"Source_Glow", "Source"})) << "just behind, no group";
        EXPECT_TRUE(glow->m_strGroup.empty());
    }
}

// The two image slots of one bitmap give different masks, so the mask tells which slot a command
// read. Slot 0 has only its first column in the key colour, slot 1 has nothing else.
TEST_F(ViewGlow, GlowFollowsTheWorkingImageAndGlowOnMouseMoveTheOriginal)
{
    CGraphicObject* picture = bitmap("Logo", {50, 50, 60, 58}, 10, 8);
    picture->m_bTransparent[0] = 1;
    // A working image that is all key colour: its glow has an empty mask.
    picture->SetImage(1, 10, 8, Pixels(10 * 8 * 3, 0));
    picture->m_nStyle = 1;
    select(picture);
    // Width 0 adds no margin, so the mask keeps the 10 x 8 size of the picture and can be compared
    // byte for byte.
    const auto entries = [](QDialog& d) {
        dialogtest::setText(d, IDC_SHADOW_WIDTH, QStringLiteral("0"));
        dialogtest::setChecked(d, IDC_SHADOW_GROUP, false);
    };
    answerShadowDialog(entries);
    command(editor::ID_GLOW);
    const CGraphicObject* glow = page().FindObjectByLabel("Logo_Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->m_pImage[2], Pixels(10 * 8 * 3, 0)) << "the working image shown";

    ui().onModal = {};
    // The glow sits just behind its source and so comes first in the list. Erasing it frees the
    // label Logo_Glow for the second run and destroys the object that glow points to. picture
    // stays valid, as the list holds pointers and only these move.
    page().m_pObjects.erase(page().m_pObjects.begin());
    select(picture);
    answerShadowDialog(entries);
    command(editor::ID_GLOW_ON_MOUSE_MOVE);
    const CGraphicObject* hover = page().FindObjectByLabel("Logo_Glow");
    ASSERT_TRUE(hover);
    // The original: every column but the keyed first one counts.
    ASSERT_EQ(hover->m_imageSize[2], (win::Size{10, 8}));
    // With 3 bytes a pixel, byte 0 belongs to the keyed first column and byte 3 to the pixel
    // beside it, where the mask is full.
    EXPECT_EQ(hover->m_pImage[2][0], 0);
    EXPECT_EQ(hover->m_pImage[2][3], 255);
    EXPECT_EQ(hover->m_bHidden, 1);
    EXPECT_EQ(hover->m_bHiddenInitial, 1);
    EXPECT_EQ(picture->m_strOverTarget, "Logo_Glow");
    EXPECT_EQ(picture->m_nOverAction, 0);
    EXPECT_EQ(picture->m_bActions, 1);
}

// Cancel does not take back the undo step: the slot moves on by one although the objects, the
// modified flag and the profile stay as they were. The combine command differs here and leaves the
// slot alone on Cancel.
TEST_F(ViewGlow, CancellingStillLeavesOneUndoStepThatChangesNothing)
{
    CGraphicObject* box = add(KIND_RECTANGLE, "Box", {10, 10, 50, 40});
    select(box);
    const int slot = doc->m_nUndoSlot;
    ui().onModal = [this](QDialog& d) {
        ++dialogRuns;
        dialogtest::cancel(d);
    };
    command(editor::ID_DROP_SHADOW);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(labels(), std::vector<std::string>{"Box"});
    EXPECT_EQ(doc->m_nUndoSlot - slot, 1);
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(app::Profile::getInt("DropShadow", "OffsetX", -99), -99) << "nothing written";
}

// A taken label is refused after OK with a message, and the dialog runs again. The handler accepts
// the proposed label in the first run and types a free one in the second.
TEST_F(ViewGlow, ATakenLabelBringsTheDialogBack)
{
    CGraphicObject* box = add(KIND_RECTANGLE, "Box", {10, 10, 50, 40});
    add(KIND_TEXT, "Box_Glow", {100, 100, 120, 110});
    select(box);
    std::vector<QString> proposed;
    ui().onModal = [&](QDialog& d) {
        ++dialogRuns;
        proposed.push_back(dialogtest::text(d, IDC_SHADOW_LABEL));
        dialogtest::setText(d, IDC_SHADOW_WIDTH, QStringLiteral("4"));
        if (dialogRuns == 2)
            dialogtest::setText(d, IDC_SHADOW_LABEL, QStringLiteral("Box_Glow2"));
        dialogtest::ok(d);
    };
    command(editor::ID_GLOW);
    EXPECT_EQ(proposed, (std::vector<QString>{"Box_Glow", "Box_Glow"}));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("The Label Box_Glow already exist on this page\nPlease enter different Label"));
    ASSERT_TRUE(page().FindObjectByLabel("Box_Glow2"));
    // Width 4 puts 2 on each side: 10 - 2 = 8, 50 + 2 = 52 and 40 + 2 = 42. The offsets were not
    // typed, so this also pins their defaults at 0.
    EXPECT_EQ(page().FindObjectByLabel("Box_Glow2")->m_rect, (win::Rect{8, 8, 52, 42}));
}

// A refused OK leaves result() at -1 and adds one message, so both bad entries can be tried in a
// single run. 101 is a number out of range and abc is no number, hence the two different texts.
TEST_F(ViewGlow, AWidthOutside0To100KeepsTheDialogOpen)
{
    select(add(KIND_RECTANGLE, "Box", {10, 10, 50, 40}));
    ui().onModal = [this](QDialog& d) {
        ++dialogRuns;
        dialogtest::setText(d, IDC_SHADOW_WIDTH, QStringLiteral("101"));
        dialogtest::ok(d);
        EXPECT_EQ(d.result(), -1) << "still open";
        dialogtest::setText(d, IDC_SHADOW_WIDTH, QStringLiteral("abc"));
        dialogtest::ok(d);
        EXPECT_EQ(d.result(), -1);
        dialogtest::cancel(d);
    };
    command(editor::ID_DROP_SHADOW);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("Please enter an integer between 0 and 100."));
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("Please enter a positive integer."));
}

// A progress window that asks the work to stop at its first step.
class StoppingProgress : public Progress {
public:
    void start(std::int32_t, std::int32_t) override {}
    void step(std::int32_t) override { ++m_steps; }
    void finish() override {}
    // False until the first step() has been counted, so the work gets under way and must then stop
    // half done without leaving anything on the page.
    bool cancelled() const override { return m_steps > 0; }

private:
    int m_steps = 0;
};

TEST_F(ViewGlow, AGlowStoppedFromTheProgressWindowAddsNothing)
{
    ModelServices services;
    services.progress = [] { return std::make_unique<StoppingProgress>(); };
    // A named local, so that the services stay in place until the test ends; a temporary would be
    // gone before command() runs.
    const ScopedModelServices scope(std::move(services));
    select(add(KIND_RECTANGLE, "Box", {10, 10, 50, 40}));
    answerShadowDialog([](QDialog& d) { dialogtest::setText(d, IDC_SHADOW_WIDTH, QStringLiteral("30")); });
    command(editor::ID_GLOW);
    EXPECT_EQ(labels(), std::vector<std::string>{"Box"});
    EXPECT_FALSE(doc->isModified());
}

// The text gets distinct values in its action fields, so each check on the new bitmap shows
// whether a field is taken over or left at its default. One undo must bring the text back to its
// old place in the list, behind Panel.
TEST_F(ViewGlow, ConvertToBitmapKeepsTheActionsAndComesToTheFront)
{
    CGraphicObject* text = add(KIND_TEXT, "Caption", {30, 40, 130, 60});
    text->m_strText = "Press me";
    text->m_crColour[0] = RGB(0, 0, 0);
    add(KIND_RECTANGLE, "Panel", {0, 0, 200, 100});
    CGraphicObject* group = add(KIND_GROUP, "Menu", {30, 40, 130, 60});
    group->m_members = {"Caption"};
    text->m_strGroup = "Menu";
    view->ScreenImage();
    text->m_strOverTarget = "Panel";
    text->m_strClickTarget1 = "Panel";
    text->m_strClickTarget2 = "Menu";
    text->m_nClickAction1 = 3;
    text->m_nCommand = 2;
    text->m_strCommand = "notes.txt";
    text->m_strParams = "-x";
    text->m_strOverSound = "over.wav";
    text->m_strClickSound = "click.wav";
    text->m_bActions = 1;
    text->m_nOverAction = 1;
    const win::Rect s = text->m_rect;
    // What the bitmap must show: the text as the effect renders it.
    CGraphicObject expected;
    expected.TextToBitmap(view, text, RGB(0, 0, 0));
    // The label is built from this counter, which then moves on: 7 gives Bitmap7 and leaves 8.
    page().m_nObjectCounter = 7;
    select(text);
    const int slot = doc->m_nUndoSlot;

    command(editor::ID_CONVERT_TO_BITMAP);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Panel", "Menu", "Bitmap7"}));
    EXPECT_EQ(page().m_nObjectCounter, 8);
    const CGraphicObject& made = *page().m_pObjects.back();
    EXPECT_EQ(made.m_nKind, KIND_BITMAP);
    EXPECT_EQ(made.m_rect, (win::Rect{s.left, s.top, s.left + s.width(), s.top + s.height()}));
    EXPECT_EQ(made.m_pImage[0], expected.m_pImage[0]);
    EXPECT_EQ(made.m_crColour[0], RGB(255, 255, 255));
    EXPECT_EQ(made.m_bTransparent[0], 1);
    EXPECT_EQ(made.m_strOverTarget, "Panel");
    EXPECT_EQ(made.m_strClickTarget1, "Panel");
    EXPECT_EQ(made.m_strClickTarget2, "") << "click target 2 is not taken";
    EXPECT_EQ(made.m_nClickAction1, 0) << "nor the click actions";
    EXPECT_EQ(made.m_nCommand, 2);
    EXPECT_EQ(made.m_strCommand, "notes.txt");
    EXPECT_EQ(made.m_strParams, "-x");
    EXPECT_EQ(made.m_strOverSound, "over.wav");
    EXPECT_EQ(made.m_strClickSound, "click.wav");
    EXPECT_EQ(made.m_bActions, 1);
    EXPECT_EQ(made.m_nOverAction, 1);
    // The current object, the tracker and the selection all referred to the text, so they must be
    // dropped together with it; otherwise the drawing below could reach an object that is gone.
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    EXPECT_EQ(view->m_pTracker, nullptr);
    EXPECT_EQ(view->SelectedCount(), 0);
    EXPECT_TRUE(page().FindObjectByLabel("Menu")->m_members.empty()) << "the group lets go of the text";
    EXPECT_EQ(doc->m_nUndoSlot - slot, 1);
    // Drawing and the list after the text went read nothing of it.
    view->ScreenImage();
    QApplication::processEvents();
    command(editor::ID_EDIT_UNDO);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Caption", "Panel", "Menu"}));
}

// Fixture for the combine command on a page small enough to work out by hand: 24 pixels, 72 bytes.
// The preview handed to the dialog and the picture stored afterwards are both held against
// expected().
class Combine : public ViewGlow {
protected:
    // A 6 x 4 page of colour (200, 100, 50); Dot is a 2 x 2 bitmap at
    // (1, 1) drawn at opacity 0.5, Away a bitmap that is not selected.
    void SetUp() override
    {
        ViewGlow::SetUp();
        doc->m_nWidth = 6;
        doc->m_nHeight = 4;
        page().m_crBackground = RGB(200, 100, 50);
        dot = bitmap("Dot", {1, 1, 3, 3}, 2, 2);
        dot->m_pImage[0] = {10, 21, 255, 0, 0, 0, 255, 255, 255, 100, 100, 100};
        dot->m_bAlpha = 1;
        dot->m_dOpacity = 0.5;
        away = bitmap("Away", {4, 0, 6, 2}, 2, 2);
        // Away covers columns 4 and 5 of the two top rows with the value 7, so drawing an
        // unselected object would show up against the background.
        away->m_pImage[0] = Pixels(12, 7);
        away->m_bAlpha = 0;
        // A rectangle of page size on the master page. expected() has nothing of it, so the
        // combine must leave master page objects out.
        kvtest::addObject(doc->m_pageManager.MasterPage(), KIND_RECTANGLE, "Frame", {0, 0, 6, 4});
    }
    // The hand-computed picture: background with Dot blended at 0.5.
    Pixels expected() const
    {
        Pixels p;
        for (int i = 0; i < 24; ++i) {
            p.push_back(200);
            p.push_back(100);
            p.push_back(50);
        }
        // Each channel is (background + dot) / 2 with the fraction cut off. First pixel: (200 +
        // 10) / 2 = 105, (100 + 21) / 2 = 60.5 becomes 60, and (50 + 255) / 2 = 152.5 becomes 152.
        const std::uint8_t blended[4][3] = {{105, 60, 152}, {100, 50, 25}, {227, 177, 152}, {150, 100, 75}};
        for (int k = 0; k < 4; ++k) {
            // k walks the 2 x 2 picture row by row, moved by Dot's corner (1, 1). For k = 3 that
            // is x = 2, y = 2, so pixel 2 * 6 + 2 = 14, starting at byte 42.
            const int x = 1 + k % 2;
            const int y = 1 + k / 2;
            std::copy_n(blended[k], 3, &p[std::size_t(y * 6 + x) * 3]);
        }
        return p;
    }
    void answerCombine(int choice, bool deleteSources)
    {
        ui().onModal = [this, choice, deleteSources](QDialog& d) {
            ++dialogRuns;
            EXPECT_EQ(d.objectName(), QStringLiteral("203"));
            auto& combine = dynamic_cast<CCombineDlg&>(d);
            // m_pImage is a bare pointer without a size, so the bytes are copied while the dialog
            // is open and compared once the command is over.
            shown.assign(combine.m_pImage, combine.m_pImage + 6 * 4 * 3);
            dialogtest::click(d, choice == 0 ? IDC_COMBINE_BACKGROUND : IDC_COMBINE_FLOATING);
            dialogtest::setChecked(d, IDC_COMBINE_DELETE_SOURCES, deleteSources);
            dialogtest::ok(d);
        };
    }

    CGraphicObject* dot = nullptr;
    CGraphicObject* away = nullptr;
    Pixels shown;
};

TEST_F(Combine, TheSelectionOverTheBackgroundAsANewObject)
{
    select(dot);
    page().m_nObjectCounter = 3;
    answerCombine(1, false);
    command(editor::ID_COMBINE_WITH_BACKGROUND);
    EXPECT_EQ(shown, expected());
    const CGraphicObject* made = page().FindObjectByLabel("BitmapComb3");
    ASSERT_TRUE(made);
    EXPECT_EQ(page().m_pObjects.back().get(), made);
    EXPECT_EQ(made->m_rect, (win::Rect{0, 0, 6, 4}));
    EXPECT_EQ(made->m_pImage[0], expected());
    EXPECT_EQ(made->m_nStyle, 0);
    EXPECT_TRUE(page().FindObjectByLabel("Dot"));
    EXPECT_TRUE(doc->isModified());
}

TEST_F(Combine, ANewBackgroundReplacesTheFirstPagesAndTheSourcesGo)
{
    page().m_bFromFirstPage = 1;
    view->ClearSelection();
    // With the selection list empty the combine falls back on the current object, so Dot alone is
    // still combined and then deleted.
    view->m_pCurrentObject = dot;
    answerCombine(0, true);
    command(editor::ID_COMBINE_WITH_BACKGROUND);
    EXPECT_EQ(page().m_pBackground, expected());
    EXPECT_EQ(page().m_nBackgroundWidth, 6);
    EXPECT_EQ(page().m_nBackgroundHeight, 4);
    EXPECT_EQ(page().m_bHasImage, 1);
    EXPECT_EQ(page().m_bFromFirstPage, 0);
    EXPECT_EQ(labels(), std::vector<std::string>{"Away"});
}

TEST_F(Combine, WithItsSourcesDeletedIsOneUndoStep)
{
    select(dot);
    answerCombine(1, true);
    const int slot = doc->m_nUndoSlot;
    command(editor::ID_COMBINE_WITH_BACKGROUND);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Away", "BitmapComb0"}));
    // The Delete inside the combine takes no snapshot of its own.
    EXPECT_EQ(doc->m_nUndoSlot - slot, 1);
    command(editor::ID_EDIT_UNDO);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Dot", "Away"}));
}

// Outer lists Inner, and Inner lists Dot and Outer, so following the members without noting the
// groups already entered would never end. Dot lies two levels down and must be drawn exactly once:
// a second blend would turn its first byte from 105 into (105 + 10) / 2 = 57.
TEST_F(Combine, GroupsDrawTheirMembersAndGroupsThatListEachOtherEnd)
{
    CGraphicObject* inner = add(KIND_GROUP, "Inner", {1, 1, 3, 3});
    inner->m_members = {"Dot", "Outer"};
    CGraphicObject* outer = add(KIND_GROUP, "Outer", {1, 1, 3, 3});
    outer->m_members = {"Inner"};
    select(outer);
    answerCombine(1, false);
    command(editor::ID_COMBINE_WITH_BACKGROUND);
    EXPECT_EQ(shown, expected());
}

TEST_F(Combine, NothingSelectedDoesNothingAndCancelChangesNothing)
{
    view->ClearSelection();
    view->m_pCurrentObject = nullptr;
    EXPECT_FALSE(commandUi(editor::ID_COMBINE_WITH_BACKGROUND).enabled());
    // Called directly, past the disabled command, so that the handler's own check for an empty
    // selection is tested as well.
    view->OnCombineWithBackground();
    EXPECT_EQ(dialogRuns, 0);

    select(dot);
    const int slot = doc->m_nUndoSlot;
    ui().onModal = [this](QDialog& d) {
        ++dialogRuns;
        dialogtest::cancel(d);
    };
    command(editor::ID_COMBINE_WITH_BACKGROUND);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(doc->m_nUndoSlot, slot);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Dot", "Away"}));
    EXPECT_EQ(page().m_bHasImage, 0);
}

// The picture is scaled down by the larger of the two ratios, and one that is smaller both ways
// keeps its size. For 800 x 600 in 400 x 200 the ratios are 2 and 3, so f = 3: the width is 800 /
// 3 = 266, left is (400 - 266) / 2 = 67, right is 67 + 266 = 333, and the height of 200 fills the
// inside.
TEST(CombineDlg, ThePreviewFitsAndCentresThePicture)
{
    struct Row {
        const char* name;
        int width;
        int height;
        win::Rect drawn;  // in the frame's inside (the frame less 2 pixels)
    };
    const Row rows[] = {
        {"800 x 600 in 400 x 200: f = 3", 800, 600, {67, 0, 333, 200}},
        {"smaller both ways: own size", 100, 50, {150, 75, 250, 125}},
        {"as wide as the inside is scaled", 400, 100, {0, 50, 400, 150}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pixels picture(std::size_t(row.width) * row.height * 3, 0);
        CCombineDlg dlg;
        dlg.m_pImage = picture.data();
        dlg.m_nImageWidth = row.width;
        dlg.m_nImageHeight = row.height;
        dlg.DoModal();
        dlg.Preview().setGeometry(0, 0, 404, 204);
        EXPECT_EQ(dlg.Preview().contentsRect(), QRect(2, 2, 400, 200));
        EXPECT_EQ(CImagePreview::DrawRect(400, 200, std::uint32_t(row.width), std::uint32_t(row.height)), row.drawn);
        const QImage image = dlg.Preview().grab().toImage();
        // The black picture inside the light grey ground.
        EXPECT_EQ(image.pixelColor(2 + row.drawn.left, 2 + row.drawn.top), QColor(0, 0, 0));
        EXPECT_EQ(image.pixelColor(2 + row.drawn.right - 1, 2 + row.drawn.bottom - 1), QColor(0, 0, 0));
        // Checked only when there is ground on the left: with left at 0 the pixel before the
        // picture belongs to the frame.
        if (row.drawn.left > 0) {
            EXPECT_EQ(image.pixelColor(2 + row.drawn.left - 1, 2 + row.drawn.top), QColor(192, 192, 192));
        }
    }
}

} // namespace
