// Painting the view: the back buffer, the page with its frame, shadow,
// caption and tracker, the rulers, the window-shape outline, the inverted
// feedback of drags, and the selection preview of the "Objects" bar.

#include "editor/view/BrimletView.h"

#include "editor/frame/EditorFrame.h"
#include "editor/view/SelectionLabels.h"
#include "model/BrimletDoc.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"

#include <QScrollBar>

#include <algorithm>
#include <new>
#include <set>
#include <string>

using namespace model;

namespace editor {

namespace {

// Paints the page into an off-screen image, m_screen, and shows parts of that image in the
// viewport. renderDirty takes the damaged box, and OnDraw and DrawPage repaint it through a
// context whose origins turn page pixels into window pixels, using the scroll position and
// m_ptOrigin. Drag figures are inverted straight into the same image once pending damage is
// painted, and then their area is shown. The same figure drawn again takes itself away, so these
// calls go in pairs with equal arguments. Each page paint on screen also refreshes the selection
// preview, which is drawn in a bitmap of its own.
constexpr COLORREF kMasterPageArea = RGB(192, 192, 205);
constexpr COLORREF kMasterLayerArea = RGB(205, 192, 192);
constexpr COLORREF kPageArea = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kCaptionShade = RGB(192, 192, 192);
constexpr COLORREF kCaption = RGB(0, 0, 128);
constexpr COLORREF kOutline = RGB(0, 0, 128);
constexpr COLORREF kRulerStrip = RGB(192, 192, 192);
constexpr COLORREF kPreviewGround = RGB(192, 192, 192);
// The rulers' strips are this wide; ticks every 5 page pixels, 10 pixels
// long every 10 and 5 pixels long between.
constexpr int kRulerSide = 15;
// Even tick numbers are the long ones: tick 4, at pixel 20, is long and tick 5, at pixel 25, is
// short.
constexpr int kTickStep = 5;

// Restores the pen, raster mode, background mode, text alignment and text
// colour that a drawing step changes.
class DcState {
public:
    // Declare this after any pen the drawing step creates. Locals are destroyed in reverse order,
    // so the old pen is selected again before the new one goes away.
    explicit DcState(gdi::DeviceContext& dc)
        : m_dc(dc), m_pen(dc.currentPen()), m_rop(dc.rop2()), m_bkMode(dc.bkMode()), m_align(dc.textAlign()),
          m_text(dc.textColor())
    {
    }
    ~DcState()
    {
        m_dc.selectPen(m_pen);
        m_dc.setROP2(m_rop);
        m_dc.setBkMode(m_bkMode);
        m_dc.setTextAlign(m_align);
        m_dc.setTextColor(m_text);
    }
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    gdi::DeviceContext& m_dc;
    gdi::Pen* m_pen;
    int m_rop;
    int m_bkMode;
    unsigned m_align;
    COLORREF m_text;
};

// Needs at least one point, as the first is read without a check. A closed figure has to name its
// first point again at the end.
void polyline(gdi::DeviceContext& dc, std::initializer_list<win::Point> points)
{
    auto it = points.begin();
    dc.moveTo(it->x, it->y);
    for (++it; it != points.end(); ++it)
        dc.lineTo(it->x, it->y);
}

} // namespace

// The frame lies just outside the page and the shadow outside the frame, shifted 5 pixels down and
// right. For a 640 x 480 page the frame's right side is at x = 641 and the shadow beside it fills
// x 642 to 644, y 5 to 484. The two shadow strips overlap in the lower right corner.
void CBrimletView::DrawFrameAndShadow(gdi::DeviceContext& dc, int w, int h)
{
    polyline(dc, {{-1, -1}, {w + 1, -1}, {w + 1, h + 1}, {-1, h + 1}, {-1, -1}});
    dc.fillSolidRect({w + 2, 5, w + 5, h + 5}, kShadow);
    dc.fillSolidRect({5, h + 2, w + 5, h + 5}, kShadow);
}

// The points are taken as page pixels and no closing line is added, so the outline is closed only
// if the last point repeats the first.
void CBrimletView::DrawShapeOutline(gdi::DeviceContext& dc) const
{
    const std::vector<win::Point>& shape = m_pDocument->m_pageManager.m_shape;
    if (m_pDocument->m_bStandardWindow || !m_pDocument->m_bCustomShape || shape.empty())
        return;
    auto pen = gdi::Pen::create(gdi::PS_DOT, 1, kOutline);
    if (!pen)
        return;
    DcState keep(dc);
    dc.selectPen(pen.get());
    dc.polyline(shape.data(), int(shape.size()));
}

// The image is fitted to the viewport before its dirty box is used. Two passes are the limit: if
// objects still move during the second, that damage waits for the next call instead of looping
// here.
void CBrimletView::renderDirty()
{
    fitScreenToViewport();
    // A second pass paints what the first found moved (texts re-fitted).
    for (int pass = 0; pass < 2 && m_screen.isDirty(); ++pass)
        renderDirtyOnce();
}

// The dirty box is taken before drawing starts, so damage reported while drawing counts towards
// the next pass.
void CBrimletView::renderDirtyOnce()
{
    const QRect box = m_screen.takeDirty();
    if (box.isEmpty() || m_screen.isNull())
        return;
    // Drawing can change an object's rectangle, so the places are noted beforehand and compared
    // afterwards.
    const std::vector<PlacedObject> before = drawnPlaces();
    auto dc = m_screen.context();
    const win::Point s = scrollPosition();
    // The scroll view's preparation: page pixels (before centring) land on
    // the window at minus the scroll position.
    dc->setViewportOrg(-s.x, -s.y);
    // The clip is given in page pixels before centring, so it has to be set before OnDraw moves
    // the window origin. QRect's right() is the last pixel inside, hence the + 1: with a scroll of
    // 100, a box over window pixels 10 to 14 becomes 110 to 115, the end excluded.
    dc->intersectClipRect(box.left() + s.x, box.top() + s.y, box.right() + 1 + s.x, box.bottom() + 1 + s.y);
    OnDraw(dc.get());
    invalidateMovedPlaces(before);
}

// Shows pixels already in the image; it neither redraws the page nor marks it dirty. The rectangle
// may be inverted, as a drag up or left gives. One spare pixel is added around lines that run
// through the right and bottom coordinates: 10 to 20 becomes 9 to 21 inclusive.
void CBrimletView::flushClient(const win::Rect& clientRect)
{
    const win::Rect r = clientRect.normalized();
    viewport()->update(QRect(r.left - 1, r.top - 1, r.width() + 3, r.height() + 3));
}

std::vector<CBrimletView::PlacedObject> CBrimletView::drawnPlaces() const
{
    std::vector<PlacedObject> places;
    const CPageManager& pm = m_pDocument->m_pageManager;
    if (!pm.m_pCurrentPage)
        return places;
    for (const CPage* page : pm.LayersBottomUp()) {
        for (const auto& object : page->m_pObjects)
            places.push_back({object.get(), object->m_rect});
    }
    return places;
}

// Entries are paired by index. If the number of objects changed, the pairs mean nothing and the
// comparison is dropped. The old pointers are compared but never followed, so an object gone in
// the meantime does no harm here.
void CBrimletView::invalidateMovedPlaces(const std::vector<PlacedObject>& before)
{
    const std::vector<PlacedObject> after = drawnPlaces();
    if (after.size() != before.size())
        return;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Both places are needed in one box: the old one to wipe what was drawn there, the new one
        // to draw it again.
        if (after[i].object == before[i].object && after[i].rect != before[i].rect)
            InvalidateClientRect(PageRectToClient(before[i].rect.normalized().united(after[i].rect.normalized())));
    }
}

