// The object image effects: the fade step, the smoothing of gray masks and
// its fast form, shadows and glows from images, rectangles and texts, and
// texts rendered into keyed bitmaps. Pixels are exact except where glyphs
// are drawn; there the checks use measured facts.

#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include "model/GraphicObject.h"
#include "model/ports/ModelServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace model;

namespace {

using kvtest::makeImage;
using kvtest::makeObject;
using Pixels = std::vector<std::uint8_t>;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A gray mask from one value per pixel, row by row.
Pixels grayMask(const std::vector<int>& values)
{
    // Masks use the same three bytes per pixel as colour images, so a value of 80 becomes 80, 80,
    // 80.
    Pixels p;
    for (int v : values)
        p.insert(p.end(), 3, std::uint8_t(v));
    return p;
}

// The red byte of every pixel; also checks that the three bytes agree.
std::vector<int> grayValues(const Pixels& p)
{
    // A pixel whose bytes differ is reported but its red byte is still added, so the result keeps
    // one value per pixel and later comparisons stay aligned.
    std::vector<int> out;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
        EXPECT_TRUE(p[i] == p[i + 1] && p[i] == p[i + 2]) << "pixel " << i / 3 << " is not gray";
        out.push_back(p[i]);
    }
    return out;
}

// Keeps the requests in order instead of repainting, so a test can check both how many there were
// and what each one asked for.
struct SpyWindow : CGraphicObject::EffectWindow {
    std::vector<std::pair<win::Rect, bool>> invalidated;
    void invalidate(const win::Rect& rect, bool erase) override { invalidated.emplace_back(rect, erase); }
};

// Records what the effects ask of the progress window.
struct ProgressLog {
    // The calls are kept as text in the order they came, so one comparison checks the order, the
    // arguments and the absence of extra calls.
    std::vector<std::string> calls;
    // The user's Cancel comes after this many steps; 0 never.
    std::size_t stopAfter = 0;
    // Kept apart from the calls so that a test can set it back to 0 and have the cancel come again
    // for a second effect.
    std::size_t steps = 0;
};

