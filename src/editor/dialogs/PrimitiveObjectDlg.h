#pragma once
// "Primitive Object": a rectangle's, circle's or polygon's label, fill and
// border colours, border style and actions.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

namespace editor {

class CPrimitiveObjectDlg : public ActionPropertiesDlg {
public:
    CPrimitiveObjectDlg();

protected:
    // Colour 1 the fill, colour 2 the border; the style the border's look:
    // 0 "Line", 1 "Windows", 2 "Sunken", 3 "None".
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpFill;
    CColourPicker m_cpBorder;
};

} // namespace editor
