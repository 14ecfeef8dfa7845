#include "core/Archive.h"

#include "platform/win/AtomicFile.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>
#include "imaging/RgbTestSupport.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {


QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

TEST(Archive, IntegersDoublesAndRectanglesAreLittleEndian)
{
    const QByteArray bytes = core::storedBytes([](core::Archive& ar) {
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
        const QByteArray bytes = core::storedBytes([&](core::Archive& ar) { ar.writeString(text); });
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
    const QByteArray bytes = core::storedBytes([&](core::Archive& ar) { ar.writeString(all); });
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
// text says only "Unknown error": the system's reason is what the user reads,
// from a device's own write as from a gathered one.
TEST(Archive, AShortWriteIsReportedWithTheSystemsReason)
{
    QTemporaryDir dir;
    const std::string block(300000, 'x');
    QSaveFile file(dir.filePath(QStringLiteral("project.kvx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    win::AtomicFile gathered(dir.filePath(QStringLiteral("gathered.kvx")));
    ASSERT_EQ(gathered.begin(), QString());
    const struct {
        const char* name;
        QIODevice& device;
        std::function<void(core::Archive&)> write;
    } rows[] = {
        {"a long block", file, [&](core::Archive& ar) { ar.writeBytes(block.data(), block.size()); }},
        {"blocks in place", gathered,
         [&](core::Archive& ar) {
             for (int i = 0; i < 4; ++i) {
                 ar.writeInt32(i);
                 ar.writeBytesInPlace(block.data(), core::Archive::kHeldBlock);
             }
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string reason = kvtest::withFileSizeLimit(5000, [&] {
            core::Archive ar(row.device);
            try {
                row.write(ar);
                ar.flush();
            } catch (const win::ArchiveException& e) {
                return std::string(e.what());
            }
            return std::string("no failure");
        });
        EXPECT_EQ(reason, std::strerror(EFBIG));
    }
}

} // namespace

namespace {

// A device that hands out at most a few bytes per read, or fails after a
// number of bytes, as a pipe or a failing disk would.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 failAfter = -1) : m_bytes(std::move(bytes)), m_failAfter(failAfter)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        largestRead = std::max(largestRead, maxSize);
        if (m_failAfter >= 0 && m_at >= m_failAfter) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min({maxSize, qint64(7), qint64(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, std::size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAfter;
    qint64 m_at = 0;
};

std::vector<std::uint8_t> pattern(std::size_t n, int seed)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = std::uint8_t(i * 31 + std::size_t(seed) * 7 + (i >> 8));
    return bytes;
}

// Items of every kind around the read buffer's size, so that some lie across
// a refill and some are longer than the buffer.
QByteArray mixedStream()
{
    return core::storedBytes([](core::Archive& ar) {
        for (const std::size_t n : {0u, 10u, 254u, 255u, 70000u, 262143u, 262144u, 262145u, 600000u}) {
            ar.writeInt32(std::int32_t(n));
            ar.writeString(std::string(n, char('a' + n % 26)));
            const std::vector<std::uint8_t> block = pattern(n, int(n % 7));
            ar.writeBytes(block.data(), block.size());
            ar.writeBytes(block.data(), block.size());
            ar.writeDouble(double(n) / 3);
        }
    });
}

void readMixedStream(core::Archive& ar)
{
    for (const std::size_t n : {0u, 10u, 254u, 255u, 70000u, 262143u, 262144u, 262145u, 600000u}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(ar.readInt32(), std::int32_t(n));
        ASSERT_EQ(ar.readString(), std::string(n, char('a' + n % 26)));
        const std::vector<std::uint8_t> expected = pattern(n, int(n % 7));
        std::vector<std::uint8_t> block(3 * n + 1, 0xEE);
        ar.readBytes(block, expected.size());
        EXPECT_EQ(block, expected);
        std::vector<std::uint8_t> raw(expected.size());
        ar.readBytes(raw.data(), raw.size());
        EXPECT_EQ(raw, expected);
        ASSERT_EQ(ar.readDouble(), double(n) / 3);
    }
    EXPECT_EQ(ar.bytesLeft(), 0u);
}

// A file is read through a bounded buffer: the same values come out as from
// the whole stream in memory, however the device splits its reads.
TEST(Archive, ReadingFromADeviceGivesWhatTheBytesHold)
{
    const QByteArray bytes = mixedStream();
    {
        core::Archive whole(bytes);
        readMixedStream(whole);
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    core::Archive fromBuffer(buffer, std::uint64_t(bytes.size()));
    EXPECT_EQ(fromBuffer.bytesLeft(), std::uint64_t(bytes.size()));
    readMixedStream(fromBuffer);
    EXPECT_EQ(fromBuffer.position(), std::size_t(bytes.size()));

    TrickleDevice trickle(bytes);
    core::Archive fromTrickle(trickle, std::uint64_t(bytes.size()));
    readMixedStream(fromTrickle);
}

// Reading into a string that holds text and reading past agree with the
// plain read in every prefix form, for strings that lie across a refill of
// the buffer, and in what they refuse.
TEST(Archive, StringsReadIntoAStringOrSkippedAgreeWithTheValue)
{
    std::vector<std::string> texts;
    for (int n = 0; n < 3000; ++n)
        texts.emplace_back(std::size_t(n * 7 % 260), char('a' + n % 26));
    texts.emplace_back(70000, 'z');
    const QByteArray bytes = core::storedBytes([&](core::Archive& ar) {
                                 for (const std::string& text : texts)
                                     ar.writeString(text);
                             })
        + hex("fffeff"
              "02"
              "4b006f00");
    texts.emplace_back("Ko");
    for (const int form : {0, 1}) {
        SCOPED_TRACE(form);
        TrickleDevice trickle(bytes);
        core::Archive ar(trickle, std::uint64_t(bytes.size()));
        std::string into = "text already in the string, longer than sixteen";
        for (const std::string& text : texts) {
            const std::size_t before = ar.position();
            if (form == 0) {
                ar.readString(into);
                ASSERT_EQ(into, text);
            } else {
                ar.skipString();
            }
            ASSERT_GT(ar.position(), before);
        }
        EXPECT_EQ(ar.bytesLeft(), 0u);
    }
    for (const QByteArray& hostile : {hex("05616263"), hex("ffffffffffffff") + "abc", hex("ff01"), QByteArray()}) {
        core::Archive into(hostile);
        std::string out;
        EXPECT_THROW(into.readString(out), win::ArchiveException);
        core::Archive skipped(hostile);
        EXPECT_THROW(skipped.skipString(), win::ArchiveException);
    }
}

// Blocks handed out without a copy keep their bytes while the archive reads
// on past them into its buffer, and after the archive is gone.
TEST(Archive, SharedBlocksKeepTheirBytesWhileTheStreamGoesOn)
{
    const QByteArray bytes = mixedStream();
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TrickleDevice trickle(bytes);
    std::vector<std::pair<std::shared_ptr<const std::uint8_t>, std::size_t>> kept;
    for (QIODevice* device :
         {static_cast<QIODevice*>(&buffer), static_cast<QIODevice*>(&trickle), static_cast<QIODevice*>(nullptr)}) {
        auto ar = device ? std::make_unique<core::Archive>(*device, std::uint64_t(bytes.size()))
                         : std::make_unique<core::Archive>(bytes);
        for (const std::size_t n : {0u, 10u, 254u, 255u, 70000u, 262143u, 262144u, 262145u, 600000u}) {
            ASSERT_EQ(ar->readInt32(), std::int32_t(n));
            ar->readString();
            kept.emplace_back(ar->readShared(n), n);
            kept.emplace_back(ar->readShared(n), n);
            ASSERT_EQ(ar->readDouble(), double(n) / 3);
        }
        EXPECT_EQ(ar->bytesLeft(), 0u);
    }
    for (const auto& [block, n] : kept) {
        SCOPED_TRACE(n);
        const std::vector<std::uint8_t> expected = pattern(n, int(n % 7));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.get()));
    }
}

// Nothing is read ahead beyond one buffer: the file is never held whole.
TEST(Archive, ADeviceIsReadOneBufferAtATime)
{
    QByteArray bytes = core::storedBytes([](core::Archive& ar) {
        ar.writeInt32(7);
        const std::string filler(4 << 20, 'x');
        ar.writeBytes(filler.data(), filler.size());
    });
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    core::Archive ar(buffer, std::uint64_t(bytes.size()));
    EXPECT_EQ(ar.readInt32(), 7);
    EXPECT_LE(buffer.pos(), qint64(1) << 18);
    EXPECT_EQ(ar.bytesLeft(), std::uint64_t(4 << 20));
}

// A short file is read whole at the first read, in one piece; one that holds
// fewer bytes than it was said to still fails there.
TEST(Archive, AShortFileIsReadInOnePiece)
{
    QByteArray bytes = core::storedBytes([](core::Archive& ar) {
        ar.writeInt32(7);
        const std::string filler(600000, 'x');
        ar.writeBytes(filler.data(), filler.size());
    });
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    core::Archive ar(buffer, std::uint64_t(bytes.size()));
    EXPECT_EQ(ar.readInt32(), 7);
    EXPECT_EQ(buffer.pos(), bytes.size());
    EXPECT_EQ(*ar.readShared(600000).get(), 'x');
    EXPECT_EQ(ar.bytesLeft(), 0u);

    QBuffer cut(&bytes);
    cut.open(QIODevice::ReadOnly);
    core::Archive past(cut, std::uint64_t(bytes.size()) + 1);
    EXPECT_THROW(past.readInt32(), win::ArchiveException);
}

// A file that is cut or fails while it is read fails the load with the
// archive exception, for every kind of read; the size checks count what the
// file was said to hold.
TEST(Archive, ADeviceThatEndsEarlyOrFailsThrows)
{
    const QByteArray bytes = mixedStream();
    struct Row {
        const char* name;
        qsizetype given;   // bytes the device really holds
        qint64 failAfter;  // -1: no read error
        const char* says;
    };
    const Row rows[] = {
        {"cut in the first item", 3, -1, "ended"},
        {"cut in a long block", 400000, -1, "ended"},
        {"cut before the last byte", bytes.size() - 1, -1, "ended"},
        {"a read error", bytes.size(), 300000, "Input/output error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrickleDevice device(bytes.left(row.given), row.failAfter);
        core::Archive ar(device, std::uint64_t(bytes.size()));
        try {
            // Each kind of read in turn: small items, blocks into storage,
            // into memory of the caller's and shared from the buffer.
            for (int turn = 0; ar.bytesLeft() > 0; ++turn) {
                const std::size_t n = std::size_t(std::min<std::uint64_t>(ar.bytesLeft(), 300000));
                std::vector<std::uint8_t> block(n);
                if (turn % 4 == 0)
                    ar.readInt32();
                else if (turn % 4 == 1)
                    ar.readBytes(block, n);
                else if (turn % 4 == 2)
                    ar.readBytes(block.data(), n);
                else
                    ar.readShared(n);
            }
            ADD_FAILURE() << "no exception";
        } catch (const win::ArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what();
        }
    }
    TrickleDevice device(bytes.left(100));
    core::Archive ar(device, 1000);
    EXPECT_NO_THROW(ar.requireBytes(1000));
    EXPECT_THROW(ar.requireBytes(1001), win::ArchiveException);
    EXPECT_THROW(ar.readString(), win::ArchiveException);
}

// Blocks of any length come out of the storing archive in their order, the
// long ones written through without waiting in the buffer.
TEST(Archive, LongBlocksAreWrittenInOrder)
{
    const std::vector<std::uint8_t> big = pattern(100000, 3);
    const QByteArray bytes = core::storedBytes([&](core::Archive& ar) {
        ar.writeInt32(1);
        ar.writeBytes(big.data(), big.size());
        ar.writeUInt8(2);
        ar.writeBytes(big.data(), 10);
    });
    QByteArray expected = hex("01000000");
    expected += QByteArray(reinterpret_cast<const char*>(big.data()), qsizetype(big.size()));
    expected += hex("02");
    expected += QByteArray(reinterpret_cast<const char*>(big.data()), 10);
    EXPECT_EQ(bytes, expected);
}

} // namespace

namespace {

// Random items, and their bytes as the format has them, appended one by one.
struct RandomStream {
    enum Kind { Int, String, Copied, InPlace };
    struct Item {
        Kind kind;
        std::uint32_t value;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Item> items;
    QByteArray expected;

    explicit RandomStream(unsigned seed)
    {
        std::mt19937 random(seed);
        const std::size_t held = core::Archive::kHeldBlock;
        // Around each threshold; enough held blocks for several gathered
        // writes.
        const std::size_t sizes[] = {
            1, held - 1, held, held + 1, 8112, core::Archive::kLongBlock - 1, core::Archive::kLongBlock, 300000};
        for (int i = 0; i < 4000; ++i) {
            Item item{Kind(random() % 4), std::uint32_t(random()), {}};
            if (item.kind == Int) {
                for (int b = 0; b < 4; ++b)
                    expected.append(char(item.value >> (8 * b)));
            } else if (item.kind == String) {
                const std::size_t n = random() % 8 == 0 ? 300 : random() % 40;
                item.bytes = pattern(n, i);
                expected.append(n < 0xFF ? QByteArray(1, char(n)) : hex("ff") + char(n & 0xFF) + char(n >> 8));
            } else {
                // The longest only now and then: the stream stays small.
                item.bytes = pattern(i % 100 == 0 ? sizes[random() % std::size(sizes)] : sizes[random() % 5], i);
            }
            expected.append(reinterpret_cast<const char*>(item.bytes.data()), qsizetype(item.bytes.size()));
            items.push_back(std::move(item));
        }
    }

    void write(core::Archive& ar) const
    {
        for (const Item& item : items) {
            switch (item.kind) {
            case Int: ar.writeInt32(std::int32_t(item.value)); break;
            case String: ar.writeString(std::string(item.bytes.begin(), item.bytes.end())); break;
            case Copied: ar.writeBytes(item.bytes.data(), item.bytes.size()); break;
            case InPlace: ar.writeBytesInPlace(item.bytes.data(), item.bytes.size()); break;
            }
        }
    }
};

// Whatever mix of items, copied or held in place, the stored bytes are the
// plain concatenation: through a buffer (one write per piece) and through an
// AtomicFile (gathered writes to its descriptor).
TEST(Archive, HeldAndCopiedBlocksComeOutAsThePlainConcatenation)
{
    QTemporaryDir dir;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const RandomStream stream(seed);
        EXPECT_TRUE(core::storedBytes([&](core::Archive& ar) { stream.write(ar); }) == stream.expected);
        const QString path = dir.filePath(QStringLiteral("stream.kvx"));
        win::AtomicFile file(path);
        ASSERT_EQ(file.begin(), QString());
        {
            core::Archive ar(file);
            stream.write(ar);
            ar.flush();
        }
        ASSERT_EQ(file.commit(), QString());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll() == stream.expected);
    }
}

} // namespace
