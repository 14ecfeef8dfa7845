#include "imaging/ImgResult.h"
#include "platform/gdi/DibDecoder.h"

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

bool pictureFits(std::uint64_t width, std::uint64_t height)
{
    // The bitmap's limits first: they keep the product within 64 bits.
    return gdi::bitmapSizeFits(width, height) && width * height <= maxPixels();
}

} // namespace imaging
