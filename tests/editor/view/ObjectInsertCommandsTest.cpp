// The ready-made inserts: Back/Next buttons, the video controls under a
// video, the close button and a bubble from the chooser, read from the
// shipped libraries in the program's Objects folder.

#include "TestSupport.h"
#include "editor/clipboard/ClipboardTestSupport.h"

#include "editor/controls/ObjectListBox.h"
#include "editor/dialogs/InsertMetafileObjectDlg.h"
#include "editor/view/ObjectInsertCommands.h"
#include "model/Page.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace model;

namespace {

using editor::CInsertMetafileObjectDlg;
using editor::ViewUpdate;

// What a successful insert returns; a cancelled or failed one returns a default ViewUpdate. The
// tests share one pattern: build a page, call one of the insert functions, then compare the
// returned update, the objects now on the page and the messages recorded meanwhile. Nothing is
// drawn, since the update merely tells the view what to do.
constexpr ViewUpdate kInserted{.invalidate = true, .refreshObjectList = true, .setModified = true};

// googletest builds a new fixture for each test, so counts of messages and of modal runs start
// afresh.
class Inserts : public testing::Test {
protected:
    // Stands in for the user: it records messages and lets a test answer modal dialogs through
    // onModal.
    kvtest::UiRecorderScope m_ui;
    kvtest::ProgramFolderScope m_folder;
};

TEST_F(Inserts, BackAndNextButtonsSitAtTheBottomRight)
{
    struct Row {
        win::Size page;
        win::Rect next, back;
    };
    // Both rows follow one rule: buttons of 80 by 25, Next ending 20 from the right edge and 5
    // from the lower one, Back 10 to its left. For 640 by 480, Next spans 620 - 80 = 540 to 620
    // and Back ends at 530.
    const Row rows[] = {
        {{400, 250}, {300, 220, 380, 245}, {210, 220, 290, 245}},
        {{640, 480}, {540, 450, 620, 475}, {450, 450, 530, 475}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page.cx);
        CPage page;
        // The counter is used first and then raised, so 7 gives the labels TextButton7 and
        // TextButton8, in the order of insertion.
        page.m_nObjectCounter = 7;
        EXPECT_EQ(editor::InsertBackNextButtons(page, row.page),
                  (ViewUpdate{.invalidate = true, .refreshObjectList = true, .setModified = true}));
        ASSERT_EQ(page.m_pObjects.size(), 2u);
        const CGraphicObject& next = *page.m_pObjects[0];
        const CGraphicObject& back = *page.m_pObjects[1];
        EXPECT_EQ(next.m_strText, "Next >");
        EXPECT_EQ(next.m_nKind, KIND_TEXTBUTTON);
        EXPECT_EQ(next.m_rect, row.next);
        EXPECT_EQ(next.m_nCommand, CMD_NEXTPAGE);
        EXPECT_EQ(next.m_strLabel, "TextButton7");
        EXPECT_EQ(back.m_strText, "< Back");
        EXPECT_EQ(back.m_rect, row.back);
        EXPECT_EQ(back.m_nCommand, CMD_PREVPAGE);
        EXPECT_EQ(back.m_strLabel, "TextButton8");
    }
}

TEST_F(Inserts, VideoControlsGoUnderTheVideoAndActOnIt)
{
    CPage page;
    CGraphicObject* video = kvtest::addObject(page, KIND_VIDEO, "Video1", {50, 40, 370, 280});
    EXPECT_TRUE(editor::CanInsertVideoControls(video));
    EXPECT_FALSE(editor::CanInsertVideoControls(nullptr));
    const auto library = kvtest::readLibrary(kvtest::readFile(m_folder.objectsFile("video.kvj")));
    // The library's last object is the group around the controls, so its rectangle gives the
    // bounds of the whole bar.
    const win::Rect fileBounds = library.back()->m_rect;

    // Inserting twice shows that the second set gets labels that differ from those already on the
    // page. The page keeps growing, so first marks where the new set begins.
    for (int insertion = 0; insertion < 2; ++insertion) {
        SCOPED_TRACE(insertion);
        const std::size_t first = page.m_pObjects.size();
        EXPECT_EQ(editor::InsertVideoControls(page, video), kInserted);
        ASSERT_EQ(page.m_pObjects.size(), first + library.size());
        const CGraphicObject& group = *page.m_pObjects.back();
        ASSERT_EQ(group.m_nKind, KIND_GROUP);
        // The group's top left corner is the video's lower left one, (50, 280).
        EXPECT_EQ(group.m_rect.left, 50);
        EXPECT_EQ(group.m_rect.top, 280);
        EXPECT_EQ(group.m_rect.width(), fileBounds.width());
        // Stops before the last object, which is the group itself.
        for (std::size_t i = 0; i + 1 < library.size(); ++i) {
            const CGraphicObject& control = *page.m_pObjects[first + i];
            SCOPED_TRACE(control.m_strLabel);
            EXPECT_EQ(control.m_strClickTarget1, "Video1");
            EXPECT_EQ(control.m_strGroup, group.m_strLabel);
            // Each keeps its place in the bar.
            EXPECT_EQ(control.m_rect, library[i]->m_rect.translated(50 - fileBounds.left, 280 - fileBounds.top));
        }
        // The second set has labels of its own.
        if (insertion == 1) {
            // Checked on the second pass alone: on the first, the page does not hold the file's
            // label yet, so nothing forces a new one.
            EXPECT_NE(group.m_strLabel, library.back()->m_strLabel);
        }
    }
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(Inserts, CloseButtonWhereTheFilePlacesIt)
{
    CPage page;
    EXPECT_EQ(editor::InsertCloseButton(page), kInserted);
    ASSERT_EQ(page.m_pObjects.size(), 1u);
    EXPECT_EQ(page.m_pObjects[0]->m_strLabel, "CloseButton");
    // No page size is passed in, so the place is that of the file: 24 by 24, starting at (370, 6).
    EXPECT_EQ(page.m_pObjects[0]->m_rect, (win::Rect{370, 6, 394, 30}));
    EXPECT_EQ(page.m_pObjects[0]->m_nCommand, CMD_EXIT);
}

TEST_F(Inserts, MissingLibrariesAreReported)
{
    // Both files must be gone before the inserts run, as these read them from the folder.
    QFile::remove(m_folder.objectsFile("video.kvj"));
    QFile::remove(m_folder.objectsFile("close.kvj"));
    CPage page;
    CGraphicObject* video = kvtest::addObject(page, KIND_VIDEO, "Video1", {0, 0, 10, 10});
    EXPECT_EQ(editor::InsertVideoControls(page, video), ViewUpdate{});
    EXPECT_EQ(editor::InsertCloseButton(page), ViewUpdate{});
    // Just the video is left, so a failed insert leaves no part of itself behind.
    EXPECT_EQ(page.m_pObjects.size(), 1u);
    ASSERT_EQ(m_ui.ui().messages.size(), 2u);
    EXPECT_EQ(m_ui.ui().messages[0].text,
              QString::fromStdString("Cannot open " + m_folder.windowsFolder() + "\\Objects\\video.kvj"));
    EXPECT_EQ(m_ui.ui().messages[1].text,
              QString::fromStdString("Cannot open " + m_folder.windowsFolder() + "\\Objects\\close.kvj"));
}

TEST_F(Inserts, BubbleFromTheChooser)
{
    const auto clipart = kvtest::readLibrary(kvtest::readFile(m_folder.objectsFile("clipart.kvj")));
    CPage page;
    // The counter stands at 9 and "Bubble9" exists, which forces the insert to go on to 10. The
    // rows work on the same page one after another, so their order matters: the second expects 11
    // because the first took 10.
    page.m_nObjectCounter = 9;
    kvtest::addObject(page, KIND_TEXT, "Bubble9");

    struct Row {
        const char* name;
        int chooseLine;  // -1: OK without a selection; -2: Cancel
        std::size_t fileIndex;
        const char* label;
    };
    // Bubble9 is taken already: the next number serves.
    const Row rows[] = {
        {"OK without a selection takes the first line", -1, clipart.size() - 1, "Bubble10"},
        {"the third line is the file's third last", 2, clipart.size() - 3, "Bubble11"},
        {"Cancel inserts nothing", -2, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Runs in place of the user when the dialog opens. The cast to a reference throws if
        // another kind of dialog comes up, so the test fails instead of answering the wrong one.
        m_ui.ui().onModal = [&row](QDialog& dialog) {
            auto& chooser = dynamic_cast<CInsertMetafileObjectDlg&>(dialog);
            if (row.chooseLine >= 0)
                chooser.m_list->SetCurSel(row.chooseLine);
            if (row.chooseLine == -2)
                chooser.reject();
            else
                chooser.accept();
        };
        const std::size_t before = page.m_pObjects.size();
        const std::int32_t counter = page.m_nObjectCounter;
        const ViewUpdate update = editor::InsertBubble(page);
        if (row.chooseLine == -2) {
            EXPECT_EQ(update, ViewUpdate{});
            EXPECT_EQ(page.m_pObjects.size(), before);
            continue;
        }
        EXPECT_EQ(update, kInserted);
        ASSERT_EQ(page.m_pObjects.size(), before + 1);
        const CGraphicObject& bubble = *page.m_pObjects.back();
        const CGraphicObject& source = *clipart[row.fileIndex];
        EXPECT_EQ(bubble.m_nKind, KIND_METAFILE);
        EXPECT_EQ(bubble.m_rect, source.m_rect);
        EXPECT_EQ(bubble.m_strLabel, row.label);
        // Asks just that the counter has risen, since numbers already taken may be skipped on the
        // way.
        EXPECT_GT(page.m_nObjectCounter, counter);
    }
    // The cancelled run counts too: the chooser was opened in all three rows.
    EXPECT_EQ(m_ui.ui().modalRuns.size(), 3u);
}

TEST_F(Inserts, AnEmptyChooserInsertsNothing)
{
    QFile::remove(m_folder.objectsFile("clipart.kvj"));
    // Accepts although the chooser has no lines, so OK without anything to take must insert
    // nothing and add no second message.
    m_ui.ui().onModal = [](QDialog& dialog) { dialog.accept(); };
    CPage page;
    EXPECT_EQ(editor::InsertBubble(page), ViewUpdate{});
    EXPECT_TRUE(page.m_pObjects.empty());
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    // Start and end are compared separately, which leaves the program's folder in the middle out
    // of the check.
    EXPECT_TRUE(m_ui.ui().messages[0].text.startsWith(QStringLiteral("Cannot open ")));
    EXPECT_TRUE(m_ui.ui().messages[0].text.endsWith(QStringLiteral("\\Objects\\clipart.kvj")));
}

} // namespace
