// Shows the editing view in a bare main window with both list bars, makes
// a small project with the tools through real mouse events, saves and
// reopens it, and writes screenshots of the whole screen to the folder
// given as the first argument. Meant for a real X server (Xvfb).

#include "editor/bars/ObjectListBar.h"
#include "editor/bars/PageListBar.h"
#include "editor/controls/ObjectIconListBox.h"
#include "editor/frame/EditorFrame.h"
#include "editor/resources/CommandIds.h"
#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace editor;
using namespace model;

namespace {

// Joins a plain main window with the EditorFrame interface, through which the editor's code
// reaches the list bars, the status line and the current view. The constructor registers the
// object with setEditorFrame, so there should be one at a time. Pictures come from main sending
// mouse events to the view this frame holds, then grabbing the screen.
class LookFrame : public QMainWindow, public EditorFrame {
public:
    LookFrame()
    {
        setWindowTitle(QStringLiteral("Korvantis - tour.kvx"));
        objects = new CObjectListBar(this);
        objects->Create(this, CObjectListBar::kDefaultSize, CObjectListBar::kBarId);
        pages = new CPageListBar(this);
        pages->Create(this, CPageListBar::kDefaultSize, CPageListBar::kBarId);
        addDockWidget(Qt::LeftDockWidgetArea, objects);
        addDockWidget(Qt::LeftDockWidgetArea, pages);
        status = new QLabel(this);
        statusBar()->addWidget(status, 1);
        // Registered last, when the bars and the label exist and can be handed out.
        setEditorFrame(this);
    }
    // The child widgets are deleted afterwards, by the base class, and by then no pointer to this
    // half-destroyed frame is left.
    ~LookFrame() override { setEditorFrame(nullptr); }

    CObjectListBar* objectListBar() override { return objects; }
    CPageListBar* pageListBar() override { return pages; }
    void setStatusText(const QString& text) override
    {
        status->setText(text);
        // Draws at once, where update would wait for the event loop; the text thus shows even
        // while an event is still being handled.
        status->repaint();
    }
    QWidget* frameWindow() override { return this; }
    // Without a view no command is handled, and the answer is false.
    bool routeCommand(int id) override { return view && app::routeCommand({view}, id); }
    app::CommandUi updateCommandUi(int id) override { return app::routeUpdateCommandUi({view}, id); }

    // Needs a view that is not null. The member is changed first, so commands routed while the
    // widget goes in already reach the new view.
    void setView(CBrimletView* next)
    {
        view = next;
        setCentralWidget(view);
        view->setFocus();
    }

