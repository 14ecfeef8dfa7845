#pragma once
// SIGTERM (a logout, `kill`) and SIGINT (Ctrl+C) end the program as closing
// its windows does: a modal window first, then the others, each with its own
// close handling (a save prompt may still keep the editor open). The signal
// only writes to a pipe; the closing happens in the event loop. A second
// signal of the same kind ends the program at once.

namespace app {

// Once, after the application object exists.
void closeWindowsOnTermination();

} // namespace app
