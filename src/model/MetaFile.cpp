/*
 * Keeps a picture as an enhanced metafile together with the placeable header of the Windows
 * metafile it came from. A file is checked step by step, converted once and then held only in the
 * converted form, which drawing, copying, comparing and the archive all use. The header bytes are
 * zero when the file had no placeable header, and the bytes after that header are zero after a
 * file read; the comparison relies on this.
 */
#include "model/MetaFile.h"

#include "core/Archive.h"
#include "platform/framework/Document.h"
#include "platform/metafile/WmfReader.h"
#include "platform/services/UiServices.h"
#include "platform/win/ByteView.h"
#include "platform/win/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace model {

namespace {

bool readExactly(QIODevice& file, void* out, qint64 n)
{
    return file.read(static_cast<char*>(out), n) == n;
}

// An enhanced metafile begins with its header record (type 1) and bears the
// signature " EMF" 40 bytes in.
constexpr std::uint32_t kEmfHeaderRecord = 1;
constexpr qint64 kEmfSignatureAt = 40;

// The first field alone rules out an ordinary WMF: its leading bytes 01 00 09 00 read as
// 0x00090001, not 1. The check moves the file position, so Read seeks again before each later
// read.
bool isEnhancedMetafile(QIODevice& file, std::uint32_t first)
{
    std::uint8_t signature[4];
    return first == kEmfHeaderRecord && file.seek(kEmfSignatureAt) && readExactly(file, signature, 4)
        && win::ByteView(signature, 4).matchesAt(0, " EMF");
}

// Why a file gives no picture, for the load's message.
constexpr const char* kEndsInHeader = "The file ends inside its header.";
constexpr const char* kEnhanced = "It is an enhanced metafile (EMF); only Windows metafiles (WMF) are read.";
constexpr const char* kNotWmf = "It is not a Windows metafile.";
constexpr const char* kTooLarge = "It is larger than 256 MiB.";
constexpr const char* kDamaged = "Its records are damaged.";

} // namespace

CMetaFile::CMetaFile() = default;
CMetaFile::~CMetaFile() = default;

// Returns 1 with a picture, or 0 with the reason when the caller passed somewhere to put it. The
// old picture is dropped first, so a failed read leaves none.
int CMetaFile::Read(QIODevice& file, QString* reason)
{
    const auto fail = [reason](const char* why) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return 0;
    };
    m_hEnhMetaFile.reset();
    std::uint8_t key[4];
    if (!file.seek(0) || !readExactly(file, key, 4))
        return fail(kEndsInHeader);

    // Where the standard WMF header begins: at 0, or just after the placeable header when there is
    // one.
    qint64 start = 0;
    std::optional<gdi::WmfPlaceableHeader> placeable;
    const std::uint32_t first = *win::ByteView(key, 4).u32At(0);
    if (isEnhancedMetafile(file, first))
        return fail(kEnhanced);
    if (first == gdi::WmfPlaceableHeader::kKey) {
        std::array<std::uint8_t, gdi::WmfPlaceableHeader::kSize> head{};
        if (!file.seek(0) || !readExactly(file, head.data(), qint64(head.size())))
            return fail(kEndsInHeader);
        // Cleared first, since the copy fills only the front of m_header and bytes of an earlier
        // file would stay behind it.
        m_header.fill(0);
        std::copy(head.begin(), head.end(), m_header.begin());
        // If the parse gives nothing, the bytes are still kept and skipped, and the conversion
        // below gets a null placeable header.
        placeable = gdi::WmfPlaceableHeader::parse(head.data(), head.size());
        start = qint64(gdi::WmfPlaceableHeader::kSize);
    } else {
        m_header.fill(0);
    }

    std::uint8_t head[gdi::WmfPicture::kHeaderSize];
    if (!file.seek(start) || !readExactly(file, head, qint64(sizeof head)))
        return fail(kEndsInHeader);
    const std::optional<gdi::WmfPicture> wmf = gdi::parseWmfHeader(head, sizeof head);
    if (!wmf)
        return fail(kNotWmf);

    // The size field counts 16-bit words; check it against the file before
    // anything is allocated for it. A size beyond the file is met when the
    // records end within it.
    const std::uint64_t claimed = std::uint64_t(wmf->sizeWords) * 2;
    const std::uint64_t available = std::uint64_t(std::max<qint64>(0, file.size() - start));
    // A claim of 1000 words is 2000 bytes; with 1500 bytes left in the file, 1500 are read and
    // wmfLength decides whether the records end within them.
    const std::uint64_t toRead = std::min(claimed, available);
    // A claim shorter than the header itself cannot be true, and its buffer would not even hold
    // the header.
    if (claimed < gdi::WmfPicture::kHeaderSize)
        return fail(kDamaged);
    // The limit applies to what will be read, not to what is claimed, so a small file with a huge
    // size field is not refused here.
    if (toRead > kMaxMetafileBytes)
        return fail(kTooLarge);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(toRead));
    if (!file.seek(start) || !readExactly(file, bytes.data(), qint64(toRead))) {
        // The header was readable, so this is a reading error and the device's own text explains
        // it.
        if (reason)
            *reason = file.errorString();
        return 0;
    }
    const std::optional<std::uint64_t> length = gdi::wmfLength(bytes.data(), bytes.size());
    if (!length)
        return fail(kDamaged);
    // Keeps only the length wmfLength found, so bytes after the records do not reach the
    // conversion.
    bytes.resize(static_cast<std::size_t>(*length));
    m_hEnhMetaFile = gdi::EmfMetaFile::fromWinMetaFileBits(bytes.data(), bytes.size(),
                                                           placeable ? &*placeable : nullptr);
    return HasPicture() ? 1 : fail(kDamaged);
}

