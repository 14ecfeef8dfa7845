#pragma once
// "DropShadow/Glow": the settings of a new shadow or glow object: its
// label, whether it is grouped with its source, its offset from the
// source, its colour and opacity, and how wide and in which direction its
// edge fades.

#include "editor/controls/ColourPicker.h"
#include "platform/framework/Dialog.h"

#include <cstdint>
#include <string>

namespace editor {

class CShadowGlowDlg : public app::Dialog {
public:
    // The feather directions, as the "Direction" list offers them.
    enum Direction : std::int32_t { Average = 0, Inner = 1, Outer = 2 };
    static constexpr std::uint32_t kMaxWidth = 100;

    CShadowGlowDlg();

    std::int32_t m_nOffsetX = 0;
    std::int32_t m_nOffsetY = 0;
    // Handed to the effect as it is; the effect clamps it.
    std::uint32_t m_nOpacity = 0;
    // 0 to kMaxWidth.
    std::uint32_t m_nWidth = 0;
    // A Direction; -1 for none chosen.
    std::int32_t m_nType = -1;
    std::string m_strLabel;
    std::int32_t m_bGroup = 0;
    COLORREF m_crColour = 0;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    CColourPicker m_colourPicker;
};

} // namespace editor
