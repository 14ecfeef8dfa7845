#include "model/render/LabelIndex.h"

#include "model/GraphicObject.h"

void CPage::LabelIndex::refresh(const std::vector<std::unique_ptr<CGraphicObject>>& objects)
{
    bool current = objects.size() == m_labels.size();
    for (std::size_t i = 0; current && i < objects.size(); ++i)
        current = objects[i]->m_strLabel == m_labels[i];
    if (current)
        return;
    m_labels.clear();
    m_frontMost.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        m_labels.push_back(objects[i]->m_strLabel);
        // Later objects lie in front.
        m_frontMost[objects[i]->m_strLabel] = i;
    }
}

CGraphicObject* CPage::LabelIndex::find(const std::vector<std::unique_ptr<CGraphicObject>>& objects,
                                        const std::string& label) const
{
    const auto it = m_frontMost.find(label);
    if (it == m_frontMost.end() || it->second >= objects.size())
        return nullptr;
    return objects[it->second].get();
}
