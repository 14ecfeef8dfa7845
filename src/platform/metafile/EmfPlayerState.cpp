// Modes, colours, the mapping and saving of the metafile player.

#include "platform/metafile/EmfPlayerContext.h"

#include <cmath>

namespace gdi::emfplay {
namespace {

// Records of one value ([MS-EMF] 2.3.11): type, size, the value.
constexpr std::uint32_t kValueRecord = 12;
// Records of a point or a size: two 32-bit values.
constexpr std::uint32_t kPairRecord = 16;

// The setter is a template argument, so each instantiation is a plain function that can sit in the
// handler table. The value follows the type and size, hence offset 8.
template <int (DeviceContext::*Set)(int)>
void setMode(Player& p, const EmfRecord& rec)
{
    (p.m_dc.*Set)(int(rec.u32(8)));
}

// The mask clears the top byte and keeps the three colour bytes: 0x02FF8040 reaches the setter as
// 0x00FF8040.
template <COLORREF (DeviceContext::*Set)(COLORREF)>
void setColor(Player& p, const EmfRecord& rec)
{
    (p.m_dc.*Set)(rec.u32(8) & 0x00FFFFFF);
}

void setMapMode(Player& p, const EmfRecord& rec)
{
    const std::uint32_t mode = rec.u32(8);
    // An unknown mode keeps the previous one. The value is unsigned, so a negative one is huge and
    // fails the upper test.
    if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC)
        p.m_map.mapMode = int(mode);
    p.applyTransform();
}

void setWindowOrg(Player& p, const EmfRecord& rec)
{
    p.m_map.winOrgX = rec.i32(8);
    p.m_map.winOrgY = rec.i32(12);
    p.applyTransform();
}

void setViewportOrg(Player& p, const EmfRecord& rec)
{
    p.m_map.vpOrgX = rec.i32(8);
    p.m_map.vpOrgY = rec.i32(12);
    p.applyTransform();
}

// Extents of zero are refused, as on the platform.
void setExtent(Player& p, const EmfRecord& rec, double& x, double& y)
{
    // Both values are tested before either is stored, so a refused record never changes just one
    // axis.
    if (rec.i32(8) == 0 || rec.i32(12) == 0)
        return;
    x = rec.i32(8);
    y = rec.i32(12);
    p.applyTransform();
}

// x and y refer to the window or the viewport extents, as the table row chooses. A zero in any of
// the four factors leaves both unchanged.
void scaleExtent(Player& p, const EmfRecord& rec, double& x, double& y)
{
    const double xNum = rec.i32(8), xDen = rec.i32(12), yNum = rec.i32(16), yDen = rec.i32(20);
    if (xDen == 0 || yDen == 0 || xNum == 0 || yNum == 0)
        return;
    x = std::trunc(x * xNum / xDen);
    y = std::trunc(y * yNum / yDen);
    // Truncation can reach zero, which setExtent() refuses as well: 1 scaled by 1/2 gives 0.5,
    // then 0, and is raised to 1.
    if (x == 0)
        x = 1;
    if (y == 0)
        y = 1;
    p.applyTransform();
}

void modifyWorldTransform(Player& p, const EmfRecord& rec)
{
    const QTransform x = toQTransform(readXForm(rec, 8));
    switch (rec.u32(32)) {
    case MWT_IDENTITY: p.m_map.world = QTransform(); break;
    // QTransform applies the left factor first. With a world that doubles and a record that moves
    // by 10, x = 1 maps to 22 here and to 12 in the right-hand case.
    case MWT_LEFTMULTIPLY: p.m_map.world = x * p.m_map.world; break;
    case MWT_RIGHTMULTIPLY: p.m_map.world = p.m_map.world * x; break;
    default: return;
    }
    p.applyTransform();
}

void saveDC(Player& p, const EmfRecord&)
{
    // One entry per save on the context, so that restoreDC() can use the same relative level for
    // both stacks.
    p.m_saved.push_back(p.m_map);
    p.m_dc.save();
}

void restoreDC(Player& p, const EmfRecord& rec)
{
    // Only levels this metafile saved can be restored; the caller's stay.
    const std::int32_t rel = rec.i32(8);
    // Widened to 64 bits before negation, because the smallest 32-bit value has no positive
    // counterpart.
    if (rel >= 0 || std::uint64_t(-std::int64_t(rel)) > p.m_saved.size())
        return;
    // With three saved maps and a level of -2, keep is 1: entry 1 becomes current and one entry
    // remains. The map must be copied before resize() destroys that entry.
    const std::size_t keep = p.m_saved.size() - std::size_t(-std::int64_t(rel));
    p.m_map = p.m_saved[keep];
    p.m_saved.resize(keep);
    p.m_dc.restore(rel);
    p.applyTransform();
}

// The sizes count the eight bytes of type and size: four 32-bit factors make 24, a matrix of six
// floats makes 32, and the mode behind it 36.
constexpr RecordHandler kHandlers[] = {
    {EMR_SETBKMODE, kValueRecord, setMode<&DeviceContext::setBkMode>},
    {EMR_SETPOLYFILLMODE, kValueRecord, setMode<&DeviceContext::setPolyFillMode>},
    {EMR_SETROP2, kValueRecord, setMode<&DeviceContext::setROP2>},
    {EMR_SETSTRETCHBLTMODE, kValueRecord, setMode<&DeviceContext::setStretchBltMode>},
    {EMR_SETARCDIRECTION, kValueRecord, setMode<&DeviceContext::setArcDirection>},
    {EMR_SETTEXTALIGN, kValueRecord, [](Player& p, const EmfRecord& r) { p.m_dc.setTextAlign(r.u32(8)); }},
    {EMR_SETTEXTCOLOR, kValueRecord, setColor<&DeviceContext::setTextColor>},
    {EMR_SETBKCOLOR, kValueRecord, setColor<&DeviceContext::setBkColor>},
    {EMR_SETMITERLIMIT, kValueRecord, [](Player& p, const EmfRecord& r) { p.m_dc.setMiterLimit(float(r.u32(8))); }},
    {EMR_SETMAPMODE, kValueRecord, setMapMode},
    {EMR_SETWINDOWORGEX, kPairRecord, setWindowOrg},
    {EMR_SETVIEWPORTORGEX, kPairRecord, setViewportOrg},
    {EMR_SETWINDOWEXTEX, kPairRecord,
     [](Player& p, const EmfRecord& r) { setExtent(p, r, p.m_map.winExtX, p.m_map.winExtY); }},
    {EMR_SETVIEWPORTEXTEX, kPairRecord,
     [](Player& p, const EmfRecord& r) { setExtent(p, r, p.m_map.vpExtX, p.m_map.vpExtY); }},
    {EMR_SCALEWINDOWEXTEX, 24,
     [](Player& p, const EmfRecord& r) { scaleExtent(p, r, p.m_map.winExtX, p.m_map.winExtY); }},
    {EMR_SCALEVIEWPORTEXTEX, 24,
     [](Player& p, const EmfRecord& r) { scaleExtent(p, r, p.m_map.vpExtX, p.m_map.vpExtY); }},
    {EMR_SETWORLDTRANSFORM, 32,
     [](Player& p, const EmfRecord& r) {
         p.m_map.world = toQTransform(readXForm(r, 8));
         p.applyTransform();
     }},
    {EMR_MODIFYWORLDTRANSFORM, 36, modifyWorldTransform},
    {EMR_SAVEDC, 8, saveDC},
    {EMR_RESTOREDC, kValueRecord, restoreDC},
};

} // namespace

std::span<const RecordHandler> stateHandlers()
{
    // The array has static storage, so the span stays valid after the return.
    return kHandlers;
}

} // namespace gdi::emfplay
