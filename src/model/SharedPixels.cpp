/*
 * Implements copy-on-write for pixel bytes: copies share one block by reference count, and own()
 * gives a writer a private vector first. At most one of m_bytes and m_lent is set, so a change of
 * storage must drop the other.
 */
#include "model/SharedPixels.h"

#include <algorithm>
#include <utility>

namespace model {

SharedPixels::SharedPixels(Bytes bytes)
{
    // Empty input makes no block, so data() stays null for it.
    if (!bytes.empty())
        m_bytes = std::make_shared<Bytes>(std::move(bytes));
}

SharedPixels SharedPixels::lent(std::shared_ptr<const std::uint8_t> bytes, std::size_t size)
{
    SharedPixels pixels;
    if (bytes && size != 0) {
        pixels.m_lent = std::move(bytes);
        pixels.m_lentSize = size;
    }
    return pixels;
}

SharedPixels::Bytes& SharedPixels::own()
{
    if (m_lent) {
        // The bytes are copied before m_lent is reset, since that pointer may be the last one
        // keeping them alive.
        m_bytes = std::make_shared<Bytes>(m_lent.get(), m_lent.get() + m_lentSize);
        m_lent.reset();
        m_lentSize = 0;
    } else if (!m_bytes) {
        m_bytes = std::make_shared<Bytes>();
    } else if (m_bytes.use_count() > 1) {
        // With a count of 1 this is skipped and the write happens in place.
        m_bytes = std::make_shared<Bytes>(*m_bytes);
    }
    return *m_bytes;
}

SharedPixels::Bytes SharedPixels::release() &&
{
    Bytes bytes;
    // A sole owner gives up its vector; shared or lent bytes are copied. The const begin and end
    // matter there, as the non-const ones would call own() and copy the block once more.
    if (m_bytes && m_bytes.use_count() == 1)
        bytes = std::move(*m_bytes);
    else
        bytes.assign(std::as_const(*this).begin(), std::as_const(*this).end());
    clear();
    return bytes;
}

void SharedPixels::assign(std::size_t count, std::uint8_t value)
{
    *this = SharedPixels(Bytes(count, value));
}

void SharedPixels::clear()
{
    m_bytes.reset();
    m_lent.reset();
    m_lentSize = 0;
}

bool operator==(const SharedPixels& a, const SharedPixels& b)
{
    // Copies that share a block have equal pointers and skip the byte comparison.
    return a.size() == b.size() && (a.data() == b.data() || std::equal(a.begin(), a.end(), b.begin()));
}

bool operator==(const SharedPixels& a, const SharedPixels::Bytes& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace model
