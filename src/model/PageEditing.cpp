// Making objects on a page: the creators with default labels, pasted copies
// under unique labels, the bitmap from the clipboard and clones.

#include "model/Page.h"

#include "imaging/ImageLib.h"
#include "model/ports/PageEditDialogs.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Bitmap.h"
#include "platform/services/Clipboard.h"
#include "platform/win/MemoryBlock.h"

#include <algorithm>
#include <new>

namespace model {

namespace {

// The object belongs to the creator until AppendObject takes it over. A creator that gives up
// early just returns, which destroys the object and leaves the page's list as it was.
std::unique_ptr<CGraphicObject> makeObject(std::int32_t kind)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    return object;
}

std::string numbered(const char* prefix, std::int32_t number)
{
    return prefix + std::to_string(number);
}

// Gives the default label, uses up its number and puts the object in front.
CGraphicObject* appendLabelled(CPage& page, std::unique_ptr<CGraphicObject> object, const char* prefix)
{
    // With the counter at 7 and the prefix "Text" the label is "Text7" and the counter moves on to
    // 8. Creators call this last, so a cancelled or failed creation uses up no number.
    object->m_strLabel = numbered(prefix, page.m_nObjectCounter++);
    return page.AppendObject(std::move(object));
}

} // namespace

CGraphicObject* CPage::AddText(int x, int y)
{
    auto object = makeObject(KIND_TEXT);
    object->m_strText = "Double-Click here...";
    // The first drawing sizes the rectangle to the text.
    object->m_rect = {x, y, 20, 20};
    object->m_bActions = 0;
    object->m_bTransparent[0] = 0;
    object->m_bHidden = 0;
    // A COLORREF holds blue, green and red from the high byte to the low one, so these are black,
    // a dark red and a lighter red.
    object->m_crColour = {0x000000, 0x000080, 0x0000C0};
    return appendLabelled(*this, std::move(object), "Text");
}

CGraphicObject* CPage::AddParagraph(const win::Rect& rect)
{
    auto object = makeObject(KIND_PARAGRAPH);
    object->m_strText = "Paragraph Text...";
    object->m_rect = rect;
    object->m_crColour[0] = 0x000000;
    return appendLabelled(*this, std::move(object), "Paragraph");
}

namespace {

// The saved rectangle is stored left, right, top, bottom; these shapes park
// top, top + 40, left, left + 40 in those four fields.
std::unique_ptr<CGraphicObject> makeShape(std::int32_t kind, const win::Rect& rect, COLORREF colour)
{
    auto object = makeObject(kind);
    object->m_rect = rect;
    object->m_crColour[0] = colour;
    // For a rectangle with left 10 and top 50 this gives left 50, right 90, top 10 and bottom 50,
    // which the file then holds as 50, 90, 10, 50.
    object->m_rcSaved.left = rect.top;
    object->m_rcSaved.right = rect.top + 40;
    object->m_rcSaved.top = rect.left;
    object->m_rcSaved.bottom = rect.left + 40;
    return object;
}

} // namespace

CGraphicObject* CPage::AddRectangle(const win::Rect& rect, COLORREF colour)
{
    return appendLabelled(*this, makeShape(KIND_RECTANGLE, rect, colour), "Rectangle");
}

CGraphicObject* CPage::AddCircle(const win::Rect& rect, COLORREF colour)
{
    return appendLabelled(*this, makeShape(KIND_CIRCLE, rect, colour), "Circle");
}

CGraphicObject* CPage::AddPolygon(const std::vector<win::Point>& points, COLORREF colour)
{
    // The bounds below start from the first point, so an empty list has to be turned away before
    // it is read. No number is used up.
    if (points.empty())
        return nullptr;
    // Starting from a real point and not from zero keeps the origin out of the bounds when the
    // whole shape lies away from it.
    win::Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const win::Point& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    auto object = makeObject(KIND_POLYGON);
    object->m_rect = bounds;
    // Points are kept relative to the top-left corner of the bounds, so moving the object means
    // changing only its rectangle. The points (10, 20) and (30, 5) give bounds 10, 5, 30, 20 and
    // are stored as (0, 15) and (20, 0).
    object->m_points.reserve(points.size());
    for (const win::Point& p : points)
        object->m_points.push_back({p.x - bounds.left, p.y - bounds.top});
    object->m_crColour[0] = colour;
    return appendLabelled(*this, std::move(object), "Poly");
}

