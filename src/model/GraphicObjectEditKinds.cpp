// The property routines of the other kinds: copy the kind's values into the
// dialog, run it, copy them back on OK and do the kind's work after OK.

#include "model/GraphicObject.h"

#include "model/ObjectPropertiesCopy.h"
#include "model/Page.h"

namespace {

using namespace propertycopy;

// A line's end points are its rectangle inset by 4 pixels. The arithmetic
// wraps, as the dialog's unsigned numbers do, so every rectangle comes back.
std::int32_t inset(std::int32_t edge, std::int32_t by)
{
    return std::int32_t(std::uint32_t(edge) + std::uint32_t(by));
}

void nothing(const ObjectProperties&) {}

} // namespace

int CGraphicObject::EditPrimitiveProperties(CPage* pPage)
{
    return exchange(
        *this, Actions::Exchanged,
        [this](ObjectProperties& v) {
            v.style = m_nStyle;
            v.colours[0] = m_crColour[0];
            v.colours[1] = m_crColour[1];
            v.enableActions = m_bActions;
        },
        [pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editPrimitive(v, pPage); },
        [this](const ObjectProperties& v) {
            m_nStyle = v.style;
            m_crColour[0] = v.colours[0];
            m_crColour[1] = v.colours[1];
            m_bActions = v.enableActions;
        });
}

int CGraphicObject::EditBitmapProperties(CPage* pPage)
{
    // The dialog copies its working copy (images included) into the object
    // before it closes with OK; its values then go over that.
    return exchange(
        *this, Actions::Exchanged,
        [this](ObjectProperties& v) {
            v.transparent[0] = m_bTransparent[0];
            v.colours[0] = m_crColour[0];
            v.opacity = m_dOpacity;
            v.alpha = m_bAlpha;
            v.enableActions = m_bActions;
        },
        [this, pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editBitmap(v, *this, pPage); },
        [this](const ObjectProperties& v) {
            m_bTransparent[0] = v.transparent[0];
            m_crColour[0] = v.colours[0];
            m_dOpacity = v.opacity;
            m_bAlpha = v.alpha;
            m_bActions = v.enableActions;
        });
}

int CGraphicObject::EditHotSpotProperties(CPage* pPage)
{
    return exchange(
        *this, Actions::Exchanged, [](ObjectProperties&) {},
        [pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editHotSpot(v, pPage); }, nothing);
}

int CGraphicObject::EditLineProperties(CPage*)
{
    return exchange(
        *this, Actions::NotExchanged,
        [this](ObjectProperties& v) {
            v.colours[0] = m_crColour[0];
            v.x1 = inset(m_rect.left, 4);
            v.y1 = inset(m_rect.top, 4);
            v.x2 = inset(m_rect.right, -4);
            v.y2 = inset(m_rect.bottom, -4);
        },
        [](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editLine(v); },
        [this](const ObjectProperties& v) {
            m_crColour[0] = v.colours[0];
            m_rect = {inset(v.x1, -4), inset(v.y1, -4), inset(v.x2, 4), inset(v.y2, 4)};
        });
}

int CGraphicObject::EditGroupProperties(CPage* pPage)
{
    const std::int32_t hiddenBefore = m_bHidden;
    return exchange(
        *this, Actions::NotExchanged, [](ObjectProperties&) {},
        [this, pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editGroup(v, *this, pPage); },
        [this, pPage, hiddenBefore](const ObjectProperties& v) {
            // A changed Hide reaches every member, nested groups' members
            // included, now and at page entry; an unchanged one leaves the
            // members alone.
            if (v.hide != hiddenBefore && pPage)
                pPage->ShowObject(this, v.hide, 1);
        });
}

int CGraphicObject::EditTextButtonProperties(CPage* pPage)
{
    return exchange(
        *this, Actions::Exchanged,
        [this](ObjectProperties& v) {
            v.text = m_strText;
            v.variant = m_nVariant;
            v.colours[0] = m_crColour[0];
            v.colours[1] = m_crColour[1];
        },
        [pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editTextButton(v, pPage); },
        [this](const ObjectProperties& v) {
            m_strText = v.text;
            m_nVariant = v.variant;
            m_crColour[0] = v.colours[0];
            m_crColour[1] = v.colours[1];
        });
}

int CGraphicObject::EditVideoProperties(CPage*)
{
    return exchange(
        *this, Actions::NotExchanged,
        [this](ObjectProperties& v) {
            v.text = m_strText;
            v.variant = m_nVariant;
            v.style = m_nStyle;
            v.videoSpeed = m_nVideoSpeed;
        },
        [this](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editVideo(v, *this); },
        [this](const ObjectProperties& v) {
            m_strText = v.text;
            m_nVariant = v.variant;
            m_nStyle = v.style;
            m_nVideoSpeed = v.videoSpeed;
        });
}

int CGraphicObject::EditMetafileProperties(CPage*)
{
    const std::int32_t hiddenInitial = m_bHiddenInitial;
    return exchange(
        *this, Actions::NotExchanged, [this](ObjectProperties& v) { v.variant = m_nVariant; },
        [](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editMetafile(v); },
        [this, hiddenInitial](const ObjectProperties& v) {
            // Hide hides it in the editor only: the page shows it again on
            // entry.
            m_bHiddenInitial = hiddenInitial;
            m_nVariant = v.variant;
        });
}

int CGraphicObject::EditCloneProperties(CPage* pPage)
{
    // The source label is shown only; it is not taken back.
    return exchange(
        *this, Actions::Exchanged,
        [this](ObjectProperties& v) {
            v.text = m_strText;
            v.enableActions = m_bActions;
        },
        [pPage](PropertyDialogs& dialogs, ObjectProperties& v) { return dialogs.editClone(v, pPage); },
        [this](const ObjectProperties& v) { m_bActions = v.enableActions; });
}
