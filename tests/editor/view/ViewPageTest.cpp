// The page commands: adding, inserting, deleting and stepping through
// pages, the master page and master top layer, the master layers while
// editing, page properties and the two test runs.

#include "ViewTestSupport.h"

#include "imaging/ImageLib.h"
#include "imaging/JpegFixtures.h"

#include "platform/win/WinPath.h"

#include "platform/media/video/VideoWindow.h"

#include <QCoreApplication>
#include <QTest>

using namespace model;

namespace {

using viewtest::ViewTest;

// Runs the page commands against a fresh document and compares the page list, the current page and
// the state of the view. The module path points into the test's own folder for the length of each
// test.
class ViewPage : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The path is set for the whole process, not for this fixture, so TearDown has to put the
        // test program's own path back for the tests that follow.
        win::setModulePath(win::windowsPath(folder.filePath(QStringLiteral("korvantis"))));
    }
    void TearDown() override
    {
        win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
        ViewTest::TearDown();
    }
    // Lists the ordinary pages in order. The master page and the master top layer are held apart
    // from m_pPages and never appear here.
    std::vector<std::string> pageNames()
    {
        std::vector<std::string> names;
        for (const auto& p : doc->m_pageManager.m_pPages)
            names.push_back(p->m_strName);
        return names;
    }
    // Something selected and a snapshot in the ring.
    void editSomething()
    {
        CGraphicObject* object = addRectangle({10, 10, 50, 50});
        click(20, 20);
        ASSERT_EQ(view->m_pCurrentObject, object);
        // Gives m_pUndoPage a snapshot to hold, so a test can tell whether a command kept or
        // dropped it.
        view->SaveUndo();
    }
    // What a page command must leave behind: no current object, tracker or selection, since these
    // belong to the page just left, and a page bar with one line for each page.
    void expectReset()
    {
        EXPECT_EQ(view->m_pCurrentObject, nullptr);
        EXPECT_EQ(view->m_pTracker, nullptr);
        EXPECT_TRUE(view->m_pSelection.empty());
        EXPECT_EQ(frame->pages->List()->count(), int(doc->m_pageManager.m_pPages.size()));
    }
    CPageManager& pm() { return doc->m_pageManager; }
};

