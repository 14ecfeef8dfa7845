// The bare Qt programs the tool's start-up is measured against, started the
// same way (with StartupProbe.cpp):
//   mdi     a QMainWindow with a QMdiArea and one maximised subwindow, as the
//           editor shows its project; it draws no text, so no font is loaded;
//   mditext the same with a line of text in its status bar;
//   dialog  a dialog of a page's size with a line of text, as the player
//           shows its project.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "mdi";
    QMainWindow window;
    QDialog page;
    if (std::strcmp(mode, "dialog") == 0) {
        auto* text = new QLabel(QStringLiteral("Welcome to the tour"), &page);
        text->move(40, 40);
        page.resize(641, 401);
        page.show();
    } else {
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        area->addSubWindow(new QWidget)->showMaximized();
        if (std::strcmp(mode, "mditext") == 0)
            window.statusBar()->showMessage(QStringLiteral("Ready"));
        window.resize(1024, 720);
        window.show();
    }
    return application.exec();
}
