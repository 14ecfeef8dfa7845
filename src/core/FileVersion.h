#pragma once
// The project file-format version. One value per process (the application
// object's m_nFileVersion) that only the two project readers set from the
// magic of the stream being loaded; every archive also carries its own copy,
// so files without a magic (object and button libraries) are read in the
// current layout whatever project was loaded last.

#include <string>

namespace core {

inline constexpr int kCurrentFileVersion = 3;

// The process-wide m_nFileVersion, 3 at start-up.
int& fileVersion();

// True for the magic of a project file, loadable or not: the project reader
// takes any magic that holds "Kor".
bool isProjectMagic(const std::string& magic);

// The version a project magic names ("Korvantis1" to "Korvantis3", compared
// exactly), or 0 for any other magic.
int versionOfMagic(const std::string& magic);

} // namespace core
