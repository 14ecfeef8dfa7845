#pragma once
// Pixel maps for the drawing-layer tests: a region of a picture as rows of
// characters, one per pixel, so expected drawings read as small pictures.

#include <QImage>

#include "platform/gdi/raster/Coverage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvtest {

using PixelMap = std::vector<std::string>;

// '.' white, '#' black, other colours from `legend` (RGB without alpha), '?' for the rest.
inline PixelMap pixelMap(const QImage& image, const std::map<QRgb, char>& legend = {})
{
    PixelMap rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            const auto it = legend.find(p);
            row += it != legend.end() ? it->second : p == 0xFFFFFF ? '.' : p == 0 ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    return image;
}

// The drawing steps `work` takes (gdi::raster::workDone): hostile sizes must
// cost what lies near the surface, not what they claim.
template <typename Work>
std::uint64_t stepsOf(Work&& work)
{
    const std::uint64_t before = gdi::raster::workDone();
    work();
    return gdi::raster::workDone() - before;
}

// Far below the least any claimed size here would cost drawn whole (2^17
// pixels and more), above what a small surface and the outline points of a
// curve (at most 2^14 for an arc) need.
constexpr std::uint64_t kHostileBudgetSteps = 1 << 16;

} // namespace kvtest
