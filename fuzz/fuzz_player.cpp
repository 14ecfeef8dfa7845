// The player window's own reader of the project file, on arbitrary bytes.

#include "FuzzSupport.h"

#include "core/Archive.h"
#include "core/FileVersion.h"
#include "player/RuntimeDlg.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>

using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    core::fileVersion() = core::kCurrentFileVersion;
    CPageManager pages;
    try {
        // Read from a device, as files are.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        core::Archive ar(device, size);
        CRuntimeDlg::ReadProjectRecord(ar, pages);
    } catch (const win::ArchiveException&) {
    } catch (const win::UserAbortException&) {
    }
    return 0;
}
