#pragma once
// "Master Page Properties": the master page's background colour, image and
// tiling. "Load Image" and "Erase background" change the page at once.

#include "editor/controls/ColourPicker.h"
#include "platform/framework/Dialog.h"

#include <cstdint>

class CPage;

namespace editor {

class CBrimletView;

class CMasterPagePropertiesDlg : public app::Dialog {
public:
    CMasterPagePropertiesDlg();

    std::int32_t m_bTile = 0;
    CPage* m_pPage = nullptr;
    CBrimletView* m_pView = nullptr;
    COLORREF m_crBackground = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    CColourPicker m_colourPicker;
};

} // namespace editor
