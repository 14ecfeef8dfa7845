// Modes, colours, the window and saving of the metafile conversion. The map
// mode, viewport and escape records address the device the metafile was
// made for; they have no handler (see WmfConverter.h).

#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"

#include <algorithm>
#include <cmath>

namespace gdi::wmfconv {
namespace {

// A mode whose one word becomes the one value of the enhanced record.
template <std::uint32_t Type>
void mode(Converter& c, const WmfRecord& rec)
{
    c.writeValue(Type, rec.word(0));
}

template <std::uint32_t Type>
void color(Converter& c, const WmfRecord& rec)
{
    c.writeValue(Type, rec.u32(0) & 0x00FFFFFF);
}

void setTextAlign(Converter& c, const WmfRecord& rec)
{
    c.m_text.textAlign = rec.word(0);
    c.writeValue(EMR_SETTEXTALIGN, c.m_text.textAlign);
}

void setTextCharExtra(Converter& c, const WmfRecord& rec)
{
    // The enhanced form has no such record: the extra goes into the
    // advances of each text record.
    c.m_text.charExtra = rec.s16(0);
}

void saveDC(Converter& c, const WmfRecord&)
{
    c.m_saved.push_back({c.m_window, c.m_text});
    c.m_out.begin(EMR_SAVEDC);
}

void restoreDC(Converter& c, const WmfRecord& rec)
{
    const int level = rec.s16(0);
    std::size_t keep = c.m_saved.size();
    if (level < 0)
        keep = std::size_t(std::max<std::int64_t>(0, std::int64_t(c.m_saved.size()) + level));
    else if (level > 0)
        keep = std::min<std::size_t>(c.m_saved.size(), std::size_t(level - 1));
    if (keep < c.m_saved.size()) {
        const Saved s = c.m_saved[keep];
        c.m_saved.resize(keep);
        c.m_window = c.m_followWindow ? s.window : c.m_window;
        c.m_text = s.text;
    }
    c.writeValue(EMR_RESTOREDC, std::uint32_t(std::int32_t(level)));
}

// The window as a record changes it; the platform refuses an extent of
// zero, and so does the conversion, which keeps every later mapping finite.
void changeWindow(Converter& c, Window w, bool origin)
{
    if (w.extX == 0 || w.extY == 0 || !c.m_followWindow)
        return;
    c.m_window = w;
    if (origin)
        c.writeWindowOrg();
    else
        c.writeWindowExt();
}

void setWindowOrg(Converter& c, const WmfRecord& rec)
{
    Window w = c.m_window;
    w.orgY = rec.s16(0);
    w.orgX = rec.s16(1);
    changeWindow(c, w, true);
}

void offsetWindowOrg(Converter& c, const WmfRecord& rec)
{
    Window w = c.m_window;
    w.orgY += rec.s16(0);
    w.orgX += rec.s16(1);
    changeWindow(c, w, true);
}

void setWindowExt(Converter& c, const WmfRecord& rec)
{
    Window w = c.m_window;
    w.extY = rec.s16(0);
    w.extX = rec.s16(1);
    changeWindow(c, w, false);
}

void scaleWindowExt(Converter& c, const WmfRecord& rec)
{
    const int yDenom = rec.s16(0), yNum = rec.s16(1), xDenom = rec.s16(2), xNum = rec.s16(3);
    if (xDenom == 0 || yDenom == 0)
        return;
    Window w = c.m_window;
    w.extX = std::trunc(w.extX * xNum / xDenom);
    w.extY = std::trunc(w.extY * yNum / yDenom);
    changeWindow(c, w, false);
}

constexpr RecordHandler kHandlers[] = {
    {META_SETBKMODE, 1, mode<EMR_SETBKMODE>},
    {META_SETROP2, 1, mode<EMR_SETROP2>},
    {META_SETPOLYFILLMODE, 1, mode<EMR_SETPOLYFILLMODE>},
    {META_SETSTRETCHBLTMODE, 1, mode<EMR_SETSTRETCHBLTMODE>},
    {META_SETTEXTALIGN, 1, setTextAlign},
    {META_SETBKCOLOR, 2, color<EMR_SETBKCOLOR>},
    {META_SETTEXTCOLOR, 2, color<EMR_SETTEXTCOLOR>},
    {META_SETMAPPERFLAGS, 2, [](Converter& c, const WmfRecord& r) { c.writeValue(EMR_SETMAPPERFLAGS, r.u32(0)); }},
    {META_SETTEXTCHAREXTRA, 1, setTextCharExtra},
    {META_SAVEDC, 0, saveDC},
    {META_RESTOREDC, 1, restoreDC},
    {META_SETWINDOWORG, 2, setWindowOrg},
    {META_OFFSETWINDOWORG, 2, offsetWindowOrg},
    {META_SETWINDOWEXT, 2, setWindowExt},
    {META_SCALEWINDOWEXT, 4, scaleWindowExt},
};

} // namespace

std::span<const RecordHandler> stateHandlers()
{
    return kHandlers;
}

} // namespace gdi::wmfconv
