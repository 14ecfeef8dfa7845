#include "platform/gdi/GdiObject.h"

#include "platform/gdi/DeviceContext.h"

namespace gdi {

Object::~Object()
{
    // Copy first: each context removes itself from the list.
    const std::vector<DeviceContext*> holders = m_selectedIn;
    for (DeviceContext* dc : holders)
        dc->objectDestroyed(this);
}

} // namespace gdi
