#pragma once
// The archive stream every stored format uses: little-endian int32, uint16,
// uint8, IEEE doubles, rectangles as four int32 (left, top, right, bottom),
// strings with the one/three/seven-byte length prefix and no terminator, and
// raw byte blocks. There is no padding between items.
//
// A loading archive is one bounded cursor over a stream of known length,
// held whole in memory or read from a device through a buffer of its own:
// every read checks that its bytes are left and throws win::ArchiveException
// otherwise, so readers can test a size read from the file against
// bytesLeft() before they allocate for it. Large blocks go between the
// device and their storage without a copy of the whole stream.

#include "core/FileVersion.h"
#include "platform/win/WinTypes.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

namespace core {

class Archive {
public:
    // Storing into a device; the bytes reach it at flush() (also called by the
    // destructor, which swallows errors: call flush() to see them). Small
    // items gather in one large buffer; blocks given in place stay where they
    // lie, and the buffer's pieces and theirs go to the device in order, in
    // one gathered write where the device is an AtomicFile.
    explicit Archive(QIODevice& device);
    // Loading from bytes held by the archive, and by whatever readShared
    // hands out: they must own their storage (not QByteArray::fromRawData).
    explicit Archive(QByteArray bytes);
    // Loading the next `size` bytes of `device` (a file: its size is known).
    // A device that gives fewer, or fails, throws win::ArchiveException.
    Archive(QIODevice& device, std::uint64_t size);
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isStoring() const { return m_sink != nullptr; }
    bool isLoading() const { return m_sink == nullptr; }

    // The layout version of this stream; kCurrentFileVersion unless a project
    // reader set it from the stream's magic.
    int fileVersion() const { return m_fileVersion; }
    void setFileVersion(int version) { m_fileVersion = version; }

    void writeInt32(std::int32_t value)
    {
        const auto v = std::uint32_t(value);
        const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
        put(b, 4);
    }
    void writeUInt16(std::uint16_t value)
    {
        const std::uint8_t b[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
        put(b, 2);
    }
    void writeUInt8(std::uint8_t value) { put(&value, 1); }
    void writeDouble(double value);
    void writeRect(const win::Rect& rect);
    void writeString(const std::string& value)
    {
        // Most strings are short: one length byte, then the bytes.
        if (value.size() < 0xFF && m_store && kStoreBufferSize - m_stored > value.size()) {
            m_store[m_stored] = std::uint8_t(value.size());
            std::memcpy(m_store.get() + m_stored + 1, value.data(), value.size());
            m_stored += 1 + value.size();
            return;
        }
        writeLongString(value);
    }
    // Copies the block (or, when it is long, writes it at once): the bytes
    // may change as soon as it returns.
    void writeBytes(const void* data, std::size_t size);
    // The same for a block that lives at least until the next flush(): from
    // kHeldBlock bytes on it is not copied but written from where it lies.
    // ASSUMPTION: the bytes stay there, unchanged, until flush() or the
    // archive's end.
    void writeBytesInPlace(const void* data, std::size_t size);
    void flush();

    std::int32_t readInt32()
    {
        const std::uint8_t* b = take(4);
        return std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
                            | (std::uint32_t(b[3]) << 24));
    }
    std::uint16_t readUInt16()
    {
        const std::uint8_t* b = take(2);
        return std::uint16_t(b[0] | (b[1] << 8));
    }
    std::uint8_t readUInt8() { return *take(1); }
    double readDouble();
    win::Rect readRect();
    std::string readString();
    // The same into `out`, which keeps its storage for a short string; a
    // record's many short and empty strings take no temporary.
    void readString(std::string& out)
    {
        // Most strings of a record are empty.
        if (m_pos < m_size && m_data[m_pos] == 0) {
            ++m_pos;
            out.clear();
            return;
        }
        readStringSlow(out);
    }
    // Reads a string past (a reserved field), with the same checks.
    void skipString()
    {
        if (!shortString())
            readString();
    }
    void readBytes(void* data, std::size_t size);
    // Replaces `out` with the next `size` bytes, which the caller has
    // checked with requireBytes. A long block is read from the device
    // straight into its storage; it is never zero-filled as a whole and
    // never copied.
    void readBytes(std::vector<std::uint8_t>& out, std::size_t size);
    // The next `size` bytes, checked with requireBytes, where they lie in the
    // archive's buffer: the pointer shares the buffer, which the archive then
    // leaves to its holders (it reads on into another), so they need no copy
    // and stay as they are. Meant for blocks shorter than kLongBlock: a
    // longer one gets a buffer of its own.
    std::shared_ptr<const std::uint8_t> readShared(std::size_t size);

