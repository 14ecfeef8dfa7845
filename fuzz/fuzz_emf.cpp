// The enhanced-metafile player, on bytes as a stored metafile record holds them.

#include "FuzzSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/metafile/EmfMetaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    const auto picture = gdi::EmfMetaFile::fromBits(data, size);
    if (picture) {
        QImage image(48, 48, QImage::Format_RGB32);
        auto dc = gdi::DeviceContext::createOnImage(image);
        picture->play(*dc, {0, 0, 48, 48});
        picture->play(*dc, {48, 0, 0, 48});
    }
    return 0;
}
