#include "model/GraphicObject.h"

#include "model/MetaFile.h"
#include "model/render/PictureCache.h"
#include "model/render/TextLayout.h"
#include "platform/services/Profile.h"

#include <atomic>
#include <cassert>
#include <cstring>

namespace model {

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
    // The video before its window; the images and the picture go as
    // members, with no new image revision (FreeImages) for an object that
    // is gone.
    m_pParagraph.reset();
    m_pVideo.reset();
    m_pVideoHost.reset();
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
    ObjectFields::operator=(source);
    m_bShown = source.m_bShown;
    const auto ownSizes = m_imageSize;
    m_imageSize = source.m_imageSize;
    m_nState = source.m_nState;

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

bool CGraphicObject::IsCopyOf(const CGraphicObject& source) const
{
    if (!SameFieldsAs(source) || m_bShown != source.m_bShown || m_nState != source.m_nState)
        return false;
    for (std::size_t slot = 0; slot < kImageCount; ++slot) {
        const SharedPixels& image = m_pImage[slot];
        // A clone's copy takes no images; any other copy shares the source's.
        if (m_bClone) {
            if (!image.empty() || m_imageSize[slot] != win::Size{})
                return false;
            continue;
        }
        const SharedPixels& theirs = source.m_pImage[slot];
        if (m_imageSize[slot] != source.m_imageSize[slot]
            || !(image.sharesWith(theirs) || (image.empty() && theirs.empty())))
            return false;
    }
    if (!m_pMetaFile || !source.m_pMetaFile)
        return !m_pMetaFile && !source.m_pMetaFile;
    return m_pMetaFile->IsCopyOf(*source.m_pMetaFile);
}

} // namespace model
