#pragma once
// The object clipboard as the editing view's commands use it: copies of
// graphic objects that the application owns and shares between all open
// projects, kept in the order they were added. The application holds a
// MemoryObjectClipboard and registers it while it exists; the view's
// commands use the registered one.

#include <cstddef>
#include <functional>

namespace model {
class CGraphicObject;
}

namespace editor {

class ObjectClipboard {
public:
    virtual ~ObjectClipboard() = default;

    // Deletes every object, head first.
    virtual void clear() = 0;
    // Appends a full copy of `source` at the tail; nothing for null. The
    // copy is independent: later changes to the source do not reach it.
    virtual void add(const model::CGraphicObject* source) = 0;
    virtual std::size_t count() const = 0;
    bool hasObjects() const { return count() > 0; }
    // Visits the objects from head to tail. The visitor may store them (a
    // record is written through a non-const object) but must not add or
    // remove any.
    virtual void forEach(const std::function<void(model::CGraphicObject&)>& visit) const = 0;
};

// The registered clipboard; null while none is (a view in a test window of
// its own): the view's clipboard commands are then disabled.
ObjectClipboard* objectClipboard();
// Null takes it back.
void setObjectClipboard(ObjectClipboard* clipboard);

} // namespace editor
