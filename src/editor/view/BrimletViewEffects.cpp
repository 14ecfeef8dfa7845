// The Effects menu on the current object. A bitmap keeps its original image
// (image 1) untouched: sharpen, blur, the flips, gray, tile and crop build or
// rework a working image (image 2) beside it, and the style says which of
// the two shows. Restore Original shows the original again; Make new
// Original keeps the working image for good. The flips of a metafile toggle
// its flip setting. A resize with the tracker resamples the original, and
// the crop band's rectangle cuts the picture shown.
//
// Every effect computes its new picture first and gives it to the object
// only when it is complete, so running out of memory or the user's Cancel
// on a long run leaves the object as it was. Effects mark the document
// modified: they change what the project stores.

#include "editor/view/BrimletView.h"

#include "editor/resources/CommandIds.h"
#include "editor/view/CommandScope.h"
#include "editor/view/EffectProgress.h"
#include "imaging/ImageLib.h"
#include "model/BrimletDoc.h"
#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"

#include <algorithm>
#include <new>
#include <optional>

using namespace model;

namespace editor {

namespace {

using Pixels = std::vector<std::uint8_t>;

// Strengths of the first sharpen or blur of the original, and of each one
// after it on the working image.
constexpr std::int32_t kFirstStrength = 50;
constexpr std::int32_t kFurtherStrength = 10;

constexpr const char* kResizeFirst = "You have to resize the object first !";
constexpr const char* kTileAdvice = "Resizing this object will Restore the original image.\n"
                                    "To make the tile permanet select \"Make new Original\" from Effect menu";
constexpr const char* kNothingToCrop = "Nothing to crop!\n You have to crop insid the selected image.";
constexpr const char* kCropAdvice = "Resizing this object will Restore the original image.\n"
                                    "To make the crop permanet select \"Make new Original\" from Effect menu";
constexpr const char* kResampleAdvice = "To Restore the original size click \"Restore original\" from menu Effects\n"
                                        "To maintain aspect ratio hold down CTRL during resizing.";
constexpr const char* kMakeOriginalQuestion =
    "This will make all changes in this bitmap permanent.\n"
    "You will be not able to restore the original image with Restore Original.\nDo you want to continue?";

// An image slot of an object as the image library takes it.
struct Picture {
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool empty() const { return !pixels || width == 0 || height == 0; }
    std::size_t rowBytes() const { return std::size_t(width) * 3; }
    std::size_t bytes() const { return rowBytes() * height; }
    const std::uint8_t* row(std::uint32_t y) const { return pixels + rowBytes() * y; }
};

Picture imageOf(const CGraphicObject& object, int slot)
{
    if (!object.HasImage(slot))
        return {};
    const win::Size size = object.m_imageSize[std::size_t(slot)];
    return {object.m_pImage[std::size_t(slot)].data(), std::uint32_t(size.cx), std::uint32_t(size.cy)};
}

bool isBitmap(const CGraphicObject* object)
{
    return object && object->m_nKind == KIND_BITMAP;
}

// A working image counts only while the object shows it: a style 1 object
// without one shows its original.
bool showsWorkingImage(const CGraphicObject& object)
{
    return object.m_nStyle == 1 && object.HasImage(1);
}

// What the object shows, and so what a further effect starts from.
Picture shownImage(const CGraphicObject& object)
{
    return imageOf(object, showsWorkingImage(object) ? 1 : 0);
}

// A block for a new picture; nothing, after the framework's message, when
// the memory cannot be had.
std::optional<Pixels> allocate(std::size_t bytes)
{
    try {
        return Pixels(bytes);
    } catch (const std::bad_alloc&) {
        app::showOutOfMemory();
        return std::nullopt;
    }
}

std::optional<Pixels> copyOf(const Picture& picture)
{
    try {
        return Pixels(picture.pixels, picture.pixels + picture.bytes());
    } catch (const std::bad_alloc&) {
        app::showOutOfMemory();
        return std::nullopt;
    }
}

// The picture resampled to width x height; nothing when there is no
// memory or the library refuses.
std::optional<Pixels> resampled(const Picture& source, std::uint32_t width, std::uint32_t height)
{
    if (source.empty() || width == 0 || height == 0)
        return std::nullopt;
    std::optional<Pixels> out = allocate(std::size_t(width) * height * 3);
    if (!out || !ImgResize(source.pixels, source.width, source.height, out->data(), width, height))
        return std::nullopt;
    return out;
}

using Filter = int (*)(const std::uint8_t*, std::uint8_t*, std::uint32_t, std::uint32_t, std::int32_t);

// ImgSharpen or ImgBlur from the picture into `out`. In bands, each band is
// filtered with the row above and below it, which its edge rows read, and
// only its own rows are kept: the bytes are those of one call on the whole.
bool filterRows(Filter filter, const Picture& source, std::uint8_t* out, std::int32_t strength,
                EffectProgress& progress)
{
    if (!progress.shown()) {
        filter(source.pixels, out, source.width, source.height, strength);
        return true;
    }
    Pixels scratch;
    const std::size_t stride = source.rowBytes();
    return progress.runRows(source.height, [&](std::uint32_t first, std::uint32_t last) {
        const std::uint32_t top = first > 0 ? first - 1 : 0;
        const std::uint32_t bottom = last < source.height ? last + 1 : source.height;
        scratch.resize(stride * (bottom - top));
        filter(source.row(top), scratch.data(), source.width, bottom - top, strength);
        std::copy_n(scratch.data() + stride * (first - top), stride * (last - first), out + stride * first);
    });
}

using InPlace = int (*)(std::uint8_t*, std::uint32_t, std::uint32_t);

// ImgMirror or ImgMakeGray, which work row by row, on every row of `pixels`.
bool inPlaceRows(InPlace operation, Pixels& pixels, std::uint32_t width, std::uint32_t height,
                 EffectProgress& progress)
{
    const std::size_t stride = std::size_t(width) * 3;
    return progress.runRows(height, [&](std::uint32_t first, std::uint32_t last) {
        operation(pixels.data() + stride * first, width, last - first);
    });
}

} // namespace

void CBrimletView::registerEffectCommands()
{
    const auto enableIf = [](auto rule) { return [rule](app::CommandUi& ui) { ui.enable(rule()); }; };
    const auto bitmap = [this] { return isBitmap(m_pCurrentObject); };
    const auto flippable = [this] {
        return m_pCurrentObject
               && (m_pCurrentObject->m_nKind == KIND_BITMAP || m_pCurrentObject->m_nKind == KIND_METAFILE);
    };
    const auto working = [this] { return isBitmap(m_pCurrentObject) && m_pCurrentObject->m_nStyle == 1; };
    const auto shadowSource = [this] {
        if (!m_pCurrentObject)
            return false;
        switch (m_pCurrentObject->m_nKind) {
        case KIND_TEXT:
        case KIND_RECTANGLE:
        case KIND_BITMAP:
        case KIND_BITMAPBUTTON:
        case KIND_TEXTBUTTON: return true;
        default: return false;
        }
    };

    onCommandId(editor::ID_EFFECT_SHARPEN, [this] { OnSharpen(); }, enableIf(bitmap));
    onCommandId(editor::ID_EFFECT_BLUR, [this] { OnBlur(); }, enableIf(bitmap));
    onCommandId(editor::ID_FLIP_HORIZONTAL, [this] { OnFlipHorizontal(); }, enableIf(flippable));
    onCommandId(editor::ID_FLIP_VERTICAL, [this] { OnFlipVertical(); }, enableIf(flippable));
    onCommandId(editor::ID_EFFECT_GRAY_SCALE, [this] { OnGrayScale(); }, enableIf(bitmap));
    onCommandId(editor::ID_EFFECT_TILE, [this] { OnTile(); }, enableIf(bitmap));
    onCommandId(editor::ID_EFFECT_CROP, [this] { OnCrop(); }, enableIf(bitmap));
    onCommandId(editor::ID_RESTORE_ORIGINAL, [this] { OnRestoreOriginal(); }, enableIf(working));
    onCommandId(editor::ID_MAKE_NEW_ORIGINAL, [this] { OnMakeNewOriginal(); }, enableIf(working));

    onCommandId(editor::ID_DROP_SHADOW, [this] { OnCreateDropShadow(); }, enableIf(shadowSource));
    onCommandId(editor::ID_GLOW, [this] { OnCreateGlow(); }, enableIf(shadowSource));
    onCommandId(editor::ID_GLOW_ON_MOUSE_MOVE, [this] { OnGlowOnMouseMove(); }, enableIf(shadowSource));
    onCommandId(editor::ID_CONVERT_TO_BITMAP, [this] { OnConvertToBitmap(); },
                enableIf([this] { return m_pCurrentObject && m_pCurrentObject->m_nKind == KIND_TEXT; }));
    onCommandId(editor::ID_COMBINE_WITH_BACKGROUND, [this] { OnCombineWithBackground(); },
                enableIf([this] { return m_pCurrentObject != nullptr || SelectedCount() > 1; }));
}

void CBrimletView::ShowBubbleBelow(const CGraphicObject& object, const QString& text)
{
    const win::Rect r = PageRectToClient(object.m_rect);
    const QPoint screen = viewport()->mapToGlobal(QPoint(0, 0));
    m_bubble.Show(screen.x() + r.left, screen.y() + r.bottom + 5, text);
}

namespace {

// Every effect marks the project modified and repaints; those the user
// can undo take a snapshot first.
constexpr editor::ViewUpdate kEffectRow{.invalidate = true, .setModified = true};
constexpr editor::ViewUpdate kUndoableEffectRow{.invalidate = true, .setModified = true, .saveUndo = true};

// The new working image goes in and shows.
void showWorkingImage(CGraphicObject& object, Pixels pixels, std::uint32_t width, std::uint32_t height)
{
    object.SetImage(1, std::int32_t(width), std::int32_t(height), std::move(pixels));
    object.m_nStyle = 1;
}

// An effect that makes a new working image of the size of the picture
// shown: `make(source, out, progress, again)` fills `out` (a copy of the
// source when `copySource`, else zeroed) and answers false when the user
// stopped it; `again` tells that the source is the working image.
template <class Make>
void workingImageEffect(CBrimletView& view, bool copySource, Make make)
{
    CGraphicObject* object = view.m_pCurrentObject;
    if (!isBitmap(object))
        return;
    const bool again = showsWorkingImage(*object);
    const Picture source = shownImage(*object);
    if (source.empty())
        return;
    std::optional<Pixels> out = copySource ? copyOf(source) : allocate(source.bytes());
    if (!out)
        return;
    EffectProgress progress(source.width, source.height);
    if (!make(source, *out, progress, again))
        return;
    const CommandScope scope(view, kUndoableEffectRow);
    showWorkingImage(*object, std::move(*out), source.width, source.height);
}

// Sharpen and blur: from the original at the first strength, from the
// working image at the further one.
void filterEffect(CBrimletView& view, Filter filter)
{
    workingImageEffect(view, false, [filter](const Picture& source, Pixels& out, EffectProgress& progress, bool again) {
        return filterRows(filter, source, out.data(), again ? kFurtherStrength : kFirstStrength, progress);
    });
}

// Mirror and gray: a copy of what the object shows, changed row by row.
void rowEffect(CBrimletView& view, InPlace operation)
{
    workingImageEffect(view, true, [operation](const Picture& source, Pixels& out, EffectProgress& progress, bool) {
        return inPlaceRows(operation, out, source.width, source.height, progress);
    });
}

// A metafile's flip: `bit` (1 vertical, 2 horizontal) on when it was not
// the whole setting, else none; the other direction is dropped.
void flipMetafile(CBrimletView& view, CGraphicObject& object, std::int32_t bit)
{
    const CommandScope scope(view, kEffectRow);
    object.m_nVariant = object.m_nVariant == bit ? 0 : bit;
}

} // namespace

void CBrimletView::OnSharpen()
{
    filterEffect(*this, ImgSharpen);
}

void CBrimletView::OnBlur()
{
    filterEffect(*this, ImgBlur);
}

void CBrimletView::OnFlipHorizontal()
{
    if (m_pCurrentObject && m_pCurrentObject->m_nKind == KIND_METAFILE)
        flipMetafile(*this, *m_pCurrentObject, 2);
    else
        rowEffect(*this, ImgMirror);
}

void CBrimletView::OnFlipVertical()
{
    if (m_pCurrentObject && m_pCurrentObject->m_nKind == KIND_METAFILE) {
        flipMetafile(*this, *m_pCurrentObject, 1);
        return;
    }
    // Within the height of the picture shown, which a resize may have changed.
    workingImageEffect(*this, false, [](const Picture& source, Pixels& out, EffectProgress& progress, bool) {
        return progress.runRows(source.height, [&](std::uint32_t first, std::uint32_t last) {
            for (std::uint32_t r = first; r < last; ++r)
                std::copy_n(source.row(r), source.rowBytes(), out.data() + source.rowBytes() * (source.height - 1 - r));
        });
    });
}

void CBrimletView::OnGrayScale()
{
    rowEffect(*this, ImgMakeGray);
}

void CBrimletView::OnRestoreOriginal()
{
    CGraphicObject* object = m_pCurrentObject;
    if (!object)
        return;
    const CommandScope scope(*this, kUndoableEffectRow);
    object->m_nStyle = 0;
    const Picture original = imageOf(*object, 0);
    if (isBitmap(object) && !original.empty()) {
        const win::Rect& r = object->m_rect;
        object->m_rect = {r.left, r.top, r.left + std::int32_t(original.width), r.top + std::int32_t(original.height)};
        SetTracker(object->m_rect, kTrackerStyle);
        // The alpha map follows the size the object is shown in.
        const Picture alpha = imageOf(*object, 2);
        if (!alpha.empty() && (alpha.width != original.width || alpha.height != original.height)) {
            if (std::optional<Pixels> map = resampled(alpha, original.width, original.height))
                object->SetImage(2, std::int32_t(original.width), std::int32_t(original.height), std::move(*map));
        }
    }
}

void CBrimletView::OnMakeNewOriginal()
{
    CGraphicObject* object = m_pCurrentObject;
    if (!object || !object->HasImage(0))
        return;
    if (app::messageBox(std::string(kMakeOriginalQuestion), app::MB_OKCANCEL | app::MB_ICONEXCLAMATION) != app::IDOK)
        return;
    if (!isBitmap(object) || !showsWorkingImage(*object))
        return;
    // The picture shown stays the same.
    const CommandScope scope(*this, {.setModified = true});
    const win::Size size = object->m_imageSize[1];
    object->SetImage(0, size.cx, size.cy, std::move(object->m_pImage[1]));
    object->FreeImage(1);
    object->m_nStyle = 0;
}

void CBrimletView::OnTile()
{
    CGraphicObject* object = m_pCurrentObject;
    if (!isBitmap(object) || !object->HasImage(0))
        return;
    const Picture original = imageOf(*object, 0);
    const win::Rect& r = object->m_rect;
    if (r.width() == std::int32_t(original.width) && r.height() == std::int32_t(original.height)) {
        ShowBubbleBelow(*object, QString::fromLatin1(kResizeFirst));
        return;
    }
    // A rectangle of no area holds no tile.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const auto width = std::uint32_t(r.width());
    const auto height = std::uint32_t(r.height());
    {
        app::WaitCursor wait;
        std::optional<Pixels> out = allocate(std::size_t(width) * height * 3);
        if (!out)
            return;
        EffectProgress progress(width, height);
        const bool done = progress.runRows(height, [&](std::uint32_t first, std::uint32_t last) {
            for (std::uint32_t y = first; y < last; ++y) {
                const std::uint8_t* from = original.row(y % original.height);
                std::uint8_t* to = out->data() + std::size_t(width) * 3 * y;
                for (std::uint32_t x = 0; x < width; ++x)
                    std::copy_n(from + std::size_t(x % original.width) * 3, 3, to + std::size_t(x) * 3);
            }
        });
        if (!done)
            return;
        const CommandScope scope(*this, kEffectRow);
        showWorkingImage(*object, std::move(*out), width, height);
    }
    ShowBubbleBelow(*object, QString::fromLatin1(kTileAdvice));
}

void CBrimletView::OnCrop()
{
    m_bCropMode = 1;
}

void CBrimletView::CropToRect(const win::Rect& rect)
{
    m_rectDrag = rect;
    CGraphicObject* object = m_pCurrentObject;
    // The band goes also when there is nothing to crop.
    if (!isBitmap(object) || !object->HasImage(0)) {
        const CommandScope scope(*this, {.invalidate = true});
        return;
    }
    std::optional<app::WaitCursor> wait(std::in_place);
    const win::Rect crop = object->m_rect.intersected(rect);
    if (crop.isEmpty()) {
        wait.reset();
        {
            const CommandScope scope(*this, {.invalidate = true});
        }
        ShowBubbleBelow(*object, QString::fromLatin1(kNothingToCrop));
        return;
    }
    // The picture shown; one that does not cover the rectangle repeats its
    // last column and row.
    const Picture source = shownImage(*object);
    const auto width = std::uint32_t(crop.width());
    const auto height = std::uint32_t(crop.height());
    const auto dx = std::uint32_t(crop.left - object->m_rect.left);
    const auto dy = std::uint32_t(crop.top - object->m_rect.top);
    std::optional<Pixels> out = allocate(std::size_t(width) * height * 3);
    if (!out)
        return;
    EffectProgress progress(width, height);
    const bool done = progress.runRows(height, [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t y = first; y < last; ++y) {
            const std::uint8_t* from = source.row(std::min(dy + y, source.height - 1));
            std::uint8_t* to = out->data() + std::size_t(width) * 3 * y;
            for (std::uint32_t x = 0; x < width; ++x)
                std::copy_n(from + std::size_t(std::min(dx + x, source.width - 1)) * 3, 3, to + std::size_t(x) * 3);
        }
    });
    if (!done)
        return;
    {
        const CommandScope scope(*this, kEffectRow);
        showWorkingImage(*object, std::move(*out), width, height);
        object->m_rect = crop;
        SetTracker(crop, kTrackerStyle);
    }
    wait.reset();
    ShowBubbleBelow(*object, QString::fromLatin1(kCropAdvice));
}

