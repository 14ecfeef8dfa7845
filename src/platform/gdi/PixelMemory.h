#pragma once
// A picture's memory is given page by page as it is first written: drawing
// into a fresh page-sized picture takes a fault for every 4 KB (a thousand
// for a 1024 x 768 page). Asking for all of its pages at once costs a third
// less.

#include <QImage>

namespace gdi {

// Writable pixels of `image` in memory now; its contents are unchanged.
void faultInPixels(QImage& image);

} // namespace gdi