// The origin is updated first because everything below on the screen path maps through it.
// Printing leaves before the centring, the palette and the preview are touched.
void CBrimletView::OnDraw(gdi::DeviceContext* dc)
{
    updateOrigin();
    if (dc->isPrinting()) {
        PrintPage(dc);
        return;
    }
    // From here on drawing is in page pixels: page point 0 lands at m_ptOrigin minus the scroll
    // position in the window. The clip box read next is in page pixels too.
    dc->setWindowOrg(-m_ptOrigin.x, -m_ptOrigin.y);
    win::Rect clip;
    dc->clipBox(&clip);
    if (clip.isEmpty())
        return;
    // The view paints its own off-screen screen image, so the page is drawn
    // straight into it: a memory bitmap would only add a page-sized
    // allocation and a copy.
    CPage* page = CurrentPage();
    gdi::Palette* oldPalette = nullptr;
    // oldPalette stays null unless a palette was really selected, and that alone decides whether
    // one is put back below.
    if (page && page->m_palette && (dc->deviceCaps(gdi::RASTERCAPS) & gdi::RC_PALETTE) != 0) {
        oldPalette = dc->selectPalette(page->m_palette.get(), false);
        dc->realizePalette();
    }
    DrawPage(dc);
    if (oldPalette) {
        dc->selectPalette(oldPalette, true);
        dc->realizePalette();
    }
    UpdateSelectionPreview();
}

