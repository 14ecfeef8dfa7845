/*
 * Finds a shipped folder by probing the disk anew on each call, first beside the program, then at
 * a compiled-in path relative to it.
 */
#include "core/ProgramFiles.h"

#include "platform/win/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace core {
namespace {

// `installed` is relative to the folder of the installed program.
std::string shippedFolder(const char* name, const char* installed)
{
    const std::string program = win::programFolder();
    const std::string beside = program + '\\' + name;
    if (QFileInfo(win::nativePath(beside)).isDir())
        return beside;
    // The relative part is joined to the program's folder, and cleanPath resolves any ".." in the
    // text before the result is tested.
    const QString other = QDir::cleanPath(win::nativePath(program) + QLatin1Char('/') + QLatin1String(installed));
    if (QFileInfo(other).isDir())
        return win::windowsPath(other);
    return beside;
}

} // namespace

std::string playerFolder()
{
    return shippedFolder("Player", KV_INSTALLED_PLAYER_FOLDER);
}

std::string objectsFolder()
{
    return shippedFolder("Objects", KV_INSTALLED_OBJECTS_FOLDER);
}

} // namespace core
