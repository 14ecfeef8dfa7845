#include "model/runtime/RunCalls.h"

#include "model/Page.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <unordered_set>
#include <vector>

namespace model {

namespace runtime {
namespace {

// The one draw that changes its object's rectangle.
bool refitsWhenDrawn(const CGraphicObject& object)
{
    return object.m_nKind == KIND_TEXT;
}

// A text is drawn as the window will draw it, into a pixel nobody sees, for
// the rectangle it will have (a hidden text is not drawn there either and
// keeps its rectangle).
void refit(CGraphicObject& object)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    if (auto dc = gdi::DeviceContext::createOnImage(scratch))
        object.Draw(dc.get(), 0, 0);
}

} // namespace

win::Rect repaintRect(const CPage& page, CGraphicObject& object)
{
    win::Rect area;
    // Groups that name each other are followed once; the objects still to do
    // are kept here, not on the stack, however deep the groups are nested.
    std::unordered_set<const CGraphicObject*> seen;
    std::vector<CGraphicObject*> pending{&object};
    while (!pending.empty()) {
        CGraphicObject& next = *pending.back();
        pending.pop_back();
        area = area.united(next.GetRect().normalized());
        if (next.m_nKind == KIND_GROUP) {
            if (!seen.insert(&next).second)
                continue;
            for (auto it = next.m_members.rbegin(); it != next.m_members.rend(); ++it) {
                if (CGraphicObject* member = page.FindObjectByLabel(*it))
                    pending.push_back(member);
            }
        } else if (refitsWhenDrawn(next)) {
            refit(next);
            area = area.united(next.GetRect().normalized());
        }
    }
    return area;
}

} // namespace runtime

} // namespace model