// Draws from the bottom up: ground, layers, frame and caption, tracker, rulers, shape outline.
// What comes later covers what came before, so the order is part of the picture.
void CBrimletView::DrawPage(gdi::DeviceContext* dc)
{
    CPageManager& pm = m_pDocument->m_pageManager;
    CPage* page = pm.m_pCurrentPage;
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    const win::Point s = scrollPosition();
    const QSize client = viewport()->size();
    const win::Point o = m_ptOrigin;

    COLORREF area = kPageArea;
    if (page == pm.m_masterPage.get())
        area = kMasterPageArea;
    else if (page == pm.m_masterLayer.get())
        area = kMasterLayerArea;
    // The window's top left corner is page point s - o. The right and bottom ends reach too far by
    // twice the origin, and the clip cuts that off: with a client width of 800, an origin of 80
    // and no scroll, the fill runs from -80 to 880 while the window ends at 720.
    dc->fillSolidRect({s.x - o.x, s.y - o.y, client.width() + s.x + o.x, client.height() + s.y + o.y}, area);

    pm.m_nPageWidth = w;
    pm.m_nPageHeight = h;
    pm.Draw(dc, 1, m_bShowMasterLayers);

    // Holds until the function returns, so the steps below may change pen, colours and modes
    // without restoring each one.
    DcState keep(*dc);
    dc->selectPen(gdi::stockPen(gdi::BLACK_PEN));
    DrawFrameAndShadow(*dc, w, h);

    if (page) {
        dc->setBkMode(gdi::TRANSPARENT);
        dc->setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
        std::string caption;
        const char* note = nullptr;
        if (page == pm.m_masterPage.get()) {
            caption = "Master Page";
            note = "Bottom Layer on all pages.";
        } else if (page == pm.m_masterLayer.get()) {
            caption = "Master Top Layer";
            note = "Top Layer on all pages.";
        } else {
            caption = page->m_strName + " (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        }
        // The text is drawn twice, the gray copy one pixel lower and to the right, which makes it
        // look raised.
        dc->setTextColor(kCaptionShade);
        dc->textOut(21, h + 6, caption);
        dc->setTextColor(kCaption);
        dc->textOut(20, h + 5, caption);
        if (note)
            dc->textOut(21, h + 6 + dc->textExtent(std::string_view("BLA")).cy, std::string_view(note));
    }

    if (m_pTracker) {
        auto pen = gdi::Pen::create(gdi::PS_DOT, 1, kOutline);
        if (!pen)
            return;
        // The tracker keeps its rectangle in window pixels, while this context draws in page
        // pixels.
        const win::Rect r = ClientRectToPage(m_pTracker->m_rect);
        gdi::Pen* framePen = dc->selectPen(pen.get());
        const int rop = dc->setROP2(gdi::R2_NOTXORPEN);
        polyline(*dc, {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}});
        if (m_pTracker->hasHandles()) {
            for (const win::Rect& square : CRectTracker::handleSquares(r))
                dc->fillSolidRect(square, RGB(0, 0, 0));
        }
        // Mode and pen go back at once, not at the end of the function: DrawRulers sets neither
        // and relies on the black pen selected above. The dotted pen must also be out of the
        // context before this block destroys it.
        dc->setROP2(rop);
        dc->selectPen(framePen);
    }

    if (m_bShowRulers)
        DrawRulers(dc);
    DrawShapeOutline(*dc);
}

