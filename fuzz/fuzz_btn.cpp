// The button library reader: one image block from arbitrary bytes, read into
// an object that already holds images, as the button dialog's import does.

#include "FuzzSupport.h"

#include "core/Archive.h"
#include "model/ButtonFile.h"
#include "model/GraphicObject.h"
#include "platform/win/Exceptions.h"

#include <cstdlib>

using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    CGraphicObject object;
    object.SetImage(1, 2, 1, std::vector<std::uint8_t>(6, 0x80));
    try {
        core::Archive ar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        ButtonFile::read(ar, object);
    } catch (const win::ArchiveException&) {
    }
    // Whatever was read, every slot is empty at 0 x 0 or holds its pixels.
    for (int slot = 0; slot < CGraphicObject::kImageCount; ++slot) {
        const auto s = std::size_t(slot);
        const win::Size size = object.m_imageSize[s];
        if (object.m_pImage[s].size() != std::uint64_t(size.cx) * std::uint64_t(size.cy) * 3 ||
            object.HasImage(slot) == (size == win::Size{}))
            std::abort();
    }
    return 0;
}
