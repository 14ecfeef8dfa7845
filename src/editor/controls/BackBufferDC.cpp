/*
 * The constructor prepares a memory context over a bitmap the size of the rectangle, and the
 * destructor copies that bitmap to the target. If printing or a failed step ends the constructor
 * early, m_memory stays null, so dc() hands out the target and the destructor copies nothing.
 */
#include "editor/controls/BackBufferDC.h"

#include "platform/gdi/GdiConstants.h"

namespace editor {

CBackBufferDC::CBackBufferDC(gdi::DeviceContext& target, const win::Rect& rect) : m_target(target), m_rect(rect)
{
    if (target.isPrinting())
        return;
    auto memory = gdi::DeviceContext::createMemory(&target);
    m_bitmap = gdi::Bitmap::createCompatible(&target, rect.width(), rect.height());
    if (!memory || !m_bitmap)
        return;
    m_oldBitmap = memory->selectBitmap(m_bitmap.get());
    if (!m_oldBitmap)
        return;
    memory->setWindowOrg(rect.left, rect.top);
    m_memory = std::move(memory);
}

CBackBufferDC::~CBackBufferDC()
{
    if (!m_memory)
        return;
    // The copy reads its source from (0, 0), so the origin set for drawing has to be undone first;
    // with rect.left at 50, the bitmap's first column was logical x 50 until now.
    m_memory->setWindowOrg(0, 0);
    m_target.bitBlt(m_rect.left, m_rect.top, m_rect.width(), m_rect.height(), m_memory.get(), 0, 0, gdi::SRCCOPY);
    m_memory->selectBitmap(m_oldBitmap);
}

} // namespace editor
