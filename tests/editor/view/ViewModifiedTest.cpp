// Every command that changes what the project stores marks it modified, so
// that closing asks before the change is thrown away: each row runs one
// command on a project that was just saved.

#include "ViewTestSupport.h"

#include "editor/clipboard/ClipboardTestSupport.h"
#include "editor/clipboard/MemoryObjectClipboard.h"
#include "editor/dialogs/InsertMetafileObjectDlg.h"
#include "model/ImageFileFixtures.h"

#include <QTest>

#include <functional>

using namespace model;

namespace {

using viewtest::ViewTest;

// Fixture with two rectangles and an object clipboard of its own. The tests call TearDown() and
// SetUp() themselves for each row of their tables, so the pair must be repeatable on one fixture
// object, and a and b point to new rectangles after every SetUp().
class ViewModified : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        editor::setObjectClipboard(&clipboard);
        a = addRectangle({10, 10, 30, 30});
        b = addRectangle({50, 40, 80, 60});
    }
    void TearDown() override
    {
        // The clipboard is a member of the fixture, so the pointer handed out in SetUp() has to be
        // withdrawn before the fixture is destroyed.
        editor::setObjectClipboard(nullptr);
        ViewTest::TearDown();
    }
    // With a current object the tracker goes round that object alone. Without one it goes round
    // the bounds of the selection, {10, 10, 80, 60} for a and b, which is why the list is stored
    // first.
    void select(std::vector<CGraphicObject*> objects, CGraphicObject* current)
    {
        view->m_pSelection = std::move(objects);
        view->m_pCurrentObject = current;
        view->SetTracker(current ? current->m_rect : view->GetSelectionBounds(), editor::CBrimletView::kTrackerStyle);
    }
    void selectOne(CGraphicObject* object) { select({object}, object); }
    QString saved() const { return folder.filePath(QStringLiteral("saved.kvx")); }

    editor::MemoryObjectClipboard clipboard;
    kvtest::ProgramFolderScope programFolder;
    CGraphicObject* a = nullptr;
    CGraphicObject* b = nullptr;
};

