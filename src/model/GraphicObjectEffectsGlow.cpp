// Drop shadows and glows made from a text, an image or a rectangle, and a
// text rendered into a keyed bitmap. Each fills a freshly made bitmap
// object before it is placed on a page, with the progress window up.

#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"
#include "imaging/ImgResult.h"
#include "model/GraphicObject.h"
#include "model/ports/Progress.h"
#include "model/render/DrawScope.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/services/UiServices.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

namespace model {

namespace {

// From this feather width on, the smoothing runs in cycles of three full
// passes, one cycle per pixel beyond the threshold less one.
constexpr std::int32_t kSmoothThresholdWidth = 11;
// Below the threshold one pass of this strength (percent) per pixel of width.
constexpr std::int32_t kStrengthPerWidth = 10;
constexpr std::int32_t kFullStrength = 100;
// The progress position of the first cycle.
constexpr std::int32_t kProgressOffset = 10;
constexpr std::int32_t kMaxMaskValue = 255;

using Pixels = std::vector<std::uint8_t>;

// Shows the registered progress window for one operation and closes it
// however the operation ends.
class ProgressScope {
public:
    ProgressScope(std::int32_t lower, std::int32_t upper) : m_progress(makeProgress())
    {
        if (m_progress)
            m_progress->start(lower, upper);
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->finish();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // Moves the window on; false when the user asked to stop.
    bool step(std::int32_t position)
    {
        if (!m_progress)
            return true;
        m_progress->step(position);
        return !m_progress->cancelled();
    }

private:
    std::unique_ptr<Progress> m_progress;
};

struct Extent {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

void reportOutOfMemory()
{
    app::showOutOfMemory();
    app::ui().endWaitCursor();
}

// The source enlarged by the feather width; nothing when the result would
// exceed what an image may hold (reported as out of memory by the callers).
std::optional<Extent> enlarged(std::int64_t width, std::int64_t height, std::int32_t feather)
{
    const std::int64_t w = std::max<std::int64_t>(width, 0) + feather;
    const std::int64_t h = std::max<std::int64_t>(height, 0) + feather;
    if (w > std::numeric_limits<std::int32_t>::max() || h > std::numeric_limits<std::int32_t>::max()
        || std::uint64_t(w) * std::uint64_t(h) > imaging::maxPixels())
        return std::nullopt;
    return Extent{std::int32_t(w), std::int32_t(h)};
}

// A zeroed RgbBuffer; nothing when the memory cannot be had.
std::optional<Pixels> newPixels(Extent size)
{
    try {
        return Pixels(std::size_t(size.width) * std::size_t(size.height) * 3);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Replaces an image slot by a zeroed block of the size. On failure reports,
// leaves the slot empty and returns false; a zero size also leaves the slot
// empty but is no failure.
bool replaceImage(CGraphicObject& object, int slot, Extent size)
{
    object.FreeImage(slot);
    std::optional<Pixels> pixels = newPixels(size);
    if (!pixels) {
        reportOutOfMemory();
        return false;
    }
    object.SetImage(slot, size.width, size.height, std::move(*pixels));
    return true;
}

// The smoothing schedule from the mask into image 3; the mask is worked on.
// False when the user stopped it between two cycles.
bool smoothInto(CGraphicObject& object, Pixels& mask, Extent size, std::int32_t feather, std::int32_t type,
                std::int32_t outerValue, ProgressScope& progress)
{
    std::uint8_t* image = object.m_pImage[2].data();
    const auto w = std::uint32_t(size.width);
    const auto h = std::uint32_t(size.height);
    if (feather < kSmoothThresholdWidth) {
        CGraphicObject::SmoothMask(mask.data(), image, w, h, feather * kStrengthPerWidth, outerValue, 0, type);
        return true;
    }
    for (std::int32_t k = 0; k < feather - (kSmoothThresholdWidth - 1); ++k) {
        if (!progress.step(k + kProgressOffset))
            return false;
        CGraphicObject::SmoothMask(mask.data(), image, w, h, kFullStrength, outerValue, 0, type);
        CGraphicObject::SmoothMask(image, mask.data(), w, h, kFullStrength, outerValue, 0, type);
        CGraphicObject::SmoothMask(mask.data(), image, w, h, kFullStrength, outerValue, 0, type);
    }
    return true;
}

// How a finished shadow or glow draws: its colour through the alpha map.
void drawThroughMask(CGraphicObject& object)
{
    // The images were filled in place after they were set: a picture kept
    // for drawing while the progress window showed must not stay.
    object.ImagesChanged();
    object.m_dOpacity = 1.0;
    object.m_nStyle = 0;
    object.m_bAlpha = 1;
    object.m_bTransparent[0] = 0;
}

// What covers the mask of an image or rectangle glow: every pixel, or with
// `pixels` and `keyed` those that differ from the key colour.
struct Shape {
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool keyed = false;
    COLORREF key = 0;

    bool covers(std::size_t row, std::size_t column) const
    {
        if (!keyed)
            return true;
        const std::uint8_t* p = pixels + (row * width + column) * 3;
        return !(p[0] == GetRValue(key) && p[1] == GetGValue(key) && p[2] == GetBValue(key));
    }
};

// 0 when the user stopped it, else 1.
std::int32_t makeShapeGlow(CGraphicObject& object, const Shape& shape, COLORREF colour, std::int32_t width,
                           std::int32_t type, std::int32_t opacity)
{
    ProgressScope progress(0, width);
    const std::int32_t feather = std::max(width, 0);
    const auto value = std::uint8_t(std::clamp(opacity, 0, kMaxMaskValue));
    const std::optional<Extent> size = enlarged(shape.width, shape.height, feather);
    std::optional<Pixels> mask = size ? newPixels(*size) : std::nullopt;
    if (!mask) {
        reportOutOfMemory();
        return 1;
    }
    if (!replaceImage(object, 0, *size))
        return 1;
    FillRgbBuffer(object.m_pImage[0].data(), std::uint32_t(size->width), std::uint32_t(size->height), colour);

    const std::size_t margin = std::size_t(feather / 2);
    const std::size_t stride = std::size_t(size->width) * 3;
    for (std::size_t i = 0; i < shape.height; ++i) {
        std::uint8_t* row = mask->data() + (margin + i) * stride + margin * 3;
        for (std::size_t j = 0; j < shape.width; ++j)
            if (shape.covers(i, j))
                row[j * 3] = row[j * 3 + 1] = row[j * 3 + 2] = value;
    }

    if (!replaceImage(object, 2, *size))
        return 1;
    if (!smoothInto(object, *mask, *size, feather, type, value, progress))
        return 0;
    drawThroughMask(object);
    return 1;
}

enum class Rendered { Done, NoPicture, OutOfMemory };

// Draws the source's lines into a bitmap of the size, `margin` pixels in
// from its top-left, the way text objects draw, and converts it into
// `out`. The bitmap is compatible with the view's context.
Rendered renderText(const CGraphicObject::EffectWindow* view, const CGraphicObject& text, Extent size,
                    std::int32_t margin, COLORREF ground, COLORREF ink, Pixels& out)
{
    const gdi::DeviceContext* compatible = view ? view->deviceContext() : nullptr;
    auto memory = gdi::DeviceContext::createMemory(compatible);
    auto bitmap = gdi::Bitmap::createCompatible(compatible, size.width, size.height);
    if (!memory || !bitmap)
        return Rendered::NoPicture;
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());
    if (!old)
        return Rendered::NoPicture;
    {
        render::fillSolid(*memory, {0, 0, size.width, size.height}, ground);
        render::ScopedTextState state(*memory, text.m_logFont);
        memory->setBkMode(gdi::TRANSPARENT);
        const std::int32_t style = text.m_nStyle;
        memory->setTextAlign((style == 1 ? gdi::TA_CENTER : style == 2 ? gdi::TA_RIGHT : gdi::TA_LEFT)
                             | gdi::TA_TOP);
        memory->setTextColor(ink);
        const std::int64_t textWidth = std::int64_t(text.m_rect.right) - text.m_rect.left;
        const std::int32_t x
            = render::addClamped(margin, style == 1 ? textWidth / 2 : style == 2 ? textWidth : 0);
        const std::vector<std::string_view> lines = CGraphicObject::SplitTextLines(text.m_strText);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const win::Size extent = memory->textExtent(lines[n]);
            memory->textOut(x, render::addClamped(margin, std::int64_t(n) * extent.cy), lines[n]);
        }
    }
    memory->selectBitmap(old);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    win::UniqueBlock block(ImgFromBitmap(bitmap.get(), &width, &height, nullptr));
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 3;
    if (!block || width != std::uint32_t(size.width) || height != std::uint32_t(size.height)
        || win::blockSize(block.get()) < bytes)
        return Rendered::NoPicture;
    out = win::takeBlockBytes(std::move(block), bytes);
    return Rendered::Done;
}

bool isText(const CGraphicObject* object)
{
    return object && object->m_nKind == KIND_TEXT;
}

} // namespace

std::int32_t CGraphicObject::MakeTextGlow(EffectWindow* view, const CGraphicObject* source, COLORREF colour,
                                          std::int32_t width, std::int32_t type, std::int32_t opacity)
{
    if (!isText(source))
        return 1;
    ProgressScope progress(0, width);
    const std::int32_t feather = std::max(width, 0);
    const win::Rect& r = source->m_rect;
    const std::optional<Extent> size
        = enlarged(std::int64_t(r.right) - r.left, std::int64_t(r.bottom) - r.top, feather);
    if (!size) {
        reportOutOfMemory();
        return 1;
    }
    // The mask: white text on black.
    Pixels mask;
    switch (renderText(view, *source, *size, feather / 2, render::kBlack, render::kWhite, mask)) {
    case Rendered::Done:
        break;
    case Rendered::OutOfMemory: reportOutOfMemory(); return 1;
    case Rendered::NoPicture: return 1;
    }
    if (!replaceImage(*this, 2, *size) || !replaceImage(*this, 0, *size))
        return 1;
    FillRgbBuffer(m_pImage[0].data(), std::uint32_t(size->width), std::uint32_t(size->height), colour);
    if (!smoothInto(*this, mask, *size, feather, type, opacity, progress))
        return 0;
    drawThroughMask(*this);
    return 1;
}

std::int32_t CGraphicObject::MakeImageGlow(const std::uint8_t* source, std::uint32_t sourceWidth,
                                           std::uint32_t sourceHeight, std::int32_t keyFlag, COLORREF key,
                                           COLORREF colour, std::int32_t width, std::int32_t type, std::int32_t opacity)
{
    // Without pixels there is no shape to follow.
    if (!source && sourceWidth != 0 && sourceHeight != 0)
        return 1;
    return makeShapeGlow(*this, Shape{source, sourceWidth, sourceHeight, source && keyFlag != 0, key}, colour, width,
                         type, opacity);
}

std::int32_t CGraphicObject::MakeRectGlow(std::int32_t rectWidth, std::int32_t rectHeight, std::int32_t, COLORREF,
                                          COLORREF colour, std::int32_t width, std::int32_t type, std::int32_t opacity)
{
    const Shape rectangle{nullptr, std::uint32_t(std::max(rectWidth, 0)), std::uint32_t(std::max(rectHeight, 0)),
                          false, 0};
    return makeShapeGlow(*this, rectangle, colour, width, type, opacity);
}

void CGraphicObject::TextToBitmap(EffectWindow* view, const CGraphicObject* source, COLORREF textColour)
{
    if (!isText(source))
        return;
    ProgressScope progress(0, 1);
    const win::Rect& r = source->m_rect;
    const std::optional<Extent> size = enlarged(std::int64_t(r.right) - r.left, std::int64_t(r.bottom) - r.top, 0);
    const COLORREF ground = textColour == render::kWhite ? render::kBlack : render::kWhite;
    Pixels pixels;
    const Rendered rendered
        = size ? renderText(view, *source, *size, 0, ground, textColour, pixels) : Rendered::OutOfMemory;
    if (rendered == Rendered::NoPicture)
        return;
    FreeImage(0);
    if (rendered == Rendered::OutOfMemory) {
        reportOutOfMemory();
        return;
    }
    SetImage(0, size->width, size->height, std::move(pixels));
    m_crColour[0] = ground;
    m_bTransparent[0] = 1;
    m_bAlpha = 0;
    m_dOpacity = 1.0;
    m_nStyle = 0;
}

} // namespace model
