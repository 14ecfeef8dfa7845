// The project reader: a whole document record from arbitrary bytes.

#include "FuzzSupport.h"

#include "core/Archive.h"
#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>

#include <new>

using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    core::fileVersion() = core::kCurrentFileVersion;
    CBrimletDoc doc;
    try {
        // Read from a device, as files are.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        core::Archive ar(device, size);
        doc.Serialize(ar);
    } catch (const win::ArchiveException&) {
    } catch (const win::UserAbortException&) {
    }
    return 0;
}
