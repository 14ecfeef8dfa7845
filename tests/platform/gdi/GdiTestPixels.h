#pragma once
// Pixel maps for the drawing-layer tests: a region of a picture as rows of
// characters, one per pixel, so expected drawings read as small pictures.

#include <QImage>

#include <chrono>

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

// Milliseconds `work` takes: hostile sizes must cost what is visible, not
// what they claim.
template <typename Work>
double elapsedMs(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Generous enough for a loaded machine, far below what the whole claimed
// size would cost.
constexpr double kHostileBudgetMs = 1000;

} // namespace kvtest
