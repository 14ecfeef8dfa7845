// The page's background and objects, clone refresh and the editor's hit test.

#include "imaging/ImageLib.h"
#include "model/Page.h"
#include "model/render/DrawScope.h"
#include "model/render/LabelIndex.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/services/UiServices.h"

#include <array>
#include <new>

namespace model {

namespace {

constexpr int kPaletteSize = 255;

// Copies what a clone takes from its source: the images only when the
// source's or the clone's own changed since the last copy. Returns false
// when an image could not be copied; that slot of the clone is then empty.
bool refreshClone(CGraphicObject& clone, const CGraphicObject& source)
{
    clone.m_rect.right =
        render::addClamped(clone.m_rect.left, std::int64_t(source.m_rect.right) - source.m_rect.left);
    clone.m_rect.bottom =
        render::addClamped(clone.m_rect.top, std::int64_t(source.m_rect.bottom) - source.m_rect.top);
    clone.m_nKind = source.m_nKind;
    clone.m_bTransparent = source.m_bTransparent;
    clone.m_ptOffset = source.m_ptOffset;
    clone.m_crColour = source.m_crColour;
    if (clone.m_nCloneSourceRevision == source.ImageRevision() && clone.m_nCloneOwnRevision == clone.ImageRevision())
        return true;
    for (int slot = 0; slot < CGraphicObject::kImageCount; ++slot) {
        const auto s = std::size_t(slot);
        if (!source.HasImage(slot))
            continue;
        try {
            // Same size as last time (the usual case): no allocation, one copy.
            clone.m_pImage[s].assign(source.m_pImage[s].begin(), source.m_pImage[s].end());
            clone.m_imageSize[s] = source.m_imageSize[s];
        } catch (const std::bad_alloc&) {
            clone.FreeImage(slot);
            return false;
        }
    }
    // A clone of this clone sees the new pixels.
    clone.ImagesChanged();
    clone.m_nCloneSourceRevision = source.ImageRevision();
    clone.m_nCloneOwnRevision = clone.ImageRevision();
    return true;
}

} // namespace

std::unique_ptr<gdi::Palette> CPage::MakePagePalette()
{
    // Every page makes one, a load several: the entries are worked out once.
    static const std::array<gdi::PaletteEntry, kPaletteSize> entries = [] {
        std::array<gdi::PaletteEntry, kPaletteSize> e;
        for (int i = 0; i < kPaletteSize; ++i)
            e[std::size_t(i)] = {std::uint8_t((16 * i) % 256), std::uint8_t((4 * i) % 256), std::uint8_t(i), 0};
        return e;
    }();
    return gdi::Palette::create(entries.data(), kPaletteSize);
}

void CPage::MakeBackgroundBitmap()
{
    DeleteBackgroundBitmap();
    if (!HasBackgroundPixels())
        return;
    m_hBackgroundBitmap.reset(ImgToBitmap(m_pBackground.data(), std::uint32_t(m_nBackgroundWidth),
                                          std::uint32_t(m_nBackgroundHeight), m_palette.get()));
    if (m_hBackgroundBitmap)
        m_pBitmapSource = m_pBackground.data();
}

void CPage::DeleteBackgroundBitmap()
{
    m_hBackgroundBitmap.reset();
    m_pBitmapSource = nullptr;
}

CPage* CPage::BackgroundSource(CPage* firstPage)
{
    return firstPage && firstPage != this && m_bFromFirstPage ? firstPage : this;
}

void CPage::DrawBackground(gdi::DeviceContext* dc, CPage* firstPage)
{
    if (!dc)
        return;
    if (CPage* source = BackgroundSource(firstPage); source != this) {
        // The first page draws in this page's size.
        source->m_nPageWidth = m_nPageWidth;
        source->m_nPageHeight = m_nPageHeight;
        source->DrawBackground(dc, nullptr);
        return;
    }
    if (!m_bHasImage) {
        render::fillSolid(*dc, {0, 0, m_nPageWidth, m_nPageHeight}, m_crBackground);
        return;
    }
    if (!HasBackgroundPixels())
        return;
    const int iw = m_nBackgroundWidth;
    const int ih = m_nBackgroundHeight;
    if (iw <= 0 || ih <= 0)
        return;
    // Pixels replaced since the bitmap was made.
    if (m_hBackgroundBitmap && (m_pBitmapSource != m_pBackground.data() || m_hBackgroundBitmap->width() != iw
                                || m_hBackgroundBitmap->height() != ih))
        DeleteBackgroundBitmap();
    if (!m_hBackgroundBitmap)
        MakeBackgroundBitmap();
    const bool printing = dc->isPrinting();
    if (!printing && !m_hBackgroundBitmap)
        return;

    std::unique_ptr<gdi::DeviceContext> memory;
    gdi::Bitmap* oldBitmap = nullptr;
    gdi::Palette* oldPalette = nullptr;
    if (!printing) {
        if (dc->deviceCaps(gdi::RASTERCAPS) & gdi::RC_PALETTE) {
            oldPalette = dc->selectPalette(m_palette.get());
            dc->realizePalette();
        }
        memory = gdi::DeviceContext::createMemory(dc);
        oldBitmap = memory->selectBitmap(m_hBackgroundBitmap.get());
        if (!oldBitmap) {
            if (oldPalette)
                dc->selectPalette(oldPalette);
            return;
        }
    }
    const auto copyAt = [&](int x, int y, int width, int height) {
        if (printing)
            ImgStretchDraw(dc, m_pBackground.data(), std::uint32_t(iw), std::uint32_t(ih), x, y, width, height);
        else
            dc->bitBlt(x, y, width, height, memory.get(), 0, 0, gdi::SRCCOPY);
    };

    if (!m_bTile) {
        if (printing)
            copyAt(0, 0, m_nPageWidth, m_nPageHeight);
        else
            copyAt(0, 0, iw, ih);
    } else {
        const std::int64_t columns = (std::int64_t(m_nPageWidth) + iw + 1) / iw;
        const std::int64_t rows = (std::int64_t(m_nPageHeight) + ih + 1) / ih;
        // Only the tiles that meet the clip box: the rest would be clipped
        // away, and a large page with a small image has very many.
        win::Rect clip;
        if (dc->clipBox(&clip) == gdi::REGION_ERROR || clip.isEmpty())
            clip = {};
        const std::int64_t firstColumn = std::max<std::int64_t>(0, clip.left / iw);
        const std::int64_t firstRow = std::max<std::int64_t>(0, clip.top / ih);
        const std::int64_t lastColumn = std::min<std::int64_t>(columns, (std::int64_t(clip.right) + iw - 1) / iw);
        const std::int64_t lastRow = std::min<std::int64_t>(rows, (std::int64_t(clip.bottom) + ih - 1) / ih);
        for (std::int64_t r = firstRow; r < lastRow; ++r) {
            for (std::int64_t c = firstColumn; c < lastColumn; ++c)
                copyAt(int(c * iw), int(r * ih), iw, ih);
        }
        // Nothing of the tiles may show beyond the page.
        const int pw = m_nPageWidth, ph = m_nPageHeight;
        render::fillSolid(*dc, {0, render::addClamped(ph, 1), render::addClamped(pw, 1), render::addClamped(ph, ih)},
                          render::kWhite);
        render::fillSolid(*dc, {render::addClamped(pw, 1), 0, render::addClamped(pw, iw), render::addClamped(ph, ih)},
                          render::kWhite);
    }

    if (memory)
        memory->selectBitmap(oldBitmap);
    if (oldPalette)
        dc->selectPalette(oldPalette);
}

void CPage::DrawObjects(gdi::DeviceContext* dc, int mode, const std::vector<std::string>* labels, int force)
{
    m_pLabelIndex->refresh(m_pObjects);
    for (const auto& object : m_pObjects) {
        if (object->m_bClone) {
            // A clone whose source is gone keeps its last size and images.
            if (const CGraphicObject* source = m_pLabelIndex->find(m_pObjects, object->m_strText);
                source && source != object.get()) {
                if (!refreshClone(*object, *source)) {
                    app::showOutOfMemory();
                    app::ui().endWaitCursor();
                    return;
                }
            }
        }
        if (!labels) {
            object->Draw(dc, mode, 0);
            continue;
        }
        for (const std::string& label : *labels) {
            if (label == object->m_strLabel)
                object->Draw(dc, mode, force);
        }
    }
}

CGraphicObject* CPage::HitTestForEdit(int x, int y, int margin) const
{
    for (auto it = m_pObjects.rbegin(); it != m_pObjects.rend(); ++it) {
        const CGraphicObject& object = **it;
        if (object.HitTest(x, y, margin) && !object.m_bHidden && object.m_strGroup.empty() && !object.m_bLockPos)
            return it->get();
    }
    return nullptr;
}

} // namespace model
