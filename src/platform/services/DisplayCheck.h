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

// A display that is named but does not answer (a DISPLAY where no X server
// listens, QT_QPA_PLATFORM=xcb without a DISPLAY) makes Qt abort while it
// builds the application object. Made just before that object and ended once
// it is built, this says instead in one line, as checkDisplay does, that the
// display cannot be opened, and ends the program with status 1. What Qt
// reports meanwhile is passed on when it ends, unless the display failed.
// One at a time.
class DisplayOpening {
public:
    DisplayOpening(const char* program, const char* needs);
    ~DisplayOpening() { end(); }

    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    void end();

private:
    bool m_ended = false;
};

} // namespace app
