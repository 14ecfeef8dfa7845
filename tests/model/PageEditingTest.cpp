// Editing a page: creators and their labels, pasted copies, the clipboard
// bitmap, stacking order, clones, groups, the background image and the
// page's property dialogs.

#include "ImageFileFixtures.h"
#include "TestSupport.h"

#include "model/Page.h"
#include "model/ports/ModelServices.h"
#include "platform/services/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

using namespace model;

namespace {

// Lists the labels in stacking order, from the back-most object to the front-most, so one
// comparison checks both content and order.
std::vector<std::string> labels(const CPage& page)
{
    std::vector<std::string> out;
    for (const auto& object : page.m_pObjects)
        out.push_back(object->m_strLabel);
    return out;
}

// Puts an object straight into the page, in front of the others, without using a number or
// checking that the label is free. The returned pointer is borrowed: it survives reordering and
// growth of the list, and ends when the page drops the object.
CGraphicObject* addObject(CPage& page, const std::string& label, std::int32_t kind, win::Rect rect = {})
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_strLabel = label;
    object->m_nKind = kind;
    object->m_rect = rect;
    page.m_pObjects.push_back(std::move(object));
    return page.m_pObjects.back().get();
}

// Members are held by label, so they may be missing or added later. The members' own m_strGroup is
// left alone, unlike with CreateGroup.
CGraphicObject* addGroup(CPage& page, const std::string& label, std::vector<std::string> members)
{
    CGraphicObject* group = addObject(page, label, KIND_GROUP);
    group->m_members = std::move(members);
    return group;
}

// Dialogs answering from scripts, recording what ran.
class FakeDialogs : public PageEditDialogs {
public:
    // The run is counted before the script is called, so the first run is number 1. The answer is
    // read after the script, which lets a script choose the answer for the very run it is in.
    int editBitmapButton(CGraphicObject& object, CPage&) override
    {
        ++buttonRuns;
        if (buttonEdit)
            buttonEdit(object, buttonRuns);
        return buttonAnswer;
    }
    int insertVideo(CGraphicObject& object) override
    {
        // The size is filled in at the origin, whatever the answer is; the caller has to move it
        // into place or discard it.
        object.m_rect = {0, 0, 40, 30};
        return videoAnswer;
    }
    // The script changes the values even when the answer is Cancel, so a caller must apply them on
    // OK alone.
    int pageProperties(CPage&, RunWindow*, bool firstPage, PageSettings& values) override
    {
        ran.push_back(firstPage ? "page, first" : "page");
        if (edit)
            edit(values);
        return answer;
    }
    int masterPageProperties(CPage&, RunWindow*, PageSettings& values) override
    {
        ran.push_back("master");
        if (edit)
            edit(values);
        return answer;
    }

    int buttonAnswer = 1;
    int buttonRuns = 0;
    std::function<void(CGraphicObject&, int)> buttonEdit;
    int videoAnswer = 1;
    int answer = app::IDOK;
    std::function<void(PageSettings&)> edit;
    std::vector<std::string> ran;
};

class PageEditing : public testing::Test {
protected:
    FakeDialogs& installDialogs()
    {
        // The reference is taken before ownership moves into the services, and it ends with
        // removeDialogs or the next call of this method.
        auto dialogs = std::make_unique<FakeDialogs>();
        FakeDialogs& ref = *dialogs;
        ModelServices services;
        services.pageEditDialogs = std::move(dialogs);
        m_dialogs.emplace(std::move(services));
        return ref;
    }
    void removeDialogs() { m_dialogs.reset(); }
    app::RecordingUi& ui() { return m_scope.ui(); }

    CPage m_page;
    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_scope;
    // Optional, so that a test can register dialogs part-way through and take them away again;
    // while it is empty, no fake dialogs are registered.
    std::optional<ScopedModelServices> m_dialogs;
};

