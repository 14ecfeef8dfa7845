// Text output: alignment against the measured extent, fonts from LOGFONT,
// antialiasing by the quality byte, and the formatted-text flags.

#include "GdiTestPixels.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/win/Cp1252.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace gdi;
using kvtest::whiteImage;

namespace {

// Checks where text lands by finding the box of pixels it coloured and comparing it with the
// extents and metrics the same context reports, so no glyph pictures are stored. Most tests take a
// TextDrawing, a white image with a context and a two-colour font already selected, and draw over
// a red opaque background when the text box itself is to be seen. Further tests feed extreme sizes
// and positions and bound the drawing steps, and the last one compares textOut with the same text
// drawn directly by QPainter.
constexpr QRgb kBackground = 0xFF0000; // the opaque text box
// The same red as kBackground in the other byte order: the context takes a COLORREF, while pixels
// read from the image are QRgb.
constexpr COLORREF kRed = RGB(255, 0, 0);

// A negative height asks for the character height and a positive one for the whole cell, as in
// LOGFONT. Without antialiasing the glyph pixels have exactly the text colour, so tests can look
// for pure black.
std::unique_ptr<Font> aliasedFont(int height, const char* face = "Arial")
{
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return Font::create(lf);
}

// The box of pixels whose colour differs from white.
QRect inkBox(const QImage& image, QRgb ignore = 0xFFFFFF)
{
    // Starts as a null rectangle, which the union replaces with the first pixel found. An image
    // without ink therefore gives an empty box. The default for ignore is white and so excludes
    // nothing further; passing the background colour leaves only the letters.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (p != 0xFFFFFF && p != ignore)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Members are destroyed in reverse order, so the font goes before the context. The destructor
// selects the stock font first, so the context is not left with a font that is about to be
// destroyed.
struct TextDrawing {
    QImage image = whiteImage(120, 60);
    std::unique_ptr<DeviceContext> dc = DeviceContext::createOnImage(image);
    std::unique_ptr<Font> font = aliasedFont(-16);
    TextDrawing() { dc->selectFont(font.get()); }
    ~TextDrawing() { dc->selectFont(stockFont(SYSTEM_FONT)); }
};

} // namespace

TEST(GdiText, AlignmentPlacesTheTextBoxAroundTheReferencePoint)
{
    struct Case {
        const char* name;
        unsigned align;
        int dx; // box left relative to x, in units of the text width
        int dyKind; // 0 top at y, 1 baseline at y, 2 bottom at y
    };
    const Case cases[] = {
        {"left top", TA_LEFT | TA_TOP, 0, 0},
        {"centre top", TA_CENTER | TA_TOP, -1, 0},
        {"right top", TA_RIGHT | TA_TOP, -2, 0},
        {"left baseline", TA_LEFT | TA_BASELINE, 0, 1},
        {"right bottom", TA_RIGHT | TA_BOTTOM, -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextDrawing d;
        const win::Size extent = d.dc->textExtent(std::string_view("Hyg"));
        const TextMetrics tm = d.dc->textMetrics();
        EXPECT_EQ(extent.cy, tm.height);
        d.dc->setBkColor(kRed);
        d.dc->setBkMode(OPAQUE);
        d.dc->setTextAlign(c.align);
        d.dc->textOut(60, 30, std::string_view("Hyg"));
        // dx counts half widths: -1 moves the box left by half the extent and -2 by all of it. The
        // half is rounded down before it is subtracted, so an extent of 25 puts the box at 60 - 12
        // = 48.
        const int left = 60 + (c.dx == 0 ? 0 : c.dx == -1 ? -(extent.cx / 2) : -extent.cx);
        const int top = c.dyKind == 0 ? 30 : c.dyKind == 1 ? 30 - tm.ascent : 30 - tm.height;
        // The opaque background fills the whole extent, so the coloured pixels show the exact text
        // box and not just the outlines of the letters.
        EXPECT_EQ(inkBox(d.image), QRect(left, top, extent.cx, extent.cy));
        // The letters themselves lie inside the box.
        QImage letters = d.image.copy();
        EXPECT_TRUE(QRect(left, top, extent.cx, extent.cy).contains(inkBox(letters, kBackground)));
    }
}

TEST(GdiText, AnUpwardMappingMovesTheReferencePointNotTheGlyphs)
{
    TextDrawing normal;
    normal.dc->setBkColor(kRed);
    normal.dc->textOut(10, 10, std::string_view("Ag"));
    TextDrawing mapped;
    mapped.dc->setBkColor(kRed);
    // The mode comes first because GDI lets the extents be set freely only in a mode such as
    // MM_ANISOTROPIC. With a viewport extent of -1 and an origin of 60, logical y = 50 lands at 60
    // - 50 = 10, the point the unmapped drawing uses. Equal images then mean the letters were not
    // turned upside down.
    mapped.dc->setMapMode(MM_ANISOTROPIC);
    mapped.dc->setWindowExt(1, 1);
    mapped.dc->setViewportExt(1, -1);
    mapped.dc->setViewportOrg(0, 60);
    mapped.dc->textOut(10, 50, std::string_view("Ag"));
    EXPECT_EQ(mapped.image, normal.image);
}

TEST(GdiText, UpdatingTheCurrentPositionAdvancesByTheExtent)
{
    TextDrawing d;
    d.dc->setTextAlign(TA_UPDATECP);
    d.dc->moveTo(5, 5);
    // With TA_UPDATECP the coordinates passed here are ignored. The text starts at the current
    // position, and x then moves on by the extent.
    d.dc->textOut(0, 0, std::string_view("ab"));
    EXPECT_EQ(d.dc->currentPosition().x, 5 + d.dc->textExtent(std::string_view("ab")).cx);
}

TEST(GdiText, ExtendedTextOutPlacesCharactersByTheGivenAdvances)
{
    TextDrawing d;
    d.dc->setBkMode(TRANSPARENT);
    const int advances[] = {40, 40};
    const win::Rect box{0, 0, 100, 30};
    d.dc->setBkColor(kRed);
    // ETO_OPAQUE fills the box with the background colour even though the background mode is
    // transparent, which only affects the area behind the characters.
    EXPECT_TRUE(d.dc->extTextOut(10, 5, ETO_OPAQUE | ETO_CLIPPED, &box, std::string_view("ll"), advances));
    // Two letters 40 pixels apart, each as wide as one "l".
    const int letter = d.dc->textExtent(std::string_view("l")).cx;
    int firstInk = -1;
    int secondInk = -1;
    // Columns are scanned from left to right, so firstInk is the left edge of the first letter. A
    // column counts for the second only when it lies more than a letter's width further on, which
    // keeps the first letter's own ink out. Both glyphs are the same, so their left edges differ
    // by exactly the advance.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y)
            if ((d.image.pixel(x, y) & 0xFFFFFF) == 0) {
                if (firstInk < 0)
                    firstInk = x;
                if (x >= firstInk + letter + 1 && secondInk < 0)
                    secondInk = x;
            }
    EXPECT_EQ(secondInk - firstInk, 40);
    EXPECT_EQ(d.image.pixel(99, 29) & 0xFFFFFF, kBackground) << "the opaque rectangle";
    // The box is half-open, so (99, 29) is its last pixel and (100, 30) is already outside.
    EXPECT_EQ(d.image.pixel(100, 30) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(GdiText, LogFontHeightsAndQuality)
{
    auto character = aliasedFont(-20);
    const TextMetrics byCharacter = character->textMetrics();
    // For a negative height the cell is taller than asked by the internal leading, so that is
    // subtracted before comparing.
    EXPECT_EQ(byCharacter.height - byCharacter.internalLeading, 20);
    auto cell = aliasedFont(20);
    // For a positive height the whole cell must fit. It may come out up to two pixels smaller, but
    // never larger than asked.
    EXPECT_LE(cell->textMetrics().height, 20);
    EXPECT_GE(cell->textMetrics().height, 18);
    EXPECT_EQ(Font::familyFor("Times New Roman", 0), "Liberation Serif");
    EXPECT_EQ(Font::familyFor("Courier New", 0), "Liberation Mono");
    EXPECT_EQ(Font::familyFor("MS Sans Serif", 0), "Liberation Sans");

    // Only the non-antialiased quality keeps text to its two colours.
    for (std::uint8_t quality : {NONANTIALIASED_QUALITY, DEFAULT_QUALITY}) {
        SCOPED_TRACE(int(quality));
        LogFont lf;
        lf.lfHeight = -24;
        lf.lfQuality = quality;
        std::strcpy(lf.lfFaceName, "Arial");
        auto font = Font::create(lf);
        TextDrawing d;
        d.dc->selectFont(font.get());
        d.dc->setBkMode(TRANSPARENT);
        d.dc->textOut(2, 2, std::string_view("Wave"));
        bool grey = false;
        for (int y = 0; y < d.image.height(); ++y)
            for (int x = 0; x < d.image.width(); ++x) {
                const QRgb p = d.image.pixel(x, y) & 0xFFFFFF;
                // Stays true once a pixel is neither black nor white. With black text on white,
                // only smoothed edges can give such a pixel.
                grey = grey || (p != 0 && p != 0xFFFFFF);
            }
        EXPECT_EQ(grey, quality != NONANTIALIASED_QUALITY);
        d.dc->selectFont(d.font.get());
    }
}

TEST(GdiText, DrawTextCentresASingleLine)
{
    TextDrawing d;
    d.dc->setBkColor(kRed);
    win::Rect rect{10, 10, 110, 50};
    const win::Size extent = d.dc->textExtent(std::string_view("Button"));
    // GDI centres vertically only for a single line, hence DT_SINGLELINE. The rectangle is 100 x
    // 40, and half of the space left over goes before the text in both directions.
    d.dc->drawText(std::string_view("Button"), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int left = 10 + (100 - extent.cx) / 2;
    const int top = 10 + (40 - extent.cy) / 2;
    EXPECT_EQ(inkBox(d.image), QRect(left, top, extent.cx, extent.cy));
}

TEST(GdiText, PrefixesUnderlineTheNextCharacterAndDoubleAmpersandsDrawOne)
{
    auto render = [](const char* text, unsigned extra) {
        TextDrawing d;
        d.dc->setBkMode(TRANSPARENT);
        win::Rect rect{0, 0, 120, 60};
        d.dc->drawText(std::string_view(text), &rect, DT_SINGLELINE | extra);
        return d.image;
    };
    EXPECT_EQ(render("A&&B", 0), render("A&B", DT_NOPREFIX));
    const QImage plain = render("File", 0);
    const QImage marked = render("&File", 0);
    // Stops here when the two pictures are equal, since the box of differences would be empty and
    // the checks on it would say nothing.
    ASSERT_NE(plain, marked);
    // The difference is one horizontal line under the F alone.
    QRect diff;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y))
                diff |= QRect(x, y, 1, 1);
    TextDrawing d;
    EXPECT_EQ(diff.height(), 1);
    EXPECT_EQ(diff.left(), 0);
    EXPECT_EQ(diff.width(), d.dc->textExtent(std::string_view("F")).cx);
    // The line lies at or below the baseline, which is ascent rows under the top of the text. It
    // is as wide as the advance of F, not just its ink.
    EXPECT_GT(diff.top(), d.dc->textMetrics().ascent - 1);
    // DT_HIDEPREFIX still swallows the ampersand but leaves out the line, unlike DT_NOPREFIX,
    // which draws the ampersand itself.
    EXPECT_EQ(render("&File", DT_HIDEPREFIX), plain);
}

TEST(GdiText, DrawTextClipsToItsRectangleUnlessTold)
{
    for (unsigned flags : {0u, unsigned(DT_NOCLIP)}) {
        SCOPED_TRACE(flags);
        TextDrawing d;
        d.dc->setBkMode(TRANSPARENT);
        win::Rect rect{10, 10, 30, 20};
        d.dc->drawText(std::string_view("Wide text here"), &rect, DT_SINGLELINE | flags);
        const QRect ink = inkBox(d.image);
        // The rectangle is 20 x 10, too small for this text in a 16 pixel font, so ink stays
        // inside only if it is clipped. QRect::contains is false for a null box, so drawing
        // nothing does not pass as clipping.
        EXPECT_EQ(QRect(10, 10, 20, 10).contains(ink), flags == 0);
    }
}

TEST(GdiText, DrawTextMeasuresAndBreaksWords)
{
    TextDrawing d;
    const int line = d.dc->textMetrics().height;
    win::Rect rect{0, 0, 1000, 0};
    // The carriage return and line feed together make one break, giving two lines. DT_CALCRECT
    // also rewrites the rectangle, shrinking the right edge from 1000 to the wider line and moving
    // the bottom down from 0.
    EXPECT_EQ(d.dc->drawText(std::string_view("one\r\ntwo"), &rect, DT_CALCRECT), 2 * line);
    EXPECT_EQ(rect.bottom, 2 * line);
    EXPECT_EQ(rect.right, std::max(d.dc->textExtent(std::string_view("one")).cx,
                                   d.dc->textExtent(std::string_view("two")).cx));
    const int width = d.dc->textExtent(std::string_view("alpha beta")).cx;
    // Exactly wide enough for the first two words, so a line that just fits must not break early
    // and only the third word moves down.
    win::Rect narrow{0, 0, width, 0};
    EXPECT_EQ(d.dc->drawText(std::string_view("alpha beta gamma"), &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    EXPECT_EQ(d.image, whiteImage(120, 60)) << "measuring draws nothing";
}

TEST(GdiText, HostileSizesCostLittleAndDrawOnlyWhatFits)
{
    // Glyph sizes, advances and rectangles as damaged metafiles give them:
    // oversized glyphs are refused, positions stay within the int range.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const std::string_view text("Wqg");
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
    };
    const Case cases[] = {
        {"world transform scaling glyphs a million times",
         [&](DeviceContext& dc) {
             dc.setWorldTransform({1e6f, 0, 0, 1e6f, 0, 0});
             dc.textOut(0, 0, text);
         }},
        {"viewport extent scaling glyphs a million times",
         [&](DeviceContext& dc) {
             dc.setMapMode(MM_ANISOTROPIC);
             dc.setWindowExt(1, 1);
             dc.setViewportExt(1'000'000, 1'000'000);
             dc.textOut(0, 0, text);
         }},
        {"opaque box of glyphs scaled far above the surface",
         [&](DeviceContext& dc) {
             dc.setBkMode(OPAQUE);
             // Besides scaling, this matrix swaps the axes, so the size sits in the off-diagonal
             // terms and a check of the diagonal alone would miss it.
             dc.setWorldTransform({0, 1e30f, 1e30f, 0, 0, 0});
             dc.textOut(0, 0, text);
         }},
        {"escapement of the least int",
         [&](DeviceContext& dc) {
             LogFont lf = dc.currentFont()->logFont();
             // The least int has no positive counterpart, so turning the angle round by negating
             // it would overflow.
             lf.lfEscapement = kMin;
             auto turned = Font::create(lf);
             Font* old = dc.selectFont(turned.get());
             // Far enough from the surface that the small text cannot reach it at whatever angle
             // it is drawn.
             dc.textOut(-1000, -1000, text);
             dc.selectFont(old);
         }},
        {"advances and character spacing of the whole int range",
         [&](DeviceContext& dc) {
             const int advances[] = {kMax, kMax, kMax};
             dc.setTextCharacterExtra(kMax);
             dc.setTextAlign(TA_UPDATECP | TA_RIGHT);
             dc.moveTo(kMin, 0);
             dc.extTextOut(0, 0, 0, nullptr, text, advances);
             dc.textExtent(text);
             // The position starts at the least int and has nowhere further left to go. A sum that
             // wrapped round would come out as a large positive number and fail this bound.
             EXPECT_LE(dc.currentPosition().x, kMin + (1 << 30));
         }},
        {"formatted text in a rectangle of the whole int range",
         [&](DeviceContext& dc) {
             win::Rect whole{kMin, kMin, kMax, kMax};
             dc.drawText(text, &whole, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
             win::Rect edge{kMax - 5, 0, kMax, 10};
             // Only five pixels remain before the largest int, less than the text needs, so the
             // right edge has to stop there.
             dc.drawText(text, &edge, DT_CALCRECT);
             EXPECT_EQ(edge.right, kMax) << "the measured size does not wrap round";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextDrawing d;
        // The default for the cases, as an opaque box could colour the surface. The case about
        // opaque boxes turns the mode back on itself.
        d.dc->setBkMode(TRANSPARENT);
        const std::uint64_t steps = kvtest::stepsOf([&] { c.draw(*d.dc); });
        EXPECT_LT(steps, kvtest::kHostileBudgetSteps);
        EXPECT_TRUE(inkBox(d.image).isEmpty()) << "nothing lands on the surface";
    }
}

// A line shaped once and kept lands as drawing its text afresh does, in any
// face, size, style, quality and angle, again and again.
TEST(GdiText, KeptShapesDrawAsTheTextDoes)
{
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"};
    // These cover plain words, letter pairs that may be joined or kerned, bytes above 127 that
    // win::toUnicode must convert, a single letter, and spaces at both ends. In Windows-1252, 0x80
    // is the euro sign.
    const char* texts[] = {"Chapter 1", "The second line", "fi ffl AVA Wo", "\xE9t\xE9 \xA9 \x80 12,5%",
                           "x",         "  spaced  "};
    std::mt19937 random(3);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        LogFont lf;
        lf.lfHeight = between(0, 1) ? -between(6, 40) : between(8, 44);
        lf.lfWeight = between(0, 1) ? FW_NORMAL : FW_BOLD;
        lf.lfItalic = std::uint8_t(between(0, 3) == 0);
        lf.lfUnderline = std::uint8_t(between(0, 3) == 0);
        lf.lfStrikeOut = std::uint8_t(between(0, 4) == 0);
        lf.lfQuality = std::uint8_t(between(0, 1) ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY);
        // Two rounds in three are unturned. The rest take an angle in tenths of a degree, from -90
        // to 360 degrees, so negative and full turns occur too.
        lf.lfEscapement = between(0, 2) == 0 ? between(-900, 3600) : 0;
        std::strncpy(lf.lfFaceName, faces[between(0, 3)], sizeof lf.lfFaceName - 1);
        auto font = Font::create(lf);
        const std::string text = texts[between(0, 5)];
        const int x = between(-10, 100);
        const int y = between(-10, 60);
        const COLORREF color = RGB(between(0, 255), between(0, 255), between(0, 255));

        QImage expected = whiteImage(160, 90);
        {
            // Draws the expected picture without the drawing layer. The inner scope ends the
            // painter before the image is read.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::TextAntialiasing, font->antialiased());
            painter.setFont(font->qfont());
            painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
            QTransform glyphs = QTransform::fromTranslate(x, y);
            if (lf.lfEscapement != 0)
                glyphs = QTransform().rotate(-(lf.lfEscapement % 3600) / 10.0) * glyphs;
            painter.setTransform(glyphs);
            // QPainter places text by its baseline, while the context's default alignment puts the
            // top of the text at y, so the ascent is added.
            painter.drawText(QPointF(0, font->metrics().ascent()), win::toUnicode(text));
        }
        QImage actual = whiteImage(160, 90);
        auto dc = DeviceContext::createOnImage(actual);
        Font* old = dc->selectFont(font.get());
        dc->setBkMode(TRANSPARENT);
        dc->setTextColor(color);
        // The second pass draws the same text with the same font on a freshly whitened image, so a
        // shape kept from the first pass must give the same pixels as a new one.
        for (int again = 0; again < 2; ++again) {
            actual.fill(0xFFFFFFFF);
            dc->textOut(x, y, std::string_view(text));
            int differ = 0;
            for (int py = 0; py < actual.height(); ++py)
                for (int px = 0; px < actual.width(); ++px)
                    differ += actual.pixel(px, py) != expected.pixel(px, py);
            ASSERT_EQ(differ, 0) << text << " in " << lf.lfFaceName << " height " << lf.lfHeight << " underline "
                                 << int(lf.lfUnderline) << " struck " << int(lf.lfStrikeOut) << " italic "
                                 << int(lf.lfItalic) << " escapement " << lf.lfEscapement << " quality "
                                 << int(lf.lfQuality) << " weight " << lf.lfWeight;
        }
        // The measured width must also match Qt's advance for the converted text, because
        // alignment and the current position are worked out from it.
        EXPECT_EQ(dc->textExtent(std::string_view(text)).cx, font->metrics().horizontalAdvance(win::toUnicode(text)));
        dc->selectFont(old);
    }
}
