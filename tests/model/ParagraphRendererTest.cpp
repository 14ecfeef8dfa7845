/*
 * Checks how CParagraphRenderer turns a text into words, words into lines, and lines into
 * positions with a scroll strip. SetText splits the words at once; Arrange wraps them with a
 * measuring function handed in by the caller, so most tests can use made-up widths and exact pixel
 * numbers. Setting a new width or height drops the lines, and the next Arrange rebuilds them. The
 * wrapping is also compared with a slow reference on random texts and real fonts, and its
 * measuring effort is held to a limit.
 */
#include "ObjectDrawTestSupport.h"

#include "model/ParagraphRenderer.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace model;

namespace {

using Strings = std::vector<std::string>;

// Every character but the line feed is 10 pixels wide; lines are `height` high.
CParagraphRenderer::TextMeasure fixedWidth(int height = 10)
{
    // The height is captured by value, since the returned function outlives this call.
    return [height](std::string_view text) {
        int w = 0;
        for (char c : text)
            w += c == '\n' ? 0 : 10;
        return win::Size{w, height};
    };
}

TEST(ParagraphRenderer, SplitsIntoWordsEndingInTheirSpace)
{
    struct Row {
        const char* name;
        std::string text;
        Strings words;
    };
    // A space or tab ends a word and stays with it as one space. Further spaces are dropped, but a
    // further tab becomes a word of its own. A carriage return counts as a space, while the line
    // feed opens the next word and marks where a line must start. Text ending in a space leaves an
    // empty last word.
    const Row rows[] = {
        {"two words", "one two", {"one ", "two"}},
        {"run of spaces", "a   b", {"a ", "b"}},
        {"two tabs", "a\t\tb", {"a ", " ", "b"}},
        {"space then tab", "x \ty", {"x ", " ", "y"}},
        {"CR LF", "a\r\nb", {"a ", "\nb"}},
        {"space after CR LF dropped", "a\r\n b", {"a ", "\nb"}},
        {"trailing space", "end ", {"end ", ""}},
        {"leading space", " lead", {" ", "lead"}},
        {"empty", "", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CParagraphRenderer p;
        p.SetText(row.text);
        EXPECT_EQ(p.m_words, row.words);
        EXPECT_EQ(p.m_strText, row.text) << "the text is kept as given, CR LF included";
    }
}

TEST(ParagraphRenderer, WrapsWordsAndCutsLongOnesByCharacters)
{
    struct Row {
        const char* name;
        std::string text;
        int width;
        Strings lines;
    };
    // At width 80 the first row starts with the margin of 2: "aaa " makes 42 and "bbb " would make
    // 82, so the line ends there; "bbb ccc" then needs 72 and fits. A line feed in the middle of a
    // word moves that whole word to a new line and stays inside it. When not even one character
    // fits, the text gives no lines.
    const Row rows[] = {
        {"words wrap", "aaa bbb ccc", 80, {"aaa ", "bbb ccc"}},
        {"CR LF starts a line", "Hello\r\nWorld", 200, {"Hello ", "World"}},
        {"empty line between", "one\r\n\r\ntwo", 200, {"one ", " ", "two"}},
        {"line feed inside a word", "x abc\ndef ghi", 200, {"x ", "abc\ndef ghi"}},
        {"long word cut by characters", "abcdefghij", 45, {"abcd", "efgh", "ij"}},
        {"box narrower than a character", "abc", 5, {}},
        {"fits but for the margin", "abcd", 41, {"abcd"}},
        {"tabs give a word of one space", "a\t\tb", 200, {"a  b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CParagraphRenderer p;
        p.SetText(row.text);
        p.SetWidth(row.width);
        p.SetHeight(1000);
        p.Arrange(fixedWidth());
        EXPECT_EQ(p.m_lines, row.lines);
    }
}

// Ten one-word lines in a box of 130 pixels with lines of 32: four per box.
CParagraphRenderer tenLines()
{
    CParagraphRenderer p;
    p.SetText("w0 w1 w2 w3 w4 w5 w6 w7 w8 w9");
    p.SetPos(100, 50);
    // A word with its space measures 30, so with the margin no two words share a line. No prefix
    // of it is wider than the box, so it is not cut either.
    p.SetWidth(30);
    p.SetHeight(130);
    return p;
}

TEST(ParagraphRenderer, VisibleLinesAndTheScrollStrip)
{
    CParagraphRenderer p = tenLines();
    const auto a = p.Arrange(fixedWidth(32));
    ASSERT_EQ(p.m_lines.size(), 10u);
    EXPECT_EQ(a.lineHeight, 32);
    // Whole lines only: 130 / 32 gives 4. The fourth starts 3 * 32 = 96 below the top of the box.
    EXPECT_EQ(p.m_nLinesPerBox, 4);
    ASSERT_EQ(a.lines.size(), 4u);
    EXPECT_EQ(a.lines[3].text, "w3 ");
    EXPECT_EQ(a.lines[3].at, (win::Point{102, 50 + 96}));
    EXPECT_TRUE(a.strip);
    EXPECT_EQ(p.m_bStripShown, 1);
    // The strip is 15 pixels wide and sits to the right of the text width, outside it. Its two
    // arrows take 15 pixels each at top and bottom, which leaves a track of 100 from y = 65 to
    // 165.
    EXPECT_EQ(a.stripRect, (win::Rect{130, 50, 145, 180}));
    EXPECT_EQ(p.m_rcThumb, (win::Rect{130, 65, 145, 105})) << "4 lines x (100 / 10) = 40 long";

    // At the end the thumb keeps its length and stops above the down arrow.
    p.PageDown();
    p.PageDown();
    p.PageDown();
    // The last allowed start is 10 - 4 = 6, which still fills the box. The thumb then begins at 65
    // + 6 * 10 = 125 and ends at 165, where the down arrow starts.
    EXPECT_EQ(p.m_nFirstLine, 6);
    const auto end = p.Arrange(fixedWidth(32));
    EXPECT_EQ(end.lines.front().text, "w6 ");
    EXPECT_EQ(end.lines.size(), 4u);
    EXPECT_EQ(p.m_rcThumb, (win::Rect{130, 125, 145, 165}));

    p.PageUp();
    // A page is the four lines of the box: 6 goes back to 2, and the next step stops at 0.
    EXPECT_EQ(p.m_nFirstLine, 2);
    p.PageUp();
    EXPECT_EQ(p.m_nFirstLine, 0);
    // An up-arrow step past the top is put right at the next drawing.
    p.m_nFirstLine -= 1;
    p.Arrange(fixedWidth(32));
    EXPECT_EQ(p.m_nFirstLine, 0);
    // The field can be set from outside to a value past either end; Arrange brings it back into
    // 0..6 before it picks the visible lines.
    p.m_nFirstLine = 40;
    p.Arrange(fixedWidth(32));
    EXPECT_EQ(p.m_nFirstLine, 6);
}

TEST(ParagraphRenderer, ThumbSizeAndTheLineUnderTheMouse)
{
    CParagraphRenderer hundred;
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "ww ";
    hundred.SetText(text);
    hundred.SetWidth(30);
    hundred.SetHeight(130);
    hundred.Arrange(fixedWidth(32));
    // A hundred lines on a track of 100 pixels get one pixel each, so the four visible ones would
    // make a thumb of 4. The trailing space of the text adds an empty word but no further line.
    EXPECT_EQ(hundred.m_rcThumb.height(), 6) << "four lines of one pixel raised to the minimum";

    CParagraphRenderer p = tenLines();
    p.Arrange(fixedWidth(32));
    struct Row {
        int y;
        int line;
    };
    // y counts from the top of the box. The track begins at 15 with 10 pixels a line, so 44 gives
    // 29 / 10 = 2 and 45 gives 3. Positions above the track give 0, but the lower end is not
    // limited: 300 gives 28, although there are ten lines.
    for (const Row row : {Row{15, 0}, Row{44, 2}, Row{45, 3}, Row{0, 0}, Row{-50, 0}, Row{300, 28}}) {
        SCOPED_TRACE(row.y);
        EXPECT_EQ(p.LineFromY(row.y), row.line);
    }
}

TEST(ParagraphRenderer, BoxesOfThirtyPixelsOrLessShowLineZeroAndNoThumb)
{
    // The two arrows alone need 30 pixels, so no track is left to divide among the lines, and
    // LineFromY has to answer 0 without a division by the track's length.
    for (int height : {30, 20, 12}) {
        SCOPED_TRACE(height);
        CParagraphRenderer p;
        p.SetText("a b c d e f");
        // At this width "a " is itself cut into "a" and " ". That makes eleven lines of 6 pixels,
        // 66 in all, more than the tallest box here, so the strip is shown in each case.
        p.SetWidth(15);
        p.SetHeight(height);
        const auto a = p.Arrange(fixedWidth(6));
        EXPECT_TRUE(a.strip);
        EXPECT_FALSE(a.thumb);
        EXPECT_EQ(p.m_rcThumb.height(), 0);
        EXPECT_EQ(p.LineFromY(height / 2), 0);
        EXPECT_EQ(p.LineFromY(1000), 0);
    }
    CParagraphRenderer none;
    EXPECT_EQ(none.LineFromY(100), 0) << "no drawing yet: no track";
}

TEST(ParagraphRenderer, AlignmentPlacesEachLine)
{
    struct Row {
        int align;
        int width;
        int x;
    };
    // "abc" is 30 wide and the box starts at 10. Left gives 10 + 2 = 12, centred 12 + (100 - 30) /
    // 2 = 47, and right 10 + 100 - 30 - 2 = 78. The value 3 places the line like 0. At width 35
    // the centring halves 5 to 2, giving 14.
    const Row rows[] = {
        {0, 100, 12}, {1, 100, 47}, {2, 100, 78}, {3, 100, 12},
        // An odd leftover pixel stays on the right.
        {1, 35, 14},
        // A line that fits only without its margin ends 2 pixels past the box.
        {2, 30, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        CParagraphRenderer p;
        p.SetText("abc");
        p.SetPos(10, 0);
        p.SetWidth(row.width);
        p.SetHeight(20);
        p.SetAlign(row.align);
        const auto a = p.Arrange(fixedWidth());
        ASSERT_FALSE(a.lines.empty());
        EXPECT_EQ(a.lines[0].at.x, row.x);
    }
}

TEST(ParagraphRenderer, OnlySizeChangesLayTheTextOutAgain)
{
    CParagraphRenderer p;
    p.SetText("aaa bbb ccc");
    p.SetWidth(80);
    p.SetHeight(100);
    p.Arrange(fixedWidth());
    ASSERT_EQ(p.m_lines.size(), 2u);
    // Alignment and position affect only where lines are placed, and setting the same size again
    // changes nothing, so the finished lines stay. A really new width or height empties them until
    // the next Arrange.
    p.SetAlign(2);
    p.SetPos(5, 5);
    p.SetWidth(80);
    p.SetHeight(100);
    EXPECT_EQ(p.m_lines.size(), 2u);
    p.SetWidth(200);
    EXPECT_TRUE(p.m_lines.empty());
    p.Arrange(fixedWidth());
    EXPECT_EQ(p.m_lines, Strings{"aaa bbb ccc"});
    p.SetHeight(50);
    EXPECT_TRUE(p.m_lines.empty());
    // Sizes are held to 0..65535: a negative width becomes 0 and a height beyond the range becomes
    // the largest value.
    p.SetWidth(-5);
    EXPECT_EQ(p.m_nWidth, 0);
    p.SetHeight(100000);
    EXPECT_EQ(p.m_nHeight, 0xFFFF);
}

TEST(ParagraphRenderer, DrawsLinesAndTheStripOnAContext)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto dc = gdi::DeviceContext::createOnImage(image);
    auto font = gdi::Font::create("Arial", -12);
    dc->selectFont(font.get());
    CParagraphRenderer p;
    p.SetText("Line one\r\nLine two\r\nLine three\r\nLine four\r\nLine five\r\nLine six");
    p.SetWidth(100);
    p.SetHeight(60);
    // Set before Draw, because the pressed state decides how the part of the track below the thumb
    // is painted.
    p.m_bPageDownPressed = 1;
    p.Draw(dc.get(), 1);
    EXPECT_EQ(p.m_bStripShown, 1);
    EXPECT_GT(p.m_nLineCount, p.m_nLinesPerBox);
    int ink = 0;
    // Counting stops at x = 100, where the strip begins, so the ink found here comes from the
    // text.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 50);
    // Below the thumb the held page-down part is darker than the track.
    const int below = (p.m_rcThumb.bottom + 45) / 2;
    // The track ends at 60 - 15 = 45, and the sample is taken halfway between the thumb's end and
    // that point. x = 107 is about the middle of the 15-pixel strip.
    EXPECT_EQ(image.pixel(107, below), qRgb(0xC6, 0xC6, 0xC6));
}

// The layout as first written: every cut measures each prefix of the line
// again, and the rest with it. Kept to hold the layout to it.
Strings remeasuredLines(const Strings& words, int boxWidth, const CParagraphRenderer::TextMeasure& measure)
{
    Strings lines;
    // On the first pass the width still includes the left margin; a rest left by a cut is measured
    // afresh without it. This is why a line can be too wide by its margin alone.
    const auto add = [&](std::string line, std::int64_t width) {
        for (;;) {
            if (line.empty())
                return;
            if (line.front() == '\n')
                line.erase(0, 1);
            if (width <= boxWidth) {
                lines.push_back(line);
                return;
            }
            std::size_t cut = std::string::npos;
            // Finds the shortest prefix that is too wide; the cut goes one character before it.
            // With 10-pixel characters and a box of 45, the fifth character gives 50, so the cut
            // is 4.
            for (std::size_t k = 1; k <= line.size() && cut == std::string::npos; ++k) {
                if (measure(std::string_view(line).substr(0, k)).cx > boxWidth)
                    cut = k - 1;
            }
            // No prefix is too wide, so the margin alone pushed the line over. The line is kept
            // whole.
            if (cut == std::string::npos) {
                lines.push_back(line);
                return;
            }
            // Not even the first character fits, and the rest is dropped. Going on would erase
            // nothing and loop forever.
            if (cut == 0)
                return;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
            width = measure(line).cx;
        }
    };
    std::string line;
    std::int64_t width = CParagraphRenderer::kLeftMargin;
    for (const std::string& word : words) {
        const int w = measure(word).cx;
        // A word holding a line feed closes the current line even when it would still fit. If that
        // line is empty, add returns without storing anything.
        if (width + w > boxWidth || word.find('\n') != std::string::npos) {
            add(line, width);
            line.clear();
            width = CParagraphRenderer::kLeftMargin;
        }
        line += word;
        width += w;
    }
    if (!line.empty())
        add(line, width);
    return lines;
}

// Words, runs of spaces and tabs, CR LF and bare line feeds, long words,
// now and then a byte of any value.
std::string randomText(std::mt19937& rng)
{
    static const std::string kPieces[] = {" ", "  ", "\t", "\r\n", "\n", "-", "fi", "WWWW", "i"};
    std::string text;
    const int pieces = int(rng() % 40);
    for (int i = 0; i < pieces; ++i) {
        // Of 16 picks, 0 to 8 take a fixed piece, 9 to 12 a word of 1 to 9 letters, 13 a word of
        // up to 299 letters, and 14 and 15 one byte of any value.
        const unsigned pick = rng() % 16;
        if (pick < 9) {
            text += kPieces[pick];
        } else if (pick < 14) {
            const int length = pick == 13 ? int(rng() % 300) : 1 + int(rng() % 9);
            for (int k = 0; k < length; ++k)
                text += char('a' + rng() % 26);
        } else {
            text += char(rng() % 256);
        }
    }
    return text;
}

// Widths that add up with twists: "fi" is a pixel narrower than its
// letters and "WW" a pixel wider, so guesses from single letters miss both
// ways; the bytes below 8 are 0 wide; a text never narrows as it grows.
// Line feeds have a width, so a cut can leave one at the head of a rest.
win::Size pairedWidth(std::string_view text)
{
    int w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // For example, "f" is 7 wide and "i" 3, but "fi" is 9; "W" is 6 and "WW" 13. Taking away
        // one pixel still leaves the "i" 2 wide, which keeps the total growing.
        w += c < 8 ? 0 : 3 + c % 7;
        if (c == 'i' && i > 0 && text[i - 1] == 'f')
            w -= 1;
        if (c == 'W' && i > 0 && text[i - 1] == 'W')
            w += 1;
    }
    return {w, 12};
}

TEST(ParagraphRenderer, LayoutMatchesTheRemeasuringOneOnRandomParagraphs)
{
    QImage image(8, 8, QImage::Format_RGB32);
    auto dc = gdi::DeviceContext::createOnImage(image);
    struct Face {
        const char* name;
        int height;
        int weight;
        bool italic;
    };
    const Face faces[] = {{"Arial", -12, 400, false},
                          {"Times New Roman", 17, 700, true},
                          {"Courier New", -15, 400, false},
                          {"MS Sans Serif", -11, 400, false}};
    // The fixed seed gives the same texts and widths on each run, so a failing round can be
    // repeated. The generator is shared by the calls of check, so each font gets different
    // paragraphs.
    std::mt19937 rng(20240611);
    const auto check = [&](const CParagraphRenderer::TextMeasure& measure, int rounds) {
        for (int round = 0; round < rounds; ++round) {
            const std::string text = randomText(rng);
            // About a quarter of the rounds use a width below 12, where often no character fits
            // and the dropping of text is put to the test.
            const int width = rng() % 4 == 0 ? int(rng() % 12) : int(rng() % 400);
            SCOPED_TRACE(testing::Message() << "round " << round << " width " << width);
            CParagraphRenderer p;
            p.SetText(text);
            p.SetWidth(width);
            p.SetHeight(100);
            p.Arrange(measure);
            // The reference starts from the renderer's own words, so this compares the wrapping
            // alone; the splitting has its own test.
            ASSERT_EQ(p.m_lines, remeasuredLines(p.m_words, width, measure)) << text;
        }
    };
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        auto font = gdi::Font::create(face.name, face.height, face.weight, face.italic);
        dc->selectFont(font.get());
        check([&dc](std::string_view text) { return dc->textExtent(text); }, 150);
        // The font belongs to this pass of the loop and is destroyed at its end, so the context
        // must let go of it first.
        dc->selectFont(nullptr);
    }
    SCOPED_TRACE("paired widths");
    check(pairedWidth, 600);
}

TEST(ParagraphRenderer, LayoutMeasuresInProportionToTheText)
{
    // The characters measured for one layout, each line's measures settled
    // near its cut: a small multiple of the text, however long a word.
    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"one word of 10^4", std::string(10'000, 'W')},
        {"one word of 10^5", std::string(100'000, 'W')},
        {"words and a long one",
         [] {
             std::string t;
             for (int i = 0; i < 5'000; ++i)
                 t += "word ";
             return t + std::string(50'000, 'x') + " end";
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::size_t measured = 0;
        // Adds up the characters passed in over all calls, which is the cost that matters here,
        // not the number of calls.
        const auto counting = [&measured](std::string_view text) {
            measured += text.size();
            return win::Size{int(text.size()) * 10, 10};
        };
        CParagraphRenderer p;
        p.SetText(row.text);
        p.SetWidth(600);
        p.SetHeight(100);
        p.Arrange(counting);
        // At 10 pixels a character a line holds at most 60, so 10,000 characters need at least 167
        // lines. This makes sure the text was really laid out before its cost is judged.
        EXPECT_GT(p.m_lines.size(), row.text.size() / 60 - 1);
        // For 10,000 characters the limit is 41,024. Measuring the whole rest again after each cut
        // would take more than 800,000.
        EXPECT_LE(measured, 4 * row.text.size() + 1024);
    }
}

TEST(ParagraphRenderer, ParagraphsWiderThanSixteenBitsDrawTheirWord)
{
    // A box cut at 65535 pixels, a box of 60000, one that starts left of the
    // target: each draws its one long word; a box beyond any int sum draws
    // nothing and does not wrap.
    struct Row {
        const char* name;
        win::Rect rect;
        bool drawn;
    };
    // 60'015 is the 60000 of the row's name plus the 15 pixels of the strip. In the last row,
    // right minus left is 2^32 - 1, which an int cannot hold.
    const Row rows[] = {
        {"60000 wide", {0, 0, 60'015, 40}, true},
        {"100000 wide", {0, 0, 100'000, 40}, true},
        {"from far left", {-40'000, 0, 30'000, 40}, true},
        {"beyond every sum", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto o = kvtest::makeObject(KIND_PARAGRAPH, row.rect);
        o->m_strText = std::string(100'000, 'W');
        LOGFONT font;
        font.lfHeight = -12;
        std::strcpy(font.lfFaceName, "Arial");
        o->m_logFont = font;
        o->m_nStyle = row.rect.left < 0 ? 2 : 0;
        kvtest::Canvas canvas(200, 40);
        o->Draw(canvas.dc.get(), 0, 0);
        EXPECT_EQ(canvas.countNot() > 100, row.drawn);
    }
}

} // namespace
