#pragma once
// The frame shared by the object property dialogs: the label, "Hide" and
// "Lock position". A dialog exchanges its controls with a copy of the
// object's stored fields, which the opener fills before the dialog runs and
// takes back after OK.

#include "model/ObjectFields.h"
#include "platform/framework/Dialog.h"

namespace editor {

class ObjectPropertiesDlg : public app::Dialog {
public:
    model::ObjectFields m_fields;

protected:
    // `labelId` is the label edit of the dialog's template.
    ObjectPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId);
    void DoDataExchange(app::DataExchange& dx) override;
    // The Font... button: takes the controls' values, runs the font dialog
    // on `font` and shows the values again; false when nothing was chosen.
    bool ChooseFont(LOGFONT& font);

private:
    int m_labelId;
};

} // namespace editor
