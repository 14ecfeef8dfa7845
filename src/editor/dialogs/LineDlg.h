#pragma once
// "Line": a line's label, colour and end points. The end points are the
// object's rectangle inset by 4 pixels, shown and read as unsigned numbers,
// so a point left of or above the page shows as a large number and reads
// back as the same coordinate.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ObjectPropertiesDlg.h"

class CLineDlg : public CObjectPropertiesDlg {
public:
    CLineDlg();

    void Load(const ObjectProperties& values) override;
    void Store(ObjectProperties& values) const override;

    COLORREF m_crLine = 0;
    std::uint32_t m_nX1 = 0;
    std::uint32_t m_nY1 = 0;
    std::uint32_t m_nX2 = 0;
    std::uint32_t m_nY2 = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpLine;
};
