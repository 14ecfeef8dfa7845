// Editor start to the first paint of its main window with one project (the
// example tour) open, against a bare QMainWindow with a QMdiArea and one
// subwindow started and shown the same way, and against the same window made
// of Qt's own menus, toolbars and docks. Offscreen, one thread.
//
// Then the same from the process start, where the libraries a program loads
// count: the tool's own entry point ("korvantis FILE" and "korvantis --play
// FILE", built with a probe that ends the process once the first paint of its
// window is done) against bare Qt programs ended the same way
// (startup_bare.cpp): a QMainWindow with a QMdiArea, without and with a line
// of text, and a dialog with a line of text. These sides share their
// iterations, each side started once in each, the order turned every
// iteration: a machine's slow minute falls on both.

#include "BenchSupport.h"
#include "TourProject.h"

#include "editor/frame/BrimletApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/resources/MenuResources.h"
#include "editor/resources/ResourceStrings.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Counts the paint events of one widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            painted = true;
        return false;
    }
};

void waitForPaint(PaintWatch& watch)
{
    while (!watch.painted)
        QApplication::processEvents();
}

// A maximised empty subwindow in the area, then the window shown and painted.
void showWithChild(QMainWindow& window, QMdiArea& area)
{
    QMdiSubWindow* child = area.addSubWindow(new QWidget);
    child->showMaximized();
    window.resize(1024, 720);
    PaintWatch watch(window);
    window.show();
    waitForPaint(watch);
}

QString& tourFile()
{
    static QString path;
    return path;
}

void editorStart(benchmark::State& state)
{
    for (auto _ : state) {
        editor::CBrimletApp app({QStringLiteral("korvantis"), tourFile()}, QString());
        if (!app.InitInstance()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        PaintWatch watch(*app.mainFrame());
        waitForPaint(watch);
        state.PauseTiming();
        app.closeAllDocuments();
        state.ResumeTiming();
    }
}

void bareMdiStart(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        showWithChild(window, *area);
    }
}

// The same window built from Qt's own parts only: the editor's menus,
// toolbars with the same buttons and icons, status bar, two docks.
void qtShellStart(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        for (const app::MenuItem& top : editor::documentMenu().items) {
            QMenu* menu = window.menuBar()->addMenu(top.text);
            for (const app::MenuItem& item : top.popup)
                menu->addAction(item.text);
        }
        for (const editor::ToolBarResource& resource : editor::toolBarResources()) {
            QToolBar* bar = window.addToolBar(QString::fromLatin1(resource.title));
            const QImage strip(QStringLiteral(":/toolbars/%1.png").arg(resource.id));
            int image = 0;
            for (int id : resource.buttons) {
                if (id == 0) {
                    bar->addSeparator();
                    continue;
                }
                bar->addAction(QIcon(QPixmap::fromImage(strip.copy(16 * image++, 0, 16, 15))), QString::number(id));
            }
        }
        window.statusBar()->showMessage(QStringLiteral("Ready"));
        for (const char* title : {"Objects", "Pages"}) {
            auto* dock = new QDockWidget(QString::fromLatin1(title), &window);
            dock->setWidget(new QListWidget);
            window.addDockWidget(Qt::RightDockWidgetArea, dock);
        }
        showWithChild(window, *area);
    }
}

// Starts a program and waits for its end; false unless it ended with 0.
bool runProcess(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0
           && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One process start to the first paint of its window of class `window`; a
// program that fails ends the benchmark.
kvbench::MakeStep processStart(const char* window, std::vector<std::string> arguments)
{
    return [window, arguments] {
        return kvbench::Step([window, arguments] {
            qputenv("KV_PROBE_WINDOW", window);
            if (!runProcess(arguments)) {
                std::fprintf(stderr, "bench_startup: %s failed\n", arguments.front().c_str());
                std::exit(1);
            }
        });
    };
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
    QApplication application(argc, argv);
    editor::initResources();
    if (!examples::writeTour(kvbench::folder().path()))
        return 1;
    tourFile() = kvbench::folder().filePath(QString::fromLatin1(examples::kTourProject));
    // The children find no sound device to wait for, and a profile and a
    // runtime folder of their own.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const std::string tour = tourFile().toStdString();
    // The process starts share their iterations, the order turned in each.
    constexpr int kStarts = 60;
    return kvbench::runAll(argc, argv,
                           {{"process",
                             processStart("QMainWindow", {KV_STARTUP_PROGRAM, tour}),
                             {{"qmdi", processStart("QMainWindow", {KV_STARTUP_BARE, "mdi"})},
                              {"qmditext", processStart("QMainWindow", {KV_STARTUP_BARE, "mditext"})}},
                             kStarts},
                            {"player",
                             processStart("QDialog", {KV_STARTUP_PROGRAM, "--play", tour}),
                             {{"qdialog", processStart("QDialog", {KV_STARTUP_BARE, "dialog"})}},
                             kStarts}},
                           {{"startup", editorStart, {{"qmdi", bareMdiStart}, {"qtshell", qtShellStart}}}});
}