int CMetaFile::LoadFile(const QString& path, QString* reason)
{
    QFile file(path);
    if (QString why; !win::openRegularFile(file, why)) {
        // A caller that asks for the reason shows it in its own message; a box here as well would
        // report the failure twice.
        if (reason)
            *reason = why;
        else
            app::messageBox(app::fileOpenErrorMessage(path, why));
        return 0;
    }
    return Read(file, reason);
}

void CMetaFile::Draw(HDC dc, const win::Rect& rect) const
{
    if (dc && m_hEnhMetaFile)
        m_hEnhMetaFile->play(*dc, rect);
}

// Copies the placeable part of the header and builds a separate metafile from the other's bits.
void CMetaFile::CopyFrom(const CMetaFile& other)
{
    std::copy(other.m_header.begin(), other.m_header.begin() + gdi::WmfPlaceableHeader::kSize,
              m_header.begin());
    if (other.m_hEnhMetaFile) {
        const std::vector<std::uint8_t>& bits = other.m_hEnhMetaFile->bits();
        m_hEnhMetaFile = gdi::EmfMetaFile::fromBits(bits.data(), bits.size());
    }
}

// True when this object equals what CopyFrom would make of the other in a fresh object. The
// other's header bytes after the placeable part are therefore not compared, while this object's
// must be zero.
bool CMetaFile::IsCopyOf(const CMetaFile& other) const
{
    // A fresh object's header keeps zeros after the placeable header.
    const auto copied = m_header.begin() + gdi::WmfPlaceableHeader::kSize;
    if (!std::equal(m_header.begin(), copied, other.m_header.begin())
        || !std::all_of(copied, m_header.end(), [](std::uint8_t b) { return b == 0; }))
        return false;
    if (!other.m_hEnhMetaFile || !m_hEnhMetaFile)
        return !other.m_hEnhMetaFile && !m_hEnhMetaFile;
    return m_hEnhMetaFile->bits() == other.m_hEnhMetaFile->bits();
}

// The record is the whole of m_header, a 32-bit byte count and then that many bytes of the
// enhanced metafile. A count of 0 stands for no picture.
void CMetaFile::Serialize(core::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeBytes(m_header.data(), m_header.size());
        if (!m_hEnhMetaFile) {
            ar.writeInt32(0);
            return;
        }
        const std::vector<std::uint8_t>& bits = m_hEnhMetaFile->bits();
        ar.writeInt32(std::int32_t(std::uint32_t(bits.size())));
        ar.writeBytesInPlace(bits.data(), bits.size());
        return;
    }
    ar.readBytes(m_header.data(), m_header.size());
    // The count is unsigned but travels as a signed number: 3,000,000,000 is stored as
    // -1,294,967,296, and this cast restores it.
    const std::uint32_t n = std::uint32_t(ar.readInt32());
    m_hEnhMetaFile.reset();
    if (n == 0)
        return;
    // The count is put to the archive before a buffer is sized by it. The old picture is already
    // gone, so an exception from here on leaves the object without one.
    ar.requireBytes(n);
    std::vector<std::uint8_t> bits;
    ar.readBytes(bits, n);
    m_hEnhMetaFile = gdi::EmfMetaFile::fromBits(bits.data(), bits.size());
}

} // namespace model
