#pragma once
// The object libraries shipped in the program's Objects folder
// (core::objectsFolder), which the view's ready-made inserts and the bubble
// chooser read.

#include <string>

namespace editor {

inline constexpr const char* kVideoLibrary = "video.kvj";
inline constexpr const char* kCloseLibrary = "close.kvj";
inline constexpr const char* kClipArtLibrary = "clipart.kvj";

// The Objects folder followed by a backslash and the file name, in Windows
// form (as messages show it).
std::string ShippedLibraryPath(const char* fileName);

} // namespace editor