TEST_F(PageEditing, CreatorsSetTheirFieldsAndNumberTheirLabels)
{
    m_page.m_nObjectCounter = 7;
    // The rows share one page and must run in this order, because each creator takes the next
    // number after 7. Some rectangles are derived: a text button at (3, 4) gets 80 by 25 and so
    // ends at (83, 29), and a line's bounds grow by 4 on each side.
    const struct {
        const char* label;
        std::function<CGraphicObject*(CPage&)> make;
        std::int32_t kind;
        win::Rect rect;
        std::int32_t actions;
        std::string text;
        std::array<COLORREF, 3> colours;
    } rows[] = {
        {"Rectangle7", [](CPage& p) { return p.AddRectangle({10, 20, 30, 40}, 0x123456); }, KIND_RECTANGLE,
         {10, 20, 30, 40}, 0, "", {0x123456, 0, 0xFFFFFF}},
        {"Text8", [](CPage& p) { return p.AddText(50, 60); }, KIND_TEXT, {50, 60, 20, 20}, 0,
         "Double-Click here...", {0x000000, 0x000080, 0x0000C0}},
        {"Paragraph9", [](CPage& p) { return p.AddParagraph({1, 2, 3, 4}); }, KIND_PARAGRAPH, {1, 2, 3, 4}, 0,
         "Paragraph Text...", {0x000000, 0, 0xFFFFFF}},
        {"Circle10", [](CPage& p) { return p.AddCircle({5, 6, 7, 8}, 0xFF); }, KIND_CIRCLE, {5, 6, 7, 8}, 0, "",
         {0xFF, 0, 0xFFFFFF}},
        {"HotSpot11", [](CPage& p) { return p.AddHotSpot({1, 1, 9, 9}); }, KIND_HOTSPOT, {1, 1, 9, 9}, 1, "",
         {0xFFFFFF, 0, 0xFFFFFF}},
        {"TextButton12", [](CPage& p) { return p.AddTextButton(3, 4, "Go"); }, KIND_TEXTBUTTON, {3, 4, 83, 29}, 1,
         "Go", {0xC0C0C0, 0x000000, 0x0000C0}},
        {"Line13", [](CPage& p) { return p.AddLine(10, 50, 60, 20, 0x00FF00); }, KIND_LINE, {6, 16, 64, 54}, 0, "",
         {0x00FF00, 0, 0xFFFFFF}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CGraphicObject* object = row.make(m_page);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object, m_page.m_pObjects.back().get()) << "in front of everything";
        EXPECT_EQ(object->m_strLabel, row.label);
        EXPECT_EQ(object->m_nKind, row.kind);
        EXPECT_EQ(object->m_rect, row.rect);
        EXPECT_EQ(object->m_bActions, row.actions);
        EXPECT_EQ(object->m_strText, row.text);
        EXPECT_EQ(object->m_crColour, row.colours);
    }
    // Seven creators ran, each using one number: 7 + 7 = 14.
    EXPECT_EQ(m_page.m_nObjectCounter, 14);
    // The saved-rectangle fields, stored left, right, top, bottom.
    const win::Rect saved = m_page.FindObjectByLabel("Rectangle7")->m_rcSaved;
    // Both results follow from the top-left corner alone, whatever the object's size. For the
    // rectangle at (10, 20) the fields read 20, 10, 20 + 40 and 10 + 40; the circle at (5, 6)
    // gives 6, 5, 46 and 45 in the same way.
    EXPECT_EQ(saved, (win::Rect{20, 10, 60, 50}));
    EXPECT_EQ(m_page.FindObjectByLabel("Circle10")->m_rcSaved, (win::Rect{6, 5, 46, 45}));
}

TEST_F(PageEditing, LinesRunCornerToCornerInTheirDirection)
{
    // The bounds are the sorted end points widened by 4, so x from 10 to 60 becomes 6 to 64. The
    // variant is 1 for a line that rises to the right and 0 for one that falls, whichever end
    // comes first. A vertical line counts as 0, and the widening gives it a width of 8.
    const struct {
        int x1, y1, x2, y2;
        win::Rect rect;
        std::int32_t variant;
    } rows[] = {
        {10, 50, 60, 20, {6, 16, 64, 54}, 1},
        {10, 20, 60, 50, {6, 16, 64, 54}, 0},
        {60, 50, 10, 20, {6, 16, 64, 54}, 0},
        {60, 20, 10, 50, {6, 16, 64, 54}, 1},
        {5, 5, 5, 9, {1, 1, 9, 13}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1 << " to " << row.x2 << "," << row.y2);
        const CGraphicObject* line = m_page.AddLine(row.x1, row.y1, row.x2, row.y2, 0);
        EXPECT_EQ(line->m_rect, row.rect);
        EXPECT_EQ(line->m_nVariant, row.variant);
    }
}

TEST_F(PageEditing, APolygonKeepsItsPointsRelativeToItsBounds)
{
    const CGraphicObject* poly = m_page.AddPolygon({{30, 40}, {10, 60}, {50, 45}}, 0xAB);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->m_strLabel, "Poly0");
    // The points span x from 10 to 50 and y from 40 to 60, and each is stored minus the corner
    // (10, 40): (30, 40) becomes (20, 0) and (50, 45) becomes (40, 5).
    EXPECT_EQ(poly->m_rect, (win::Rect{10, 40, 50, 60}));
    EXPECT_EQ(poly->m_points, (std::vector<win::Point>{{20, 0}, {0, 20}, {40, 5}}));
    // An empty point list has no bounds, so nothing is added and no number is used; the counter
    // still stands at 1 from the first polygon.
    EXPECT_EQ(m_page.AddPolygon({}, 0), nullptr);
    EXPECT_EQ(m_page.m_nObjectCounter, 1);
}

TEST_F(PageEditing, CancelledInsertsAddNothingAndUseNoNumber)
{
    m_page.m_nObjectCounter = 4;
    FakeDialogs& dialogs = installDialogs();
    dialogs.buttonAnswer = 0;
    dialogs.videoAnswer = 0;
    // No file has been queued in the recorder, so the metafile and bitmap inserts end without a
    // picture, while the other two are cancelled by the fake's answers of 0.
    EXPECT_EQ(m_page.AddMetafile({0, 0, 5, 5}), nullptr);
    EXPECT_EQ(m_page.AddBitmap(1, 1), nullptr);
    EXPECT_EQ(m_page.AddVideo(1, 1), nullptr);
    EXPECT_EQ(m_page.AddBitmapButton(1, 1), nullptr);
    removeDialogs();
    EXPECT_EQ(m_page.AddVideo(1, 1), nullptr) << "no dialogs registered";
    EXPECT_EQ(m_page.AddBitmapButton(1, 1), nullptr);
    EXPECT_TRUE(m_page.m_pObjects.empty());
    EXPECT_EQ(m_page.m_nObjectCounter, 4);
    // The next creator gets the number 4, which shows that none of the failed inserts took it.
    EXPECT_EQ(m_page.AddText(0, 0)->m_strLabel, "Text4");
}

