/*
 * Names a shipped library by its backslash path, without checking that it exists.
 */
#include "editor/resources/ShippedLibraries.h"

#include "core/ProgramFiles.h"

namespace editor {

std::string ShippedLibraryPath(const char* fileName)
{
    return core::objectsFolder() + '\\' + fileName;
}

} // namespace editor
