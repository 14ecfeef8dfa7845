/*
 * Paints a checkerboard and, over it, one picture of a graphic object in one of three ways: plain,
 * with a key colour left out, or blended. Blending happens in memory: the checkerboard just
 * painted is read back from the context, the picture is mixed into those bytes, and the result is
 * drawn over the same place. The checkerboard therefore has to be painted before anything else.
 * When there is no object, no usable picture or no captured background, painting stops and the
 * checkerboard stands alone.
 */
#include "editor/controls/BitmapPreview.h"

#include "editor/controls/Checkerboard.h"
#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"
#include "model/GraphicObject.h"
#include "platform/framework/Document.h"
#include "platform/framework/WidgetDc.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <new>
#include <vector>

using namespace model;

namespace editor {

namespace {

struct Shown {
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Gives one of the object's image slots, or an empty Shown when the slot has no image or a size
// that is not positive. The pixels still belong to the object, so the result must not outlive it
// or a change of its images.
Shown slotOf(const CGraphicObject& object, int slot)
{
    const win::Size size = object.m_imageSize[std::size_t(slot)];
    if (!object.HasImage(slot) || size.cx <= 0 || size.cy <= 0)
        return {};
    return {object.m_pImage[std::size_t(slot)].data(), std::uint32_t(size.cx), std::uint32_t(size.cy)};
}

// Image 2 when the style asks for it and it exists, else image 1.
Shown shownImage(const CGraphicObject& object)
{
    if (object.m_nStyle == 1 && object.HasImage(1))
        return slotOf(object, 1);
    return slotOf(object, 0);
}

// What the context shows at (0, 0, width, height) as RgbBuffer bytes; empty
// when it cannot be had.
std::vector<std::uint8_t> captureUnder(gdi::DeviceContext& dc, std::uint32_t width, std::uint32_t height)
{
    auto memory = gdi::DeviceContext::createMemory(&dc);
    auto bitmap = gdi::Bitmap::createCompatible(&dc, int(width), int(height));
    if (!memory || !bitmap)
        return {};
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());
    if (!old)
        return {};
    memory->bitBlt(0, 0, int(width), int(height), &dc, 0, 0, gdi::SRCCOPY);
    // The bitmap is taken out of the context before its pixels are read. It is also declared after
    // the context and so destroyed before it, and must not be selected any more by then.
    memory->selectBitmap(old);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    win::UniqueBlock block(ImgFromBitmap(bitmap.get(), &w, &h, nullptr));
    // Three bytes per pixel with no row padding: 5 x 2 pixels take 30 bytes. The size read back
    // has to match the requested one, since the blend is told that the buffer has the picture's
    // dimensions.
    const std::size_t bytes = std::size_t(width) * height * 3;
    if (w != width || h != height)
        return {};
    return win::takeBlockBytes(std::move(block), bytes);
}

} // namespace

CBitmapPreview::CBitmapPreview(QWidget* parent) : QWidget(parent)
{
    // The preview paints every pixel it shows itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBitmapPreview::~CBitmapPreview() = default;

void CBitmapPreview::paintEvent(QPaintEvent*)
{
    WidgetDc painter(*this);
    gdi::DeviceContext& dc = painter.dc();
    const int w = width();
    const int h = height();
    editor::drawCheckerboard(dc, kCells, kCells, w / kCells, h / kCells);
    if (!m_pObject)
        return;
    const Shown image = shownImage(*m_pObject);
    if (!image.pixels)
        return;
    // Only the picture is copied, so the checkerboard stays visible beside
    // and below a small one.
    const int copyWidth = std::min(w, int(std::min<std::uint32_t>(image.width, 0x7FFFFFFF)));
    // The limit keeps the cast to int from going negative; the smaller of control and picture then
    // counts, so a picture 300 high in a control 200 high is copied 200 high.
    const int copyHeight = std::min(h, int(std::min<std::uint32_t>(image.height, 0x7FFFFFFF)));
    if (m_bAlpha) {
        // The capture has the picture's full size, not the clipped one, because the blend
        // functions get the same width and height for both buffers.
        std::vector<std::uint8_t> under = captureUnder(dc, image.width, image.height);
        if (under.empty())
            return;
        // Slot 2 holds the alpha map. When it is there, it is used together with opacity and key
        // colour; without it, the transparency flag decides between the keyed and the plain blend.
        const Shown alpha = slotOf(*m_pObject, 2);
        if (alpha.pixels)
            BlendWithAlphaMap(under.data(), image.width, image.height, image.pixels, image.width, image.height,
                              alpha.pixels, alpha.width, alpha.height, 0, 0, m_dOpacity, m_crKey, m_bTransparent);
        else if (m_bTransparent)
            ImgBlendKeyed(under.data(), image.width, image.height, image.pixels, image.width, image.height, 0, 0,
                          m_dOpacity, m_crKey);
        else
            ImgBlend(under.data(), image.width, image.height, image.pixels, image.width, image.height, 0, 0,
                     m_dOpacity);
        ImgDraw(&dc, under.data(), image.width, image.height, 0, 0, copyWidth, copyHeight, nullptr);
    } else if (m_bTransparent) {
        ImgDrawTransparent(&dc, image.pixels, image.width, image.height, 0, 0, m_crKey);
    } else {
        ImgDraw(&dc, image.pixels, image.width, image.height, 0, 0, copyWidth, copyHeight, nullptr);
    }
}

} // namespace editor
