// The JPEG reader on arbitrary bytes: library errors end in a recorded box
// and a code, never a crash; a loaded picture is width x height x 3 bytes.

#include "FuzzSupport.h"

#include "imaging/ImageLib.h"
#include "platform/app/UiServices.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    const QByteArray path = kvfuzz::writeTempFile(data, size, ".jpg").toLocal8Bit();
    std::uint32_t width = 0, height = 0;
    RgbHandle block = ImgLoadJpeg(path.constData(), &width, &height);
    if (!block != (ImgLastError != IMGERR_OK))
        std::abort();
    if (block && win::blockSize(block) != std::size_t(width) * height * 3)
        std::abort();
    win::freeBlock(block);
    // A fresh recorder, so recorded boxes do not pile up over the run.
    app::setUi(std::make_unique<app::RecordingUi>());
    return 0;
}
