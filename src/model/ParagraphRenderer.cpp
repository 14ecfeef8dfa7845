#include "model/ParagraphRenderer.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

namespace model {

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

// Where a text first grows wider than the box. The measure is taken to grow
// with the text (a character added never narrows it), so the first prefix
// too wide is found by search; each character's own width, measured once,
// guesses the place, and the measure itself settles it. Widths of the
// drawing fonts add up, so two measures of a line's length settle a line:
// a layout costs in proportion to its text, where measuring every prefix
// of the rest of a long word cost its length squared.
class CParagraphRenderer::LineCutter {
public:
    LineCutter(const TextMeasure& measure, int boxWidth) : m_measure(measure), m_boxWidth(boxWidth) {}

    static constexpr std::size_t kFits = std::string_view::npos;

    // The length of the shortest prefix of text wider than the box, or
    // kFits when the whole text fits.
    std::size_t firstTooWide(std::string_view text)
    {
        // Prefixes of k characters for k in [1, n]; n + 1 stands for the
        // whole text fitting and counts as too wide.
        const std::size_t n = text.size();
        const auto tooWide = [&](std::size_t k) { return k > n || m_measure(text.substr(0, k)).cx > m_boxWidth; };
        std::size_t guess = 0;
        std::int64_t sum = 0;
        while (guess < n && sum <= m_boxWidth)
            sum += charWidth(text[guess++]);
        if (sum <= m_boxWidth)
            guess = n + 1;
        // The answer lies in [lo, hi]: hi is too wide, lo - 1 is not.
        std::size_t lo = 1, hi = n + 1;
        if (tooWide(guess)) {
            hi = guess;
            for (std::size_t step = 1; hi > lo; step *= 2) {
                const std::size_t probe = hi > step ? hi - step : 0;
                if (probe < lo || !tooWide(probe)) {
                    lo = std::max(lo, probe + 1);
                    break;
                }
                hi = probe;
            }
        } else {
            lo = guess + 1;
            for (std::size_t step = 1; lo < hi; step *= 2) {
                const std::size_t probe = guess + step;
                if (probe >= hi)
                    break;
                if (tooWide(probe)) {
                    hi = probe;
                    break;
                }
                lo = probe + 1;
            }
        }
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (tooWide(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo > n ? kFits : lo;
    }

private:
    int charWidth(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (!m_known[byte]) {
            m_widths[byte] = m_measure(std::string_view(&c, 1)).cx;
            m_known[byte] = true;
        }
        return m_widths[byte];
    }

    const TextMeasure& m_measure;
    const int m_boxWidth;
    std::array<int, 256> m_widths{};
    std::bitset<256> m_known;
};

void CParagraphRenderer::LayOut(const TextMeasure& measure)
{
    m_lines.clear();
    LineCutter cutter(measure, m_nWidth);
    std::string line;
    // Words up to 2^30 pixels wide add up beyond an int.
    std::int64_t width = kLeftMargin;
    for (const std::string& word : m_words) {
        const int w = measure(word).cx;
        if (width + w > m_nWidth || word.find('\n') != std::string::npos) {
            AddLine(line, width, cutter);
            line.clear();
            width = kLeftMargin;
        }
        line += word;
        width += w;
    }
    if (!line.empty())
        AddLine(line, width, cutter);
}

void CParagraphRenderer::AddLine(std::string_view line, std::int64_t width, LineCutter& cutter)
{
    if (line.empty())
        return;
    if (line.front() == '\n')
        line.remove_prefix(1);
    if (width <= m_nWidth) {
        m_lines.emplace_back(line);
        return;
    }
    std::size_t tooWide = cutter.firstTooWide(line);
    for (;;) {
        // No prefix too wide: only the margin made the line so.
        if (tooWide == LineCutter::kFits) {
            m_lines.emplace_back(line);
            return;
        }
        // Cut before the character that made it too wide; when that is the
        // first, not even one character fits.
        const std::size_t cut = tooWide - 1;
        if (cut == 0)
            return;
        m_lines.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
        // The rest goes round again with its own width, a leading line feed
        // measured with it and then dropped.
        tooWide = cutter.firstTooWide(line);
        if (line.front() == '\n') {
            line.remove_prefix(1);
            if (tooWide == LineCutter::kFits) {
                m_lines.emplace_back(line);
                return;
            }
            tooWide = cutter.firstTooWide(line);
        }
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

} // namespace model
