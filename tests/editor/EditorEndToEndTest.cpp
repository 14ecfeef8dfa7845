// The editor as a user drives it: the real main window with the example
// tour open, mouse and keys on the editing view, the tools of the toolbar,
// the two list bars, the property dialogs (answered by the recorder), the
// object clipboard between projects, the insert menu, and a project saved
// and opened again.

#include "EditorTestSupport.h"

#include "editor/bars/ObjectListBar.h"
#include "editor/bars/PageListBar.h"
#include "editor/bars/ToolBarEx.h"
#include "editor/controls/ObjectIconListBox.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"
#include "platform/framework/MdiChildWnd.h"
#include "platform/services/Clipboard.h"
#include "platform/win/Cp1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace model;

namespace {

using namespace editor;
using Labels = std::vector<std::string>;

// KV_SOURCE_DIR has to be a string literal: the compiler joins it with the path that follows
// before QStringLiteral sees it.
QString tourSource(const char* name)
{
    return QStringLiteral(KV_SOURCE_DIR "/examples/tour/") + QLatin1String(name);
}

// What a project holds, for comparing a project with itself after a save
// and a new open.
struct ObjectSummary {
    int kind;
    std::string label;
    std::string text;
    win::Rect rect;
    // The member-wise comparison lets whole nested vectors of summaries be compared with a single
    // EXPECT_EQ; a field added here joins that comparison by itself.
    bool operator==(const ObjectSummary&) const = default;
};
// One inner vector stands for each page, in page order, with its objects in the page's stored
// order. A page or object that moved, vanished or appeared therefore makes two summaries unequal.
// Everything is copied by value, so a summary outlives its document.
std::vector<std::vector<ObjectSummary>> summary(const CBrimletDoc& doc)
{
    std::vector<std::vector<ObjectSummary>> pages;
    for (const auto& page : doc.m_pageManager.m_pPages) {
        // The entry is made before the objects are looked at, so a page without objects still
        // counts as a page.
        pages.emplace_back();
        for (const auto& object : page->m_pObjects)
            pages.back().push_back({object->m_nKind, object->m_strLabel, object->m_strText, object->m_rect});
    }
    return pages;
}

// Each test gets its own copy of the tour, an editor session started on that copy and the keyboard
// focus in the view. The helpers take page coordinates and end with settle() where they act on the
// editor, so a test can check the bars, titles and command states directly after a call.
class EditorEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialogs go in before the session starts and come out in TearDown() after it has
        // ended, so a running editor has them throughout.
        installEditorDialogs();
        // Tests save over the project they open, so they work on a copy in the temporary folder
        // and leave the example itself unchanged. The sound is copied to stand beside it.
        for (const char* name : {"tour.kvx", "click.wav"})
            ASSERT_TRUE(QFile::copy(tourSource(name), m_dir.filePath(QLatin1String(name))));
        m_session = std::make_unique<kvtest::EditorSession>(QStringList{tourPath()});
        // A failed ASSERT here skips the test body, yet TearDown() still runs; resetting a session
        // that was not created does nothing.
        ASSERT_TRUE(m_session->start());
        frame().resize(1280, 960);
        frame().activateWindow();
        // Qt gives a widget the keyboard focus only in an active window, so focusView() must wait
        // for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        focusView();
    }
    void TearDown() override
    {
        m_session.reset();
        removeEditorDialogs();
    }

    QString tourPath() const { return m_dir.filePath(QStringLiteral("tour.kvx")); }
    kvtest::EditorSession& session() { return *m_session; }
    CMainFrame& frame() { return m_session->frame(); }
    app::RecordingUi& ui() { return m_session->ui(); }
    // The active view is asked for on each call and not kept. After a project is opened, closed or
    // brought to the front, doc(), page() and object() thus speak of the active one without
    // further care.
    CBrimletView& view()
    {
        auto* view = dynamic_cast<CBrimletView*>(frame().getActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    CBrimletDoc& doc() { return *view().getDocument(); }
    CPage& page() { return *doc().m_pageManager.m_pCurrentPage; }
    // Looks on the current page only and gives null when no object there has the label, which the
    // tests use to prove a deletion.
    CGraphicObject* object(const std::string& label) { return page().FindObjectByLabel(label); }
    void settle() { m_session->settle(); }
    void focusView()
    {
        view().setFocus();
        settle();
    }

    // Tests name points in page units, while mouse events need client coordinates of the viewport;
    // the view's own conversion sits between them.
    QPoint at(int x, int y)
    {
        const win::Point p = view().PageToClient({x, y});
        return {p.x, p.y};
    }
    QWidget* surface() { return view().viewport(); }
    // The event is built by hand because QTest::mouseMove() takes no set of held buttons, and a
    // drag needs them. The button argument stays NoButton, as Qt has it for a move; what is held
    // down goes in the next argument. sendEvent() delivers at once, so the view has handled the
    // move on return.
    void moveTo(QPoint p, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), surface()->mapToGlobal(QPointF(p)), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    }
    // The mouse comes to the point before it is pressed there.
    void click(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        moveTo(at(x, y));
        QTest::mouseClick(surface(), Qt::LeftButton, modifiers, at(x, y));
        settle();
    }
    // A whole single click goes before the double click, as a user's first press and release do.
    void doubleClick(int x, int y)
    {
        moveTo(at(x, y));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, at(x, y));
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, at(x, y));
        settle();
    }
    // Two moves with the button held lie between press and release, so the view sees a movement
    // and not just a jump. For drag(420, 160, 560, 260) they go to (490, 210) and (560, 260).
    void drag(int x1, int y1, int x2, int y2)
    {
        moveTo(at(x1, y1));
        QTest::mousePress(surface(), Qt::LeftButton, {}, at(x1, y1));
        // Both points are converted before the first move is sent.
        for (const QPoint p : {at((x1 + x2) / 2, (y1 + y2) / 2), at(x2, y2)})
            moveTo(p, Qt::LeftButton);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, at(x2, y2));
        settle();
    }
    // A key as the user types it into the view: the frame's accelerators
    // see it first.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the view itself, which holds the focus, whereas the mouse helpers address its
        // viewport.
        QTest::keyClick(&view(), Qt::Key(k), modifiers);
        settle();
    }
    // An ASSERT in a helper leaves only the helper. The test goes on after a missing bar or
    // button, with the failure recorded.
    void toolButton(int toolBarId, int commandId)
    {
        CToolBarEx* bar = frame().toolBar(toolBarId);
        ASSERT_NE(bar, nullptr);
        const QRect button = bar->buttonRect(commandId);
        // The centre of an empty rectangle would be no point on a button, so the click is made
        // only when the bar has given the command a real place.
        ASSERT_FALSE(button.isEmpty());
        QTest::mouseClick(bar->buttonStrip(), Qt::LeftButton, {}, button.center());
        settle();
    }

    CObjectIconListBox& objectList() { return *frame().objectListBar()->List(); }
    QListWidget& pageList() { return *frame().pageListBar()->List(); }
    // Gives the lines from top to bottom, which is front to back on the page: the last label is
    // the hindmost object.
    Labels listed()
    {
        Labels out;
        for (int i = 0; i < objectList().count(); ++i)
            out.push_back(objectList().item(i)->text().toStdString());
        return out;
    }
    // In a Qt list the current item need not be selected, so both are asked for. An empty string
    // means that no line is selected.
    std::string selectedLine()
    {
        const QListWidgetItem* item = objectList().currentItem();
        return item && item->isSelected() ? item->text().toStdString() : std::string();
    }
    Labels pages()
    {
        Labels out;
        for (int i = 0; i < pageList().count(); ++i)
            out.push_back(pageList().item(i)->text().toStdString());
        return out;
    }
    // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport and
    // not to the list widget.
    void clickPage(int index)
    {
        QTest::mouseClick(pageList().viewport(), Qt::LeftButton, {},
                          pageList().visualItemRect(pageList().item(index)).center());
        settle();
    }
    void clickLine(int line)
    {
        QTest::mouseClick(objectList().viewport(), Qt::LeftButton, {},
                          objectList().visualItemRect(objectList().item(line)).center());
        settle();
    }

    // Declared before the session and so destroyed after it: the folder with the open project
    // outlasts the editor.
    QTemporaryDir m_dir;
    std::unique_ptr<kvtest::EditorSession> m_session;
};

