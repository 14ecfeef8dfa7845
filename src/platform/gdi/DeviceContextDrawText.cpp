// Formatted text: the platform's DrawText.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Painting.h"
#include "platform/win/Cp1252.h"

#include <algorithm>
#include <limits>

namespace gdi {

namespace {

// Counts bytes in the narrow overload of drawText and UTF-16 units in the wide one. Both cut
// longer text without reporting it, which bounds the measuring work in layout.
constexpr qsizetype kMaxTextLength = 1 << 16;
constexpr int kTabColumns = 8;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so a position far outside
// the range stays on its own side.
int toInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The indexes count characters of `text` after the prefix marks are gone, not of the caller's
// string, and they ascend.
struct Line {
    QString text;
    std::vector<qsizetype> underlined; // character indexes
};

// Removes the prefix marks: "&&" is one '&', '&' before a character
// underlines it; a lone '&' at the end disappears.
Line stripPrefixes(const QString& text, bool process)
{
    Line line;
    if (!process) {
        line.text = text;
        return line;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                line.text += u'&';
                ++i;
                continue;
            }
            // The marked character is appended on the next pass, so the present length is the
            // index it will get. "A&&B&C" gives the text "A&BC" with index 3 underlined.
            if (i + 1 < text.size())
                line.underlined.push_back(line.text.size());
            continue;
        }
        line.text += text[i];
    }
    return line;
}

// Replaces each tab by enough spaces to reach the next multiple of eight average character widths,
// measured from the start of the paragraph.
QString expandTabs(const QString& text, const QFontMetrics& metrics)
{
    if (!text.contains(u'\t'))
        return text;
    // Both widths are divisors below, so a font that reports zero must not pass through.
    const int stop = std::max(1, kTabColumns * metrics.averageCharWidth());
    const int space = std::max(1, metrics.horizontalAdvance(u' '));
    QString out;
    for (QChar c : text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        const int width = metrics.horizontalAdvance(out);
        // Text already at a stop moves on to the following one, so a tab yields at least one
        // space. The count rounds up: with a stop of 48, a space of 3 and 20 pixels of text, the
        // gap of 28 takes 10 spaces and ends at 50.
        const int target = (width / stop + 1) * stop;
        out += QString((target - width + space - 1) / space, u' ');
    }
    return out;
}

// Splits into lines at CR LF, LF or CR; with word breaking, at the last
// space that keeps a line within `width`.
std::vector<Line> layout(const QString& text, unsigned format, int width, const QFontMetrics& metrics)
{
    // Works in the order paragraphs, tabs, prefixes, wrapping, because wrapping has to measure the
    // text as it will be drawn. Empty input still yields one empty line, so the height is never
    // that of zero lines.
    const bool prefix = !(format & DT_NOPREFIX);
    std::vector<QString> paragraphs;
    if (format & DT_SINGLELINE) {
        QString single = text;
        // Line breaks are deleted here, not turned into spaces: "a\r\nb" becomes "ab".
        single.remove(u'\r');
        single.remove(u'\n');
        paragraphs.push_back(single);
    } else {
        QString normalised = text;
        // The pair has to go first; replacing CR alone before it would make two line breaks out of
        // every CR LF.
        normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalised.replace(u'\r', u'\n');
        for (const QString& part : normalised.split(u'\n'))
            paragraphs.push_back(part);
    }
    std::vector<Line> lines;
    for (QString& paragraph : paragraphs) {
        if (format & DT_EXPANDTABS)
            paragraph = expandTabs(paragraph, metrics);
        Line whole = stripPrefixes(paragraph, prefix);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(std::move(whole));
            continue;
        }
        // Greedy word wrap on the stripped text; underline indexes follow.
        const QString& t = whole.text;
        const qsizetype n = t.size();
        qsizetype start = 0;
        // The test comes last so that an empty paragraph still produces its blank line.
        do {
            // `fitEnd` is the end of the last word accepted, -1 while there is none, and `pos` is
            // where the next word begins. If five characters fit, "aa bb cc" accepts ends 2 and 5,
            // refuses 8, and gives "aa bb" and then "cc".
            qsizetype fitEnd = -1;
            qsizetype pos = start;
            while (pos < n) {
                qsizetype wordEnd = pos;
                while (wordEnd < n && t[wordEnd] != u' ')
                    ++wordEnd;
                const bool fits = metrics.horizontalAdvance(t.mid(start, wordEnd - start)) <= width;
                if (!fits && fitEnd >= 0)
                    break;
                // A first word wider than the box stands alone on its line.
                fitEnd = wordEnd;
                pos = wordEnd;
                while (pos < n && t[pos] == u' ')
                    ++pos;
                if (!fits)
                    break;
            }
            if (fitEnd < 0)
                fitEnd = n;
            Line line;
            line.text = t.mid(start, fitEnd - start);
            // Indexes are rebased to the start of the wrapped line; a mark on a space dropped at
            // the break is lost with it.
            for (qsizetype u : whole.underlined)
                if (u >= start && u < fitEnd)
                    line.underlined.push_back(u - start);
            lines.push_back(std::move(line));
            start = fitEnd;
            // Spaces at a break belong to neither line. Skipping them also guarantees progress
            // when leading spaces made the accepted line empty.
            while (start < n && t[start] == u' ')
                ++start;
        } while (start < n);
    }
    return lines;
}

} // namespace

