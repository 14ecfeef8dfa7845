// The stand-alone trailer reader on arbitrary bytes: the data it hands back
// always stands wholly inside the file, before the trailer.

#include "core/StandAloneFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    if (const auto found = core::readStandAloneData(file)) {
        if (found->size() + core::kStandAloneTrailerSize > bytes.size())
            std::abort();
    }
    return 0;
}