// Each row runs setup, saves, and then runs the command. The save clears the flag, so setup may
// change the project freely and only what run does is counted.
TEST_F(ViewModified, EveryCommandThatChangesTheProjectMarksIt)
{
    struct Row {
        const char* name;
        std::function<void()> setup;
        std::function<void()> run;
        // True for the rows that also go through File > Close; the others end once the flag has
        // been checked.
        bool askOnClose = false;
    };
    // id is captured by value because the returned lambda runs long after this call is over.
    const auto cmd = [this](int id) { return [this, id] { command(id); }; };
    const auto press = [this](int k) { return [this, k] { key(k); }; };
    // Reads a through this when it is run, not when the table is built, so it finds the rectangle
    // made by the row's own SetUp().
    const auto one = [this] { selectOne(a); };
    const auto two = [this] { select({a, b}, nullptr); };
    const Row rows[] = {
        {"delete key", one, press(Qt::Key_Delete), true},
        {"delete, Edit menu", two, cmd(editor::ID_EDIT_DELETE)},
        {"paste",
         [this] {
             // The copy belongs to setup, so only the paste that follows the save can set the
             // flag.
             selectOne(a);
             command(editor::ID_EDIT_COPY);
         },
         cmd(editor::ID_EDIT_PASTE)},
        {"nudge with an arrow key", one, press(Qt::Key_Right), true},
        {"nudge two", two, press(Qt::Key_Up)},
        {"align", two, cmd(editor::ID_ALIGN_TOP)},
        {"bring to front", one, cmd(editor::ID_BRING_TO_FRONT)},
        {"send to back", [this] { selectOne(b); }, cmd(editor::ID_SEND_TO_BACK)},
        {"hide with Space", one, press(Qt::Key_Space)},
        {"add page", [] {}, cmd(editor::ID_ADD_PAGE)},
        {"insert page after", [] {}, cmd(editor::ID_INSERT_PAGE_AFTER)},
        {"delete page",
         [this] {
             // A second page is added before the save, and the question the command asks is
             // answered with Yes. The other test covers No.
             doc->m_pageManager.NewPage();
             ui().answers = {app::IDYES};
         },
         cmd(editor::ID_DELETE_PAGE)},
        {"undo",
         [this] {
             // Leaves a step to undo. It must survive the save, or the command would have nothing
             // to take back.
             selectOne(a);
             key(Qt::Key_Delete);
         },
         cmd(editor::ID_EDIT_UNDO)},
        {"redo",
         [this] {
             selectOne(a);
             key(Qt::Key_Delete);
             // Undone before the save, so that a step is waiting to be redone.
             command(editor::ID_EDIT_UNDO);
         },
         cmd(editor::ID_EDIT_REDO)},
        {"import",
         [this] {
             const QString library = folder.filePath(QStringLiteral("one.kvj"));
             kvtest::writeFile(library, kvtest::libraryBytes({a}));
             ui().files = {library};
         },
         cmd(editor::ID_FILE_IMPORT)},
        {"back and next buttons", [] {}, cmd(editor::ID_INSERT_BACK_NEXT)},
        {"video controls",
         [this] {
             selectOne(kvtest::addObject(page(), KIND_VIDEO, "Video9", {100, 50, 260, 170}));
         },
         cmd(editor::ID_INSERT_VIDEO_CONTROLS)},
        {"close button", [] {}, cmd(editor::ID_INSERT_CLOSE_BUTTON)},
        {"bubble", [this] { ui().onModal = [](QDialog& chooser) { chooser.accept(); }; },
         cmd(editor::ID_INSERT_BUBBLE)},
        {"clone",
         [this] {
             selectOne(kvtest::addObject(page(), KIND_BITMAP, "Bitmap9", {100, 50, 110, 60}));
         },
         cmd(editor::ID_EDIT_CLONE)},
        // The group bears the label of the second rectangle: Copy renames it.
        {"copy repairs a group's label", [this] { selectOne(kvtest::addGroup(page(), "Rectangle1", {"Rectangle0"})); },
         cmd(editor::ID_EDIT_COPY)},
        {"load background",
         [this] {
             const QString picture = folder.filePath(QStringLiteral("back.bmp"));
             kvtest::writePatternBmp(picture, 4, 3);
             ui().files = {picture};
         },
         cmd(editor::ID_LOAD_BACKGROUND)},
        // The bars' lines: b is listed first, in front of a.
        {"hide from the Objects bar", [this] { view->RefreshObjectList(); },
         [this] { doubleClickObjectLine(1, Qt::RightButton); }, true},
        {"show from the Objects bar",
         [this] {
             a->m_bHidden = a->m_bHiddenInitial = 1;
             view->RefreshObjectList();
         },
         [this] {
             doubleClickObjectLine(1, Qt::RightButton);
             EXPECT_FALSE(a->m_bHidden);
         }},
        {"rename a page from the Pages bar",
         [this] {
             view->RefreshPageList();
             dialogs.newPageName = "Renamed";
         },
         [this] { doubleClickPageItem(0); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // TearDown() comes first because the framework has already called SetUp() once; after the
        // last row its own TearDown() completes the pair.
        TearDown();
        SetUp();
        row.setup();
        ASSERT_TRUE(doc->OnSaveDocument(saved()));
        // The question asked on closing takes its file name, saved.kvx, from this path.
        doc->setPathName(saved());
        // If the save left the flag set, the check after run would pass even for a command that
        // marks nothing.
        ASSERT_FALSE(doc->isModified());
        row.run();
        EXPECT_TRUE(doc->isModified());
        if (!row.askOnClose)
            continue;
        // File > Close asks, and Cancel keeps the project open.
        ui().messages.clear();
        ui().answers = {app::IDCANCEL};
        EXPECT_TRUE(doc->onCommand(editor::ID_FILE_CLOSE));
        ASSERT_EQ(ui().texts().size(), 1u);
        EXPECT_EQ(ui().texts()[0], QStringLiteral("Save changes to saved.kvx?"));
    }
}

// Nothing is saved here: the flag is cleared by hand and run then holds the preparation as well.
// Direct calls such as NewPage() and CreateGroup() are therefore expected to leave the flag alone
// too.
TEST_F(ViewModified, CommandsThatChangeNothingStoredLeaveTheProjectUnmodified)
{
    struct Row {
        const char* name;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"copy",
         [this] {
             selectOne(a);
             command(editor::ID_EDIT_COPY);
         }},
        {"undo with nothing to undo", [this] { command(editor::ID_EDIT_UNDO); }},
        {"delete page answered No",
         [this] {
             doc->m_pageManager.NewPage();
             ui().answers = {app::IDNO};
             command(editor::ID_DELETE_PAGE);
         }},
        {"import, cancelled",
         [this] {
             // An empty optional stands for a file dialog that was cancelled.
             ui().files = {std::nullopt};
             command(editor::ID_FILE_IMPORT);
         }},
        {"previous page",
         [this] {
             // Gives the command a page to go back from.
             doc->m_pageManager.NewPage();
             command(editor::ID_PREVIOUS_PAGE);
         }},
        {"select all", [this] { command(editor::ID_EDIT_SELECT_ALL); }},
        {"a line of the Objects bar clicked",
         [this] {
             view->RefreshObjectList();
             clickObjectLine(1);
         }},
        {"a group opened in the Objects bar",
         [this] {
             std::vector<CGraphicObject*> members{a, b};
             page().CreateGroup(&members, {10, 10, 80, 60});
             view->RefreshObjectList();
             clickObjectLine(0);
         }},
        {"properties from the Objects bar, left as they were",
         [this] {
             view->RefreshObjectList();
             doubleClickObjectLine(1, Qt::LeftButton);
         }},
        {"another page chosen in the Pages bar",
         [this] {
             doc->m_pageManager.NewPage();
             view->RefreshPageList();
             clickPageItem(0);
         }},
        {"page properties from the Pages bar, cancelled",
         [this] {
             view->RefreshPageList();
             // No new page name is set, in contrast to the rename row, so the dialog ends without
             // a change.
             doubleClickPageItem(0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        doc->setModifiedFlag(false);
        row.run();
        EXPECT_FALSE(doc->isModified());
    }
}

} // namespace