TEST_F(PageEditing, LoadedInsertsTakeTheirPlaceAndLabel)
{
    installDialogs();
    const QString bmp = m_dir.filePath("a.bmp");
    kvtest::writePatternBmp(bmp, 30, 20);
    // Queues the answer to the next file prompt, so it has to be in place before AddBitmap is
    // called.
    ui().files.push_back(bmp);
    const CGraphicObject* bitmap = m_page.AddBitmap(100, 50);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->m_strLabel, "Bitmap0");
    EXPECT_EQ(bitmap->m_nKind, KIND_BITMAP);
    // The far corner is the insert point plus the picture's size: 100 + 30 and 50 + 20.
    EXPECT_EQ(bitmap->m_rect, (win::Rect{100, 50, 130, 70}));

    const CGraphicObject* video = m_page.AddVideo(7, 8);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->m_strLabel, "Video1");
    EXPECT_EQ(video->m_nKind, KIND_VIDEO);
    // The dialog's rectangle of 40 by 30 at the origin is moved to the insert point, which gives 7
    // + 40 and 8 + 30.
    EXPECT_EQ(video->m_rect, (win::Rect{7, 8, 47, 38}));
    EXPECT_EQ(m_page.m_nObjectCounter, 2);
}

TEST_F(PageEditing, ABitmapButtonIsAskedForAgainWhileItsLabelIsTaken)
{
    // Occupies the label that counter value 3 will propose, so the first pass is bound to clash.
    addObject(m_page, "Button3", KIND_TEXT);
    m_page.m_nObjectCounter = 3;
    FakeDialogs& dialogs = installDialogs();
    // The first pass keeps the default label; the repeated passes answer
    // Cancel, and the third finally gives a free label.
    dialogs.buttonEdit = [&](CGraphicObject& object, int run) {
        EXPECT_EQ(object.m_nKind, KIND_BITMAPBUTTON);
        EXPECT_EQ(object.m_bActions, 1);
        if (run == 1) {
            EXPECT_EQ(object.m_strLabel, "Button3");
        }
        // Answer 0 cancels an insert on the first pass, but on a repeated pass it does not end the
        // loop; a free label does. Run 2 answers 0 with the label still taken and is asked again,
        // and run 3 answers 0 with a free label and is accepted.
        dialogs.buttonAnswer = run == 1 ? 1 : 0;
        if (run == 3)
            object.m_strLabel = "Play";
        object.m_rect = {0, 0, 16, 12};
    };
    const CGraphicObject* button = m_page.AddBitmapButton(20, 30);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dialogs.buttonRuns, 3);
    EXPECT_EQ(button->m_strLabel, "Play");
    EXPECT_EQ(button->m_rect, (win::Rect{20, 30, 36, 42}));
    // The number counts as used although the final label does not contain it.
    EXPECT_EQ(m_page.m_nObjectCounter, 4);
    // The message appears twice, after runs 1 and 2, which both ended with the taken label.
    const std::vector<QString> taken(2, "The Label Button3 already exist on this page\nPlease enter different Label");
    EXPECT_EQ(ui().texts(), taken);
}

TEST_F(PageEditing, PastedCopiesGetUniqueLabelsAndCarryTheSuffix)
{
    addObject(m_page, "Text3", KIND_TEXT);
    m_page.m_nObjectCounter = 12;
    // The source is not on the page; it stands for a copied object, and pasting leaves it
    // unchanged, so it can be pasted again.
    CGraphicObject source;
    source.m_strLabel = "Text3";
    source.m_nKind = KIND_TEXT;
    source.m_strOverTarget = "Bitmap2";
    source.m_strClickTarget2 = "Sound";

    const CGraphicObject* first = m_page.PasteObjectCopy(source);
    // Text3 is taken, so the copy gets _C and the counter's present value, and the counter stays
    // at 12. The non-empty targets get the same suffix, so they name the copies of objects pasted
    // together with this one.
    EXPECT_EQ(first->m_strLabel, "Text3_C12");
    EXPECT_EQ(first->m_strOverTarget, "Bitmap2_C12");
    EXPECT_EQ(first->m_strClickTarget1, "") << "empty targets stay empty";
    EXPECT_EQ(first->m_strClickTarget2, "Sound_C12");
    EXPECT_EQ(m_page.m_nObjectCounter, 12);

    const CGraphicObject* second = m_page.PasteObjectCopy(source);
    // Both Text3 and Text3_C12 are now taken, so the counter moves to 13 and _E13 is added to the
    // label already tried. The targets start from the source's names and get just the last suffix:
    // Bitmap2_E13, not Bitmap2_C12_E13.
    EXPECT_EQ(second->m_strLabel, "Text3_C12_E13");
    EXPECT_EQ(second->m_strOverTarget, "Bitmap2_E13");
    EXPECT_EQ(m_page.m_nObjectCounter, 13);

    source.m_strLabel = "Fresh";
    const CGraphicObject* fresh = m_page.PasteObjectCopy(source);
    // A free label is kept, and without a suffix the targets stay as they were too.
    EXPECT_EQ(fresh->m_strLabel, "Fresh");
    EXPECT_EQ(fresh->m_strOverTarget, "Bitmap2");
    EXPECT_EQ(labels(m_page), (std::vector<std::string>{"Text3", "Text3_C12", "Text3_C12_E13", "Fresh"}));
}