// The strips are placed by the visible area, so they stay at the window's edges when the page
// scrolls, while the ticks sit at page positions and move with it.
void CBrimletView::DrawRulers(gdi::DeviceContext* dc)
{
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    const QSize client = viewport()->size();
    const win::Rect v = ClientRectToPage({0, 0, client.width(), client.height()});
    // Ticks beyond the visible strips would draw nothing.
    const auto ticks = [](int last, int from, int to) {
        // One tick is spared at each end, and the range is kept within the page. For a height of
        // 480 the last tick is 96; with 200 to 500 visible the loop runs from 39 to 96. A negative
        // start, where ground shows above the page, becomes 0.
        return std::pair{std::max(0, from / kTickStep - 1), std::min(last, to / kTickStep + 1)};
    };

    dc->fillSolidRect({v.left, v.top, v.left + kRulerSide, v.bottom}, kRulerStrip);
    dc->moveTo(v.left + kRulerSide, v.top);
    dc->lineTo(v.left + kRulerSide, v.bottom);
    for (auto [i, last] = ticks(h / kTickStep, v.top, v.bottom); i <= last; ++i) {
        dc->moveTo(v.left + kRulerSide, kTickStep * i);
        dc->lineTo(i % 2 == 0 ? v.left + 5 : v.left + 10, kTickStep * i);
    }

    // Painted second, so the top strip takes the corner and covers any ticks of the left ruler
    // that fell there.
    dc->fillSolidRect({v.left, v.top, v.right, v.top + kRulerSide}, kRulerStrip);
    dc->moveTo(v.left, v.top + kRulerSide);
    dc->lineTo(v.right, v.top + kRulerSide);
    for (auto [i, last] = ticks(w / kTickStep, v.left, v.right); i <= last; ++i) {
        dc->moveTo(kTickStep * i, v.top + kRulerSide);
        dc->lineTo(kTickStep * i, i % 2 == 0 ? v.top + 5 : v.top + 10);
    }
}

