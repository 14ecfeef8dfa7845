// The selection: the list of chosen objects, its bounds, moving it, and
// choosing by area.

#include "editor/view/BrimletView.h"

#include "model/BrimletDoc.h"

#include <algorithm>

using namespace model;

namespace editor {

void CBrimletView::ClearSelection()
{
    m_pSelection.clear();
}

// Entries can be null, because createObject puts its result in the list even when nothing was
// made. Counting skips them, so a list holding one null and one object counts as 1.
int CBrimletView::SelectedCount() const
{
    return int(std::count_if(m_pSelection.begin(), m_pSelection.end(), [](const auto* o) { return o != nullptr; }));
}

// With nothing but null entries, or an empty list, the result is the default rectangle.
win::Rect CBrimletView::GetSelectionBounds() const
{
    win::Rect bounds;
    for (const CGraphicObject* object : m_pSelection) {
        if (object)
            bounds = bounds.united(object->m_rect);
    }
    return bounds;
}

void CBrimletView::OffsetSelection(int dx, int dy)
{
    CPage* page = CurrentPage();
    for (CGraphicObject* object : m_pSelection) {
        if (!object)
            continue;
        // A group moves through its page. Without a current page it falls back to moving its own
        // rectangle alone.
        if (object->m_nKind == KIND_GROUP && page)
            page->OffsetGroup(object, dx, dy);
        else
            object->m_rect = object->m_rect.translated(-dx, -dy);
    }
}

void CBrimletView::SelectInRect(const win::Rect& rect)
{
    ClearSelection();
    CPage* page = CurrentPage();
    if (!page)
        return;
    for (const auto& object : page->m_pObjects) {
        const win::Rect& r = object->m_rect;
        // Members of a group and position-locked objects are left out. Both corners must lie
        // inside, so an object that merely overlaps the area is not chosen.
        if (object->m_strGroup.empty() && !object->m_bLockPos && rect.contains({r.left, r.top}) &&
            rect.contains({r.right, r.bottom}))
            m_pSelection.push_back(object.get());
    }
}

// The result can be null even for a list that is not empty, since the front entry may be null.
CGraphicObject* CBrimletView::GetFirstSelected() const
{
    return m_pSelection.empty() ? nullptr : m_pSelection.front();
}

win::Rect CBrimletView::GetFirstSelectedRect() const
{
    const CGraphicObject* first = GetFirstSelected();
    return first ? first->m_rect : win::Rect{};
}

CGraphicObject* CBrimletView::listedSelection() const
{
    if (m_pCurrentObject)
        return m_pCurrentObject;
    if (SelectedCount() != 1)
        return nullptr;
    // The count of exactly 1 guarantees a match, so the iterator is never the end when it is
    // dereferenced.
    return *std::find_if(m_pSelection.begin(), m_pSelection.end(), [](const auto* o) { return o != nullptr; });
}

bool CBrimletView::IsSelected(const CGraphicObject* object) const
{
    return std::find(m_pSelection.begin(), m_pSelection.end(), object) != m_pSelection.end();
}

} // namespace editor