TEST_F(PageEditing, PastedGroupsCarryTheSuffixIntoTheirMembers)
{
    addObject(m_page, "Group1", KIND_GROUP);
    CGraphicObject group;
    group.m_strLabel = "Group1";
    group.m_nKind = KIND_GROUP;
    // A group with no members is refused before anything is added to the page.
    EXPECT_EQ(m_page.PasteObjectCopy(group), nullptr) << "no members";
    EXPECT_EQ(m_page.m_pObjects.size(), 1u);
    group.m_members = {"A", "B"};
    const CGraphicObject* copy = m_page.PasteObjectCopy(group);
    ASSERT_NE(copy, nullptr);
    // The counter is 0 and Group1 is taken, so the suffix is _C0. The members' names get it as
    // well, so the copied group does not claim the original's members.
    EXPECT_EQ(copy->m_members, (std::vector<std::string>{"A_C0", "B_C0"}));
}

// A clipboard that records its use and may refuse to open.
class FakeClipboard : public app::Clipboard {
public:
    // The count is a reference to the test's own variable, so it can be read without reaching into
    // the fake, which the services own.
    FakeClipboard(bool opens, bool offersBitmap, int& openCount)
        : m_opens(opens), m_offers(offersBitmap), m_count(openCount)
    {
    }
    bool open(const QObject*) override
    {
        // Adds 1 for a successful open and nothing for a refused one. Since close subtracts 1, a
        // forgotten close leaves 1 and a close without an open leaves -1.
        m_count += m_opens;
        return m_opens;
    }
    void close() override { --m_count; }
    // Offers a bitmap that cannot be converted.
    bool isFormatAvailable(unsigned format) const override { return format == app::CF_BITMAP && m_offers; }
    // The image is null until setBitmap is called, so a format can be offered with nothing behind
    // it.
    QImage bitmap() const override { return m_image; }
    void setBitmap(const QImage& image) override { m_image = image; }

private:
    QImage m_image;
    bool m_opens;
    bool m_offers;
    int& m_count;
};

TEST_F(PageEditing, TheClipboardBitmapBecomesABitmapObject)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    // The last pixel differs from the rest, so the order of rows and columns can be checked from
    // the two ends of the buffer.
    image.setPixelColor(2, 1, QColor(200, 100, 50));
    QGuiApplication::clipboard()->setImage(image);
    m_page.m_nObjectCounter = 5;
    const CGraphicObject* pasted = m_page.PasteBitmapFromClipboard(40, 50, nullptr);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_strLabel, "Bitmap5");
    EXPECT_EQ(pasted->m_nKind, KIND_BITMAP);
    EXPECT_EQ(pasted->m_rect, (win::Rect{40, 50, 43, 52}));
    ASSERT_EQ(pasted->m_imageSize[0], (win::Size{3, 2}));
    const auto& px = pasted->m_pImage[0];
    // The bytes are in red, green, blue order with the top row first, and the last three belong to
    // the bottom-right pixel, so no padding follows the final row.
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin(), px.begin() + 3), (std::vector<std::uint8_t>{10, 20, 30}));
    EXPECT_EQ(std::vector<std::uint8_t>(px.end() - 3, px.end()), (std::vector<std::uint8_t>{200, 100, 50}));
    // A different owner asks for the clipboard, which would be refused if the paste had left it
    // open.
    QObject otherOwner;
    EXPECT_TRUE(app::clipboard().open(&otherOwner)) << "closed again after the paste";
    app::clipboard().close();

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(m_page.PasteBitmapFromClipboard(0, 0, nullptr), nullptr);

    int openCount = 0;
    const struct {
        bool opens, offers, adds;
    } rows[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "opens " << row.opens << ", offers " << row.offers);
        const std::size_t before = m_page.m_pObjects.size();
        app::AppServices fake;
        fake.clipboard = std::make_unique<FakeClipboard>(row.opens, row.offers, openCount);
        // The fake is in force while this optional is filled; resetting it below brings the
        // previous services back before the next row.
        std::optional<app::ScopedAppServices> scope(std::move(fake));
        const CGraphicObject* object = m_page.PasteBitmapFromClipboard(7, 8, nullptr);
        EXPECT_EQ(openCount, 0) << "closed on every path";
        scope.reset();
        // The bool counts as 0 or 1, so one comparison covers both the rows that add an object and
        // those that do not.
        EXPECT_EQ(m_page.m_pObjects.size(), before + row.adds);
        if (row.adds) {
            // A bitmap that cannot be converted still gives an object.
            ASSERT_NE(object, nullptr);
            // Of the three rows just the last adds an object, so it gets the number after Bitmap5;
            // the two failures used none.
            EXPECT_EQ(object->m_strLabel, "Bitmap6");
            EXPECT_FALSE(object->HasImage(0));
            EXPECT_EQ(object->m_rect, (win::Rect{7, 8, 7, 8}));
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
}

