#pragma once
// An object clipboard held in memory: what the application keeps, and what
// tests use in its place.

#include "editor/clipboard/ObjectClipboard.h"

#include <list>
#include <memory>

namespace editor {

class MemoryObjectClipboard : public ObjectClipboard {
public:
    MemoryObjectClipboard();
    ~MemoryObjectClipboard() override;

    void clear() override;
    void add(const model::CGraphicObject* source) override;
    std::size_t count() const override { return m_objects.size(); }
    void forEach(const std::function<void(model::CGraphicObject&)>& visit) const override;

private:
    std::list<std::unique_ptr<model::CGraphicObject>> m_objects;
};

} // namespace editor
