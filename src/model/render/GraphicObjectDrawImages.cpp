// The image kinds of CGraphicObject: bitmaps (plain, keyed, blended),
// bitmap buttons and video stills.

#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"
#include "imaging/ImgResult.h"
#include "imaging/SurfaceBlend.h"
#include "model/GraphicObject.h"
#include "model/render/DrawScope.h"
#include "model/render/PictureCache.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Painting.h"
#include "platform/services/UiServices.h"

#include <QTransform>

#include <cmath>
#include <new>
#include <optional>

namespace model {

namespace {

struct ImageRef {
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int slot = 0;
    explicit operator bool() const { return pixels && width && height; }
};

ImageRef imageIn(const CGraphicObject& object, int slot)
{
    const auto s = std::size_t(slot);
    const win::Size size = object.m_imageSize[s];
    const auto& pixels = object.m_pImage[s];
    // The invariant says the block matches its size; a mismatch is drawn as
    // no image rather than read past its end.
    if (pixels.empty() || size.cx <= 0 || size.cy <= 0
        || pixels.size() != std::uint64_t(size.cx) * std::uint64_t(size.cy) * 3)
        return {};
    return {pixels.data(), std::uint32_t(size.cx), std::uint32_t(size.cy), slot};
}

// The working copy when the style asks for it and it exists, else the original.
ImageRef bitmapImage(const CGraphicObject& object)
{
    if (object.m_nStyle == 1) {
        if (ImageRef working = imageIn(object, 1))
            return working;
    }
    return imageIn(object, 0);
}

// Only images whose rectangle meets the area being painted are drawn.
bool visible(gdi::DeviceContext* dc, const ImageRef& image, int x, int y)
{
    return image && CGraphicObject::IntersectsClipBox(dc, x, y, int(image.width), int(image.height));
}

// The picture in the surface's form, kept by the object from one draw to
// the next; null when it cannot be made.
const QImage& deviceForm(CGraphicObject& object, const ImageRef& image)
{
    // Pictures the library refuses take its way, to fail as it does.
    static const QImage none;
    if (std::uint64_t(image.width) * image.height > imaging::maxPixels())
        return none;
    if (!object.m_pPictureCache)
        object.m_pPictureCache = std::make_unique<CGraphicObject::PictureCache>();
    return object.m_pPictureCache->formOf(image.slot, object.ImageRevision(), image.pixels, image.width, image.height);
}

// Through the device form where the context copies it unscaled, else from
// the RGB pixels; the same pixels either way.
int drawUnscaled(CGraphicObject& object, gdi::DeviceContext* dc, const ImageRef& image, int x, int y)
{
    if (!dc->isMonochrome() && dc->drawDevicePixels(x, y, deviceForm(object, image))) {
        ImgLastError = IMGERR_OK;
        return 1;
    }
    return ImgStretchDraw(dc, image.pixels, image.width, image.height, x, y, std::int32_t(image.width),
                          std::int32_t(image.height));
}

int drawKeyed(CGraphicObject& object, gdi::DeviceContext* dc, const ImageRef& image, int x, int y, COLORREF key)
{
    const COLORREF colorKey = key & 0xFFFFFF;
    if (!dc->isMonochrome() && dc->drawDevicePixels(x, y, deviceForm(object, image), &colorKey)) {
        ImgLastError = IMGERR_OK;
        return 1;
    }
    return ImgDrawTransparent(dc, image.pixels, image.width, image.height, x, y, key);
}

// The device rectangle of (x, y, width, height) when the context maps
// logical units to pixels by whole-pixel offsets alone.
std::optional<win::Rect> unscaledDeviceRect(const gdi::DeviceContext& dc, int x, int y, std::uint32_t width,
                                            std::uint32_t height)
{
    const QTransform t = dc.logicalToDevice();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || std::abs(t.dx()) > 1 << 30 || std::abs(t.dy()) > 1 << 30)
        return std::nullopt;
    const std::int64_t left = x + std::int64_t(t.dx());
    const std::int64_t top = y + std::int64_t(t.dy());
    if (left < INT32_MIN || top < INT32_MIN || left + width > INT32_MAX || top + height > INT32_MAX)
        return std::nullopt;
    return win::Rect{int(left), int(top), int(left + width), int(top + height)};
}

// Blends the picture onto the part of the surface at `place` (device
// pixels) that the clip lets through.
void blendOnSurface(gdi::DeviceContext& dc, const win::Rect& place, const imaging::SurfaceBlend& blend)
{
    QImage& surface = dc.image();
    std::uint32_t* bits = nullptr;
    const std::size_t stride = std::size_t(surface.bytesPerLine()) / 4;
    gdi::painting::forEachVisible(dc, QRect(place.left, place.top, place.width(), place.height()), [&](const QRect& r) {
        if (!bits)
            bits = reinterpret_cast<std::uint32_t*>(surface.bits());
        imaging::blendOntoSurface(blend, std::uint32_t(r.left() - place.left), std::uint32_t(r.top() - place.top),
                                  std::uint32_t(r.width()), std::uint32_t(r.height()),
                                  bits + std::size_t(r.top()) * stride + std::size_t(r.left()), stride);
    });
}

// What the context shows at (x, y, width, height), as an RgbBuffer block.
win::UniqueBlock captureUnder(gdi::DeviceContext* dc, int x, int y, std::uint32_t width, std::uint32_t height)
{
    auto memory = gdi::DeviceContext::createMemory(dc);
    auto bitmap = gdi::Bitmap::createCompatible(dc, int(width), int(height));
    if (!memory || !bitmap)
        return {};
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());
    if (!old)
        return {};
    memory->bitBlt(0, 0, int(width), int(height), dc, x, y, gdi::SRCCOPY);
    memory->selectBitmap(old);
    std::uint32_t capturedWidth = 0;
    std::uint32_t capturedHeight = 0;
    win::UniqueBlock block(ImgFromBitmap(bitmap.get(), &capturedWidth, &capturedHeight, nullptr));
    if (capturedWidth != width || capturedHeight != height)
        return {};
    return block;
}

} // namespace

