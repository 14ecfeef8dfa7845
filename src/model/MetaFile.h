#pragma once
// The picture of a metafile object: a Windows metafile read from a file,
// held as an enhanced metafile beside the file's placeable header.
//
// Stored record: the 24 header bytes (the 22-byte placeable header and two
// zero bytes, or 24 zero bytes for a plain metafile), the uint32 byte count
// of the enhanced metafile (0: no picture) and its bytes.

#include "platform/gdi/GdiHandles.h"
#include "platform/metafile/EmfMetaFile.h"
#include "platform/win/WinTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QIODevice;

namespace core {
class Archive;
}

namespace model {

class CMetaFile {
public:
    // A metafile larger than this is refused rather than read into memory.
    static constexpr std::uint64_t kMaxMetafileBytes = std::uint64_t(256) << 20;
    static constexpr std::size_t kHeaderBytes = 24;

    CMetaFile();
    virtual ~CMetaFile();
    CMetaFile(const CMetaFile&) = delete;
    CMetaFile& operator=(const CMetaFile&) = delete;

    // Reads a placeable or plain Windows metafile from the start of an open
    // file. 1 when a picture was made, else 0 (the object then has none) and
    // `reason`, when given, says why in a sentence.
    int Read(QIODevice& file, QString* reason = nullptr);
    // Opens a native path and reads it. A file that cannot be opened gives 0:
    // with `reason` the system's reason is handed back, without it the
    // file-error message is shown.
    int LoadFile(const QString& path, QString* reason = nullptr);
    // Plays the picture stretched into rect; a rectangle with left > right or
    // top > bottom mirrors it. Nothing without a picture.
    void Draw(HDC dc, const win::Rect& rect) const;
    // The placeable header and an independent copy of the other's picture;
    // when the other has none, this object keeps its own.
    void CopyFrom(const CMetaFile& other);
    // True when this object, once a fresh object given CopyFrom(other),
    // still equals what that copy of other would be now.
    bool IsCopyOf(const CMetaFile& other) const;
    // The record above, in both directions. Loading checks the byte count
    // against what the stream holds before it allocates; bytes that are not
    // an enhanced metafile leave the object without a picture.
    virtual void Serialize(core::Archive& ar);

    bool HasPicture() const { return m_hEnhMetaFile != nullptr; }

    std::array<std::uint8_t, kHeaderBytes> m_header{};
    std::unique_ptr<gdi::EmfMetaFile> m_hEnhMetaFile;
};

} // namespace model
