// The page commands: adding, inserting, deleting and stepping through
// pages, the master page and master top layer, the master layers while
// editing, page properties and the two test runs.

#include "ViewTestSupport.h"

#include "platform/win/WinPath.h"

#include <QCoreApplication>

namespace {

using viewtest::ViewTest;

// Runs page commands against a real view and document, then checks the page list, the current page
// and the view's leftover state. A test sets up pages through pm(), may call editSomething() so
// that there is a selection and a snapshot to lose, sends a command, and ends with pageNames() or
// expectReset(). The fixture also redirects the module path while a test runs, so SetUp and
// TearDown have to stay paired, even where a test calls them itself.
class ViewPage : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The module path is set through a free function and not kept in the fixture, so it
        // outlives the test. TearDown therefore puts the path of the running test program back.
        win::setModulePath(win::windowsPath(folder.filePath(QStringLiteral("korvantis"))));
    }
    void TearDown() override
    {
        win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
        ViewTest::TearDown();
    }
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
        // The click at (20, 20) lands inside this rectangle, which spans 10 to 50 both ways, so
        // the rectangle becomes the current object.
        CGraphicObject* object = addRectangle({10, 10, 50, 50});
        click(20, 20);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // a snapshot.
        ASSERT_EQ(view->m_pCurrentObject, object);
        view->SaveUndo();
    }
    void expectReset()
    {
        EXPECT_EQ(view->m_pCurrentObject, nullptr);
        EXPECT_EQ(view->m_pTracker, nullptr);
        EXPECT_TRUE(view->m_pSelection.empty());
        // Comparing the counts shows that the Pages bar was refilled after the command, not just
        // that the view dropped its selection.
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
        // Tells whether the document still has an undo page after the command. Stepping to another
        // page drops it, while adding, inserting and deleting leave one.
        bool undoKept;
    };
    // Each row starts from the pages Page 1, Page 2, Page 3 on Page 2.
    const Row rows[] = {
        {"add", ids::ID_PAGE_ADD, {"Page 1", "Page 2", "Page 3", "Page 4"}, "Page 4", true},
        {"insert after", ids::ID_PAGE_INSERTAFTER, {"Page 1", "Page 2", "Page 4", "Page 3"}, "Page 4", true},
        {"insert before", ids::ID_PAGE_INSERTBEFORE, {"Page 1", "Page 4", "Page 2", "Page 3"}, "Page 4", true},
        {"next", ids::ID_PAGE_NEXT, {"Page 1", "Page 2", "Page 3"}, "Page 3", false},
        {"previous", ids::ID_PAGE_PREVIOUS, {"Page 1", "Page 2", "Page 3"}, "Page 1", false},
        {"delete", ids::ID_PAGE_DELETE, {"Page 1", "Page 3"}, "Page 1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already called SetUp once and will call TearDown after the body, so
        // the order here must be TearDown first, then SetUp. That gives each row a new document
        // and keeps the calls balanced.
        TearDown();
        SetUp();
        pm().NewPage();
        pm().NewPage();
        // NewPage leaves the page it made current, so without this step the rows would start on
        // Page 3 and "next" would have nowhere to go.
        pm().GoToPage("Page 2");
        editSomething();
        // No answer is queued for the delete row, yet its page is expected to go, so an unanswered
        // question counts as consent in these tests.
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
    // The answer has to be queued before the command, because the question is asked and answered
    // while the command runs.
    ui().answers.push_back(app::IDNO);
    command(ids::ID_PAGE_DELETE);
    // This is an ASSERT because the next line reads messages[0], which must exist.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("Are you sure to delete Page 2 ?"));
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 1", "Page 2"}));
    expectReset();
}

TEST_F(ViewPage, TheOnlyPageIsNeverDeleted)
{
    command(ids::ID_PAGE_DELETE);
    // No answer is queued here either, so it is not a refusal that keeps the page.
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 1"}));
}

TEST_F(ViewPage, NextOnTheLastPageStaysButDropsTheSnapshots)
{
    editSomething();
    command(ids::ID_PAGE_NEXT);
    EXPECT_EQ(page().m_strName, "Page 1");
    // The page does not change, yet the snapshots go, just as in a step that does reach another
    // page.
    EXPECT_EQ(doc->m_pUndoPage, nullptr);
    expectReset();
}

TEST_F(ViewPage, MasterPagePressedTwiceReturnsToTheFirstPage)
{
    pm().NewPage();
    ASSERT_EQ(page().m_strName, "Page 2");
    command(ids::ID_PAGE_MASTERPAGE);
    EXPECT_EQ(&page(), pm().m_masterPage.get());
    EXPECT_EQ(commandUi(ids::ID_PAGE_MASTERPAGE).check(), 1);
    // The second press does not go back to the page that was left: Page 2 was current before the
    // first press, but Page 1 is current after the second.
    command(ids::ID_PAGE_MASTERPAGE);
    EXPECT_EQ(page().m_strName, "Page 1");
    EXPECT_EQ(commandUi(ids::ID_PAGE_MASTERPAGE).check(), 0);

    command(ids::ID_PAGE_MASTERTOPLAYER);
    EXPECT_EQ(&page(), pm().m_masterLayer.get());
    EXPECT_EQ(commandUi(ids::ID_PAGE_MASTERTOPLAYER).check(), 1);
    // Pressing the other master's command switches straight across. Only a press on the master
    // that is already current leads back to Page 1.
    command(ids::ID_PAGE_MASTERPAGE);
    EXPECT_EQ(&page(), pm().m_masterPage.get());
    // The first of these two presses comes from the master page and enters the top layer; the
    // second leaves it for Page 1.
    command(ids::ID_PAGE_MASTERTOPLAYER);
    command(ids::ID_PAGE_MASTERTOPLAYER);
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
        {"properties", ids::ID_PAGE_PROPERTIES, true, false},
        {"add", ids::ID_PAGE_ADD, true, false},
        {"delete", ids::ID_PAGE_DELETE, true, false},
        {"next", ids::ID_PAGE_NEXT, true, false},
        {"previous", ids::ID_PAGE_PREVIOUS, true, false},
        {"master pages", ids::ID_VIEW_MASTERPAGES, true, false},
        {"insert after", ids::ID_PAGE_INSERTAFTER, true, true},
        {"insert before", ids::ID_PAGE_INSERTBEFORE, true, true},
        {"master page", ids::ID_PAGE_MASTERPAGE, true, true},
        {"master top layer", ids::ID_PAGE_MASTERTOPLAYER, true, true},
        {"background", ids::ID_PAGE_LOADBACKGROUND, true, true},
        {"test current page", ids::ID_PAGE_TESTCURRENT, true, true},
        {"run", ids::ID_PROJECT_RUN, true, true},
    };
    // The same rows are checked twice, first with Page 1 current and then with the top layer
    // current, so a command that is off in both states would fail the first pass.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(commandUi(row.command).enabled(), row.onOrdinary);
    }
    command(ids::ID_PAGE_MASTERTOPLAYER);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(commandUi(row.command).enabled(), row.onMasterLayer);
    }
    // Inserting next to a page outside the list does nothing.
    view->onCommand(ids::ID_PAGE_INSERTAFTER);
    view->onCommand(ids::ID_PAGE_INSERTBEFORE);
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 1"}));
    EXPECT_EQ(&page(), pm().m_masterLayer.get());
}

