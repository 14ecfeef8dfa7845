// The view's clipboard, library and insert commands: what each does to the
// page and the clipboard, whether it takes an undo snapshot, whether it sets
// the modified flag, and the Objects bar after it.

#include "editor/view/ViewTestSupport.h"

#include "editor/clipboard/MemoryObjectClipboard.h"

#include <optional>

using namespace model;

namespace {

using viewtest::ViewTest;
using Labels = std::vector<std::string>;

// Registers its own clipboard with the editor for the length of each test. The editor gets just a
// pointer and the fixture keeps ownership, so TearDown has to clear the pointer before the member
// is destroyed.
class ViewClipboard : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        editor::setObjectClipboard(&clipboard);
    }
    void TearDown() override
    {
        editor::setObjectClipboard(nullptr);
        ViewTest::TearDown();
    }
    Labels clipboardLabels() const
    {
        Labels out;
        clipboard.forEach([&](CGraphicObject& object) { out.push_back(object.m_strLabel); });
        return out;
    }
    // Reads the Objects bar from top to bottom, in the order the user sees it.
    Labels listed()
    {
        Labels out;
        for (int i = 0; i < frame->objects->List()->count(); ++i)
            out.push_back(frame->objects->List()->item(i)->text().toStdString());
        return out;
    }

    editor::MemoryObjectClipboard clipboard;
};

TEST_F(ViewClipboard, EachCommandsPageClipboardSnapshotAndModifiedFlag)
{
    enum class Before { Nothing, Copy, CancelFileDialog };
    struct Row {
        const char* name;
        Before before;
        int command;
        Labels page;
        Labels clipboard;
        bool snapshot;
        bool modified;
    };
    // Each row starts from a page with the rectangle "Rectangle0" selected
    // at (10, 10)-(60, 40) and an empty clipboard.
    const Row rows[] = {
        {"copy", Before::Nothing, editor::ID_EDIT_COPY, {"Rectangle0"}, {"Rectangle0"}, false, false},
        {"incremental copy adds",
         Before::Copy,
         editor::ID_EDIT_INCREMENTAL_COPY,
         {"Rectangle0"},
         {"Rectangle0", "Rectangle0"},
         false,
         false},
        {"paste", Before::Copy, editor::ID_EDIT_PASTE, {"Rectangle0", "Rectangle0_C1"}, {"Rectangle0"}, true, true},
        {"back and next",
         Before::Nothing,
         editor::ID_INSERT_BACK_NEXT,
         {"Rectangle0", "TextButton1", "TextButton2"},
         {},
         false,
         true},
        {"import, cancelled", Before::CancelFileDialog, editor::ID_FILE_IMPORT, {"Rectangle0"}, {}, true, false},
        {"export, cancelled",
         Before::CancelFileDialog,
         editor::ID_FILE_EXPORT_SELECTED,
         {"Rectangle0"},
         {"Rectangle0"},
         false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        clipboard.clear();
        doc->setModifiedFlag(false);
        // The page is empty at this point, so this click lands on no object. The one at (30, 20)
        // falls inside the new rectangle and makes it the current object, which the assertion
        // confirms before the command runs.
        click(20, 20);
        CGraphicObject* box = addRectangle({10, 10, 60, 40});
        click(30, 20);
        ASSERT_EQ(view->m_pCurrentObject, box);
        view->RefreshObjectList();
        // The preparation comes before the undo slot is read, so a copy made here is not mistaken
        // for an effect of the command under test. The nullopt answers the file dialog as
        // cancelled.
        if (row.before == Before::Copy)
            command(editor::ID_EDIT_COPY);
        else if (row.before == Before::CancelFileDialog)
            ui().files = {std::nullopt};
        const int slot = doc->m_nUndoSlot;
        command(row.command);
        EXPECT_EQ(labels(), row.page);
        EXPECT_EQ(clipboardLabels(), row.clipboard);
        // A snapshot shows as a changed undo slot and is independent of the modified flag. A
        // cancelled import has already taken its snapshot though nothing was modified, while
        // inserting the back and next buttons sets the flag without one.
        EXPECT_EQ(doc->m_nUndoSlot != slot, row.snapshot);
        EXPECT_EQ(doc->isModified(), row.modified);
        // The bar lists the page backwards, with the last object on top: after the back and next
        // command it reads TextButton2, TextButton1, Rectangle0.
        Labels front(row.page.rbegin(), row.page.rend());
        EXPECT_EQ(listed(), front);
        // The bar marks the object the view still has selected.
        const QList<QListWidgetItem*> marked = frame->objects->List()->selectedItems();
        ASSERT_EQ(marked.size(), 1);
        EXPECT_EQ(marked.front()->text(), QStringLiteral("Rectangle0"));
    }
}

TEST_F(ViewClipboard, RulesFollowTheSelectionAndTheClipboard)
{
    struct Row {
        int command;
        bool withNothing;
        bool withRectangle;
    };
    // Each row gives the expected state with nothing selected and then with the rectangle
    // selected. Clone stays off in both, since a rectangle is neither a bitmap nor a bitmap
    // button.
    const Row rows[] = {
        {editor::ID_EDIT_COPY, false, true},          {editor::ID_EDIT_INCREMENTAL_COPY, false, true},
        {editor::ID_FILE_EXPORT_SELECTED, false, true}, {editor::ID_EDIT_CLONE, false, false},
        {editor::ID_INSERT_VIDEO_CONTROLS, false, false}, {editor::ID_FILE_IMPORT, true, true},
        {editor::ID_INSERT_BACK_NEXT, true, true},     {editor::ID_INSERT_CLOSE_BUTTON, true, true},
        {editor::ID_INSERT_BUBBLE, true, true},
    };
    addRectangle({10, 10, 60, 40});
    // The pass without a selection has to come first, because the click selects the rectangle and
    // nothing afterwards deselects it.
    for (bool selected : {false, true}) {
        if (selected)
            click(30, 20);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.command << (selected ? " with the rectangle" : " with nothing"));
            EXPECT_EQ(commandUi(row.command).enabled(), selected ? row.withRectangle : row.withNothing);
        }
    }
    // The rectangle is still selected here, so Paste being off shows that it depends on the
    // clipboard's content and not on the selection.
    EXPECT_FALSE(commandUi(editor::ID_EDIT_PASTE).enabled());
    command(editor::ID_EDIT_COPY);
    EXPECT_TRUE(commandUi(editor::ID_EDIT_PASTE).enabled());
    // Without an application clipboard the commands on it are off.
    editor::setObjectClipboard(nullptr);
    // The rectangle is still selected and the fixture's clipboard still holds the copy, so it is
    // the missing registration alone that turns these commands off.
    for (int id : {editor::ID_EDIT_COPY, editor::ID_EDIT_PASTE, editor::ID_FILE_EXPORT_SELECTED})
        EXPECT_FALSE(commandUi(id).enabled()) << id;
}

} // namespace
