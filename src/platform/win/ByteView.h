#pragma once
// A bounded, read-only view of little-endian bytes that come from outside
// (files, stored records, metafile records). Every read says whether its
// field lies wholly inside the view; offsets and counts are checked in 64
// bits, so no value taken from a file can make a check wrap around.
//
// Two ways to read: at an offset from the view's start, or at the cursor,
// which moves past a field only when the field was there:
//     win::ByteView in(bytes, size);
//     const std::optional<std::uint32_t> tag = in.readU32();   // cursor 0 -> 4
//     const std::optional<std::uint16_t> bits = in.u16At(14);  // cursor stays
//     if (!tag || !bits)
//         return fail();

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace win {

class ByteView {
public:
    constexpr ByteView() = default;
    // ASSUMPTION: `data` covers `size` bytes and outlives the view; it may be
    // null only with a size of zero.
    constexpr ByteView(const std::uint8_t* data, std::size_t size)
        : m_data(data), m_size(data ? size : 0)
    {
    }

    constexpr const std::uint8_t* data() const { return m_data; }
    constexpr std::size_t size() const { return m_size; }
    constexpr bool empty() const { return m_size == 0; }

    // Whether `count` bytes from `offset` lie inside the view.
    constexpr bool fits(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= m_size && count <= m_size - offset;
    }

    std::optional<std::uint8_t> u8At(std::uint64_t offset) const { return at<std::uint8_t>(offset); }
    std::optional<std::uint16_t> u16At(std::uint64_t offset) const { return at<std::uint16_t>(offset); }
    std::optional<std::uint32_t> u32At(std::uint64_t offset) const { return at<std::uint32_t>(offset); }
    std::optional<std::int16_t> i16At(std::uint64_t offset) const { return at<std::int16_t>(offset); }
    std::optional<std::int32_t> i32At(std::uint64_t offset) const { return at<std::int32_t>(offset); }
    // Whether the bytes at `offset` are `tag` (a signature, a chunk name).
    bool matchesAt(std::uint64_t offset, std::string_view tag) const
    {
        return fits(offset, tag.size()) && std::memcmp(m_data + offset, tag.data(), tag.size()) == 0;
    }
    // The `count` bytes from `offset`, with its own cursor at their start.
    std::optional<ByteView> sub(std::uint64_t offset, std::uint64_t count) const
    {
        if (!fits(offset, count))
            return std::nullopt;
        return ByteView(m_data + offset, std::size_t(count));
    }
    // The first `count` bytes, or all of them when there are fewer.
    ByteView first(std::uint64_t count) const
    {
        return ByteView(m_data, count < m_size ? std::size_t(count) : m_size);
    }
    // Everything from `offset` on; empty when it lies beyond the end.
    ByteView from(std::uint64_t offset) const
    {
        return offset < m_size ? ByteView(m_data + offset, m_size - std::size_t(offset)) : ByteView();
    }

    // The cursor: an offset from the view's start, never beyond its end.
    constexpr std::size_t position() const { return m_pos; }
    constexpr std::size_t remaining() const { return m_size - m_pos; }
    // Both leave the cursor where it was when the target lies beyond the end.
    bool seek(std::uint64_t offset)
    {
        if (offset > m_size)
            return false;
        m_pos = std::size_t(offset);
        return true;
    }
    bool skip(std::uint64_t count)
    {
        if (count > remaining())
            return false;
        m_pos += std::size_t(count);
        return true;
    }
    std::optional<std::uint8_t> readU8() { return next<std::uint8_t>(); }
    std::optional<std::uint16_t> readU16() { return next<std::uint16_t>(); }
    std::optional<std::uint32_t> readU32() { return next<std::uint32_t>(); }
    std::optional<std::int16_t> readI16() { return next<std::int16_t>(); }
    std::optional<std::int32_t> readI32() { return next<std::int32_t>(); }
    // The next `count` bytes as a view of their own; the cursor moves past them.
    std::optional<ByteView> readView(std::uint64_t count)
    {
        std::optional<ByteView> part = sub(m_pos, count);
        if (part)
            m_pos += std::size_t(count);
        return part;
    }

private:
    template <typename T>
    std::optional<T> at(std::uint64_t offset) const
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        if (!fits(offset, sizeof(T)))
            return std::nullopt;
        using U = std::make_unsigned_t<T>;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= std::uint32_t(m_data[offset + i]) << (8 * i);
        return T(U(value));
    }
    template <typename T>
    std::optional<T> next()
    {
        const std::optional<T> value = at<T>(m_pos);
        if (value)
            m_pos += sizeof(T);
        return value;
    }

    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
};

} // namespace win
