#pragma once
// The folders of the files the program ships: the players a distribution
// copies ("Player") and the ready-made object libraries ("Objects"). In a
// build tree they stand beside the program; an installed program has only
// itself in the folder on PATH and finds them from its own folder in the
// installation's library and data folders. Windows-form paths, as the
// program folder is.

#include <string>

namespace core {

// The folder beside the program when it exists, else the installed one when
// that exists, else the one beside the program (which messages then name).
std::string playerFolder();
std::string objectsFolder();

} // namespace core
