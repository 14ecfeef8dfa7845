/*
 * Keeps a window's status and edges in a profile section, turns stored edges into a rectangle on
 * the screen, and moves a rectangle that touches no screen onto the first one.
 */
#include "platform/app/WindowPlacement.h"

#include "platform/app/Profile.h"

#include <algorithm>

namespace app {

std::optional<StoredPlacement> readPlacement(const char* section)
{
    StoredPlacement p;
    p.status = Profile::getInt(section, "Status", -1);
    p.top = Profile::getInt(section, "Top", -1);
    p.left = Profile::getInt(section, "Left", -1);
    p.bottom = Profile::getInt(section, "Bottom", -1);
    p.right = Profile::getInt(section, "Right", -1);
    // -1 stands for a missing key, so one absent value makes the whole placement count as not
    // stored.
    for (int value : {p.status, p.top, p.left, p.bottom, p.right})
        if (value == -1)
            return std::nullopt;
    return p;
}

void writePlacement(const char* section, const StoredPlacement& p)
{
    Profile::writeInt(section, "Status", p.status);
    Profile::writeInt(section, "Top", p.top);
    Profile::writeInt(section, "Left", p.left);
    Profile::writeInt(section, "Bottom", p.bottom);
    Profile::writeInt(section, "Right", p.right);
}

QRect placementRect(const StoredPlacement& p, const QRect& workArea, const QSize& screen, const QSize& icon)
{
    // With left 1900, a work area starting at 0, a screen 1920 wide and an icon 32 wide, x is
    // min(1900, 1888) = 1888, which keeps an icon's width in view.
    const int x = std::min(p.left + workArea.left(), screen.width() - icon.width());
    const int y = std::min(p.top + workArea.top(), screen.height() - icon.height());
    return {x, y, p.right - p.left, p.bottom - p.top};
}

QRect clampOntoScreens(const QRect& rect, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return rect;
    for (const QRect& area : availableAreas)
        if (area.intersects(rect))
            return rect;
    const QRect& area = availableAreas.front();
    // A size of 800 by 2000 on an area of 1920 by 1080 becomes 800 by 1080; an empty size is
    // raised to 1 by 1.
    const QSize size = rect.size().boundedTo(area.size()).expandedTo(QSize(1, 1));
    return {area.topLeft(), size};
}

} // namespace app