TEST_F(EditorEndToEnd, TheExampleOpensInTheEditingViewWithBothBarsBound)
{
    EXPECT_EQ(doc().getTitle(), QStringLiteral("tour.kvx"));
    EXPECT_TRUE(frame().mdiGetActive()->isMaximized());
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Korvantis - [tour.kvx]"));
    EXPECT_EQ(frame().objectListBar()->View(), &view());
    EXPECT_EQ(frame().objectListBar()->Page(), &page());
    EXPECT_EQ(frame().pageListBar()->View(), &view());
    EXPECT_EQ(frame().pageListPages(), &doc().m_pageManager);
    // These four labels are the starting point for the counts and new object numbers in the tests
    // below.
    EXPECT_EQ(listed(), (Labels{"Next", "Landscape", "Intro", "Title"}));
    EXPECT_EQ(pages(), (Labels{"Welcome", "Compass", "Shapes"}));
    // The page is drawn: the picture's sky stands where the bitmap lies.
    const QImage screen = view().ScreenImage();
    EXPECT_NE(screen.pixel(at(200, 160)), screen.pixel(at(500, 200)));
}

TEST_F(EditorEndToEnd, MouseSelectionArrowKeysDeleteAndUndo)
{
    click(200, 250);
    ASSERT_EQ(view().m_pCurrentObject, object("Landscape"));
    EXPECT_EQ(selectedLine(), "Landscape");
    // The status text shows the pointer in page units: the point given to click(), not the client
    // point that was sent.
    EXPECT_TRUE(frame().messageText().startsWith(QStringLiteral("(200,250)"))) << frame().messageText().toStdString();

    const win::Rect start = object("Landscape")->m_rect;
    struct Nudge {
        Qt::Key key;
        int dx;
        int dy;
    };
    // The offsets are counted from the starting rectangle and add up from row to row: right gives
    // (1,0), down (1,1), left (0,1), up (0,0). The second up ends at (0,-1), so the object is left
    // in a place that differs from where it began.
    const Nudge nudges[] = {{Qt::Key_Right, 1, 0}, {Qt::Key_Down, 1, 1}, {Qt::Key_Left, 0, 1}, {Qt::Key_Up, 0, 0},
                            {Qt::Key_Up, 0, -1}};
    for (const Nudge& n : nudges) {
        SCOPED_TRACE(n.key);
        key(n.key);
        EXPECT_EQ(object("Landscape")->m_rect, start.translated(n.dx, n.dy));
    }

    struct Step {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool present;
    };
    const Step steps[] = {
        {"Delete takes it away", Qt::Key_Delete, Qt::NoModifier, false},
        {"Ctrl+Z brings it back", Qt::Key_Z, Qt::ControlModifier, true},
        {"Ctrl+Y deletes it again", Qt::Key_Y, Qt::ControlModifier, false},
        {"Ctrl+Z once more", Qt::Key_Z, Qt::ControlModifier, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Only the deletion needs a selected object. Undo and redo are sent without touching the
        // mouse.
        if (step.key == Qt::Key_Delete)
            click(200, 250);
        key(step.key, step.modifiers);
        EXPECT_EQ(object("Landscape") != nullptr, step.present);
        const Labels lines = listed();
        // Counting the lines, instead of looking for one, also catches a line that undo would add
        // twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Landscape"), step.present ? 1 : 0);
    }
    // Undo restores the object as it was when deleted, with the nudges kept: one unit above the
    // start.
    EXPECT_EQ(object("Landscape")->m_rect, start.translated(0, -1));

    // Space hides the current object; Ctrl+A selects every top-level object.
    click(200, 250);
    key(Qt::Key_Space);
    EXPECT_EQ(object("Landscape")->m_bHidden, 1);
    key(Qt::Key_A, Qt::ControlModifier);
    // The four are the page's Next, Landscape, Intro and Title. Landscape was hidden just before,
    // so a hidden object is selected too.
    EXPECT_EQ(view().SelectedCount(), 4);
    // With several objects selected none of them is the current one.
    EXPECT_EQ(view().m_pCurrentObject, nullptr);
}

TEST_F(EditorEndToEnd, MenuItemsReachTheViewAndShowItsState)
{
    // The item of the document menu, as the user picks it.
    const auto pick = [this](int id) {
        // One command can have several actions, for example on a toolbar and in a menu; the one
        // whose parent is a QMenu is the menu's.
        for (QAction* action : frame().commandActions(id))
            if (qobject_cast<QMenu*>(action->parent())) {
                // Opening a menu would refresh its items first. Here that is done by hand, because
                // trigger() does nothing on an action that is disabled.
                frame().updateMenuActions(static_cast<QMenu*>(action->parent()));
                action->trigger();
                settle();
                return action;
            }
        ADD_FAILURE() << "no menu item " << id;
        // The cast is needed for the lambda's return type: a bare nullptr has a type of its own
        // and would not agree with the QAction* returned above.
        return static_cast<QAction*>(nullptr);
    };
    pick(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(view().SelectedCount(), 4);
    QAction* rulers = pick(ID_VIEW_RULERS);
    EXPECT_EQ(view().m_bShowRulers, 1);
    ASSERT_NE(rulers, nullptr);
    EXPECT_TRUE(rulers->isChecked());
    pick(ID_NEXT_PAGE);
    EXPECT_EQ(page().m_strName, "Compass");
    EXPECT_EQ(pages(), (Labels{"Welcome", "Compass", "Shapes"}));
    // Icons that share their data have the same cache key, so different keys show that Compass,
    // now current, carries another icon than Welcome.
    EXPECT_NE(pageList().item(1)->icon().cacheKey(), pageList().item(0)->icon().cacheKey()) << "the current page's icon";
    EXPECT_EQ(listed().back(), "Heading");
}

// The bars' items carry their toolbar icons; in the menu the check mark
// shows instead, so the item's state can be seen.
TEST_F(EditorEndToEnd, CheckedMenuItemsShowTheirMarkNotTheirIcon)
{
    for (const int id : {ID_VIEW_OBJECT_LIST, ID_VIEW_PAGE_LIST}) {
        SCOPED_TRACE(id);
        // Without this flag the test would pass when no menu holds the command, as the checks in
        // the loop would not run.
        bool inMenu = false;
        for (QAction* action : frame().commandActions(id)) {
            auto* menu = qobject_cast<QMenu*>(action->parent());
            if (!menu)
                continue;
            inMenu = true;
            frame().updateMenuActions(menu);
            EXPECT_TRUE(action->isChecked());
            EXPECT_FALSE(action->isIconVisibleInMenu());
        }
        EXPECT_TRUE(inMenu);
    }
}

TEST_F(EditorEndToEnd, TheObjectsBarFollowsTheSelectionAndSelectsInTheView)
{
    struct Row {
        win::Point at;
        const char* selected;
    };
    // The three points lie on three different objects, so each click has to move the selection on
    // from the row before.
    const Row rows[] = {{{200, 250}, "Landscape"}, {{540, 350}, "Next"}, {{100, 45}, "Title"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selected);
        click(row.at.x, row.at.y);
        EXPECT_EQ(selectedLine(), row.selected);
        ASSERT_NE(view().m_pCurrentObject, nullptr);
        EXPECT_EQ(view().m_pCurrentObject->m_strLabel, row.selected);
    }
    // A line of the bar makes its object the view's selection.
    clickLine(2);
    ASSERT_NE(view().m_pCurrentObject, nullptr);
    EXPECT_EQ(view().m_pCurrentObject->m_strLabel, "Intro");
    ASSERT_NE(view().m_pTracker, nullptr);
    // The tracker keeps its rectangle in client coordinates, so it is converted back before it is
    // compared with the object's.
    EXPECT_EQ(view().ClientRectToPage(view().m_pTracker->m_rect), object("Intro")->m_rect);
}

TEST_F(EditorEndToEnd, TheToolbarsToolsCreateARectangleAndAText)
{
    toolButton(IDR_TOOLS, ID_TOOL_RECTANGLE);
    // The button must show as pressed before the drag, which would otherwise not create a
    // rectangle but act with another tool.
    EXPECT_EQ(session().state(ID_TOOL_RECTANGLE).check(), 1);
    drag(420, 160, 560, 260);
    // The number is shared by all kinds and rises with each new object: the rectangle takes 4, so
    // the text made next is Text5 and not Text4.
    CGraphicObject* box = object("Rectangle4");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_nKind, KIND_RECTANGLE);
    EXPECT_EQ(box->m_rect, (win::Rect{420, 160, 560, 260}));

    // The page numbers its new objects after the tour's four.
    toolButton(IDR_TOOLS, ID_TOOL_TEXT);
    click(420, 290);
    CGraphicObject* text = object("Text5");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_nKind, KIND_TEXT);
    EXPECT_EQ(text->m_strText, "Double-Click here...");
    // A click fixes only the top left corner, so the right and bottom edges are left unchecked.
    EXPECT_EQ(text->m_rect.left, 420);
    EXPECT_EQ(text->m_rect.top, 290);

    // New objects come in front of the others and so stand at the top of the list, the latest one
    // first.
    EXPECT_EQ(listed(), (Labels{"Text5", "Rectangle4", "Next", "Landscape", "Intro", "Title"}));
    EXPECT_EQ(selectedLine(), "Text5");
    EXPECT_TRUE(doc().isModified());
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Korvantis - [tour.kvx*]"));
    // Both are on the screen: the rectangle's red and the text's black.
    const QImage screen = view().ScreenImage();
    // (490, 210) is the middle of the rectangle from (420, 160) to (560, 260), well away from its
    // border and from the tracker's edges.
    EXPECT_EQ(QColor(screen.pixel(at(490, 210))), QColor(255, 0, 0));
}

