// The Windows-metafile reader: read, convert to an enhanced metafile, draw.

#include "FuzzSupport.h"

#include "model/MetaFile.h"
#include "platform/gdi/DeviceContext.h"

#include <QBuffer>

using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    // QBuffer works on this array without copying it, so it must outlive the buffer.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    CMetaFile picture;
    if (picture.Read(file)) {
        // Declared before dc, so it is destroyed after it.
        QImage image(48, 48, QImage::Format_RGB32);
        auto dc = gdi::DeviceContext::createOnImage(image);
        picture.Draw(dc.get(), {0, 0, 48, 48});
        // Draws once more with zeros as the last two values, an unusual rectangle.
        picture.Draw(dc.get(), {48, 48, 0, 0});
    }
    return 0;
}
