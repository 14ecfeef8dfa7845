// Writes the example tour into a folder: make_tour examples/tour

#include "TourProject.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // A fresh profile: the objects' font defaults come from it.
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tour FOLDER\n");
        return 2;
    }
    if (!examples::writeTour(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_tour: cannot write the tour into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
