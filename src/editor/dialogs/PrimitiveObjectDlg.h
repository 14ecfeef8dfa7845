#pragma once
// "Primitive Object": a rectangle's, circle's or polygon's label, fill and
// border colours, border style and actions.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

class CPrimitiveObjectDlg : public CActionPropertiesDlg {
public:
    CPrimitiveObjectDlg();

    void Load(const ObjectProperties& values) override;
    void Store(ObjectProperties& values) const override;

    // 0 "Line", 1 "Windows", 2 "Sunken", 3 "None".
    std::int32_t m_nBorderStyle = 0;
    COLORREF m_crFill = 0;
    COLORREF m_crBorder = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpFill;
    CColourPicker m_cpBorder;
};
