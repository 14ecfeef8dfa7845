#pragma once
// "Page Properties": a page's name, background (its colour, image and
// tiling, or the first page's or the master page's), its sound and its CD
// track. "Load Image" and "Erase background" change the page at once.

#include "editor/controls/ColourPicker.h"
#include "platform/framework/Dialog.h"

#include <cstdint>
#include <string>

class CPage;

namespace editor {

class CBrimletView;

class CPagePropertiesDlg : public app::Dialog {
public:
    CPagePropertiesDlg();

    std::int32_t m_bFromFirstPage = 0;
    std::string m_strName;
    std::int32_t m_bTile = 0;
    std::string m_strWave;
    std::int32_t m_bLoopWave = 0;
    std::int32_t m_bKillSounds = 0;
    std::int32_t m_nCDTrack = 0;
    std::int32_t m_bFromMasterPage = 0;
    CPage* m_pPage = nullptr;
    CBrimletView* m_pView = nullptr;
    COLORREF m_crBackground = 0;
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