TEST_F(PageEditing, StackingOrderMovesWithinTheList)
{
    for (const char* label : {"A", "B", "C", "D"})
        addObject(m_page, label, KIND_RECTANGLE);
    CGraphicObject stranger;
    // The rows build on each other: every expected order is the starting order of the next row, so
    // they cannot be rearranged. The tail of the list is the front, and a step past either end
    // changes nothing.
    const struct {
        const char* name;
        std::function<void(CPage&)> act;
        std::vector<std::string> order;
    } rows[] = {
        {"to front", [](CPage& p) { p.BringToFront(p.FindObjectByLabel("B")); }, {"A", "C", "D", "B"}},
        {"to back", [](CPage& p) { p.SendToBack(p.FindObjectByLabel("C")); }, {"C", "A", "D", "B"}},
        {"forward", [](CPage& p) { p.BringForward(p.FindObjectByLabel("A")); }, {"C", "D", "A", "B"}},
        {"backward", [](CPage& p) { p.SendBackward(p.FindObjectByLabel("A")); }, {"C", "A", "D", "B"}},
        {"forward at the tail", [](CPage& p) { p.BringForward(p.FindObjectByLabel("B")); }, {"C", "A", "D", "B"}},
        {"backward at the head", [](CPage& p) { p.SendBackward(p.FindObjectByLabel("C")); }, {"C", "A", "D", "B"}},
        {"null and strangers",
         [&stranger](CPage& p) {
             for (CGraphicObject* o : {static_cast<CGraphicObject*>(nullptr), &stranger}) {
                 p.BringToFront(o);
                 p.SendToBack(o);
                 p.BringForward(o);
                 p.SendBackward(o);
             }
         },
         {"C", "A", "D", "B"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.act(m_page);
        EXPECT_EQ(labels(m_page), row.order);
    }
}

TEST_F(PageEditing, AGroupStepsWithItsMembers)
{
    addObject(m_page, "A", KIND_RECTANGLE);
    addObject(m_page, "X", KIND_RECTANGLE);
    CGraphicObject* group = addGroup(m_page, "G", {"A", "Missing"});
    addObject(m_page, "Y", KIND_RECTANGLE);
    // Each member steps once, and so does the group. From A, X, G, Y, A changes places with X and
    // G with Y, which gives X, A, Y, G. The label Missing matches no object and is skipped, and
    // the step back restores the first order.
    m_page.BringForward(group);
    EXPECT_EQ(labels(m_page), (std::vector<std::string>{"X", "A", "Y", "G"}));
    m_page.SendBackward(group);
    EXPECT_EQ(labels(m_page), (std::vector<std::string>{"A", "X", "G", "Y"}));
}

TEST_F(PageEditing, ClonesAreMadeOfBitmapsAndButtonsOnly)
{
    CGraphicObject* bitmap = addObject(m_page, "Bitmap1", KIND_BITMAP, {100, 100, 200, 150});
    bitmap->m_bActions = 1;
    CGraphicObject* button = addObject(m_page, "Button2", KIND_BITMAPBUTTON, {0, 0, 10, 10});
    const CGraphicObject* text = addObject(m_page, "Text3", KIND_TEXT);
    m_page.m_nObjectCounter = 9;
    // Neither a text nor null can be cloned, and the refusal leaves the counter alone, so the
    // first real clone is number 9.
    EXPECT_EQ(m_page.CloneObject(text), nullptr);
    EXPECT_EQ(m_page.CloneObject(nullptr), nullptr);
    EXPECT_EQ(m_page.m_nObjectCounter, 9);

    const CGraphicObject* clone = m_page.CloneObject(bitmap);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_strLabel, "Clone9");
    EXPECT_EQ(clone->m_nKind, KIND_BITMAP);
    EXPECT_EQ(clone->m_bClone, 1);
    // The clone refers to its source by label, and m_nStyle records the source's kind. It is
    // placed 10 further right and down so that it does not cover the source exactly.
    EXPECT_EQ(clone->m_strText, "Bitmap1");
    EXPECT_EQ(clone->m_nStyle, KIND_BITMAP);
    EXPECT_EQ(clone->m_bActions, 1);
    EXPECT_EQ(clone->m_bHidden, 0);
    EXPECT_EQ(clone->m_rect, (win::Rect{110, 110, 210, 160}));
    EXPECT_EQ(m_page.CloneObject(button)->m_nStyle, KIND_BITMAPBUTTON);
    EXPECT_EQ(m_page.m_pObjects.back()->m_strLabel, "Clone10");
}

TEST_F(PageEditing, CreatingAGroupNamesItsMembersAndStandsInFrontOfTheFirst)
{
    CGraphicObject* a = addObject(m_page, "A", KIND_RECTANGLE);
    addObject(m_page, "X", KIND_RECTANGLE);
    CGraphicObject* b = addObject(m_page, "B", KIND_RECTANGLE);
    m_page.m_nObjectCounter = 2;
    EXPECT_EQ(m_page.CreateGroup(nullptr, {}), nullptr);
    // The members are given as B, A, the reverse of their page order, to tell which of the two
    // orders CreateGroup follows.
    std::vector<CGraphicObject*> members{b, a};
    const CGraphicObject* group = m_page.CreateGroup(&members, {1, 2, 3, 4});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_strLabel, "Group2");
    EXPECT_EQ(group->m_nKind, KIND_GROUP);
    EXPECT_EQ(group->m_rect, (win::Rect{1, 2, 3, 4}));
    EXPECT_EQ(group->m_strText, "2 objects");
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(a->m_strGroup, "Group2");
    EXPECT_EQ(b->m_strGroup, "Group2");
    // The group stands directly in front of B, the first member given. Had it followed page order,
    // it would stand after A.
    EXPECT_EQ(labels(m_page), (std::vector<std::string>{"A", "X", "B", "Group2"}));

    CGraphicObject stranger;
    stranger.m_strLabel = "S";
    // The only member is not on the page, so there is no place to stand in front of, and the group
    // goes to the end of the list.
    std::vector<CGraphicObject*> outside{&stranger};
    m_page.CreateGroup(&outside, {});
    EXPECT_EQ(m_page.m_pObjects.back()->m_strLabel, "Group3") << "at the tail";

    m_page.Ungroup(m_page.FindObjectByLabel("Group2"));
    EXPECT_EQ(a->m_strGroup, "");
    EXPECT_EQ(b->m_strGroup, "");
}

