// The undo ring of the document: four snapshots of one page's objects, giving
// up to three Undo steps and the matching Redo steps.

#include "model/BrimletDoc.h"

#include "platform/services/UiServices.h"

#include <cstddef>
#include <optional>

namespace model {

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

using Objects = std::vector<std::unique_ptr<CGraphicObject>>;
using Copies = std::vector<std::shared_ptr<const CGraphicObject>>;

// The copy in `before` that stands for the object, looked for at place `at`
// and, unless the copy there bears the object's label (an edited object),
// one place on either side, so that an object added or removed moves the
// search along for those after it.
const std::shared_ptr<const CGraphicObject>* keptCopy(const Copies& before, std::ptrdiff_t at,
                                                      const CGraphicObject& object, std::ptrdiff_t& shift)
{
    const auto copyAt = [&](std::ptrdiff_t place) {
        return place >= 0 && place < std::ptrdiff_t(before.size()) ? before[std::size_t(place)].get() : nullptr;
    };
    const CGraphicObject* there = copyAt(at);
    if (there && there->IsCopyOf(object))
        return &before[std::size_t(at)];
    if (there && there->m_strLabel == object.m_strLabel)
        return nullptr;
    for (const std::ptrdiff_t step : {1, -1}) {
        const CGraphicObject* copy = copyAt(at + step);
        if (copy && copy->IsCopyOf(object)) {
            shift += step;
            return &before[std::size_t(at + step)];
        }
    }
    return nullptr;
}

// Asks for the object's memory ahead of the comparison that reads it all:
// the objects of a page lie apart (each beside its pictures), and the
// reference counts' locked instructions would leave one object's cache
// misses to be waited for one after another.
void prefetch(const CGraphicObject* object, std::size_t size = sizeof(CGraphicObject))
{
    if (!object)
        return;
    const char* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
}

// A snapshot of the objects. Copies never change once made, so an object no
// edit changed since `before` was taken keeps its copy from there: one copy
// serves every snapshot it is in, and a snapshot costs about a comparison.
Copies snapshotOf(const Objects& objects, const Copies& before)
{
    // Each copy replaces every field the font defaults would set; the
    // profile is read once for the step, and not at all without a copy.
    std::optional<CGraphicObject::FontDefaultsScope> fontDefaults;
    Copies out;
    out.reserve(objects.size());
    std::ptrdiff_t shift = 0;
    constexpr std::size_t ahead = 4;
    // While objects keep their copies, the copies ahead are read whole too;
    // else only as far as the first fields that tell an edited object.
    bool keeping = true;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i + ahead < objects.size()) {
            prefetch(objects[i + ahead].get());
            const std::size_t place = std::size_t(std::ptrdiff_t(i + ahead) + shift);
            if (place < before.size())
                prefetch(before[place].get(), keeping ? sizeof(CGraphicObject) : 128);
        }
        const CGraphicObject& object = *objects[i];
        const auto* kept = keptCopy(before, std::ptrdiff_t(i) + shift, object, shift);
        keeping = kept != nullptr;
        if (kept) {
            out.push_back(*kept);
            continue;
        }
        if (!fontDefaults)
            fontDefaults.emplace();
        auto copy = std::make_shared<CGraphicObject>();
        copy->CopyFrom(object);
        out.push_back(std::move(copy));
    }
    return out;
}

Objects copies(const Copies& objects)
{
    const CGraphicObject::FontDefaultsScope fontDefaults;
    Objects out;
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
    slot.objects = snapshotOf(page->m_pObjects, undoSlot(m_nUndoMatchSlot).objects);
    slot.pageId = page->m_nPageId;
    m_nUndoMatchSlot = m_nUndoSlot;
    m_nUndoDepth = 0;
    m_nUndoSlot = forward(m_nUndoSlot);
}

void CBrimletDoc::restoreSlot(CPage* page)
{
    page->m_pObjects = copies(undoSlot(m_nUndoSlot).objects);
    m_nUndoMatchSlot = m_nUndoSlot;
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

} // namespace model
