// Writes what the X display shows to a PNG file: grab_screen OUT.png
// [DELAY-MS]. Used by scripts/screenshot to picture the editor under Xvfb.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: grab_screen OUT.png [DELAY-MS]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    if (argc > 2)
        QThread::msleep(std::strtoul(argv[2], nullptr, 10));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "grab_screen: cannot grab the screen into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
