#pragma once
// The "..." buttons of the action and page dialogs: an open-file dialog for
// an existing file whose result is stored relative to the program folder
// ("<SrcDir>" and the rest) when the file lies below it, so a distributed
// project finds it next to the player.

#include <string>

namespace editor {

// `platformFilter` in the platform's form ("Name|patterns|...||");
// `defaultText` is both the initial file name and, without its "*.", the
// default extension. The stored form of the chosen path; empty when the
// dialog was cancelled.
std::string ChooseProgramFile(const char* title, const char* platformFilter, const char* defaultText);

} // namespace editor
