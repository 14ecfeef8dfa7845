// New bitmap objects made from objects of the current page: a drop shadow or
// a glow just behind its source (grouped with it if asked), a glow that
// shows only while the mouse is over its source, a text turned into a
// bitmap, and the page background with the selected objects combined into
// one picture. The pixel work is the graphic object's (its effect
// routines); here the new object gets its label, place, order and group.
// The last shadow and glow settings live in the profile sections
// "DropShadow" and "Glow".

#include "editor/view/BrimletView.h"

#include "editor/dialogs/CombineDlg.h"
#include "editor/dialogs/ShadowGlowDlg.h"
#include "editor/view/CommandScope.h"
#include "editor/view/SelectionLabels.h"
#include "imaging/ImageLib.h"
#include "model/BrimletDoc.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/services/Profile.h"
#include "platform/services/UiServices.h"
#include "platform/win/MemoryBlock.h"

#include <new>
#include <optional>
#include <set>

using namespace model;

namespace editor {

namespace {

// One of the three commands that put a soft copy behind an object.
struct ShadowKind {
    const char* section;
    const char* suffix;
    std::int32_t offset; // default of both offsets
    std::int32_t type; // default feather direction
    // The glow follows the source's original image, shows only while the
    // mouse is over the source and starts hidden.
    bool onMouseMove;
};

constexpr ShadowKind kDropShadow{"DropShadow", "_DropSh", 3, CShadowGlowDlg::Average, false};
constexpr ShadowKind kGlow{"Glow", "_Glow", 0, CShadowGlowDlg::Outer, false};
constexpr ShadowKind kGlowOnMouseMove{"Glow", "_Glow", 0, CShadowGlowDlg::Outer, true};

// Defaults shared by both sections.
constexpr std::int32_t kDefaultOpacity = 255;
constexpr std::int32_t kDefaultWidth = 20;
constexpr std::int32_t kDefaultGroup = 1;
constexpr COLORREF kDefaultColour = RGB(255, 0, 0);

void loadSettings(const ShadowKind& kind, CShadowGlowDlg& dlg)
{
    using app::Profile;
    dlg.m_nOffsetX = Profile::getInt(kind.section, "OffsetX", kind.offset);
    dlg.m_nOffsetY = Profile::getInt(kind.section, "OffsetY", kind.offset);
    dlg.m_nOpacity = std::uint32_t(Profile::getInt(kind.section, "Opacity", kDefaultOpacity));
    dlg.m_nWidth = std::uint32_t(Profile::getInt(kind.section, "Width", kDefaultWidth));
    dlg.m_nType = Profile::getInt(kind.section, "Type", kind.type);
    dlg.m_bGroup = Profile::getInt(kind.section, "Group", kDefaultGroup);
    const int r = Profile::getInt(kind.section, "ColorR", GetRValue(kDefaultColour));
    const int g = Profile::getInt(kind.section, "ColorG", GetGValue(kDefaultColour));
    const int b = Profile::getInt(kind.section, "ColorB", GetBValue(kDefaultColour));
    dlg.m_crColour = RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
}

void storeSettings(const ShadowKind& kind, const CShadowGlowDlg& dlg)
{
    using app::Profile;
    Profile::writeInt(kind.section, "OffsetX", dlg.m_nOffsetX);
    Profile::writeInt(kind.section, "OffsetY", dlg.m_nOffsetY);
    Profile::writeInt(kind.section, "Opacity", int(dlg.m_nOpacity));
    Profile::writeInt(kind.section, "Width", int(dlg.m_nWidth));
    Profile::writeInt(kind.section, "Type", dlg.m_nType);
    Profile::writeInt(kind.section, "Group", dlg.m_bGroup);
    Profile::writeInt(kind.section, "ColorR", GetRValue(dlg.m_crColour));
    Profile::writeInt(kind.section, "ColorG", GetGValue(dlg.m_crColour));
    Profile::writeInt(kind.section, "ColorB", GetBValue(dlg.m_crColour));
}

// Fills the new object from its source by the source's kind; 0 when the
// user stopped the work.
std::int32_t makeSoftCopy(CBrimletView& view, const ShadowKind& kind, CGraphicObject& made,
                          const CGraphicObject& source, const CShadowGlowDlg& dlg)
{
    const std::int32_t width = std::int32_t(dlg.m_nWidth);
    const std::int32_t opacity = std::int32_t(std::min<std::uint32_t>(dlg.m_nOpacity, 0x7FFFFFFF));
    switch (source.m_nKind) {
    case KIND_TEXT: return made.MakeTextGlow(&view, &source, dlg.m_crColour, width, dlg.m_nType, opacity);
    case KIND_RECTANGLE:
    case KIND_TEXTBUTTON:
        return made.MakeRectGlow(source.m_rect.width(), source.m_rect.height(), 0, source.m_crColour[0], dlg.m_crColour,
                                 width, dlg.m_nType, opacity);
    default: {
        const int slot = !kind.onMouseMove && source.m_nStyle == 1 && source.HasImage(1) ? 1 : 0;
        const win::Size size = source.m_imageSize[std::size_t(slot)];
        return made.MakeImageGlow(source.m_pImage[std::size_t(slot)].data(), std::uint32_t(size.cx),
                                  std::uint32_t(size.cy), source.m_bTransparent[0], source.m_crColour[0],
                                  dlg.m_crColour, width, dlg.m_nType, opacity);
    }
    }
}

void softCopyCommand(CBrimletView& view, const ShadowKind& kind)
{
    CPage* page = view.CurrentPage();
    CGraphicObject* source = view.m_pCurrentObject;
    if (!page || !page->FindObjectPosition(source))
        return;
    constexpr editor::ViewUpdate row{
        .invalidate = true, .refreshObjectList = true, .setModified = true, .saveUndo = true};
    // Also when the dialog is cancelled: one undo step that changes nothing.
    CommandScope scope(view, row);

    CShadowGlowDlg dlg;
    loadSettings(kind, dlg);
    dlg.m_strLabel = source->m_strLabel + kind.suffix;
    auto made = std::make_unique<CGraphicObject>();
    made->m_nKind = KIND_BITMAP;
    // The new object's label must be unique on the page, as every label:
    // groups and actions find objects by it. The dialog comes back with
    // its entries until it is.
    while (true) {
        if (dlg.DoModal() != app::IDOK) {
            scope.cancel();
            return;
        }
        made->m_strLabel = dlg.m_strLabel;
        if (!made->IsLabelTaken(*page))
            break;
    }
    storeSettings(kind, dlg);

    if (!makeSoftCopy(view, kind, *made, *source, dlg)) {
        scope.cancel();
        return;
    }
    const win::Rect& s = source->m_rect;
    const std::int32_t w = made->m_imageSize[0].cx;
    const std::int32_t h = made->m_imageSize[0].cy;
    // Centred on the source, then moved by the offsets; the halves are
    // truncated toward zero.
    const std::int32_t dx = dlg.m_nOffsetX - (w - s.width()) / 2;
    const std::int32_t dy = dlg.m_nOffsetY - (h - s.height()) / 2;
    made->m_rect = win::Rect{s.left, s.top, s.left + w, s.top + h}.translated(dx, dy);

    // Just behind the source. The progress window let events run, so the
    // source's place is looked up again.
    const std::optional<std::size_t> at = page->FindObjectPosition(source);
    if (!at) {
        scope.cancel();
        return;
    }
    CGraphicObject* glow = made.get();
    page->m_pObjects.insert(page->m_pObjects.begin() + std::ptrdiff_t(*at), std::move(made));
    view.DeleteTracker();
    if (kind.onMouseMove) {
        source->m_strOverTarget = glow->m_strLabel;
        source->m_nOverAction = 0;
        source->m_bActions = 1;
        glow->m_bHidden = 1;
        glow->m_bHiddenInitial = 1;
    }
    if (dlg.m_bGroup) {
        view.ClearSelection();
        view.m_pSelection.push_back(glow);
        view.m_pSelection.push_back(source);
        // Part of this command: its snapshot serves.
        view.OnGroup();
    }
}

// The next "<prefix><counter>" label of the page; the counter grows.
std::string nextLabel(CPage& page, const char* prefix)
{
    return prefix + std::to_string(page.m_nObjectCounter++);
}

} // namespace

void CBrimletView::OnCreateDropShadow()
{
    softCopyCommand(*this, kDropShadow);
}

void CBrimletView::OnCreateGlow()
{
    softCopyCommand(*this, kGlow);
}

void CBrimletView::OnGlowOnMouseMove()
{
    softCopyCommand(*this, kGlowOnMouseMove);
}

void CBrimletView::OnConvertToBitmap()
{
    CPage* page = CurrentPage();
    CGraphicObject* source = m_pCurrentObject;
    if (!page || !page->FindObjectPosition(source))
        return;
    const CommandScope scope(*this,
                             {.invalidate = true, .refreshObjectList = true, .setModified = true, .saveUndo = true});
    auto made = std::make_unique<CGraphicObject>();
    made->m_strLabel = nextLabel(*page, "Bitmap");
    made->m_nKind = KIND_BITMAP;
    if (source->m_nKind == KIND_TEXT)
        made->TextToBitmap(this, source, source->m_crColour[0]);
    const win::Rect& s = source->m_rect;
    made->m_rect = {s.left, s.top, s.left + made->m_imageSize[0].cx, s.top + made->m_imageSize[0].cy};
    // What the bitmap keeps of the text is taken before the text goes.
    made->m_strOverTarget = source->m_strOverTarget;
    made->m_strClickTarget1 = source->m_strClickTarget1;
    made->m_nCommand = source->m_nCommand;
    made->m_strCommand = source->m_strCommand;
    made->m_strParams = source->m_strParams;
    made->m_strOverSound = source->m_strOverSound;
    made->m_strClickSound = source->m_strClickSound;
    made->m_bActions = source->m_bActions;
    made->m_nOverAction = source->m_nOverAction;
    page->m_pObjects.push_back(std::move(made));

    // The text goes from the page and from everything in the view that
    // pointed at it.
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteObject(source);
    DeleteTracker();
}

void CBrimletView::OnCombineWithBackground()
{
    if (SelectedCount() == 0 && m_pCurrentObject) {
        m_pSelection.clear();
        m_pSelection.push_back(m_pCurrentObject);
    }
    if (SelectedCount() == 0)
        return;
    const CommandScope scope(*this, {.invalidate = true, .refreshObjectList = true});
    CombineWithBackground();
}

namespace {

// The current page's background with the objects of the labels over it,
// W x H, as an RgbBuffer; nothing when no picture could be made.
std::optional<std::vector<std::uint8_t>> combinedPicture(CPageManager& pm, const std::vector<std::string>& labels,
                                                         int w, int h)
{
    auto memory = gdi::DeviceContext::createMemory();
    auto bitmap = gdi::Bitmap::createCompatible(nullptr, w, h);
    if (!memory || !bitmap)
        return std::nullopt;
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());
    if (!old)
        return std::nullopt;
    memory->fillSolidRect({0, 0, w, h}, RGB(255, 255, 255));
    pm.m_nPageWidth = w;
    pm.m_nPageHeight = h;
    pm.DrawBackground(memory.get());
    // Only the page's own objects, as they run: no editing marks.
    pm.m_pCurrentPage->DrawObjects(memory.get(), 0, &labels, 1);
    memory->selectBitmap(old);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    win::UniqueBlock block(ImgFromBitmap(bitmap.get(), &width, &height, nullptr));
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 3;
    if (!block || width != std::uint32_t(w) || height != std::uint32_t(h) || win::blockSize(block.get()) < bytes)
        return std::nullopt;
    return win::takeBlockBytes(std::move(block), bytes);
}

} // namespace

