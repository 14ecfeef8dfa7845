#pragma once
// "<SrcDir>" (the program's folder) and "<SrcDrive>" (its drive) at the start
// of stored paths, so a distributed project finds its media next to the
// player wherever the folder is copied. Paths are Windows-form bytes.

#include <string>

namespace core {

// The one expansion rule for pages, objects and the player window. Tokens are
// case-sensitive; text before a token is dropped; "<SrcDrive>" wins when both
// occur.
std::string ExpandPathTokens(const std::string& path, const std::string& programFolder,
                             const std::string& programDrive);
// Expansion with the running program's folder and drive.
std::string ExpandPathTokens(const std::string& path);

// A chosen full path below the program folder (the folder, compared without
// case, then a backslash) becomes "<SrcDir>" and the rest of the path, which
// begins with the backslash; any other path is kept.
std::string MakeSrcDirPath(const std::string& path, const std::string& programFolder);

} // namespace core
