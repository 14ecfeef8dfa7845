#pragma once
// A Windows metafile picture held as an enhanced metafile beside the file's
// placeable header.
//
// Placeholder until the metafile engine lands: the record's bytes are kept as
// they were read, and nothing is drawn.

#include <array>
#include <cstdint>
#include <vector>

namespace core {
class Archive;
}

class CMetaFile {
public:
    CMetaFile();
    virtual ~CMetaFile();

    virtual void Serialize(core::Archive& ar);
    void CopyFrom(const CMetaFile& other);
    bool HasPicture() const { return !m_bits.empty(); }

    // The 22-byte placeable header and two zero bytes; all zero for a plain
    // metafile.
    std::array<std::uint8_t, 24> m_header{};
    std::vector<std::uint8_t> m_bits;
};
