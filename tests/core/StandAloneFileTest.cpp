// The stand-alone layout: body, data, "STANDALONE", the data length as a
// little-endian uint32; a player finds its data from the last 14 bytes.

#include "core/StandAloneFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Checks the trailer's exact bytes, then the reading of data back from files put together in
// memory. The tests build the length bytes themselves for some rows, which keeps those
// expectations independent of the code under test. Each file goes through a read-only buffer, and
// a refused file gives no value at all.
QByteArray le32(std::uint32_t v)
{
    QByteArray b;
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
    return b;
}

std::optional<QByteArray> readFrom(QByteArray bytes)
{
    // The buffer works on the by-value parameter, which outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return core::readStandAloneData(buffer);
}

TEST(StandAloneFile, TrailerIsTheMagicAndTheLengthLittleEndian)
{
    EXPECT_EQ(core::standAloneTrailer(0x01020304u), QByteArray("STANDALONE\x04\x03\x02\x01", 14));
    EXPECT_EQ(core::standAloneTrailer(0xFFFFFFFFu), QByteArray("STANDALONE") + le32(0xFFFFFFFFu));
}

TEST(StandAloneFile, DataIsFoundFromTheEndOrRefused)
{
    // The literal is split because "\x7fE" would read E as another hex digit. One byte plus 14
    // characters makes 15.
    const QByteArray body("\x7f" "ELF body bytes", 15);
    const QByteArray data("Korvantis3 project data");
    const struct {
        const char* name;
        QByteArray file;
        // nullopt means no data was found, while an empty array is data of length zero.
        std::optional<QByteArray> expected;
    } rows[] = {
        {"body, data, trailer", body + data + core::standAloneTrailer(std::uint32_t(data.size())), data},
        {"no body", data + core::standAloneTrailer(std::uint32_t(data.size())), data},
        {"empty data", body + core::standAloneTrailer(0), QByteArray()},
        {"a plain player", body, std::nullopt},
        {"shorter than a trailer", QByteArray("STANDALONE"), std::nullopt},
        {"wrong magic", body + data + QByteArray("STANDALONX") + le32(std::uint32_t(data.size())), std::nullopt},
        {"length one past the start", data + core::standAloneTrailer(std::uint32_t(data.size() + 1)), std::nullopt},
        {"largest length in a small file", body + core::standAloneTrailer(0xFFFFFFFFu), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readFrom(row.file), row.expected);
    }
}

TEST(StandAloneFile, AMissingFileHoldsNoData)
{
    EXPECT_FALSE(core::readStandAloneData(QStringLiteral("/nonexistent/korvantis/player.exe")));
}

} // namespace
