#include "core/PathTokens.h"

#include "platform/win/WinPath.h"

#include <algorithm>

namespace core {
namespace {

constexpr const char kSrcDir[] = "<SrcDir>";
constexpr const char kSrcDrive[] = "<SrcDrive>";

std::string replaceToken(const std::string& path, std::size_t pos, std::size_t tokenLength,
                         const std::string& value)
{
    const std::string rest = path.substr(pos + tokenLength);
    if (!rest.empty() && rest.front() == '\\')
        return value + rest;
    return value + "\\" + rest;
}

// Upper case as the ANSI code page's conversion does for letters.
std::string upper(std::string s)
{
    for (char& c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = char(u - 0x20);
    }
    return s;
}

} // namespace

std::string ExpandPathTokens(const std::string& path, const std::string& programFolder,
                             const std::string& programDrive)
{
    std::string result = path;
    if (const auto pos = path.find(kSrcDir); pos != std::string::npos)
        result = replaceToken(path, pos, sizeof(kSrcDir) - 1, programFolder);
    if (const auto pos = path.find(kSrcDrive); pos != std::string::npos)
        result = replaceToken(path, pos, sizeof(kSrcDrive) - 1, programDrive);
    return result;
}

std::string ExpandPathTokens(const std::string& path)
{
    return ExpandPathTokens(path, win::programFolder(), win::programDrive());
}

std::string MakeSrcDirPath(const std::string& path, const std::string& programFolder)
{
    const std::string folder = upper(programFolder);
    if (folder.empty())
        return path;
    // Only a path that starts with the folder and goes on below it: a
    // sibling folder whose name begins with the folder's name, or the
    // folder's name in the middle of another path, is not below it.
    if (path.size() <= folder.size() || upper(path.substr(0, folder.size())) != folder
        || path[folder.size()] != '\\')
        return path;
    return kSrcDir + path.substr(folder.size());
}

} // namespace core
