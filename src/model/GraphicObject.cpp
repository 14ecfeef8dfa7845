#include "model/GraphicObject.h"

#include "model/MetaFile.h"
#include "model/render/PictureCache.h"
#include "model/render/TextLayout.h"
#include "platform/services/Profile.h"

#include <atomic>
#include <cassert>
#include <cstring>

namespace {

constexpr const char* kFontSection = "Font";
constexpr std::uint8_t kDefaultPitchAndFamily = 32;

std::uint64_t nextImageRevision()
{
    static std::atomic<std::uint64_t> counter = 0;
    return ++counter;
}

std::atomic<std::uint64_t> profileFontReads = 0;
// The font of the innermost FontDefaultsScope of this thread.
thread_local const CGraphicObject::FontDefaultsScope* scopedFont = nullptr;

// Taken only when it fits with its terminator.
bool setFaceName(LOGFONT& font, const std::string& name)
{
    if (name.size() > CGraphicObject::kMaxFaceNameLength)
        return false;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, name.data(), name.size());
    return true;
}

} // namespace

LOGFONT CGraphicObject::ProfileFont()
{
    using app::Profile;
    ++profileFontReads;
    LOGFONT font;
    font.lfHeight = Profile::getInt(kFontSection, "Height", 20);
    font.lfWidth = Profile::getInt(kFontSection, "Width", 0);
    font.lfEscapement = Profile::getInt(kFontSection, "Escape", 0);
    font.lfOrientation = Profile::getInt(kFontSection, "Orient", 0);
    font.lfWeight = Profile::getInt(kFontSection, "Weight", 400);
    // The profile holds an int; the field keeps its low byte, as a BYTE
    // assignment would.
    font.lfItalic = std::uint8_t(Profile::getInt(kFontSection, "Italic", 0));
    font.lfPitchAndFamily = kDefaultPitchAndFamily;
    setFaceName(font, Profile::getString(kFontSection, "Name", "Arial"));
    return font;
}

std::uint64_t CGraphicObject::ProfileFontReads()
{
    return profileFontReads;
}

CGraphicObject::FontDefaultsScope::FontDefaultsScope() : m_pOuter(scopedFont)
{
    scopedFont = this;
}

const LOGFONT& CGraphicObject::FontDefaultsScope::font() const
{
    if (!m_font)
        m_font = ProfileFont();
    return *m_font;
}

CGraphicObject::FontDefaultsScope::~FontDefaultsScope()
{
    scopedFont = m_pOuter;
}

CGraphicObject::CGraphicObject() : m_nImageRevision(nextImageRevision())
{
    m_logFont = scopedFont ? scopedFont->font() : ProfileFont();
}

CGraphicObject::CGraphicObject(ForLoading) : m_nImageRevision(nextImageRevision()), m_bFaceFromProfile(true)
{
}

CGraphicObject::~CGraphicObject()
{
    m_pParagraph.reset();
    m_pVideo.reset();
    m_pVideoHost.reset();
    FreeImages();
    m_pMetaFile.reset();
}

void CGraphicObject::FreeImage(int slot)
{
    assert(slot >= 0 && slot < kImageCount);
    m_pImage[std::size_t(slot)].clear();
    m_imageSize[std::size_t(slot)] = {};
    ImagesChanged();
}

void CGraphicObject::ImagesChanged()
{
    m_nImageRevision = nextImageRevision();
}

void CGraphicObject::FreeImages()
{
    for (int slot = 0; slot < kImageCount; ++slot)
        FreeImage(slot);
}

void CGraphicObject::SetImage(int slot, std::int32_t width, std::int32_t height, SharedPixels pixels)
{
    assert(slot >= 0 && slot < kImageCount && width >= 0 && height >= 0);
    assert(pixels.size() == std::uint64_t(width) * std::uint64_t(height) * 3);
    FreeImage(slot);
    if (pixels.empty())
        return;
    m_pImage[std::size_t(slot)] = std::move(pixels);
    m_imageSize[std::size_t(slot)] = {width, height};
    ImagesChanged();
}

namespace {
std::string faceName(const LOGFONT& font)
{
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
}
} // namespace

std::string CGraphicObject::GetFaceName() const
{
    return faceName(m_logFont);
}

std::string CGraphicObject::DefaultFaceName()
{
    return faceName(scopedFont ? scopedFont->font() : ProfileFont());
}

bool CGraphicObject::SetFaceName(const std::string& name)
{
    return setFaceName(m_logFont, name);
}

CGraphicObject& CGraphicObject::CopyFrom(const CGraphicObject& source)
{
    if (&source == this)
        return *this;

    m_pMetaFile.reset();
    if (source.m_pMetaFile) {
        m_pMetaFile = std::make_unique<CMetaFile>();
        m_pMetaFile->CopyFrom(*source.m_pMetaFile);
    }
    m_members = source.m_members;

    m_nKind = source.m_nKind;
    m_bClone = source.m_bClone;
    m_bActions = source.m_bActions;
    m_rect = source.m_rect;
    m_strText = source.m_strText;
    m_strLabel = source.m_strLabel;
    m_nStyle = source.m_nStyle;
    m_nVariant = source.m_nVariant;
    m_bLockPos = source.m_bLockPos;
    m_nVideoSpeed = source.m_nVideoSpeed;
    m_nReserved1 = source.m_nReserved1;
    m_nReserved2 = source.m_nReserved2;
    m_nReserved3 = source.m_nReserved3;
    m_nReserved4 = source.m_nReserved4;
    m_strOverTarget = source.m_strOverTarget;
    m_strClickTarget1 = source.m_strClickTarget1;
    m_strClickTarget2 = source.m_strClickTarget2;
    m_nOverAction = source.m_nOverAction;
    m_nClickAction1 = source.m_nClickAction1;
    m_nClickAction2 = source.m_nClickAction2;
    m_bHidden = source.m_bHidden;
    m_bHiddenInitial = source.m_bHiddenInitial;
    m_bTransparent = source.m_bTransparent;
    m_bShown = source.m_bShown;
    const auto ownSizes = m_imageSize;
    m_imageSize = source.m_imageSize;
    m_ptOffset = source.m_ptOffset;
    m_crColour = source.m_crColour;
    m_logFont = source.m_logFont;
    m_nCommand = source.m_nCommand;
    m_strCommand = source.m_strCommand;
    m_strParams = source.m_strParams;
    m_strOverSound = source.m_strOverSound;
    m_strClickSound = source.m_strClickSound;
    m_strGroup = source.m_strGroup;
    m_nState = source.m_nState;
    m_rcSaved = source.m_rcSaved;
    m_dOpacity = source.m_dOpacity;
    m_bAlpha = source.m_bAlpha;

    m_points = source.m_points;

    ImagesChanged();
    if (m_bClone) {
        // A clone's images come from its source at drawing time; its own
        // stay, and their sizes must describe them, not the source's.
        for (std::size_t slot = 0; slot < kImageCount; ++slot)
            m_imageSize[slot] = m_pImage[slot].empty() ? win::Size{} : ownSizes[slot];
        return *this;
    }
    // Shared, not copied: whichever object writes an image first gets its
    // own pixels then.
    m_pImage = source.m_pImage;
    return *this;
}
