#include "core/Archive.h"

#include "platform/win/Exceptions.h"

#include <QBuffer>
#include "imaging/RgbTestSupport.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

QByteArray store(const std::function<void(core::Archive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        core::Archive ar(buffer);
        write(ar);
        ar.flush();
    }
    return bytes;
}

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

TEST(Archive, IntegersDoublesAndRectanglesAreLittleEndian)
{
    const QByteArray bytes = store([](core::Archive& ar) {
        ar.writeInt32(-2);
        ar.writeUInt16(0x1234);
        ar.writeUInt8(0xAB);
        ar.writeDouble(0.5);
        ar.writeRect({1, 2, 3, 4});
    });
    EXPECT_EQ(bytes, hex("feffffff" "3412" "ab" "000000000000e03f"
                         "01000000" "02000000" "03000000" "04000000"));

    core::Archive in(bytes);
    EXPECT_EQ(in.readInt32(), -2);
    EXPECT_EQ(in.readUInt16(), 0x1234);
    EXPECT_EQ(in.readUInt8(), 0xAB);
    EXPECT_EQ(in.readDouble(), 0.5);
    EXPECT_EQ(in.readRect(), (win::Rect{1, 2, 3, 4}));
    EXPECT_EQ(in.bytesLeft(), 0u);
}

TEST(Archive, StringPrefixesAtEachBoundary)
{
    struct Row {
        std::size_t length;
        QByteArray prefix;
    };
    const Row rows[] = {
        {0, hex("00")},
        {254, hex("fe")},
        {255, hex("ffff00")},
        {65533, hex("fffdff")},
        {65534, hex("ffffff" "feff0000")},
        {70000, hex("ffffff" "70110100")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        const std::string text(row.length, 'x');
        const QByteArray bytes = store([&](core::Archive& ar) { ar.writeString(text); });
        ASSERT_EQ(bytes.size(), qsizetype(row.prefix.size() + row.length));
        EXPECT_EQ(bytes.left(row.prefix.size()), row.prefix);
        core::Archive in(bytes);
        EXPECT_EQ(in.readString(), text);
        EXPECT_EQ(in.bytesLeft(), 0u);
    }
}

TEST(Archive, StringBytesAreKeptExactly)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    const QByteArray bytes = store([&](core::Archive& ar) { ar.writeString(all); });
    core::Archive in(bytes);
    EXPECT_EQ(in.readString(), all);
}

TEST(Archive, ReadsTheSixteenBitStringForm)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        std::string expected;
    };
    const Row rows[] = {
        {"short", hex("fffeff" "02" "4b006f00"), "Ko"},
        {"euro sign and unmappable", hex("fffeff" "03" "ac204100" "3104"), "\x80" "A?"},
        {"three-byte length", hex("fffeff" "ff0001" "4100") + QByteArray(2 * 255, '\0'),
         "A" + std::string(255, '\0')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        core::Archive in(row.bytes);
        EXPECT_EQ(in.readString(), row.expected);
        EXPECT_EQ(in.bytesLeft(), 0u);
    }
}

TEST(Archive, ShortOrHostileStreamsThrow)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        std::function<void(core::Archive&)> read;
    };
    const Row rows[] = {
        {"int32 short by one", hex("010203"), [](core::Archive& ar) { ar.readInt32(); }},
        {"empty double", {}, [](core::Archive& ar) { ar.readDouble(); }},
        {"string past end", hex("05616263"), [](core::Archive& ar) { ar.readString(); }},
        {"huge 32-bit length", hex("ffffff" "ffffffff") + "abc", [](core::Archive& ar) { ar.readString(); }},
        {"unicode length past end", hex("fffeff" "ffffff" "ffffff7f"), [](core::Archive& ar) { ar.readString(); }},
        {"prefix cut", hex("ff01"), [](core::Archive& ar) { ar.readString(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        core::Archive in(row.bytes);
        EXPECT_THROW(row.read(in), win::ArchiveException);
    }
}

TEST(Archive, CountChecksUseWhatIsLeft)
{
    core::Archive in(QByteArray(16, '\0'));
    EXPECT_NO_THROW(in.requireCount(2, 8));
    EXPECT_THROW(in.requireCount(3, 8), win::ArchiveException);
    EXPECT_THROW(in.requireCount(-1, 8), win::ArchiveException);
    EXPECT_NO_THROW(in.requireBytes(16));
    EXPECT_THROW(in.requireBytes(17), win::ArchiveException);
}

} // namespace

namespace {

// A disk that fills up half-way makes a short write, after which Qt's error
// text says only "Unknown error": the system's reason is what the user reads.
TEST(Archive, AShortWriteIsReportedWithTheSystemsReason)
{
    QTemporaryDir dir;
    QSaveFile file(dir.filePath(QStringLiteral("project.kvx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string reason = kvtest::withFileSizeLimit(5000, [&] {
        core::Archive ar(file);
        const std::string block(300000, 'x');
        try {
            ar.writeBytes(block.data(), block.size());
            ar.flush();
        } catch (const win::ArchiveException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    });
    EXPECT_EQ(reason, std::strerror(EFBIG));
}

} // namespace
