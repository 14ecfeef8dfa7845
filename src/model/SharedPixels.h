#pragma once
// A block of pixel bytes shared by its copies until one of them is written:
// copying an object (an undo snapshot, the clipboard, a clone's images)
// copies a reference, not the picture.
//
// The bytes may also lie in a block that is not theirs alone (lent): the
// buffer a file was read into, shared by every picture found in it, so a
// load hands the pictures over without copying them.
//
// Read through the const members; every non-const member that gives access
// to the bytes (data, begin, end, operator[], bytes) first makes the block
// this copy's own when another copy shares it or it is lent, as Qt's
// implicitly shared types do. A pointer or reference taken from a non-const
// member stays valid, and writes through it reach this copy only, until this
// copy is next assigned, copied or cleared: take it again after such a
// change. One taken from a const member is good until this copy next
// changes through any non-const member.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace model {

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
    // The `size` bytes at `bytes`, lent by whoever else holds their block
    // (the pointer shares its ownership); they are never written there.
    static SharedPixels lent(std::shared_ptr<const std::uint8_t> bytes, std::size_t size);

    bool empty() const { return size() == 0; }
    std::size_t size() const { return m_bytes ? m_bytes->size() : m_lentSize; }

    const std::uint8_t* data() const { return m_bytes ? m_bytes->data() : m_lent.get(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // ASSUMPTION: i < size(), here and in the non-const form.
    const std::uint8_t& operator[](std::size_t i) const { return data()[i]; }
    // A vector of the bytes, copied.
    operator Bytes() const& { return Bytes(begin(), end()); }

    // An empty copy stays without a block: null.
    std::uint8_t* data() { return empty() ? nullptr : own().data(); }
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
    void clear();

    // True when both hold the very same bytes (not merely equal ones).
    bool sharesWith(const SharedPixels& other) const
    {
        return !empty() && data() == other.data() && size() == other.size();
    }
    // True while the bytes lie in a block lent to this copy.
    bool isLent() const { return m_lent != nullptr; }

    friend bool operator==(const SharedPixels& a, const SharedPixels& b);
    friend bool operator==(const SharedPixels& a, const Bytes& b);

private:
    // Makes the block this copy's own (made when there is none) and returns it.
    Bytes& own();

    // The bytes are in a vector (shared with other copies or not), in a lent
    // block, or nowhere (empty).
    std::shared_ptr<Bytes> m_bytes;
    std::shared_ptr<const std::uint8_t> m_lent;
    std::size_t m_lentSize = 0;
};

} // namespace model