// Draws the selected objects alone into a bitmap of the page's size, then cuts out their common
// bounds as packed RGB bytes for the frame. The bytes live in a member, so the pointer passed on
// stays good after this returns, until the next update changes the buffer.
void CBrimletView::UpdateSelectionPreview()
{
    EditorFrame* frame = editorFrame();
    if (!frame || !frame->selectionPreviewShown())
        return;
    CPage* page = CurrentPage();
    if (!page || (!m_pCurrentObject && SelectedCount() <= 1)) {
        m_pSelectionImage.clear();
        m_nSelectionImageWidth = m_nSelectionImageHeight = 0;
        frame->setSelectionPreview(nullptr, 0, 0);
        return;
    }
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    auto memory = gdi::DeviceContext::createMemory();
    auto bitmap = gdi::Bitmap::createColor(w, h);
    if (!memory || !bitmap)
        return;
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());

    m_previewLabels.clear();
    std::set<const CGraphicObject*> seen;
    win::Rect bounds;
    for (const CGraphicObject* object : m_pSelection) {
        if (!object)
            continue;
        editor::collectLabels(*page, *object, m_previewLabels, seen);
        bounds = bounds.united(object->m_rect);
    }
    CPageManager& pm = m_pDocument->m_pageManager;
    pm.m_nPageWidth = w;
    pm.m_nPageHeight = h;
    pm.SizeLayers();
    // The pixel loop below indexes rows and columns without checks, so the bounds must stay within
    // the bitmap. An object from -20 to 100 counts from 0 to 100.
    bounds = {std::max(bounds.left, 0), std::max(bounds.top, 0), std::min(bounds.right, w),
              std::min(bounds.bottom, h)};

    memory->fillSolidRect({0, 0, w, h}, kPreviewGround);
    page->DrawObjects(memory.get(), 1, &m_previewLabels, 1);
    memory->selectPen(gdi::stockPen(gdi::BLACK_PEN));
    polyline(*memory, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
    // The bitmap is declared after the context and so destroyed before it; it has to be deselected
    // by then.
    memory->selectBitmap(old);

    // Cleared before the new block is requested, so a failed allocation leaves an empty buffer
    // with a size of zero to match.
    m_pSelectionImage.clear();
    m_nSelectionImageWidth = m_nSelectionImageHeight = 0;
    if (bounds.isEmpty()) {
        frame->setSelectionPreview(nullptr, 0, 0);
        return;
    }
    try {
        const QImage& pixels = bitmap->image();
        // Three bytes a pixel with no padding between rows: 100 x 50 takes 15000 bytes. The
        // factors are widened before they are multiplied.
        m_pSelectionImage.resize(std::size_t(bounds.width()) * std::size_t(bounds.height()) * 3);
        std::uint8_t* out = m_pSelectionImage.data();
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = bounds.left; x < bounds.right; ++x) {
                *out++ = std::uint8_t(qRed(row[x]));
                *out++ = std::uint8_t(qGreen(row[x]));
                *out++ = std::uint8_t(qBlue(row[x]));
            }
        }
    } catch (const std::bad_alloc&) {
        m_pSelectionImage.clear();
        app::showOutOfMemory();
        return;
    }
    m_nSelectionImageWidth = bounds.width();
    m_nSelectionImageHeight = bounds.height();
    frame->setSelectionPreview(m_pSelectionImage.data(), std::uint32_t(m_nSelectionImageWidth),
                               std::uint32_t(m_nSelectionImageHeight));
}

// Pending damage is painted first. Painted after the figure, it would wipe part of it, and the
// erasing call would then draw that part anew.
std::unique_ptr<gdi::DeviceContext> CBrimletView::xorContext()
{
    renderDirty();
    updateOrigin();
    auto dc = m_screen.context();
    const win::Point s = scrollPosition();
    // The same mapping as in OnDraw, put into the window origin alone: with a scroll of 100 and no
    // centring, page x 150 lands at window x 50.
    dc->setWindowOrg(s.x - m_ptOrigin.x, s.y - m_ptOrigin.y);
    return dc;
}

namespace {

// Draws with a dotted pen whose drawing is the screen's inverse XOR the pen,
// so a second drawing of the same figure restores the screen.
template <typename Draw>
void xorDraw(gdi::DeviceContext& dc, COLORREF colour, Draw draw)
{
    auto pen = gdi::Pen::create(gdi::PS_DOT, 1, colour);
    if (!pen)
        return;
    DcState keep(dc);
    dc.selectPen(pen.get());
    dc.setROP2(gdi::R2_NOTXORPEN);
    draw();
}

} // namespace

// Both corners are page pixels, with m_ptDown as the fixed one. The moving corner may lie on any
// side of it, since flushClient puts the rectangle in order.
void CBrimletView::xorBand(win::Point corner)
{
    auto dc = xorContext();
    const win::Point d = m_ptDown;
    xorDraw(*dc, kOutline, [&] { polyline(*dc, {d, {corner.x, d.y}, corner, {d.x, corner.y}, d}); });
    flushClient(PageRectToClient({d.x, d.y, corner.x, corner.y}));
}

