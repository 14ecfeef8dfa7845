/*
 * Each test paints a white RGB image with dark areas into a CPageManager, runs TraceShape, then
 * reads the outline from m_shape and the messages from the UI recorder. A trace uses up the image
 * whether it succeeds or fails, so setImage has to run before each new trace. Start point and
 * tolerance are plain fields set before the call.
 */
#include "TestSupport.h"

#include "model/PageManager.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// Compared with the recorded message character for character, line breaks included.
const QString kFailed = QStringLiteral(
    "Cannot create the shape fom provided image.\n The tracer failed.\nTry to change the starting point.");
const QString kTooSmall = QStringLiteral(
    "Tracer cannot create the shape fom provided image.\n The X or Y size of the shape is less than 20 "
    "points.\nTry to change the starting point.");

// A white image with black filled rectangles [x0, x1] x [y0, y1] (inclusive).
void setImage(CPageManager& pm, int w, int h, std::vector<std::array<int, 4>> blacks)
{
    // Three bytes per pixel, rows without padding: with w = 200, pixel (50, 40) starts at byte (40
    // * 200 + 50) * 3 = 24150.
    pm.m_nTracerWidth = w;
    pm.m_nTracerHeight = h;
    pm.m_pTracerImage.assign(std::size_t(w) * std::size_t(h) * 3, 255);
    for (const auto& r : blacks)
        for (int y = r[1]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[2]; ++x)
                std::fill_n(pm.m_pTracerImage.begin() + (std::ptrdiff_t(y) * w + x) * 3, 3, 0);
}

// Starts inside out, so the first point sets all four bounds; an empty shape keeps maxX below minX
// and fails the width checks.
struct Extent {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Extent extentOf(const std::vector<win::Point>& shape)
{
    Extent e;
    for (const auto& p : shape) {
        e.minX = std::min(e.minX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxX = std::max(e.maxX, p.x);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

TEST(Tracer, FollowsARectangleWithFewPoints)
{
    struct Row {
        const char* name;
        int startX, startY;
    };
    const Row rows[] = {
        {"from the corner", 0, 0},
        {"from the far corner", 199, 199},
        {"start inside the foreground falls back to (0, 0)", 100, 100},
        {"start outside the image falls back to (0, 0)", -5, 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::UiRecorderScope ui;
        CPageManager pm;
        setImage(pm, 200, 200, {{50, 40, 149, 159}});
        pm.m_nTracerStartX = row.startX;
        pm.m_nTracerStartY = row.startY;
        pm.TraceShape();
        EXPECT_TRUE(ui.ui().messages.empty());
        ASSERT_GE(pm.m_shape.size(), 4u);
        // The outline runs for hundreds of pixels, so this limit holds only if straight edges are
        // reduced to a few points.
        EXPECT_LE(pm.m_shape.size(), 12u);
        EXPECT_EQ(pm.m_shape.front(), pm.m_shape.back());
        const Extent e = extentOf(pm.m_shape);
        // The bounds are inclusive: 149 - 50 = 99 and 159 - 40 = 119.
        EXPECT_EQ(e.maxX - e.minX, 99);
        EXPECT_EQ(e.maxY - e.minY, 119);
        EXPECT_EQ(e.minX, 50);
        EXPECT_EQ(e.minY, 40);
        EXPECT_TRUE(pm.m_pTracerImage.empty());
    }
}

TEST(Tracer, FailuresLeaveNoShape)
{
    struct Row {
        const char* name;
        std::vector<std::array<int, 4>> blacks;
        int tolerance;
        QString message;
    };
    const Row rows[] = {
        {"one colour", {}, 5, kFailed},
        {"small square", {{20, 20, 29, 29}}, 5, kTooSmall},
        {"negative tolerance makes everything background", {{50, 40, 149, 159}}, -1, kFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::UiRecorderScope ui;
        CPageManager pm;
        // A shape left from before, so that an empty one afterwards proves the failed trace
        // cleared it.
        pm.m_shape = {{1, 1}};
        setImage(pm, 200, 200, row.blacks);
        pm.m_nTracerTolerance = row.tolerance;
        pm.TraceShape();
        EXPECT_TRUE(pm.m_shape.empty());
        EXPECT_EQ(ui.ui().texts(), std::vector<QString>{row.message});
        EXPECT_TRUE(pm.m_pTracerImage.empty());
        // The image is gone: a second trace does nothing.
        pm.TraceShape();
        EXPECT_EQ(ui.ui().messages.size(), 1u);
    }
}

// The faint pixels differ from white by 1 in a single channel. At tolerance 0 the square from 30
// to 69 is traced, 39 across; at tolerance 1 that difference still counts as background and no
// shape results.
TEST(Tracer, ToleranceZeroDemandsAnExactMatch)
{
    kvtest::UiRecorderScope ui;
    CPageManager pm;
    setImage(pm, 100, 100, {});
    // A faint square that only tolerance 0 sees as foreground.
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x)
            pm.m_pTracerImage[(std::size_t(y) * 100 + std::size_t(x)) * 3] = 254;
    pm.m_nTracerTolerance = 0;
    pm.TraceShape();
    EXPECT_TRUE(ui.ui().messages.empty());
    const Extent e = extentOf(pm.m_shape);
    EXPECT_EQ(e.maxX - e.minX, 39);

    setImage(pm, 100, 100, {});
    pm.m_pTracerImage[(30 * 100 + 30) * 3] = 254;
    pm.m_nTracerTolerance = 1;
    pm.TraceShape();
    EXPECT_TRUE(pm.m_shape.empty());
}

} // namespace
