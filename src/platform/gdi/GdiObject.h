#pragma once
// Base of the objects a device context can select: pens, brushes, fonts,
// bitmaps, palettes and regions. Objects are owned by whoever made them
// (std::unique_ptr); a context only refers to what is selected into it.
// Destroying an object that is still selected is safe: every context that
// holds it falls back to its default object of that kind.

#include <vector>

namespace gdi {

class DeviceContext;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Palette, Region };

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual ObjectKind kind() const = 0;
    bool isSelected() const { return !m_selectedIn.empty(); }

protected:
    Object() = default;

private:
    friend class DeviceContext;
    std::vector<DeviceContext*> m_selectedIn;
};

// The platform's DeleteObject for objects handed over as handles (an
// HBITMAP from the image library, a metafile's object table). Stock objects
// and null are refused (false).
bool deleteObject(Object* object);

} // namespace gdi

using HGDIOBJ = gdi::Object*;
