#include "imaging/ImgResult.h"

#include <atomic>

namespace imaging {
namespace {

std::atomic<std::uint64_t> g_maxPixels{kDefaultMaxPixels};

} // namespace

std::uint64_t maxPixels()
{
    return g_maxPixels.load(std::memory_order_relaxed);
}

void setMaxPixels(std::uint64_t pixels)
{
    g_maxPixels.store(pixels, std::memory_order_relaxed);
}

} // namespace imaging
