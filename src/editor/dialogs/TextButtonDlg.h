#pragma once
// "Text Button": a text button's label, caption, face and text colours, its
// look (button or menu item) and its actions, which are always enabled.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

class CTextButtonDlg : public CActionPropertiesDlg {
public:
    CTextButtonDlg();

    void Load(const ObjectProperties& values) override;
    void Store(ObjectProperties& values) const override;

    std::string m_strText;
    std::int32_t m_nLook = 0;
    COLORREF m_crFill = 0;
    COLORREF m_crText = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpFill;
    CColourPicker m_cpText;
};