// Four zeros stand for no line yet, so a caller can erase the previous line without asking whether
// there was one.
void CBrimletView::xorLine(const std::array<std::int32_t, 4>& line)
{
    if (line == std::array<std::int32_t, 4>{})
        return;
    auto dc = xorContext();
    xorDraw(*dc, RGB(0, 0, 0), [&] { polyline(*dc, {{line[0], line[1]}, {line[2], line[3]}}); });
    flushClient(PageRectToClient({line[0], line[1], line[2], line[3]}));
}

// Draws the placed points, then the sides to `through` and back to the first point. The bounds
// start at `through` and grow by each placed point, so all the sides get shown.
void CBrimletView::xorPolygon(win::Point through)
{
    if (m_polyPoints.empty())
        return;
    auto dc = xorContext();
    win::Rect bounds{through.x, through.y, through.x, through.y};
    xorDraw(*dc, RGB(0, 0, 0), [&] {
        dc->moveTo(m_polyPoints.front().x, m_polyPoints.front().y);
        for (std::size_t i = 1; i < m_polyPoints.size(); ++i)
            dc->lineTo(m_polyPoints[i].x, m_polyPoints[i].y);
        dc->lineTo(through.x, through.y);
        dc->lineTo(m_polyPoints.front().x, m_polyPoints.front().y);
    });
    for (const win::Point& p : m_polyPoints)
        bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
                  std::max(bounds.bottom, p.y)};
    flushClient(PageRectToClient(bounds));
}

// Works in window pixels, unlike the figures above, so the context keeps its plain origins. The
// focus rectangle is an XOR drawing, and a second call erases it. Nothing is shown yet: the
// changed strips wait in m_unshownSides for showTrackerSides.
void CBrimletView::xorTrackerFrame(const win::Rect& clientRect)
{
    renderDirty();
    auto dc = m_screen.context();
    // The outline runs through the right and bottom coordinates.
    const win::Rect r = clientRect.normalized();
    dc->drawFocusRect({r.left, r.top, r.right + 1, r.bottom + 1});
    // Only the outline changed: its four sides are shown, not what they
    // enclose.
    const QRect box(r.left - 1, r.top - 1, r.width() + 3, r.height() + 3);
    // Each side is a strip 3 pixels thick with the line in its middle. For a rectangle from 10,10
    // to 110,60 the box ends at 111,61, so the right strip covers x 109 to 111 and the bottom one
    // y 59 to 61.
    const std::array<QRect, 4> sides{
        QRect(box.left(), box.top(), box.width(), 3), QRect(box.left(), box.bottom() - 2, box.width(), 3),
        QRect(box.left(), box.top(), 3, box.height()), QRect(box.right() - 2, box.top(), 3, box.height())};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // The same side erased and drawn again a step away is one strip.
        std::vector<QRect>& strips = m_unshownSides[i];
        // Grown by a pixel, strips that merely touch count as one: a left side moved from x 9-11
        // to 12-14 merges into 9-14. A longer jump starts a new strip, so the space between is not
        // copied.
        if (!strips.empty() && strips.back().adjusted(-1, -1, 1, 1).intersects(sides[i]))
            strips.back() |= sides[i];
        else
            strips.push_back(sides[i]);
    }
}

// repaint paints at once, where update would let Qt merge the strips into one paint. The lists are
// emptied afterwards, so the next step begins with none.
void CBrimletView::showTrackerSides()
{
    // Each strip in a paint of its own: in one paint the sides would clip it
    // to two rectangles a row, which Qt's painter copies row by row through
    // the clip, at many times the cost of copying the whole box.
    for (std::vector<QRect>& strips : m_unshownSides) {
        for (const QRect& strip : strips)
            viewport()->repaint(strip);
        strips.clear();
    }
}

} // namespace editor
