#pragma once
// Long pixel work of the view's effects. From a picture size on, the work
// runs in bands of rows with the model's progress window up; between two
// bands pending events run, and a Cancel in the window stops the work before
// its result reaches the object. Smaller pictures run in one piece with no
// window. The bands split the rows only: each band gives the same bytes as
// the whole picture would.

#include "model/ports/Progress.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace editor {

class EffectProgress {
public:
    // Pictures of this many pixels or more show the window.
    static constexpr std::uint64_t kLongWorkPixels = std::uint64_t(1) << 23;
    // Rows are handed out in bands of about this many pixels.
    static constexpr std::uint64_t kBandPixels = std::uint64_t(1) << 20;

    // Work on a picture of width x height pixels, in bands of rows or, when
    // `steps` is given, in that many steps of its own.
    EffectProgress(std::uint64_t width, std::uint64_t height, std::int32_t steps = 0);
    ~EffectProgress();
    EffectProgress(const EffectProgress&) = delete;
    EffectProgress& operator=(const EffectProgress&) = delete;

    bool shown() const { return m_progress != nullptr; }
    // Runs work(first, last) over bands that together cover rows 0 to
    // rows - 1, in order. False when the user stopped it; the bands after
    // the stop did not run.
    bool runRows(std::uint32_t rows, const std::function<void(std::uint32_t, std::uint32_t)>& work);
    // One more step of work that is not split into rows; false when the user
    // stopped it.
    bool step();

    // The size from which the window shows; tests lower it for their time.
    static std::uint64_t longWorkPixels();
    class ThresholdScope {
    public:
        explicit ThresholdScope(std::uint64_t pixels);
        ~ThresholdScope();
        ThresholdScope(const ThresholdScope&) = delete;
        ThresholdScope& operator=(const ThresholdScope&) = delete;

    private:
        std::uint64_t m_previous;
    };

private:
    std::uint64_t m_width;
    std::unique_ptr<model::Progress> m_progress;
    std::int32_t m_position = 0;
};

} // namespace editor
