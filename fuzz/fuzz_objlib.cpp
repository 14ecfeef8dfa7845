// The object library reader: a count and object records from arbitrary bytes.

#include "FuzzSupport.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"
#include "model/ObjectLibrary.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>

using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    try {
        core::Archive ar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        // Every object read must store again.
        ObjectLibrary::read(ar, [](std::unique_ptr<CGraphicObject> object) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            core::Archive out(buffer);
            object->Serialize(out);
        });
    } catch (const win::ArchiveException&) {
    }
    return 0;
}
