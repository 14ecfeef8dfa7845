#pragma once
// The page's objects by label, for the clones that find their sources at
// every draw. The objects and their labels are open to every editor, so the
// index checks them against its copy of the labels, in order, before each
// use (one comparison a label) and builds itself again when anything moved,
// came, went or was renamed: a draw costs a pass over the labels instead of
// one search of the page for every clone.

#include "model/Page.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CPage::LabelIndex {
public:
    // Brings the index up to date with the objects.
    void refresh(const std::vector<std::unique_ptr<CGraphicObject>>& objects);
    // The front-most of the objects last refreshed with the label; null for none.
    CGraphicObject* find(const std::vector<std::unique_ptr<CGraphicObject>>& objects, const std::string& label) const;

private:
    std::vector<std::string> m_labels;
    // Label to the place of its front-most object.
    std::unordered_map<std::string, std::size_t> m_frontMost;
};
