// The object record, its image block and its point list.

#include "model/GraphicObject.h"

#include "core/Archive.h"
#include "imaging/ImgResult.h"
#include "model/MetaFile.h"
#include "platform/win/Exceptions.h"

#include <new>

namespace model {

namespace {

constexpr int kReservedBlockStrings = 3;
constexpr int kReservedBlockInts = 6;
constexpr std::uint64_t kBytesPerPixel = 3;
constexpr std::uint64_t kBytesPerPoint = 8;
// The shortest string is its one-byte length prefix.
constexpr std::uint64_t kMinStringBytes = 1;

[[noreturn]] void badFormat(const char* what)
{
    throw win::ArchiveException(win::ArchiveException::Cause::BadFormat, what);
}

} // namespace

void CGraphicObject::Serialize(core::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(m_strCommand);
        ar.writeString(m_strParams);
        ar.writeString(m_strOverSound);
        ar.writeString(m_strClickSound);
        ar.writeString(m_strGroup);
        ar.writeInt32(m_nCommand);
        ar.writeInt32(m_nKind);
        ar.writeRect(m_rect);
        ar.writeString(m_strLabel);
        ar.writeInt32(m_nStyle);
        ar.writeInt32(m_nVariant);
        ar.writeInt32(m_bLockPos);
        ar.writeInt32(m_nVideoSpeed);
        ar.writeInt32(m_nReserved1);
        ar.writeString(m_strOverTarget);
        ar.writeString(m_strClickTarget1);
        ar.writeInt32(m_nOverAction);
        ar.writeInt32(m_nClickAction1);
        // Always written: the current layout has them.
        ar.writeString(m_strClickTarget2);
        ar.writeInt32(m_nClickAction2);
        ar.writeInt32(m_bActions);
        ar.writeInt32(m_bClone);
        if (!m_bClone)
            SerializeImageBlock(ar);
        SerializePoints(ar);
        ar.writeInt32(m_bHidden);
        ar.writeInt32(m_bHiddenInitial);
        ar.writeInt32(m_bShown);
        ar.writeInt32(m_nReserved2);
        ar.writeInt32(m_nReserved3);
        ar.writeInt32(m_rcSaved.left);
        ar.writeInt32(m_rcSaved.right);
        ar.writeInt32(m_rcSaved.top);
        ar.writeInt32(m_rcSaved.bottom);
        ar.writeDouble(m_dOpacity);
        ar.writeInt32(m_bAlpha);
        ar.writeInt32(m_nReserved4);
        ar.writeString(m_strText);
        ar.writeInt32(std::int32_t(m_members.size()));
        for (const auto& member : m_members)
            ar.writeString(member);
        StoreFont(ar);
        ar.writeInt32(m_pMetaFile ? 1 : 0);
        if (m_pMetaFile)
            m_pMetaFile->Serialize(ar);
        return;
    }

    ar.readString(m_strCommand);
    ar.readString(m_strParams);
    ar.readString(m_strOverSound);
    ar.readString(m_strClickSound);
    ar.readString(m_strGroup);
    m_nCommand = ar.readInt32();
    m_nKind = ar.readInt32();
    m_rect = ar.readRect();
    ar.readString(m_strLabel);
    m_nStyle = ar.readInt32();
    m_nVariant = ar.readInt32();
    m_bLockPos = ar.readInt32();
    m_nVideoSpeed = ar.readInt32();
    m_nReserved1 = ar.readInt32();
    ar.readString(m_strOverTarget);
    ar.readString(m_strClickTarget1);
    m_nOverAction = ar.readInt32();
    m_nClickAction1 = ar.readInt32();
    // Version-1 projects predate the second click target.
    if (ar.fileVersion() > 1) {
        ar.readString(m_strClickTarget2);
        m_nClickAction2 = ar.readInt32();
    }
    m_bActions = ar.readInt32();
    m_bClone = ar.readInt32();
    if (!m_bClone)
        SerializeImageBlock(ar);
    SerializePoints(ar);
    m_bHidden = ar.readInt32();
    m_bHiddenInitial = ar.readInt32();
    m_bShown = ar.readInt32();
    m_nReserved2 = ar.readInt32();
    m_nReserved3 = ar.readInt32();
    m_rcSaved.left = ar.readInt32();
    m_rcSaved.right = ar.readInt32();
    m_rcSaved.top = ar.readInt32();
    m_rcSaved.bottom = ar.readInt32();
    m_dOpacity = ar.readDouble();
    m_bAlpha = ar.readInt32();
    m_nReserved4 = ar.readInt32();
    ar.readString(m_strText);
    m_members.clear();
    const std::int32_t memberCount = ar.readInt32();
    if (memberCount > 0) {
        ar.requireCount(memberCount, kMinStringBytes);
        m_members.reserve(std::size_t(memberCount));
        for (std::int32_t i = 0; i < memberCount; ++i)
            m_members.push_back(ar.readString());
    }
    LoadFont(ar);
    if (ar.readInt32() != 0) {
        // Read aside and swapped in whole, so a damaged picture record leaves
        // no half-read picture behind.
        auto metaFile = std::make_unique<CMetaFile>();
        metaFile->Serialize(ar);
        m_pMetaFile = std::move(metaFile);
    }
}

void CGraphicObject::StoreFont(core::Archive& ar) const
{
    ar.writeInt32(m_logFont.lfHeight);
    ar.writeInt32(m_logFont.lfWidth);
    ar.writeInt32(m_logFont.lfEscapement);
    ar.writeInt32(m_logFont.lfOrientation);
    ar.writeInt32(m_logFont.lfWeight);
    ar.writeUInt8(m_logFont.lfItalic);
    ar.writeUInt8(m_logFont.lfUnderline);
    ar.writeUInt8(m_logFont.lfStrikeOut);
    ar.writeUInt8(m_logFont.lfCharSet);
    ar.writeUInt8(m_logFont.lfOutPrecision);
    ar.writeUInt8(m_logFont.lfClipPrecision);
    ar.writeUInt8(m_logFont.lfQuality);
    ar.writeUInt8(m_logFont.lfPitchAndFamily);
    ar.writeString(GetFaceName());
}

