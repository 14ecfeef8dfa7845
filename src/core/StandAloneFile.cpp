/*
 * Builds and parses the trailer that ties project data to the end of a player. Reading works
 * backwards: the file's size locates the trailer, its length field gives the start of the data,
 * and the data reader then seeks there, because the lookup has moved the device.
 */
#include "core/StandAloneFile.h"

#include <QFile>

#include <cstring>

namespace core {

QByteArray standAloneTrailer(std::uint32_t dataLength)
{
    QByteArray trailer(kStandAloneMagic, kStandAloneMagicLength);
    // Low byte first whatever the host's byte order: a length of 0x0102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        trailer.append(char(std::uint8_t(dataLength >> (8 * i))));
    return trailer;
}

std::optional<qint64> standAloneDataStart(QIODevice& file)
{
    const qint64 size = file.size();
    if (size < kStandAloneTrailerSize || !file.seek(size - kStandAloneTrailerSize))
        return std::nullopt;
    const QByteArray trailer = file.read(kStandAloneTrailerSize);
    if (trailer.size() != kStandAloneTrailerSize
        || std::memcmp(trailer.constData(), kStandAloneMagic, kStandAloneMagicLength) != 0)
        return std::nullopt;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= std::uint32_t(std::uint8_t(trailer[kStandAloneMagicLength + i])) << (8 * i);
    // The body may be empty, but the data must stand wholly before the trailer.
    const qint64 dataStart = size - kStandAloneTrailerSize - qint64(length);
    // In a 100-byte file, a length of 86 gives start 0 and passes; 87 gives -1 and is refused.
    if (dataStart < 0)
        return std::nullopt;
    return dataStart;
}

std::optional<QByteArray> readStandAloneData(QIODevice& file)
{
    const std::optional<qint64> dataStart = standAloneDataStart(file);
    if (!dataStart || !file.seek(*dataStart))
        return std::nullopt;
    const qint64 length = file.size() - kStandAloneTrailerSize - *dataStart;
    QByteArray data = file.read(length);
    if (data.size() != length)
        return std::nullopt;
    return data;
}

std::optional<QByteArray> readStandAloneData(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readStandAloneData(file);
}

} // namespace core
