// The player a distribution carries: "player.exe", its stand-alone body
// "player.bin" and, built with KV_PLAYER_DIRECTSOUND_ONLY, "playerds.exe".
// It plays, in this order, the project in its own file's trailer (a
// stand-alone file), "autorun.kvx" beside it, or a project file named on its
// command line, in the same player window the editor's Run uses.

#include "PlayerAutoClose.h"
#include "PlayerProject.h"
#include "model/ports/ModelServices.h"
#include "platform/services/AppServices.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/services/DisplayCheck.h"
#include "platform/services/TerminationSignals.h"
#include "platform/services/UiServices.h"
#include "player/RuntimeDlg.h"
#include "player/VideoHostDlg.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstring>

using namespace model;

int main(int argc, char** argv)
{
    // The name the author gave the player file, as the user started it.
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* program = slash ? slash + 1 : argc > 0 ? argv[0] : "player";
    if (!app::checkDisplay(program, "The player needs"))
        return 1;
    app::DisplayOpening opening(program, "The player needs");
    QApplication application(argc, argv);
    opening.end();
    app::closeWindowsOnTermination();
    QApplication::setOrganizationName(QStringLiteral("Korvantis"));
    QApplication::setApplicationName(QStringLiteral("Korvantis"));
    app::installServices(app::systemServices());
    installModelServices(playerServices());
    armPlayerAutoClose();

#ifdef KV_PLAYER_DIRECTSOUND_ONLY
    // This player has no fallback for its sounds.
    media::AudioMixer& mixer = media::AudioMixer::instance();
    if (!mixer.acquireOutput()) {
        app::messageBox(QStringLiteral("This player plays its sounds through DirectSound only, and this "
                                       "computer has no sound device it can use.\nPlease start \"player.exe\" "
                                       "instead."));
        return 1;
    }
    mixer.releaseOutput();
#endif

    QTemporaryDir unpacked;
    const PlayerProject project = findPlayerProject(QApplication::applicationFilePath(),
                                                    QApplication::arguments(), unpacked);
    if (!project.error.isEmpty()) {
        app::messageBox(project.error);
        return 1;
    }
    return playProjectFile(project.path);
}
