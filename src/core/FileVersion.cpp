/*
 * Keeps the version behind a function and tells magics apart, by substring or by exact match.
 */
#include "core/FileVersion.h"

namespace core {

int& fileVersion()
{
    static int m_nFileVersion = kCurrentFileVersion;
    return m_nFileVersion;
}

bool isProjectMagic(const std::string& magic)
{
    return magic.find("Kor") != std::string::npos;
}

int versionOfMagic(const std::string& magic)
{
    static const char* const known[] = {"Korvantis1", "Korvantis2", "Korvantis3"};
    for (int i = 0; i < 3; ++i) {
        // "Korvantis2" sits at index 1, so it gives 2.
        if (magic == known[i])
            return i + 1;
    }
    return 0;
}

} // namespace core
