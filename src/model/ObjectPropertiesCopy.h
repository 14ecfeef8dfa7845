#pragma once
// Moving the values of a property dialog between an object and the
// ObjectProperties the dialogs edit; shared by the property routines.

#include "model/ports/PropertyDialogs.h"
#include "platform/app/UiServices.h"

class CGraphicObject;

namespace propertycopy {

// Label, Hide and lock position. Taking Hide back sets the hidden state
// now and at page entry.
void copyFrame(const CGraphicObject& object, ObjectProperties& values);
void takeFrame(CGraphicObject& object, const ObjectProperties& values);
// The eleven action values.
void copyActions(const CGraphicObject& object, ObjectProperties& values);
void takeActions(CGraphicObject& object, const ObjectProperties& values);

enum class Actions { Exchanged, NotExchanged };

// A property routine: the frame (and the actions) and what `in` adds go
// into fresh values, `run` runs the dialog on them, and only on IDOK do the
// frame (and the actions) and what `out` takes come back. The dialog's
// answer; kNoDialog while no dialogs are installed.
template <class In, class Run, class Out>
int exchange(CGraphicObject& object, Actions actions, In in, Run run, Out out)
{
    PropertyDialogs* dialogs = propertyDialogs();
    if (!dialogs)
        return PropertyDialogs::kNoDialog;
    ObjectProperties values;
    copyFrame(object, values);
    if (actions == Actions::Exchanged)
        copyActions(object, values);
    in(values);
    const int answer = run(*dialogs, values);
    if (answer != app::IDOK)
        return answer;
    takeFrame(object, values);
    if (actions == Actions::Exchanged)
        takeActions(object, values);
    out(values);
    return answer;
}

} // namespace propertycopy
