// Runs the editor as the program starts it, on a copy of the example tour,
// and works it as a user would through real mouse and key events: a
// rectangle and a text made with the tools of the toolbar, the project
// saved, closed and opened again, another page chosen in the "Pages" bar
// and the insert menu opened. After each step it writes what the screen
// shows to FOLDER/editor-<step>.png. Meant for a real X server (Xvfb):
//
//     DISPLAY=:23 build/tests/editor_look build/screenshots

#include "editor/bars/PageListBar.h"
#include "editor/bars/ToolBarEx.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/frame/BrimletApp.h"
#include "editor/frame/BrimletDocCommands.h"
#include "editor/frame/EditorScreens.h"
#include "editor/frame/MainFrame.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/view/BrimletView.h"
#include "model/ports/ModelServices.h"
#include "platform/services/AppServices.h"
#include "platform/services/Profile.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace model;

using editor::CBrimletView;
using editor::installEditorDialogs;
using editor::removeEditorDialogs;

namespace {

// Turns steps given in page coordinates into events for the viewport of the active view. The
// click, drag, tool and command steps end in settle, so the editor has dealt with one before the
// next begins. Frame and view are looked up at each call and not kept, because main closes the
// document and opens it again halfway through.
class Driver {
public:
    Driver(editor::CBrimletApp& app, QString folder) : m_app(app), m_folder(std::move(folder)) {}

    editor::CMainFrame& frame() { return *m_app.mainFrame(); }
    // Needs an open document whose active view is a CBrimletView, as the cast checks nothing.
    // Between closing and opening again, main calls nothing that leads here.
    CBrimletView& view() { return *static_cast<CBrimletView*>(frame().getActiveView()); }
    QWidget* surface() { return view().viewport(); }
    QPoint at(int x, int y)
    {
        const win::Point p = view().PageToClient({x, y});
        return {p.x, p.y};
    }
    void settle(int ms = 150) { QTest::qWait(ms); }
    // A move event has no button of its own; the held buttons tell the view whether a drag is on.
    // sendEvent delivers at once, so the event can live on the stack.
    void moveTo(QPoint p, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), surface()->mapToGlobal(QPointF(p)), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    }
    void click(int x, int y)
    {
        moveTo(at(x, y));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, at(x, y));
        settle();
    }
    void drag(int x1, int y1, int x2, int y2)
    {
        moveTo(at(x1, y1));
        QTest::mousePress(surface(), Qt::LeftButton, {}, at(x1, y1));
        // Eight moves give the view a path and not one jump. Multiplying before dividing makes the
        // last step land exactly on the end point: from 420 to 600 the first step is at 442 and
        // the eighth at 600.
        for (int step = 1; step <= 8; ++step)
            moveTo(at(x1 + (x2 - x1) * step / 8, y1 + (y2 - y1) * step / 8), Qt::LeftButton);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, at(x2, y2));
        settle();
    }
    // Goes through the toolbar itself: the button's rectangle is looked up and its centre clicked.
    // An empty rectangle means that no click is sent.
    void tool(int toolBarId, int commandId)
    {
        editor::CToolBarEx* bar = frame().toolBar(toolBarId);
        if (const QRect button = bar->buttonRect(commandId); !button.isEmpty())
            QTest::mouseClick(bar->buttonStrip(), Qt::LeftButton, {}, button.center());
        settle();
    }
    // Hands the command straight to the frame, with no toolbar or menu in between.
    void command(int id)
    {
        frame().executeCommand(id);
        settle();
    }
    // Writes the whole screen, after a longer wait than the other steps use. A failed save is
    // returned and not fatal, so main can take the remaining pictures and still report it.
    bool shoot(const char* step)
    {
        settle(400);
        const QString path = m_folder + QStringLiteral("/editor-%1.png").arg(QLatin1String(step));
        if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG")) {
            std::fprintf(stderr, "editor_look: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

private:
    editor::CBrimletApp& m_app;
    QString m_folder;
};

// QFile::copy refuses to overwrite, so the target folder must not hold these files yet. Working on
// the copy leaves the example as it is when the project is saved.
bool copyTour(const QString& to)
{
    for (const char* name : {"tour.kvx", "click.wav"}) {
        const QString source = QStringLiteral(KV_SOURCE_DIR "/examples/tour/") + QLatin1String(name);
        if (!QFile::copy(source, to + QLatin1Char('/') + QLatin1String(name)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_look FOLDER\n");
        return 2;
    }
    // A private profile: the first start, with the start-up tip switched off.
    QTemporaryDir profile;
    // Has to be set before anything looks up the configuration folder. The temporary folder is
    // declared before the application, so it is removed only after the application has gone.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(profile.path()));
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvantis"));
    QApplication::setApplicationName(QStringLiteral("Korvantis"));
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    QTemporaryDir work;
    if (!copyTour(work.path())) {
        std::fprintf(stderr, "editor_look: cannot copy the example tour\n");
        return 1;
    }
    const QString project = work.filePath(QStringLiteral("tour.kvx"));

    app::installServices(app::systemServices());
    installModelServices(playerServices());
    editor::installEditorScreens();
    installEditorDialogs();
    // Must be in the profile before InitInstance starts the editor.
    app::Profile::writeInt("Tip", "StartUp", 1);
    // The list has the form of a command line, the program's name and then the project. The socket
    // lies in the temporary folder and is removed with it.
    editor::CBrimletApp app({QStringLiteral("korvantis"), project}, work.filePath(QStringLiteral("look.socket")));
    if (!app.InitInstance())
        return 1;
    Driver d(app, folder);
    d.frame().setGeometry(0, 0, 1280, 992);
    d.settle(1500);
    bool ok = d.shoot("1-opened");

    d.tool(editor::IDR_TOOLS, editor::ID_TOOL_RECTANGLE);
    d.drag(420, 150, 600, 260);
    d.tool(editor::IDR_TOOLS, editor::ID_TOOL_TEXT);
    d.click(420, 280);
    // shoot stands on the left so that it runs even after an earlier failure; with ok first, the
    // && would skip the picture.
    ok = d.shoot("2-created") && ok;

    // Saved before closing, so that the file opened again below holds the rectangle and the text.
    d.command(editor::ID_FILE_SAVE);
    d.command(editor::ID_FILE_CLOSE);
    ok = d.shoot("3-closed") && ok;

    app.openDocumentFile(project);
    d.settle();
    d.view().setFocus();
    // (500, 200) lies inside the rectangle dragged from (420, 150) to (600, 260), so the click
    // lands on the object that came back from the file.
    d.click(500, 200);
    ok = d.shoot("4-reopened") && ok;

    QListWidget* pages = d.frame().pageListBar()->List();
    // Item 2 is the third page, as rows count from 0. visualItemRect is in viewport coordinates,
    // which is why the click goes to the viewport and not to the list.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(2)).center());
    d.settle();
    d.click(140, 190);
    ok = d.shoot("5-shapes-page") && ok;

    d.tool(editor::IDR_COMPILE_RUN, editor::ID_WIZARD);
    ok = d.shoot("6-insert-menu") && ok;
    for (QMenu* menu : d.frame().menus(editor::IDR_INSERT_MENU))
        menu->hide();

    app.closeAllDocuments();
    removeEditorDialogs();
    return ok ? 0 : 1;
}
