#pragma once
// The settings of a page that its property dialogs edit (its name, its
// background colour and tiling, whether it takes the first page's or the
// master page's background, its sound and CD track), as a plain value.
// CPage holds them as its base, so a dialog works on a copy that one
// assignment takes back.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>

namespace model {

struct PageSettings {
    std::string m_strName = "Page 1";
    std::int32_t m_bFromFirstPage = 0;
    std::int32_t m_bFromMasterPage = 0;
    std::int32_t m_bTile = 0;
    COLORREF m_crBackground = RGB(255, 255, 255);
    // The page sound: a wave file path, maybe beginning with a path token.
    std::string m_strWave;
    std::int32_t m_bLoopWave = 0;
    std::int32_t m_bKillSounds = 1;
    // Played on page entry; 0 none.
    std::int32_t m_nCDTrack = 0;
};

} // namespace model
