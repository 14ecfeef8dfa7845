#pragma once
// The progress window of long computations, as the model sees it. The
// editor registers a factory that makes the real window (which disables the
// main window while it is up and lets other windows repaint at every step);
// without one the computations run and nothing is shown.

#include <cstdint>
#include <functional>
#include <memory>

class Progress {
public:
    virtual ~Progress() = default;
    // Shows the window with the range lower to upper, at lower.
    virtual void start(std::int32_t lower, std::int32_t upper) = 0;
    // Moves to the position; pending messages are dispatched first.
    virtual void step(std::int32_t position) = 0;
    // Closes the window; called once, also when a computation ends early.
    virtual void finish() = 0;
};

using ProgressFactory = std::function<std::unique_ptr<Progress>()>;
void setProgressFactory(ProgressFactory factory);
// Null while no window is registered.
std::unique_ptr<Progress> makeProgress();