void CGraphicObject::LoadFont(core::Archive& ar)
{
    m_logFont.lfHeight = ar.readInt32();
    m_logFont.lfWidth = ar.readInt32();
    m_logFont.lfEscapement = ar.readInt32();
    m_logFont.lfOrientation = ar.readInt32();
    m_logFont.lfWeight = ar.readInt32();
    m_logFont.lfItalic = ar.readUInt8();
    m_logFont.lfUnderline = ar.readUInt8();
    m_logFont.lfStrikeOut = ar.readUInt8();
    m_logFont.lfCharSet = ar.readUInt8();
    m_logFont.lfOutPrecision = ar.readUInt8();
    m_logFont.lfClipPrecision = ar.readUInt8();
    m_logFont.lfQuality = ar.readUInt8();
    m_logFont.lfPitchAndFamily = ar.readUInt8();
    // A name too long for the field leaves the face as it was: for an object
    // made for loading, the profile's.
    std::string face;
    ar.readString(face);
    if (!SetFaceName(face) && m_bFaceFromProfile)
        SetFaceName(DefaultFaceName());
    m_bFaceFromProfile = false;
}

void CGraphicObject::SerializePoints(core::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(std::int32_t(m_points.size()));
        for (const auto& point : m_points) {
            ar.writeInt32(point.x);
            ar.writeInt32(point.y);
        }
        return;
    }
    m_points.clear();
    const std::int32_t count = ar.readInt32();
    if (count <= 0)
        return;
    ar.requireCount(count, kBytesPerPoint);
    m_points.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        win::Point point;
        point.x = ar.readInt32();
        point.y = ar.readInt32();
        m_points.push_back(point);
    }
}

void CGraphicObject::SerializeImageBlock(core::Archive& ar)
{
    if (ar.isStoring()) {
        for (const std::int32_t flag : m_bTransparent)
            ar.writeInt32(flag);
        for (const COLORREF colour : m_crColour)
            ar.writeInt32(std::int32_t(colour));
        for (int slot = 0; slot < kImageCount; ++slot)
            StoreImageSlot(ar, slot);
        for (const auto& offset : m_ptOffset) {
            ar.writeInt32(offset.x);
            ar.writeInt32(offset.y);
        }
        for (int i = 0; i < kReservedBlockStrings; ++i)
            ar.writeString({});
        for (int i = 0; i < kReservedBlockInts; ++i)
            ar.writeInt32(0);
        return;
    }
    for (std::int32_t& flag : m_bTransparent)
        flag = ar.readInt32();
    for (COLORREF& colour : m_crColour)
        colour = COLORREF(ar.readInt32());
    for (int slot = 0; slot < kImageCount; ++slot)
        LoadImageSlot(ar, slot);
    for (auto& offset : m_ptOffset) {
        offset.x = ar.readInt32();
        offset.y = ar.readInt32();
    }
    for (int i = 0; i < kReservedBlockStrings; ++i)
        ar.skipString();
    for (int i = 0; i < kReservedBlockInts; ++i)
        ar.readInt32();
}

void CGraphicObject::StoreImageSlot(core::Archive& ar, int slot) const
{
    const auto s = std::size_t(slot);
    const win::Size size = m_imageSize[s];
    // Pixels that do not match their size would make the whole file
    // unreadable; they are stored as no image, as drawing shows them.
    if (m_pImage[s].empty() || size.cx <= 0 || size.cy <= 0 ||
        m_pImage[s].size() != std::uint64_t(size.cx) * std::uint64_t(size.cy) * kBytesPerPixel) {
        ar.writeInt32(0);
        return;
    }
    ar.writeInt32(1);
    ar.writeInt32(size.cx);
    ar.writeInt32(size.cy);
    ar.writeBytesInPlace(m_pImage[s].data(), m_pImage[s].size());
}

void CGraphicObject::LoadImageSlot(core::Archive& ar, int slot)
{
    const auto s = std::size_t(slot);
    if (ar.readInt32() == 0)
        return;
    FreeImage(slot);
    const std::int32_t width = ar.readInt32();
    const std::int32_t height = ar.readInt32();
    if (width < 0 || height < 0)
        badFormat("an image has a negative size");
    // At most (2^31)^2 x 3: fits 64 bits.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * kBytesPerPixel;
    ar.requireBytes(bytes);
    // An image of no width or height counts as none, so nothing later
    // divides by its size.
    if (bytes == 0)
        return;
    // A picture the drawing layer cannot hold would load and draw blank:
    // it is refused as the memory it would need, as the image readers do.
    if (!imaging::pictureFits(std::uint64_t(width), std::uint64_t(height)))
        throw std::bad_alloc();
    // Read aside: a failure (memory, a file cut while read) leaves no image
    // of the wrong size; the reader of the whole file reports it. A small
    // picture stays in the archive's buffer, shared with its neighbours, until
    // it is first written; a large one is worth a block of its own.
    if (bytes < core::Archive::kLongBlock) {
        m_pImage[s] = SharedPixels::lent(ar.readShared(std::size_t(bytes)), std::size_t(bytes));
    } else {
        std::vector<std::uint8_t> pixels;
        ar.readBytes(pixels, std::size_t(bytes));
        m_pImage[s] = std::move(pixels);
    }
    m_imageSize[s] = {width, height};
}

} // namespace model
