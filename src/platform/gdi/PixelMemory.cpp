#include "platform/gdi/PixelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace gdi {

void faultInPixels(QImage& image)
{
    if (image.isNull())
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image.bits());
    const std::uintptr_t first = start & ~(page - 1);
    const std::uintptr_t end = start + std::uintptr_t(image.sizeInBytes());
    // Where the system cannot, the pages come as they are written.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

} // namespace gdi
