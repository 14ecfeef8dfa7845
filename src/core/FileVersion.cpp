#include "core/FileVersion.h"

namespace core {

int& fileVersion()
{
    static int m_nFileVersion = kCurrentFileVersion;
    return m_nFileVersion;
}

} // namespace core
