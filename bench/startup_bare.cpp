// The bare Qt programs the tool's start-up is measured against, started the
// same way (with StartupProbe.cpp): "mdi" shows a QMainWindow with a QMdiArea
// and one maximised subwindow, as the editor shows its project; "dialog"
// shows a plain dialog of a page's size, as the player shows its project.

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool dialog = argc > 1 && std::strcmp(argv[1], "dialog") == 0;
    QMainWindow window;
    QDialog page;
    if (dialog) {
        page.resize(641, 481);
        page.show();
    } else {
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        area->addSubWindow(new QWidget)->showMaximized();
        window.resize(1024, 720);
        window.show();
    }
    return application.exec();
}