TEST_F(EditorEndToEnd, DoubleClickAndTheGroupManagerOpenTheRealDialogs)
{
    std::vector<QString> shown;
    // The recorder calls this in every modal run, and it serves both dialogs. findChild() gives
    // null for a control that the dialog lacks, so each branch acts only in the dialog that has
    // its control.
    ui().onModal = [&](QDialog& dialog) {
        shown.push_back(dialog.objectName());
        if (auto* edit = dialog.findChild<QPlainTextEdit*>(QString::number(IDC_TEXT)))
            edit->setPlainText(QStringLiteral("Edited in its dialog"));
        if (auto* list = dialog.findChild<QListWidget*>(QString::number(IDC_GROUP_MANAGER_LIST))) {
            // The two texts at the back of the page (listed front first).
            list->item(2)->setSelected(true);
            list->item(3)->setSelected(true);
            // The button is pressed while the dialog still runs; accept() afterwards only ends the
            // run.
            dialog.findChild<QAbstractButton*>(QString::number(IDC_GROUP_MANAGER_GROUP))->click();
        }
        dialog.accept();
    };
    doubleClick(100, 110);
    EXPECT_EQ(shown, std::vector<QString>{QString::number(IDD_TEXT_PROPERTIES)});
    EXPECT_EQ(object("Intro")->m_strText, "Edited in its dialog");
    EXPECT_TRUE(doc().isModified());

    toolButton(IDR_SELECTION_TOOLS, ID_GROUP_MANAGER);
    EXPECT_EQ(shown.back(), QString::number(IDD_GROUP_MANAGER));
    EXPECT_EQ(object("Intro")->m_strGroup, object("Title")->m_strGroup);
    // Two ungrouped objects would also have equal group names, both empty, so the name itself must
    // be checked as well.
    EXPECT_FALSE(object("Intro")->m_strGroup.empty());
    // The view refreshed the bar: one line for the closed group in place of
    // the two texts.
    EXPECT_EQ(listed().size(), 3u);
}

