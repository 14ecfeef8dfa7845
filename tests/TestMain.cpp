// Test main: Qt's offscreen platform, private XDG folders, SDL's dummy audio
// driver and the test services (a recording UI and launcher), so every test
// runs without a display, sound device or user profile, never blocks on a
// modal window and never starts a program.

#include "TestSupport.h"


#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, dir.toLocal8Bit());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");

    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    kvtest::installTestServices();
    return RUN_ALL_TESTS();
}
