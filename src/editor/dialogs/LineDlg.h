#pragma once
// "Line": a line's label, colour and end points. The end points are the
// object's rectangle inset by 4 pixels, which the opener puts in the copy's
// rectangle (x1, y1, x2, y2); they are shown and read as unsigned numbers,
// so a point left of or above the page shows as a large number and reads
// back as the same coordinate.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ObjectPropertiesDlg.h"

namespace editor {

class CLineDlg : public ObjectPropertiesDlg {
public:
    CLineDlg();

protected:
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpLine;
};

} // namespace editor
