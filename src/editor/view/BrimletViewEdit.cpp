// The commands that change the current page without making objects: delete,
// hide and show, stacking, nudging, alignment, groups, select all,
// properties, undo and redo, the Group Manager.

#include "editor/view/BrimletView.h"

#include "editor/resources/CommandIds.h"
#include "editor/view/CommandScope.h"
#include "editor/view/ViewDialogs.h"
#include "model/BrimletDoc.h"
#include "model/PageChangeWatch.h"
#include "platform/services/UiServices.h"

#include <algorithm>

using namespace model;

namespace editor {

namespace {

// Carries out the editing commands on the current object or the selection. Each command that
// changes the page opens a CommandScope with a ViewUpdate row, which names the snapshot, modified
// flag, list refreshes and repaint that go with it; endAs swaps the row when the command turns out
// to do less. Selection, current object and tracker hold plain pointers or positions, so commands
// that remove or replace objects reset them before the scope ends and the lists are refreshed.
// Selecting a row in the object list has to wait until after that refresh.
constexpr const char* kNoGroupInSelection =
    "You have to select the objects to be added to the group\nand also the group!\nIn this selection there is no group!";

// Null is allowed and is no group, which lets this serve as a search test over a selection with
// null entries.
bool isGroup(const CGraphicObject* object)
{
    return object && object->m_nKind == KIND_GROUP;
}

// The rows of the commands here. Most change the page's objects: a
// snapshot first, then the modified flag, the object list and the repaint.
constexpr ViewUpdate kEditRow{.invalidate = true, .refreshObjectList = true, .setModified = true, .saveUndo = true};
constexpr ViewUpdate kListAndRepaint{.invalidate = true, .refreshObjectList = true};
// The group commands mark the project modified also when they find nothing
// to do.
constexpr ViewUpdate kMarkOnly{.setModified = true};
// Undo and Redo: the page list too; modified when they restored a snapshot.
constexpr ViewUpdate kRestoredRow{
    .invalidate = true, .refreshObjectList = true, .setModified = true, .refreshPageList = true};
// Nothing was restored, so the modified flag stays as it is, but lists and view are still brought
// up to date.
constexpr ViewUpdate kRefusedRow{.invalidate = true, .refreshObjectList = true, .refreshPageList = true};

} // namespace

void CBrimletView::SaveUndo()
{
    m_pDocument->SaveUndo(CurrentPage());
}

void CBrimletView::ClearUndo()
{
    m_pDocument->ClearUndo();
}

// saveUndo is not handled here: a snapshot is of use only before the change, and this runs after
// it.
void CBrimletView::endCommand(const editor::ViewUpdate& row)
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
    // The position is looked up again because deleting members shifts the list: a group at index 5
    // with members at 1 and 2 is now at 3.
    if (const auto at = page->FindObjectPosition(object)) {
        page->m_pObjects.erase(page->m_pObjects.begin() + std::ptrdiff_t(*at));
        page->PurgeGroupMembers();
        DeleteTracker();
    }
}

void CBrimletView::OnDelete()
{
    const bool any = SelectedCount() > 1 || m_pCurrentObject;
    // With nothing to delete no snapshot is taken and the project is not marked modified.
    CommandScope scope(*this, any ? kEditRow : kListAndRepaint);
    if (any) {
        // The list is copied: deleting never changes it, but its entries
        // may name objects already gone with their group.
        const std::vector<CGraphicObject*> doomed = SelectedCount() > 1
            ? m_pSelection
            : std::vector<CGraphicObject*>{m_pCurrentObject};
        for (CGraphicObject* object : doomed)
            DeleteObject(object);
    }
    // Runs before the scope closes, so the refresh of the object list does not meet pointers to
    // deleted objects.
    ClearSelection();
    m_pCurrentObject = nullptr;
}

// Works on the current object alone, even when several are selected.
void CBrimletView::OnHideShow()
{
    CPage* page = CurrentPage();
    if (!m_pCurrentObject || !page)
        return;
    CommandScope scope(*this, kEditRow);
    // The second argument is the reverse of the present m_bHidden: 0 for a hidden object, 1 for a
    // visible one.
    page->ShowObject(m_pCurrentObject, m_pCurrentObject->m_bHidden ? 0 : 1, 1);
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteTracker();
}

