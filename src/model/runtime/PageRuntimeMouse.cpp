// How a page reacts to the mouse at run time: the object under the mouse
// and its mouse-over target, the pressed object with its click targets and
// click sound, and the release.

#include "model/PageManager.h"
#include "model/ParagraphRenderer.h"
#include "model/runtime/RunCalls.h"

namespace model {

namespace {

// The union of the rectangles whose look changed in one handler, each
// where the object was and where its next draw puts it.
class DirtyRect {
public:
    explicit DirtyRect(const CPage& page) : m_page(page) {}

    // Call it after the object's state or visibility has changed: repaintRect fits a text as it
    // will be drawn next, and a text still hidden keeps its old rectangle.
    void add(CGraphicObject* object)
    {
        if (object != nullptr)
            m_rect = m_rect.united(runtime::repaintRect(m_page, *object));
    }
    // A target shown or hidden: its edge pixels repaint too.
    void inflate()
    {
        // An empty rectangle must stay empty: 0,0,0,0 grown by one would become -1,-1,1,1 and
        // repaint a corner where nothing changed.
        if (!m_rect.isEmpty())
            m_rect = m_rect.inflated(1, 1);
    }
    void invalidate(RunWindow* wnd) const { runtime::invalidate(wnd, m_rect); }

private:
    const CPage& m_page;
    win::Rect m_rect;
};

bool isParagraph(const CGraphicObject* object)
{
    return object != nullptr && object->m_nKind == KIND_PARAGRAPH;
}

// Kinds whose pressed look differs from their released one.
bool hasPressedLook(const CGraphicObject& object)
{
    return object.m_nKind == KIND_BITMAPBUTTON || object.m_nKind == KIND_TEXT || object.m_nKind == KIND_TEXTBUTTON;
}

} // namespace

CGraphicObject* CPage::HitTestForRun(int x, int y, int nMargin) const
{
    CGraphicObject* found = nullptr;
    // The loop does not stop at the first hit, so the last match in m_pObjects wins: if the second
    // and the fifth object both contain the point, the fifth is returned.
    for (const std::unique_ptr<CGraphicObject>& object : m_pObjects) {
        if (object->m_bHidden || object->m_nKind == KIND_GROUP)
            continue;
        // A paragraph counts even without actions, because its scroll bar has to receive the
        // mouse.
        if (!object->m_bActions && object->m_nKind != KIND_PARAGRAPH)
            continue;
        if (object->HitTest(x, y, nMargin))
            found = object.get();
    }
    return found;
}

// Ends the hover's mouse-over target by the action of the object that showed
// it: faded out, or hidden at once.
static void endShownTarget(CPage& page, RunWindow* pWnd, DirtyRect& dirty)
{
    CGraphicObject* target = page.m_pShownTarget;
    if (target == nullptr)
        return;
    // The action is read from m_pHoverObject, so callers must end the target before they change
    // that pointer.
    const CGraphicObject* hover = page.m_pHoverObject;
    if (hover != nullptr && hover->m_nOverAction == OVER_SHOWFADE) {
        // A fade adds nothing to dirty: the target stays visible for now, and OnFadeTimer hides it
        // when its last step is done.
        page.StartFade(pWnd, target, target->m_bAlpha ? 1.0 : 0.0);
    } else {
        page.ShowObject(target, 1, 0);
        dirty.add(target);
        dirty.inflate();
    }
    page.m_pShownTarget = nullptr;
}

static void showOverTarget(CPage& page, const CGraphicObject& hit, DirtyRect& dirty)
{
    if (hit.m_strOverTarget.empty())
        return;
    CGraphicObject* target = page.FindObjectByLabel(hit.m_strOverTarget);
    // While a click's hide is pending until the button is released, no new target is shown. A
    // label that names no object is passed over as well.
    if (target == nullptr || page.m_pPendingHide1 != nullptr)
        return;
    // Shown before it is added, so that a text is measured at the size it will really take.
    page.ShowObject(target, 0, 0);
    page.m_pShownTarget = target;
    dirty.add(target);
}

static void playOverSound(CPage& page, const CGraphicObject& hit, CPageManager* pManager)
{
    if (!hit.m_strOverSound.empty())
        page.PlayRunWave(hit.m_strOverSound, pManager);
}

CGraphicObject* CPage::OnRunMouseMove(RunWindow* pWnd, std::uint32_t, win::Point point, CPageManager* pManager)
{
    CGraphicObject* hit = HitTestForRun(point.x, point.y, 0);
    if (m_bParagraphDrag) {
        // The drag follows the paragraph that was pressed, wherever the mouse is now. Clearing hit
        // afterwards ends any hover, so no other object reacts during the drag.
        if (isParagraph(m_pPressedObject))
            m_pPressedObject->ParagraphScrollDrag(point.x, point.y - m_nParagraphDragOffset, pWnd);
        hit = nullptr;
    }
    DirtyRect dirty(*this);
    if (hit == nullptr) {
        if (m_pHoverObject != nullptr) {
            m_pHoverObject->SetState(OBJSTATE_NORMAL);
            dirty.add(m_pHoverObject);
        }
        endShownTarget(*this, pWnd, dirty);
        m_pHoverObject = nullptr;
        dirty.invalidate(pWnd);
        return nullptr;
    }
    // Moving within the same object ends here; otherwise its sound would start again with each
    // mouse move.
    if (hit == m_pHoverObject)
        return hit;
    hit->SetState(m_bButtonDown ? OBJSTATE_PRESSED : OBJSTATE_MOUSEOVER);
    if (m_pHoverObject != nullptr) {
        m_pHoverObject->SetState(OBJSTATE_NORMAL);
        dirty.add(hit);
        dirty.add(m_pHoverObject);
        // This must come before showOverTarget, which overwrites m_pShownTarget, and before
        // m_pHoverObject changes, since the old hover decides between fading and hiding.
        endShownTarget(*this, pWnd, dirty);
        playOverSound(*this, *hit, pManager);
        showOverTarget(*this, *hit, dirty);
        m_pHoverObject = hit;
    } else {
        m_pHoverObject = hit;
        dirty.add(hit);
        showOverTarget(*this, *hit, dirty);
        dirty.inflate();
        playOverSound(*this, *hit, pManager);
    }
    dirty.invalidate(pWnd);
    return hit;
}

void CPage::StopSkipStepping(RunWindow* pWnd)
{
    if (m_nSkipMode == SKIP_NONE)
        return;
    // With the mode and the video cleared, a skip timer message still on its way finds nothing to
    // step in OnFadeTimer.
    m_pSkipVideo = nullptr;
    runtime::killTimer(pWnd, kSkipTimer);
    m_nSkipMode = SKIP_NONE;
}

CGraphicObject* CPage::OnRunMouseDown(RunWindow* pWnd, win::Point point, CPageManager* pManager)
{
    CGraphicObject* hit = HitTestForRun(point.x, point.y, 0);
    m_pPressedObject = hit;
    m_bParagraphDrag = 0;
    if (isParagraph(hit) && hit->m_pParagraph) {
        // Keeps the distance from the thumb's top to the mouse, so the thumb does not jump when
        // dragged. With the top at 100 and a press at 112 the offset is 12, and a move to 150
        // scrolls to 138.
        m_nParagraphDragOffset = point.y - hit->m_pParagraph->m_rcThumb.top;
        m_bParagraphDrag = hit->ParagraphScrollHit(point.x, point.y, pWnd);
    }
    // Stepping from an earlier press ends before the click actions run, so it cannot cancel one
    // that they start. It also ends when the press hits nothing.
    StopSkipStepping(pWnd);
    if (hit == nullptr) {
        m_bButtonDown = 0;
        return nullptr;
    }
    hit->SetState(OBJSTATE_PRESSED);
    m_bButtonDown = 1;
    if (hasPressedLook(*hit))
        runtime::invalidate(pWnd, runtime::repaintRect(*this, *hit));
    // The two click actions run in order, and the sound comes after both.
    RunClickAction(pWnd, *hit, 1, pManager);
    RunClickAction(pWnd, *hit, 2, pManager);
    RunClickSound(hit->m_strClickSound, pManager);
    return hit;
}

CGraphicObject* CPage::OnRunMouseUp(RunWindow* pWnd, win::Point point, RunWindow* pExitWnd, std::int32_t* pnCommand,
                                    std::string* pstrParam)
{
    CGraphicObject* hit = HitTestForRun(point.x, point.y, 0);
    m_bParagraphDrag = 0;
    // The point -1,-1 stands for no position and tells the paragraph that the press is over. The
    // release may be over another object, so the pressed paragraph is told separately below.
    if (isParagraph(hit))
        hit->ParagraphScrollHit(-1, -1, pWnd);
    if (isParagraph(m_pPressedObject) && m_pPressedObject != hit)
        m_pPressedObject->ParagraphScrollHit(-1, -1, pWnd);
    StopSkipStepping(pWnd);
    m_bButtonDown = 0;
    if (m_pPendingHide1 != nullptr) {
        DirtyRect dirty(*this);
        // The hide comes first and the show second, so an object that is both the pending hide and
        // the shown target ends up visible.
        ShowObject(m_pPendingHide1, 1, 0);
        dirty.add(m_pPendingHide1);
        // The mouse-over target returns only when the button is released on the object that was
        // pressed; m_pPressedObject is therefore cleared further down.
        if (m_pShownTarget != nullptr && hit == m_pPressedObject) {
            ShowObject(m_pShownTarget, 0, 0);
            dirty.add(m_pShownTarget);
        }
        dirty.inflate();
        dirty.invalidate(pWnd);
    }
    if (m_pPendingHide2 != nullptr) {
        DirtyRect dirty(*this);
        ShowObject(m_pPendingHide2, 1, 0);
        dirty.add(m_pPendingHide2);
        dirty.inflate();
        dirty.invalidate(pWnd);
    }
    m_pPendingHide1 = nullptr;
    m_pPendingHide2 = nullptr;
    m_pPressedObject = nullptr;
    if (hit == nullptr)
        return nullptr;
    hit->SetState(OBJSTATE_MOUSEOVER);
    if (hasPressedLook(*hit))
        runtime::invalidate(pWnd, runtime::repaintRect(*this, *hit));
    // The command comes last, when the press state and pending hides are already settled, because
    // it may close the window or open a message box.
    RunReleaseCommand(*hit, pExitWnd, pnCommand, pstrParam);
    return hit;
}

} // namespace model
