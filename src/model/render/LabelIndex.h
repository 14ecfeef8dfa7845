#pragma once
// The page's objects by label and by place, for every lookup of the page:
// groups, actions, clones and pasting find objects by label over and over.
// The list and the labels are open to every editor, so the index checks
// them before each use: the list's size, storage and two ends, and the
// object it answers with, one comparison each; drawing checks every place
// and label. Anything else that changes is noticed through that, except an
// object renamed in place in the middle of the list, which is why such code
// tells the page (CPage::LabelsChanged). The page's own changes keep the
// index current as they go.

#include "model/Page.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace model {

class CPage::LabelIndex {
public:
    using Objects = std::vector<std::unique_ptr<CGraphicObject>>;

    // The front-most object with the label, passing over the `skip`
    // front-most ones; null for none.
    CGraphicObject* find(const Objects& objects, const std::string& label, std::size_t skip = 0);
    std::optional<std::size_t> position(const Objects& objects, const CGraphicObject* object);
    // Checks every place and label, and builds the index again on any
    // difference.
    void refresh(const Objects& objects);
    // Built again at the next use.
    void invalidate() { m_valid = false; }
    // Brought up to date when it is not; before the page changes the list.
    void sync(const Objects& objects);
    // After the page appended one object to the list it had synced with.
    void appended(const Objects& objects);
    // After the page swapped the objects at `at` and `at + 1`.
    void swapped(const Objects& objects, std::size_t at);

private:
    // The places of one label's objects: the front-most, and those behind it
    // from the back.
    struct Places {
        std::size_t front;
        std::vector<std::size_t> behind;
    };
    struct Entry {
        const CGraphicObject* object;
        // The key in m_byLabel.
        const std::string* label;
    };
    bool matches(const Objects& objects, std::size_t at) const;
    bool current(const Objects& objects) const;
    void rebuild(const Objects& objects);
    void add(const CGraphicObject* object);

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, Places> m_byLabel;
    const void* m_storage = nullptr;
    bool m_valid = false;
};

} // namespace model