TEST_F(EditorEndToEnd, CopyInOneProjectPasteInAnotherAlsoAfterTheFirstCloses)
{
    EXPECT_FALSE(session().state(ID_EDIT_PASTE).enabled());
    click(200, 250);
    const win::Rect rect = object("Landscape")->m_rect;
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(session().state(ID_EDIT_PASTE).enabled());
    // Kept to tell the two projects apart by address and to find the tour's window again later.
    CBrimletDoc* tour = &doc();

    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(&doc(), tour);
    focusView();
    EXPECT_EQ(frame().objectListBar()->View(), &view());
    EXPECT_EQ(listed(), Labels{});
    // A new project has one page, and that page holds no objects.
    EXPECT_EQ(pages(), Labels{"Page 1"});
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(object("Landscape"), nullptr);
    EXPECT_EQ(object("Landscape")->m_nKind, KIND_BITMAP);
    // The copy lands on the same rectangle as in the source project, without an offset.
    EXPECT_EQ(object("Landscape")->m_rect, rect);
    EXPECT_EQ(listed(), Labels{"Landscape"});
    // Paste is a change that closing asks about.
    EXPECT_TRUE(doc().isModified());

    CBrimletDoc* second = &doc();
    // The close command works on the active document, so the tour's window is looked up by its
    // document and brought to the front first.
    for (QMdiSubWindow* window : frame().mdiArea()->subWindowList())
        if (static_cast<app::MdiChildWnd*>(window)->getActiveDocument() == tour)
            frame().mdiArea()->setActiveSubWindow(window);
    settle();
    session().command(ID_FILE_CLOSE);
    ASSERT_EQ(session().documentCount(), 1);
    ASSERT_EQ(&doc(), second);
    focusView();
    // The source document is gone by now, so this paste works only if what was copied does not
    // depend on it.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(page().m_pObjects.size(), 2u);
    EXPECT_EQ(listed().size(), 2u);
}

