#include "model/MetaFile.h"

#include "core/Archive.h"

CMetaFile::CMetaFile() = default;
CMetaFile::~CMetaFile() = default;

void CMetaFile::Serialize(core::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeBytes(m_header.data(), m_header.size());
        ar.writeInt32(std::int32_t(std::uint32_t(m_bits.size())));
        ar.writeBytes(m_bits.data(), m_bits.size());
        return;
    }
    ar.readBytes(m_header.data(), m_header.size());
    const std::uint32_t n = std::uint32_t(ar.readInt32());
    ar.requireBytes(n);
    m_bits.resize(n);
    ar.readBytes(m_bits.data(), n);
}

void CMetaFile::CopyFrom(const CMetaFile& other)
{
    std::copy(other.m_header.begin(), other.m_header.begin() + 22, m_header.begin());
    if (other.HasPicture())
        m_bits = other.m_bits;
}
