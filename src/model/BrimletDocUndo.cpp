// The undo ring of the document: four snapshots of one page's objects, giving
// up to three Undo steps and the matching Redo steps.

#include "model/BrimletDoc.h"

#include "platform/services/UiServices.h"

namespace {

constexpr int kSlots = 4;
constexpr const char* kNoUndoPage = "Undo information are for non existing page";

int forward(int slot, int steps = 1)
{
    return (slot - 1 + steps) % kSlots + 1;
}

int back(int slot, int steps = 1)
{
    return (slot - 1 - steps % kSlots + kSlots) % kSlots + 1;
}

std::vector<std::unique_ptr<CGraphicObject>> copies(const std::vector<std::unique_ptr<CGraphicObject>>& objects)
{
    // Each copy replaces every field the font defaults would set; the
    // profile is read once for the step, not per object.
    const CGraphicObject::FontDefaultsScope fontDefaults;
    std::vector<std::unique_ptr<CGraphicObject>> out;
    out.reserve(objects.size());
    for (const auto& object : objects) {
        auto copy = std::make_unique<CGraphicObject>();
        copy->CopyFrom(*object);
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace

bool CBrimletDoc::undoPageExists() const
{
    return m_pageManager.IsKnownPage(m_pUndoPage) && m_pUndoPage->m_nPageId == m_nUndoPageId;
}

void CBrimletDoc::takeSnapshot(CPage* page)
{
    m_pUndoPage = page;
    m_nUndoPageId = page->m_nPageId;
    UndoSnapshot& slot = undoSlot(m_nUndoSlot);
    slot.objects = copies(page->m_pObjects);
    slot.pageId = page->m_nPageId;
    m_nUndoDepth = 0;
    m_nUndoSlot = forward(m_nUndoSlot);
}

void CBrimletDoc::restoreSlot(CPage* page)
{
    page->m_pObjects = copies(undoSlot(m_nUndoSlot).objects);
}

void CBrimletDoc::SaveUndo(CPage* page)
{
    if (page)
        takeSnapshot(page);
}

int CBrimletDoc::Undo(CPage* page)
{
    if (m_nUndoDepth > 2 || !m_pUndoPage)
        return 0;
    if (!undoPageExists()) {
        app::messageBox(std::string(kNoUndoPage));
        return 0;
    }
    if (page != m_pUndoPage)
        return 0;
    // Never restore from a slot that holds no snapshot of this page.
    if (!holdsSnapshotOfUndoPage(back(m_nUndoSlot)))
        return 0;
    const int depth = m_nUndoDepth;
    takeSnapshot(page);
    m_nUndoDepth = depth + 1;
    m_nUndoSlot = back(m_nUndoSlot, 2);
    restoreSlot(page);
    return 1;
}

int CBrimletDoc::Redo(CPage* page)
{
    if (m_nUndoDepth == 0 || !m_pUndoPage)
        return 0;
    if (!undoPageExists()) {
        app::messageBox(std::string(kNoUndoPage));
        return 0;
    }
    if (page != m_pUndoPage || !holdsSnapshotOfUndoPage(forward(m_nUndoSlot)))
        return 0;
    --m_nUndoDepth;
    m_nUndoSlot = forward(m_nUndoSlot);
    restoreSlot(page);
    return 1;
}

void CBrimletDoc::ClearUndo()
{
    m_pUndoPage = nullptr;
    m_nUndoPageId = 0;
    for (UndoSnapshot& slot : m_undoLists) {
        slot.objects.clear();
        slot.pageId = 0;
    }
}
