#pragma once
// The tests' one writer of hand-made bytes: files, records and chunks built
// field by field, little-endian unless a field says big-endian, so that
// expected bytes never come from the code under test.
//     const QByteArray wave = kvtest::ByteWriter().raw("RIFF").u32(36).raw("WAVE").bytes();
// Fields known only at the end (a total size) and fields a test damages are
// overwritten in place with the set functions.

#include <QByteArray>

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kvtest {

class ByteWriter {
public:
    ByteWriter() = default;
    // Goes on from bytes made before, or changes them.
    explicit ByteWriter(QByteArray start)
        : m_bytes(std::move(start))
    {
    }
    explicit ByteWriter(const std::vector<std::uint8_t>& start)
        : m_bytes(reinterpret_cast<const char*>(start.data()), qsizetype(start.size()))
    {
    }

    // Each field keeps the low bits of the value it is given.
    ByteWriter& u8(std::uint32_t v)
    {
        m_bytes.append(char(v & 0xFF));
        return *this;
    }
    ByteWriter& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
    ByteWriter& i16(std::int32_t v) { return u16(std::uint32_t(v)); }
    ByteWriter& i32(std::int32_t v) { return u32(std::uint32_t(v)); }
    ByteWriter& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    ByteWriter& f64(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        return u32(std::uint32_t(bits)).u32(std::uint32_t(bits >> 32));
    }
    ByteWriter& u16be(std::uint32_t v) { return u8(v >> 8).u8(v); }
    ByteWriter& u32be(std::uint32_t v) { return u16be(v >> 16).u16be(v); }
    // The same 32-bit value `count` times.
    ByteWriter& repeat32(int count, std::uint32_t v)
    {
        for (int i = 0; i < count; ++i)
            u32(v);
        return *this;
    }

    ByteWriter& raw(const QByteArray& bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    // Characters of a signature or a chunk name, without their terminator.
    ByteWriter& raw(const char* text) { return raw(QByteArray(text)); }
    ByteWriter& raw(const void* data, std::size_t size)
    {
        m_bytes.append(static_cast<const char*>(data), qsizetype(size));
        return *this;
    }
    ByteWriter& zeros(std::size_t count)
    {
        m_bytes.append(qsizetype(count), '\0');
        return *this;
    }
    // Zero bytes up to the next multiple of `alignment`.
    ByteWriter& pad(std::size_t alignment)
    {
        while (std::size_t(m_bytes.size()) % alignment != 0)
            m_bytes.append('\0');
        return *this;
    }
    // Cut to, or filled with zeros up to, `size` bytes.
    ByteWriter& resize(std::size_t size)
    {
        const qsizetype old = m_bytes.size();
        m_bytes.resize(qsizetype(size));
        if (m_bytes.size() > old)
            std::memset(m_bytes.data() + old, 0, std::size_t(m_bytes.size() - old));
        return *this;
    }

    // ASSUMPTION: the field lies inside the bytes written so far.
    ByteWriter& setU8(std::size_t at, std::uint32_t v)
    {
        assert(at < std::size_t(m_bytes.size()));
        m_bytes[qsizetype(at)] = char(v & 0xFF);
        return *this;
    }
    ByteWriter& setU16(std::size_t at, std::uint32_t v) { return setU8(at, v).setU8(at + 1, v >> 8); }
    ByteWriter& setU32(std::size_t at, std::uint32_t v) { return setU16(at, v).setU16(at + 2, v >> 16); }

    std::size_t size() const { return std::size_t(m_bytes.size()); }
    const QByteArray& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> vector() const { return {m_bytes.begin(), m_bytes.end()}; }

private:
    QByteArray m_bytes;
};

} // namespace kvtest
