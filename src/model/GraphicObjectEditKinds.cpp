// The property routines of the other kinds: the dialog on a copy of the
// object's fields, the kind's fields back on OK and the kind's work after
// OK.

#include "model/GraphicObject.h"

#include "model/Page.h"
#include "model/PropertyEditing.h"

namespace model {

namespace {

using propertyedit::edit;
using propertyedit::NoStep;

// A line's end points are its rectangle inset by 4 pixels. The arithmetic
// wraps, as the dialog's unsigned numbers do, so every rectangle comes back.
std::int32_t inset(std::int32_t edge, std::int32_t by)
{
    return std::int32_t(std::uint32_t(edge) + std::uint32_t(by));
}

} // namespace

int CGraphicObject::EditPrimitiveProperties(CPage* pPage)
{
    return edit(*this, PropertyDialog::Primitive, pPage);
}

int CGraphicObject::EditBitmapProperties(CPage* pPage)
{
    // The dialog copies its working copy (images included) into the object
    // before it closes with OK; its fields then go over that.
    return edit(*this, PropertyDialog::Bitmap, pPage);
}

int CGraphicObject::EditHotSpotProperties(CPage* pPage)
{
    return edit(*this, PropertyDialog::HotSpot, pPage);
}

int CGraphicObject::EditLineProperties(CPage* pPage)
{
    // The dialog's copy holds the end points x1, y1, x2, y2 in its
    // rectangle.
    return edit(
        *this, PropertyDialog::Line, pPage,
        [](ObjectFields& fields) {
            const win::Rect r = fields.m_rect;
            fields.m_rect = {inset(r.left, 4), inset(r.top, 4), inset(r.right, -4), inset(r.bottom, -4)};
        },
        [this](const ObjectFields& fields) {
            const win::Rect p = fields.m_rect;
            m_rect = {inset(p.left, -4), inset(p.top, -4), inset(p.right, 4), inset(p.bottom, 4)};
        });
}

int CGraphicObject::EditGroupProperties(CPage* pPage)
{
    const std::int32_t hiddenBefore = m_bHidden;
    return edit(*this, PropertyDialog::Group, pPage, NoStep{}, [this, pPage, hiddenBefore](const ObjectFields&) {
        // A changed Hide reaches every member, nested groups' members
        // included, now and at page entry; an unchanged one leaves the
        // members alone.
        if (m_bHidden != hiddenBefore && pPage)
            pPage->ShowObject(this, m_bHidden, 1);
    });
}

int CGraphicObject::EditTextButtonProperties(CPage* pPage)
{
    return edit(*this, PropertyDialog::TextButton, pPage);
}

int CGraphicObject::EditVideoProperties(CPage* pPage)
{
    return edit(*this, PropertyDialog::Video, pPage);
}

int CGraphicObject::EditMetafileProperties(CPage* pPage)
{
    return edit(*this, PropertyDialog::Metafile, pPage);
}

int CGraphicObject::EditCloneProperties(CPage* pPage)
{
    return edit(*this, PropertyDialog::Clone, pPage);
}

} // namespace model
