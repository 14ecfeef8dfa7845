#pragma once
// The fields of a graphic object that its record stores, its images and
// pictures apart, as a plain value. CGraphicObject holds them as its base,
// so a property dialog can work on a copy and the object takes back only
// the fields the dialog of its kind may change.

#include "platform/gdi/Font.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

struct ObjectFields {
    static constexpr int kImageCount = 3;

    // Every field equal, the font and the opacity bit for bit: an object
    // holding these fields stands for a copy of the other's (an unchanged
    // object shares its undo copy with the snapshot before).
    bool SameFieldsAs(const ObjectFields& other) const;

    std::int32_t m_nKind = 0;
    std::int32_t m_bClone = 0;
    std::int32_t m_bActions = 0;
    win::Rect m_rect;
    // Text, AVI path or a clone's source label; bytes in the ANSI code page.
    std::string m_strText;
    std::string m_strLabel;
    std::int32_t m_nStyle = 0;
    std::int32_t m_nVariant = 0;
    std::int32_t m_bLockPos = 0;
    std::int32_t m_nVideoSpeed = 0;
    std::int32_t m_nReserved1 = 0;
    std::string m_strOverTarget;
    std::string m_strClickTarget1;
    std::string m_strClickTarget2;
    std::int32_t m_nClickAction2 = 0;
    std::int32_t m_bHidden = 0;
    std::int32_t m_bHiddenInitial = 0;
    std::array<std::int32_t, kImageCount> m_bTransparent{};
    // Where a bitmap button draws images 2 and 3, relative to its top-left.
    std::array<win::Point, 2> m_ptOffset{};
    std::array<COLORREF, kImageCount> m_crColour{RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)};
    LOGFONT m_logFont;
    // Polygon corners relative to the rectangle's top-left.
    std::vector<win::Point> m_points;
    std::int32_t m_nCommand = 0;
    std::string m_strCommand;
    std::string m_strParams;
    std::string m_strOverSound;
    std::string m_strClickSound;
    std::string m_strGroup;
    std::int32_t m_nOverAction = 0;
    std::int32_t m_nClickAction1 = 0;
    std::int32_t m_nReserved2 = 0;
    std::int32_t m_nReserved3 = 0;
    // Stored in the order left, right, top, bottom.
    win::Rect m_rcSaved;
    double m_dOpacity = 0.5;
    std::int32_t m_bAlpha = 0;
    std::int32_t m_nReserved4 = 0;
    std::vector<std::string> m_members;
};

} // namespace model
