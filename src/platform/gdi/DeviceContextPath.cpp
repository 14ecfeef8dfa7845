// Paths of the device context: figures recorded in device pixels, then
// filled, stroked or made a clip.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DeviceContextPath.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/Region.h"

namespace gdi {

bool DeviceContext::recordingPath() const
{
    return m_path && m_path->recording;
}

// A false result tells the drawing method that no path is recording, so it must paint the figure
// itself. The closed flag goes in beside the figure because both vectors share one index, and the
// reset of figureOpen makes the next lineTo() start a new figure.
bool DeviceContext::recordFigure(const std::vector<QPointF>& device, bool closed)
{
    if (!recordingPath())
        return false;
    m_path->figures.push_back(device);
    m_path->closed.push_back(closed);
    m_path->figureOpen = false;
    return true;
}

bool DeviceContext::beginPath()
{
    // Any earlier path, recording or complete, is dropped here.
    m_path = std::make_unique<Path>();
    m_path->recording = true;
    return true;
}

bool DeviceContext::endPath()
{
    if (!m_path || !m_path->recording)
        return false;
    m_path->recording = false;
    m_path->complete = true;
    m_path->figureOpen = false;
    return true;
}

bool DeviceContext::abortPath()
{
    m_path.reset();
    return true;
}

bool DeviceContext::closeFigure()
{
    // Only a figure that line calls are still extending can be closed. It is then the last in the
    // list, which is why back() is the right flag.
    if (!m_path || !m_path->recording || !m_path->figureOpen || m_path->figures.empty())
        return false;
    m_path->closed.back() = true;
    m_path->figureOpen = false;
    return true;
}

bool DeviceContext::flattenPath()
{
    return m_path && m_path->complete; // figures are kept flattened
}

bool DeviceContext::fillPath()
{
    // A path still recording is refused and kept; one that is filled is used up.
    if (!m_path || !m_path->complete)
        return false;
    painting::fill(*this, m_path->figures, m_state.polyFillMode);
    m_path.reset();
    return true;
}

bool DeviceContext::strokePath()
{
    if (!m_path || !m_path->complete)
        return false;
    for (std::size_t i = 0; i < m_path->figures.size(); ++i)
        painting::stroke(*this, m_path->figures[i], m_path->closed[i]);
    m_path.reset();
    return true;
}

bool DeviceContext::strokeAndFillPath()
{
    if (!m_path || !m_path->complete)
        return false;
    // The fill comes first so that the outline lies over the interior's edge.
    painting::fill(*this, m_path->figures, m_state.polyFillMode);
    for (std::size_t i = 0; i < m_path->figures.size(); ++i)
        painting::stroke(*this, m_path->figures[i], m_path->closed[i]);
    m_path.reset();
    return true;
}

std::unique_ptr<Region> DeviceContext::pathToRegion()
{
    if (!m_path || !m_path->complete)
        return nullptr;
    Coverage coverage = painting::coverageFor(*this);
    raster::fillPolygons(m_path->figures, m_state.polyFillMode, coverage);
    // The figures are already in the coverage, so the path can go before the region is made.
    m_path.reset();
    return Region::fromQRegion(coverage.toRegion());
}

bool DeviceContext::selectClipPath(int mode)
{
    std::unique_ptr<Region> region = pathToRegion();
    if (!region)
        return false;
    // The path is used up by now, even if the selection fails.
    return selectClipRegion(region.get(), mode) != REGION_ERROR;
}

} // namespace gdi
