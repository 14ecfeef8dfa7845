/*
 * Moves the main window's placement between the profile and the screen. The stored corner is
 * relative to the work area, and placementRect turns it into screen coordinates. clampOntoScreens
 * then works on plain rectangles: it accepts one whose title bar is reachable on some screen, and
 * otherwise moves it.
 */
#include "platform/framework/WindowPlacement.h"

#include "platform/services/Profile.h"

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
    // With a work area starting at 40, a stored left of 100 gives 140; on a screen 1920 wide with
    // an icon of 32, x stops at 1888. Only the upper side is limited here.
    const int x = std::min(p.left + workArea.left(), screen.width() - icon.width());
    const int y = std::min(p.top + workArea.top(), screen.height() - icon.height());
    return {x, y, p.right - p.left, p.bottom - p.top};
}

namespace {

// The reachable width of the title bar on `area`, 0 when the bar's top is
// not on it or the bar has no room below that top.
int titleOnArea(const QRect& rect, const QRect& area, const QSize& grip)
{
    // QRect's bottom() is the last row inside, so the edge is one more.
    if (rect.top() < area.top() || rect.top() + grip.height() > area.bottom() + 1)
        return 0;
    return std::max(0, std::min(rect.right(), area.right()) - std::max(rect.left(), area.left()) + 1);
}

qint64 shownArea(const QRect& rect, const QRect& area)
{
    const QRect shown = rect.intersected(area);
    return shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
}

} // namespace

QRect clampOntoScreens(const QRect& rect, const QList<QRect>& availableAreas, const QSize& grip)
{
    if (availableAreas.isEmpty())
        return rect;
    // A window narrower than the grip only has to show its whole width.
    const int gripWidth = std::min(grip.width(), rect.width());
    for (const QRect& area : availableAreas)
        if (titleOnArea(rect, area, grip) >= gripWidth)
            return rect;
    const QRect* best = nullptr;
    // Only a larger area replaces the best, so the earlier screen wins a tie, and a screen showing
    // nothing is not chosen.
    for (const QRect& area : availableAreas)
        if (shownArea(rect, area) > (best ? shownArea(rect, *best) : 0))
            best = &area;
    if (!best) {
        const QRect& area = availableAreas.front();
        const QSize size = rect.size().boundedTo(area.size()).expandedTo(QSize(1, 1));
        return {area.topLeft(), size};
    }
    const QRect& area = *best;
    // For a window 800 wide, a grip of 32 and a screen from 0 to 1919, x may run from -768 to
    // 1888.
    const int x = std::clamp(rect.left(), area.left() + gripWidth - rect.width(), area.right() + 1 - gripWidth);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the area is lower than the grip.
    const int y = std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() + 1 - grip.height()));
    return {QPoint(x, y), rect.size()};
}

} // namespace app
