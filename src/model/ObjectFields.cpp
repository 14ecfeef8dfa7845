/*
 * Compares two sets of object fields through one chain of comparisons that stops at the first
 * difference. A changed object is therefore often told apart after a few fields, while an equal
 * pair costs the whole chain. The size check at compile time ties the chain to the struct's
 * layout.
 */
#include "model/ObjectFields.h"

#include <bit>

namespace model {

// The opacity is compared by its bits because == on doubles would call 0.0 and -0.0 equal and a
// NaN unequal to itself, so fields holding a NaN would not even match their own copy. m_points and
// m_members match only with the same entries in the same order.
bool ObjectFields::SameFieldsAs(const ObjectFields& other) const
{
    // A field left out here would let an undo step bring back an object
    // with that field as it is now, not as it was.
    static_assert(sizeof(ObjectFields) == 592, "a new field is compared here too");
    // The fields edits change most come first.
    return m_rect == other.m_rect && m_nKind == other.m_nKind && m_bHidden == other.m_bHidden
        && m_bHiddenInitial == other.m_bHiddenInitial && m_strLabel == other.m_strLabel && m_strText == other.m_strText
        && m_bClone == other.m_bClone && m_bActions == other.m_bActions && m_nStyle == other.m_nStyle
        && m_nVariant == other.m_nVariant && m_bLockPos == other.m_bLockPos && m_nVideoSpeed == other.m_nVideoSpeed
        && m_nReserved1 == other.m_nReserved1 && m_strOverTarget == other.m_strOverTarget
        && m_strClickTarget1 == other.m_strClickTarget1 && m_strClickTarget2 == other.m_strClickTarget2
        && m_nClickAction2 == other.m_nClickAction2 && m_bTransparent == other.m_bTransparent
        && m_ptOffset == other.m_ptOffset && m_crColour == other.m_crColour && m_logFont == other.m_logFont
        && m_points == other.m_points && m_nCommand == other.m_nCommand && m_strCommand == other.m_strCommand
        && m_strParams == other.m_strParams && m_strOverSound == other.m_strOverSound
        && m_strClickSound == other.m_strClickSound && m_strGroup == other.m_strGroup
        && m_nOverAction == other.m_nOverAction && m_nClickAction1 == other.m_nClickAction1
        && m_nReserved2 == other.m_nReserved2 && m_nReserved3 == other.m_nReserved3 && m_rcSaved == other.m_rcSaved
        && std::bit_cast<std::uint64_t>(m_dOpacity) == std::bit_cast<std::uint64_t>(other.m_dOpacity)
        && m_bAlpha == other.m_bAlpha && m_nReserved4 == other.m_nReserved4 && m_members == other.m_members;
}

} // namespace model
