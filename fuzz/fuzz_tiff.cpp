// The TIFF reader on arbitrary bytes: it fails with a code or hands over a
// block of exactly width x height x 3 bytes.

#include "FuzzSupport.h"

#include "imaging/ImageLib.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    const QByteArray path = kvfuzz::writeTempFile(data, size, ".tiff").toLocal8Bit();
    std::uint32_t width = 0, height = 0;
    RgbHandle block = ImgLoadTiff(path.constData(), &width, &height);
    if (!block != (ImgLastError != IMGERR_OK))
        std::abort();
    if (block && win::blockSize(block) != std::size_t(width) * height * 3)
        std::abort();
    win::freeBlock(block);
    return 0;
}
