#pragma once
// Whether the process has a display to show its windows on. Without one Qt
// aborts the program when its application object is made, so every program
// that shows windows asks first and says what is missing.

namespace app {

// A display (DISPLAY, WAYLAND_DISPLAY) or a platform chosen by hand
// (QT_QPA_PLATFORM, e.g. offscreen).
bool hasDisplay();

// True when there is a display; otherwise writes one line to standard error,
// `program` first and then why `needs` (e.g. "The player needs") cannot run.
bool checkDisplay(const char* program, const char* needs);

} // namespace app