int DeviceContext::drawText(std::string_view text, win::Rect* rect, unsigned format)
{
    return drawText(win::toUnicode(std::string(text.substr(0, std::size_t(kMaxTextLength)))), rect, format);
}

int DeviceContext::drawText(QStringView text, win::Rect* rect, unsigned format)
{
    // Without a rectangle there is neither a position nor a wrapping width, so nothing is measured
    // or drawn.
    if (!rect)
        return 0;
    const QFontMetrics& metrics = m_state.font->metrics();
    const TextMetrics tm = m_state.font->textMetrics();
    const int lineHeight = tm.height + ((format & DT_EXTERNALLEADING) ? tm.externalLeading : 0);
    // The rectangle may span the whole int range: sizes and positions are
    // worked out in 64 bits and kept to ints where they are stored.
    const std::int64_t boxWidth = std::int64_t(rect->right) - rect->left;
    const std::int64_t boxHeight = std::int64_t(rect->bottom) - rect->top;
    const std::vector<Line> lines = layout(text.left(kMaxTextLength).toString(), format, toInt(boxWidth), metrics);
    const int textHeight = toInt(std::int64_t(lineHeight) * std::int64_t(lines.size()));

    // Measures only. Left and top stay as the anchor while right and bottom are rewritten, but the
    // incoming width has already steered the wrapping, so with DT_WORDBREAK the caller must set it
    // first.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line.text));
        rect->right = toInt(std::int64_t(rect->left) + widest);
        rect->bottom = toInt(std::int64_t(rect->top) + textHeight);
        return textHeight;
    }

    std::int64_t y = rect->top;
    // Vertical placement applies to single lines only, and DT_VCENTER wins over DT_BOTTOM. With
    // top 10, bottom 50 and a line height of 16, y is 10 + (40 - 16) / 2 = 22; a line taller than
    // the box starts above its top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (boxHeight - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = std::int64_t(rect->bottom) - lineHeight;
    }
    // Kept for the return value, since `y` moves on with each line.
    const std::int64_t firstY = y;

    const bool clip = !(format & DT_NOCLIP);
    const State saved = m_state;
    if (clip)
        intersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    // The x and y computed below are the top left corner of each line, whatever alignment the
    // caller had selected.
    m_state.textAlign = TA_LEFT | TA_TOP;
    // The marks are stripped from the text in either case; these flags only choose whether the
    // underlines, the letters or both are drawn.
    const bool underline = !(format & DT_HIDEPREFIX);
    const bool drawLetters = !(format & DT_PREFIXONLY);
    for (const Line& line : lines) {
        const int width = metrics.horizontalAdvance(line.text);
        std::int64_t x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = std::int64_t(rect->right) - width;
        if (drawLetters)
            textOut(toInt(x), toInt(y), QStringView(line.text));
        if (underline) {
            // The prefix underline is a one-pixel line just below the baseline.
            const std::int64_t underlineY = y + tm.ascent + std::max(1, metrics.underlinePos());
            for (qsizetype index : line.underlined) {
                // The two prefix widths differ by the advance of the marked character, so the
                // underline begins and ends exactly with it.
                const std::int64_t from = x + metrics.horizontalAdvance(line.text.left(index));
                const std::int64_t to = x + metrics.horizontalAdvance(line.text.left(index + 1));
                fillSolidRect({toInt(from), toInt(underlineY), toInt(to), toInt(underlineY + 1)}, m_state.textColor);
            }
        }
        y += lineHeight;
    }
    // Only the clip and the alignment were changed for the drawing.
    m_state.clip = saved.clip;
    m_state.hasClip = saved.hasClip;
    m_state.textAlign = saved.textAlign;
    // For a line placed away from the top, the result runs from the top of the rectangle to the
    // bottom of the line: 22 - 10 + 16 = 28 in the example above.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return toInt(firstY - rect->top + lineHeight);
    return textHeight;
}

} // namespace gdi
