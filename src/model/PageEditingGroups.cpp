// Stacking order and groups. A group names its members by label; a label is
// resolved on the page each time (the front-most object bearing it), and a
// member that is not on the page is passed over. Project files can hold
// groups that reach themselves through their members; every walk below
// follows a group once only, so such files cannot make it recurse without
// end.

#include "model/Page.h"

#include <algorithm>
#include <set>

namespace {

using GroupSet = std::set<const CGraphicObject*>;

bool isGroup(const CGraphicObject* object)
{
    return object && object->m_nKind == KIND_GROUP;
}

} // namespace

void CPage::BringToFront(CGraphicObject* object)
{
    const auto at = FindObjectPosition(object);
    if (!at)
        return;
    const auto it = m_pObjects.begin() + std::ptrdiff_t(*at);
    std::rotate(it, it + 1, m_pObjects.end());
}

void CPage::SendToBack(CGraphicObject* object)
{
    const auto at = FindObjectPosition(object);
    if (!at)
        return;
    const auto it = m_pObjects.begin() + std::ptrdiff_t(*at);
    std::rotate(m_pObjects.begin(), it, it + 1);
}

namespace {

// One step toward the tail (forward) or the head; a group's members follow
// in member order.
void stepObject(CPage& page, CGraphicObject* object, bool forward, GroupSet& seen)
{
    const auto at = page.FindObjectPosition(object);
    if (!at)
        return;
    auto& list = page.m_pObjects;
    if (forward && *at + 1 < list.size())
        std::swap(list[*at], list[*at + 1]);
    else if (!forward && *at > 0)
        std::swap(list[*at], list[*at - 1]);
    if (!isGroup(object) || !seen.insert(object).second)
        return;
    for (const std::string& label : object->m_members)
        stepObject(page, page.FindObjectByLabel(label), forward, seen);
}

} // namespace

void CPage::BringForward(CGraphicObject* object)
{
    GroupSet seen;
    stepObject(*this, object, true, seen);
}

void CPage::SendBackward(CGraphicObject* object)
{
    GroupSet seen;
    stepObject(*this, object, false, seen);
}

CGraphicObject* CPage::CreateGroup(const std::vector<CGraphicObject*>* objects, const win::Rect& rect)
{
    // A group needs a member to stand next to and to be ungrouped into.
    if (!objects || objects->empty())
        return nullptr;
    auto group = std::make_unique<CGraphicObject>();
    group->m_strLabel = "Group" + std::to_string(m_nObjectCounter++);
    for (const CGraphicObject* member : *objects)
        group->m_members.push_back(member ? member->m_strLabel : std::string());
    group->m_nKind = KIND_GROUP;
    group->m_bHidden = 0;
    group->m_rect = rect;
    group->m_strText = std::to_string(objects->size()) + " objects";
    for (CGraphicObject* member : *objects) {
        if (member)
            member->m_strGroup = group->m_strLabel;
    }
    const auto first = FindObjectPosition(objects->front());
    const auto where = first ? m_pObjects.begin() + std::ptrdiff_t(*first + 1) : m_pObjects.end();
    return m_pObjects.insert(where, std::move(group))->get();
}

namespace {

void offsetMembers(CPage& page, CGraphicObject* group, int dx, int dy, GroupSet& seen)
{
    if (!isGroup(group) || group->m_members.empty() || !seen.insert(group).second)
        return;
    for (const std::string& label : group->m_members) {
        CGraphicObject* member = page.FindObjectByLabel(label);
        if (!member || member == group)
            continue;
        if (isGroup(member))
            offsetMembers(page, member, dx, dy, seen);
        else
            member->m_rect = member->m_rect.translated(-dx, -dy);
    }
    group->m_rect = page.GetGroupRect(group);
}

void deleteMembers(CPage& page, const CGraphicObject* group, const CGraphicObject* keep, GroupSet& seen)
{
    if (!isGroup(group) || !seen.insert(group).second)
        return;
    // Labels are copied: deleting a nested group drops its member list.
    const std::vector<std::string> members = group->m_members;
    for (const std::string& label : members) {
        CGraphicObject* member = page.FindObjectByLabel(label);
        if (!member || member == keep)
            continue;
        deleteMembers(page, member, keep, seen);
        // The nested walk may have deleted it through a repeated label.
        if (const auto at = page.FindObjectPosition(member))
            page.m_pObjects.erase(page.m_pObjects.begin() + std::ptrdiff_t(*at));
    }
}

} // namespace

void CPage::OffsetGroup(CGraphicObject* group, int dx, int dy)
{
    GroupSet seen;
    offsetMembers(*this, group, dx, dy, seen);
}

win::Rect CPage::GetGroupRect(const CGraphicObject* group) const
{
    win::Rect bounds;
    if (!group)
        return bounds;
    for (const std::string& label : group->m_members) {
        if (const CGraphicObject* member = FindObjectByLabel(label))
            bounds = bounds.united(member->m_rect);
    }
    return bounds;
}

void CPage::Ungroup(CGraphicObject* group)
{
    if (!group)
        return;
    for (const std::string& label : group->m_members) {
        if (CGraphicObject* member = FindObjectByLabel(label))
            member->m_strGroup.clear();
    }
}

void CPage::DeleteGroupMembers(CGraphicObject* group)
{
    GroupSet seen;
    deleteMembers(*this, group, group, seen);
}

void CPage::PurgeGroupMembers()
{
    for (const auto& object : m_pObjects) {
        if (!isGroup(object.get()))
            continue;
        auto& members = object->m_members;
        const auto missing = std::find_if(members.begin(), members.end(),
                                          [this](const std::string& label) { return !FindObjectByLabel(label); });
        if (missing != members.end())
            members.erase(missing);
    }
}