TEST_F(EditorEndToEnd, ThePagesBarChangesThePageAndForgetsTheUndoSteps)
{
    click(200, 250);
    key(Qt::Key_Delete);
    ASSERT_EQ(object("Landscape"), nullptr);
    clickPage(1);
    EXPECT_EQ(page().m_strName, "Compass");
    // The list now holds the second page's objects, so the bar follows a page change made by a
    // click in the other bar.
    EXPECT_EQ(listed(), (Labels{"Next", "Back", "RoseSpot", "Hint", "Rose", "Heading"}));
    EXPECT_EQ(view().m_pCurrentObject, nullptr);
    // The steps belonged to the other page: undo brings nothing back there.
    clickPage(0);
    // Undo is tried after the return to Welcome, because object() looks on the current page only.
    // There a step that had been kept would bring Landscape back into sight.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(object("Landscape"), nullptr);
    EXPECT_EQ(page().m_strName, "Welcome");
}

TEST_F(EditorEndToEnd, SavedProjectOpensAgainEqual)
{
    toolButton(IDR_TOOLS, ID_TOOL_RECTANGLE);
    drag(420, 160, 560, 260);
    toolButton(IDR_TOOLS, ID_TOOL_TEXT);
    click(420, 290);
    // Taken before the save and the close, since the document it describes will no longer exist
    // when it is compared.
    const auto before = summary(doc());
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc().isModified());
    EXPECT_TRUE(ui().fileRequests.empty()) << "a project with a file saves without asking";
    const QByteArray saved = kvtest::readFile(tourPath());

    session().command(ID_FILE_CLOSE);
    ASSERT_EQ(session().documentCount(), 0);
    ASSERT_NE(session().app().openDocumentFile(tourPath()), nullptr);
    settle();
    EXPECT_EQ(summary(doc()), before);
    EXPECT_EQ(listed(), (Labels{"Text5", "Rectangle4", "Next", "Landscape", "Intro", "Title"}));

    const QString again = m_dir.filePath(QStringLiteral("again.kvx"));
    // The recorder answers the request for a file name with this path, so the name has to be set
    // before the command runs.
    ui().files = {again};
    session().command(ID_FILE_SAVE_AS);
    // Byte for byte the same as the first save: loading and saving again neither loses nor
    // reorders anything, and the file's own name is not part of its content.
    EXPECT_EQ(kvtest::readFile(again), saved);
}