// Shared body of the four stacking commands, which differ in the page method they pass. The scope
// sits in a block of its own so that the object list is rebuilt before the object is selected in
// it; the other way round, the rebuild could drop the selection.
void CBrimletView::restack(void (CPage::*step)(CGraphicObject*))
{
    CPage* page = CurrentPage();
    if (!m_pCurrentObject || !page)
        return;
    {
        CommandScope scope(*this, kEditRow);
        (page->*step)(m_pCurrentObject);
    }
    SelectInObjectList(m_pCurrentObject);
}

void CBrimletView::OnBringToFront()
{
    restack(&CPage::BringToFront);
}

void CBrimletView::OnSendToBack()
{
    restack(&CPage::SendToBack);
}

void CBrimletView::OnBringForward()
{
    restack(&CPage::BringForward);
}

void CBrimletView::OnSendBackward()
{
    restack(&CPage::SendBackward);
}

// Null entries are skipped, and an empty list gives an empty rectangle. OnMovePixel calls this
// before and after a move to know what to repaint.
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

// Several selected objects move together; otherwise the current one does, as a whole group if it
// is one. The area to repaint is gathered on both sides of the move, so the old place is wiped and
// the new one drawn.
void CBrimletView::OnMovePixel(int dx, int dy)
{
    CPage* page = CurrentPage();
    const bool several = SelectedCount() > 1;
    if (!several && (!m_pCurrentObject || !page))
        return;
    // Only the moved objects and the tracker around them are repainted,
    // below, not the whole window, so a run of arrow keys stays fluid on
    // large pages; no snapshot, so it does not fill the undo ring.
    CommandScope scope(*this, kMarkOnly);
    const std::vector<CGraphicObject*> moved = several ? m_pSelection : std::vector<CGraphicObject*>{m_pCurrentObject};
    const win::Rect before = extentOf(moved);
    if (several) {
        // OffsetSelection and OffsetGroup take the offset with the opposite sign to translated:
        // one pixel to the right is dx = 1 and is passed as -1.
        OffsetSelection(-dx, -dy);
    } else if (m_pCurrentObject->m_nKind == KIND_GROUP) {
        page->OffsetGroup(m_pCurrentObject, -dx, -dy);
    } else {
        m_pCurrentObject->m_rect = m_pCurrentObject->m_rect.translated(dx, dy);
    }
    // Read before SetTracker changes the tracker, or its old frame would stay on the screen.
    const win::Rect oldTracker = m_pTracker ? ClientRectToPage(m_pTracker->m_rect).normalized() : win::Rect{};
    SetTracker(several ? GetSelectionBounds() : m_pCurrentObject->m_rect, kTrackerStyle);
    const win::Rect newTracker = ClientRectToPage(m_pTracker->m_rect).normalized();
    // Each rectangle is widened by the tracker's reach, because its handles stand out beyond the
    // rectangle itself.
    for (const win::Rect& r : {oldTracker, newTracker, before, extentOf(moved)})
        invalidate({r.left - kTrackerReach, r.top - kTrackerReach, r.right + kTrackerReach, r.bottom + kTrackerReach},
                   false);
}

// The first entry of the selection that is not null stays put, and the others are shifted until
// the chosen edge matches its edge. Sizes do not change. With a reference left of 20, an object at
// 50 gets dx = -30; a group gets +30 through OffsetGroup, which takes its members along.
void CBrimletView::OnAlign(int commandId)
{
    CPage* page = CurrentPage();
    if (!page)
        return;
    CommandScope scope(*this, {.invalidate = true, .setModified = true, .saveUndo = true});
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
            // Any other command leaves both offsets at 0, so nothing moves.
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
}

// The new group becomes both the current object and the whole selection.
void CBrimletView::OnGroup()
{
    CPage* page = CurrentPage();
    if (SelectedCount() <= 1 || !page) {
        // The scope opens and closes at once, which leaves just the modified flag.
        const CommandScope marked(*this, kMarkOnly);
        return;
    }
    CGraphicObject* group = nullptr;
    {
        CommandScope scope(*this, kEditRow);
        // Members go in by their order on the page, not the order in which they were selected.
        std::vector<CGraphicObject*> members = page->ObjectsInPageOrder(m_pSelection);
        group = page->CreateGroup(&members, GetSelectionBounds());
        if (!group) {
            // No group came about, so lists and view need no refresh and the flag alone is kept.
            scope.endAs(kMarkOnly);
            return;
        }
        m_pCurrentObject = group;
        SetTracker(group->m_rect, kTrackerStyle);
        ClearSelection();
        m_pSelection.push_back(group);
    }
    SelectInObjectList(group);
}