void CBrimletView::ResampleOnResize(CGraphicObject* object, const win::Rect& rect)
{
    if (!object || !object->HasImage(0))
        return;
    {
        app::WaitCursor wait;
        const CommandScope scope(*this, kEffectRow);
        // Always from the original: effects before the resize are lost, and
        // an alpha map is stretched along. A rectangle of no area keeps
        // showing the original.
        const Picture original = imageOf(*object, 0);
        const Picture alpha = imageOf(*object, 2);
        if (rect.width() > 0 && rect.height() > 0) {
            const auto width = std::uint32_t(rect.width());
            const auto height = std::uint32_t(rect.height());
            // The picture, then the alpha map.
            EffectProgress progress(width, height, 2);
            std::optional<Pixels> picture = resampled(original, width, height);
            if (progress.step()) {
                std::optional<Pixels> map = alpha.empty() ? std::nullopt : resampled(alpha, width, height);
                if (progress.step()) {
                    if (picture) {
                        object->SetImage(1, rect.width(), rect.height(), std::move(*picture));
                        object->m_nStyle = 1;
                    }
                    if (map)
                        object->SetImage(2, rect.width(), rect.height(), std::move(*map));
                }
            }
        }
        object->m_rect = rect;
        SetTracker(rect, kTrackerStyle);
    }
    ShowBubbleBelow(*object, QString::fromLatin1(kResampleAdvice));
}

} // namespace editor
