#pragma once
// The layout of a paragraph text: the text split into words, the words
// wrapped into lines that fit a box, the visible lines drawn with an
// alignment, and a 15-pixel scroll strip right of the box when there are
// more lines than the box holds.
//
// Text is ANSI bytes; a line break is CR LF (the CR becomes a space and the
// LF starts a new line), and the text is kept exactly as given.

#include "platform/gdi/GdiHandles.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class CParagraphRenderer {
public:
    static constexpr int kStripWidth = 15;
    static constexpr int kArrowHeight = 15;
    static constexpr int kMinThumb = 6;
    static constexpr int kLeftMargin = 2;
    static constexpr COLORREF kTrackColour = 0xE0E0E0;
    static constexpr COLORREF kHeldColour = 0xC6C6C6;

    // The size of a text in the font being drawn with.
    using TextMeasure = std::function<win::Size(std::string_view)>;

    struct PlacedLine {
        std::string_view text;
        win::Point at;
    };
    // What a drawing shows; text views point into m_lines.
    struct Arrangement {
        int lineHeight = 0;
        std::vector<PlacedLine> lines;
        bool strip = false;
        win::Rect stripRect;
        bool thumb = false;  // boxes of 30 pixels or less have no room for one
    };

    void SetText(const std::string& text);
    // ASSUMPTION: 0 <= align <= 3.
    void SetAlign(int align) { m_nAlign = align; }
    void SetPos(int left, int top);
    // A negative size becomes 0 and one beyond 65535 stays at 65535; a
    // changed size lays the text out again at the next drawing.
    void SetWidth(int width);
    void SetHeight(int height);

    // Draws the visible lines and the strip; dc has the object's font
    // selected. look 1 is the flat scroll strip, anything else raised.
    void Draw(HDC dc, int look);
    // Everything Draw decides (layout, first-line clamp, lines per box, the
    // strip and thumb rectangles) without drawing.
    Arrangement Arrange(const TextMeasure& measure);

    void PageUp();
    void PageDown();
    // The line a y relative to the box's top points at on the strip.
    int LineFromY(int y) const;

    int m_nAlign = 0;
    win::Rect m_rcThumb;
    int m_nFirstLine = 0;
    int m_bStripShown = 0;
    int m_nLinesPerBox = 0;
    int m_nLineCount = 0;
    int m_bUpPressed = 0;
    int m_bDownPressed = 0;
    int m_bPageUpPressed = 0;
    int m_bPageDownPressed = 0;
    int m_bThumbPressed = 0;
    std::vector<std::string> m_words;
    std::vector<std::string> m_lines;
    std::string m_strText;
    int m_nLeft = 0;
    int m_nTop = 0;
    std::uint16_t m_nWidth = 0;
    std::uint16_t m_nHeight = 0;

private:
    class LineCutter;
    void LayOut(const TextMeasure& measure);
    void AddLine(std::string_view line, std::int64_t width, LineCutter& cutter);
    void DrawStrip(HDC dc, int look, const Arrangement& arrangement);
};

} // namespace model
