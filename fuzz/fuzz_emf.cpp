// The enhanced-metafile player, on bytes as a stored metafile record holds them.

#include "FuzzSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EmfMetaFile.h"

// Fontconfig keeps its font cache until the process ends; that is not a
// leak of the code under test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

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
