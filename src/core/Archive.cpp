#include "core/Archive.h"

#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>
#include <utility>

namespace core {
namespace {

using win::ArchiveException;

// One gathered write takes at most this many pieces (the system's IOV_MAX).
constexpr std::size_t kMaxPieces = 1024;
// A loading archive reads its device in pieces of this many bytes (more
// when one item is longer).
constexpr std::size_t kLoadBufferSize = Archive::kLongBlock;
// A stream this short is read whole, in one piece.
constexpr std::uint64_t kWholeStream = std::uint64_t(1) << 20;
constexpr std::uint16_t kLongLength = 0xFFFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;

[[noreturn]] void endOfFile()
{
    throw ArchiveException(ArchiveException::Cause::EndOfFile,
                           "the file ended before the record was complete");
}

[[noreturn]] void badFormat(const char* what)
{
    throw ArchiveException(ArchiveException::Cause::BadFormat, what);
}

[[noreturn]] void writeFailed(int error, QIODevice* sink)
{
    // A short write leaves Qt's error text at "Unknown error"; the system's
    // own reason (a full disk) is what the user must read.
    throw ArchiveException(ArchiveException::Cause::WriteFailed,
                           error ? std::string(std::strerror(error)) : sink->errorString().toStdString());
}

void writeToSink(QIODevice* sink, const char* data, std::size_t size)
{
    errno = 0;
    if (sink->write(data, qint64(size)) != qint64(size))
        writeFailed(errno, sink);
}

// Writes all of `pieces` to `fd`, in as few calls as the system allows.
void writeGathered(int fd, std::vector<iovec>& pieces, QIODevice* sink)
{
    iovec* next = pieces.data();
    iovec* const end = next + pieces.size();
    while (next != end) {
        const ssize_t put = ::writev(fd, next, int(std::min<std::size_t>(std::size_t(end - next), kMaxPieces)));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            writeFailed(put == 0 ? ENOSPC : errno, sink);
        // Past the pieces written whole, into the first one written in part.
        for (auto done = std::size_t(put); done > 0;) {
            const std::size_t step = std::min(done, next->iov_len);
            next->iov_base = static_cast<char*>(next->iov_base) + step;
            next->iov_len -= step;
            done -= step;
            if (next->iov_len == 0)
                ++next;
        }
    }
}

} // namespace

Archive::Archive(QIODevice& device) : m_sink(&device)
{
    // An AtomicFile writes straight to its descriptor, unbuffered, so the
    // pieces may go there in one call instead of one write each.
    if (const auto* file = dynamic_cast<const win::AtomicFile*>(&device))
        m_descriptor = file->handle();
}

Archive::Archive(QByteArray bytes) : m_length(std::uint64_t(bytes.size()))
{
    auto held = std::make_shared<const QByteArray>(std::move(bytes));
    m_data = reinterpret_cast<const std::uint8_t*>(held->constData());
    m_size = std::size_t(held->size());
    m_block = std::shared_ptr<const std::uint8_t>(std::move(held), m_data);
}

Archive::Archive(QIODevice& device, std::uint64_t size) : m_source(&device), m_length(size) {}

Archive::~Archive()
{
    if (isStoring()) {
        try {
            flush();
        } catch (const ArchiveException&) {
        }
    }
}

void Archive::writeBytes(const void* data, std::size_t size)
{
    // An empty block may come without storage (memcpy must not see it).
    if (size != 0)
        put(data, size);
}

void Archive::writeBytesInPlace(const void* data, std::size_t size)
{
    if (size < kHeldBlock) {
        writeBytes(data, size);
        return;
    }
    if (m_stored > m_pieced)
        m_pieces.push_back({m_store.get() + m_pieced, m_stored - m_pieced});
    m_pieced = m_stored;
    m_pieces.push_back({static_cast<const std::uint8_t*>(data), size});
    // Room for the store's last piece.
    if (m_pieces.size() >= kMaxPieces - 1)
        flush();
}

void Archive::putSlow(const void* data, std::size_t size)
{
    flush();
    if (size >= kStoreBufferSize) {
        // A picture goes to the device from where it lies.
        writeToSink(m_sink, static_cast<const char*>(data), size);
        return;
    }
    if (!m_store)
        m_store = std::make_unique_for_overwrite<std::uint8_t[]>(kStoreBufferSize);
    std::memcpy(m_store.get(), data, size);
    m_stored = size;
}

void Archive::flush()
{
    if (!isStoring())
        return;
    if (m_stored > m_pieced)
        m_pieces.push_back({m_store.get() + m_pieced, m_stored - m_pieced});
    // Emptied first: a failed write is not tried again by the destructor.
    m_stored = 0;
    m_pieced = 0;
    if (m_pieces.empty())
        return;
    std::vector<Piece> pieces = std::exchange(m_pieces, {});
    if (m_descriptor >= 0) {
        std::vector<iovec> gathered(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            gathered[i] = {const_cast<std::uint8_t*>(pieces[i].data), pieces[i].size};
        writeGathered(m_descriptor, gathered, m_sink);
    } else {
        for (const Piece& piece : pieces)
            writeToSink(m_sink, reinterpret_cast<const char*>(piece.data), piece.size);
    }
    // The list's storage serves the next pieces.
    pieces.clear();
    m_pieces = std::move(pieces);
}

void Archive::writeDouble(double value)
{
    const std::uint64_t v = std::bit_cast<std::uint64_t>(value);
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(v >> (8 * i));
    put(b, 8);
}

void Archive::writeRect(const win::Rect& rect)
{
    writeInt32(rect.left);
    writeInt32(rect.top);
    writeInt32(rect.right);
    writeInt32(rect.bottom);
}

void Archive::writeLongString(const std::string& value)
{
    const std::size_t n = value.size();
    if (n < 0xFF) {
        writeUInt8(std::uint8_t(n));
    } else if (n < kUnicodeMarker) {
        writeUInt8(0xFF);
        writeUInt16(std::uint16_t(n));
    } else {
        writeUInt8(0xFF);
        writeUInt16(kLongLength);
        writeInt32(std::int32_t(std::uint32_t(n)));
    }
    put(value.data(), n);
}

const std::uint8_t* Archive::takeSlow(std::size_t n)
{
    if (n > bytesLeft())
        endOfFile();
    if (m_size - m_pos < n)
        fill(n);
    const std::uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

// Keeps the unread bytes and reads on until at least n are buffered.
// ASSUMPTION: n <= bytesLeft(), so a loading archive without a device (whose
// buffer holds all that is left) never gets here.
void Archive::fill(std::size_t n)
{
    const std::size_t kept = m_size - m_pos;
    m_bufferStart += m_pos;
    const std::size_t piece = m_length <= kWholeStream ? std::size_t(kWholeStream) : kLoadBufferSize;
    const auto wanted = std::size_t(std::min<std::uint64_t>(std::max(n, piece), m_length - m_bufferStart));
    if (m_block.use_count() > 1 || m_capacity < wanted) {
        // Bytes handed out stay where they lie; the stream goes on elsewhere.
        std::shared_ptr<std::uint8_t[]> block(new std::uint8_t[wanted]);
        if (kept > 0)
            std::memcpy(block.get(), m_data + m_pos, kept);
        m_fillable = block.get();
        m_capacity = wanted;
        m_block = std::shared_ptr<const std::uint8_t>(std::move(block), m_fillable);
    } else if (kept > 0 && m_pos > 0) {
        std::memmove(m_fillable, m_data + m_pos, kept);
    }
    m_data = m_fillable;
    m_pos = 0;
    m_size = kept;
    readFromSource(reinterpret_cast<char*>(m_fillable + kept), wanted - kept);
    m_size = wanted;
}

void Archive::readFromSource(char* data, std::size_t size)
{
    while (size > 0) {
        const qint64 got = m_source->read(data, qint64(size));
        if (got < 0)
            throw ArchiveException(ArchiveException::Cause::EndOfFile,
                                   "the file could not be read: " + m_source->errorString().toStdString());
        // The file was cut while it was read.
        if (got == 0)
            endOfFile();
        data += got;
        size -= std::size_t(got);
    }
}

std::uint64_t Archive::bytesLeft() const
{
    return isLoading() ? m_length - position() : 0;
}

void Archive::requireBytes(std::uint64_t n) const
{
    if (n > bytesLeft())
        badFormat("a size in the file runs past its end");
}

void Archive::requireCount(std::int64_t count, std::uint64_t itemSize) const
{
    if (count < 0)
        badFormat("a count in the file is negative");
    if (itemSize != 0 && std::uint64_t(count) > bytesLeft() / itemSize)
        badFormat("a count in the file runs past its end");
}

double Archive::readDouble()
{
    const std::uint8_t* b = take(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= std::uint64_t(b[i]) << (8 * i);
    return std::bit_cast<double>(v);
}

win::Rect Archive::readRect()
{
    win::Rect r;
    r.left = readInt32();
    r.top = readInt32();
    r.right = readInt32();
    r.bottom = readInt32();
    return r;
}

void Archive::readBytes(void* data, std::size_t size)
{
    if (size > bytesLeft())
        endOfFile();
    auto* out = static_cast<char*>(data);
    const std::size_t buffered = std::min(size, m_size - m_pos);
    if (buffered > 0)
        std::memcpy(out, m_data + m_pos, buffered);
    m_pos += buffered;
    const std::size_t rest = size - buffered;
    if (rest == 0)
        return;
    if (rest < kLoadBufferSize) {
        std::memcpy(out + buffered, take(rest), rest);
        return;
    }
    skipBuffer();
    readFromSource(out + buffered, rest);
    m_bufferStart += rest;
}

void Archive::readBytes(std::vector<std::uint8_t>& out, std::size_t size)
{
    if (size > bytesLeft())
        endOfFile();
    std::vector<std::uint8_t> block;
    block.reserve(size);
    const std::size_t buffered = std::min(size, m_size - m_pos);
    const std::uint8_t* p = m_data + m_pos;
    block.insert(block.end(), p, p + buffered);
    m_pos += buffered;
    const std::size_t rest = size - buffered;
    if (rest > 0 && rest < kLoadBufferSize) {
        p = take(rest);
        block.insert(block.end(), p, p + rest);
    } else if (rest > 0) {
        // Straight from the device into the block, a piece at a time: each
        // piece is cleared (the vector cannot grow otherwise) while it is in
        // the cache, just before the read lands in it.
        skipBuffer();
        while (block.size() < size) {
            const std::size_t at = block.size();
            const std::size_t n = std::min(size - at, kLoadBufferSize);
            block.resize(at + n);
            readFromSource(reinterpret_cast<char*>(block.data() + at), n);
            m_bufferStart += n;
        }
    }
    out = std::move(block);
}

// Drops the buffer, every byte of which has been read, before a block is
// read past it.
void Archive::skipBuffer()
{
    m_bufferStart += m_size;
    m_size = 0;
    m_pos = 0;
}

std::shared_ptr<const std::uint8_t> Archive::readShared(std::size_t size)
{
    const std::uint8_t* p = take(size);
    return {m_block, p};
}

// The length after a 0xFF 0xFFFE marker uses the same three steps.
std::size_t Archive::readLength()
{
    const std::uint8_t b = readUInt8();
    if (b < 0xFF)
        return b;
    const std::uint16_t w = readUInt16();
    if (w < kUnicodeMarker)
        return w;
    if (w == kUnicodeMarker)
        badFormat("a string carries two Unicode markers");
    return std::uint32_t(readInt32());
}

std::string Archive::readString()
{
    // Most strings are short and wholly buffered.
    if (const std::uint8_t* at = shortString())
        return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
    const std::uint8_t b = readUInt8();
    std::size_t n = b;
    bool unicode = false;
    if (b == 0xFF) {
        const std::uint16_t w = readUInt16();
        if (w == kUnicodeMarker) {
            unicode = true;
            n = readLength();
        } else if (w == kLongLength) {
            n = std::uint32_t(readInt32());
        } else {
            n = w;
        }
    }
    if (!unicode) {
        requireBytes(n);
        const std::uint8_t* p = take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    requireBytes(std::uint64_t(n) * 2);
    const std::uint8_t* p = take(n * 2);
    QString text(qsizetype(n), Qt::Uninitialized);
    for (std::size_t i = 0; i < n; ++i)
        text[qsizetype(i)] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    return win::fromUnicodeLossy(text);
}

void Archive::readStringSlow(std::string& out)
{
    if (const std::uint8_t* at = shortString())
        out.assign(reinterpret_cast<const char*>(at + 1), at[0]);
    else
        out = readString();
}

QByteArray storedBytes(const std::function<void(Archive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(buffer);
    write(ar);
    ar.flush();
    return bytes;
}

} // namespace core