TEST_F(ViewPage, PageCommandsChangeThePagesAndResetTheView)
{
    struct Row {
        const char* name;
        int command;
        std::vector<std::string> pages;
        const char* current;
        // Stepping to another page drops the snapshots; adding, inserting and deleting keep one,
        // so that they can be undone.
        bool undoKept;
    };
    // Each row starts from the pages Page 1, Page 2, Page 3 on Page 2.
    const Row rows[] = {
        {"add", editor::ID_ADD_PAGE, {"Page 1", "Page 2", "Page 3", "Page 4"}, "Page 4", true},
        {"insert after", editor::ID_INSERT_PAGE_AFTER, {"Page 1", "Page 2", "Page 4", "Page 3"}, "Page 4", true},
        {"insert before", editor::ID_INSERT_PAGE_BEFORE, {"Page 1", "Page 4", "Page 2", "Page 3"}, "Page 4", true},
        {"next", editor::ID_NEXT_PAGE, {"Page 1", "Page 2", "Page 3"}, "Page 3", false},
        {"previous", editor::ID_PREVIOUS_PAGE, {"Page 1", "Page 2", "Page 3"}, "Page 1", false},
        {"delete", editor::ID_DELETE_PAGE, {"Page 1", "Page 3"}, "Page 1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own document, frame and view. The pairs stay balanced: the first
        // TearDown here ends the framework's SetUp, and the framework's TearDown ends the last
        // SetUp of the loop. Pointers into the view or the page must not be kept across rows.
        TearDown();
        SetUp();
        pm().NewPage();
        pm().NewPage();
        // Starting in the middle sets the commands apart: "insert after" puts Page 4 behind Page
        // 2, "add" puts it at the end, and both neighbours exist for next and previous. The edit
        // follows the jump, so the selection belongs to Page 2.
        pm().GoToPage("Page 2");
        editSomething();
        command(row.command);
        EXPECT_EQ(pageNames(), row.pages);
        EXPECT_EQ(page().m_strName, row.current);
        EXPECT_EQ(doc->m_pUndoPage != nullptr, row.undoKept);
        expectReset();
    }
}

TEST_F(ViewPage, DeleteAnsweredNoKeepsThePageButStillResets)
{
    pm().NewPage();
    editSomething();
    // Queued before the command, because the question is asked and answered while the command
    // runs.
    ui().answers.push_back(app::IDNO);
    command(editor::ID_DELETE_PAGE);
    // Fatal, since the next line reads the first message and must not do so on an empty list.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("Are you sure to delete Page 2 ?"));
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 1", "Page 2"}));
    expectReset();
}

TEST_F(ViewPage, TheOnlyPageIsNeverDeleted)
{
    command(editor::ID_DELETE_PAGE);
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 1"}));
}

TEST_F(ViewPage, NextOnTheLastPageStaysButDropsTheSnapshots)
{
    editSomething();
    // With a single page there is nowhere to go, yet the command still runs its full course: the
    // page stays, while the snapshot and the selection are lost.
    command(editor::ID_NEXT_PAGE);
    EXPECT_EQ(page().m_strName, "Page 1");
    EXPECT_EQ(doc->m_pUndoPage, nullptr);
    expectReset();
}

TEST_F(ViewPage, MasterPagePressedTwiceReturnsToTheFirstPage)
{
    // Starting from Page 2 shows that the second press goes to the first page and not back to the
    // page the user came from.
    pm().NewPage();
    ASSERT_EQ(page().m_strName, "Page 2");
    command(editor::ID_MASTER_PAGE);
    EXPECT_EQ(&page(), pm().m_masterPage.get());
    EXPECT_EQ(commandUi(editor::ID_MASTER_PAGE).check(), 1);
    command(editor::ID_MASTER_PAGE);
    EXPECT_EQ(page().m_strName, "Page 1");
    EXPECT_EQ(commandUi(editor::ID_MASTER_PAGE).check(), 0);

    command(editor::ID_MASTER_TOP_LAYER);
    EXPECT_EQ(&page(), pm().m_masterLayer.get());
    EXPECT_EQ(commandUi(editor::ID_MASTER_TOP_LAYER).check(), 1);
    command(editor::ID_MASTER_PAGE);
    EXPECT_EQ(&page(), pm().m_masterPage.get());
    // Coming from the master page, the first press switches to the top layer and only the second
    // one leaves it, again for Page 1.
    command(editor::ID_MASTER_TOP_LAYER);
    command(editor::ID_MASTER_TOP_LAYER);
    EXPECT_EQ(page().m_strName, "Page 1");
}

TEST_F(ViewPage, WithTheMasterTopLayerCurrentOnlyTheInsertsAndMastersStayOn)
{
    struct Row {
        const char* name;
        int command;
        bool onOrdinary;
        bool onMasterLayer;
    };
    const Row rows[] = {
        {"properties", editor::ID_PAGE_PROPERTIES, true, false},
        {"add", editor::ID_ADD_PAGE, true, false},
        {"delete", editor::ID_DELETE_PAGE, true, false},
        {"next", editor::ID_NEXT_PAGE, true, false},
        {"previous", editor::ID_PREVIOUS_PAGE, true, false},
        {"master pages", editor::ID_SHOW_MASTER_PAGES, true, false},
        {"insert after", editor::ID_INSERT_PAGE_AFTER, true, true},
        {"insert before", editor::ID_INSERT_PAGE_BEFORE, true, true},
        {"master page", editor::ID_MASTER_PAGE, true, true},
        {"master top layer", editor::ID_MASTER_TOP_LAYER, true, true},
        {"background", editor::ID_LOAD_BACKGROUND, true, true},
        {"test current page", editor::ID_TEST_CURRENT_PAGE, true, true},
        {"run", editor::ID_RUN, true, true},
    };
    // Asking for a command's state runs nothing, so Page 1 stays current through this loop and all
    // the rows can be compared before and after one switch of layer.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(commandUi(row.command).enabled(), row.onOrdinary);
    }
    command(editor::ID_MASTER_TOP_LAYER);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(commandUi(row.command).enabled(), row.onMasterLayer);
    }
    // Inserting next to a page outside the list does nothing.
    view->onCommand(editor::ID_INSERT_PAGE_AFTER);
    view->onCommand(editor::ID_INSERT_PAGE_BEFORE);
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 1"}));
    EXPECT_EQ(&page(), pm().m_masterLayer.get());
}

TEST_F(ViewPage, MasterPagesOffHidesTheMasterObjectsWhileEditing)
{
    // The rectangle goes on the master page while Page 1 stays current, so the green seen at
    // (320,30) can only be the master page drawn along with it. Once the switch is off, the white
    // of the page shows there.
    pm().m_masterPage->AddRectangle({300, 10, 350, 60}, RGB(0, 128, 0));
    view->Invalidate();
    EXPECT_EQ(view->ScreenImage().pixel(at(320, 30)), qRgb(0, 128, 0));
    EXPECT_EQ(commandUi(editor::ID_SHOW_MASTER_PAGES).check(), 1);
    command(editor::ID_SHOW_MASTER_PAGES);
    EXPECT_EQ(commandUi(editor::ID_SHOW_MASTER_PAGES).check(), 0);
    EXPECT_EQ(view->ScreenImage().pixel(at(320, 30)), qRgb(255, 255, 255));
}

TEST_F(ViewPage, PagePropertiesOpenTheDialogOfThePage)
{
    command(editor::ID_PAGE_PROPERTIES);
    command(editor::ID_MASTER_PAGE);
    command(editor::ID_PAGE_PROPERTIES);
    // The ordinary page and the master page go to two different dialogs, which write to one shared
    // log, so the order of opening can be read from it. Both answer with cancel here and leave the
    // pages unchanged.
    EXPECT_EQ(dialogs.pageProperties, (std::vector<std::string>{"Page 1", "Master Page 000"}));
}

