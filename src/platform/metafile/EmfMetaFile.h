#pragma once
// An enhanced metafile held as its bytes: the stand-in for the platform's
// enhanced-metafile handle. Made from enhanced-metafile bytes
// (SetEnhMetaFileBits) or converted from Windows-metafile bytes
// (SetWinMetaFileBits); its bytes read back unchanged (GetEnhMetaFileBits);
// played into a rectangle of a device context (PlayEnhMetaFile).

#include "platform/metafile/EmfReader.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

class DeviceContext;
struct WmfPlaceableHeader;

class EmfMetaFile {
public:
    // Nothing unless the bytes start with a sound header record. Damage
    // further on is met while playing: records after it are not drawn.
    static std::unique_ptr<EmfMetaFile> fromBits(const std::uint8_t* data, std::size_t size);
    // A Windows metafile (its own header first, no placeable header);
    // nothing when its header is refused. The placeable header, when the
    // file had one, gives the picture its size in inches.
    static std::unique_ptr<EmfMetaFile> fromWinMetaFileBits(const std::uint8_t* data, std::size_t size,
                                                            const WmfPlaceableHeader* placeable = nullptr);

    const std::vector<std::uint8_t>& bits() const { return m_bits; }
    const EmfHeader& header() const { return m_header; }

    // Plays the picture with its frame stretched onto rect (logical units of
    // dc). A rectangle with left > right or top > bottom mirrors the picture,
    // text included. Leaves dc's state as it was. False when nothing could
    // be played.
    bool play(DeviceContext& dc, const win::Rect& rect) const;

private:
    EmfMetaFile(std::vector<std::uint8_t> bits, const EmfHeader& header);

    std::vector<std::uint8_t> m_bits;
    EmfHeader m_header;
};

} // namespace gdi

using HENHMETAFILE = gdi::EmfMetaFile*;
