/*
 * Answers lookups by label and by object from a hash map of labels to places, plus an array with
 * one entry per list place. A lookup first compares the index cheaply with the live list, rebuilds
 * it on a mismatch, then confirms the place it found. Appends and neighbour swaps are patched in;
 * when the sizes do not fit, the index is marked invalid and the next lookup rebuilds it. Entries
 * point at the map's own keys, which stay put when the map rehashes.
 */
#include "model/render/LabelIndex.h"

#include "model/GraphicObject.h"

#include <algorithm>

namespace model {

bool CPage::LabelIndex::matches(const Objects& objects, std::size_t at) const
{
    // The stored object pointer is only compared, never dereferenced, so an entry may outlive its
    // object.
    return objects[at].get() == m_entries[at].object && objects[at]->m_strLabel == *m_entries[at].label;
}

bool CPage::LabelIndex::current(const Objects& objects) const
{
    // Equal sizes keep the end checks below in range of both arrays.
    if (!m_valid || objects.size() != m_entries.size() || objects.data() != m_storage)
        return false;
    return objects.empty() || (matches(objects, 0) && matches(objects, objects.size() - 1));
}

void CPage::LabelIndex::add(const CGraphicObject* object)
{
    const std::size_t at = m_entries.size();
    const auto [it, fresh] = m_byLabel.try_emplace(object->m_strLabel, Places{at, {}});
    if (!fresh) {
        // Places arrive in ascending order, so behind stays sorted: one label at 2, 5 and 9 gives
        // front 9 and behind {2, 5}.
        it->second.behind.push_back(it->second.front);
        it->second.front = at;
    }
    m_entries.push_back({object, &it->first});
}

void CPage::LabelIndex::rebuild(const Objects& objects)
{
    m_entries.clear();
    m_byLabel.clear();
    m_entries.reserve(objects.size());
    m_byLabel.reserve(objects.size());
    for (const auto& object : objects)
        add(object.get());
    m_storage = objects.data();
    m_valid = true;
}

void CPage::LabelIndex::sync(const Objects& objects)
{
    if (!current(objects))
        rebuild(objects);
}

void CPage::LabelIndex::refresh(const Objects& objects)
{
    bool same = current(objects);
    for (std::size_t i = 0; same && i < objects.size(); ++i)
        same = matches(objects, i);
    if (!same)
        rebuild(objects);
}

CGraphicObject* CPage::LabelIndex::find(const Objects& objects, const std::string& label, std::size_t skip)
{
    sync(objects);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto it = m_byLabel.find(label);
        if (it == m_byLabel.end() || skip > it->second.behind.size())
            return nullptr;
        const Places& places = it->second;
        // With front 9 and behind {2, 5}, skip 1 gives place 5 and skip 2 gives place 2.
        const std::size_t at = skip == 0 ? places.front : places.behind[places.behind.size() - skip];
        // A hit is looked at once more: its object may have been renamed.
        if (matches(objects, at))
            return objects[at].get();
        // The second pass reads entries just made from the list, so a hit then matches.
        rebuild(objects);
    }
    return nullptr;
}

std::optional<std::size_t> CPage::LabelIndex::position(const Objects& objects, const CGraphicObject* object)
{
    if (!object)
        return std::nullopt;
    sync(objects);
    // This reads the object's label before the object is known to be in the list, so it must still
    // exist.
    if (const auto it = m_byLabel.find(object->m_strLabel); it != m_byLabel.end()) {
        const Places& places = it->second;
        if (objects[places.front].get() == object)
            return places.front;
        for (auto at = places.behind.rbegin(); at != places.behind.rend(); ++at) {
            if (objects[*at].get() == object)
                return *at;
        }
    }
    // Not where the index has it, or not known to it: an object renamed, or
    // put into the list in place of another. Rare enough to look through the
    // list.
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [object](const auto& o) { return o.get() == object; });
    if (found == objects.end())
        return std::nullopt;
    rebuild(objects);
    return std::size_t(found - objects.begin());
}

void CPage::LabelIndex::appended(const Objects& objects)
{
    if (!m_valid || objects.size() != m_entries.size() + 1) {
        m_valid = false;
        return;
    }
    add(objects.back().get());
    // Appending may have moved the vector's storage; with the old address the next check would
    // rebuild.
    m_storage = objects.data();
}

void CPage::LabelIndex::swapped(const Objects& objects, std::size_t at)
{
    if (!m_valid || objects.size() != m_entries.size() || at + 1 >= m_entries.size()) {
        m_valid = false;
        return;
    }
    std::swap(m_entries[at], m_entries[at + 1]);
    // Equal key pointers mean one shared label, whose set of places is unchanged.
    if (m_entries[at].label == m_entries[at + 1].label)
        return;
    // Each label has no other object between the two places, so its places
    // stay in order.
    const auto move = [this](const std::string* label, std::size_t from, std::size_t to) {
        Places& places = m_byLabel.find(*label)->second;
        if (places.front == from)
            places.front = to;
        else
            *std::lower_bound(places.behind.begin(), places.behind.end(), from) = to;
    };
    // The entries are already swapped, so the label now at the lower place came from the upper
    // one.
    move(m_entries[at].label, at + 1, at);
    move(m_entries[at + 1].label, at, at + 1);
}

} // namespace model
