#pragma once
// The progress window of long computations, as the model sees it. The
// editor installs a factory that makes the real window (ModelServices.h) (which disables the
// main window while it is up and lets other windows repaint at every step);
// without one the computations run and nothing is shown.

#include <cstdint>
#include <functional>
#include <memory>

namespace model {

class Progress {
public:
    virtual ~Progress() = default;
    // Shows the window with the range lower to upper, at lower.
    virtual void start(std::int32_t lower, std::int32_t upper) = 0;
    // Moves to the position; pending messages are dispatched first.
    virtual void step(std::int32_t position) = 0;
    // Closes the window; called once, also when a computation ends early.
    virtual void finish() = 0;
    // True once the user asked the computation to stop; a computation that
    // stops for it leaves what it works on as it was.
    virtual bool cancelled() const { return false; }
};

using ProgressFactory = std::function<std::unique_ptr<Progress>()>;
// Null while no factory is installed.
std::unique_ptr<Progress> makeProgress();

} // namespace model
