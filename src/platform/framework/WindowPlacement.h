#pragma once
// The main window's placement as the profile keeps it: the show command and
// the restored rectangle in work-area coordinates, under "Status", "Top",
// "Left", "Bottom" and "Right" of one section.

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace app {

struct StoredPlacement {
    int status = 1; // platform show command: 1 normal, 2 minimised, 3 maximised
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Nothing when any key is missing (or holds -1).
std::optional<StoredPlacement> readPlacement(const char* section);
// Written in the order Status, Top, Left, Bottom, Right.
void writePlacement(const char* section, const StoredPlacement& placement);

// The creation rectangle: the stored size, at the stored corner moved by the
// work area's corner, the corner limited to (screen width - icon width,
// screen height - icon height).
QRect placementRect(const StoredPlacement& placement, const QRect& workArea, const QSize& screen,
                    const QSize& icon);
// How much of a window's top edge, where its title bar is, must lie on one
// screen for the user to reach it: as wide and as high as an icon.
inline constexpr QSize kTitleGrip(32, 32);

// The window's rectangle, its top edge being the top of its title bar, kept
// where the user can reach that title bar. A rectangle that meets no screen
// moves onto the first screen's available area (and shrinks to fit it). One
// whose title bar has less than `grip` on every screen (above a screen's top,
// below its bottom, beyond its sides) moves, as little as it takes, onto the
// screen it shows most on; any other stays as it is.
QRect clampOntoScreens(const QRect& rect, const QList<QRect>& availableAreas, const QSize& grip = kTitleGrip);

} // namespace app
