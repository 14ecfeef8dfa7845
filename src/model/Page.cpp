#include "model/Page.h"

#include "model/render/LabelIndex.h"

#include "core/Archive.h"
#include "core/PathTokens.h"
#include "platform/win/Exceptions.h"
#include "platform/win/WinPath.h"

#include <algorithm>

namespace model {

namespace {
// The shortest object record: a clone (no image block) of the first layout,
// every string empty.
constexpr std::uint64_t kMinObjectRecordBytes = 160;

std::uint64_t nextPageId()
{
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace

CPage::CPage()
    : m_pLabelIndex(std::make_unique<LabelIndex>()), m_nPageId(nextPageId()), m_strProgramDrive(win::programDrive()),
      m_strProgramFolder(win::programFolder())
{
}

CPage::~CPage() = default;

void CPage::FreeBackgroundPixels()
{
    m_pBackground.clear();
    m_pBackground.shrink_to_fit();
    m_nBackgroundWidth = 0;
    m_nBackgroundHeight = 0;
}

std::optional<std::size_t> CPage::FindObjectPosition(const CGraphicObject* object) const
{
    return m_pLabelIndex->position(m_pObjects, object);
}

CGraphicObject* CPage::FindObjectByLabel(const std::string& label) const
{
    return m_pLabelIndex->find(m_pObjects, label);
}

CGraphicObject* CPage::AppendObject(std::unique_ptr<CGraphicObject> object)
{
    m_pLabelIndex->sync(m_pObjects);
    m_pObjects.push_back(std::move(object));
    m_pLabelIndex->appended(m_pObjects);
    return m_pObjects.back().get();
}

void CPage::LabelsChanged()
{
    m_pLabelIndex->invalidate();
}

std::string CPage::ExpandPathTokens(const std::string& path) const
{
    return core::ExpandPathTokens(path, m_strProgramFolder, m_strProgramDrive);
}

void CPage::Serialize(core::Archive& ar)
{
    if (ar.isStoring()) {
        if (!HasBackgroundPixels())
            m_bHasImage = 0;
        ar.writeString(m_strName);
        ar.writeInt32(m_nObjectCounter);
        ar.writeString(m_strWave);
        ar.writeInt32(m_bLoopWave);
        ar.writeInt32(m_bKillSounds);
        ar.writeInt32(m_bHasImage);
        ar.writeInt32(m_bFromFirstPage);
        if (m_bHasImage) {
            ar.writeInt32(m_nBackgroundWidth);
            ar.writeInt32(m_nBackgroundHeight);
            ar.writeBytesInPlace(m_pBackground.data(), m_pBackground.size());
        }
        ar.writeInt32(std::int32_t(m_crBackground));
        ar.writeInt32(m_bTile);
        ar.writeInt32(m_nReserved);
        ar.writeInt32(std::int32_t(m_pObjects.size()));
        for (const auto& object : m_pObjects)
            object->Serialize(ar);
        for (int i = 0; i < 3; ++i)
            ar.writeString({});
        ar.writeInt32(m_bFromMasterPage);
        ar.writeInt32(0);
        ar.writeInt32(0);
        ar.writeInt32(m_nCDTrack);
        ar.writeInt32(0);
        ar.writeInt32(0);
        return;
    }

    // The cached bitmap shows the background before this record: a reloaded
    // page (the master page above all) would keep showing the old one.
    DeleteBackgroundBitmap();
    ar.readString(m_strName);
    m_nObjectCounter = ar.readInt32();
    ar.readString(m_strWave);
    m_bLoopWave = ar.readInt32();
    m_bKillSounds = ar.readInt32();
    m_bHasImage = ar.readInt32();
    m_bFromFirstPage = ar.readInt32();
    if (m_bHasImage) {
        FreeBackgroundPixels();
        const std::int32_t w = ar.readInt32();
        const std::int32_t h = ar.readInt32();
        if (w < 0 || h < 0)
            throw win::ArchiveException(win::ArchiveException::Cause::BadFormat,
                                        "a background image has a negative size");
        const std::uint64_t bytes = std::uint64_t(w) * std::uint64_t(h) * 3;
        ar.requireBytes(bytes);
        ar.readBytes(m_pBackground, std::size_t(bytes));
        // An image of no width or height counts as none.
        if (bytes == 0)
            FreeBackgroundPixels();
        else {
            m_nBackgroundWidth = w;
            m_nBackgroundHeight = h;
        }
    }
    m_crBackground = COLORREF(ar.readInt32());
    m_bTile = ar.readInt32();
    m_nReserved = ar.readInt32();
    m_pObjects.clear();
    m_pLabelIndex->invalidate();
    const std::int32_t count = ar.readInt32();
    // Every object record is longer than four bytes; the check only keeps a
    // hostile count from reserving memory the file cannot fill. The list is
    // reserved for as many records as the bytes left can hold.
    ar.requireCount(count, 4);
    m_pObjects.reserve(
        std::size_t(std::min<std::uint64_t>(std::uint64_t(count), ar.bytesLeft() / kMinObjectRecordBytes)));
    for (std::int32_t i = 0; i < count; ++i) {
        auto object = std::make_unique<CGraphicObject>(CGraphicObject::ForLoading{});
        object->Serialize(ar);
        m_pObjects.push_back(std::move(object));
    }
    for (int i = 0; i < 3; ++i)
        ar.skipString();
    m_bFromMasterPage = ar.readInt32();
    ar.readInt32();
    ar.readInt32();
    m_nCDTrack = ar.readInt32();
    ar.readInt32();
    ar.readInt32();
}

} // namespace model
