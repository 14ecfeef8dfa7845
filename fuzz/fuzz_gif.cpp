// The GIF reader on arbitrary bytes: it returns width x height x 3 bytes
// (touched here, so a short array shows) or null with an error text.

#include "FuzzSupport.h"

#include "imaging/GifReader.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    const QByteArray path = kvfuzz::writeTempFile(data, size, ".gif").toLocal8Bit();
    std::uint32_t width = 0, height = 0;
    CGifReader reader;
    std::unique_ptr<std::uint8_t[]> pixels(reader.GIFRead(path.constData(), &width, &height));
    if (!pixels && reader.GetErrorText().empty())
        std::abort();
    if (pixels) {
        const std::size_t bytes = std::size_t(width) * height * 3;
        volatile std::uint8_t sum = pixels[0] ^ pixels[bytes - 1];
        (void)sum;
    }
    return 0;
}
