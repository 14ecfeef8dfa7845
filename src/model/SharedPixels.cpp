#include "model/SharedPixels.h"

SharedPixels::SharedPixels(Bytes bytes)
{
    if (!bytes.empty())
        m_bytes = std::make_shared<Bytes>(std::move(bytes));
}

const SharedPixels::Bytes& SharedPixels::emptyBytes()
{
    static const Bytes none;
    return none;
}

SharedPixels::Bytes& SharedPixels::own()
{
    if (!m_bytes)
        m_bytes = std::make_shared<Bytes>();
    else if (m_bytes.use_count() > 1)
        m_bytes = std::make_shared<Bytes>(*m_bytes);
    return *m_bytes;
}

SharedPixels::Bytes SharedPixels::release() &&
{
    if (!m_bytes)
        return {};
    Bytes bytes = m_bytes.use_count() > 1 ? *m_bytes : std::move(*m_bytes);
    m_bytes.reset();
    return bytes;
}

void SharedPixels::assign(std::size_t count, std::uint8_t value)
{
    *this = SharedPixels(Bytes(count, value));
}
