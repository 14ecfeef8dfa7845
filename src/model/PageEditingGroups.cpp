// Stacking order and groups. A group names its members by label; a label is
// resolved on the page each time (the front-most object bearing it), and a
// member that is not on the page is passed over. Project files can hold
// groups that reach themselves through their members, and groups nested as
// deep as the file likes; every walk below follows a group once only and
// keeps its own list of the groups under way, so neither a cycle nor the
// depth of the nesting can exhaust it.

#include "model/Page.h"

#include "model/render/LabelIndex.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

namespace model {

namespace {

using GroupSet = std::unordered_set<const CGraphicObject*>;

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
    m_pLabelIndex->invalidate();
}

void CPage::SendToBack(CGraphicObject* object)
{
    const auto at = FindObjectPosition(object);
    if (!at)
        return;
    const auto it = m_pObjects.begin() + std::ptrdiff_t(*at);
    std::rotate(m_pObjects.begin(), it, it + 1);
    m_pLabelIndex->invalidate();
}

namespace {

// One step toward the tail (forward) or the head; a group's members follow
// in member order, each nested group's members before the next member.
void stepObject(CPage& page, CGraphicObject* object, bool forward)
{
    CPage::LabelIndex& index = *page.m_pLabelIndex;
    GroupSet seen;
    // The groups under way and the next member of each.
    std::vector<std::pair<const CGraphicObject*, std::size_t>> groups;
    while (true) {
        if (const auto at = page.FindObjectPosition(object)) {
            auto& list = page.m_pObjects;
            if (forward && *at + 1 < list.size()) {
                std::swap(list[*at], list[*at + 1]);
                index.swapped(list, *at);
            } else if (!forward && *at > 0) {
                std::swap(list[*at], list[*at - 1]);
                index.swapped(list, *at - 1);
            }
            if (isGroup(object) && seen.insert(object).second)
                groups.emplace_back(object, 0);
        }
        while (!groups.empty() && groups.back().second == groups.back().first->m_members.size())
            groups.pop_back();
        if (groups.empty())
            return;
        auto& [group, next] = groups.back();
        object = page.FindObjectByLabel(group->m_members[next++]);
    }
}

} // namespace

void CPage::BringForward(CGraphicObject* object)
{
    stepObject(*this, object, true);
}

void CPage::SendBackward(CGraphicObject* object)
{
    stepObject(*this, object, false);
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
    if (!first || *first + 1 == m_pObjects.size())
        return AppendObject(std::move(group));
    CGraphicObject* made = m_pObjects.insert(m_pObjects.begin() + std::ptrdiff_t(*first + 1), std::move(group))->get();
    m_pLabelIndex->invalidate();
    return made;
}

namespace {

std::atomic<std::uint64_t> g_membershipComparisons{0};

} // namespace

std::vector<CGraphicObject*> CPage::ObjectsInPageOrder(const std::vector<CGraphicObject*>& objects) const
{
    std::vector<CGraphicObject*> result;
    if (objects.empty())
        return result;
    const std::unordered_set<const CGraphicObject*> wanted(objects.begin(), objects.end());
    std::uint64_t compared = 0;
    for (const auto& object : m_pObjects) {
        compared += wanted.bucket_size(wanted.bucket(object.get()));
        if (wanted.count(object.get()))
            result.push_back(object.get());
    }
    g_membershipComparisons.fetch_add(compared, std::memory_order_relaxed);
    return result;
}

std::uint64_t CPage::MembershipComparisons()
{
    return g_membershipComparisons.load(std::memory_order_relaxed);
}

void CPage::OffsetGroup(CGraphicObject* group, int dx, int dy)
{
    if (!isGroup(group) || group->m_members.empty())
        return;
    GroupSet seen{group};
    // The groups under way and the next member of each; a group takes its
    // members' bounds once they have all moved.
    std::vector<std::pair<CGraphicObject*, std::size_t>> groups{{group, 0}};
    while (!groups.empty()) {
        auto& [current, next] = groups.back();
        if (next == current->m_members.size()) {
            current->m_rect = GetGroupRect(current);
            groups.pop_back();
            continue;
        }
        CGraphicObject* member = FindObjectByLabel(current->m_members[next++]);
        if (!member || member == current)
            continue;
        if (!isGroup(member))
            member->m_rect = member->m_rect.translated(-dx, -dy);
        else if (!member->m_members.empty() && seen.insert(member).second)
            groups.emplace_back(member, 0);
    }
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
    if (!isGroup(group))
        return;
    // The list changes once, at the end; until then a member taken away is
    // only noted. Each is the front-most of its label still there when it is
    // found, so those of one label go from the front: a count of them is
    // what a lookup passes over.
    std::unordered_set<const CGraphicObject*> gone;
    std::unordered_map<std::string, std::size_t> goneByLabel;
    const auto find = [&](const std::string& label) {
        const auto it = goneByLabel.find(label);
        return m_pLabelIndex->find(m_pObjects, label, it == goneByLabel.end() ? 0 : it->second);
    };
    const auto remove = [&](const CGraphicObject* object) {
        if (object && gone.insert(object).second)
            ++goneByLabel[object->m_strLabel];
    };
    GroupSet seen{group};
    // The groups under way, each with the next member and the object that
    // goes when its members have gone (none for the group kept).
    struct Step {
        const CGraphicObject* group;
        std::size_t next;
        const CGraphicObject* then;
    };
    std::vector<Step> groups{{group, 0, nullptr}};
    while (!groups.empty()) {
        Step& current = groups.back();
        if (current.next == current.group->m_members.size()) {
            const CGraphicObject* then = current.then;
            groups.pop_back();
            remove(then);
            continue;
        }
        CGraphicObject* member = find(current.group->m_members[current.next++]);
        if (!member || member == group)
            continue;
        if (isGroup(member) && seen.insert(member).second)
            groups.push_back({member, 0, member});
        else
            remove(member);
    }
    if (gone.empty())
        return;
    std::erase_if(m_pObjects, [&gone](const auto& object) { return gone.count(object.get()) != 0; });
    m_pLabelIndex->invalidate();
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

} // namespace model
