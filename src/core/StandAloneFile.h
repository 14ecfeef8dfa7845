#pragma once
// A stand-alone presentation is one executable file: the player body, the
// project data (a whole project file), the ten ASCII characters "STANDALONE"
// and the data length as an unsigned 32-bit little-endian integer. A player
// finds its project from the last 14 bytes alone.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

namespace core {

inline constexpr char kStandAloneMagic[] = "STANDALONE";
inline constexpr int kStandAloneMagicLength = 10;
inline constexpr int kStandAloneTrailerSize = kStandAloneMagicLength + 4;
// The length field holds no more than this.
inline constexpr std::uint64_t kMaxStandAloneData = 0xFFFFFFFFu;

// The 14 bytes that follow the data.
QByteArray standAloneTrailer(std::uint32_t dataLength);

// Where the project data of a stand-alone file begins: nothing when the file
// does not end with a trailer, or when its length field names more bytes
// than stand before the trailer. Reads only the trailer; the position is
// then undefined.
std::optional<qint64> standAloneDataStart(QIODevice& file);

// The project data of a stand-alone file: nothing when the file does not end
// with a trailer, or when its length field names more bytes than stand before
// the trailer. Reads only the trailer and the data it names.
std::optional<QByteArray> readStandAloneData(QIODevice& file);
std::optional<QByteArray> readStandAloneData(const QString& path);

} // namespace core
