#include "model/runtime/RunCalls.h"

#include "model/Page.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <unordered_set>

namespace runtime {
namespace {

// The one draw that changes its object's rectangle.
bool refitsWhenDrawn(const CGraphicObject& object)
{
    return object.m_nKind == KIND_TEXT;
}

void collect(const CPage& page, CGraphicObject& object, win::Rect& area,
             std::unordered_set<const CGraphicObject*>& seen)
{
    area = area.united(object.GetRect().normalized());
    if (object.m_nKind == KIND_GROUP) {
        // Groups that name each other are followed once.
        if (!seen.insert(&object).second)
            return;
        for (const std::string& label : object.m_members)
            if (CGraphicObject* member = page.FindObjectByLabel(label))
                collect(page, *member, area, seen);
        return;
    }
    if (!refitsWhenDrawn(object))
        return;
    // Drawn as the window will draw it, into a pixel nobody sees: a hidden
    // text is not drawn there either and keeps its rectangle.
    QImage scratch(1, 1, QImage::Format_RGB32);
    if (auto dc = gdi::DeviceContext::createOnImage(scratch))
        object.Draw(dc.get(), 0, 0);
    area = area.united(object.GetRect().normalized());
}

} // namespace

win::Rect repaintRect(const CPage& page, CGraphicObject& object)
{
    win::Rect area;
    std::unordered_set<const CGraphicObject*> seen;
    collect(page, object, area, seen);
    return area;
}

} // namespace runtime
