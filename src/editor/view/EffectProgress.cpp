/*
 * Reports progress on large pixel work and lets it be cancelled between steps. The constructor
 * compares the area with a threshold shared by all instances; below it no progress object is made,
 * and step and runRows simply carry on. Otherwise a false result from either means the work was
 * cancelled.
 */
#include "editor/view/EffectProgress.h"

#include <algorithm>

using namespace model;

namespace editor {

namespace {

std::uint64_t g_longWorkPixels = EffectProgress::kLongWorkPixels;

std::uint32_t bandRows(std::uint64_t width)
{
    // Wider images get fewer rows per band, but at least one, so the loop in runRows always
    // advances. A zero width counts as 1 to avoid dividing by zero.
    return std::uint32_t(
        std::clamp<std::uint64_t>(EffectProgress::kBandPixels / std::max<std::uint64_t>(width, 1), 1, 0x7FFFFFFF));
}

} // namespace

EffectProgress::EffectProgress(std::uint64_t width, std::uint64_t height, std::int32_t steps) : m_width(width)
{
    if (width * height < g_longWorkPixels)
        return;
    m_progress = makeProgress();
    if (!m_progress)
        return;
    // Rounds up so a partial band counts: 10 rows in bands of 4 give (10 + 3) / 4 = 3 steps.
    const std::uint64_t bands = steps > 0 ? std::uint64_t(steps) : (height + bandRows(width) - 1) / bandRows(width);
    m_progress->start(0, std::int32_t(std::min<std::uint64_t>(bands, 0x7FFF)));
}

EffectProgress::~EffectProgress()
{
    if (m_progress)
        m_progress->finish();
}

bool EffectProgress::step()
{
    if (!m_progress)
        return true;
    m_progress->step(++m_position);
    return !m_progress->cancelled();
}

bool EffectProgress::runRows(std::uint32_t rows, const std::function<void(std::uint32_t, std::uint32_t)>& work)
{
    if (!m_progress) {
        work(0, rows);
        return true;
    }
    const std::uint32_t band = bandRows(m_width);
    for (std::uint32_t first = 0; first < rows; first += std::min(band, rows - first)) {
        // Asked before each band, so cancelling leaves the earlier bands finished and the rest
        // untouched.
        if (!step())
            return false;
        work(first, first + std::min(band, rows - first));
    }
    return true;
}

std::uint64_t EffectProgress::longWorkPixels()
{
    return g_longWorkPixels;
}

EffectProgress::ThresholdScope::ThresholdScope(std::uint64_t pixels) : m_previous(g_longWorkPixels)
{
    g_longWorkPixels = pixels;
}

// Restores the value saved on entry, so nested scopes must close in reverse order.
EffectProgress::ThresholdScope::~ThresholdScope()
{
    g_longWorkPixels = m_previous;
}

} // namespace editor
