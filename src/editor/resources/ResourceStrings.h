#pragma once
// The editor's string table: the application and frame titles, the
// document string of the project template, and for each command its
// status-bar prompt and tool tip, as "prompt\ntip".

#include <QString>

namespace editor {

// Empty for an id without a string.
QString resourceString(int id);

// Makes the compiled-in artwork (toolbar strips, icons) reachable; called by
// the application before any window is made.
void initResources();

} // namespace editor
