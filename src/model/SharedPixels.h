#pragma once
// A block of pixel bytes shared by its copies until one of them is written:
// copying an object (an undo snapshot, the clipboard, a clone's images)
// copies a reference, not the picture.
//
// Read through the const members; every non-const member that gives access
// to the bytes (data, begin, end, operator[], bytes) first makes the block
// this copy's own when another copy shares it, as Qt's implicitly shared
// types do. A pointer or reference taken from a non-const member stays
// valid, and writes through it reach this copy only, until this copy is
// next assigned, copied or cleared: take it again after such a change.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class SharedPixels {
public:
    using Bytes = std::vector<std::uint8_t>;
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    SharedPixels() = default;
    // Takes the bytes; no copy when they are moved in.
    SharedPixels(Bytes bytes);
    SharedPixels(std::initializer_list<std::uint8_t> bytes) : SharedPixels(Bytes(bytes)) {}

    bool empty() const { return !m_bytes || m_bytes->empty(); }
    std::size_t size() const { return m_bytes ? m_bytes->size() : 0; }

    const std::uint8_t* data() const { return m_bytes ? m_bytes->data() : nullptr; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // ASSUMPTION: i < size(), here and in the non-const form.
    const std::uint8_t& operator[](std::size_t i) const { return (*m_bytes)[i]; }
    const Bytes& bytes() const { return m_bytes ? *m_bytes : emptyBytes(); }
    operator const Bytes&() const& { return bytes(); }

    // An empty copy stays without a block: null.
    std::uint8_t* data() { return m_bytes ? own().data() : nullptr; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    std::uint8_t& operator[](std::size_t i) { return own()[i]; }
    // The bytes as this copy's own vector, to change or resize.
    Bytes& bytes() { return own(); }
    // The bytes, moved out when no other copy shares them.
    Bytes release() &&;
    operator Bytes() && { return std::move(*this).release(); }

    void assign(std::size_t count, std::uint8_t value);
    template <typename It>
    void assign(It first, It last)
    {
        *this = SharedPixels(Bytes(first, last));
    }
    void clear() { m_bytes.reset(); }

    // True when both hold the very same block (not merely equal bytes).
    bool sharesWith(const SharedPixels& other) const { return m_bytes && m_bytes == other.m_bytes; }

    friend bool operator==(const SharedPixels& a, const SharedPixels& b)
    {
        return a.m_bytes == b.m_bytes || a.bytes() == b.bytes();
    }
    friend bool operator==(const SharedPixels& a, const Bytes& b) { return a.bytes() == b; }

private:
    static const Bytes& emptyBytes();
    // Makes the block this copy's own (made when there is none) and returns it.
    Bytes& own();

    std::shared_ptr<Bytes> m_bytes;
};
