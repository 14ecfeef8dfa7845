#include "core/Archive.h"

#include "platform/win/Cp1252.h"
#include "platform/win/Exceptions.h"

#include <QIODevice>
#include <QString>

#include <bit>
#include <cerrno>
#include <cstring>

namespace core {
namespace {

using win::ArchiveException;

constexpr std::size_t kStoreBufferLimit = 1 << 16;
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

} // namespace

Archive::Archive(QIODevice& device) : m_device(&device) {}

Archive::Archive(QByteArray bytes) : m_buffer(std::move(bytes)) {}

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
    m_buffer.append(static_cast<const char*>(data), qsizetype(size));
    if (std::size_t(m_buffer.size()) >= kStoreBufferLimit)
        flush();
}

void Archive::flush()
{
    if (!isStoring() || m_buffer.isEmpty())
        return;
    const QByteArray pending = std::exchange(m_buffer, QByteArray());
    errno = 0;
    if (m_device->write(pending) != pending.size()) {
        // A short write leaves Qt's error text at "Unknown error"; the
        // system's own reason (a full disk) is what the user must read.
        const int error = errno;
        throw ArchiveException(ArchiveException::Cause::WriteFailed,
                               error ? std::string(std::strerror(error)) : m_device->errorString().toStdString());
    }
}

void Archive::writeInt32(std::int32_t value)
{
    const std::uint32_t v = std::uint32_t(value);
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    writeBytes(b, 4);
}

void Archive::writeUInt16(std::uint16_t value)
{
    const std::uint8_t b[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    writeBytes(b, 2);
}

void Archive::writeUInt8(std::uint8_t value)
{
    writeBytes(&value, 1);
}

void Archive::writeDouble(double value)
{
    const std::uint64_t v = std::bit_cast<std::uint64_t>(value);
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(v >> (8 * i));
    writeBytes(b, 8);
}

void Archive::writeRect(const win::Rect& rect)
{
    writeInt32(rect.left);
    writeInt32(rect.top);
    writeInt32(rect.right);
    writeInt32(rect.bottom);
}

void Archive::writeString(const std::string& value)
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
    writeBytes(value.data(), n);
}

const std::uint8_t* Archive::take(std::size_t n)
{
    if (n > bytesLeft())
        endOfFile();
    const auto* p = reinterpret_cast<const std::uint8_t*>(m_buffer.constData()) + m_pos;
    m_pos += n;
    return p;
}

std::uint64_t Archive::bytesLeft() const
{
    return isLoading() ? std::uint64_t(m_buffer.size()) - m_pos : 0;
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

std::int32_t Archive::readInt32()
{
    const std::uint8_t* b = take(4);
    return std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                        (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

std::uint16_t Archive::readUInt16()
{
    const std::uint8_t* b = take(2);
    return std::uint16_t(b[0] | (b[1] << 8));
}

std::uint8_t Archive::readUInt8()
{
    return *take(1);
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
    if (size == 0)
        return;
    std::memcpy(data, take(size), size);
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

} // namespace core
