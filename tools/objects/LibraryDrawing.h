#pragma once
// The pictures of the library description: drawings made of pens, brushes
// and shapes in their own pixels, which become either the records of an
// enhanced metafile or the pixels of a bitmap, drawn through the project's
// own metafile recorder and device contexts.

#include "platform/win/WinTypes.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace librarydrawing {

// A fault in the description; the builder names its line.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Op { Pen, Brush, Rectangle, RoundRect, Ellipse, Polygon, Polyline, Use };

struct Step {
    Op op;
    std::optional<COLORREF> colour;
    std::vector<int> values;
    std::string drawing;
};

struct Drawing {
    int width = 0;
    int height = 0;
    std::vector<Step> steps;
};

using Drawings = std::map<std::string, Drawing>;

// The drawing as an enhanced metafile whose frame is the drawing's size.
std::vector<std::uint8_t> recordMetafile(const Drawings& drawings, const Drawing& drawing);
// The drawing's pixels on a ground of one colour.
QImage renderDrawing(const Drawings& drawings, const Drawing& drawing, COLORREF ground);

} // namespace librarydrawing
