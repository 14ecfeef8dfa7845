// The model's property entry against fake dialogs: what each routine hands
// over and takes back, and the video insertion.

#include "TestSupport.h"

#include "model/ports/ModelServices.h"
#include "model/Page.h"
#include "model/ports/PropertyDialogs.h"
#include "platform/win/WinPath.h"

#include <gtest/gtest.h>

#include <optional>

#include <functional>

using namespace model;

namespace {

// Answers every dialog from the test's functions; kNoDialog for the rest.
class FakeDialogs : public PropertyDialogs {
public:
    std::function<int(ObjectFields&)> run;
    std::function<int(const QString&, VideoStill&)> capture;

    int editObject(PropertyDialog dialog, ObjectFields& v, CGraphicObject& o, CPage*) override
    {
        // Loading a normal image in the dialog resizes the object at once.
        if (dialog == PropertyDialog::BitmapButton)
            o.m_rect = {500, 500, 532, 516};
        return run ? run(v) : kNoDialog;
    }
    int captureVideoStill(const QString& path, VideoStill& still) override
    {
        return capture ? capture(path, still) : kNoDialog;
    }
};

// Installs FakeDialogs among the model's services for one test; resetting m_restore in TearDown
// ends that.
class GraphicObjectEdit : public testing::Test {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeDialogs>();
        // The raw pointer is taken before the ownership moves into the services. It must not be
        // used once m_restore has been reset.
        dialogs = fake.get();
        ModelServices services;
        services.propertyDialogs = std::move(fake);
        m_restore.emplace(std::move(services));
    }
    void TearDown() override { m_restore.reset(); }
    std::optional<ScopedModelServices> m_restore;

    CGraphicObject& add(std::int32_t kind, const std::string& label)
    {
        // The page holds pointers, so the returned reference stays valid when later calls make the
        // vector grow.
        page.m_pObjects.push_back(std::make_unique<CGraphicObject>());
        CGraphicObject& o = *page.m_pObjects.back();
        o.m_nKind = kind;
        o.m_strLabel = label;
        return o;
    }

    kvtest::UiRecorderScope ui;
    FakeDialogs* dialogs = nullptr;
    CPage page;
};

// The fake dialog moves the button to 500,500 and makes it 32 x 16. Only the size may survive: the
// corner 10,20 is put back, so the rectangle ends at 10 + 32 = 42 and 20 + 16 = 36. The offsets
// show both directions: the dialog sees the object's value in one, and its change to the other
// comes back.
TEST_F(GraphicObjectEdit, TheBitmapButtonKeepsItsCornerAndTakesTheNewSize)
{
    CGraphicObject& button = add(KIND_BITMAPBUTTON, "B");
    button.m_rect = {10, 20, 50, 60};
    button.m_ptOffset = {win::Point{1, 2}, win::Point{3, 4}};
    dialogs->run = [](ObjectFields& v) {
        EXPECT_EQ(v.m_ptOffset[1], (win::Point{3, 4}));
        v.m_ptOffset[0] = {7, 8};
        v.m_bTransparent = {1, 0, 1};
        return int(app::IDOK);
    };
    EXPECT_EQ(button.EditBitmapButtonProperties(&page), 1);
    EXPECT_EQ(button.m_rect, (win::Rect{10, 20, 42, 36}));
    EXPECT_EQ(button.m_ptOffset[0], (win::Point{7, 8}));
    EXPECT_EQ(button.m_bTransparent[2], 1);
    // Cancelling returns 0, so the caller can tell it from an accepted edit.
    dialogs->run = [](ObjectFields&) { return int(app::IDCANCEL); };
    EXPECT_EQ(button.EditBitmapButtonProperties(&page), 0);
}

TEST_F(GraphicObjectEdit, TheBitmapDialogsValuesGoOverItsWorkingCopy)
{
    CGraphicObject& bitmap = add(KIND_BITMAP, "P");
    dialogs->run = [](ObjectFields& v) {
        v.m_dOpacity = 0.25;
        v.m_bAlpha = 1;
        v.m_bTransparent[0] = 1;
        v.m_crColour[0] = RGB(1, 2, 3);
        return int(app::IDOK);
    };
    bitmap.EditProperties(nullptr, &page);
    EXPECT_DOUBLE_EQ(bitmap.m_dOpacity, 0.25);
    EXPECT_EQ(bitmap.m_bAlpha, 1);
    EXPECT_EQ(bitmap.m_bTransparent[0], 1);
    EXPECT_EQ(bitmap.m_crColour[0], RGB(1, 2, 3));
}

