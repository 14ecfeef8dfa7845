#pragma once
// "Text Properties": a text object's label, text, alignment, font, its
// colours for the three mouse states and its actions. The text is shown in
// the object's font.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

#include <memory>

namespace gdi {
class Font;
}

namespace editor {

class CTextPropertiesDlg : public ActionPropertiesDlg {
public:
    CTextPropertiesDlg();
    ~CTextPropertiesDlg() override;

protected:
    // The style is the alignment: 0 left, 1 centre, 2 right; the colours
    // those of the normal, mouse-over and click states.
    void DoDataExchange(app::DataExchange& dx) override;
    void OnInitOwn() override;
    // The mouse-over and click pickers follow the action buttons; the
    // normal colour stays enabled.
    void EnableActionControls(bool enable) override;

private:
    void OnFont();
    void ShowTextInFont();

    CColourPicker m_cpNormal;
    CColourPicker m_cpOver;
    CColourPicker m_cpClick;
    std::unique_ptr<gdi::Font> m_editFont;
};

} // namespace editor