void CBrimletView::CombineWithBackground()
{
    CPage* page = CurrentPage();
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    if (!page || w <= 0 || h <= 0)
        return;
    std::vector<std::string> labels;
    std::set<const CGraphicObject*> seen;
    for (const CGraphicObject* object : m_pSelection) {
        if (object && page->FindObjectPosition(object))
            editor::collectLabels(*page, *object, labels, seen);
    }
    std::optional<std::vector<std::uint8_t>> picture = combinedPicture(m_pDocument->m_pageManager, labels, w, h);
    if (!picture)
        return;

    CCombineDlg dlg;
    dlg.m_pImage = picture->data();
    dlg.m_nImageWidth = w;
    dlg.m_nImageHeight = h;
    if (dlg.DoModal() != app::IDOK)
        return;
    const CommandScope scope(*this, {.setModified = true, .saveUndo = true});
    if (dlg.m_nChoice == CCombineDlg::NewBackground) {
        page->FreeBackgroundPixels();
        page->DeleteBackgroundBitmap();
        page->m_pBackground = std::move(*picture);
        page->m_nBackgroundWidth = w;
        page->m_nBackgroundHeight = h;
        page->m_bHasImage = 1;
        page->m_bFromFirstPage = 0;
        // The page shows its own background from now on, or the picture
        // would not be seen while its objects are gone.
        page->m_bFromMasterPage = 0;
        page->MakeBackgroundBitmap();
    } else {
        auto made = std::make_unique<CGraphicObject>();
        made->m_nKind = KIND_BITMAP;
        made->m_strLabel = nextLabel(*page, "BitmapComb");
        made->SetImage(0, w, h, std::move(*picture));
        made->m_rect = {0, 0, w, h};
        made->m_nStyle = 0;
        made->m_nVariant = 0;
        made->m_bLockPos = 0;
        page->m_pObjects.push_back(std::move(made));
    }
    if (dlg.m_bDeleteSources) {
        // Delete takes a lone selected object only as the current one.
        if (SelectedCount() == 1)
            m_pCurrentObject = GetFirstSelected();
        // Part of this command: its snapshot serves.
        OnDelete();
    }
}

} // namespace editor