TEST_F(GraphicObjectEdit, TheVideoDialogTakesPathLoopSoundAndSpeed)
{
    CGraphicObject& video = add(KIND_VIDEO, "V");
    dialogs->run = [](ObjectFields& v) {
        v.m_strText = "<SrcDir>\\b.avi";
        v.m_nVariant = 1;
        v.m_nStyle = 1;
        v.m_nVideoSpeed = 2000;
        v.m_bHidden = 1;
        return int(app::IDOK);
    };
    video.EditProperties(nullptr, &page);
    EXPECT_EQ(video.m_strText, "<SrcDir>\\b.avi");
    EXPECT_EQ(video.m_nVariant, 1);
    EXPECT_EQ(video.m_nStyle, 1);
    EXPECT_EQ(video.m_nVideoSpeed, 2000);
    // The dialog's m_bHidden comes back under this name; the other four fields keep theirs.
    EXPECT_EQ(video.m_bHiddenInitial, 1);
}

// The dialog changes fields it does not edit and still returns IDOK. Each must come out as it went
// in, so the routine may take back chosen fields only, not the whole struct.
TEST_F(GraphicObjectEdit, NoDialogTakesBackFieldsItDoesNotEdit)
{
    struct Row {
        std::int32_t kind;
        std::int32_t clone;
    };
    const Row rows[] = {{KIND_TEXT, 0},         {KIND_RECTANGLE, 0}, {KIND_BITMAP, 0},    {KIND_HOTSPOT, 0},
                        {KIND_BITMAPBUTTON, 0}, {KIND_LINE, 0},      {KIND_GROUP, 0},     {KIND_TEXTBUTTON, 0},
                        {KIND_VIDEO, 0},        {KIND_METAFILE, 0},  {KIND_PARAGRAPH, 0}, {KIND_BITMAP, 1}};
    dialogs->run = [](ObjectFields& v) {
        v.m_nKind = KIND_POLYGON;
        // Turns 0 into 1 and 1 into 0, so the value differs from the object's for originals and
        // for the clone row alike.
        v.m_bClone = 1 - v.m_bClone;
        v.m_strGroup = "other";
        v.m_members = {"other"};
        v.m_points = {win::Point{9, 9}};
        v.m_rcSaved = {9, 9, 9, 9};
        v.m_nReserved1 = 9;
        return int(app::IDOK);
    };
    for (const Row& row : rows) {
        // The page keeps the objects of earlier rows, so their count gives each new one a label of
        // its own, from O0 on.
        CGraphicObject& o = add(row.kind, "O" + std::to_string(page.m_pObjects.size()));
        o.m_bClone = row.clone;
        o.m_strGroup = "G";
        o.m_members = {"M"};
        o.EditProperties(nullptr, &page);
        EXPECT_EQ(o.m_nKind, row.kind);
        EXPECT_EQ(o.m_bClone, row.clone);
        EXPECT_EQ(o.m_strGroup, "G");
        EXPECT_EQ(o.m_members, std::vector<std::string>{"M"});
        // The test leaves these three at their defaults, so a 9 in them could only come from the
        // dialog.
        EXPECT_TRUE(o.m_points.empty());
        EXPECT_EQ(o.m_rcSaved, win::Rect{});
        EXPECT_EQ(o.m_nReserved1, 0);
    }
}

// Paths below the program's folder are stored with <SrcDir>, so the expected text depends on the
// module path. That path outlives the fixture, hence it is saved first and put back in TearDown,
// in the reverse order of SetUp.
class InsertVideo : public GraphicObjectEdit {
protected:
    void SetUp() override
    {
        GraphicObjectEdit::SetUp();
        m_savedModule = win::modulePath();
        win::setModulePath("C:\\Tools\\korvantis.exe");
    }
    void TearDown() override
    {
        win::setModulePath(m_savedModule);
        GraphicObjectEdit::TearDown();
    }

private:
    std::string m_savedModule;
};