// Each row writes a differently damaged copy of one small JPEG and loads it as the background.
// Exactly one message may appear, even where a warning comes before the failure. A file that lacks
// only its two-byte end marker is reported but still loaded.
TEST_F(ViewPage, ADamagedJpegBackgroundIsReportedInOneMessage)
{
    const QString whole = folder.filePath(QStringLiteral("whole.jpg"));
    const std::vector<std::uint8_t> gray(16 * 16 * 3, 128);
    ASSERT_EQ(ImgSaveJpeg(win::windowsPath(whole).c_str(), gray.data(), 16, 16, 75, 1), 1);
    const QByteArray bytes = kvtest::readFile(whole);
    struct Row {
        const char* name;
        QByteArray file;
        QString text;
        bool loaded;
    };
    const Row rows[] = {
        {"cut in its header", bytes.left(100), "JPEG datastream contains no image", false},
        {"too large, after a warning", kvtest::withHugeSize(kvtest::withStrayBytes(bytes)), "Image Load Error", false},
        {"cut before its end marker", bytes.left(bytes.size() - 2), "Premature end of JPEG file", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString picked = folder.filePath(QStringLiteral("damaged.jpg"));
        kvtest::writeFile(picked, row.file);
        // The rows share one page and one file name, so the image flag, the modified flag and the
        // messages are cleared before each load.
        page().m_bHasImage = 0;
        doc->setModifiedFlag(false);
        ui().messages.clear();
        ui().files = {picked};
        command(editor::ID_LOAD_BACKGROUND);
        // Compares the whole list of texts, so a second message fails the row just as a missing
        // one does.
        EXPECT_EQ(ui().texts(), std::vector<QString>{row.text});
        EXPECT_EQ(page().m_bHasImage != 0, row.loaded);
        EXPECT_EQ(doc->isModified(), row.loaded);
    }
}

TEST_F(ViewPage, TestCurrentPageGivesTheTrackerBackAroundTheSameRectangle)
{
    CGraphicObject* text = page().AddText(40, 40);
    view->Invalidate();
    view->ScreenImage();
    click(text->m_rect.left + 1, text->m_rect.top + 1);
    ASSERT_NE(view->m_pTracker, nullptr);
    ASSERT_FALSE(view->m_pTracker->hasHandles());
    // Kept in page coordinates, because the tracker is made anew after the run: its handles come
    // back, but it must surround the same rectangle.
    const win::Rect tracked = view->ClientRectToPage(view->m_pTracker->m_rect);
    key(Qt::Key_F5);
    EXPECT_EQ(runs.runs, 1);
    EXPECT_EQ(runs.startPages, (std::vector<std::string>{"Page 1"}));
    ASSERT_NE(view->m_pTracker, nullptr);
    EXPECT_TRUE(view->m_pTracker->hasHandles());
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), tracked);

    // A full run names no start page, so the log of start pages stays at the single entry that F5
    // made.
    command(editor::ID_RUN);
    EXPECT_EQ(runs.runs, 2);
    EXPECT_EQ(runs.startPages.size(), 1u);
}

} // namespace

namespace {

using viewtest::ViewTest;

// Covers the view as the window a page runs in: it supplies the timer for the page's ticks and the
// host widgets for videos.
class ViewRunWindow : public ViewTest {};

TEST_F(ViewRunWindow, AFadeRunsOnTheViewsTimerAndRepaintsThePage)
{
    CGraphicObject* object = addRectangle({40, 40, 140, 100});
    object->m_dOpacity = 1.0;
    // The view itself is handed to the page as the running window, so no separate run window is
    // needed for the fade.
    page().StartFade(view, object, 1.0);
    ASSERT_TRUE(object->m_bFading);
    // The fade ends by hiding the object; the page's ticks come through the
    // view's run timer.
    for (int i = 0; i < 100 && object->m_bFading; ++i)
        QTest::qWait(20);
    EXPECT_FALSE(object->m_bFading);
    EXPECT_TRUE(object->m_bHidden);
    EXPECT_EQ(view->ScreenImage().pixel(at(90, 70)), qRgb(255, 255, 255));
}

TEST_F(ViewRunWindow, AVideoHostSitsOverItsObjectInTheWindow)
{
    // Only direct children are counted, before and after, so the difference is the host widget
    // alone and not what it may hold inside.
    const QList<QWidget*> before = view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    std::unique_ptr<media::VideoWindow> host = view->createVideoHost({10, 20, 170, 140});
    ASSERT_NE(host, nullptr);
    const QList<QWidget*> after = view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(after.size(), before.size() + 1);
    QWidget* made = after.back();
    // The rectangle gives edges, not a size: {10,20,170,140} is 160 wide and 120 high. The host is
    // still held by its pointer here, so the widget is alive while it is measured.
    EXPECT_EQ(made->geometry().topLeft(), at(10, 20));
    EXPECT_EQ(made->geometry().size(), QSize(160, 120));
}

} // namespace
