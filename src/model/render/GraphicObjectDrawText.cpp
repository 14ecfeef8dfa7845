// The text kinds of CGraphicObject (text, text button, paragraph text) and
// the metafile picture.

#include "model/GraphicObject.h"
#include "model/MetaFile.h"
#include "model/ParagraphRenderer.h"
#include "model/render/DrawScope.h"
#include "model/render/TextLayout.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/SystemColors.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>

namespace model {

namespace {

// Width of the paragraph's scroll strip at its right edge.
constexpr int kParagraphStripWidth = CParagraphRenderer::kStripWidth;
// Left margin of a menu item's text.
constexpr int kMenuTextIndent = 10;

// The fixed font of every text button; DrawTextButton passes this instead of the object's
// m_logFont.
LOGFONT textButtonFont()
{
    LOGFONT font;
    font.lfHeight = 10;
    font.lfWeight = 400;
    font.lfPitchAndFamily = 32;
    // sizeof counts the terminating null, so the copied face name is ended.
    std::copy_n("MS Sans Serif", sizeof("MS Sans Serif"), font.lfFaceName);
    return font;
}

// Colour 0 is the resting colour, 1 the hovered and 2 the pressed one; any other state falls back
// to 0.
COLORREF stateTextColor(const CGraphicObject& object)
{
    switch (object.m_nState) {
    case OBJSTATE_MOUSEOVER:
        return object.m_crColour[1];
    case OBJSTATE_PRESSED:
        return object.m_crColour[2];
    default:
        return object.m_crColour[0];
    }
}

// Negative amounts shrink: {10, 10, 50, 30} with -1, -1 gives {11, 11, 49, 29}.
win::Rect inflated(const win::Rect& r, int dx, int dy)
{
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

// The font the object keeps in its layout, made again (with a new, empty
// layout) when the LOGFONT it was made from changed.
gdi::Font& keptFont(std::unique_ptr<CGraphicObject::TextLayout>& layout, const LOGFONT& logFont)
{
    if (!layout || layout->font != logFont) {
        auto fresh = std::make_unique<CGraphicObject::TextLayout>();
        fresh->font = logFont;
        fresh->fontObject = gdi::Font::create(logFont);
        // The old layout and its font are deleted here, so no context may still have that font
        // selected; the drawers call this before selecting.
        layout = std::move(fresh);
    }
    return *layout->fontObject;
}

// A new layout of the text on the context, which has the font selected;
// it takes the font over from `previous`.
std::unique_ptr<CGraphicObject::TextLayout> measureText(const gdi::DeviceContext& dc, const std::string& text,
                                                        CGraphicObject::TextLayout& previous)
{
    auto layout = std::make_unique<CGraphicObject::TextLayout>();
    layout->font = previous.font;
    // Moving the pointer keeps the font object itself alive, which matters because the context
    // still has it selected when the caller drops `previous`.
    layout->fontObject = std::move(previous.fontObject);
    static std::atomic<std::uint64_t> measures = 0;
    layout->measured = true;
    // Counts up across all objects, so each measurement gets its own number, starting at 1.
    layout->measure = ++measures;
    layout->text = text;
    layout->charExtra = dc.textCharacterExtra();
    layout->mapping = dc.logicalToDevice();
    layout->emptyExtent = CGraphicObject::TextLayout::emptyExtentOf(dc);
    // Measured over the whole text in one call; DrawTextObject uses it for the rectangle's height,
    // while lines are spaced by their own extents.
    layout->lineHeight = dc.textExtent(std::string_view(text)).cy;
    for (const std::string_view line : CGraphicObject::SplitTextLines(text)) {
        const win::Size extent = dc.textExtent(line);
        // Lines are stored as offsets into the text, not as views, so they hold no pointer into
        // the caller's string.
        layout->lines.push_back({std::size_t(line.data() - text.data()), line.size(), extent});
        layout->widest = std::max(layout->widest, extent.cx);
    }
    return layout;
}

} // namespace

int CGraphicObject::DrawTextObject(gdi::DeviceContext* dc)
{
    render::ScopedTextState state(*dc, keptFont(m_pTextLayout, m_logFont));
    dc->setBkMode(gdi::TRANSPARENT);
    const unsigned horizontal = m_nStyle == 1 ? gdi::TA_CENTER : m_nStyle == 2 ? gdi::TA_RIGHT : gdi::TA_LEFT;
    dc->setTextAlign(horizontal | gdi::TA_TOP);
    dc->setTextColor(stateTextColor(*this));

    // The font is already selected at this point, as measuring depends on it. A layout that still
    // fits is reused without measuring again.
    if (!m_pTextLayout->fits(m_strText, m_rect, *dc))
        m_pTextLayout = measureText(*dc, m_strText, *m_pTextLayout);
    TextLayout& layout = *m_pTextLayout;
    int x = m_rect.left;
    // With centred alignment x is the middle of the rectangle: left 10 and right 51 give 10 + 41 /
    // 2 = 30. It is taken before the rectangle is resized below.
    if (m_nStyle == 1)
        x = int(m_rect.left + (std::int64_t(m_rect.right) - m_rect.left) / 2);
    else if (m_nStyle == 2)
        x = m_rect.right;
    const std::string_view text(m_strText);
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const TextLayout::Line& line = layout.lines[n];
        // Line n starts n line heights below the top: with a height of 16 and a top of 100, the
        // third line is drawn at 132.
        dc->textOut(x, render::addClamped(m_rect.top, std::int64_t(n) * line.extent.cy),
                    text.substr(line.offset, line.length));
    }
    // The rectangle takes the size of the drawn text.
    m_rect.right = render::addClamped(m_rect.left, layout.widest);
    // Left and top stay put. From (10, 20), three lines of height 16 with a widest line of 80 give
    // right 90 and bottom 68.
    m_rect.bottom = render::addClamped(m_rect.top, std::int64_t(layout.lines.size()) * layout.lineHeight);
    // Recorded after the resize, so the layout holds the same rectangle that the next draw passes
    // to fits.
    layout.rect = m_rect;
    return 1;
}

int CGraphicObject::DrawParagraph(gdi::DeviceContext* dc)
{
    // The text is handed over only when the renderer is made; later draws pass on just the
    // alignment, position and size.
    if (!m_pParagraph) {
        m_pParagraph = std::make_unique<CParagraphRenderer>();
        m_pParagraph->SetText(m_strText);
    }
    render::ScopedTextState state(*dc, keptFont(m_pTextLayout, m_logFont));
    dc->setBkMode(gdi::TRANSPARENT);
    dc->setTextColor(m_crColour[0]);
    // Styles 1 to 3 go through as they are; any other value becomes alignment 0.
    const int align = m_nStyle >= 1 && m_nStyle <= 3 ? m_nStyle : 0;
    m_pParagraph->SetAlign(align);
    m_pParagraph->SetPos(m_rect.left, m_rect.top);
    // The text gets the box less the scroll strip. Draw holds paragraph coordinates to 2^29 either
    // way, so these differences stay within an int.
    m_pParagraph->SetWidth(m_rect.right - kParagraphStripWidth - m_rect.left);
    m_pParagraph->SetHeight(m_rect.bottom - m_rect.top);
    m_pParagraph->Draw(dc, m_nVariant);
    return 1;
}

int CGraphicObject::DrawMetafile(gdi::DeviceContext* dc)
{
    win::Rect r = m_rect;
    // Mirroring is done by swapping edges of a copy, leaving m_rect alone: variant 1 flips
    // vertically, 2 horizontally, 3 both. {10, 20, 110, 70} under variant 3 becomes {110, 70, 10,
    // 20}.
    if (m_nVariant == 1 || m_nVariant == 3)
        std::swap(r.top, r.bottom);
    if (m_nVariant == 2 || m_nVariant == 3)
        std::swap(r.left, r.right);
    if (!m_pMetaFile || !m_pMetaFile->HasPicture())
        return 0;
    m_pMetaFile->Draw(dc, r);
    return 1;
}

int CGraphicObject::DrawTextButton(gdi::DeviceContext* dc)
{
    render::ScopedTextState state(*dc, keptFont(m_pTextLayout, textButtonFont()));
    win::Rect inner = inflated(m_rect, -1, -1);
    dc->setBkMode(gdi::TRANSPARENT);
    const bool active = m_nState == OBJSTATE_MOUSEOVER || m_nState == OBJSTATE_PRESSED;

    // Variant 1 is a flat menu item: no frame or face, just text, with a highlight bar while
    // hovered or pressed.
    if (m_nVariant == 1) {
        dc->setTextColor(m_crColour[1]);
        if (active) {
            render::fillSolid(*dc, inner, render::kMenuHighlight);
            dc->setTextColor(render::kWhite);
        }
        // Indented after the fill, so the highlight still spans the full width.
        inner.left += kMenuTextIndent;
        dc->drawText(std::string_view(m_strText), &inner, gdi::DT_VCENTER | gdi::DT_SINGLELINE);
        return 1;
    }

    // The face is what remains inside the system's 3D edge. Filling it after the frame control
    // puts the object's colour over the button but leaves the edge visible.
    const win::Rect face = inflated(inner, -gdi::systemMetric(gdi::SM_CXEDGE), -gdi::systemMetric(gdi::SM_CYEDGE));
    const bool pressed = m_nState == OBJSTATE_PRESSED;
    gdi::drawFrameControl(*dc, inner, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | (pressed ? gdi::DFCS_PUSHED : 0u));
    render::fillSolid(*dc, face, m_crColour[0]);
    if (active) {
        dc->drawFocusRect(inflated(inner, -3, -3));
        // Growing by one undoes the shrink at the top, so the black frame runs along the object's
        // own rectangle.
        dc->frameRect(inflated(inner, 1, 1), gdi::stockBrush(gdi::BLACK_BRUSH));
    }
    // The text follows the pressed face.
    if (pressed)
        inner = inner.translated(1, 1);
    // Drawn last, as the face fill would otherwise cover the text.
    dc->setTextColor(m_crColour[1]);
    dc->drawText(std::string_view(m_strText), &inner, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    return 1;
}

} // namespace model