CGraphicObject* CPage::AddLine(int x1, int y1, int x2, int y2, COLORREF colour)
{
    auto object = makeObject(KIND_LINE);
    // Variant 1 draws from the bottom-left to the top-right corner.
    object->m_nVariant = ((x1 > x2) != (y1 > y2)) ? 1 : 0;
    // The rectangle no longer tells which way the line runs, which is why the variant is taken
    // from the end points first. From (10, 50) to (40, 20) the variant is 1 and the rectangle 6,
    // 16, 44, 54. The margin of 4 leaves even an exactly horizontal or vertical line a rectangle 8
    // units thick.
    object->m_rect = {std::min(x1, x2) - 4, std::min(y1, y2) - 4, std::max(x1, x2) + 4, std::max(y1, y2) + 4};
    object->m_crColour[0] = colour;
    return appendLabelled(*this, std::move(object), "Line");
}

CGraphicObject* CPage::AddHotSpot(const win::Rect& rect)
{
    auto object = makeObject(KIND_HOTSPOT);
    object->m_rect = rect;
    object->m_bActions = 1;
    return appendLabelled(*this, std::move(object), "HotSpot");
}

CGraphicObject* CPage::AddTextButton(int x, int y, const std::string& text)
{
    auto object = makeObject(KIND_TEXTBUTTON);
    object->m_strText = text;
    // The button starts at a fixed 80 by 25, whatever the length of its text.
    object->m_rect = {x, y, x + 80, y + 25};
    object->m_bActions = 1;
    object->m_bTransparent[0] = 0;
    object->m_bHidden = 0;
    object->m_crColour = {0xC0C0C0, 0x000000, 0x0000C0};
    return appendLabelled(*this, std::move(object), "TextButton");
}

namespace {

// Shifts the rectangle by the distance between its present corner and the wanted one, so the width
// and height it already has are kept. A corner at (5, 5) sent to (30, 40) moves everything by 25
// and 35.
void moveTopLeftTo(CGraphicObject& object, int x, int y)
{
    object.m_rect = object.m_rect.translated(x - object.m_rect.left, y - object.m_rect.top);
}

} // namespace

CGraphicObject* CPage::AddMetafile(const win::Rect& rect)
{
    auto object = makeObject(KIND_METAFILE);
    if (!object->LoadMetafile())
        return nullptr;
    // Set after loading, so the caller's rectangle holds whatever LoadMetafile may have left
    // there. The bitmap and video creators instead keep the object's own size and only move it.
    object->m_rect = rect;
    return appendLabelled(*this, std::move(object), "Metafile");
}

CGraphicObject* CPage::AddBitmap(int x, int y)
{
    auto object = makeObject(KIND_BITMAP);
    if (!object->LoadImage1())
        return nullptr;
    moveTopLeftTo(*object, x, y);
    return appendLabelled(*this, std::move(object), "Bitmap");
}

CGraphicObject* CPage::AddVideo(int x, int y)
{
    auto object = makeObject(KIND_VIDEO);
    PageEditDialogs* dialogs = pageEditDialogs();
    // With no dialogs installed the creation ends just as if the user had cancelled.
    if (!dialogs || !dialogs->insertVideo(*object))
        return nullptr;
    moveTopLeftTo(*object, x, y);
    return appendLabelled(*this, std::move(object), "Video");
}

CGraphicObject* CPage::AddBitmapButton(int x, int y)
{
    auto object = makeObject(KIND_BITMAPBUTTON);
    // The number is only borrowed for the label the dialog starts with. Cancelling leaves the
    // counter alone, so the next object gets the same number.
    object->m_strLabel = numbered("Button", m_nObjectCounter);
    object->m_bActions = 1;
    PageEditDialogs* dialogs = pageEditDialogs();
    if (!dialogs || !dialogs->editBitmapButton(*object, *this))
        return nullptr;
    // Editing ends only with a label unique on the page, whatever the
    // repeated dialog answers.
    while (object->IsLabelTaken(*this))
        dialogs->editBitmapButton(*object, *this);
    // The number is used up once the dialog is accepted, even if the user typed a different label.
    // The label is final by now, so the object goes to AppendObject directly and not through
    // appendLabelled, which would overwrite it.
    ++m_nObjectCounter;
    moveTopLeftTo(*object, x, y);
    return AppendObject(std::move(object));
}

