#pragma once
// "Page Properties": a page's name, background (its colour, image and
// tiling, or the first page's or the master page's), its sound and its CD
// track. "Load Image" and "Erase background" change the page at once.

#include "editor/controls/ColourPicker.h"
#include "model/PageSettings.h"
#include "platform/framework/Dialog.h"

#include <cstdint>

namespace model {
class CPage;
class RunWindow;
} // namespace model

namespace editor {

class CPagePropertiesDlg : public app::Dialog {
public:
    CPagePropertiesDlg();

    // A copy of the page's settings, taken back by the opener on OK.
    model::PageSettings m_settings;
    model::CPage* m_pPage = nullptr;
    // The window that shows the page, repainted after a background change;
    // maybe null.
    model::RunWindow* m_pView = nullptr;
    std::int32_t m_bFirstPage = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void EnableBackground();
    void OnFromFirstPage();
    void OnFromMasterPage();
    void OnBrowseWave();

    CColourPicker m_colourPicker;
};

} // namespace editor
