// Label uniqueness on a page, which property editing insists on.

#include "model/GraphicObject.h"
#include "model/Page.h"
#include "platform/services/UiServices.h"

namespace model {

bool CGraphicObject::IsLabelTaken(const CPage& page) const
{
    for (const auto& object : page.m_pObjects) {
        if (object.get() != this && object->m_strLabel == m_strLabel) {
            app::messageBox("The Label " + m_strLabel + " already exist on this page\nPlease enter different Label");
            return true;
        }
    }
    return false;
}

} // namespace model
