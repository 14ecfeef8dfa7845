#pragma once
// "Paragraph Text": a paragraph's label, text, alignment, font, colour and
// scroll-bar look. Only left, centre and right can be chosen; a paragraph
// that holds the fourth alignment keeps it unless one of the three is
// picked.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ObjectPropertiesDlg.h"

class CParagraphTextDlg : public CObjectPropertiesDlg {
public:
    CParagraphTextDlg();

    void Load(const ObjectProperties& values) override;
    void Store(ObjectProperties& values) const override;

    std::string m_strText;
    std::int32_t m_nAlign = 0;
    // 0 "Standard", 1 "Flat".
    std::int32_t m_nScrollLook = 0;
    LOGFONT m_logFont;
    COLORREF m_crText = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpText;
};