TEST_F(InsertVideo, TakesTheFileAndTheCapturedStill)
{
    CGraphicObject& video = add(KIND_VIDEO, "V");
    // A 1 x 1 rectangle at 30,40. The 4 x 2 still keeps this corner and makes it 30,40,34,42.
    video.m_rect = {30, 40, 31, 41};
    video.m_bLockPos = 1;
    video.SetImage(0, 1, 1, {9, 9, 9});
    ui.ui().files = {QStringLiteral("c:/tools/clips/intro.avi")};
    dialogs->capture = [](const QString& path, VideoStill& still) {
        EXPECT_EQ(path, "c:/tools/clips/intro.avi");
        EXPECT_EQ(still.width, 1) << "handed the object's image";
        // 4 x 2 pixels of 3 bytes each; the width and height set next have to agree with this
        // size.
        still.pixels.assign(4 * 2 * 3, 7);
        still.width = 4;
        still.height = 2;
        still.hasSound = 1;
        return int(app::IDOK);
    };
    EXPECT_EQ(video.InsertVideo(), 1);
    ASSERT_EQ(ui.ui().fileRequests.size(), 1u);
    EXPECT_EQ(ui.ui().fileRequests[0].title, "Open Video");
    EXPECT_EQ(ui.ui().fileRequests[0].initialPath, "*.AVI");
    // The path is found to lie in C:\Tools despite its lower case and forward slashes, and what
    // follows the folder is stored with backslashes.
    EXPECT_EQ(video.m_strText, "<SrcDir>\\clips\\intro.avi");
    EXPECT_EQ(video.m_imageSize[0], (win::Size{4, 2}));
    EXPECT_EQ(video.m_rect, (win::Rect{30, 40, 34, 42}));
    // Follows hasSound from the capture. The position lock set above has to be gone at the end.
    EXPECT_EQ(video.m_nStyle, 1);
    EXPECT_EQ(video.m_nVariant, 0);
    EXPECT_EQ(video.m_nVideoSpeed, 1000);
    EXPECT_EQ(video.m_bLockPos, 0);
}

// With no pixels handed back, the old 1 x 1 image must go as well, and the object takes its size
// from the frame, 320 x 240, instead of from a still.
TEST_F(InsertVideo, ACaptureWithoutAPictureLeavesNoImageAndTheFrameSize)
{
    CGraphicObject& video = add(KIND_VIDEO, "V");
    video.SetImage(0, 1, 1, {9, 9, 9});
    ui.ui().files = {QStringLiteral("/elsewhere/a.avi")};
    dialogs->capture = [](const QString&, VideoStill& still) {
        still.pixels.clear();
        still.width = still.height = 0;
        still.frameWidth = 320;
        still.frameHeight = 240;
        return int(app::IDOK);
    };
    EXPECT_EQ(video.InsertVideo(), 1);
    EXPECT_FALSE(video.HasImage(0));
    EXPECT_EQ(video.m_rect.width(), 320);
    EXPECT_EQ(video.m_rect.height(), 240);
    // Outside the program's folder the path stays whole; only the slashes are turned.
    EXPECT_EQ(video.m_strText, "\\elsewhere\\a.avi");
}

// The first call finds no queued file, which counts as cancelling the file dialog; the second gets
// a file and cancels the capture. One capture in all shows that the first call stopped before it.
TEST_F(InsertVideo, CancellingEitherDialogChangesNothing)
{
    CGraphicObject& video = add(KIND_VIDEO, "V");
    video.m_strText = "old.avi";
    video.m_rect = {1, 2, 3, 4};
    int captures = 0;
    dialogs->capture = [&](const QString&, VideoStill&) {
        ++captures;
        return int(app::IDCANCEL);
    };
    EXPECT_EQ(video.InsertVideo(), 0) << "file dialog cancelled";
    ui.ui().files = {QStringLiteral("/x/a.avi")};
    EXPECT_EQ(video.InsertVideo(), 0) << "capture cancelled";
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(video.m_strText, "old.avi");
    EXPECT_EQ(video.m_rect, (win::Rect{1, 2, 3, 4}));
}

} // namespace