// The selection's objects in page order as the Group command first took
// them: each object of the page looked for in the whole selection.
std::vector<CGraphicObject*> searchedInPageOrder(const CPage& page, const std::vector<CGraphicObject*>& selection)
{
    std::vector<CGraphicObject*> out;
    for (const auto& object : page.m_pObjects) {
        if (std::find(selection.begin(), selection.end(), object.get()) != selection.end())
            out.push_back(object.get());
    }
    return out;
}

TEST_F(PageEditing, GroupingASelectionTakesItsObjectsInPageOrderAtOneComparisonEach)
{
    // A fixed seed makes every run build the same pages and selections, so a failing round can be
    // repeated.
    std::mt19937 random(11);
    CGraphicObject stranger;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Two pages are built alike, because grouping changes the objects and each method needs an
        // untouched page.
        CPage page, reference;
        const int count = 1 + int(random() % 300);
        for (int i = 0; i < count; ++i) {
            // Labels repeat now and then, as in pasted pages.
            const std::string label = "R" + std::to_string(random() % 4 == 0 ? i / 2 : i);
            for (CPage* p : {&page, &reference})
                addObject(*p, label, KIND_RECTANGLE, {i, i, i + 5, i + 5});
        }
        // A selection in click order, with repeats, nulls and an object of no page.
        std::vector<std::size_t> picks;
        // Draws between 0 and count picks, each from the whole page, so empty selections and
        // repeated objects both occur.
        for (int i = int(random() % std::uint32_t(count + 1)); i > 0; --i)
            picks.push_back(random() % std::size_t(count));
        std::vector<CGraphicObject*> selection, referenceSelection;
        for (std::size_t at : picks) {
            selection.push_back(page.m_pObjects[at].get());
            referenceSelection.push_back(reference.m_pObjects[at].get());
        }
        for (auto* list : {&selection, &referenceSelection}) {
            // The null lands at a random place, which may differ between the two lists; this does
            // not matter, since nulls are dropped.
            list->insert(list->begin() + std::ptrdiff_t(random() % (list->size() + 1)), nullptr);
            list->push_back(&stranger);
        }

        std::vector<CGraphicObject*> members = page.ObjectsInPageOrder(selection);
        std::vector<CGraphicObject*> expected = searchedInPageOrder(reference, referenceSelection);
        // The two lists point into different pages, so the pointers cannot be compared. Sizes are
        // checked here, and the labels, groups and member lists once both pages are grouped.
        ASSERT_EQ(members.size(), expected.size());
        if (members.empty())
            continue;
        page.CreateGroup(&members, {0, 0, 10, 10});
        reference.CreateGroup(&expected, {0, 0, 10, 10});
        ASSERT_EQ(labels(page), labels(reference));
        for (std::size_t i = 0; i < page.m_pObjects.size(); ++i) {
            EXPECT_EQ(page.m_pObjects[i]->m_strGroup, reference.m_pObjects[i]->m_strGroup);
            EXPECT_EQ(page.m_pObjects[i]->m_members, reference.m_pObjects[i]->m_members);
        }
    }

    // Select all on a large page: about one comparison per object, where
    // looking through the selection made it one per object and entry.
    CPage large;
    constexpr int kObjects = 100'000;
    for (int i = 0; i < kObjects; ++i)
        addObject(large, "R" + std::to_string(i), KIND_RECTANGLE);
    std::vector<CGraphicObject*> all;
    for (const auto& object : large.m_pObjects)
        all.push_back(object.get());
    // The count keeps running across pages and rounds, so the difference around the call is what
    // matters.
    const std::uint64_t before = CPage::MembershipComparisons();
    EXPECT_EQ(large.ObjectsInPageOrder(all).size(), std::size_t(kObjects));
    // The limit is 300,000 for 100,000 objects, while searching the selection for each of them
    // would take about five billion comparisons.
    EXPECT_LE(CPage::MembershipComparisons() - before, std::uint64_t(3 * kObjects));
}

