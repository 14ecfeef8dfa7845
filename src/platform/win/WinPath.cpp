/*
 * Converts between the Windows-form byte strings that are stored and the native paths used to open
 * files, and derives the program's folder and drive from its own path. nativePath tries the
 * converted name as it stands and searches directories only when that name does not exist. The
 * module path is looked up once and kept, while a path set by setModulePath takes its place on
 * later calls.
 */
#include "platform/win/WinPath.h"

#include "platform/win/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace win {
namespace {

constexpr std::size_t kModulePathLimit = 256;

std::optional<std::string>& modulePathOverride()
{
    static std::optional<std::string> value;
    return value;
}

// Walks the path one component at a time, keeping in `current` the part already found on disk. An
// exact name wins over a case-insensitive one at each step. With /media/a.wav on disk,
// "/Media/A.WAV" goes from "/" to "/media" to "/media/a.wav". Empty when some component has no
// match.
QString matchCaseInsensitive(const QString& path)
{
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = current == QLatin1String("/") ? current + part : current + QLatin1Char('/') + part;
        if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(next)) {
            current = next;
            continue;
        }
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        current = current == QLatin1String("/") ? current + found : current + QLatin1Char('/') + found;
    }
    // The search of a relative path started at ".", which the caller did not write.
    if (!absolute && current.startsWith(QLatin1String("./")))
        current.remove(0, 2);
    return current;
}

} // namespace

QString nativePath(const std::string& windowsPath)
{
    QString path = toUnicode(windowsPath);
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        path.remove(0, 2);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString matched = matchCaseInsensitive(path);
    // With no match the converted name is still returned, so the caller has a name to open or
    // report.
    return matched.isEmpty() ? path : matched;
}

std::string windowsPath(const QString& nativePath)
{
    QString path = nativePath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return fromUnicodeLossy(path);
}

std::string modulePath()
{
    // The executable does not move while it runs: found once (every page
    // made asks for it).
    static const std::string own = [] {
        if (QCoreApplication::instance())
            return windowsPath(QCoreApplication::applicationFilePath());
        return windowsPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    }();
    std::string path = modulePathOverride() ? *modulePathOverride() : own;
    // The cut is made on the copy and applies to a set path too.
    if (path.size() > kModulePathLimit)
        path.resize(kModulePathLimit);
    return path;
}

void setModulePath(const std::string& windowsForm)
{
    modulePathOverride() = windowsForm;
}

std::string programFolder()
{
    const std::string path = modulePath();
    const auto pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(0, pos);
}

std::string programDrive()
{
    const std::string path = modulePath();
    const auto pos = path.find('\\');
    return pos == std::string::npos ? path : path.substr(0, pos);
}

} // namespace win