int CGraphicObject::DrawBitmap(gdi::DeviceContext* dc)
{
    const ImageRef image = bitmapImage(*this);
    if (!visible(dc, image, m_rect.left, m_rect.top))
        return 0;
    return drawUnscaled(*this, dc, image, m_rect.left, m_rect.top);
}

int CGraphicObject::DrawBitmapKeyed(gdi::DeviceContext* dc)
{
    const ImageRef image = bitmapImage(*this);
    if (!visible(dc, image, m_rect.left, m_rect.top))
        return 0;
    return drawKeyed(*this, dc, image, m_rect.left, m_rect.top, m_crColour[0]);
}

int CGraphicObject::DrawBitmapAlpha(gdi::DeviceContext* dc)
{
    const ImageRef image = bitmapImage(*this);
    if (!visible(dc, image, m_rect.left, m_rect.top))
        return 0;
    const std::uint32_t w = image.width;
    const std::uint32_t h = image.height;
    const std::optional<win::Rect> place = dc->isMonochrome() ? std::nullopt
                                                              : unscaledDeviceRect(*dc, m_rect.left, m_rect.top, w, h);
    if (place) {
        // A colour context mapped without scaling: the blend of each pixel
        // under the picture is what a copy, the blend and drawing the copy
        // back give, done on the surface itself.
        imaging::SurfaceBlend blend;
        blend.pixels = image.pixels;
        blend.width = w;
        blend.height = h;
        if (const ImageRef alpha = imageIn(*this, 2)) {
            blend.alpha = alpha.pixels;
            blend.alphaWidth = alpha.width;
            blend.alphaHeight = alpha.height;
        }
        blend.opacity = m_dOpacity;
        blend.keyed = m_bTransparent[0] != 0;
        blend.key = m_crColour[0];
        blendOnSurface(*dc, *place, blend);
        // As the blend and the drawing leave it.
        ImgLastError = IMGERR_OK;
        return 1;
    }
    win::UniqueBlock under = captureUnder(dc, m_rect.left, m_rect.top, w, h);
    std::uint8_t* blend = under ? win::lockBlock(under.get()) : nullptr;
    if (!blend || win::blockSize(under.get()) < std::uint64_t(w) * h * 3) {
        // The capture is the only allocation that can fail here.
        app::showOutOfMemory();
        app::ui().endWaitCursor();
        return 0;
    }
    if (const ImageRef alpha = imageIn(*this, 2)) {
        BlendWithAlphaMap(blend, w, h, image.pixels, w, h, alpha.pixels, alpha.width, alpha.height, 0, 0,
                          m_dOpacity, m_crColour[0], m_bTransparent[0]);
    } else if (m_bTransparent[0]) {
        ImgBlendKeyed(blend, w, h, image.pixels, w, h, 0, 0, m_dOpacity, m_crColour[0]);
    } else {
        ImgBlend(blend, w, h, image.pixels, w, h, 0, 0, m_dOpacity);
    }
    const int result = ImgStretchDraw(dc, blend, w, h, m_rect.left, m_rect.top, std::int32_t(w), std::int32_t(h));
    win::unlockBlock(under.get());
    return result;
}

int CGraphicObject::DrawBitmapButton(gdi::DeviceContext* dc)
{
    int slot = 0;
    int x = m_rect.left;
    int y = m_rect.top;
    switch (m_nState) {
    case OBJSTATE_NORMAL:
        break;
    case OBJSTATE_MOUSEOVER:
    case OBJSTATE_PRESSED:
        slot = m_nState;
        x = render::addClamped(x, m_ptOffset[std::size_t(slot - 1)].x);
        y = render::addClamped(y, m_ptOffset[std::size_t(slot - 1)].y);
        break;
    default:
        return 0;
    }
    // A button without a highlight image is invisible while hovered.
    const ImageRef image = imageIn(*this, slot);
    if (!visible(dc, image, x, y))
        return 0;
    if (m_bTransparent[std::size_t(slot)])
        return drawKeyed(*this, dc, image, x, y, m_crColour[std::size_t(slot)]);
    return drawUnscaled(*this, dc, image, x, y);
}

int CGraphicObject::DrawVideo(gdi::DeviceContext* dc, int editing)
{
    if (const ImageRef still = imageIn(*this, 0)) {
        if (!visible(dc, still, m_rect.left, m_rect.top))
            return 0;
        return drawUnscaled(*this, dc, still, m_rect.left, m_rect.top);
    }
    if (!editing)
        return 0;
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    {
        render::ScopedPen pen(*dc, gdi::PS_SOLID, m_crColour[1]);
        dc->moveTo(l, t);
        dc->lineTo(r, t);
        dc->lineTo(r, b);
        dc->lineTo(l, b);
        dc->lineTo(l, t);
    }
    // In the context's own font and background mode.
    const COLORREF oldColor = dc->setTextColor(render::kBlack);
    dc->textOut(l, t, std::string_view("Video"));
    dc->setTextColor(oldColor);
    return 1;
}

} // namespace model
