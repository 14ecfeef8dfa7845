// Paths of the device context: figures recorded in device pixels, then
// filled, stroked or made a clip.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DrawingEngine.h"
#include "platform/gdi/Region.h"

namespace gdi {

using E = DrawingEngine;

bool DeviceContext::beginPath()
{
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
    if (!m_path || !m_path->complete)
        return false;
    E::fill(*this, m_path->figures, m_state.polyFillMode);
    m_path.reset();
    return true;
}

bool DeviceContext::strokePath()
{
    if (!m_path || !m_path->complete)
        return false;
    for (std::size_t i = 0; i < m_path->figures.size(); ++i)
        E::stroke(*this, m_path->figures[i], m_path->closed[i]);
    m_path.reset();
    return true;
}

bool DeviceContext::strokeAndFillPath()
{
    if (!m_path || !m_path->complete)
        return false;
    E::fill(*this, m_path->figures, m_state.polyFillMode);
    for (std::size_t i = 0; i < m_path->figures.size(); ++i)
        E::stroke(*this, m_path->figures[i], m_path->closed[i]);
    m_path.reset();
    return true;
}

std::unique_ptr<Region> DeviceContext::pathToRegion()
{
    if (!m_path || !m_path->complete)
        return nullptr;
    Coverage coverage = E::coverageFor(*this);
    raster::fillPolygons(m_path->figures, m_state.polyFillMode, coverage);
    m_path.reset();
    return Region::fromQRegion(coverage.toRegion());
}

bool DeviceContext::selectClipPath(int mode)
{
    std::unique_ptr<Region> region = pathToRegion();
    if (!region)
        return false;
    return selectClipRegion(region.get(), mode) != REGION_ERROR;
}

} // namespace gdi
