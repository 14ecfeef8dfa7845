#include "model/ParagraphRenderer.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint16_t boxSize(int size)
{
    return std::uint16_t(std::clamp(size, 0, 0xFFFF));
}

} // namespace

void CParagraphRenderer::SetText(const std::string& text)
{
    m_strText = text;
    m_words.clear();
    m_lines.clear();
    // Tabs and CRs become spaces; a space after a space, tab, CR or LF of
    // the text is dropped, so runs of spaces shrink to one while tabs and
    // CRs always stay.
    std::string flat;
    flat.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' && i > 0) {
            const char before = text[i - 1];
            if (before == ' ' || before == '\t' || before == '\r' || before == '\n')
                continue;
        }
        flat.push_back(c == '\t' || c == '\r' ? ' ' : c);
    }
    // Each word runs up to and including a space; line feeds stay inside.
    std::size_t start = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        if (flat[i] == ' ') {
            m_words.push_back(flat.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    m_words.push_back(flat.substr(start));
}

void CParagraphRenderer::SetPos(int left, int top)
{
    m_nLeft = left;
    m_nTop = top;
}

void CParagraphRenderer::SetWidth(int width)
{
    const std::uint16_t w = boxSize(width);
    if (w != m_nWidth)
        m_lines.clear();
    m_nWidth = w;
}

void CParagraphRenderer::SetHeight(int height)
{
    const std::uint16_t h = boxSize(height);
    if (h != m_nHeight)
        m_lines.clear();
    m_nHeight = h;
}

void CParagraphRenderer::LayOut(const TextMeasure& measure)
{
    m_lines.clear();
    std::string line;
    int width = kLeftMargin;
    for (const std::string& word : m_words) {
        const int w = measure(word).cx;
        if (width + w > m_nWidth || word.find('\n') != std::string::npos) {
            AddLine(std::move(line), width, measure);
            line.clear();
            width = kLeftMargin;
        }
        line += word;
        width += w;
    }
    if (!line.empty())
        AddLine(std::move(line), width, measure);
}

void CParagraphRenderer::AddLine(std::string line, int width, const TextMeasure& measure)
{
    for (;;) {
        if (line.empty())
            return;
        if (line.front() == '\n')
            line.erase(0, 1);
        if (width <= m_nWidth) {
            m_lines.push_back(std::move(line));
            return;
        }
        // Too wide: cut before the character whose prefix first exceeds the
        // box; the rest goes round again with its own width.
        std::size_t cut = std::string::npos;
        for (std::size_t k = 1; k <= line.size(); ++k) {
            if (measure(std::string_view(line).substr(0, k)).cx > m_nWidth) {
                cut = k - 1;
                break;
            }
        }
        if (cut == std::string::npos) {
            // Only the margin made it too wide.
            m_lines.push_back(std::move(line));
            return;
        }
        if (cut == 0)
            return;  // not even one character fits
        m_lines.push_back(line.substr(0, cut));
        line.erase(0, cut);
        width = measure(line).cx;
    }
}

CParagraphRenderer::Arrangement CParagraphRenderer::Arrange(const TextMeasure& measure)
{
    Arrangement a;
    // A font without height would make every box hold endless lines.
    a.lineHeight = std::max(1, measure("Wy").cy);
    const int linesPerBox = m_nHeight / a.lineHeight;
    if (m_lines.empty())
        LayOut(measure);
    const int count = int(m_lines.size());
    m_nFirstLine = std::max(0, std::min(m_nFirstLine, count - m_nLinesPerBox));

    for (int i = m_nFirstLine, y = 0; i < count && y + a.lineHeight <= m_nHeight; ++i, y += a.lineHeight) {
        const std::string& text = m_lines[std::size_t(i)];
        int x = m_nLeft + kLeftMargin;
        if (m_nAlign == 1)
            x = m_nLeft + kLeftMargin + (m_nWidth - measure(text).cx) / 2;
        else if (m_nAlign == 2)
            x = m_nLeft + m_nWidth - measure(text).cx - kLeftMargin;
        a.lines.push_back({text, {x, m_nTop + y}});
    }

    m_bStripShown = 0;
    m_nLinesPerBox = linesPerBox;
    if (count <= linesPerBox)
        return a;

    const int x0 = m_nLeft + m_nWidth;
    a.strip = true;
    a.stripRect = {x0, m_nTop, x0 + kStripWidth, m_nTop + m_nHeight};
    m_nLineCount = std::max(1, count);
    const int range = m_nHeight - 2 * kArrowHeight;
    const int trackTop = m_nTop + kArrowHeight;
    const int trackBottom = m_nTop + m_nHeight - kArrowHeight;
    if (range > 0) {
        const double step = double(range) / m_nLineCount;
        const int length = std::max(kMinThumb, int(std::trunc(linesPerBox * step)));
        int top = trackTop + int(std::trunc(m_nFirstLine * step));
        int bottom = top + length;
        if (bottom > trackBottom) {
            bottom = trackBottom;
            top = std::max(trackTop, bottom - length);
        }
        m_rcThumb = {x0, top, x0 + kStripWidth, bottom};
        a.thumb = true;
    } else {
        // No room between the arrows: an empty thumb that nothing hits.
        m_rcThumb = {x0, trackTop, x0 + kStripWidth, trackTop};
    }
    m_bStripShown = 1;
    return a;
}

void CParagraphRenderer::Draw(HDC dc, int look)
{
    const Arrangement a = Arrange([dc](std::string_view text) { return dc->textExtent(text); });
    for (const PlacedLine& line : a.lines)
        dc->textOut(line.at.x, line.at.y, line.text);
    if (a.strip)
        DrawStrip(dc, look, a);
}

void CParagraphRenderer::DrawStrip(HDC dc, int look, const Arrangement& a)
{
    const win::Rect& s = a.stripRect;
    dc->fillSolidRect(s, kTrackColour);
    if (m_bPageUpPressed)
        dc->fillSolidRect({s.left, s.top, s.right, m_rcThumb.top}, kHeldColour);
    if (m_bPageDownPressed)
        dc->fillSolidRect({s.left, m_rcThumb.bottom, s.right, s.bottom}, kHeldColour);

    const bool flat = look == 1;
    auto arrowState = [flat](int held) -> unsigned {
        if (flat)
            return gdi::DFCS_FLAT | (held ? gdi::DFCS_PUSHED : 0);
        return held ? gdi::DFCS_FLAT | gdi::DFCS_PUSHED : 0;
    };
    gdi::drawFrameControl(*dc, {s.left, s.top, s.right, s.top + kArrowHeight}, gdi::DFC_SCROLL,
                          gdi::DFCS_SCROLLUP | arrowState(m_bUpPressed));
    gdi::drawFrameControl(*dc, {s.left, s.bottom - kArrowHeight, s.right, s.bottom}, gdi::DFC_SCROLL,
                          gdi::DFCS_SCROLLDOWN | arrowState(m_bDownPressed));
    if (!a.thumb)
        return;
    unsigned thumbState = gdi::DFCS_BUTTONPUSH;
    if (flat)
        thumbState |= gdi::DFCS_FLAT | (m_bThumbPressed ? gdi::DFCS_MONO : 0);
    gdi::drawFrameControl(*dc, m_rcThumb, gdi::DFC_BUTTON, thumbState);
}

void CParagraphRenderer::PageUp()
{
    m_nFirstLine = std::max(0, m_nFirstLine - m_nLinesPerBox);
}

void CParagraphRenderer::PageDown()
{
    const int last = std::max(0, m_nLineCount - m_nLinesPerBox);
    m_nFirstLine = std::min(m_nFirstLine + m_nLinesPerBox, last);
}

int CParagraphRenderer::LineFromY(int y) const
{
    const int count = std::max(1, m_nLineCount);
    const double step = double(int(m_nHeight) - 2 * kArrowHeight) / count;
    // A box of 30 pixels or less has no track to point into.
    if (!(step > 0))
        return 0;
    return std::max(0, int(std::trunc((y - kArrowHeight) / step)));
}
