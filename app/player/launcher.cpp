// "autorun.exe" of an Auto distribution: starts the DirectSound player
// "playerds.exe" where a sound device can be opened, else the standard player
// "player.exe", both from its own folder, with its own arguments. The chosen
// player takes over this process.

#include "platform/media/audio/AudioMixer.h"
#include "platform/services/DisplayCheck.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool soundDeviceWorks()
{
    media::AudioMixer& mixer = media::AudioMixer::instance();
    if (!mixer.acquireOutput())
        return false;
    mixer.releaseOutput();
    return true;
}

int fail(int argc, char** argv, const QString& text)
{
    if (!app::hasDisplay()) {
        std::fprintf(stderr, "autorun.exe: %s\n", text.toLocal8Bit().constData());
        return 1;
    }
    app::DisplayOpening opening("autorun.exe", "The player needs");
    QApplication application(argc, argv);
    opening.end();
    app::messageBox(text);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // No application object yet: whatever it opened would pass to the player.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    const QString preferred = soundDeviceWorks() ? QStringLiteral("playerds.exe") : QStringLiteral("player.exe");
    QString player = folder + QLatin1Char('/') + preferred;
    if (!QFileInfo(player).isExecutable())
        player = folder + QStringLiteral("/player.exe");

    const std::string file = QFile::encodeName(player).toStdString();
    std::vector<char*> args{const_cast<char*>(file.c_str())};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execv(file.c_str(), args.data());
    const int error = errno;
    return fail(argc, argv,
                QStringLiteral("Cannot start the player %1:\n%2").arg(player, QString::fromLocal8Bit(std::strerror(error))));
}
