#pragma once
// "Paragraph Text": a paragraph's label, text, alignment, font, colour and
// scroll-bar look. Only left, centre and right can be chosen; a paragraph
// that holds the fourth alignment keeps it unless one of the three is
// picked.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ObjectPropertiesDlg.h"

namespace editor {

class CParagraphTextDlg : public ObjectPropertiesDlg {
public:
    CParagraphTextDlg();

protected:
    // The style is the alignment, the variant the scroll bar's look: 0
    // "Standard", 1 "Flat"; colour 1 the text's.
    void DoDataExchange(app::DataExchange& dx) override;

private:
    CColourPicker m_cpText;
};

} // namespace editor
