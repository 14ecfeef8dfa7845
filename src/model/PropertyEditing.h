#pragma once
// What the property routines share: which stored fields each dialog may
// change, and the run of a dialog on a copy of an object's fields, which
// the object takes back only on OK.

#include "model/GraphicObject.h"
#include "model/ports/PropertyDialogs.h"
#include "platform/services/UiServices.h"

#include <cstdint>

namespace model {

namespace propertyedit {

// The stored fields a dialog may change. Hide is taken as the hidden state
// now; HideAtEntry also makes it the hidden state at page entry.
enum Field : std::uint32_t {
    Label = 1u << 0,
    Hide = 1u << 1,
    HideAtEntry = 1u << 2,
    LockPosition = 1u << 3,
    // The eleven action values: click command with its text and
    // parameters, the two sounds, the mouse-over and click targets with
    // their actions.
    ActionValues = 1u << 4,
    EnableActions = 1u << 5,
    Text = 1u << 6,
    Style = 1u << 7,
    Variant = 1u << 8,
    Font = 1u << 9,
    Colours = 1u << 10,
    Transparent = 1u << 11,
    Offsets = 1u << 12,
    Opacity = 1u << 13,
    Alpha = 1u << 14,
    VideoSpeed = 1u << 15,
};
using Fields = std::uint32_t;

Fields fieldsOf(PropertyDialog dialog);
void takeFields(ObjectFields& to, const ObjectFields& from, Fields fields);

// The dialog's answer on `fields`; kNoDialog while no dialogs are installed.
int runDialog(PropertyDialog dialog, ObjectFields& fields, CGraphicObject& object, CPage* page);

struct NoStep {
    void operator()(ObjectFields&) const {}
    void operator()(const ObjectFields&) const {}
};

// A property routine: the dialog on a copy of the object's stored fields,
// which `before` may prepare; on OK the object takes back the dialog's
// fields, then `after` does the kind's own steps with the dialog's copy.
template <class Before = NoStep, class After = NoStep>
int edit(CGraphicObject& object, PropertyDialog dialog, CPage* page, Before before = {}, After after = {})
{
    ObjectFields fields = object;
    before(fields);
    const int answer = runDialog(dialog, fields, object, page);
    if (answer != app::IDOK)
        return answer;
    takeFields(object, fields, fieldsOf(dialog));
    after(static_cast<const ObjectFields&>(fields));
    return answer;
}

} // namespace propertyedit

} // namespace model