// The effect receives a new object from the service, while the record lives in the log it refers
// to. The log therefore stays readable after the effect has let its progress window go.
class FakeProgress : public Progress {
public:
    explicit FakeProgress(ProgressLog& log) : m_log(log) {}
    void start(std::int32_t lower, std::int32_t upper) override
    {
        m_log.calls.push_back("start " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void step(std::int32_t position) override
    {
        m_log.calls.push_back("step " + std::to_string(position));
        ++m_log.steps;
    }
    void finish() override { m_log.calls.push_back("finish"); }
    // The answer follows from the steps counted so far: with stopAfter at 1 it turns true right
    // after the first step and stays so until steps is reset.
    bool cancelled() const override { return m_log.stopAfter != 0 && m_log.steps >= m_log.stopAfter; }

private:
    ProgressLog& m_log;
};

class ProgressScopeForTest {
public:
    // The log must be declared before the scope. Members are built in order and destroyed in
    // reverse, so it exists before the service that points to it is installed and outlasts it.
    ProgressLog log;

private:
    ScopedModelServices m_scope{[this] {
        ModelServices services;
        // The lambda holds this, so the object has to stay where it is for as long as the scope is
        // installed.
        services.progress = [this] { return std::make_unique<FakeProgress>(log); };
        return services;
    }()};
};

// ---- Fade step ----

TEST(ObjectEffectsTest, FadeStepsDownAndEndsHidden)
{
    // A level of 0.1 or below ends the fade at once; a higher one is multiplied first and shown.
    // From 0.11 the first tick shows about 0.079 and returns 1, and the second finds it below the
    // limit and returns 2.
    struct Row {
        const char* name;
        double start;
        int ticks; // the tick that returns 2
    } rows[] = {
        {"from full", 1.0, 8},
        {"from the end level", 0.1, 1},
        {"from zero", 0.0, 1},
        {"just above the end level", 0.11, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto o = makeObject(KIND_BITMAP, {4, 5, 24, 15});
        o->m_bFading = 1;
        o->m_dFadeLevel = row.start;
        o->m_dSavedOpacity = 0.6;
        SpyWindow window;
        double level = row.start;
        for (int tick = 1; tick < row.ticks; ++tick) {
            ASSERT_EQ(o->FadeStep(&window), 1);
            // The expected level is built with the same factor and the same repeated
            // multiplication, so the doubles can be compared exactly. Working it out as a power
            // could differ in the last bits.
            level *= 0.7142857142857143;
            EXPECT_EQ(o->m_dOpacity, level);
            EXPECT_EQ(o->m_bHidden, 0);
        }
        // The last tick puts the saved opacity back while hiding the object, so showing it again
        // later gives its former look and not the faded one.
        EXPECT_EQ(o->FadeStep(&window), 2);
        EXPECT_EQ(o->m_dOpacity, 0.6);
        EXPECT_EQ(o->m_bHidden, 1);
        EXPECT_EQ(o->m_bFading, 0);
        // Once the fade has ended, a further call returns 0 and asks for no repaint, which the
        // count below confirms: it equals the ticks without this call.
        EXPECT_EQ(o->FadeStep(&window), 0);
        ASSERT_EQ(window.invalidated.size(), std::size_t(row.ticks));
        for (const auto& [rect, erase] : window.invalidated) {
            EXPECT_EQ(rect, (win::Rect{4, 5, 24, 15}));
            EXPECT_TRUE(erase);
        }
    }
}

TEST(ObjectEffectsTest, FadeFromFullDrawsTheSevenLevels)
{
    auto o = makeObject(KIND_BITMAP, {0, 0, 1, 1});
    o->m_bFading = 1;
    o->m_dFadeLevel = 1.0;
    // Each level is 5/7 of the one before. The seventh, 0.095, is the first not above 0.1; it is
    // still shown, and the eighth call ends the fade.
    const double expected[] = {0.714, 0.510, 0.364, 0.260, 0.186, 0.133, 0.095};
    for (double e : expected) {
        // No window is passed: the fade has to advance without one to repaint.
        ASSERT_EQ(o->FadeStep(nullptr), 1);
        EXPECT_NEAR(o->m_dOpacity, e, 0.0005);
    }
    EXPECT_EQ(o->FadeStep(nullptr), 2);
}

TEST(ObjectEffectsTest, FadeLevelThatIsNotANumberEnds)
{
    auto o = makeObject(KIND_BITMAP, {0, 0, 1, 1});
    o->m_bFading = 1;
    // Any ordered comparison with this value is false, so the end must be reached when "above the
    // limit" fails. A check for "at or below the limit" would keep the fade running for good.
    o->m_dFadeLevel = std::numeric_limits<double>::quiet_NaN();
    o->m_dSavedOpacity = 0.25;
    EXPECT_EQ(o->FadeStep(nullptr), 2);
    EXPECT_EQ(o->m_dOpacity, 0.25);
}

// ---- Smoothing ----

TEST(ObjectEffectsTest, SmoothMaskOfALonePixel)
{
    // At full strength a pixel becomes the mean of its eight neighbours without itself. Each outer
    // pixel sees the 255 once and gets 255 / 8 = 31, while the centre sees only zeros and drops to
    // 0.
    const Pixels dot = grayMask({0, 0, 0, 0, 255, 0, 0, 0, 0});
    struct Row {
        const char* name;
        int strength;
        int type;
        std::vector<int> expected;
    } rows[] = {
        {"full strength", 100, CGraphicObject::SMOOTH_AVERAGE, {31, 31, 31, 31, 0, 31, 31, 31, 31}},
        {"half strength", 50, CGraphicObject::SMOOTH_AVERAGE, {15, 15, 15, 15, 127, 15, 15, 15, 15}},
        {"above 100 counts as 100", 250, CGraphicObject::SMOOTH_AVERAGE, {31, 31, 31, 31, 0, 31, 31, 31, 31}},
        {"negative counts as 0", -20, CGraphicObject::SMOOTH_AVERAGE, {0, 0, 0, 0, 255, 0, 0, 0, 0}},
        // Inner value 0: only the inside (the 255) is smoothed.
        {"inner keeps the zeros", 100, CGraphicObject::SMOOTH_INNER, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Outer value 255: the inside stays, the edge fades outward.
        {"outer keeps the opacity", 100, CGraphicObject::SMOOTH_OUTER, {31, 31, 31, 31, 255, 31, 31, 31, 31}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The output is filled with a value that no row expects, so a pixel that was not written
        // shows up in the comparison.
        Pixels out(dot.size(), 0xEE);
        ASSERT_EQ(CGraphicObject::SmoothMask(dot.data(), out.data(), 3, 3, row.strength, 255, 0, row.type), 1);
        EXPECT_EQ(grayValues(out), row.expected);
    }
}

TEST(ObjectEffectsTest, SmoothMaskClampsEdgesIntoTheImage)
{
    // A 1 x 3 strip: each end uses itself for the rows above and below and
    // for the column beyond.
    const Pixels strip = grayMask({80, 0, 160});
    Pixels out(strip.size());
    // The sums in the comment above are divided by the eight neighbours: 400 / 8 = 50, 720 / 8 =
    // 90 and 800 / 8 = 100.
    ASSERT_EQ(CGraphicObject::SmoothMask(strip.data(), out.data(), 3, 1, 100, 255, 0, 0), 1);
    // Left: 80 x 5 + 0 x 3 = 400; middle: 80 x 3 + 0 x 2 + 160 x 3 = 720;
    // right: 0 x 3 + 160 x 5 = 800.
    EXPECT_EQ(grayValues(out), (std::vector<int>{50, 90, 100}));
}

TEST(ObjectEffectsTest, SmoothMaskRefusesWithoutTouchingTheDestination)
{
    Pixels mask = grayMask({1, 2, 3, 4});
    Pixels out(mask.size(), 0xEE);
    // The rows share one output buffer, which works because a refused call may not write to it.
    // The buffer is checked after each row, so a stray write is reported where it happens.
    struct Row {
        const char* name;
        const std::uint8_t* source;
        std::uint8_t* destination;
        int type;
    } rows[] = {
        {"no source", nullptr, out.data(), 0},
        {"no destination", mask.data(), nullptr, 0},
        {"same buffer", out.data(), out.data(), 0},
        {"unknown type", mask.data(), out.data(), 3},
        {"negative type", mask.data(), out.data(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CGraphicObject::SmoothMask(row.source, row.destination, 2, 2, 100, 255, 0, row.type), 0);
        EXPECT_EQ(out, Pixels(mask.size(), 0xEE));
    }
}

// The smoothing's fast pass against the per-pixel definition.
TEST(ObjectEffectsTest, SmoothMaskEqualsThePixelByPixelForm)
{
    // The fixed seed gives the same masks on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Strengths outside 0 to 100 are included so that the fast form has to limit them in the same
    // way as the clamp below.
    const int strengths[] = {0, 1, 10, 33, 50, 77, 99, 100, 140, -5};
    // The sizes of one row or one column matter most: there both neighbours across the strip fall
    // outside the image and are replaced by the pixel itself.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {9, 7}, {31, 18}};
    for (const auto& [w, h] : sizes)
        for (int strength : strengths)
            for (int type = 0; type <= 2; ++type) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " strength " << strength << " type " << type);
                // Few distinct values, so the type rules meet their values often.
                Pixels source(std::size_t(w) * h * 3);
                for (std::size_t i = 0; i < source.size(); i += 3) {
                    const int pick = int(random() % 4);
                    // About three quarters of the pixels are 0, 200 or 255. The values 0 and 200
                    // are the ones the inner and outer types leave alone, and purely random bytes
                    // would seldom hit them.
                    const auto v = std::uint8_t(pick == 0 ? 0 : pick == 1 ? 200 : pick == 2 ? 255 : random() % 256);
                    source[i] = source[i + 1] = source[i + 2] = v;
                }
                const double f = std::clamp(strength, 0, 100) * 0.01;
                Pixels expected(source.size());
                for (std::uint32_t i = 0; i < h; ++i)
                    for (std::uint32_t j = 0; j < w; ++j) {
                        const std::size_t at = (std::size_t(i) * w + j) * 3;
                        const int c = source[at];
                        // Type 1 leaves pixels of the inner value 0 as they are, type 2 those of
                        // the outer value 200, and type 0 smooths them all. These two numbers must
                        // match the outer and inner arguments passed to SmoothMask below.
                        const bool keep = (type == 1 && c == 0) || (type == 2 && c == 200);
                        // The neighbours are read from the source and not from the result, so the
                        // order in which pixels are visited has no influence.
                        const std::uint8_t v = keep ? std::uint8_t(c) : CGraphicObject::SmoothPixel(source.data(), w, h, i, j, f);
                        expected[at] = expected[at + 1] = expected[at + 2] = v;
                    }
                Pixels out(source.size());
                ASSERT_EQ(CGraphicObject::SmoothMask(source.data(), out.data(), w, h, strength, 200, 0, type), 1);
                ASSERT_EQ(out, expected);
            }
}

// ---- Image and rectangle glows ----

// A 3 x 2 source: key-coloured (blue) left column, red elsewhere.
Pixels keyedSource()
{
    return makeImage(3, 2, [](int x, int) { return x == 0 ? kBlue : kRed; });
}

TEST(ObjectEffectsTest, ImageGlowOfWidthZeroIsAHardCopyOfTheShape)
{
    const Pixels source = keyedSource();
    // With the key flag set, the blue column becomes 0 in the mask and the red pixels take the
    // opacity; with it clear, the blue counts as part of the shape. Opacities are limited to 0 to
    // 255, so 300 gives 255 and -4 gives 0.
    struct Row {
        const char* name;
        int keyFlag;
        int opacity;
        std::vector<int> mask;
    } rows[] = {
        {"key flag set", 1, 200, {0, 200, 200, 0, 200, 200}},
        {"key flag clear", 0, 200, {200, 200, 200, 200, 200, 200}},
        {"opacity above 255", 0, 300, {255, 255, 255, 255, 255, 255}},
        {"negative opacity", 1, -4, {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CGraphicObject o;
        // The flag and the style start with values the glow has to change, so the checks on them
        // below cannot pass by leaving the defaults in place.
        o.m_bTransparent[0] = 1;
        o.m_nStyle = 2;
        o.MakeImageGlow(source.data(), 3, 2, row.keyFlag, kBlue, RGB(10, 20, 30), 0, 0, row.opacity);
        EXPECT_EQ(o.m_imageSize[0], (win::Size{3, 2}));
        EXPECT_EQ(o.m_imageSize[2], (win::Size{3, 2}));
        // Image 0 is filled with the glow colour throughout, without a trace of the source's
        // colours. The shape is carried by the mask in image 2 alone.
        EXPECT_EQ(o.m_pImage[0], kvtest::solidImage(3, 2, RGB(10, 20, 30)));
        EXPECT_EQ(grayValues(o.m_pImage[2]), row.mask);
        EXPECT_EQ(o.m_dOpacity, 1.0);
        EXPECT_EQ(o.m_nStyle, 0);
        EXPECT_EQ(o.m_bAlpha, 1);
        EXPECT_EQ(o.m_bTransparent[0], 0);
    }
}

TEST(ObjectEffectsTest, GlowWidthSetsSizeMarginAndSmoothing)
{
    // A single source pixel with the feather around it.
    const Pixels dot = kvtest::solidImage(1, 1, kRed);
    struct Row {
        const char* name;
        int width;
        std::vector<std::string> progress;
    } rows[] = {
        {"width 4: one pass at 40", 4, {"start 0 4", "finish"}},
        {"width 10: one pass at 100", 10, {"start 0 10", "finish"}},
        {"width 11: one cycle", 11, {"start 0 11", "step 10", "finish"}},
        {"width 12: two cycles", 12, {"start 0 12", "step 10", "step 11", "finish"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The width is added once to each side length and its half is the margin before the
        // source. An odd width puts the extra pixel after it: 11 gives a side of 12 with 5 pixels
        // before the source and 6 behind.
        const auto side = std::uint32_t(1 + row.width);
        const std::size_t margin = std::size_t(row.width / 2);
        // The mask as the glow builds it, smoothed by the schedule by hand.
        Pixels m(std::size_t(side) * side * 3);
        std::memset(&m[(margin * side + margin) * 3], 255, 3);
        Pixels expected(m.size());
        // Up to 10 the width sets the strength of a single pass, so 4 means 40. From 11 on the
        // strength stays at 100 and the width sets the number of cycles, width - 10.
        if (row.width < 11) {
            CGraphicObject::SmoothMask(m.data(), expected.data(), side, side, row.width * 10, 255, 0, 0);
        } else {
            // The order of the buffers is part of the expected result. A new cycle starts from m,
            // which holds the result of the second pass, so its first pass repeats the third of
            // the cycle before. Two cycles thus amount to five passes in a row, not six.
            for (int k = 0; k < row.width - 10; ++k) {
                CGraphicObject::SmoothMask(m.data(), expected.data(), side, side, 100, 255, 0, 0);
                CGraphicObject::SmoothMask(expected.data(), m.data(), side, side, 100, 255, 0, 0);
                CGraphicObject::SmoothMask(m.data(), expected.data(), side, side, 100, 255, 0, 0);
            }
        }
        // The service must be in place before the glow starts, because the glow gets its progress
        // window from it. A new scope for each row also gives an empty log.
        ProgressScopeForTest progress;
        CGraphicObject o;
        o.MakeImageGlow(dot.data(), 1, 1, 0, 0, kRed, row.width, 0, 255);
        EXPECT_EQ(o.m_imageSize[2], (win::Size{std::int32_t(side), std::int32_t(side)}));
        EXPECT_EQ(o.m_pImage[2], expected);
        // One step is reported per cycle, counted from 10, so width 12 gives steps 10 and 11. The
        // single pass of the smaller widths reports none.
        EXPECT_EQ(progress.log.calls, row.progress);
    }
}

TEST(ObjectEffectsTest, TheUserCanStopAGlowBetweenCycles)
{
    const Pixels dot = kvtest::solidImage(2, 1, kRed);
    // Width 13 means three cycles. Stopping at the third still returns 0 although no cycle was
    // left to skip, and finish comes in each case, so the progress window is closed on a stop too.
    struct Row {
        const char* name;
        std::size_t stopAfter;
        std::int32_t answer;
        std::vector<std::string> progress;
    } rows[] = {
        {"not stopped", 0, 1, {"start 0 13", "step 10", "step 11", "step 12", "finish"}},
        {"stopped at the first cycle", 1, 0, {"start 0 13", "step 10", "finish"}},
        {"stopped at the third", 3, 0, {"start 0 13", "step 10", "step 11", "step 12", "finish"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgressScopeForTest progress;
        progress.log.stopAfter = row.stopAfter;
        CGraphicObject image;
        EXPECT_EQ(image.MakeImageGlow(dot.data(), 2, 1, 0, 0, kRed, 13, 2, 255), row.answer);
        EXPECT_EQ(progress.log.calls, row.progress);
        // A stopped glow is not made ready to draw.
        EXPECT_EQ(image.m_bAlpha, row.answer);
        CGraphicObject rectangle;
        // The steps of the image glow still count, so without this reset the rectangle glow would
        // find the limit reached before its own first cycle ended.
        progress.log.steps = 0;
        EXPECT_EQ(rectangle.MakeRectGlow(4, 3, 0, 0, kRed, 13, 2, 255), row.answer);
    }
}

TEST(ObjectEffectsTest, WidthTenSmoothsOnceAtFullStrength)
{
    const Pixels dot = kvtest::solidImage(1, 1, kRed);
    CGraphicObject o;
    // Width 10 is the last that takes a single pass. The side is 1 + 10 = 11, hence the 121 mask
    // values, and the margin is 5.
    o.MakeImageGlow(dot.data(), 1, 1, 0, 0, kRed, 10, 0, 255);
    const std::vector<int> mask = grayValues(o.m_pImage[2]);
    ASSERT_EQ(mask.size(), 121u);
    // The source sits at (5, 5); its eight neighbours get 255 / 8.
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 11; ++j) {
            // The source pixel itself is left out as well: at full strength it becomes the mean of
            // its neighbours, all 0, so the mask ends as a ring of 31 around a hole.
            const bool neighbour = std::abs(i - 5) <= 1 && std::abs(j - 5) <= 1 && (i != 5 || j != 5);
            EXPECT_EQ(mask[std::size_t(i * 11 + j)], neighbour ? 31 : 0) << i << "," << j;
        }
}

TEST(ObjectEffectsTest, RectGlowCoversTheWholeRectangleAndIgnoresTheKey)
{
    CGraphicObject o;
    // The key flag is set and a key passed on purpose: there are no source pixels to compare with
    // it, so both must be without effect. Width 2 enlarges 2 x 1 to 4 x 3.
    o.MakeRectGlow(2, 1, 1, kBlack, kBlue, 2, CGraphicObject::SMOOTH_OUTER, 180);
    ASSERT_EQ(o.m_imageSize[2], (win::Size{4, 3}));
    EXPECT_EQ(o.m_pImage[0], kvtest::solidImage(4, 3, kBlue));
    // Strength 20 on a 2 x 1 block of 180 at (1, 1); the block stays (outer).
    // A pixel beside one 180 gets 0.2 x 180 / 8 = 4.5, beside two 9.
    EXPECT_EQ(grayValues(o.m_pImage[2]), (std::vector<int>{4, 9, 9, 4, 4, 180, 180, 4, 4, 9, 9, 4}));
}

TEST(ObjectEffectsTest, GlowWithoutRoomReportsOutOfMemory)
{
    kvtest::UiRecorderScope scope;
    ProgressScopeForTest progress;
    CGraphicObject o;
    o.SetImage(0, 1, 1, Pixels(3, 9));
    // A mask of more than 2^20 by 2^20 pixels at three bytes each needs over 3 TiB, so the request
    // is expected to fail instead of being served.
    o.MakeRectGlow(1 << 20, 1 << 20, 0, 0, kRed, 4, 0, 255);
    EXPECT_EQ(scope.ui().texts(), (std::vector<QString>{QStringLiteral("Out of memory.")}));
    // The progress window has already been started when the memory runs out, so it must still be
    // finished on this path.
    EXPECT_EQ(progress.log.calls, (std::vector<std::string>{"start 0 4", "finish"}));
    EXPECT_FALSE(o.m_bAlpha);
}

TEST(ObjectEffectsTest, ImageGlowWithoutPixelsDoesNothing)
{
    CGraphicObject o;
    // A size is given but no pixels, so the call has to stop at the null pointer and not trust the
    // size. Neither image is made and the object is not switched to alpha drawing.
    o.MakeImageGlow(nullptr, 4, 4, 0, 0, kRed, 3, 0, 255);
    EXPECT_FALSE(o.HasImage(0));
    EXPECT_FALSE(o.HasImage(2));
    EXPECT_EQ(o.m_bAlpha, 0);
}

// ---- Texts ----

LOGFONT textFont()
{
    // Without smoothing each pixel is either text or background, which is what allows the tests to
    // count the two colours and compare pictures exactly.
    LOGFONT f;
    f.lfHeight = -16;
    f.lfWeight = 700;
    f.lfQuality = 3; // NONANTIALIASED_QUALITY: two colours only
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

std::unique_ptr<CGraphicObject> textObject(const char* text, win::Rect rect, int style = 0)
{
    auto t = makeObject(KIND_TEXT, rect);
    t->m_strText = text;
    t->m_logFont = textFont();
    t->m_nStyle = style;
    return t;
}

// The size a text object takes when drawn.
win::Rect drawnRect(CGraphicObject& text)
{
    // The picture is thrown away. The draw is made because it fits the object's rectangle to the
    // text, and that change stays in the object passed in, so later calls in the test work with
    // the fitted size.
    kvtest::Canvas canvas(400, 200);
    text.Draw(canvas.dc.get(), 0, 1);
    return text.m_rect;
}

int countOf(const Pixels& p, COLORREF c)
{
    int n = 0;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3)
        n += p[i] == GetRValue(c) && p[i + 1] == GetGValue(c) && p[i + 2] == GetBValue(c);
    return n;
}

TEST(ObjectEffectsTest, TextToBitmapPicksTheKeyOppositeTheText)
{
    struct Row {
        const char* name;
        COLORREF text;
        COLORREF key;
    } rows[] = {
        {"black text", kBlack, kWhite},
        {"white text", kWhite, kBlack},
        {"red text", kRed, kWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto text = textObject("Ab\r\nCd", {0, 0, 0, 0});
        const win::Rect r = drawnRect(*text);
        ProgressScopeForTest progress;
        CGraphicObject o;
        // Alpha drawing and a style are switched on first, so the checks below show that the call
        // resets them.
        o.m_bAlpha = 1;
        o.m_nStyle = 1;
        o.TextToBitmap(nullptr, text.get(), row.text);
        ASSERT_EQ(o.m_imageSize[0], (win::Size{r.width(), r.height()}));
        EXPECT_EQ(o.m_crColour[0], row.key);
        EXPECT_EQ(o.m_bTransparent[0], 1);
        EXPECT_EQ(o.m_bAlpha, 0);
        EXPECT_EQ(o.m_nStyle, 0);
        EXPECT_EQ(o.m_dOpacity, 1.0);
        // Aliased glyphs: every pixel is the key or the text colour.
        const int ink = countOf(o.m_pImage[0], row.text);
        EXPECT_GT(ink, 20);
        // Ink and key together must account for the whole picture; a single blended pixel would
        // make the sum fall short.
        EXPECT_EQ(ink + countOf(o.m_pImage[0], row.key), r.width() * r.height());
        EXPECT_EQ(progress.log.calls, (std::vector<std::string>{"start 0 1", "finish"}));
    }
}

TEST(ObjectEffectsTest, TextToBitmapMatchesTheTextAsDrawn)
{
    // Each alignment puts the text where drawing the object on a page does.
    for (int style = 0; style <= 2; ++style) {
        SCOPED_TRACE(style);
        auto text = textObject("One\r\nTwo lines", {0, 0, 0, 0}, style);
        // The object is drawn once before the bitmap is made, so both the bitmap and the later
        // draw start from the fitted rectangle. With the original empty one, the alignment could
        // shift between them.
        const win::Rect r = drawnRect(*text);
        ASSERT_FALSE(r.isEmpty());
        CGraphicObject o;
        o.TextToBitmap(nullptr, text.get(), kBlack);
        // The paper is white because that is the key chosen for black text, so the background can
        // be compared along with the glyphs.
        kvtest::Canvas canvas(r.width(), r.height(), kWhite);
        text->m_crColour[0] = kBlack;
        text->Draw(canvas.dc.get(), 0, 1);
        // The size is asserted first because the loop below indexes the pixels by the rectangle's
        // width and height.
        ASSERT_EQ(o.m_pImage[0].size(), std::size_t(r.width()) * r.height() * 3);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const std::uint8_t* p = &o.m_pImage[0][(std::size_t(y) * r.width() + x) * 3];
                ASSERT_EQ(RGB(p[0], p[1], p[2]), canvas.at(x, y)) << x << "," << y;
            }
    }
}

TEST(ObjectEffectsTest, TextGlowMasksTheTextInsideTheMargin)
{
    auto text = textObject("Hi", {0, 0, 0, 0});
    const win::Rect r = drawnRect(*text);
    CGraphicObject o;
    o.MakeTextGlow(nullptr, text.get(), kRed, 6, 0, 10);
    // The glow's width is added to the text size once in each direction, so 6 leaves 3 pixels on
    // every side.
    const int w = r.width() + 6;
    const int h = r.height() + 6;
    ASSERT_EQ(o.m_imageSize[2], (win::Size{w, h}));
    EXPECT_EQ(o.m_pImage[0], kvtest::solidImage(w, h, kRed));
    EXPECT_EQ(o.m_bAlpha, 1);
    EXPECT_EQ(o.m_dOpacity, 1.0);

    // Width 0: the hard text mask, white wherever the text is whatever the
    // opacity, placed as the text draws.
    CGraphicObject hard;
    hard.MakeTextGlow(nullptr, text.get(), kRed, 0, 0, 10);
    // White text gets a black key, so this bitmap is already a white-on-black mask and can be
    // compared directly with the unsmoothed glow. The opacity of 10 passed to the glow must leave
    // no mark on it.
    CGraphicObject bitmap;
    bitmap.TextToBitmap(nullptr, text.get(), kWhite);
    EXPECT_EQ(hard.m_pImage[2], bitmap.m_pImage[0]);
    EXPECT_GT(countOf(hard.m_pImage[2], kWhite), 20);

    // Width 6 leaves a margin of 3 around the text, which smoothing reaches
    // by at most one pixel.
    const std::vector<int> mask = grayValues(o.m_pImage[2]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
                EXPECT_EQ(mask[std::size_t(y * w + x)], 0) << x << "," << y;
            }
}

TEST(ObjectEffectsTest, TextEffectsNeedATextObject)
{
    auto button = textObject("Hi", {0, 0, 40, 20});
    // The button has the same text and font as a valid source and differs only in its kind, so the
    // refusal can come from nothing else.
    button->m_nKind = KIND_TEXTBUTTON;
    ProgressScopeForTest progress;
    for (const CGraphicObject* source : {static_cast<const CGraphicObject*>(nullptr),
                                         static_cast<const CGraphicObject*>(button.get())}) {
        CGraphicObject o;
        o.MakeTextGlow(nullptr, source, kRed, 4, 0, 255);
        o.TextToBitmap(nullptr, source, kBlack);
        EXPECT_FALSE(o.HasImage(0));
        EXPECT_FALSE(o.HasImage(2));
        // A refused TextToBitmap may not choose a key either, so the first colour keeps the white
        // that a new object has.
        EXPECT_EQ(o.m_crColour[0], kWhite);
    }
    // Both calls have to check the source before they ask for a progress window, or the log would
    // hold at least a start.
    EXPECT_TRUE(progress.log.calls.empty());
}

TEST(ObjectEffectsTest, SplitTextLinesDropsTheCharacterBeforeEachLineFeed)
{
    using Lines = std::vector<std::string_view>;
    // Whatever stands before a line feed is dropped without a look at what it is: the carriage
    // return in the first case, the letter b in the second. A line feed at the very start has
    // nothing before it to drop and gives an empty line.
    EXPECT_EQ(CGraphicObject::SplitTextLines("a\r\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(CGraphicObject::SplitTextLines("ab\ncd"), (Lines{"a", "cd"}));
    EXPECT_EQ(CGraphicObject::SplitTextLines("\nx\r\n"), (Lines{"", "x", ""}));
    // An empty text is one empty line and not an empty list, which agrees with the single line
    // height that a drawn empty text takes.
    EXPECT_EQ(CGraphicObject::SplitTextLines(""), (Lines{""}));
}

} // namespace
