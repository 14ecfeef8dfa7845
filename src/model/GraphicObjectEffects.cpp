// The fade step and the smoothing of gray masks: the pixel work of
// CGraphicObject that needs no device context.

#include "model/GraphicObject.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace model {

namespace {

// The double nearest to 5/7: each tick takes the level down by 1.4.
constexpr double kFadeFactor = 0.7142857142857143;
// At or below this level the next tick ends the fade.
constexpr double kFadeEndLevel = 0.1;
// Weight of each of the eight neighbours at full strength.
constexpr double kNeighbourWeight = 0.125;
// Strength is given in percent.
constexpr double kStrengthUnit = 0.01;
constexpr std::int32_t kMaxStrength = 100;
// The largest neighbour sum: eight pixels of 255.
constexpr int kMaxNeighbourSum = 8 * 255;

bool keepsCentre(std::int32_t type, int centre, std::int32_t outerValue, std::int32_t innerValue)
{
    return (type == CGraphicObject::SMOOTH_INNER && centre == innerValue)
           || (type == CGraphicObject::SMOOTH_OUTER && centre == outerValue);
}

// The one formula of the smoothing; the fast pass below takes its two
// products from tables made with this same expression, so it is equal to
// the bit.
double neighbourPart(double f, int neighbourSum)
{
    return f * neighbourSum * kNeighbourWeight;
}

double centrePart(double f, int centre)
{
    return (1 - f) * centre;
}

std::uint8_t smoothed(double neighbour, double centre)
{
    // Both parts are at least 0 and their sum at most 255.
    return std::uint8_t(neighbour + centre);
}

} // namespace

std::int32_t CGraphicObject::FadeStep(EffectWindow* window)
{
    if (!m_bFading)
        return 0;
    // A level that is not a number ends the fade too, rather than never.
    if (!(m_dFadeLevel > kFadeEndLevel)) {
        m_dOpacity = m_dSavedOpacity;
        m_bFading = 0;
        m_bHidden = 1;
        if (window)
            window->invalidate(m_rect.normalized(), true);
        return 2;
    }
    m_dFadeLevel *= kFadeFactor;
    m_dOpacity = m_dFadeLevel;
    if (window)
        window->invalidate(m_rect.normalized(), true);
    return 1;
}

std::uint8_t CGraphicObject::SmoothPixel(const std::uint8_t* source, std::uint32_t width, std::uint32_t height,
                                         std::uint32_t row, std::uint32_t column, double f)
{
    const auto red = [&](std::int64_t i, std::int64_t j) {
        i = std::clamp<std::int64_t>(i, 0, std::int64_t(height) - 1);
        j = std::clamp<std::int64_t>(j, 0, std::int64_t(width) - 1);
        return int(source[(std::size_t(i) * width + std::size_t(j)) * 3]);
    };
    int neighbours = 0;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            if (di != 0 || dj != 0)
                neighbours += red(std::int64_t(row) + di, std::int64_t(column) + dj);
    return smoothed(neighbourPart(f, neighbours), centrePart(f, red(row, column)));
}

std::int32_t CGraphicObject::SmoothMask(const std::uint8_t* source, std::uint8_t* destination, std::uint32_t width,
                                        std::uint32_t height, std::int32_t strength, std::int32_t outerValue,
                                        std::int32_t innerValue, std::int32_t type)
{
    if (!source || !destination || source == destination)
        return 0;
    if (type != SMOOTH_AVERAGE && type != SMOOTH_INNER && type != SMOOTH_OUTER)
        return 0;
    if (width == 0 || height == 0)
        return 1;
    const double f = std::clamp(strength, 0, kMaxStrength) * kStrengthUnit;

    // Each pixel's two products depend on its neighbour sum and its own
    // value alone. At full strength the centre's part is exactly 0 and the
    // neighbours' part exactly sum / 8, so integers do.
    const bool full = f == 1.0;
    std::array<double, kMaxNeighbourSum + 1> neighbourTable;
    std::array<double, 256> centreTable;
    if (!full) {
        for (int n = 0; n <= kMaxNeighbourSum; ++n)
            neighbourTable[std::size_t(n)] = neighbourPart(f, n);
        for (int c = 0; c < 256; ++c)
            centreTable[std::size_t(c)] = centrePart(f, c);
    }

    // The eight neighbours are the 3 x 3 box less the centre; the box is the
    // sum of three column sums of three rows, each index clamped into the
    // image as the neighbours' are.
    const std::size_t stride = std::size_t(width) * 3;
    std::vector<int> columnSums(width);
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::uint8_t* above = source + std::size_t(i == 0 ? 0 : i - 1) * stride;
        const std::uint8_t* row = source + std::size_t(i) * stride;
        const std::uint8_t* below = source + std::size_t(i + 1 == height ? i : i + 1) * stride;
        for (std::size_t j = 0; j < width; ++j)
            columnSums[j] = above[j * 3] + row[j * 3] + below[j * 3];

        std::uint8_t* out = destination + std::size_t(i) * stride;
        for (std::size_t j = 0; j < width; ++j, out += 3) {
            const int left = columnSums[j == 0 ? 0 : j - 1];
            const int right = columnSums[j + 1 == width ? j : j + 1];
            const int centre = row[j * 3];
            const int neighbours = left + columnSums[j] + right - centre;
            std::uint8_t value;
            if (keepsCentre(type, centre, outerValue, innerValue))
                value = std::uint8_t(centre);
            else if (full)
                value = std::uint8_t(neighbours >> 3);
            else
                value = smoothed(neighbourTable[std::size_t(neighbours)], centreTable[std::size_t(centre)]);
            out[0] = out[1] = out[2] = value;
        }
    }
    return 1;
}

// A line ends at a line feed, and the character before the line feed (the CR
// of a CR LF pair) is dropped with it, so a bare line feed costs the character
// before it. The text after the last line feed is the last line, even when it
// is empty.
std::vector<std::string_view> CGraphicObject::SplitTextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t p = text.find('\n');
        if (p == std::string_view::npos) {
            lines.push_back(text);
            return lines;
        }
        lines.push_back(text.substr(0, p == 0 ? 0 : p - 1));
        text.remove_prefix(p + 1);
    }
}

} // namespace model
