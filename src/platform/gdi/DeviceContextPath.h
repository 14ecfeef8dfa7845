#pragma once
// The figures of a device context's open path, for the context's sources.

#include "platform/gdi/DeviceContext.h"

#include <QPointF>

#include <vector>

namespace gdi {

struct DeviceContext::Path {
    std::vector<std::vector<QPointF>> figures; // device pixels
    std::vector<bool> closed;
    bool recording = false;
    bool complete = false;
    bool figureOpen = false;
};

} // namespace gdi