    // A block this long is written, or read, between the device and its
    // storage without passing through the archive's buffer.
    static constexpr std::size_t kLongBlock = std::size_t(1) << 18;
    // A block given in place this long is not copied into the buffer but
    // becomes a piece of the gathered write; a shorter one is cheaper copied.
    static constexpr std::size_t kHeldBlock = 2048;

    std::uint64_t bytesLeft() const;
    // Throws a format error unless at least n bytes are left. For sizes
    // computed from file fields, do the arithmetic in 64 bits first.
    void requireBytes(std::uint64_t n) const;
    // Throws a format error for a count below 0 or one whose items, each at
    // least itemSize bytes, cannot fit in what is left.
    void requireCount(std::int64_t count, std::uint64_t itemSize) const;

    // Every byte read so far, for tests and diagnostics.
    std::size_t position() const { return std::size_t(m_bufferStart) + m_pos; }

private:
    // The next n bytes, read past. The buffer never holds more than the
    // stream has left, so bytes found in it need no other check.
    const std::uint8_t* take(std::size_t n)
    {
        if (m_size - m_pos >= n) {
            const std::uint8_t* p = m_data + m_pos;
            m_pos += n;
            return p;
        }
        return takeSlow(n);
    }
    const std::uint8_t* takeSlow(std::size_t n);
    void readStringSlow(std::string& out);
    // A string of the one-byte prefix wholly in the buffer, read past: its
    // prefix, followed by its bytes; null for any other, left unread.
    const std::uint8_t* shortString()
    {
        const std::size_t buffered = m_size - m_pos;
        const std::uint8_t* at = m_data + m_pos;
        if (buffered == 0 || at[0] == 0xFF || at[0] >= buffered)
            return nullptr;
        m_pos += 1 + std::size_t(at[0]);
        return at;
    }
    void fill(std::size_t n);
    void skipBuffer();
    void readFromSource(char* data, std::size_t size);
    std::size_t readLength();

    void put(const void* data, std::size_t size)
    {
        if (m_store && kStoreBufferSize - m_stored >= size) {
            std::memcpy(m_store.get() + m_stored, data, size);
            m_stored += size;
            return;
        }
        putSlow(data, size);
    }
    void putSlow(const void* data, std::size_t size);
    void writeLongString(const std::string& value);

    // A part of what goes to the device at the next flush.
    struct Piece {
        const std::uint8_t* data;
        std::size_t size;
    };

    static constexpr std::size_t kStoreBufferSize = kLongBlock;

    QIODevice* m_sink = nullptr;
    QIODevice* m_source = nullptr;
    // Storing: the bytes not yet written are the pieces, then the store's
    // bytes from m_pieced to m_stored; the store's earlier bytes are in the
    // pieces, between the held blocks. The descriptor is the device's own
    // where it can take the pieces in one call, else -1.
    std::unique_ptr<std::uint8_t[]> m_store;
    std::size_t m_stored = 0;
    std::size_t m_pieced = 0;
    std::vector<Piece> m_pieces;
    int m_descriptor = -1;
    // Loading: the buffered part of the stream, m_size bytes at m_data from
    // m_bufferStart; m_pos is the next byte to read in it. m_block owns them
    // and is shared with what readShared handed out; the archive reads into
    // it again only while no one else holds it (m_fillable, m_capacity bytes:
    // null for bytes given whole).
    std::shared_ptr<const std::uint8_t> m_block;
    std::uint8_t* m_fillable = nullptr;
    std::size_t m_capacity = 0;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    std::uint64_t m_bufferStart = 0;
    std::uint64_t m_length = 0;
    int m_fileVersion = kCurrentFileVersion;
};

// What `write` stores, as the bytes a file would hold.
QByteArray storedBytes(const std::function<void(Archive&)>& write);

} // namespace core
