#pragma once
// "Text Properties": a text object's label, text, alignment, font, its
// colours for the three mouse states and its actions. The text is shown in
// the object's font.

#include "editor/controls/ColourPicker.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

#include <array>
#include <memory>

namespace gdi {
class Font;
}

class CTextPropertiesDlg : public CActionPropertiesDlg {
public:
    CTextPropertiesDlg();
    ~CTextPropertiesDlg() override;

    void Load(const ObjectProperties& values) override;
    void Store(ObjectProperties& values) const override;

    std::string m_strText;
    std::int32_t m_nAlign = 0;
    LOGFONT m_logFont;
    // Normal, mouse over, click.
    std::array<COLORREF, 3> m_crColours{};

protected:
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