    CBrimletView* view = nullptr;
    CObjectListBar* objects;
    CPageListBar* pages;
    QLabel* status;
};

// Refers to the frame and not to a view, so the same driver goes on working after setView has put
// another one in.
struct Driver {
    LookFrame& frame;
    QWidget* surface() { return frame.view->viewport(); }
    QPoint at(int x, int y)
    {
        const win::Point p = frame.view->PageToClient({x, y});
        return {p.x, p.y};
    }
    void settle() { QTest::qWait(60); }
    void move(int x, int y) { QTest::mouseMove(surface(), at(x, y)); }
    void click(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseClick(surface(), Qt::LeftButton, m, at(x, y));
        settle();
    }
    // Four moves between press and release; from 30 to 170 they fall on 65, 100, 135 and 170.
    void drag(int x1, int y1, int x2, int y2)
    {
        QTest::mousePress(surface(), Qt::LeftButton, Qt::NoModifier, at(x1, y1));
        for (int i = 1; i <= 4; ++i)
            move(x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4);
        QTest::mouseRelease(surface(), Qt::LeftButton, Qt::NoModifier, at(x2, y2));
        settle();
    }
    // Runs the command on the view directly and does not wait.
    void tool(int id) { frame.view->RunCommand(id); }
};

// A picture that cannot be written is reported in the output and leaves the exit code alone.
void shoot(const QString& folder, const char* name)
{
    QTest::qWait(150);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    std::printf("%s %s\n", screen.save(path) ? "wrote" : "could not write", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    auto doc = std::make_unique<CBrimletDoc>();
    doc->m_pageManager.m_pCurrentPage->m_strName = "Welcome";
    doc->m_pageManager.NewPage();
    // Makes the first page current again, so that what is drawn below goes onto "Welcome" and not
    // onto the added page.
    doc->m_pageManager.GoToFirstPage();
    doc->m_pageManager.m_masterPage->AddRectangle({0, 230, 400, 250}, RGB(0, 64, 128));

    LookFrame frame;
    frame.resize(1000, 720);
    frame.move(20, 20);
    frame.setView(CBrimletView::Create(*doc, &frame));
    // resizeDocks handles one direction at a time, hence two calls: equal widths, then heights in
    // the proportion 2 to 1.
    frame.resizeDocks({frame.objects, frame.pages}, {230, 230}, Qt::Horizontal);
    frame.resizeDocks({frame.objects, frame.pages}, {440, 220}, Qt::Vertical);
    frame.show();
    // Without an exposed window the screen grabs would show nothing of the editor.
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    frame.view->RefreshObjectList();
    frame.view->RefreshPageList();
    frame.objects->TogglePreview();
    Driver d{frame};

    d.tool(editor::ID_TOOL_RECTANGLE);
    d.drag(30, 30, 170, 110);
    d.tool(editor::ID_TOOL_CIRCLE);
    d.drag(200, 40, 280, 120);
    d.tool(editor::ID_TOOL_TEXT);
    d.click(40, 140);
    d.tool(editor::ID_TOOL_TEXT_BUTTON);
    d.click(290, 170);
    d.tool(editor::ID_TOOL_HOTSPOT);
    d.drag(300, 40, 380, 100);
    d.tool(editor::ID_TOOL_LINE);
    d.drag(30, 210, 250, 180);
    d.tool(editor::ID_TOOL_POLYGON);
    // Three clicks set corners, and the double click ends the polygon; a drag has no part in this
    // tool.
    d.click(190, 150);
    d.click(250, 140);
    d.click(260, 200);
    QTest::mouseDClick(d.surface(), Qt::LeftButton, Qt::NoModifier, d.at(200, 205));
    d.settle();

    // Two objects selected: the tracker around both, the preview strip.
    d.click(100, 70);
    // (100, 70) is inside the rectangle and (240, 80) is the centre of the circle. Shift keeps the
    // first selected while the second is added.
    d.click(240, 80, Qt::ShiftModifier);
    frame.view->RunCommand(editor::ID_VIEW_RULERS);
    d.move(150, 90);
    shoot(folder, "view-editing.png");

    // One object with its handles, and a rubber band being dragged.
    d.click(350, 230);
    d.click(100, 70);
    // Two units inside the rectangle's lower right corner at (170, 110).
    d.move(168, 108);
    shoot(folder, "view-handles.png");
    // Starts left of and below the rectangle, on no shape, so a band is drawn and nothing is
    // moved. Driver::drag cannot serve here, as it releases the button before a picture could be
    // taken.
    QTest::mousePress(d.surface(), Qt::LeftButton, Qt::NoModifier, d.at(20, 125));
    d.move(150, 160);
    d.move(230, 225);
    shoot(folder, "view-rubberband.png");
    QTest::mouseRelease(d.surface(), Qt::LeftButton, Qt::NoModifier, d.at(230, 225));
    d.settle();

    // The context menu over a selected object.
    d.click(100, 70);
    // The event carries the position twice, for the viewport and for the screen. The picture comes
    // after sendEvent returns, so the view has to open the menu without waiting for a choice.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, d.at(120, 80), d.surface()->mapToGlobal(d.at(120, 80)));
    QApplication::sendEvent(d.surface(), &menuEvent);
    shoot(folder, "view-context-menu.png");
    if (QMenu* menu = frame.findChild<QMenu*>())
        menu->close();

    // The same command as before the first picture, now switching the rulers back. ID_MASTER_PAGE
    // is likewise run twice, around its picture.
    frame.view->RunCommand(editor::ID_VIEW_RULERS);
    frame.view->RunCommand(editor::ID_MASTER_PAGE);
    d.settle();
    shoot(folder, "view-master-page.png");
    frame.view->RunCommand(editor::ID_MASTER_PAGE);

    // Save, close, reopen into a new document and view.
    const QString project = folder + QStringLiteral("/tour.kvx");
    const bool saved = doc->OnSaveDocument(project);
    auto reopened = std::make_unique<CBrimletDoc>();
    // A tour.kvx left by an earlier run could open even when saving failed, so the exit code needs
    // both results. The new document starts empty of the drawing, and the count printed below
    // comes from the file.
    const bool opened = reopened->OnOpenDocument(project);
    std::printf("saved %d, reopened %d, %zu objects on the first page\n", saved, opened,
                reopened->m_pageManager.m_pCurrentPage->m_pObjects.size());
    // The frame deletes the old view as it takes the new one; then the old
    // document may go.
    frame.setView(CBrimletView::Create(*reopened, &frame));
    doc = std::move(reopened);
    d.settle();
    frame.resizeDocks({frame.objects, frame.pages}, {230, 230}, Qt::Horizontal);
    frame.view->RefreshObjectList();
    frame.view->RefreshPageList();
    d.settle();
    shoot(folder, "view-reopened.png");
    return saved && opened ? 0 : 1;
}