TEST_F(EditorEndToEnd, ClipboardAndInsertCommandsFollowTheirRules)
{
    // The system clipboard is shared with whatever ran before, and a picture left on it would
    // enable the row for pasting a bitmap.
    QGuiApplication::clipboard()->clear();
    struct Row {
        const char* name;
        std::optional<win::Point> select;
        int command;
        bool enabled;
    };
    const Row rows[] = {
        {"copy without a selection", std::nullopt, ID_EDIT_COPY, false},
        {"copy a picture", win::Point{200, 250}, ID_EDIT_COPY, true},
        {"incremental copy", win::Point{200, 250}, ID_EDIT_INCREMENTAL_COPY, true},
        {"export without a selection", std::nullopt, ID_FILE_EXPORT_SELECTED, false},
        {"clone a picture", win::Point{200, 250}, ID_EDIT_CLONE, true},
        {"clone a text", win::Point{100, 45}, ID_EDIT_CLONE, false},
        {"paste with an empty clipboard", std::nullopt, ID_EDIT_PASTE, false},
        {"paste bitmap without one", std::nullopt, ID_EDIT_PASTE_BITMAP, false},
        {"video controls without a video", win::Point{200, 250}, ID_INSERT_VIDEO_CONTROLS, false},
        {"import", std::nullopt, ID_FILE_IMPORT, true},
        {"back and next", std::nullopt, ID_INSERT_BACK_NEXT, true},
        {"close button", std::nullopt, ID_INSERT_CLOSE_BUTTON, true},
        {"bubble", std::nullopt, ID_INSERT_BUBBLE, true},
        {"the insert menu", std::nullopt, ID_WIZARD, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row without a point clicks (630, 5), where no object lies, so that the selection left
        // by the row before it is dropped.
        if (row.select)
            click(row.select->x, row.select->y);
        else
            click(630, 5);
        // Only the state is asked for and nothing is carried out. The copy rows therefore put
        // nothing on the clipboard, and the paste row further down still finds it empty.
        EXPECT_EQ(session().state(row.command).enabled(), row.enabled);
    }
    // The picture's pixels are left unset; only its presence matters here.
    app::clipboard().setBitmap(QImage(8, 8, QImage::Format_RGB32));
    EXPECT_TRUE(session().state(ID_EDIT_PASTE_BITMAP).enabled());
    key(Qt::Key_B, Qt::ControlModifier);
    // New objects are appended, so the last one in the page's list is the one just pasted.
    EXPECT_EQ(page().m_pObjects.back()->m_nKind, KIND_BITMAP);
    EXPECT_EQ(page().m_pObjects.back()->m_rect.left, 0);
    // The clipboard outlives this session, so the picture is taken off again.
    QGuiApplication::clipboard()->clear();

    // Without a project the view's commands and the insert menu are off,
    // the bars are empty and the status bar is back to its idle text.
    session().command(ID_FILE_CLOSE);
    for (int id : {ID_EDIT_COPY, ID_FILE_IMPORT, ID_INSERT_BUBBLE, ID_WIZARD})
        EXPECT_FALSE(session().state(id).enabled()) << id;
    EXPECT_EQ(listed(), Labels{});
    EXPECT_EQ(pages(), Labels{});
    EXPECT_EQ(frame().objectListBar()->View(), nullptr);
    EXPECT_EQ(frame().messageText(), QStringLiteral("Ready"));
}

TEST_F(EditorEndToEnd, TheWizardButtonShowsTheInsertMenuUnderItself)
{
    toolButton(IDR_COMPILE_RUN, ID_WIZARD);
    QMenu* menu = frame().menus(IDR_INSERT_MENU).front();
    // The menu is open although toolButton() has returned: showing it does not block.
    ASSERT_TRUE(menu->isVisible());
    CToolBarEx* bar = frame().toolBar(IDR_COMPILE_RUN);
    const QPoint corner = bar->mapToGlobal(QPoint(0, 0));
    // The menu's corner is reckoned from the bar and not from the button: 10 to the right of the
    // bar's left edge, and 4 below the button's height counted from the bar's top.
    EXPECT_EQ(menu->pos(), QPoint(corner.x() + 10, corner.y() + bar->buttonRect(ID_WIZARD).height() + 4));
    QStringList items;
    for (QAction* action : menu->actions())
        items.push_back(action->text());
    EXPECT_EQ(items, (QStringList{"Insert Back/Next Buttons", "Glow on Mouse Move", "Insert Video Controls",
                                  "Insert Close Button"}));
    menu->actions().front()->trigger();
    // Triggering an action from code does not close the menu as a user's click would, so it is
    // hidden by hand.
    menu->hide();
    settle();
    EXPECT_NE(object("TextButton4"), nullptr);
    // The tour's four objects and the two new buttons make six; the first of the new ones took
    // number 4.
    EXPECT_EQ(listed().size(), 6u);
    EXPECT_TRUE(doc().isModified());
}

} // namespace