TEST_F(PageEditing, OffsetMovesNestedMembersAndTheGroupTakesTheirBounds)
{
    addObject(m_page, "A", KIND_RECTANGLE, {10, 10, 20, 20});
    addObject(m_page, "B", KIND_RECTANGLE, {30, 5, 40, 15});
    addObject(m_page, "Empty", KIND_RECTANGLE, {50, 50, 50, 50});
    CGraphicObject* inner = addGroup(m_page, "Inner", {"B"});
    CGraphicObject* outer = addGroup(m_page, "Outer", {"A", "Inner", "Empty", "Gone"});
    // The offsets are subtracted: with 5 and -3, A goes from (10, 10) to (5, 13). B is reached
    // through Inner, and each group's rectangle is then the union of its members' rectangles.
    m_page.OffsetGroup(outer, 5, -3);
    EXPECT_EQ(m_page.FindObjectByLabel("A")->m_rect, (win::Rect{5, 13, 15, 23}));
    EXPECT_EQ(m_page.FindObjectByLabel("B")->m_rect, (win::Rect{25, 8, 35, 18}));
    EXPECT_EQ(inner->m_rect, (win::Rect{25, 8, 35, 18}));
    // A at {5, 13, 15, 23} joined with Inner at {25, 8, 35, 18} gives this. Counting the zero-size
    // member near (50, 50) would stretch it far to the right and down.
    EXPECT_EQ(outer->m_rect, (win::Rect{5, 8, 35, 23})) << "the empty member adds nothing";
    // With no member found there is nothing to join, so the result is an empty rectangle.
    EXPECT_EQ(m_page.GetGroupRect(addGroup(m_page, "None", {"Gone"})), win::Rect{});

    CGraphicObject* plain = m_page.FindObjectByLabel("A");
    m_page.OffsetGroup(plain, 100, 100);
    EXPECT_EQ(plain->m_rect, (win::Rect{5, 13, 15, 23})) << "not a group";
}

TEST_F(PageEditing, DeletingMembersGoesThroughNestedGroupsAndKeepsTheGroup)
{
    addObject(m_page, "A", KIND_RECTANGLE);
    addObject(m_page, "B", KIND_RECTANGLE);
    addObject(m_page, "Keep", KIND_RECTANGLE);
    addGroup(m_page, "Inner", {"B"});
    CGraphicObject* outer = addGroup(m_page, "Outer", {"A", "Inner", "Gone"});
    m_page.DeleteGroupMembers(outer);
    // A and Inner go, and B goes with Inner. The unknown label is passed over, and Outer stays on
    // the page, still listed after Keep.
    EXPECT_EQ(labels(m_page), (std::vector<std::string>{"Keep", "Outer"}));
}

TEST_F(PageEditing, GroupsThatReachThemselvesDoNotRecurseWithoutEnd)
{
    addObject(m_page, "A", KIND_RECTANGLE, {0, 0, 4, 4});
    // G1 names itself directly and again through G2, so a plain walk over the members would never
    // end.
    CGraphicObject* first = addGroup(m_page, "G1", {"A", "G2", "G1"});
    addGroup(m_page, "G2", {"G1"});
    m_page.OffsetGroup(first, 1, 1);
    EXPECT_EQ(m_page.FindObjectByLabel("A")->m_rect, (win::Rect{-1, -1, 3, 3})) << "moved once";
    // The result of these two steps is not compared; they have to return, and leave the page fit
    // for the deletion that follows.
    m_page.BringForward(first);
    m_page.SendBackward(first);
    m_page.DeleteGroupMembers(first);
    // G2 is removed as a member, but G1 survives although both groups name it, because the group
    // passed in is kept.
    EXPECT_EQ(labels(m_page), (std::vector<std::string>{"G1"}));
}

TEST_F(PageEditing, PurgingDropsOneMissingLabelPerGroup)
{
    addObject(m_page, "A", KIND_RECTANGLE);
    CGraphicObject* group = addGroup(m_page, "G", {"X", "A", "Y"});
    CGraphicObject* empty = addGroup(m_page, "E", {});
    // One call removes the first missing label of a group and stops there, so X goes now and Y on
    // the second call. The third finds nothing to remove, and A is kept throughout because it
    // exists.
    m_page.PurgeGroupMembers();
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"A", "Y"}));
    m_page.PurgeGroupMembers();
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"A"}));
    m_page.PurgeGroupMembers();
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(empty->m_members.empty());
}

