#pragma once
// "Text Button": a text button's label, caption, face and text colours, its
// look (button or menu item) and its actions, which are always enabled.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

namespace editor {

class CTextButtonDlg : public ActionPropertiesDlg {
public:
    CTextButtonDlg();

protected:
    // Colour 1 the face, colour 2 the text; the variant the look: 0
    // "Button", 1 "Menu Item".
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpFill;
    CColourPicker m_cpText;
};

} // namespace editor
