#pragma once
// "Master Page Properties": the master page's background colour, image and
// tiling. "Load Image" and "Erase background" change the page at once.

#include "editor/controls/ColourPicker.h"
#include "model/PageSettings.h"
#include "platform/framework/Dialog.h"

namespace model {
class CPage;
class RunWindow;
} // namespace model

namespace editor {

class CMasterPagePropertiesDlg : public app::Dialog {
public:
    CMasterPagePropertiesDlg();

    // A copy of the page's settings; only the tile flag and the colour are
    // exchanged with the controls.
    model::PageSettings m_settings;
    model::CPage* m_pPage = nullptr;
    // The window that shows the page, repainted after a background change;
    // maybe null.
    model::RunWindow* m_pView = nullptr;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    CColourPicker m_colourPicker;
};

} // namespace editor
