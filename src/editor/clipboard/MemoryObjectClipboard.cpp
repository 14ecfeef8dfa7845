#include "editor/clipboard/MemoryObjectClipboard.h"

#include "model/GraphicObject.h"

using namespace model;

namespace editor {

MemoryObjectClipboard::MemoryObjectClipboard() = default;

MemoryObjectClipboard::~MemoryObjectClipboard()
{
    clear();
}

void MemoryObjectClipboard::clear()
{
    while (!m_objects.empty())
        m_objects.pop_front();
}

void MemoryObjectClipboard::add(const CGraphicObject* source)
{
    if (!source)
        return;
    // A fresh object takes its font defaults from the profile; CopyFrom then
    // replaces every stored field.
    auto copy = std::make_unique<CGraphicObject>();
    copy->CopyFrom(*source);
    m_objects.push_back(std::move(copy));
}

void MemoryObjectClipboard::forEach(const std::function<void(CGraphicObject&)>& visit) const
{
    for (const auto& object : m_objects)
        visit(*object);
}

} // namespace editor
