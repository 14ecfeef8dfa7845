#pragma once
// Flicker-free painting: drawing goes into an off-screen bitmap of the
// painted rectangle, in the same logical coordinates as the target (its
// window origin is the rectangle's top-left), and the whole bitmap is
// copied onto the target in one block when the object goes. On a printing
// context the drawing goes straight to the target.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/WinTypes.h"

#include <memory>

namespace editor {

class CBackBufferDC {
public:
    // ASSUMPTION: `target` outlives this object.
    CBackBufferDC(gdi::DeviceContext& target, const win::Rect& rect);
    ~CBackBufferDC();
    CBackBufferDC(const CBackBufferDC&) = delete;
    CBackBufferDC& operator=(const CBackBufferDC&) = delete;

    // Where to draw.
    gdi::DeviceContext& dc() { return m_memory ? *m_memory : m_target; }

private:
    std::unique_ptr<gdi::Bitmap> m_bitmap;
    gdi::Bitmap* m_oldBitmap = nullptr;
    gdi::DeviceContext& m_target;
    win::Rect m_rect;
    std::unique_ptr<gdi::DeviceContext> m_memory;
};

} // namespace editor