TEST_F(PageEditing, ABackgroundLargerThanThePageIsCutToIt)
{
    // The page is 6 by 4. A 10 by 3 picture stays whole because it is less tall than the page,
    // while 6 by 8 is cut to 6 by 4. Tiling is switched off in the one row where the picture is
    // larger in both directions.
    const struct {
        const char* name;
        int width, height;
        int keptWidth, keptHeight;
        std::int32_t tile;
    } rows[] = {
        {"larger both ways", 10, 8, 6, 4, 0},
        {"wider only", 10, 3, 10, 3, 1},
        {"taller, as wide", 6, 8, 6, 4, 1},
        {"smaller", 4, 2, 4, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPage page;
        page.m_nPageWidth = 6;
        page.m_nPageHeight = 4;
        page.m_bTile = 1;
        // The name comes from the size, so every row has its own file: 10 by 8 gives 1008.BMP. The
        // capital extension has to be recognised as well.
        const QString path = m_dir.filePath(QString("%1.BMP").arg(row.width * 100 + row.height));
        kvtest::writePatternBmp(path, row.width, row.height);
        ui().files.push_back(path);
        ASSERT_EQ(page.LoadBackgroundImage(), 1);
        EXPECT_EQ(page.m_nBackgroundWidth, row.keptWidth);
        EXPECT_EQ(page.m_nBackgroundHeight, row.keptHeight);
        EXPECT_EQ(page.m_bTile, row.tile);
        EXPECT_EQ(page.m_bHasImage, 1);
        EXPECT_NE(page.m_hBackgroundBitmap, nullptr);
        // The kept part is the top-left of the picture.
        const auto whole = kvtest::patternPixels(row.width, row.height);
        ASSERT_EQ(page.m_pBackground.size(), std::size_t(row.keptWidth) * row.keptHeight * 3);
        for (int y = 0; y < row.keptHeight; ++y) {
            // Rows are found with different widths: row y starts at y * width * 3 in the picture,
            // but at y * keptWidth * 3 in the cut copy.
            EXPECT_TRUE(std::equal(whole.begin() + y * row.width * 3,
                                   whole.begin() + (y * row.width + row.keptWidth) * 3,
                                   page.m_pBackground.begin() + y * row.keptWidth * 3));
        }
        // Every wait state begun during the load has been ended again.
        EXPECT_EQ(ui().waitDepth, 0);
    }
    ASSERT_FALSE(ui().fileRequests.empty());
    EXPECT_EQ(ui().fileRequests[0].title, QStringLiteral("Load Background bitmap"));
    EXPECT_TRUE(ui().fileRequests[0].filter.contains(";;JPG Files (*.JPG *.jpg);;"));
    EXPECT_TRUE(ui().fileRequests[0].filter.endsWith(";;All files (*.*)"));
}

TEST_F(PageEditing, AGifBackgroundIsKeptWholeAndFailedLoadsKeepTheOldOne)
{
    m_page.m_nPageWidth = 1;
    m_page.m_nPageHeight = 1;
    m_page.m_bTile = 1;
    // Six bytes make two pixels in one row, matching the sizes set below, so the page starts with
    // a valid image that failed loads must leave alone.
    m_page.m_pBackground = {1, 2, 3, 4, 5, 6};
    m_page.m_nBackgroundWidth = 2;
    m_page.m_nBackgroundHeight = 1;
    const QString bad = m_dir.filePath("bad.gif");
    // The file has a GIF signature and nothing after it, so it is taken as a GIF and fails while
    // being read.
    kvtest::writeFile(bad, "GIF89a");
    const QString jpeg = m_dir.filePath("a.jpeg");
    kvtest::writeFile(jpeg, "not read");
    for (const std::optional<QString>& pick : {std::optional<QString>(), std::optional(bad), std::optional(jpeg)}) {
        SCOPED_TRACE(pick.value_or("cancel").toStdString());
        ui().files.push_back(pick);
        EXPECT_EQ(m_page.LoadBackgroundImage(), 0);
        EXPECT_EQ(m_page.m_pBackground, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(m_page.m_nBackgroundWidth, 2);
        EXPECT_EQ(ui().waitDepth, 0);
    }
    // Three picks give two messages, because cancelling is silent.
    ASSERT_EQ(ui().texts().size(), 2u);
    EXPECT_NE(ui().texts()[0], QStringLiteral("Image Load Error")) << "the GIF reader's own text";
    EXPECT_EQ(ui().texts()[1], QStringLiteral("Image Load Error"));

    // A GIF's pixels replace the old ones however the page is sized.
    const QString gif = m_dir.filePath("red.GIF");
    kvtest::writeFile(gif, kvtest::redPixelGif());
    // With a page width of 0 the one-pixel picture is wider than the page, yet it is kept whole
    // and tiling stays on.
    m_page.m_nPageWidth = 0;
    ui().files.push_back(gif);
    EXPECT_EQ(m_page.LoadBackgroundImage(), 1);
    EXPECT_EQ(m_page.m_pBackground, (std::vector<std::uint8_t>{255, 0, 0}));
    EXPECT_EQ(m_page.m_bTile, 1);
    EXPECT_EQ(m_page.m_bHasImage, 1);
}

TEST_F(PageEditing, PropertiesAreChosenByNameAndTakenBackOnOk)
{
    FakeDialogs& dialogs = installDialogs();
    // All values are changed in every case, so each row shows which of them the page takes back.
    dialogs.edit = [](PageSettings& v) {
        v.m_strName = "Renamed";
        v.m_bTile = 1;
        v.m_crBackground = 0x112233;
        v.m_nCDTrack = 4;
        v.m_strWave = "a.wav";
    };
    // The full name decides the dialog: Master Layer 000 gets the ordinary one. After the master
    // dialog the page keeps its own name and CD track, but takes the tiling and the colour.
    const struct {
        const char* name;
        bool first;
        const char* dialog;
        const char* nameAfter;
        std::int32_t trackAfter;
    } rows[] = {
        {"Master Page 000", false, "master", "Master Page 000", 0},
        {"Master Layer 000", false, "page", "Renamed", 4},
        {"Page 1", true, "page, first", "Renamed", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs.ran.clear();
        CPage page;
        page.m_strName = row.name;
        EXPECT_EQ(page.EditProperties(nullptr, row.first), app::IDOK);
        EXPECT_EQ(dialogs.ran, (std::vector<std::string>{row.dialog}));
        EXPECT_EQ(page.m_strName, row.nameAfter);
        EXPECT_EQ(page.m_nCDTrack, row.trackAfter);
        EXPECT_EQ(page.m_bTile, 1);
        EXPECT_EQ(page.m_crBackground, 0x112233u);
    }
    // The script still edits the values, so an unchanged name and tiling show that they are thrown
    // away on Cancel.
    dialogs.answer = app::IDCANCEL;
    CPage page;
    EXPECT_EQ(page.EditProperties(nullptr, false), app::IDCANCEL);
    EXPECT_EQ(page.m_strName, "Page 1");
    EXPECT_EQ(page.m_bTile, 0);
}

} // namespace
