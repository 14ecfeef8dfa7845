// The RIFF/WAVE chunk walk and the wave format check, on small byte
// fixtures, including every way a file's sizes can lie.

#include "MediaTestSupport.h"

#include "platform/media/audio/WaveFile.h"
#include "platform/media/audio/WaveFormat.h"

using namespace kvmedia;
using media::findWaveChunks;

namespace {

// Overwrites the length field at byte 4, after the RIFF tag, so a file can claim more or less than
// it holds.
QByteArray withRiffLength(QByteArray file, std::uint32_t length)
{
    return kvtest::ByteWriter(std::move(file)).setU32(4, length).bytes();
}

// A chunk header without a body, for a declared size that differs from the bytes that follow.
QByteArray header(const char* id, std::uint32_t size)
{
    return kvtest::ByteWriter().raw(id, 4).u32(size).bytes();
}

} // namespace

TEST(MediaWaveFile, FindsFormatAndData)
{
    const QByteArray fmt = fmtBody(1, 16, 22050);
    const QByteArray pcm("\x01\x02\x03\x04", 4);
    struct Row {
        const char* name;
        QByteArray file;
        bool found;
        std::size_t formatOffset;
        std::size_t dataOffset;
        std::uint32_t dataSize;
    };
    // Offsets are those of chunk bodies. The RIFF header takes 12 bytes and a chunk header 8, so
    // the first body is at 20; a 16-byte fmt ends at 36 and the data after it starts at 44. An odd
    // body adds a pad byte: "abc" fills 20 to 24, which moves fmt to 32 and data to 56. In the row
    // that would wrap, 20 + 0xFFFFFFFF plus the pad byte is 20 again in 32 bits, just where the
    // real fmt chunk begins, so a wrapped sum would wrongly find it.
    const Row rows[] = {
        {"plain", riff(chunk("fmt ", fmt) + chunk("data", pcm)), true, 20, 44, 4},
        {"data before fmt", riff(chunk("data", pcm) + chunk("fmt ", fmt)), true, 32, 20, 4},
        {"odd chunk skipped with its pad byte",
         riff(chunk("LIST", QByteArray("abc")) + chunk("fmt ", fmt) + chunk("data", pcm)), true, 32, 56, 4},
        {"later fmt ignored", riff(chunk("fmt ", fmt) + chunk("fmt ", QByteArray(2, 'x')) + chunk("data", pcm)),
         true, 20, 54, 4},
        {"empty data taken when fmt follows", riff(chunk("data", {}) + chunk("fmt ", fmt) + chunk("data", pcm)),
         true, 28, 20, 0},
        {"empty data replaced before fmt", riff(chunk("data", {}) + chunk("data", pcm) + chunk("fmt ", fmt)), true,
         40, 28, 4},
        {"fmt of 14 bytes", riff(chunk("fmt ", fmt.left(14)) + chunk("data", pcm)), true, 20, 42, 4},
        {"data cut at the end of the file",
         withRiffLength(riff(chunk("fmt ", fmt)) + header("data", 1000) + pcm, 4 + 24 + 8 + 1000), true, 20, 44, 4},
        {"fmt of 12 bytes", riff(chunk("fmt ", fmt.left(12)) + chunk("data", pcm)), false, 0, 0, 0},
        {"fmt beyond the file", riff(header("fmt ", 16) + fmt.left(10)), false, 0, 0, 0},
        {"no data", riff(chunk("fmt ", fmt)), false, 0, 0, 0},
        {"no fmt", riff(chunk("data", pcm)), false, 0, 0, 0},
        {"RIFF length ends the walk before data",
         withRiffLength(riff(chunk("fmt ", fmt) + chunk("data", pcm)), 4 + 24), false, 0, 0, 0},
        {"RIFF length beyond the file", withRiffLength(riff(chunk("fmt ", fmt) + chunk("data", pcm)), 0xFFFFFFF0),
         true, 20, 44, 4},
        {"chunk size that would wrap", riff(header("junk", 0xFFFFFFFF) + chunk("fmt ", fmt) + chunk("data", pcm)),
         false, 0, 0, 0},
        {"chunk header cut short", riff(chunk("fmt ", fmt) + QByteArray("dat")), false, 0, 0, 0},
        {"not RIFF", QByteArray("RIFX") + riff(chunk("fmt ", fmt) + chunk("data", pcm)).mid(4), false, 0, 0, 0},
        {"not WAVE", QByteArray("RIFF\x04\0\0\0AVI ", 12), false, 0, 0, 0},
        {"shorter than the header", QByteArray("RIFF\x04\0\0\0WAV", 11), false, 0, 0, 0},
        {"empty", QByteArray(), false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.file.constData());
        const auto chunks = findWaveChunks(bytes, std::size_t(row.file.size()));
        ASSERT_EQ(chunks.has_value(), row.found);
        // Without a result there is nothing to compare, and the optional must not be dereferenced.
        if (!row.found)
            continue;
        EXPECT_EQ(chunks->formatOffset, row.formatOffset);
        EXPECT_EQ(chunks->dataOffset, row.dataOffset);
        EXPECT_EQ(chunks->dataSize, row.dataSize);
        // Whatever sizes the file declares, both ranges must lie within its real bytes. The cut
        // data row declares 1000 bytes but has 4, and 4 is what must be reported.
        EXPECT_LE(chunks->dataOffset + chunks->dataSize, std::size_t(row.file.size()));
        EXPECT_LE(chunks->formatOffset + chunks->formatSize, std::size_t(row.file.size()));
    }
}

// Decoding and judging are two steps: the bytes are decoded first, and pcmFormatOf then gives a
// format only for what can be played. The 14-byte body shows the difference from the chunk walk,
// which accepts that length.
TEST(MediaWaveFile, AcceptsOnlyPcmTheMixerPlays)
{
    struct Row {
        const char* name;
        QByteArray fmt;
        bool playable;
    };
    QByteArray badAlign = fmtBody(2, 16, 44100);
    // Byte 12 is the low byte of the block size, after the tag, channels, rate and byte rate (2 +
    // 2 + 4 + 4). 16-bit stereo needs 4, so 2 contradicts the other fields.
    badAlign[12] = 2;
    const Row rows[] = {
        {"8-bit mono 11025", fmtBody(1, 8, 11025), true},
        {"16-bit stereo 48000", fmtBody(2, 16, 48000), true},
        {"24-bit", fmtBody(2, 24, 44100), false},
        {"not PCM", fmtBody(1, 16, 44100, 2), false},
        {"three channels", fmtBody(3, 16, 44100), false},
        {"rate 0", fmtBody(1, 16, 0), false},
        {"rate beyond range", fmtBody(1, 16, 400000), false},
        {"block size does not match", badAlign, false},
        {"14 bytes have no sample size", fmtBody(1, 16, 44100).left(14), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto format = media::decodeWaveFormat(reinterpret_cast<const std::uint8_t*>(row.fmt.constData()),
                                                    std::size_t(row.fmt.size()));
        EXPECT_EQ(media::pcmFormatOf(format).has_value(), row.playable);
    }
}