TEST_F(ViewPage, MasterPagesOffHidesTheMasterObjectsWhileEditing)
{
    // The rectangle belongs to the master page while Page 1 stays current. The probe at (320, 30)
    // lies inside its 300 to 350 by 10 to 60 area, so green there can only come from the master
    // being drawn beneath the page.
    pm().m_masterPage->AddRectangle({300, 10, 350, 60}, RGB(0, 128, 0));
    view->Invalidate();
    EXPECT_EQ(view->ScreenImage().pixel(at(320, 30)), qRgb(0, 128, 0));
    EXPECT_EQ(commandUi(ids::ID_VIEW_MASTERPAGES).check(), 1);
    command(ids::ID_VIEW_MASTERPAGES);
    EXPECT_EQ(commandUi(ids::ID_VIEW_MASTERPAGES).check(), 0);
    // The test does not invalidate the view again, so the switch itself has to bring about the new
    // picture.
    EXPECT_EQ(view->ScreenImage().pixel(at(320, 30)), qRgb(255, 255, 255));
}

TEST_F(ViewPage, PagePropertiesOpenTheDialogOfThePage)
{
    command(ids::ID_PAGE_PROPERTIES);
    command(ids::ID_PAGE_MASTERPAGE);
    command(ids::ID_PAGE_PROPERTIES);
    EXPECT_EQ(dialogs.pageProperties, (std::vector<std::string>{"Page 1", "Master Page 000"}));
}

TEST_F(ViewPage, TestCurrentPageGivesTheTrackerBackAroundTheSameRectangle)
{
    CGraphicObject* text = page().AddText(40, 40);
    view->Invalidate();
    view->ScreenImage();
    // One pixel in from the top-left corner is still inside the text, wherever its measured
    // rectangle ends.
    click(text->m_rect.left + 1, text->m_rect.top + 1);
    ASSERT_NE(view->m_pTracker, nullptr);
    ASSERT_FALSE(view->m_pTracker->HasHandles());
    // The tracker keeps its rectangle in client coordinates, so it is converted to page
    // coordinates before it is compared with the one found after the run.
    const win::Rect tracked = view->ClientRectToPage(view->m_pTracker->m_rect);
    key(Qt::Key_F5);
    EXPECT_EQ(runs.runs, 1);
    EXPECT_EQ(runs.startPages, (std::vector<std::string>{"Page 1"}));
    ASSERT_NE(view->m_pTracker, nullptr);
    // The click on the text gave a tracker without handles, but the one found after the run has
    // them. Only the rectangle is carried over, not the tracker's earlier look.
    EXPECT_TRUE(view->m_pTracker->HasHandles());
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), tracked);

    command(ids::ID_PROJECT_RUN);
    EXPECT_EQ(runs.runs, 2);
    // The project run raises the run count to 2 but adds no start page; only the run of the
    // current page names one.
    EXPECT_EQ(runs.startPages.size(), 1u);
}

} // namespace
