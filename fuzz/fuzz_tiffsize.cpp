// The TIFF reader under the readers' own picture limit rather than the
// fuzzing one, which would refuse a declared-huge picture before the reader
// looks at its data: sizes up to 2^28 pixels over a few bytes must be
// refused for what the bytes cannot fill. A picture handed over never has
// more pixels than its bytes can code: 1-bit pixels through Deflate, the
// most any scheme gives, are 8 to the byte at up to 1032 bytes per byte.

#include "FuzzSupport.h"

#include "imaging/ImgResult.h"
#include "platform/win/MemoryBlock.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    imaging::setMaxPixels(imaging::kDefaultMaxPixels);
    const QByteArray path = kvfuzz::writeTempFile(data, size, ".tiff").toLocal8Bit();
    std::uint32_t width = 0, height = 0;
    RgbHandle block = ImgLoadTiff(path.constData(), &width, &height);
    if (!block != (ImgLastError != IMGERR_OK))
        std::abort();
    if (block
        && (win::blockSize(block) != std::size_t(width) * height * 3
            || std::uint64_t(width) * height > std::uint64_t(size) * 8 * 1032))
        std::abort();
    win::freeBlock(block);
    return 0;
}
