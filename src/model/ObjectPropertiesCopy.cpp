// The values every property dialog exchanges: the frame and the actions.

#include "model/ObjectPropertiesCopy.h"

#include "model/GraphicObject.h"

namespace propertycopy {

// The initial hidden state is not handed over; the dialog sees only the current one.
void copyFrame(const CGraphicObject& o, ObjectProperties& v)
{
    v.label = o.m_strLabel;
    v.hide = o.m_bHidden;
    v.lockPosition = o.m_bLockPos;
}

// One Hide value goes into two fields: an object with m_bHidden 1 and m_bHiddenInitial 0 has both
// at 1 after an OK, even with nothing edited.
void takeFrame(CGraphicObject& o, const ObjectProperties& v)
{
    o.m_strLabel = v.label;
    o.m_bHidden = v.hide;
    o.m_bHiddenInitial = v.hide;
    o.m_bLockPos = v.lockPosition;
}

// Must fill every value takeActions stores; one left out would come back as the default of a fresh
// ObjectProperties.
void copyActions(const CGraphicObject& o, ObjectProperties& v)
{
    ActionValues& a = v.actions;
    a.clickCommand = o.m_nCommand;
    a.command = o.m_strCommand;
    a.params = o.m_strParams;
    a.overSound = o.m_strOverSound;
    a.clickSound = o.m_strClickSound;
    a.overTarget = o.m_strOverTarget;
    a.overAction = o.m_nOverAction;
    a.target1 = o.m_strClickTarget1;
    a.action1 = o.m_nClickAction1;
    a.target2 = o.m_strClickTarget2;
    a.action2 = o.m_nClickAction2;
}

// Overwrites all eleven fields, so exchange calls it only when copyActions filled the values
// first.
void takeActions(CGraphicObject& o, const ObjectProperties& v)
{
    const ActionValues& a = v.actions;
    o.m_nCommand = a.clickCommand;
    o.m_strCommand = a.command;
    o.m_strParams = a.params;
    o.m_strOverSound = a.overSound;
    o.m_strClickSound = a.clickSound;
    o.m_strOverTarget = a.overTarget;
    o.m_nOverAction = a.overAction;
    o.m_strClickTarget1 = a.target1;
    o.m_nClickAction1 = a.action1;
    o.m_strClickTarget2 = a.target2;
    o.m_nClickAction2 = a.action2;
}

} // namespace propertycopy
