// The commands that change the current page without making objects: delete,
// hide and show, stacking, nudging, alignment, groups, select all,
// properties, undo and redo, the Group Manager.

#include "editor/view/BrimletView.h"

#include "editor/resources/CommandIds.h"
#include "editor/view/ViewDialogs.h"
#include "model/BrimletDoc.h"
#include "platform/services/UiServices.h"

#include <algorithm>

namespace editor {

namespace {

constexpr const char* kNoGroupInSelection =
    "You have to select the objects to be added to the group\nand also the group!\nIn this selection there is no group!";

bool isGroup(const CGraphicObject* object)
{
    return object && object->m_nKind == KIND_GROUP;
}

// The group commands mark the project modified first, before they look at
// the selection, so also when they find nothing to do; the snapshot and the
// rest of the row follow once there is something.
constexpr editor::ViewUpdate kGroupRow{.invalidate = true, .refreshObjectList = true, .saveUndo = true};

} // namespace

void CBrimletView::SaveUndo()
{
    m_pDocument->SaveUndo(CurrentPage());
}

void CBrimletView::ClearUndo()
{
    m_pDocument->ClearUndo();
}

void CBrimletView::beginCommand(const editor::ViewUpdate& row)
{
    if (row.saveUndo)
        SaveUndo();
}

void CBrimletView::finishCommand(const editor::ViewUpdate& row)
{
    if (row.setModified)
        m_pDocument->setModifiedFlag();
    if (row.refreshObjectList)
        RefreshObjectList();
    if (row.refreshPageList)
        RefreshPageList();
    if (row.invalidate)
        Invalidate();
}

void CBrimletView::DeleteObject(CGraphicObject* object)
{
    CPage* page = CurrentPage();
    // Only an object of the page is touched: a pointer to one deleted with
    // its group before is never followed.
    if (!page || !page->FindObjectPosition(object))
        return;
    if (object->m_nKind == KIND_GROUP)
        page->DeleteGroupMembers(object);
    if (const auto at = page->FindObjectPosition(object)) {
        page->m_pObjects.erase(page->m_pObjects.begin() + std::ptrdiff_t(*at));
        page->PurgeGroupMembers();
        DeleteTracker();
    }
}

void CBrimletView::OnDelete()
{
    constexpr editor::ViewUpdate row{.invalidate = true, .refreshObjectList = true, .saveUndo = true};
    if (SelectedCount() > 1 || m_pCurrentObject) {
        beginCommand(row);
        // The list is copied: deleting never changes it, but its entries
        // may name objects already gone with their group.
        const std::vector<CGraphicObject*> doomed = SelectedCount() > 1
            ? m_pSelection
            : std::vector<CGraphicObject*>{m_pCurrentObject};
        for (CGraphicObject* object : doomed)
            DeleteObject(object);
    }
    ClearSelection();
    m_pCurrentObject = nullptr;
    finishCommand(row);
}

void CBrimletView::OnHideShow()
{
    CPage* page = CurrentPage();
    if (!m_pCurrentObject || !page)
        return;
    constexpr editor::ViewUpdate row{.invalidate = true, .refreshObjectList = true, .saveUndo = true};
    beginCommand(row);
    page->ShowObject(m_pCurrentObject, m_pCurrentObject->m_bHidden ? 0 : 1, 1);
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteTracker();
    finishCommand(row);
}

void CBrimletView::restack(void (CPage::*step)(CGraphicObject*), bool modifies)
{
    CPage* page = CurrentPage();
    if (!m_pCurrentObject || !page)
        return;
    const editor::ViewUpdate row{
        .invalidate = true, .refreshObjectList = true, .setModified = modifies, .saveUndo = true};
    beginCommand(row);
    (page->*step)(m_pCurrentObject);
    finishCommand(row);
    SelectInObjectList(m_pCurrentObject);
}

void CBrimletView::OnBringToFront()
{
    restack(&CPage::BringToFront, false);
}

void CBrimletView::OnSendToBack()
{
    restack(&CPage::SendToBack, false);
}

void CBrimletView::OnBringForward()
{
    restack(&CPage::BringForward, true);
}

void CBrimletView::OnSendBackward()
{
    restack(&CPage::SendBackward, true);
}

win::Rect CBrimletView::extentOf(const std::vector<CGraphicObject*>& objects) const
{
    const CPage* page = CurrentPage();
    win::Rect extent;
    for (const CGraphicObject* object : objects) {
        if (!object)
            continue;
        extent = extent.united(object->m_rect.normalized());
        // A group's stored rectangle may lag behind its members.
        if (object->m_nKind == KIND_GROUP && page)
            extent = extent.united(page->GetGroupRect(object));
    }
    return extent;
}

void CBrimletView::OnMovePixel(int dx, int dy)
{
    CPage* page = CurrentPage();
    const bool several = SelectedCount() > 1;
    if (!several && (!m_pCurrentObject || !page))
        return;
    const std::vector<CGraphicObject*> moved = several ? m_pSelection : std::vector<CGraphicObject*>{m_pCurrentObject};
    const win::Rect before = extentOf(moved);
    if (several) {
        OffsetSelection(-dx, -dy);
    } else if (m_pCurrentObject->m_nKind == KIND_GROUP) {
        page->OffsetGroup(m_pCurrentObject, -dx, -dy);
    } else {
        m_pCurrentObject->m_rect = m_pCurrentObject->m_rect.translated(dx, dy);
    }
    // Only the moved objects and the tracker around them change: their old
    // and new places are repainted, not the whole window, so a run of
    // arrow keys stays fluid on large pages.
    const win::Rect oldTracker = m_pTracker ? ClientRectToPage(m_pTracker->m_rect).normalized() : win::Rect{};
    SetTracker(several ? GetSelectionBounds() : m_pCurrentObject->m_rect, kTrackerStyle);
    const win::Rect newTracker = ClientRectToPage(m_pTracker->m_rect).normalized();
    for (const win::Rect& r : {oldTracker, newTracker, before, extentOf(moved)})
        invalidate({r.left - kTrackerReach, r.top - kTrackerReach, r.right + kTrackerReach, r.bottom + kTrackerReach},
                   false);
}

void CBrimletView::OnAlign(int commandId)
{
    CPage* page = CurrentPage();
    if (!page)
        return;
    // Not marked modified.
    constexpr editor::ViewUpdate row{.invalidate = true, .saveUndo = true};
    beginCommand(row);
    const auto first = std::find_if(m_pSelection.begin(), m_pSelection.end(), [](const auto* o) { return o; });
    if (first != m_pSelection.end()) {
        const win::Rect ref = (*first)->m_rect;
        for (auto it = first + 1; it != m_pSelection.end(); ++it) {
            CGraphicObject* object = *it;
            if (!object)
                continue;
            const win::Rect& r = object->m_rect;
            int dx = 0, dy = 0;
            switch (commandId) {
            case editor::ID_ALIGN_LEFT:
                dx = ref.left - r.left;
                break;
            case editor::ID_ALIGN_RIGHT:
                dx = ref.right - r.right;
                break;
            case editor::ID_ALIGN_TOP:
                dy = ref.top - r.top;
                break;
            case editor::ID_ALIGN_BOTTOM:
                dy = ref.bottom - r.bottom;
                break;
            default:
                break;
            }
            if (object->m_nKind == KIND_GROUP)
                page->OffsetGroup(object, -dx, -dy);
            else
                object->m_rect = r.translated(dx, dy);
        }
    }
    if (SelectedCount() > 1)
        SetTracker(GetSelectionBounds(), kTrackerStyle);
    finishCommand(row);
}

void CBrimletView::OnGroup()
{
    m_pDocument->setModifiedFlag();
    CPage* page = CurrentPage();
    if (SelectedCount() <= 1 || !page)
        return;
    beginCommand(kGroupRow);
    std::vector<CGraphicObject*> members = page->ObjectsInPageOrder(m_pSelection);
    CGraphicObject* group = page->CreateGroup(&members, GetSelectionBounds());
    if (!group)
        return;
    m_pCurrentObject = group;
    SetTracker(group->m_rect, kTrackerStyle);
    ClearSelection();
    m_pSelection.push_back(group);
    finishCommand(kGroupRow);
    SelectInObjectList(group);
}

void CBrimletView::OnUngroup()
{
    m_pDocument->setModifiedFlag();
    CPage* page = CurrentPage();
    if (!isGroup(m_pCurrentObject) || !page)
        return;
    beginCommand(kGroupRow);
    page->Ungroup(m_pCurrentObject);
    if (const auto at = page->FindObjectPosition(m_pCurrentObject))
        page->m_pObjects.erase(page->m_pObjects.begin() + std::ptrdiff_t(*at));
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteTracker();
    finishCommand(kGroupRow);
}

void CBrimletView::OnAddToGroup()
{
    m_pDocument->setModifiedFlag();
    CPage* page = CurrentPage();
    if (SelectedCount() <= 1 || !page)
        return;
    beginCommand(kGroupRow);
    const auto last = std::find_if(m_pSelection.rbegin(), m_pSelection.rend(), isGroup);
    if (last == m_pSelection.rend()) {
        app::messageBox(std::string(kNoGroupInSelection), app::MB_OK);
        return;
    }
    CGraphicObject* group = *last;
    for (CGraphicObject* object : m_pSelection) {
        if (!object || object == group)
            continue;
        group->m_members.push_back(object->m_strLabel);
        object->m_strGroup = group->m_strLabel;
    }
    group->m_rect = page->GetGroupRect(group);
    ClearSelection();
    finishCommand(kGroupRow);
}

void CBrimletView::OnRemoveFromGroup()
{
    m_pDocument->setModifiedFlag();
    CPage* page = CurrentPage();
    if (!m_pCurrentObject || !page)
        return;
    beginCommand(kGroupRow);
    m_pCurrentObject->m_strGroup.clear();
    CGraphicObject* found = nullptr;
    for (const auto& object : page->m_pObjects) {
        if (object->m_nKind != KIND_GROUP || object->m_members.empty())
            continue;
        auto& members = object->m_members;
        const auto it = std::find(members.begin(), members.end(), m_pCurrentObject->m_strLabel);
        if (it != members.end()) {
            members.erase(it);
            found = object.get();
        }
    }
    if (found)
        found->m_rect = page->GetGroupRect(found);
    ClearSelection();
    finishCommand(kGroupRow);
}

void CBrimletView::OnSelectAll()
{
    ClearSelection();
    if (CPage* page = CurrentPage()) {
        for (const auto& object : page->m_pObjects) {
            if (object->m_strGroup.empty())
                m_pSelection.push_back(object.get());
        }
    }
    m_pCurrentObject = nullptr;
    SetTracker(GetSelectionBounds(), kTrackerStyle);
    finishCommand({.invalidate = true});
}

void CBrimletView::OnProperties()
{
    CPage* page = CurrentPage();
    editor::ViewUpdate row{.invalidate = true};
    if (m_pCurrentObject && page) {
        editObjectProperties(*m_pCurrentObject, this, *page);
        row.refreshObjectList = true;
    }
    finishCommand(row);
}

void CBrimletView::afterRestore()
{
    // Every object of the page has been replaced by a copy.
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteTracker();
    finishCommand({.invalidate = true, .refreshObjectList = true, .refreshPageList = true});
}

void CBrimletView::OnUndo()
{
    m_pDocument->Undo(CurrentPage());
    afterRestore();
}

void CBrimletView::OnRedo()
{
    m_pDocument->Redo(CurrentPage());
    afterRestore();
}

void CBrimletView::OnGroupManager()
{
    constexpr editor::ViewUpdate row{.invalidate = true, .refreshObjectList = true, .saveUndo = true};
    m_pCurrentObject = nullptr;
    ClearSelection();
    if (CPage* page = CurrentPage()) {
        beginCommand(row);
        if (ViewDialogs* dialogs = viewDialogs())
            dialogs->runGroupManager(*page);
    }
    DeleteTracker();
    finishCommand(row);
}

} // namespace editor