CGraphicObject* CPage::PasteBitmapFromClipboard(int x, int y, const QObject* owner)
{
    // The lock lives until the method returns, so the clipboard stays open for both the format
    // test and the reading of the bitmap.
    app::ClipboardLock lock(owner);
    if (!lock.isOpen() || !app::clipboard().isFormatAvailable(app::CF_BITMAP))
        return nullptr;
    auto object = makeObject(KIND_BITMAP);
    try {
        std::uint32_t width = 0, height = 0;
        std::unique_ptr<gdi::Bitmap> bitmap = gdi::Bitmap::fromImage(app::clipboard().bitmap());
        win::UniqueBlock block(bitmap ? ImgFromBitmap(bitmap.get(), &width, &height, nullptr) : nullptr);
        // The size is worked out in a statement of its own because ImgFromBitmap fills in width
        // and height first. Each pixel takes 3 bytes, and widening the width before multiplying
        // keeps the product out of 32-bit arithmetic where std::size_t is larger.
        std::vector<std::uint8_t> pixels = win::takeBlockBytes(std::move(block), std::size_t(width) * height * 3);
        if (!pixels.empty())
            object->SetImage(0, std::int32_t(width), std::int32_t(height), std::move(pixels));
    } catch (const std::bad_alloc&) {
        // The unfinished object is dropped on return, and the label counter has not moved yet.
        app::showOutOfMemory();
        return nullptr;
    }
    const win::Size size = object->m_imageSize[0];
    object->m_rect = {x, y, x + size.cx, y + size.cy};
    return appendLabelled(*this, std::move(object), "Bitmap");
}

CGraphicObject* CPage::PasteObjectCopy(const CGraphicObject& source)
{
    // A group without members is nothing to paste; checked first so the
    // refusal leaves the counter as it was.
    if (source.m_nKind == KIND_GROUP && source.m_members.empty())
        return nullptr;
    auto copy = std::make_unique<CGraphicObject>();
    copy->CopyFrom(source);

    // Every object of one pasted batch shares the "_C" number, so their
    // targets and member labels keep pointing at each other.
    std::string suffix;
    if (FindObjectByLabel(source.m_strLabel))
        suffix = "_C" + std::to_string(m_nObjectCounter);
    // With the counter at 12, pasting "Text3" onto a page that already has one gives "Text3_C12".
    // On a page without that label the suffix is empty and the copy keeps its label. The counter
    // is read here without being raised, which is what lets a batch share the number.
    copy->m_strLabel = source.m_strLabel + suffix;
    if (FindObjectByLabel(copy->m_strLabel)) {
        suffix = "_E" + std::to_string(++m_nObjectCounter);
        copy->m_strLabel += suffix;
    }
    if (!suffix.empty()) {
        for (std::string* target : {&copy->m_strOverTarget, &copy->m_strClickTarget1, &copy->m_strClickTarget2}) {
            // An empty target names no object and has to stay empty; with the suffix added it
            // would turn into a label such as "_C12".
            if (!target->empty())
                *target += suffix;
        }
        if (copy->m_nKind == KIND_GROUP) {
            for (std::string& member : copy->m_members)
                member += suffix;
        }
    }
    return AppendObject(std::move(copy));
}

CGraphicObject* CPage::CloneObject(const CGraphicObject* source)
{
    // Only bitmaps and bitmap buttons can be cloned, and the clone is a KIND_BITMAP object in both
    // cases.
    if (!source || (source->m_nKind != KIND_BITMAP && source->m_nKind != KIND_BITMAPBUTTON))
        return nullptr;
    auto clone = makeObject(KIND_BITMAP);
    // The clone draws its source's images, found by this label.
    clone->m_strText = source->m_strLabel;
    // The images are not copied: the flag and the source's label in m_strText stand in for them,
    // so the clone depends on that label still being found.
    clone->m_bClone = 1;
    clone->m_bActions = source->m_bActions;
    // Records the kind of the source, which the clone's own kind no longer shows.
    clone->m_nStyle = source->m_nKind;
    // Placed 10 units right of and below the source, at the same size, so that the source still
    // shows at its edges.
    clone->m_rect = source->m_rect.translated(10, 10);
    // Shown: a fresh object runs no fade, so showing is clearing the flag.
    clone->m_bHidden = 0;
    return appendLabelled(*this, std::move(clone), "Clone");
}

} // namespace model
