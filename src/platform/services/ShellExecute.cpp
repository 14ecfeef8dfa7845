/*
 * Sorts a request into an address, a folder, a program or a document and passes it to the
 * installed launcher, whose yes or no becomes one of the platform's result codes. The checks run
 * from the text to the file system, so an address is never looked up as a path.
 */
#include "platform/services/ShellExecute.h"

#include "platform/win/Cp1252.h"
#include "platform/win/WinPath.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace app {
namespace {

// Addresses go to the desktop's handler as they are.
bool isAddress(const QString& file)
{
    static const char* const schemes[] = {"http:", "https:", "ftp:", "mailto:", "file:"};
    for (const char* scheme : schemes) {
        if (file.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    }
    return file.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

} // namespace

bool Launcher::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool Launcher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingLauncher::startProgram(const QString& program, const QStringList& arguments)
{
    programs.push_back({program, arguments});
    return succeed;
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    urls.push_back(url);
    return succeed;
}

int shellExecute(const std::string& verb, const std::string& file, const std::string& parameters)
{
    const QString text = win::toUnicode(file);
    if (text.isEmpty())
        return SHELL_FILE_NOT_FOUND;
    if (verb == "open" && isAddress(text)) {
        const QUrl url = QUrl::fromUserInput(text);
        return url.isValid() && launcher().openUrl(url) ? SHELL_OK : SHELL_NO_ASSOCIATION;
    }
    const QFileInfo info(win::nativePath(file));
    // A missing file in an existing folder gives 2; if the folder is missing as well, 3.
    if (!info.exists())
        return info.dir().exists() ? SHELL_FILE_NOT_FOUND : SHELL_PATH_NOT_FOUND;
    if (verb == "explore") {
        if (!info.isDir())
            return SHELL_FILE_NOT_FOUND;
        return launcher().openUrl(QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()))) ? SHELL_OK : SHELL_NO_ASSOCIATION;
    }
    // Folders usually carry the execute permission too, so isFile() keeps them out of this branch
    // and they open through the desktop below.
    if (info.isFile() && info.isExecutable()) {
        // Quotes group words: the parameters -a "b c" become the two arguments -a and b c.
        const QStringList arguments = QProcess::splitCommand(win::toUnicode(parameters));
        return launcher().startProgram(info.absoluteFilePath(), arguments) ? SHELL_OK : SHELL_ACCESS_DENIED;
    }
    return launcher().openUrl(QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()))) ? SHELL_OK : SHELL_NO_ASSOCIATION;
}

} // namespace app
