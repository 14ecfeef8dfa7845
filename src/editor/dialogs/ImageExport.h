#pragma once
// Saving a picture of a dialog (a bitmap's image or alpha map, a video's
// still) under a name the user picks: a name ending in ".BMP", in any
// letter case, is written as a BMP file, every other name as a JPEG file
// at quality 100 in colour. A failed write is not reported.

#include <QString>

#include <cstdint>

namespace editor {

namespace imageexport {

inline constexpr const char* kFilter = "JPG Files (*.jpg)|*.jpg|BMP Files (*.BMP)|*.BMP|All files (*.*)|*.*||";
inline constexpr const char* kInitialName = "*.jpg";
inline constexpr int kJpegQuality = 100;

bool isBmpName(const QString& path);
// Writes the picture to the native path by its name; true when written.
bool writeImage(const QString& path, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
// The save dialog with the title (and, when given, the suffix a name
// without one receives), then the write. False when cancelled or not
// written.
bool exportImage(const QString& title, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                 const QString& defaultSuffix = {});

} // namespace imageexport

} // namespace editor
