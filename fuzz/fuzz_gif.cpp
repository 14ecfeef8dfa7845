// The GIF reader on arbitrary bytes: it returns width x height x 3 bytes
// or nothing with an error text.

#include "FuzzSupport.h"

#include "imaging/GifReader.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    const QByteArray path = kvfuzz::writeTempFile(data, size, ".gif").toLocal8Bit();
    std::uint32_t width = 0, height = 0;
    CGifReader reader;
    const std::vector<std::uint8_t> pixels = reader.GIFRead(path.constData(), &width, &height);
    if (pixels.empty() && reader.GetErrorText().empty())
        std::abort();
    if (!pixels.empty() && pixels.size() != std::size_t(width) * height * 3)
        std::abort();
    return 0;
}
