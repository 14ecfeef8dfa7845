/*
 * Keeps an enhanced metafile as its own copy of the bytes beside the parsed header, and plays it
 * from that copy. Both factories end in fromBits(), so a converted Windows metafile passes the
 * same header check as bytes handed in directly.
 */
#include "platform/metafile/EmfMetaFile.h"

#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/WmfConverter.h"
#include "platform/metafile/WmfReader.h"

namespace gdi {

EmfMetaFile::EmfMetaFile(std::vector<std::uint8_t> bits, const EmfHeader& header)
    : m_bits(std::move(bits)), m_header(header)
{
}

std::unique_ptr<EmfMetaFile> EmfMetaFile::fromBits(const std::uint8_t* data, std::size_t size)
{
    const std::optional<EmfHeader> header = parseEmfHeader(data, size);
    if (!header)
        return nullptr;
    return std::unique_ptr<EmfMetaFile>(new EmfMetaFile({data, data + size}, *header));
}

std::unique_ptr<EmfMetaFile> EmfMetaFile::fromWinMetaFileBits(const std::uint8_t* data, std::size_t size,
                                                              const WmfPlaceableHeader* placeable)
{
    const std::optional<WmfPicture> wmf = parseWmf(data, size);
    if (!wmf)
        return nullptr;
    const std::vector<std::uint8_t> bits = convertWmfToEmf(*wmf, placeable);
    // fromBits() copies the converted bytes, so the local buffer may go when this returns.
    return fromBits(bits.data(), bits.size());
}

bool EmfMetaFile::play(DeviceContext& dc, const win::Rect& rect) const
{
    return playEmf(dc, m_bits.data(), m_bits.size(), rect);
}

} // namespace gdi
