#pragma once
// The frame shared by the object property dialogs: the label, "Hide" and
// "Lock position". A dialog holds copies of the object's values in its
// members; Load fills them from the property routine's values before the
// dialog runs and Store gives them back after OK.

#include "model/ports/PropertyDialogs.h"
#include "platform/app/Dialog.h"

#include <cstdint>
#include <string>

class CObjectPropertiesDlg : public app::Dialog {
public:
    virtual void Load(const ObjectProperties& values);
    virtual void Store(ObjectProperties& values) const;

    std::string m_strLabel;
    std::int32_t m_bHide = 0;
    std::int32_t m_bLockPos = 0;

protected:
    // `labelId` is the label edit of the dialog's template.
    CObjectPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId);
    void DoDataExchange(app::DataExchange& dx) override;
    // The Font... button: takes the controls' values, runs the font dialog
    // on `font` and shows the values again; false when nothing was chosen.
    bool ChooseFont(LOGFONT& font);

private:
    int m_labelId;
};
