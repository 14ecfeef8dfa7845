// The paragraph text's scroll strip under the mouse at run time.

#include "model/GraphicObject.h"

#include "model/ParagraphRenderer.h"

namespace model {

namespace {

// Clears all five held marks, so that after a hit at most one of them is set.
void clearHeld(CParagraphRenderer& renderer)
{
    renderer.m_bUpPressed = 0;
    renderer.m_bDownPressed = 0;
    renderer.m_bPageUpPressed = 0;
    renderer.m_bPageDownPressed = 0;
    renderer.m_bThumbPressed = 0;
}

} // namespace

int CGraphicObject::ParagraphScrollHit(int x, int y, EffectWindow* window)
{
    CParagraphRenderer* renderer = m_pParagraph.get();
    if (!renderer)
        return 0;
    clearHeld(*renderer);
    // Only a point with both coordinates negative counts as a release: it ends the text drag and
    // redraws with no part held. One negative coordinate alone still goes on as a hit.
    if (x < 0 && y < 0) {
        m_bParagraphTextDrag = 0;
        if (window)
            window->invalidate(m_rect, true);
        return 0;
    }
    // The object's corners may be stored in either order; the offsets and sizes below need left
    // and top to be the smaller ones.
    const win::Rect r = m_rect.normalized();
    const int rx = x - r.left;
    const int ry = y - r.top;
    // The thumb's rectangle is in the same coordinates as m_rect, so it is moved to the object's
    // top before it is compared with ry.
    const int thumbTop = renderer->m_rcThumb.top - r.top;
    const int thumbBottom = renderer->m_rcThumb.bottom - r.top;
    int result = 0;
    if (rx > r.width() - CParagraphRenderer::kStripWidth) {
        // The arrows step without bounds: the next drawing clamps the line.
        if (ry < CParagraphRenderer::kArrowHeight) {
            renderer->m_bUpPressed = 1;
            --renderer->m_nFirstLine;
        } else if (ry > r.height() - CParagraphRenderer::kArrowHeight) {
            renderer->m_bDownPressed = 1;
            ++renderer->m_nFirstLine;
        } else if (ry > thumbTop && ry < thumbBottom) {
            renderer->m_bThumbPressed = 1;
            result = 1;
        } else if (ry < thumbTop) {
            renderer->PageUp();
            renderer->m_bPageUpPressed = 1;
        } else if (ry > thumbBottom) {
            renderer->PageDown();
            renderer->m_bPageDownPressed = 1;
        }
    } else {
        // A press on the text itself holds the thumb too and returns 1 as a thumb hit does;
        // m_bParagraphTextDrag tells the two apart.
        renderer->m_bThumbPressed = 1;
        m_bParagraphTextDrag = 1;
        result = 1;
    }
    if (window)
        window->invalidate(m_rect, true);
    return result;
}

int CGraphicObject::ParagraphScrollDrag(int x, int y, EffectWindow* window)
{
    CParagraphRenderer* renderer = m_pParagraph.get();
    if (!renderer)
        return 0;
    // LineFromY takes a height measured from the object's top. A move that stays within the same
    // line returns 0 and costs no redraw.
    const int line = renderer->LineFromY(y - m_rect.normalized().top);
    if (line == renderer->m_nFirstLine)
        return 0;
    renderer->m_nFirstLine = line;
    if (window)
        window->invalidate(m_rect, true);
    return 1;
}

} // namespace model
