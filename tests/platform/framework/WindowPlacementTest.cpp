// The main window's placement: the creation rectangle's arithmetic, the
// clamp onto the screens, and the profile keys.

#include "platform/framework/WindowPlacement.h"
#include "platform/services/Profile.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, CreationRectangleFromTheStoredPlacement)
{
    // The screen is taller than the work areas below, which shows which of them the limit comes
    // from: 1024 - 32 = 992 is the lowest top, not 1000 - 32.
    const QSize screen(1280, 1024);
    const QSize icon(32, 32);
    struct Row {
        const char* name;
        app::StoredPlacement stored;
        QRect workArea;
        QRect expected;
    };
    // The stored values run status, top, left, bottom, right, while QRect takes x, y, width,
    // height. So {1, 10, 20, 410, 620} gives x 20, y 10, width 620 - 20 = 600 and height 410 - 10
    // = 400. The work area's corner is added to the position, and the size stays the same even
    // when the corner is pulled back.
    const Row rows[] = {
        {"inside", {1, 10, 20, 410, 620}, {0, 0, 1280, 1000}, {20, 10, 600, 400}},
        {"moved by the work area's corner", {1, 10, 20, 410, 620}, {0, 30, 1280, 994}, {20, 40, 600, 400}},
        {"corner pulled back to one icon inside the right edge", {1, 10, 2000, 410, 2600}, {0, 0, 1280, 1000}, {1248, 10, 600, 400}},
        {"and the bottom edge", {3, 1500, 20, 1900, 620}, {0, 0, 1280, 1000}, {20, 992, 600, 400}},
        {"a negative corner stays", {1, -50, -40, 350, 560}, {0, 0, 1280, 1000}, {-40, -50, 600, 400}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::placementRect(row.stored, row.workArea, screen, icon), row.expected);
    }
}

TEST(WindowPlacement, ClampOntoTheScreens)
{
    const QList<QRect> screens = {{0, 0, 1280, 1000}, {1280, 0, 1920, 1080}};
    struct Row {
        const char* name;
        QRect rect;
        QRect expected;
    };
    // A window that touches a screen keeps its size and moves just enough to leave 32 pixels of
    // its title in reach: x goes from -590 to -568 (600 - 568 = 32), and y from 990 to 968 under a
    // height of 1000. A window that touches none goes to the first screen's corner and is cut to
    // that screen's size if larger.
    const Row rows[] = {
        {"on the first screen", {100, 100, 600, 400}, {100, 100, 600, 400}},
        {"on the second screen", {2000, 100, 600, 400}, {2000, 100, 600, 400}},
        {"partly on a screen", {-500, 300, 600, 400}, {-500, 300, 600, 400}},
        {"title on the taller second screen", {1000, 1040, 600, 100}, {1000, 1040, 600, 100}},
        {"title above the screen", {-500, -300, 600, 400}, {-500, 0, 600, 400}},
        {"title above and all but 10 pixels left of it", {-590, -100, 600, 400}, {-568, 0, 600, 400}},
        {"title in the screen's last pixel rows", {100, 990, 600, 400}, {100, 968, 600, 400}},
        {"title beyond the right edge of the second screen", {3190, 500, 600, 400}, {3168, 500, 600, 400}},
        {"where a removed monitor was", {3500, 100, 600, 400}, {0, 0, 600, 400}},
        {"far above", {100, -5000, 600, 400}, {0, 0, 600, 400}},
        {"off and larger than the screen", {-9000, 0, 3000, 2000}, {0, 0, 1280, 1000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::clampOntoScreens(row.rect, screens), row.expected);
    }
}

TEST(WindowPlacement, KeysInTheProfile)
{
    app::Profile::removeSection(QStringLiteral("PlacementTest"));
    EXPECT_FALSE(app::readPlacement("PlacementTest"));
    // Five different values, so that two keys swapped in writing or reading would show.
    app::writePlacement("PlacementTest", {2, 11, 12, 13, 14});
    const auto read = app::readPlacement("PlacementTest");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 2);
    EXPECT_EQ(read->top, 11);
    EXPECT_EQ(read->left, 12);
    EXPECT_EQ(read->bottom, 13);
    EXPECT_EQ(read->right, 14);
    // Any key missing or -1: the default placement.
    app::Profile::writeInt("PlacementTest", "Left", -1);
    // One unusable key rejects the whole placement, even though the other four are still stored.
    EXPECT_FALSE(app::readPlacement("PlacementTest"));
    app::Profile::removeSection(QStringLiteral("PlacementTest"));
}

} // namespace