void CBrimletView::OnUngroup()
{
    CPage* page = CurrentPage();
    if (!isGroup(m_pCurrentObject) || !page) {
        const CommandScope marked(*this, kMarkOnly);
        return;
    }
    CommandScope scope(*this, kEditRow);
    page->Ungroup(m_pCurrentObject);
    // Looked up after Ungroup, when positions may have changed. This takes away the group object
    // itself, so the pointer to it must be dropped right after.
    if (const auto at = page->FindObjectPosition(m_pCurrentObject))
        page->m_pObjects.erase(page->m_pObjects.begin() + std::ptrdiff_t(*at));
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteTracker();
}

// Membership is stored on both sides, as a label in the group's m_members and as the group's label
// in the object's m_strGroup. Both are written together and have to agree.
void CBrimletView::OnAddToGroup()
{
    CPage* page = CurrentPage();
    if (SelectedCount() <= 1 || !page) {
        const CommandScope marked(*this, kMarkOnly);
        return;
    }
    CommandScope scope(*this, kEditRow);
    // Searched from the end, so the group selected last receives the rest. With A, G1, B, G2
    // selected, G2 takes A, G1 and B, and G1 becomes a member like the others.
    const auto last = std::find_if(m_pSelection.rbegin(), m_pSelection.rend(), isGroup);
    if (last == m_pSelection.rend()) {
        // The page stays as it was, apart from the snapshot and the flag.
        scope.endAs(kMarkOnly);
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
    // Computed once all members are in, since the rectangle has to enclose them.
    group->m_rect = page->GetGroupRect(group);
    ClearSelection();
}

// Undoes both sides of the membership for the current object: its own m_strGroup, then its label
// in the member list of whichever group names it. Groups are found by that label, and the
// rectangle is computed anew without the object.
void CBrimletView::OnRemoveFromGroup()
{
    CPage* page = CurrentPage();
    if (!m_pCurrentObject || !page) {
        const CommandScope marked(*this, kMarkOnly);
        return;
    }
    CommandScope scope(*this, kEditRow);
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
}

void CBrimletView::OnSelectAll()
{
    CommandScope scope(*this, {.invalidate = true});
    ClearSelection();
    if (CPage* page = CurrentPage()) {
        for (const auto& object : page->m_pObjects) {
            // Members of groups are left out because their group stands for them; taking both
            // would move a member twice.
            if (object->m_strGroup.empty())
                m_pSelection.push_back(object.get());
        }
    }
    m_pCurrentObject = nullptr;
    SetTracker(GetSelectionBounds(), kTrackerStyle);
}

void CBrimletView::OnProperties()
{
    CPage* page = CurrentPage();
    // The dialog marks the project modified when it changed the object.
    const bool current = m_pCurrentObject && page;
    CommandScope scope(*this, current ? kListAndRepaint : ViewUpdate{.invalidate = true});
    if (current)
        editObjectProperties(*m_pCurrentObject, this, *page);
}

// Called while the scope of Undo or Redo is still open, so the stale pointers are gone before the
// lists are refreshed.
void CBrimletView::afterRestore()
{
    // Every object of the page may have been replaced by a copy.
    m_pCurrentObject = nullptr;
    ClearSelection();
    DeleteTracker();
}

void CBrimletView::OnUndo()
{
    CommandScope scope(*this, kRestoredRow);
    if (!m_pDocument->Undo(CurrentPage()))
        scope.endAs(kRefusedRow);
    afterRestore();
}

void CBrimletView::OnRedo()
{
    CommandScope scope(*this, kRestoredRow);
    if (!m_pDocument->Redo(CurrentPage()))
        scope.endAs(kRefusedRow);
    afterRestore();
}

// The selection is dropped before the dialog opens, since groups it points to may be dissolved
// there.
void CBrimletView::OnGroupManager()
{
    m_pCurrentObject = nullptr;
    ClearSelection();
    CPage* page = CurrentPage();
    // The snapshot has to come before the dialog, which changes the page while it is open. If the
    // watch then finds no change, the row is swapped for one that leaves the modified flag alone.
    CommandScope scope(*this, page ? kEditRow : kListAndRepaint);
    if (page) {
        // The dialog groups and ungroups on the page at once.
        const PageChangeWatch watch(page);
        if (ViewDialogs* dialogs = viewDialogs())
            dialogs->runGroupManager(*page);
        if (!watch.Changed())
            scope.endAs(kListAndRepaint);
    }
    DeleteTracker();
}

} // namespace editor
