#include "editor/resources/ShippedLibraries.h"

#include "platform/win/WinPath.h"

namespace editor {

std::string ShippedLibraryPath(const char* fileName)
{
    return win::programFolder() + "\\Objects\\" + fileName;
}

} // namespace editor
