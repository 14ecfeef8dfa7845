// The window-shape file on its own: any bytes read as a ".shp" file into a
// page manager, then written back.

#include "FuzzSupport.h"

#include "core/Archive.h"
#include "model/PageManager.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>

using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    CPageManager manager;
    try {
        core::Archive in(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        manager.SerializeShape(in);
    } catch (const win::ArchiveException&) {
        return 0;
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    core::Archive ar(out);
    manager.SerializeShape(ar);
    ar.flush();
    return 0;
}
